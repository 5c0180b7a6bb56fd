// Writer of the native drawing file: the TABLES section, the four entity
// sections and "EOF". Every number goes through the locale-free number
// texts, so the file is the same under any locale.
#include <charconv>
#include <cstring>
#include <string>

#include "database/atomic_file.h"
#include "database/charset.h"
#include "database/diag.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "display/view.h"
#include "exchange/dvk.h"

namespace {

// One output line built in memory and written with a single fwrite. The
// longest line (a dimension head with its three texts) takes about 1.3 kB.
class Line {
  public:
    // Chained calls append to the same line, and nothing reaches the stream until put.
    Line &s(const char *t) { return s(t, std::strlen(t)); }
    // Text that does not fit is cut at 4095 bytes without an error, so a caller can chain its
    // fields and test the result once, in put.
    Line &s(const char *t, std::size_t n) {
        if (n > room()) n = room();
        std::memcpy(buf_ + len_, t, n);
        len_ += n;
        return *this;
    }
    Line &c(char ch) {
        if (room() > 0) buf_[len_++] = ch;
        return *this;
    }
    Line &i(long v) {
        // A 64-bit long takes at most 20 characters with its sign, so to_chars has room and its
        // error code need not be looked at.
        char t[24];
        return s(t, static_cast<std::size_t>(std::to_chars(t, t + sizeof t, v).ptr - t));
    }
    // Colour format: red and blue exchanged, "0x" and lower-case hex.
    Line &color(int v) {
        // The digits go behind the two characters already in place and are not padded: a changed
        // value of 255 gives 0xff.
        char t[16] = {'0', 'x'};
        unsigned u = static_cast<unsigned>(color_rb_change(v));
        return s(t, static_cast<std::size_t>(std::to_chars(t + 2, t + sizeof t, u, 16).ptr - t));
    }
    // Real with data_digits decimals.
    Line &r(double v) {
        char t[FLOAT_OUT_SIZE];
        FloatOut_n(t, v, dravik_digits.data_digits, 0);
        return s(t);
    }
    Line &view(double v) {
        char t[FLOAT_OUT_SIZE];
        FloatOut6(t, v, 0);
        return s(t);
    }
    // Print real: six decimals, as "%f" in the C locale.
    Line &f6(double v) {
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that makes 317 characters. Should to_chars fail, the field stays empty and the commas
        // around it still stand.
        char t[FLOAT_OUT_SIZE + 320];
        auto res = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, 6);
        return s(t, res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - t) : 0);
    }
    // A quoted dimension text: '"' becomes '\'', CR and LF a blank.
    Line &quoted(const char *t, std::size_t size, bool *mended) {
        // The loop ends at size or at the first null byte, so an array filled to its last byte
        // needs no terminator. The flag is set but not cleared, so one flag can gather the result
        // of several texts.
        c('"');
        for (std::size_t k = 0; k < size && t[k] != '\0'; ++k) {
            char ch = t[k];
            if (ch == '"') {
                ch = '\'';
                *mended = true;
            } else if (ch == '\r' || ch == '\n') {
                ch = ' ';
                *mended = true;
            }
            c(ch);
        }
        return c('"');
    }
    // Writes the line and its line feed; true when the stream took it.
    bool put(FILE *fp) {
        // room() has kept this byte free, so the line feed fits even after a line that was cut.
        // The length returns to zero when the write fails too, which lets the same Line be filled
        // again for the next record.
        buf_[len_++] = '\n';
        bool ok = std::fwrite(buf_, 1, len_, fp) == len_;
        len_ = 0;
        return ok;
    }

  private:
    std::size_t room() const { return sizeof buf_ - 1 - len_; }  // one kept for the line feed
    char buf_[4096];
    std::size_t len_ = 0;
};

bool put_line(FILE *fp, const char *text) {
    return std::fputs(text, fp) >= 0 && std::fputc('\n', fp) != EOF;
}

// "予備" in EUC-JP, whatever the locale.
const char kTraceHeader[] =
    "TRACE (Layer, Code, Style, Color, SX, SY, EX, EY, CX, CY, R, \xcd\xbd\xc8\xf7)";
// The names stand in the order in which ellipse_data_write puts out the values.
const char kEllipseHeader[] = "ELLIPSE (Layer, Code, Style, Color, CX, CY, DX, DY, K, SA, EA)";

// Accepts the ending in all-lower or all-upper case. A name such as a.Dvk gives false, so
// dvkFileSave runs it through cutExtName and appends .dvk. The length test keeps name + n - 4
// inside the name.
bool ends_with_dvk(const char *path) {
    const char *name = getFileName(path);
    std::size_t n = std::strlen(name);
    return n >= 4 && (std::strcmp(name + n - 4, ".dvk") == 0 || std::strcmp(name + n - 4, ".DVK") == 0);
}

}  // namespace

// ---- entity line writers ---------------------------------------------------

