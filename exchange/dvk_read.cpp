// Reader of the native drawing file, versions 0 to 4. The file is read whole;
// every section fills the staging record, which is put in place only when
// the top-level "EOF" line is reached.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "display/repaint.h"
#include "display/view.h"
#include "exchange/dvk.h"
#include "exchange/dvk_fields.h"
#include "geometry/dimension.h"

using namespace dvk;

// ---- lines -------------------------------------------------------------------

bool DVK_LINES::next(std::string_view *line) {
    // The views handed out point into the text being read, so that text must outlive them and stay
    // unchanged. A last line without a newline is still delivered, while a newline at the very end
    // of the text does not add an empty line after it.
    if (p >= end) return false;
    const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char *stop = nl != nullptr ? nl : end;
    const char *e = stop;
    while (e > p && e[-1] == '\r') --e;
    *line = std::string_view(p, static_cast<std::size_t>(e - p));
    // Moving past the newline, or to the end when there is none, is what makes the next call go on
    // or return false.
    p = nl != nullptr ? nl + 1 : end;
    return true;
}

// Used where blank lines carry no meaning. Values that must stand directly under their key are
// read with next instead, so there a blank line counts as the value.
bool DVK_LINES::next_filled(std::string_view *line) {
    while (next(line))
        if (!is_blank(*line)) return true;
    return false;
}

// Gives 1 when the file was read to its end and 0 when it could not be opened or a read failed.
// After a failed read the text may hold the part that did arrive.
int dvk_read_file(const char *path, std::string *text) {
    text->clear();
    FILE *fp = std::fopen(path, "rb");
    if (fp == nullptr) return 0;
    // Straight into the text at the size the file has now; whatever it grew
    // by since is appended.
    std::size_t have = 0;
    // The size is only a head start. If seeking fails or the size is not positive, this step is
    // passed over and the block loop below reads the whole file.
    if (std::fseek(fp, 0, SEEK_END) == 0) {
        long size = std::ftell(fp);
        std::rewind(fp);
        if (size > 0) {
            text->resize(static_cast<std::size_t>(size));
            have = std::fread(&(*text)[0], 1, text->size(), fp);
            // Cuts the text to the bytes that really arrived, so a short read leaves no zero bytes
            // between them and what the loop appends.
            text->resize(have);
        }
    }
    char buf[1 << 14];
    std::size_t n;
    while (std::ferror(fp) == 0 && (n = std::fread(buf, 1, sizeof buf, fp)) > 0) text->append(buf, n);
    // The error state has to be taken before fclose, after which the stream may not be used.
    bool ok = std::ferror(fp) == 0;
    std::fclose(fp);
    return ok ? 1 : 0;
}

// ---- staging -------------------------------------------------------------------

DVK_READ::DVK_READ() {
    // The staging record starts as a copy of the current settings. commit writes these fields back
    // without asking which ones the file set, so a setting the file leaves out keeps its present
    // value.
    mag = Mag;
    mag_x = MagX;
    mag_y = MagY;
    for (int k = 0; k < GAMEN_NUM; ++k) {
        gamen_mag[k] = GamenMag[k];
        gamen_mag_x[k] = GamenMagX[k];
        gamen_mag_y[k] = GamenMagY[k];
    }
    now_color = NowColor;
    now_style = NowStyle;
    now_layer = NowLayer;
    print = printer;
    for (int k = 0; k < LAYER_NUM; ++k) display[k] = Layer[k].display;
}

// Frees whatever the staging lists still hold. dvkFileOpen relies on this when it returns without
// commit: the partly read records go away with the local record and the open drawing is untouched.
DVK_READ::~DVK_READ() {
    cad_list_all_free(&cad);
    dimension_list_all_free(&dimension);
    polyline_list_all_free(&polyline);
    ellipse_list_all_free(&ellipse);
}

