// PostScript header, page mapping and the twins of the screen primitives.
#include "display/postscript.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "database/atomic_file.h"
#include "database/charset.h"
#include "database/diag.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "display/dimension_draw.h"
#include "display/render.h"
#include "display/vector_text.h"
#include "display/view.h"
#include "display/walk.h"
#include "geometry/ellipse.h"
#include "geometry/geo.h"

// The page rectangle in points, set by set_ViewPort. Its aspect is kept for set_WorldWindow, so
// the viewport has to be set first.
double ViewPortX1, ViewPortY1, ViewPortX2, ViewPortY2;
double ViewPortAspect = 1.0;
// The part of the drawing that is printed, in drawing units. It is both the clip rectangle and the
// source of the page mapping.
double WorldWindowX1, WorldWindowY1, WorldWindowX2, WorldWindowY2;

// ---- numbers -------------------------------------------------------------------

namespace {
// "00" .. "99".
struct DigitPairs {
    // The pair for i starts at 2 * i, so 7 is "07" at offset 14. There is no NUL; readers copy
    // exactly two characters.
    char d[200];
    DigitPairs() {
        for (int i = 0; i < 100; i++) {
            d[2 * i] = (char)('0' + i / 10);
            d[2 * i + 1] = (char)('0' + i % 10);
        }
    }
};
// Filled by a constructor at start-up, so ps_format_real should not be called from another file's
// static initialiser.
const DigitPairs pairs;
}  // namespace

