// The clip file of Cut, Copy and Paste and the native part insert. Both
// readers collect every entity first and add them, journaled as one user
// action, only when the file was read to its "EOF" line.
#include <cstdio>
#include <cstring>
#include <string>

#include "database/atomic_file.h"
#include "database/config.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "exchange/dvk.h"
#include "exchange/dvk_fields.h"

using namespace dvk;

namespace {

// The readers recognise a section by a word its line contains, so TRACE must stay in this header;
// they do not interpret the column names.
const char kTraceHeader[] =
    "TRACE (Layer, Code, Style, Color, SX, SY, EX, EY, CX, CY, R, \xcd\xbd\xc8\xf7)";
const char kEllipseHeader[] = "ELLIPSE (Layer, Code, Style, Color, CX, CY, DX, DY, K, SA, EA)";

void open_box(const char *path) {
    std::string line = with_path(_("The file could not be opened. [%s]\n"), path);
    hook_MsgBox("Dravik ERROR", line.c_str(), " ", "OK", nullptr, nullptr);
}

bool put_line(FILE *fp, const char *text) {
    return std::fputs(text, fp) >= 0 && std::fputc('\n', fp) != EOF;
}

// Adds what a clip or part read collected, on NowLayer, as one user action
// (none when there is nothing). Each record is added at its list's head in
// file order, as the adds one by one would.
void add_collected(DVK_READ *st) {
    bool any = st->cad.head || st->dimension.head || st->polyline.head || st->ellipse.head;
    if (!any) return;
    // Called once for all four lists, so that a single undo takes back the whole paste or insert.
    undo_index_plus();
    // Adding at the head turns the order round: records A, B, C from the file stand as C, B, A in
    // front of the entities already there.
    for (CAD_LIST *p = st->cad.head; p != nullptr; p = p->next) {
        CAD *c = static_cast<CAD *>(p->data);
        // The layer read from the file is dropped here, as in the three loops below.
        c->Layer = NowLayer;
        cad_list_add_first_with_undo(c, &cad_list_info);
    }
    for (CAD_LIST *p = st->dimension.head; p != nullptr; p = p->next) {
        DIMENSION *d = static_cast<DIMENSION *>(p->data);
        d->Layer = NowLayer;
        dimension_list_add_first_with_undo(d, &dimension_list_info);
    }
    for (CAD_LIST *p = st->polyline.head; p != nullptr; p = p->next) {
        POLYLINE *l = static_cast<POLYLINE *>(p->data);
        l->layer = NowLayer;
        polyline_list_add_first_with_undo(l, &polyline_list_info);
    }
    for (CAD_LIST *p = st->ellipse.head; p != nullptr; p = p->next) {
        ELLIPSE *e = static_cast<ELLIPSE *>(p->data);
        e->Layer = NowLayer;
        ellipse_list_add_first_with_undo(e, &ellipse_list_info);
    }
}

// Shifts a dimension's anchor and drawing instructions.
void shift_dimension(DIMENSION *d, double dx, double dy) {
    d->SearchPointX += dx;
    d->SearchPointY += dy;
    // A dimension without instructions has a null AssistLine, and then only the search point
    // moves.
    for (int k = 0; d->AssistLine != nullptr && k < d->index; ++k) {
        ASSISTLINE &a = d->AssistLine[k];
        a.sx += dx;
        a.ex += dx;
        a.cx += dx;
        a.sy += dy;
        a.ey += dy;
        a.cy += dy;
    }
}

}  // namespace

int ClipFilePath(char *buf, std::size_t size) {
    char dir[CONFIG_PATH_SIZE];
    if (GetConfigPath(dir) == 0) return 0;
    int n = std::snprintf(buf, size, "%s/Dravik_Clip", dir);
    // snprintf returns the length the full path needs, so a result of size or more means that it
    // was cut: a buffer of 20 bytes holds at most 19 characters and the closing NUL.
    return n > 0 && static_cast<std::size_t>(n) < size ? 1 : 0;
}

// ---- clip file ------------------------------------------------------------------