// Replaces the current drawing and settings with the staged ones. It has no way back, so it may
// run only after the whole file has been accepted. The order matters: old lists are emptied,
// settings and zoom are set, then the new records are put in.
void DVK_READ::commit() {
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    for (int k = 0; k < GAMEN_NUM; ++k) {
        // A magnification of 0, which is also what an unreadable field gives, is replaced by 1 so
        // that a view never gets a zero scale.
        GamenMag[k] = gamen_mag[k] == 0.0f ? 1.0f : gamen_mag[k];
        GamenMagX[k] = gamen_mag_x[k];
        GamenMagY[k] = gamen_mag_y[k];
    }
    NowColor = now_color;
    NowStyle = now_style;
    NowLayer = now_layer;
    printer = print;
    for (int k = 0; k < LAYER_NUM; ++k) Layer[k].display = display[k];
    MagX = mag_x;
    MagY = mag_y;
    // Setting mag_set here makes the replacement reach SetMag even if the file had no zoom line
    // and the zero came from the current settings.
    if (mag == 0.0f) {
        mag = 1.0f;
        mag_set = true;
    }
    // The zoom is set while the lists are empty, as in a read into the
    // emptied drawing; the caller repaints the drawing read.
    if (mag_set) SetMag(mag);
    cad_list_add_first_all(&cad, &cad_list_info);
    dimension_list_add_first_all(&dimension, &dimension_list_info);
    polyline_list_add_first_all(&polyline, &polyline_list_info);
    ellipse_list_add_first_all(&ellipse, &ellipse_list_info);
    // The label is renewed only if the file named a current layer. The text uses NowLayer, which
    // was assigned above.
    if (layer_set) {
        char text[32];
        std::snprintf(text, sizeof text, "Layer %d", NowLayer);
        hook_LayerLabel(text);
    }
}

// Bad values are counted during the read and reported once per kind here, so a file with thousands
// of them adds at most two log lines. dvkFileOpen calls it both before commit and after a format
// error.
void DVK_READ::log_notes() const {
    char text[128];
    if (bad_layers > 0) {
        std::snprintf(text, sizeof text, "dvkFileOpen : %ld layers outside 0-255 read as 0\n",
                      bad_layers);
        OneShotLog(text);
    }
    if (bad_styles > 0) {
        std::snprintf(text, sizeof text, "dvkFileOpen : %ld line styles outside 0-6 read as 1\n",
                      bad_styles);
        OneShotLog(text);
    }
}

// ---- colours ---------------------------------------------------------------------