int trace_data_write(FILE *fp, CAD_LIST *node) {
    if (node == nullptr || node->data == nullptr) return 0;
    const CAD *c = static_cast<const CAD *>(node->data);
    Line l;
    l.i(c->Layer).c(',').i(c->Code).c(',').i(c->Style).c(',').color(c->Color);
    l.c(',').r(c->SX).c(',').r(c->SY).c(',').r(c->EX).c(',').r(c->EY);
    // The constant 0 fills the twelfth column of kTraceHeader; the eleven values before it follow
    // the order of the names there.
    l.c(',').r(c->CX).c(',').r(c->CY).c(',').r(c->R).s(",0");
    return l.put(fp) ? 1 : 0;
}

int dimension_data_write(FILE *fp, CAD_LIST *node) {
    if (node == nullptr || node->data == nullptr) return 0;
    const DIMENSION *d = static_cast<const DIMENSION *>(node->data);
    // The head line ends with this count, and exactly that many indented lines follow. A record
    // with an index but no AssistLine array is written with 0, so count and lines agree.
    int n = d->AssistLine != nullptr && d->index > 0 ? d->index : 0;
    bool mended = false;
    Line l;
    l.i(d->Layer).c(',').i(d->DrawType).c(',').i(d->Type).c(',');
    l.quoted(d->Text, sizeof d->Text, &mended).c(',');
    l.quoted(d->UpperText, sizeof d->UpperText, &mended).c(',');
    l.quoted(d->LowerText, sizeof d->LowerText, &mended).c(',');
    l.i(d->FontType).c(',').r(d->FontHeight).c(',').r(d->FontSpace).c(',').r(d->Angle);
    l.c(',').r(d->SearchPointX).c(',').r(d->SearchPointY).c(',').i(d->StartPoint).c(',').i(n);
    bool ok = l.put(fp);
    for (int k = 0; k < n; ++k) {
        const ASSISTLINE &a = d->AssistLine[k];
        l.s("  ").i(a.defin).c(',').r(a.sx).c(',').r(a.sy).c(',').r(a.ex).c(',').r(a.ey);
        l.c(',').r(a.cx).c(',').r(a.cy).c(',').r(a.r);
        // put stands before the && so that the later lines are still tried after a failure, while
        // ok keeps the failure.
        ok = l.put(fp) && ok;
    }
    // One message for the dimension, however many of its three texts were changed.
    if (mended) {
        OneShotLog("dvkFileSave : a double quote, CR or LF of a dimension text was written "
                   "as ' or a blank.\n");
    }
    return ok ? 1 : 0;
}

int ellipse_data_write(FILE *fp, CAD_LIST *node) {
    if (node == nullptr || node->data == nullptr) return 0;
    const ELLIPSE *e = static_cast<const ELLIPSE *>(node->data);
    Line l;
    l.i(e->Layer).c(',').i(e->Code).c(',').i(e->Style).c(',').color(e->Color);
    l.c(',').r(e->CX).c(',').r(e->CY).c(',').r(e->DX).c(',').r(e->DY);
    l.c(',').r(e->K).c(',').r(e->SA).c(',').r(e->EA);
    return l.put(fp) ? 1 : 0;
}

int PolyLine_data_write(FILE *fp, CAD_LIST *node) {
    if (node == nullptr || node->data == nullptr) return 0;
    POLYLINE *p = static_cast<POLYLINE *>(node->data);
    long n = 0;
    // The head line carries the number of vertices before the first one is written, so they are
    // counted from the list itself. Both walks see the same nodes, and the count fits the lines
    // that follow.
    for (CAD_LIST *v = p->vertex_list_info.head; v != nullptr; v = v->next) ++n;
    // An empty polyline puts nothing in the file and still counts as written, so it does not make
    // PolyLine_write report a failure.
    if (n == 0) return 1;
    Line l;
    l.i(p->layer).c(',').i(p->code).c(',').i(p->style).c(',').color(p->color);
    l.c(',').i(p->split).c(',').r(p->pitch).c(',').i(p->flags).c(',').i(n);
    bool ok = l.put(fp);
    for (CAD_LIST *v = p->vertex_list_info.head; v != nullptr; v = v->next) {
        const VERTEX *x = static_cast<const VERTEX *>(v->data);
        l.s("  ").r(x->x).c(',').r(x->y);
        ok = l.put(fp) && ok;
    }
    return ok ? 1 : 0;
}

// ---- section writers ---------------------------------------------------------