int WriteClipFile() {
    // The initial text gives the message box a name to show when no config path is found. The 16
    // extra bytes cover the 12 characters of "/Dravik_Clip".
    char path[CONFIG_PATH_SIZE + 16] = "Dravik_Clip";
    if (ClipFilePath(path, sizeof path) == 0) {
        open_box(path);
        return 0;
    }
    ATOMIC_FILE af;
    FILE *fp = atomic_open(&af, path);
    if (fp == nullptr) {
        open_box(path);
        return 0;
    }
    struct Section {
        const char *header;
        const char *end;
        // TRACE gathers two selection kinds, forward and reversed; the other sections repeat their
        // single kind so that one test serves them all.
        int kind1, kind2;
    } sections[] = {
        {kTraceHeader, "TRACE END", SEL_CAD, SEL_CAD_REVERSED},
        {"DIMENSION", "DIMENSION END", SEL_DIMENSION, SEL_DIMENSION},
        {"POLYLINE", "POLYLINE END", SEL_POLYLINE, SEL_POLYLINE},
        {kEllipseHeader, "ELLIPSE END", SEL_ELLIPSE, SEL_ELLIPSE},
    };
    // Walks the whole selection once for each section, which groups the entities by type and keeps
    // the selection order within a type. A section without entities still gets its header and end
    // line.
    for (const Section &s : sections) {
        put_line(fp, s.header);
        for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
            const SELECT *e = static_cast<const SELECT *>(p->data);
            if (e->index != s.kind1 && e->index != s.kind2) continue;
            CAD_LIST *node = nullptr;
            int written = 0;
            switch (e->index) {
            case SEL_CAD:
            case SEL_CAD_REVERSED:
                // The line writers take a list node, so each selected entity is first looked up in
                // the drawing's list.
                node = cad_search_cad(static_cast<const CAD *>(e->data), &cad_list_info);
                if (node) written = trace_data_write(fp, node);
                break;
            case SEL_DIMENSION:
                node = dimension_search_dimension(static_cast<const DIMENSION *>(e->data),
                                                  &dimension_list_info);
                if (node) written = dimension_data_write(fp, node);
                break;
            case SEL_POLYLINE:
                node = polyline_search_polyline(static_cast<const POLYLINE *>(e->data),
                                                &polyline_list_info);
                if (node) written = PolyLine_data_write(fp, node);
                break;
            default:
                node = ellipse_search_ellipse(static_cast<const ELLIPSE *>(e->data),
                                              &ellipse_list_info);
                if (node) written = ellipse_data_write(fp, node);
                break;
            }
            // One entity that cannot be written stops the whole copy, so a clip never holds only
            // part of the selection.
            if (node == nullptr || written == 0) {
                // A selection entry whose entity is gone: the old clip stays.
                atomic_abort(&af);
                hook_MsgBox("Dravik ERROR", _("The selection holds an entity that is not in the drawing."),
                            " ", "OK", nullptr, nullptr);
                return 0;
            }
        }
        put_line(fp, s.end);
    }
    // Has to be the last line, because the readers add what they collected only on reaching it.
    put_line(fp, "EOF");
    // Up to here the new text has not replaced the old clip.
    if (atomic_commit(&af) == 0) {
        open_box(path);
        return 0;
    }
    return 1;
}

int ReadClipFile() {
    char path[CONFIG_PATH_SIZE + 16] = "Dravik_Clip";
    std::string text;
    if (ClipFilePath(path, sizeof path) == 0 || dvk_read_file(path, &text) == 0) {
        open_box(path);
        return 0;
    }
    // Holds pointers into text, so text must outlive it and stay unchanged while lines are read.
    DVK_LINES in(text);
    // Only the lists of this staging record are used. commit() is not called, so a paste leaves
    // the view, print settings and layers alone.
    DVK_READ st;
    std::string_view line;
    const char *refused = nullptr;
    while (in.next(&line) && refused == nullptr) {
        if (contains(line, "TRACE")) {
            CAD rec;
            init_cad(&rec);
            for (;;) {
                // The file ended inside a section: what was collected goes away with st and the
                // drawing is untouched.
                if (!in.next_filled(&line)) return 0;
                if (end_line(line, "TRACE END")) break;
                // The clip has no TABLES section to name a version, so the lines are read as
                // version 4 throughout.
                TraceLook(line, &rec, 4, &st);
                cad_list_add_last(&rec, &st.cad);
            }
        } else if (contains(line, "DIMENSION")) {
            for (;;) {
                if (!in.next_filled(&line)) return 0;
                // Both spellings of the end line are accepted.
                if (end_line(line, "DEMENSION END") || end_line(line, "DIMENSION END")) break;
                DIMENSION rec;
                if (DimensionLook(line, &rec, &in, 4, &st) == 0) {
                    refused = "Clip File Read Error.  (Dimension Data)";
                    // Leaves only the inner loop; refused then ends the outer one, and the message
                    // is shown after it.
                    break;
                }
                dvk_dimension_complete(&rec);
                dimension_list_add_last(&rec, &st.dimension);
            }
        } else if (contains(line, "POLYLINE")) {
            for (;;) {
                if (!in.next_filled(&line)) return 0;
                if (end_line(line, "POLYLINE END")) break;
                POLYLINE rec;
                init_polyline(&rec);
                // Takes the vertex lines from in as well, so the next line read here is another
                // polyline or the end line.
                if (PolyLineLook(line, &rec, &in, &st) == 0) {
                    refused = "Clip File Read Error.  (PolyLine Data)";
                    break;
                }
                polyline_list_add_last(&rec, &st.polyline);
            }
        } else if (contains(line, "ELLIPSE")) {
            ELLIPSE rec;
            init_ellipse(&rec);
            for (;;) {
                if (!in.next_filled(&line)) return 0;
                if (end_line(line, "ELLIPSE END")) break;
                EllipseLook(line, &rec, 4, &st);
                ellipse_list_add_last(&rec, &st.ellipse);
            }
        } else if (contains(line, "EOF")) {
            // The one place where a paste changes the drawing.
            add_collected(&st);
            return 1;
        }
    }
    // A file that merely lacks its "EOF" line returns 0 without a box.
    if (refused != nullptr) hook_MsgBox("Dravik ERROR", refused, " ", "OK", nullptr, nullptr);
    return 0;
}