// Writes v with six decimals and returns the length, without a closing NUL; buf needs PS_REAL_SIZE
// characters. For 12.5 the scaled value is 12500000, which splits into 12 and 500000 and gives
// "12.500000".
int ps_format_real(char *buf, double v) {
    // Page coordinates: v * 1e6 rounded to a whole number in double
    // arithmetic. Below 2^34 the product is off by at most 2^-19, so it
    // rounds like the exact value unless it lies within 2^-12 of a half;
    // those, and everything larger, take the exact path.
    double m = std::fabs(v) * 1e6;
    // The limit is 2^34, which keeps the whole part below 17180 and well inside unsigned. NaN and
    // infinity fail this comparison and go to to_chars.
    if (m < 17179869184.0) {
        unsigned long long q = (unsigned long long)m;
        double frac = m - (double)q;
        if (std::fabs(frac - 0.5) > 1.0 / 4096) {
            q += frac > 0.5;
            char *p = buf;
            if (std::signbit(v)) *p++ = '-';
            unsigned ip = (unsigned)(q / 1000000), fp = (unsigned)(q % 1000000);
            char digits[12];
            int n = 0;
            // The digits come out last first and are copied back in reverse. The loop runs at
            // least once, so 0.25 gets its leading 0.
            do {
                digits[n++] = (char)('0' + ip % 10);
                ip /= 10;
            } while (ip);
            while (n) *p++ = digits[--n];
            *p++ = '.';
            // Three pairs keep the leading zeros of the fraction: 12345 is written as 01, 23, 45.
            std::memcpy(p, pairs.d + 2 * (fp / 10000), 2);
            std::memcpy(p + 2, pairs.d + 2 * (fp / 100 % 100), 2);
            std::memcpy(p + 4, pairs.d + 2 * (fp % 100), 2);
            return (int)(p + 6 - buf);
        }
    }
    // A failed conversion yields length 0, so the caller appends nothing for the number.
    std::to_chars_result r = std::to_chars(buf, buf + PS_REAL_SIZE, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? (int)(r.ptr - buf) : 0;
}

namespace {

// The unlocked call skips the stream's lock, so no other thread may use fp during the export. The
// result is not returned; a failed write stays in the stream's error indicator.
inline void put(FILE *fp, const char *s, size_t n) {
    fwrite_unlocked(s, 1, n, fp);
}
inline void put(FILE *fp, const char *s) {
    put(fp, s, std::strlen(s));
}

// An integer of the header: the value truncated toward zero, held within
// the range of int.
int trunc_int(double v) {
    // Written as a negated comparison so that NaN enters here too and becomes 0. The lowest int is
    // spelled as a difference because 2147483648 does not fit an int.
    if (!(v > -2147483648.0)) return v != v ? 0 : -2147483647 - 1;
    if (!(v < 2147483647.0)) return 2147483647;
    return (int)v;
}

void put_int(FILE *fp, int v) {
    // The longest int, with its sign, has 11 characters. to_chars adds no NUL, so the length comes
    // from the returned pointer.
    char b[16];
    std::to_chars_result r = std::to_chars(b, b + sizeof b, v);
    put(fp, b, r.ptr - b);
}

// Writes `fmt` with each "%d" replaced by the next integer.
void put_ints(FILE *fp, const char *fmt, const int *v) {
    // The array must hold one integer for each "%d". Nothing else is interpreted, so the "%%" that
    // begins a header comment is written as two percent signs, unlike with printf.
    for (const char *p = fmt; *p;) {
        const char *q = std::strstr(p, "%d");
        if (q == nullptr) {
            put(fp, p);
            break;
        }
        put(fp, p, q - p);
        put_int(fp, *v++);
        p = q + 2;
    }
}

// Read from the globals at each call, so set_world_size_Window must have run before anything is
// drawn.
DisplayClip ps_clip() {
    return DisplayClip{WorldWindowX1, WorldWindowY1, WorldWindowX2, WorldWindowY2};
}

// "x y moveto\nx y lineto\n" with the mapped ends, unless one is not finite.
void put_piece(FILE *fp, double sx, double sy, double ex, double ey) {
    double v[4] = {WorldToViewX(sx), WorldToViewY(sy), WorldToViewX(ex), WorldToViewY(ey)};
    // Checked before the first byte is written: "nan" or "inf" is not a PostScript number and
    // would break the whole page, so the piece is dropped instead.
    for (double x : v)
        if (!std::isfinite(x)) return;
    // Besides the four numbers the text needs 18 characters: two operators of 8 with their blanks
    // and line ends, and two separators.
    char b[4 * PS_REAL_SIZE + 32];
    char *p = b;
    p += ps_format_real(p, v[0]);
    *p++ = ' ';
    p += ps_format_real(p, v[1]);
    std::memcpy(p, " moveto\n", 8);
    p += 8;
    p += ps_format_real(p, v[2]);
    *p++ = ' ';
    p += ps_format_real(p, v[3]);
    std::memcpy(p, " lineto\n", 8);
    p += 8;
    put(fp, b, p - b);
}

// Lets display_dash_walk deliver its pieces; the context is the bare FILE pointer, whereas
// chord_cb expects a PsPen.
void piece_cb(void *ctx, double sx, double sy, double ex, double ey) {
    put_piece(static_cast<FILE *>(ctx), sx, sy, ex, ey);
}

// Context for chord_cb. The callers keep it on their stack, so the DisplayChords pointing to it is
// valid only until they return.
struct PsPen {
    FILE *fp;
    int style, color;
};

// Sends a chord of a curve through LineDraw_PS, so it is clipped and gets its width and dashes
// like a drawn line.
void chord_cb(void *ctx, double sx, double sy, double ex, double ey) {
    const PsPen *p = static_cast<const PsPen *>(ctx);
    LineDraw_PS(p->fp, sx, sy, ex, ey, p->style, p->color);
}

DisplayChords ps_chords(PsPen *pen) {
    // The step comes from the screen magnification, not from the print scale, so zooming the
    // screen changes the value used for the export.
    return DisplayChords{ps_clip(), 1.0 / Mag, chord_cb, pen};
}

inline bool finite4(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

inline bool layer_shown(int layer) {
    // The range is tested before the array is indexed; an entity with a layer number outside it
    // counts as hidden.
    return layer >= 0 && layer < LAYER_NUM && Layer[layer].display == 1;
}

// Paper width and height in millimetres and the offsets of the printed
// area; a code not in the table prints on 297 by 210.
void paper(const PRINTER_SET &p, double *w, double *h, double *left, double *bottom) {
    *left = 0;
    *bottom = 0;
    // On a code without a size the offsets stay 0, even for code 4. Otherwise only code 4 takes
    // its left and bottom offsets from the settings.
    if (!display_paper_size(p.Paper, p.Orientation, p.paper_right, p.paper_top, w, h)) {
        *w = 297;
        *h = 210;
        return;
    }
    if (p.Paper == 4) {
        *left = p.paper_left;
        *bottom = p.paper_bottom;
    }
}

}  // namespace

// ---- mapping ---------------------------------------------------------------------

double Millimeter_To_Point(double mm) {
    // A point is 1/72 inch, so the factor is 72 / 25.4; 297 mm become about 841.89 points.
    return mm * 2.834645669291339;
}
double Point_To_Millimeter(double pt) {
    return pt * 0.35277777777777775;
}

int set_ViewPort(double x1, double y1, double x2, double y2) {
    ViewPortX1 = x1;
    ViewPortY1 = y1;
    ViewPortX2 = x2;
    ViewPortY2 = y2;
    // Needs y2 different from y1. ps_printer_check refuses margins that would leave no height
    // before the export gets here.
    ViewPortAspect = (x2 - x1) / (y2 - y1);
    return 1;
}

// Enlarges one side about the centre until the window has the viewport's aspect, so nothing
// requested is cut off and circles stay round. With aspect 2, a window of 0 to 100 both ways
// becomes -50 to 150 in X and keeps its Y range.
int set_WorldWindow(double x1, double y1, double x2, double y2) {
    double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    double w = x2 - x1, h = y2 - y1;
    if (ViewPortAspect > w / h) {
        w = h * ViewPortAspect;
    } else {
        h = w / ViewPortAspect;
    }
    WorldWindowX1 = cx - w / 2;
    WorldWindowY1 = cy - h / 2;
    WorldWindowX2 = cx + w / 2;
    WorldWindowY2 = cy + h / 2;
    return 1;
}

// Linear map that puts WorldWindowX1 on ViewPortX1. With a viewport of 0 to 200 and a window of
// -50 to 150, x = 50 lands on 100. A window of no width gives a non-finite result, which put_piece
// drops.
double WorldToViewX(double x) {
    return ViewPortX1 +
           (x - WorldWindowX1) * (ViewPortX2 - ViewPortX1) / (WorldWindowX2 - WorldWindowX1);
}

double WorldToViewY(double y) {
    return ViewPortY1 +
           (y - WorldWindowY1) * (ViewPortY2 - ViewPortY1) / (WorldWindowY2 - WorldWindowY1);
}

// ---- header ------------------------------------------------------------------------

int ps_file_kind(const char *name) {
    // A case-sensitive search anywhere in the name, with ".ps" tried first: "plot.ps.eps" gives 1.
    // "plot.eps" gives 0, because ".ps" does not occur in it.
    const char *base = getFileName(name);
    if (std::strstr(base, ".ps")) return 1;
    if (std::strstr(base, ".eps")) return 0;
    return -1;
}

// Runs before the file is opened. The conditions are negated comparisons, so NaN in a setting is
// refused like a wrong value.
int ps_printer_check(const PRINTER_SET &p) {
    if (p.Paper == 4 && !(p.paper_right > 0 && p.paper_top > 0 && std::isfinite(p.paper_right) &&
                          std::isfinite(p.paper_top))) {
        diag_printf("%s", _("PostScript : the user paper size has no size.\n"));
        return 0;
    }
    double w, h, left, bottom;
    paper(p, &w, &h, &left, &bottom);
    // The same rectangle set_paper_size_ViewPort computes later. On paper 297 wide, side margins
    // of 150 each give a right edge at 147, left of the left edge at 150, and the settings are
    // refused.
    double x1 = Millimeter_To_Point(left + p.blank_left);
    double y1 = Millimeter_To_Point(bottom + p.blank_bottom);
    double x2 = Millimeter_To_Point(w - p.blank_right);
    double y2 = Millimeter_To_Point(h - p.blank_top);
    if (!(x2 > x1 && y2 > y1 && std::isfinite(x2 - x1) && std::isfinite(y2 - y1))) {
        diag_printf("%s", _("PostScript : the margins leave no page.\n"));
        return 0;
    }
    // The scale matters only when Draw_View is 0, where set_world_size_Window divides by it.
    if (p.Draw_View == 0 && !(p.scale > 0 && std::isfinite(p.scale))) {
        diag_printf("%s", _("PostScript : the print scale is not a positive number.\n"));
        return 0;
    }
    return 1;
}

// These must be the first bytes of the file, since readers recognise the format by them.
int set_start_up(FILE *fp, int kind) {
    put(fp, kind == 1 ? "%!PS-Adobe-3.0\n" : "%!PS-Adobe-2.0 EPSF-1.2\n");
    return 1;
}

int set_paper_size_ViewPort(PRINTER_SET p, int kind, FILE *fp) {
    double W, H, left, bottom;
    paper(p, &W, &H, &left, &bottom);
    // Set for both kinds and any orientation, before the header branches, which read the viewport
    // back for the imaging box.
    set_ViewPort(Millimeter_To_Point(left + p.blank_left),
                 Millimeter_To_Point(bottom + p.blank_bottom),
                 Millimeter_To_Point(W - p.blank_right), Millimeter_To_Point(H - p.blank_top));
    // The header uses whole points: 297 by 210 mm gives 841 and 595. The viewport keeps its
    // fractions.
    int pw = trunc_int(Millimeter_To_Point(W)), ph = trunc_int(Millimeter_To_Point(H));
    if (kind == 1 && p.Orientation == 1) {
        put(fp, "%%Orientation: Portrait\n%%Pages: 1\n");
        int v[6] = {pw,
                    ph,
                    trunc_int(ViewPortX1),
                    trunc_int(ViewPortY1),
                    trunc_int(ViewPortX2),
                    trunc_int(ViewPortY2)};
        put_ints(fp,
                 "2 dict dup /PageSize [%d %d] put dup /ImagingBBox [%d %d %d %d] put "
                 "setpagedevice\n",
                 v);
    } else if (kind == 1 && p.Orientation == 0) {
        put(fp, "%%Orientation: Landscape\n%%Pages: 1\n");
        // The sheet as it lies, portrait: the page rectangle turned by the
        // translation and rotation below, (x, y) -> (ph - y, x).
        int v[6] = {ph,
                    pw,
                    trunc_int(ph - ViewPortY2),
                    trunc_int(ViewPortX1),
                    trunc_int(ph - ViewPortY1),
                    trunc_int(ViewPortX2)};
        // For a 297 by 210 page the sheet is declared as 595 by 841. The box's left edge comes
        // from the viewport's top, because the turn reverses y: point (28, 28) lands at (567, 28).
        put_ints(fp,
                 "2 dict dup /PageSize [%d %d] put dup /ImagingBBox [%d %d %d %d] put "
                 "setpagedevice\n",
                 v);
        // Has to follow setpagedevice, which resets the transformation. Coordinates written later
        // can then stay in landscape form.
        put_ints(fp, "%d 0 translate\n90 rotate\n", &ph);
    } else if (kind == 0) {
        // An EPS file is placed in another document, so it sets no page device and does no
        // rotation; its extent is given by the bounding box comment.
        put(fp, "%%Title: drawing\n%%Creator: Dravik 0.9.6\n%%Pages: 1\n");
        int v[4] = {trunc_int(Millimeter_To_Point(left)), trunc_int(Millimeter_To_Point(bottom)),
                    pw, ph};
        put_ints(fp, "%%BoundingBox: %d %d %d %d\n", v);
        put(fp, "%%EndComments\n%%EndProlog\n");
    }
    return 1;
}

int set_world_size_Window(PRINTER_SET p) {
    // Prints what the screen shows. A ScreenLength of 400 at Mag 2 gives a half width of 100 about
    // MagX; set_WorldWindow then widens the rectangle to the page's aspect.
    if (p.Draw_View != 0) {
        double h = dravik_system.ScreenLength / Mag / 2;
        double hh = h * dravik_system.AreaRatio;
        set_WorldWindow(MagX - h, MagY - hh, MagX + h, MagY + hh);
        return 1;
    }
    // Prints at a fixed scale: 200 mm of page at scale 0.5 cover 400 drawing units. Both sides use
    // the same scale, so no aspect correction is needed.
    double w = Point_To_Millimeter(ViewPortX2 - ViewPortX1) / p.scale;
    double h = Point_To_Millimeter(ViewPortY2 - ViewPortY1) / p.scale;
    WorldWindowX1 = MagX - w / 2;
    WorldWindowY1 = MagY - h / 2;
    WorldWindowX2 = MagX + w / 2;
    WorldWindowY2 = MagY + h / 2;
    return 1;
}

// Paints the path collected so far before changing the width, because stroke uses the width in
// force when it runs. The text is written on each call; only its formatting is saved when the
// width repeats. The static buffer rules out use from two threads.
int set_line_width(FILE *fp, double width) {
    // The text of the last width, kept: most segments repeat it.
    static double last = NAN;
    static char text[PS_REAL_SIZE + 48];
    static size_t len = 0;
    // NAN as the first stored value makes the first call build the text. A width that is not
    // finite is stored as 0.
    if (!(width == last)) {
        if (!std::isfinite(width)) width = 0;
        char *p = text;
        std::memcpy(p, "closepath\nstroke\nnewpath\n", 25);
        p += 25;
        p += ps_format_real(p, width);
        std::memcpy(p, " setlinewidth\n", 14);
        p += 14;
        len = p - text;
        last = width;
    }
    put(fp, text, len);
    return 1;
}

// ---- segments --------------------------------------------------------------------

int LineK_PS(FILE *fp, double sx, double sy, double ex, double ey, int style) {
    // Tested before the style is used as an index. The width is half the style's PrinterWidth in
    // points, so 1 gives a line of 0.5 points.
    if (style < 0 || style >= LINE_STYLE_NUM) return 0;
    set_line_width(fp, 0.5 * dravik_line_style[style].PrinterWidth);
    int M = 0, N = 0;
    int kind = display_style_kind(style, &M, &N);
    if (kind < 1 || kind > 4) return 0;
    // Reported as handled although nothing is drawn, unlike an unknown style, which returns 0.
    if (!finite4(sx, sy, ex, ey)) return 1;
    if (kind == 1) {
        put_piece(fp, sx, sy, ex, ey);
        return 1;
    }
    // Dashes are laid out in drawing units, and piece_cb maps each piece to the page afterwards. A
    // continuous line skips this walk and is written as one piece.
    display_dash_walk(ps_clip(), 1.0 / Mag, sx, sy, ex, ey, kind, M, N, piece_cb, fp);
    return 1;
}

// Shortens the ends in place, so callers that still need the original coordinates pass copies.
int LineCheckDraw_PS(double *sx, double *sy, double *ex, double *ey) {
    return display_line_clip(ps_clip(), sx, sy, ex, ey);
}

int LineDraw_PS(FILE *fp, double sx, double sy, double ex, double ey, int style, int) {
    // Non-finite ends are refused before clipping. Returns 0 when no part lies in the window; the
    // colour is ignored because the file contains no colour operators.
    if (!finite4(sx, sy, ex, ey)) return 0;
    double x1 = sx, y1 = sy, x2 = ex, y2 = ey;
    if (LineCheckDraw_PS(&x1, &y1, &x2, &y2) == 0) return 0;
    LineK_PS(fp, x1, y1, x2, y2, style);
    return 1;
}

// ---- arcs and circles ------------------------------------------------------------

int CircleK_PS(FILE *fp, double cx, double cy, double r, double a0, double a1, int style,
               int color) {
    // The style goes both to display_circle_k and into the pen, from which chord_cb hands it on to
    // LineDraw_PS.
    PsPen pen{fp, style, color};
    return display_circle_k(ps_chords(&pen), cx, cy, r, a0, a1, style);
}

int ArcDraw_PS(FILE *fp, double cx, double cy, double r, double sx, double sy, double ex, double ey,
               int style, int color) {
    double a0, a1;
    // The sweep is derived from the end points rather than from stored angles, and CircleK_PS then
    // draws it.
    display_arc_angles(cx, cy, sx, sy, ex, ey, &a0, &a1);
    CircleK_PS(fp, cx, cy, r, a0, a1, style, color);
    return 1;
}

int CircleDraw_PS(FILE *fp, double cx, double cy, double r, int style, int color) {
    CircleK_PS(fp, cx, cy, r, 0, 360, style, color);
    return 1;
}

// ---- polylines and curves ----------------------------------------------------------

int open_spline_PS(FILE *fp, int n, VERTEX *pts, int samples, int style, int color) {
    PsPen pen{fp, style, color};
    display_open_spline(ps_chords(&pen), n, pts, samples);
    return 1;
}

int close_spline_PS(FILE *fp, int n, VERTEX *pts, int samples, int style, int color) {
    PsPen pen{fp, style, color};
    display_close_spline(ps_chords(&pen), n, pts, samples);
    return 1;
}

int b_spline_PS(FILE *fp, int n, VERTEX *pts, double step, int style, int color) {
    PsPen pen{fp, style, color};
    display_b_spline(ps_chords(&pen), n, pts, step);
    return 1;
}

int PolyLineDraw_PS(FILE *fp, POLYLINE *pl) {
    // A missing or hidden polyline counts as success. The layer is tested here because
    // ps_write_drawing does not test it for polylines or ellipses.
    if (pl == nullptr || !layer_shown(pl->layer)) return 1;
    PsPen pen{fp, pl->style, pl->color};
    display_polyline(ps_chords(&pen), pl);
    return 1;
}

// ---- ellipses ------------------------------------------------------------------------

int EllipseK_PS(FILE *fp, double cx, double cy, double a, double b, double sa, double ea,
                double incl, int style, int color) {
    if (a < 0 || b < 0) return 0;
    ELLIPSE e;
    // Run first so that fields not assigned below hold the initial values.
    init_ellipse(&e);
    double i = degrad(incl);
    e.CX = cx;
    e.CY = cy;
    // The ellipse is stored as its axis vector and an axis ratio. With a = 10, b = 5 and an
    // inclination of 90, DX is about 0, DY is 10 and K is 0.5; a = 0 gets K = 0 instead of a
    // division by zero.
    e.DX = a * cos(i);
    e.DY = a * sin(i);
    e.K = a > 0 ? b / a : 0;
    e.SA = sa;
    e.EA = ea;
    e.Style = style;
    e.Color = color;
    PsPen pen{fp, style, color};
    display_ellipse_k(ps_chords(&pen), e, style, true);
    return 1;
}

int EllipseDraw_PS(FILE *fp, ELLIPSE *e) {
    if (e == nullptr || !layer_shown(e->Layer)) return 1;
    // The entity itself is walked (rather than rebuilt from a, b and the
    // inclination), so that its samples are the screen's to the last bit.
    PsPen pen{fp, e->Style, e->Color};
    display_ellipse_k(ps_chords(&pen), *e, e->Style, true);
    return 1;
}

// ---- dimensions and texts --------------------------------------------------------------

namespace {

// The three pen callbacks get the FILE pointer as context and end in the functions above, so
// dimension lines are clipped and styled like other entities. The colour passed is 0, since
// LineDraw_PS ignores it.
void pen_line(void *ctx, double sx, double sy, double ex, double ey, int style) {
    LineDraw_PS(static_cast<FILE *>(ctx), sx, sy, ex, ey, style, 0);
}
void pen_arc(void *ctx, double cx, double cy, double r, double sx, double sy, double ex, double ey,
             int style) {
    ArcDraw_PS(static_cast<FILE *>(ctx), cx, cy, r, sx, sy, ex, ey, style, 0);
}
void pen_circle(void *ctx, double cx, double cy, double r, int style) {
    CircleDraw_PS(static_cast<FILE *>(ctx), cx, cy, r, style, 0);
}

DisplayPen ps_pen(FILE *fp) {
    return DisplayPen{pen_line, pen_arc, pen_circle, nullptr, fp, 5};
}

}  // namespace

// Like the other dimension functions here, this leaves the geometry to the routine given the pen
// and ignores the last argument. The arrow functions return 0 even after drawing.
int LineEndArrow_PS(FILE *fp, double x1, double y1, double x2, double y2, int shaft, int basis,
                    int) {
    dimension_line_end_arrow(ps_pen(fp), x1, y1, x2, y2, shaft, basis);
    return 0;
}

int LineBothArrow_PS(FILE *fp, double x1, double y1, double x2, double y2, int shaft, int basis,
                     int) {
    dimension_line_both_arrow(ps_pen(fp), x1, y1, x2, y2, shaft, basis);
    return 0;
}

int LineBothConverseArrow_PS(FILE *fp, double x1, double y1, double x2, double y2, int shaft,
                             int basis, int) {
    dimension_line_both_converse_arrow(ps_pen(fp), x1, y1, x2, y2, shaft, basis);
    return 0;
}

int ArcBothArrow_PS(FILE *fp, double cx, double cy, double r, double sx, double sy, double ex,
                    double ey, int arc, int basis, int) {
    dimension_arc_both_arrow(ps_pen(fp), cx, cy, r, sx, sy, ex, ey, arc, basis);
    return 0;
}

// Returns 1, as does LineEndExtension_PS, so results of the dimension functions cannot be compared
// with those of the arrows.
int AssistanceLine_PS(FILE *fp, double sx, double sy, double ex, double ey, int basis, int) {
    dimension_assistance_line(ps_pen(fp), sx, sy, ex, ey, basis);
    return 1;
}

int LineEndExtension_PS(FILE *fp, double sx, double sy, double ex, double ey, int basis, int) {
    dimension_line_end_extension(ps_pen(fp), sx, sy, ex, ey, basis);
    return 1;
}

int Dimension_Draw_Line_PS(FILE *fp, DIMENSION *dim, int) {
    if (dim == nullptr) return 0;
    dimension_instructions(ps_pen(fp), dim);
    return 1;
}

int DrawTextVector_PS(FILE *fp, DIMENSION *dim, int) {
    if (dim == nullptr) return 0;
    // Strokes are requested only when the dimension has none. The pointer is tested again below,
    // because a text may still have no strokes afterwards.
    if (dim->Stroke == nullptr) CulcTextVector(drawing_area, dim);
    double sx = dim->BaseStartX, sy = dim->BaseStartY, ex = dim->BaseEndX, ey = dim->BaseEndY;
    if (!finite4(sx, sy, ex, ey)) return 0;
    // The base line decides whether the text is drawn at all. The clipped copies are then
    // discarded, and the strokes are clipped one by one through the pen.
    if (LineCheckDraw_PS(&sx, &sy, &ex, &ey) == 0) return 0;
    if (dim->Stroke == nullptr || dim->StrokeNum <= 0) return 0;
    DisplayPen p = ps_pen(fp);
    vector_text_strokes(p, dim);
    return 1;
}

// ---- the file ------------------------------------------------------------------------

int ps_write_drawing(FILE *fp, int kind, const PRINTER_SET &p) {
    // The order is fixed: the start line comes first, the window needs the viewport, and the
    // clipping and mapping of the entities need both. The viewport and window globals keep these
    // values afterwards.
    set_start_up(fp, kind);
    set_paper_size_ViewPort(p, kind, fp);
    set_world_size_Window(p);
    put(fp, "newpath\n");
    for (CAD_LIST *n = cad_list_info.head; n; n = n->next) {
        CAD *c = static_cast<CAD *>(n->data);
        // Nodes without data and hidden layers are skipped; codes other than line, arc and circle
        // produce no output.
        if (c == nullptr || !layer_shown(c->Layer)) continue;
        switch (c->Code) {
            case CAD_LINE:
                LineDraw_PS(fp, c->SX, c->SY, c->EX, c->EY, c->Style, c->Color);
                break;
            case CAD_ARC:
                ArcDraw_PS(fp, c->CX, c->CY, c->R, c->SX, c->SY, c->EX, c->EY, c->Style, c->Color);
                break;
            case CAD_CIRCLE:
                CircleDraw_PS(fp, c->CX, c->CY, c->R, c->Style, c->Color);
                break;
            default:
                break;
        }
    }
    for (CAD_LIST *n = dimension_list_info.head; n; n = n->next) {
        DIMENSION *d = static_cast<DIMENSION *>(n->data);
        if (d == nullptr || !layer_shown(d->Layer)) continue;
        // The last argument of both calls is ignored by the functions called.
        Dimension_Draw_Line_PS(fp, d, DRAW_NORMAL);
        DrawTextVector_PS(fp, d, 0);
    }
    for (CAD_LIST *n = polyline_list_info.head; n; n = n->next)
        PolyLineDraw_PS(fp, static_cast<POLYLINE *>(n->data));
    for (CAD_LIST *n = ellipse_list_info.head; n; n = n->next)
        EllipseDraw_PS(fp, static_cast<ELLIPSE *>(n->data));
    // Paints the path begun after the last width change, which no later set_line_width will
    // stroke.
    put(fp, "stroke\n");
    // A page file has to eject its page; an EPS leaves that to the document containing it.
    if (kind == 1) put(fp, "showpage\n");
    return 1;
}

int PostScript(const char *name) {
    if (name == nullptr) return 0;
    int kind = ps_file_kind(name);
    // A name of neither kind ends the export without a diagnostic, while refused settings are
    // reported by ps_printer_check. Both tests come before atomic_open, so no file has been opened
    // when they fail.
    if (kind < 0) return 0;
    PRINTER_SET p = printer;
    if (!ps_printer_check(p)) return 0;
    ATOMIC_FILE af;
    FILE *fp = atomic_open(&af, name);
    if (fp == nullptr) {
        diag_printf(_("The file could not be opened. [%s]\n"), name);
        return 0;
    }
    ps_write_drawing(fp, kind, p);
    // Success is reported only after the commit, since the writing functions return no errors
    // themselves.
    if (!atomic_commit(&af)) {
        diag_printf(_("The file could not be written. [%s]\n"), name);
        return 0;
    }
    diag_printf(_("The file saved. [%s]\n"), name);
    return 1;
}