int tables_write(FILE *fp) {
    bool ok = put_line(fp, "TABLES") && put_line(fp, "Ver") && put_line(fp, " 4.0");
    Line l;
    // The old ok stands last in the &&, so an earlier failure does not keep these lines from being
    // tried. When the title line fails, the value line is skipped before l receives any text, and
    // l stays empty for its next use.
    ok = put_line(fp, "CompanyName") && l.c(' ').s(dravik_user.CompanyName).put(fp) && ok;
    ok = put_line(fp, "UserName") && l.c(' ').s(dravik_user.UserName).put(fp) && ok;
    ok = put_line(fp, "Mag,MagX,MagY") && ok;
    ok = l.c(' ').view(Mag).c(',').view(MagX).c(',').view(MagY).put(fp) && ok;
    ok = put_line(fp, "View") && ok;
    l.c(' ');
    // View 0 is left out. The triples of views 1 to GAMEN_NUM - 1 share a single line, with a
    // comma before each but the first.
    for (int k = 1; k < GAMEN_NUM; ++k) {
        if (k > 1) l.c(',');
        l.view(GamenMag[k]).c(',').view(GamenMagX[k]).c(',').view(GamenMagY[k]);
    }
    ok = l.put(fp) && ok;
    ok = put_line(fp, "Now Color,Style,Layer") && ok;
    ok = l.c(' ').color(NowColor).c(',').i(NowStyle).c(',').i(NowLayer).put(fp) && ok;
    ok = put_line(fp, "PRINT INFO") && ok;
    l.c(' ').i(printer.Paper).c(',').i(printer.Orientation).c(',').f6(printer.up_scale);
    l.c(',').f6(printer.low_scale).c(',').i(printer.Draw_View).c(',').i(printer.WakuLayer);
    ok = l.put(fp) && ok;
    ok = put_line(fp, "LAYER") && ok;
    // 256 layers as four lines of 64 digits; the second line holds layers 64 to 127. The display
    // test comes first, so a hidden layer gets 0 even when it is NowLayer, and 5 marks a current
    // layer that is visible.
    for (int row = 0; row < 4; ++row) {
        for (int k = row * 64; k < row * 64 + 64; ++k)
            l.c(Layer[k].display == 0 ? '0' : k == NowLayer ? '5' : '1');
        ok = l.put(fp) && ok;
    }
    ok = put_line(fp, "TABLES END") && ok;
    return ok ? 1 : 0;
}

int trace_write(FILE *fp) {
    bool ok = put_line(fp, kTraceHeader);
    // A record that fails lowers the result and the walk goes on. The end line is tried in any
    // case, because its put_line is the first operand of the return.
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next)
        ok = trace_data_write(fp, p) == 1 && ok;
    return put_line(fp, "TRACE END") && ok ? 1 : 0;
}

int dimension_write(FILE *fp) {
    bool ok = put_line(fp, "DIMENSION");
    for (CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next)
        ok = dimension_data_write(fp, p) == 1 && ok;
    return put_line(fp, "DIMENSION END") && ok ? 1 : 0;
}

int ellipse_write(FILE *fp) {
    bool ok = put_line(fp, kEllipseHeader);
    for (CAD_LIST *p = ellipse_list_info.head; p != nullptr; p = p->next)
        ok = ellipse_data_write(fp, p) == 1 && ok;
    return put_line(fp, "ELLIPSE END") && ok ? 1 : 0;
}

int PolyLine_write(FILE *fp) {
    bool ok = put_line(fp, "POLYLINE");
    for (CAD_LIST *p = polyline_list_info.head; p != nullptr; p = p->next)
        ok = PolyLine_data_write(fp, p) == 1 && ok;
    return put_line(fp, "POLYLINE END") && ok ? 1 : 0;
}

int eof_write(FILE *fp) {
    return put_line(fp, "EOF") ? 1 : 0;
}

// ---- the file ----------------------------------------------------------------

int dvkFileSave(const char *path) {
    return dvkFileSave(path, nullptr, 0);
}

int dvkFileSave(const char *path, char *written, std::size_t size) {
    char name[256];
    // A null path, or one for which path_copy does not return 1, ends in the failure message
    // before a file is touched.
    bool fits = path != nullptr && path_copy(name, sizeof name, path) == 1;
    if (fits && !ends_with_dvk(name)) {
        cutExtName(name);
        // Room for the stem, four characters and the terminator: a stem of 251 characters just
        // fits into the 256 bytes, one of 252 is refused.
        fits = std::strlen(name) + 4 < sizeof name;
        if (fits) std::strcat(name, ".dvk");
    }
    if (!fits) {
        diag_printf(_("The file could not be opened. [%s]\n"), path != nullptr ? path : "");
        return 0;
    }
    // The caller gets the name with its ending before the file is opened, so written is filled
    // even when opening or committing fails.
    if (written != nullptr && size > 0) path_copy(written, size, name);
    ATOMIC_FILE af;
    FILE *fp = atomic_open(&af, name);
    if (fp == nullptr) {
        diag_printf(_("The file could not be opened. [%s]\n"), name);
        return 0;
    }
    // A section's result does not stop the later ones; a failed write of the
    // stream makes the commit refuse the file.
    tables_write(fp);
    trace_write(fp);
    dimension_write(fp);
    ellipse_write(fp);
    PolyLine_write(fp);
    eof_write(fp);
    // The results of the section writers are dropped, so once the file is open this call alone
    // decides between success and failure.
    if (atomic_commit(&af) == 1) return 1;
    diag_printf(_("The file could not be opened. [%s]\n"), name);
    return 0;
}