// ---- part insert ------------------------------------------------------------------

int ReadPartsFileNameGet(const char *path, double dx, double dy) {
    if (path == nullptr || FileCheck(path) == 0) return 0;
    std::string text;
    if (dvk_read_file(path, &text) == 0) {
        diag_printf("%s", with_path(_("The file could not be opened. [%s]\n"), path).c_str());
        return 0;
    }
    DVK_LINES in(text);
    DVK_READ st;
    std::string_view line, value;
    // Stays 0 when no "Ver" key is read, and the entities are then parsed by the rules of version
    // 0. The TABLES section must therefore come before them.
    int version = 0;
    const char *refused = nullptr;
    // Polyline and ellipse sections have no branch here, so their lines are passed over and those
    // entities are not inserted.
    while (in.next(&line) && refused == nullptr) {
        if (contains(line, "TABLES")) {
            for (;;) {
                if (!in.next_filled(&line)) return 0;
                if (end_line(line, "TABLES END")) break;
                if (contains(line, "CompanyName") || contains(line, "UserName")) {
                    // The value is read and dropped so that it cannot be mistaken for a key: a
                    // user named "Vera" would otherwise match "Ver" below. next() is used because
                    // the value may be blank.
                    if (!in.next(&value)) return 0;
                } else if (contains(line, "Ver")) {
                    if (!in.next(&value)) return 0;
                    version = version_of(value);
                    // Stops before any entity is parsed, since the layout of a newer format is not
                    // known here.
                    if (version == DVK_VERSION_NEWER) {
                        newer_box(path);
                        return 0;
                    }
                }
            }
        } else if (contains(line, "TRACE")) {
            CAD rec;
            init_cad(&rec);
            for (;;) {
                if (!in.next_filled(&line)) return 0;
                if (end_line(line, "TRACE END")) break;
                TraceLook(line, &rec, version, &st);
                // All three points move whatever the entity code, and the radius stays: with dx 10
                // and dy 5, a start at (1, 2) becomes (11, 7).
                rec.SX += dx;
                rec.EX += dx;
                rec.CX += dx;
                rec.SY += dy;
                rec.EY += dy;
                rec.CY += dy;
                cad_list_add_last(&rec, &st.cad);
            }
        } else if (contains(line, "DIMENSION") || contains(line, "DEMENSION")) {
            for (;;) {
                if (!in.next_filled(&line)) return 0;
                if (end_line(line, "DEMENSION END") || end_line(line, "DIMENSION END")) break;
                DIMENSION rec;
                if (DimensionLook(line, &rec, &in, version, &st) == 0) {
                    refused = "File Read Error.  (Dimension Data)";
                    break;
                }
                dvk_dimension_complete(&rec);
                // Applied to the record before it is collected, so add_collected needs no offset
                // and serves paste and insert alike.
                shift_dimension(&rec, dx, dy);
                dimension_list_add_last(&rec, &st.dimension);
            }
        } else if (contains(line, "EOF")) {
            add_collected(&st);
            return 1;
        }
    }
    if (refused != nullptr) hook_MsgBox("ERROR", refused, " ", "OK", nullptr, nullptr);
    return 0;
}