int QBtoRGB(int index) {
    static const int table[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x0000C0, 0xFF00FF,
                                  0x00C0C0, 0xE0E0E0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // An index outside 0-15 gives 0x000000, which keeps a damaged colour field from reading past
    // the table. For example 9 gives 0xFF0000 and 16 gives 0.
    return index >= 0 && index < 16 ? table[index] : 0x000000;
}

namespace {

// The colour of a TRACE or ELLIPSE line by version.
int color_by_version(std::string_view f, int version) {
    // In version 0 the number is an index into the QBtoRGB table, in the later versions it is the
    // colour value itself. Versions 1 and 2 are taken unchanged; the others go through
    // color_rb_change. A field "9" is thus looked up as 0xFF0000 in version 0 but stays 9 in
    // version 1.
    int c = to_color(f);
    switch (version) {
    case 0: return color_rb_change(QBtoRGB(c));
    case 1:
    case 2: return c;
    default: return color_rb_change(c);
    }
}

// The parsers accept a null notes pointer. It is passed on as a null counter, and the range checks
// then correct the value without counting it.
long *layer_notes(DVK_READ *n) {
    return n != nullptr ? &n->bad_layers : nullptr;
}
long *style_notes(DVK_READ *n) {
    return n != nullptr ? &n->bad_styles : nullptr;
}

}  // namespace

// ---- line parsers ------------------------------------------------------------------

int TraceLook(std::string_view line, CAD *out, int version, DVK_READ *notes) {
    // Parses one TRACE line. Fields are numbered from 1, and the listed members are assigned on
    // every call, so the caller can use one record for line after line.
    LINE_FIELDS f;
    LineSplitAll(line, ',', &f);
    out->Layer = layer_in_range(to_int(f.field(1)), layer_notes(notes));
    out->Code = to_int(f.field(2));
    out->Style = style_in_range(to_int(f.field(3)), style_notes(notes));
    out->Color = color_by_version(f.field(4), version);
    out->SX = to_real(f.field(5));
    out->SY = to_real(f.field(6));
    out->EX = to_real(f.field(7));
    out->EY = to_real(f.field(8));
    out->CX = to_real(f.field(9));
    out->CY = to_real(f.field(10));
    out->R = to_real(f.field(11));
    out->reserve = to_int(f.field(12));
    // Coordinates that the kind of element does not use are set to zero, whatever the file holds
    // there. A line keeps its two end points and a circle its centre and radius; codes not named
    // here keep all values as read.
    switch (out->Code) {
    case CAD_POINT: out->EX = out->EY = out->CX = out->CY = out->R = 0.0; break;
    case CAD_LINE: out->CX = out->CY = out->R = 0.0; break;
    case CAD_CIRCLE: out->SX = out->SY = out->EX = out->EY = 0.0; break;
    default: break;
    }
    return 1;
}

// Same first four fields and same range checks as TraceLook, but no member is cleared by code: the
// values are kept as read.
int EllipseLook(std::string_view line, ELLIPSE *out, int version, DVK_READ *notes) {
    LINE_FIELDS f;
    LineSplitAll(line, ',', &f);
    out->Layer = layer_in_range(to_int(f.field(1)), layer_notes(notes));
    out->Code = to_int(f.field(2));
    out->Style = style_in_range(to_int(f.field(3)), style_notes(notes));
    out->Color = color_by_version(f.field(4), version);
    out->CX = to_real(f.field(5));
    out->CY = to_real(f.field(6));
    out->DX = to_real(f.field(7));
    out->DY = to_real(f.field(8));
    out->K = to_real(f.field(9));
    out->SA = to_real(f.field(10));
    out->EA = to_real(f.field(11));
    return 1;
}

// Reads a polyline from its header line and the vertex lines that follow it. On success the reader
// stands behind the last vertex, ready for the next header or the end line. It gives 0 when the
// file ends before the promised number of vertices.
int PolyLineLook(std::string_view line, POLYLINE *out, DVK_LINES *in, DVK_READ *notes) {
    LINE_FIELDS f;
    LineSplitAll(line, ',', &f);
    out->layer = layer_in_range(to_int(f.field(1)), layer_notes(notes));
    out->code = to_int(f.field(2));
    out->style = style_in_range(to_int(f.field(3)), style_notes(notes));
    // No version is asked here, unlike in color_by_version: the colour goes through
    // color_rb_change in every format.
    out->color = color_rb_change(to_color(f.field(4)));
    out->split = to_int(f.field(5));
    out->pitch = to_real(f.field(6));
    // The flags are read as a real so that a form like "16.0" works. The range is tested before
    // the cast because converting a double outside int is undefined; such a value gives 0.
    double flags = to_real(f.field(7));
    out->flags = flags > -2147483648.0 && flags < 2147483648.0 ? static_cast<int>(flags) : 0;
    int n = to_int(f.field(8));
    // A negative count is treated as no vertices, so the following line is taken as the next
    // record.
    if (n < 0) n = 0;
    out->vertex_num = n;
    vertex_list_all_free(&out->vertex_list_info);
    // The count never sizes anything: the vertices are read one by one.
    VERTEX v;
    init_vertex(&v);
    std::string_view vl;
    for (int k = 0; k < n; ++k) {
        if (!in->next_filled(&vl)) return 0;
        // The header's field list is used again for each vertex, so every header field must have
        // been taken out before this loop.
        LineSplitAll(vl, ',', &f);
        v.x = to_real(f.field(1));
        v.y = to_real(f.field(2));
        vertex_list_add_last(&v, &out->vertex_list_info);
    }
    return 1;
}

// Reads a version 4 dimension: a header line of 14 fields, the last being the number of drawing
// instructions, then one line for each instruction. Unlike the older versions nothing is
// recalculated; the instructions are taken from the file. It gives 0 when lines run out or memory
// fails.
int DimensionVer4(std::string_view line, DIMENSION *out, DVK_LINES *in) {
    LINE_FIELDS f;
    LineSplitAll(line, ',', &f);
    auto text = [&](int n, char *dst, std::size_t size) {
        std::string t(f.field(n));
        text_copy(dst, size, t.c_str());
    };
    out->Layer = to_int(f.field(1));
    out->DrawType = to_int(f.field(2));
    out->Type = to_int(f.field(3));
    text(4, out->Text, sizeof out->Text);
    text(5, out->UpperText, sizeof out->UpperText);
    text(6, out->LowerText, sizeof out->LowerText);
    out->FontType = to_int(f.field(7));
    out->FontHeight = to_float(f.field(8));
    out->FontSpace = to_float(f.field(9));
    out->Angle = to_float(f.field(10));
    out->SearchPointX = to_real(f.field(11));
    out->SearchPointY = to_real(f.field(12));
    out->StartPoint = to_int(f.field(13));
    int n = to_int(f.field(14));
    if (n < 0) n = 0;
    // Arrays the record already owns are released before its pointer is replaced at the end.
    out->free_arrays();
    // Instructions are collected as they come; the count sizes nothing.
    std::string_view il;
    // The array stays local until every instruction has been read. A failure frees it here, and
    // the record never points to a half-filled array.
    ASSISTLINE *arr = nullptr;
    int have = 0, room = 0;
    for (int k = 0; k < n; ++k) {
        if (!in->next_filled(&il)) {
            std::free(arr);
            return 0;
        }
        if (have == room) {
            // The room doubles from 8, so 20 instructions take three steps: 8, 16, 32. A huge
            // count in a short file fails at the missing line and not in one enormous allocation.
            int grow = room == 0 ? 8 : room * 2;
            // The result goes to a separate pointer because a failed realloc leaves the old block
            // allocated, and it must still be freed through arr.
            void *p = std::realloc(arr, sizeof(ASSISTLINE) * static_cast<std::size_t>(grow));
            if (p == nullptr) {
                std::free(arr);
                return 0;
            }
            arr = static_cast<ASSISTLINE *>(p);
            room = grow;
        }
        LineSplitAll(il, ',', &f);
        // The new element is uninitialised memory from realloc, so it is filled completely in the
        // lines below.
        ASSISTLINE &a = arr[have++];
        a.defin = to_int(f.field(1));
        a.sx = to_real(f.field(2));
        a.sy = to_real(f.field(3));
        a.ex = to_real(f.field(4));
        a.ey = to_real(f.field(5));
        a.cx = to_real(f.field(6));
        a.cy = to_real(f.field(7));
        a.r = to_real(f.field(8));
    }
    // Ownership passes to the record. With a count of 0 the pointer is null and index is 0.
    out->AssistLine = arr;
    out->index = have;
    return 1;
}

// Chooses the parser by version, then applies the steps common to all. It gives 0 on failure or an
// unknown version and otherwise the parser's own result, 1 or 2, where 2 marks the plain text of
// version 3. Callers should therefore test for 0, not for 1.
int DimensionLook(std::string_view line, DIMENSION *out, DVK_LINES *in, int version,
                  DVK_READ *notes) {
    init_dimension(out);
    int r;
    switch (version) {
    case 0:
    case 1: r = DimensionVer1(line, out); break;
    case 2: r = DimensionVer2(line, out); break;
    case 3: r = DimensionVer3(line, out); break;
    // Only version 4 is given the reader, because only there does a dimension go on over further
    // lines.
    case 4: r = DimensionVer4(line, out, in); break;
    default: return 0;
    }
    if (r == 0) return 0;
    // The version parsers store the layer as read. Checking it here, once, keeps a bad layer from
    // being counted twice.
    out->Layer = layer_in_range(out->Layer, layer_notes(notes));
    // Both values are passed by address and may change. This has to happen before
    // dvk_dimension_complete, which derives the alignment from StartPoint.
    DimensionAngleCH(&out->Angle, &out->StartPoint);
    return r;
}

// Fills in the members that are not taken from the file but follow from the start point, the text
// height and the current settings. Call it after DimensionLook has succeeded.
void dvk_dimension_complete(DIMENSION *dim) {
    int s = dim->StartPoint;
    // The start point packs both alignments: 12 gives vertical 4 and horizontal 2, while 2 gives
    // vertical 1 and horizontal 2.
    if (s >= 10) {
        dim->VerticalAlign = 4;
        dim->HorizontalAlign = s - 10;
    } else {
        dim->VerticalAlign = 1;
        dim->HorizontalAlign = s;
    }
    // The spacing settings count in ninths of the text height. With a height of 4.5 the unit is
    // 0.5, so a Font_space of 2 gives a spacing of 1. This replaces any FontSpace read from the
    // file.
    float h = dim->FontHeight / 9.0f;
    dim->FontSpace = h * dravik_dimension.Font_space;
    dim->WordSpace = h * dravik_dimension.Word_space;
    dim->SpaceUnder = h * dravik_dimension.Font_space_line;
    dim->Color = dravik_color.DimensionColor;
    dim->Color2 = dravik_color.DimensionColor;
}

// ---- section readers -------------------------------------------------------------

int dvkTableSectionRead(DVK_LINES *in, DVK_READ *st) {
    // The order of the keys matters: set_view works out the view and the component from the
    // position in this table.
    static const char *const view_keys[18] = {
        "View0_M", "View0_X", "View0_Y", "View1_M", "View1_X", "View1_Y",
        "View2_M", "View2_X", "View2_Y", "View3_M", "View3_X", "View3_Y",
        "View4_M", "View4_X", "View4_Y", "View5_M", "View5_X", "View5_Y"};
    std::string_view line, value;
    auto take_value = [&]() { return in->next(&value); };
    auto set_view = [&](int i, double v) {  // i = 0..17
        // Three entries belong to each view, and the views are stored from index 1. Entry 7,
        // "View2_X", gives k = 3 and remainder 1, so it sets gamen_mag_x[3]. Index 0 is not
        // touched here.
        int k = i / 3 + 1;
        float fv = static_cast<float>(v);
        if (i % 3 == 0)
            st->gamen_mag[k] = fv;
        else if (i % 3 == 1)
            st->gamen_mag_x[k] = fv;
        else
            st->gamen_mag_y[k] = fv;
    };
    // A key line is recognised by the text it contains and its value stands on the next line.
    // Since some keys contain others, the order of the tests is part of the format: the longer key
    // must be tested first. A file that ends where a value is due gives -1.
    while (in->next_filled(&line)) {
        if (end_line(line, "TABLES END")) return st->version;
        if (contains(line, "CompanyName") || contains(line, "UserName")) {
            if (!take_value()) return -1;
            continue;
        }
        // The version must be known before "NOW COLOR" is met, because the decoding of that colour
        // depends on it.
        if (contains(line, "Ver")) {
            if (!take_value()) return -1;
            st->version = version_of(value);
            // A newer format stops the read at once, before lines whose meaning may differ are
            // interpreted.
            if (st->version == DVK_VERSION_NEWER) return DVK_VERSION_NEWER;
            continue;
        }
        // Tested before the single "MagX" and "MagY" keys below, which this line also contains.
        if (contains(line, "Mag,MagX,MagY")) {
            if (!take_value()) return -1;
            LINE_FIELDS f;
            LineSplitAll(value, ',', &f);
            st->mag = to_float(f.field(1));
            st->mag_set = true;
            st->mag_x = to_real(f.field(2));
            st->mag_y = to_real(f.field(3));
            continue;
        }
        // The numbered keys are tried before the plain "View" below. That test would match them
        // too and would read a single value as a list of 18.
        int view_key = -1;
        for (int i = 0; i < 18 && view_key < 0; ++i)
            if (contains(line, view_keys[i])) view_key = i;
        if (view_key >= 0) {
            if (!take_value()) return -1;
            set_view(view_key, to_float(value));
            continue;
        }
        if (contains(line, "View")) {
            if (!take_value()) return -1;
            LINE_FIELDS f;
            LineSplitAll(value, ',', &f);
            // All 18 values stand on one line in the order of view_keys; fields are numbered from
            // 1, hence i + 1.
            for (int i = 0; i < 18; ++i) set_view(i, to_float(f.field(i + 1)));
            continue;
        }
        if (contains(line, "Now Color,Style,Layer")) {
            if (!take_value()) return -1;
            LINE_FIELDS f;
            LineSplitAll(value, ',', &f);
            st->now_color = color_rb_change(to_color(f.field(1)));
            st->now_style = style_in_range(to_int(f.field(2)), &st->bad_styles);
            st->now_layer = layer_in_range(to_int(f.field(3)), &st->bad_layers);
            st->layer_set = true;
            continue;
        }
        // The comparison respects case, so this key does not match "MagX" or "MagY".
        if (contains(line, "MAG")) {
            if (!take_value()) return -1;
            st->mag = to_float(value);
            st->mag_set = true;
            continue;
        }
        if (contains(line, "MagX")) {
            if (!take_value()) return -1;
            st->mag_x = to_real(value);
            continue;
        }
        if (contains(line, "MagY")) {
            if (!take_value()) return -1;
            st->mag_y = to_real(value);
            continue;
        }
        if (contains(line, "NOW COLOR")) {
            if (!take_value()) return -1;
            // Here the version decides as it does for TRACE lines, with one difference: version 4
            // falls to the default and is read as a table index, like version 0.
            switch (st->version) {
            case 1:
            case 2: st->now_color = to_color(value); break;
            case 3: st->now_color = color_rb_change(to_color(value)); break;
            default: st->now_color = color_rb_change(QBtoRGB(to_int(value))); break;
            }
            continue;
        }
        if (contains(line, "NOW STYLE")) {
            if (!take_value()) return -1;
            st->now_style = style_in_range(to_int(value), &st->bad_styles);
            continue;
        }
        if (contains(line, "NOW LAYER")) {
            if (!take_value()) return -1;
            st->now_layer = layer_in_range(to_int(value), &st->bad_layers);
            st->layer_set = true;
            continue;
        }
        if (contains(line, "PRINT INFO")) {
            if (!take_value()) return -1;
            LINE_FIELDS f;
            LineSplitAll(value, ',', &f);
            int paper = to_int(f.field(1));
            st->print.Paper = paper == 9 ? 0x801 : paper;
            st->print.Orientation = to_int(f.field(2));
            st->print.up_scale = to_float(f.field(3));
            st->print.low_scale = to_float(f.field(4));
            // A zero divisor or a quotient too large for a float leaves the earlier scale in
            // place. With 1 and 2 the scale becomes 0.5.
            if (st->print.low_scale != 0.0f) {
                float scale = st->print.up_scale / st->print.low_scale;
                if (std::isfinite(scale)) st->print.scale = scale;
            }
            st->print.Draw_View = to_int(f.field(5));
            st->print.WakuLayer = layer_in_range(to_int(f.field(6)), &st->bad_layers);
            continue;
        }
        // Stands after "NOW LAYER", which contains the same word. Four rows of up to 64 characters
        // follow, one character per layer: position 5 of row 2, both counted from 0, is layer 133.
        // A short row or another character leaves the layer's state as it was.
        if (contains(line, "LAYER")) {
            for (int row = 0; row < 4; ++row) {
                if (!take_value()) return -1;
                for (std::size_t k = 0; k < value.size() && k < 64; ++k) {
                    int layer = row * 64 + static_cast<int>(k);
                    if (value[k] == '0')
                        st->display[layer] = 0;
                    else if (value[k] == '1' || value[k] == '5')
                        st->display[layer] = 1;
                }
            }
            continue;
        }
        // Any other line of the section is skipped.
    }
    // The section ended without its end line, which the caller treats as a broken file.
    return -1;
}

// Adds each line to the staging list until the end line. It gives 0 if the file ends first;
// records staged by then are left for the destructor of DVK_READ.
int dvkTraceSectionRead(DVK_LINES *in, DVK_READ *st, int version) {
    std::string_view line;
    CAD rec;
    init_cad(&rec);
    while (in->next_filled(&line)) {
        // The end line is tested before parsing, since TraceLook accepts any text and would turn
        // it into an element.
        if (end_line(line, "TRACE END")) return 1;
        TraceLook(line, &rec, version, st);
        cad_list_add_last(&rec, &st->cad);
    }
    return 0;
}

// Works like the TRACE section, with one record used for all lines and the end line required.
int dvkEllipseSectionRead(DVK_LINES *in, DVK_READ *st, int version) {
    std::string_view line;
    ELLIPSE rec;
    init_ellipse(&rec);
    while (in->next_filled(&line)) {
        if (end_line(line, "ELLIPSE END")) return 1;
        EllipseLook(line, &rec, version, st);
        ellipse_list_add_last(&rec, &st->ellipse);
    }
    return 0;
}

// The version is not needed because polylines are parsed alike in every format. Each pass of the
// loop takes a whole polyline, header and vertices, so a wrong vertex count shifts where the next
// header is looked for.
int dvkPolyLineSectionRead(DVK_LINES *in, DVK_READ *st, int) {
    std::string_view line;
    while (in->next_filled(&line)) {
        if (end_line(line, "POLYLINE END")) return 1;
        POLYLINE rec;
        init_polyline(&rec);
        if (PolyLineLook(line, &rec, in, st) == 0) return 0;
        polyline_list_add_last(&rec, &st->polyline);
    }
    return 0;
}

int dvkDimensionSectionRead(DVK_LINES *in, DVK_READ *st, int version) {
    std::string_view line;
    while (in->next_filled(&line)) {
        // Both spellings of the end line are accepted, as both spellings of the section's start
        // are in dvkFileOpen.
        if (end_line(line, "DEMENSION END") || end_line(line, "DIMENSION END")) return 1;
        DIMENSION rec;
        if (DimensionLook(line, &rec, in, version, st) == 0) return 0;
        // Must follow DimensionLook, which may still change the start point, and come before the
        // record is added to the list.
        dvk_dimension_complete(&rec);
        dimension_list_add_last(&rec, &st->dimension);
    }
    return 0;
}

// ---- the file ----------------------------------------------------------------------

namespace {

void cannot_open(const char *path) {
    // The finished message is passed as an argument and not as the format, so a '%' in the path is
    // printed as it is.
    diag_printf("%s", with_path(_("The file could not be opened. [%s]\n"), path).c_str());
}

void broken_box(const char *path, const char *second) {
    std::string line = with_path(_("It thinks that a file is broken. [%s]\n"), path);
    hook_MsgBox("Dravik ERROR", line.c_str(), second, "OK", nullptr, nullptr);
}

// A cheap first test that finds "EOF" anywhere, even inside a text. It turns away cut-off files
// early but does not replace the line-by-line search for the end in dvkFileOpen.
bool has_eof(const std::string &text) {
    return text.find("EOF") != std::string::npos;
}

}  // namespace

// Tells whether a file can be read and contains an end mark, without parsing it. A result of 1
// does not promise that dvkFileOpen will accept it. Both failures are reported to the user here.
int FileCheck(const char *path) {
    std::string text;
    if (dvk_read_file(path, &text) == 0) {
        cannot_open(path);
        return 0;
    }
    if (!has_eof(text)) {
        broken_box(path, " ");
        return 0;
    }
    return 1;
}

// Opens a drawing: reads the file whole, sends each section to its reader and commits at the end
// line. It gives 1 on success. On 0 the open drawing and its settings are as before, apart from
// the current path.
int dvkFileOpen(const char *path) {
    if (path == nullptr) return 0;
    char dir[256];
    // The current path follows the file's folder even when the read fails later. A path that
    // path_copy does not accept for this buffer leaves it unchanged, and the read still goes on.
    if (path_copy(dir, sizeof dir, path) == 1) {
        cutFileName(dir);
        path_copy(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath, dir);
    }
    std::string text;
    if (dvk_read_file(path, &text) == 0) {
        cannot_open(path);
        return 0;
    }
    if (!has_eof(text)) {
        broken_box(path, " ");
        return 0;
    }
    // The reader works on the memory of text, which therefore has to stay alive and unmodified
    // until the function returns.
    DVK_LINES in(text);
    DVK_READ st;
    const char *error = nullptr;
    std::string_view line;
    // Sections met before a TABLES section are read as version 0.
    int version = 0;
    for (;;) {
        // Running out of lines here means that no end line stood at the top level, even though
        // has_eof found the letters somewhere.
        if (!in.next(&line)) {
            error = "FILE Data Error\n";
            break;
        }
        // Lines that match no section are passed over. The readers consume their own end lines, so
        // "TABLES END" does not come back here as a new section.
        if (contains(line, "TABLES")) {
            hook_StatusMsg("Reading DVK       ■■□□□□□    [TABLES SECTION]");
            version = dvkTableSectionRead(&in, &st);
            // A newer format gets its own message and ends here, without the broken-file box or
            // the log notes.
            if (version == DVK_VERSION_NEWER) {
                newer_box(path);
                return 0;
            }
            // This catches the -1 of an incomplete section; later sections need a version from 0
            // to 4 to choose their parsers.
            if (version < 0 || version > 4) {
                error = "TABLES Data Error\n";
                break;
            }
        } else if (contains(line, "TRACE")) {
            hook_StatusMsg("Reading DVK       ■■■□□□□    [TRACE SECTION]");
            if (dvkTraceSectionRead(&in, &st, version) == 0) {
                error = "CAD Data Error\n";
                break;
            }
        } else if (contains(line, "DEMENSION") || contains(line, "DIMENSION")) {
            hook_StatusMsg("Reading DVK       ■■■■□□□    [DIMENSION SECTION]");
            if (dvkDimensionSectionRead(&in, &st, version) == 0) {
                error = "DIMENSION Data Error\n";
                break;
            }
        } else if (begins(line, "ELLIPSE")) {
            // The word must begin the line here and for POLYLINE, while the sections above are
            // recognised anywhere in it.
            hook_StatusMsg("Reading DVK       ■■■■■□□    [ELLIPSE SECTION]");
            if (dvkEllipseSectionRead(&in, &st, version) == 0) {
                error = "ELLIPSE Data Error\n";
                break;
            }
        } else if (begins(line, "POLYLINE")) {
            hook_StatusMsg("Reading DVK       ■■■■■□□    [POLYLINE SECTION]");
            if (dvkPolyLineSectionRead(&in, &st, version) == 0) {
                error = "POLYLINE Data Error\n";
                break;
            }
        } else if (contains(line, "EOF")) {
            hook_StatusMsg("Reading DVK       ■■■■■■□    [EOF SECTION]");
            st.log_notes();
            // The only place where the drawing changes. Whatever follows the end line in the file
            // is ignored.
            st.commit();
            hook_StatusMsg("Reading Font      ■■■■■■■");
            return 1;
        }
    }
    // Reached only through a break, so error is set. Nothing was committed, and the staged records
    // are freed when st goes out of scope.
    st.log_notes();
    OneShotLog(error);
    broken_box(path, error);
    return 0;
}
