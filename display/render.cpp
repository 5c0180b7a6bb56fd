// Styled segments, arcs and circles, the paper frame and the draw modes.
#include "display/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "database/diag.h"
#include "database/i18n.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/walk.h"
#include "geometry/geo.h"

// Turns lines, arcs, circles and the paper frame from world coordinates into short device lines.
// LineDraw clips a segment, LineK sets its pen, and display_dash_walk cuts a patterned one into
// dashes. Arcs and circles go through display_circle_k, which puts the angles in order, to
// circle_walk, which hands out chords through a callback; on the screen that callback leads back
// to LineDraw. Both walks take clip, unit and callback from the caller, so they are not tied to
// the screen. The switch below, when not 0, lets circle_walk skip parts of long walks outside the
// clip rectangle.
int display_walk_window = 1;

// Brings an angle into one turn: 725 gives 5 and -30 gives 330. A tiny negative angle can round up
// to 360 itself, which display_circle_k accepts.
double display_turn_angle(double a) {
    double t = std::fmod(a, 360.0);
    return t < 0 ? t + 360 : t;
}

// A mode other than selected or erase keeps the entity's own colour.
int display_mode_color(int own, int mode) {
    if (mode == DRAW_SELECTED) return dravik_color.SelectColor;
    if (mode == DRAW_ERASE) return dravik_color.BackColor;
    return own;
}

// For a style out of range the result is 0 and max and min stay unset, so callers initialise them
// first. The stored kind is not checked here; callers refuse what is outside 1 to 4.
int display_style_kind(int style, int *max, int *min) {
    if (style < 0 || style >= LINE_STYLE_NUM) return 0;
    const LINE_STYLE &ls = dravik_line_style[style];
    int kind = ls.style;
    *max = ls.max;
    *min = ls.min;
    // A dash or gap of 0 or less would never advance: drawn solid.
    if (kind >= 2 && kind <= 4 && (ls.max <= 0 || ls.min <= 0)) kind = 1;
    return kind;
}

// Decides by chord number alone whether a chord is inked. With kind 3, M = 3 and N = 1 the cycle
// is 6: k 1 to 3 is the dash, 4 a gap, 5 the dot, 6 a gap. Walks count chords from 1, which maps
// to k = 2, so the first dash is one chord shorter than later ones. Kinds 2 to 4 need positive M
// and N, or the cycle could be 0.
bool display_chord_on(int kind, long long i, int M, int N) {
    if (kind == 1) return true;
    long long cycle = kind == 2   ? (long long)M + N
                      : kind == 3 ? (long long)M + 3LL * N
                                  : (long long)M + 5LL * N;
    long long k = i % cycle + 1;
    if (k == cycle) return false;
    if (k <= M) return true;
    if (kind >= 3 && M + N < k && k <= M + 2LL * N) return true;
    if (kind == 4 && M + 3LL * N < k && k <= M + 4LL * N) return true;
    return false;
}

// ---- segments ----------------------------------------------------------------

namespace {
inline bool finite4(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// sg at calcu_digits for a power of ten p it is exact for (0 to 22
// decimals): the same steps, without the call.
inline double round_to(double value, double p) {
    double s = value < 0 ? -1.0 : 1.0;
    double m = std::fabs(value) * p;
    // From 2^52 upward a double has no fraction bits, so there is nothing to round and adding 0.5
    // could only disturb the value.
    if (m >= 4503599627370496.0) return value;
    double t = std::floor(m + 0.5);
    return t * s / p;
}

inline void device_piece(double x1, double y1, double x2, double y2) {
    display_device_line(ToDeviceX(x1), ToDeviceY(y1), ToDeviceX(x2), ToDeviceY(y2));
}
}  // namespace

// Steps along the segment element by element and passes only the inked ones to piece. Needs kind 2
// to 4 and positive M, N and unit. With M = 6, N = 2, unit 0.5 and length 10, kind 2 inks 0 to 3,
// 4 to 7 and 8 to 10.
void display_dash_walk(const DisplayClip &clip, double unit, double sx, double sy, double ex,
                       double ey, int kind, int M, int N, DisplaySegmentFunc piece, void *ctx) {
    double ddx = ex - sx, ddy = ey - sy;
    double L = sqrt(ddx * ddx + ddy * ddy);  // as pp
    // The first dash reaches the end: one piece, no direction needed.
    if (M * unit >= L) {
        piece(ctx, sx, sy, ex, ey);
        return;
    }
    // A walk of millions of elements (an unclipped segment far longer than
    // the window) starts at the window instead: the pieces outside it would
    // not show.
    if (L / (std::min(M, N) * unit) > 1e6) {
        // The pattern then begins at the clipped start point, so its phase is no longer that of
        // the whole segment.
        int r = display_line_clip(clip, &sx, &sy, &ex, &ey);
        if (r == 0) return;
        ddx = ex - sx;
        ddy = ey - sy;
        L = sqrt(ddx * ddx + ddy * ddy);
        // Still too many elements inside the window: nothing is drawn rather than looping for a
        // very long time.
        if (L / (std::min(M, N) * unit) > 1e7) return;
    }
    GEO_DATA g;
    g.sx[1] = sx;
    g.sy[1] = sy;
    g.ex[1] = ex;
    g.ey[1] = ey;
    g.angle = 0;
    // la leaves the direction of segment 1 in g.angle in degrees; degrad makes it radians for cos
    // and sin.
    la(&g);
    double a = degrad(g.angle);
    double ca = cos(a), sa = sin(a);

    // Elements: dash, gap, then (kind 3, 4) dot, gap pairs.
    double len[6];
    int n = 0;
    len[n++] = M * unit;
    len[n++] = N * unit;
    // Kind 2 adds nothing, kind 3 one pair and kind 4 two, which fills all six slots. Ink stays at
    // even indexes, as the e % 2 test below relies on.
    for (int d = 0; d < kind - 2; d++) {
        len[n++] = N * unit;
        len[n++] = N * unit;
    }
    static const double pow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool exact_p = calcu_digits >= 0 && calcu_digits <= 22;
    const double p = exact_p ? pow10[calcu_digits] : 1;
    double cx = sx, cy = sy, t = 0;
    for (int e = 0;; e = (e + 1) % n) {
        double l = len[e];
        // The next element starts from the rounded point, so the rounding carries along the line,
        // while t adds the unrounded lengths and decides the end.
        double nx = exact_p ? round_to(cx + l * ca, p) : sg(cx + l * ca, calcu_digits);
        double ny = exact_p ? round_to(cy + l * sa, p) : sg(cy + l * sa, calcu_digits);
        t = t + l;
        bool ink = (e % 2) == 0;
        // The last dash ends at the given end point, not at a computed one; if a gap reaches the
        // end, nothing more is drawn.
        if (t >= L) {
            if (ink) piece(ctx, cx, cy, ex, ey);
            return;
        }
        if (ink) piece(ctx, cx, cy, nx, ny);
        cx = nx;
        cy = ny;
    }
}

namespace {
void device_piece_cb(void *, double x1, double y1, double x2, double y2) {
    device_piece(x1, y1, x2, y2);
}

// The chord goes out in the full style again, but it is only about one unit long, so the
// first-dash shortcut of display_dash_walk normally keeps it whole.
void screen_line_cb(void *ctx, double sx, double sy, double ex, double ey) {
    const ScreenPenStore *p = static_cast<const ScreenPenStore *>(ctx);
    LineDraw(p->w, sx, sy, ex, ey, p->style, p->color);
}
}  // namespace

// Does not clip; LineDraw does that first. Returns 0 only for a style kind it cannot draw, and the
// pen is already set by then.
int LineK(GtkWidget *, double sx, double sy, double ex, double ey, int style, int color) {
    PenSet(gc, style, color);
    int M = 0, N = 0;
    int kind = display_style_kind(style, &M, &N);
    if (kind < 1 || kind > 4) return 0;
    // A piece with a non-finite end is not drawn.
    if (!finite4(sx, sy, ex, ey)) return 1;
    if (kind == 1) {
        device_piece(sx, sy, ex, ey);
        return 1;
    }
    display_dash_walk(display_screen_clip(), 1.0 / Mag, sx, sy, ex, ey, kind, M, N, device_piece_cb,
                      nullptr);
    return 1;
}

// Clips copies of the ends, so a dash pattern starts where the visible part starts. The result of
// LineK is ignored: 1 means the segment passed the clip test, even if its style draws nothing.
int LineDraw(GtkWidget *w, double sx, double sy, double ex, double ey, int style, int color) {
    if (!finite4(sx, sy, ex, ey)) return 0;
    double x1 = sx, y1 = sy, x2 = ex, y2 = ey;
    int r = LineCheckDraw(&x1, &y1, &x2, &y2);
    if (r == 0) return 0;
    LineK(w, x1, y1, x2, y2, style, color);
    return 1;
}

// ---- windowed angle walks ------------------------------------------------------

namespace {

using Interval = std::pair<double, double>;

const double RAD2DEG = 57.29577951308232;

// Angles (degrees in [0, 360]) at which cos lies in [u, v].
std::vector<Interval> cos_set(double u, double v) {
    std::vector<Interval> out;
    if (u > 1 || v < -1 || u > v) return out;
    u = std::max(u, -1.0);
    v = std::min(v, 1.0);
    // acos falls as its argument grows, so v gives the lower angle. For u = 0 and v = 0.5 this is
    // 60 to 90, and the mirror image below is 270 to 300.
    double lo = acos(v) * RAD2DEG, hi = acos(u) * RAD2DEG;
    out.push_back({lo, hi});
    out.push_back({360 - hi, 360 - lo});
    return out;
}

// Angles (degrees in [0, 360]) at which sin lies in [u, v].
std::vector<Interval> sin_set(double u, double v) {
    std::vector<Interval> out;
    if (u > 1 || v < -1 || u > v) return out;
    u = std::max(u, -1.0);
    v = std::min(v, 1.0);
    double lo = asin(u) * RAD2DEG, hi = asin(v) * RAD2DEG;  // -90 .. 90
    // A range through 0 is split to stay within 0 to 360: -30 to 30 becomes 330 to 360 and 0 to
    // 30. If hi is negative too, the piece is only shifted by a turn.
    if (lo < 0) {
        out.push_back({lo + 360, 360});
        if (hi >= 0)
            out.push_back({0, hi});
        else
            out.back() = {lo + 360, hi + 360};
    } else {
        out.push_back({lo, hi});
    }
    out.push_back({180 - hi, 180 - lo});
    return out;
}

std::vector<Interval> intersect(const std::vector<Interval> &a, const std::vector<Interval> &b) {
    std::vector<Interval> out;
    for (const Interval &p : a)
        for (const Interval &q : b) {
            double lo = std::max(p.first, q.first), hi = std::min(p.second, q.second);
            // Intervals that merely touch are kept, so a single shared angle still counts.
            if (lo <= hi) out.push_back({lo, hi});
        }
    return out;
}

}  // namespace

// Finds which samples a0 + i * d, i from 0 to last, fall in the given angles, as sorted ranges
// without overlap. d must be positive. With a0 = 300, d = 10, last = 12 and angles 330 to 360 and
// 0 to 30, the ranges 1 to 8 and 4 to 11 merge into 1 to 11.
void display_walk_ranges(const std::vector<std::pair<double, double>> &angles, double a0, double d,
                         long long last, std::vector<IndexRange> *out) {
    out->clear();
    double a_end = a0 + last * d;
    for (const Interval &iv : angles) {
        long long k0 = (long long)floor((a0 - iv.second) / 360.0) - 1;
        long long k1 = (long long)ceil((a_end - iv.first) / 360.0) + 1;
        if (k1 - k0 > 8) {  // a walk over many turns: take it whole
            out->assign(1, {0, last});
            return;
        }
        for (long long k = k0; k <= k1; k++) {
            double lo = iv.first + 360.0 * k, hi = iv.second + 360.0 * k;
            if (hi < a0 || lo > a_end) continue;
            // Two samples are added at each side so that rounding cannot lose a chord at the
            // window edge.
            double flo = floor((lo - a0) / d) - 2, fhi = ceil((hi - a0) / d) + 2;
            long long ilo = flo < 0 ? 0 : (long long)flo;
            // Compared as doubles before the cast, since a huge value would not fit a long long.
            long long ihi = fhi > (double)last ? last : (long long)fhi;
            if (ilo <= ihi) out->push_back({ilo, ihi});
        }
    }
    // Merging looks only at the last range kept, so the order matters. Ranges left overlapping
    // would make circle_walk draw the shared chords twice.
    std::sort(out->begin(), out->end());
    std::vector<IndexRange> merged;
    for (const IndexRange &r : *out) {
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    *out = merged;
}

namespace {

// Angles of the circle that lie in the clip rectangle grown by m.
std::vector<Interval> circle_window_angles(const DisplayClip &w, double cx, double cy, double r,
                                           double m) {
    // A point is cx + r * cos g, cy + r * sin g, so the grown window edges turn into limits on cos
    // and sin. r must be above 0.
    std::vector<Interval> xs = cos_set((w.left - m - cx) / r, (w.right + m - cx) / r);
    std::vector<Interval> ys = sin_set((w.bottom - m - cy) / r, (w.top + m - cy) / r);
    return intersect(xs, ys);
}

inline void circle_point(double cx, double cy, double r, double g, double *x, double *y) {
    double a = degrad(g);
    *x = cx + r * cos(a);
    *y = cy + r * sin(a);
}

// Walks from a0 to a1 (a1 > a0) by chords of about one unit.
void circle_walk(const DisplayChords &c, double cx, double cy, double r, double a0, double a1,
                 int style) {
    int M = 0, N = 0;
    int kind = display_style_kind(style, &M, &N);
    if (kind < 1 || kind > 4) return;
    // The angle whose arc is one unit long. With unit 0.5 and r = 10 it is about 2.865 degrees, so
    // a full circle has last = 125 and a shorter closing chord.
    double d = c.unit * 360 / (r * 6.28318530717958);
    if (!(d > 0) || !std::isfinite(d)) return;
    double steps = (a1 - a0) / d;
    // Written as a negation so that NaN is refused too; the bound also keeps the cast to long long
    // below in range.
    if (!(steps < 1e15)) return;  // no walk can cover it
    // Last sample: g <= a1 for solid lines, g < a1 for patterns.
    auto within = [&](long long i) {
        double g = a0 + i * d;
        return kind == 1 ? g <= a1 : g < a1;
    };
    // The division may round across a whole number, so floor is only a first guess that the two
    // loops correct with the same formula the walk uses.
    long long last = (long long)floor(steps);
    while (within(last + 1)) last++;
    while (last > 0 && !within(last)) last--;

    std::vector<IndexRange> ranges;
    // Walks of up to 64 chords are not worth windowing and are taken whole.
    if (display_walk_window && last > 64) {
        double chord = 2.0 * c.unit;
        std::vector<Interval> ang = circle_window_angles(c.clip, cx, cy, r, 2 * chord);
        display_walk_ranges(ang, a0, d, last, &ranges);
    } else {
        ranges.push_back({0, last});
    }
    // Shared by all ranges. When it runs out the walk stops at once, without the closing chord.
    long long budget = DISPLAY_WALK_LIMIT;
    double px = 0, py = 0;
    for (const IndexRange &rg : ranges) {
        long long i = rg.first;
        if (i > 0) i--;  // the chord into the range starts one sample before
        circle_point(cx, cy, r, a0 + i * d, &px, &py);
        for (i = i + 1; i <= rg.second; i++) {
            if (--budget < 0) return;
            double x, y;
            circle_point(cx, cy, r, a0 + i * d, &x, &y);
            // The pattern follows the index i, not the chords drawn so far, so skipping ranges
            // does not shift the dashes.
            if (display_chord_on(kind, i, M, N)) c.line(c.ctx, px, py, x, y);
            px = x;
            py = y;
        }
    }
    // The closing chord from the last sample to the end point.
    double lx, ly, x, y;
    // Drawn whatever the pattern or the window says, so a dashed arc too has ink at its end point.
    circle_point(cx, cy, r, a0 + last * d, &lx, &ly);
    circle_point(cx, cy, r, a1, &x, &y);
    c.line(c.ctx, lx, ly, x, y);
}

}  // namespace

// Draws from a0 upward to a1. Equal angles draw nothing, so a full circle must come as 0 to 360.
// Returns 0 only when r is not above 0; non-finite input gives 1 without drawing.
int display_circle_k(const DisplayChords &c, double cx, double cy, double r, double a0, double a1,
                     int style) {
    if (!(r > 0)) return 0;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(a0) ||
        !std::isfinite(a1))
        return 1;
    if (a1 < a0) {
        // A start beyond 360 or an end below 0 would split again for ever:
        // such an angle is taken as its direction within one turn.
        if (a0 > 360 || a1 < 0)
            return display_circle_k(c, cx, cy, r, a0 > 360 ? display_turn_angle(a0) : a0,
                                    a1 < 0 ? display_turn_angle(a1) : a1, style);
        // An arc through 0 is drawn in two walks, 350 to 20 as 350 to 360 and 0 to 20, and the
        // pattern starts afresh at 0. If a0 is 360 or a1 is 0, that half is empty.
        display_circle_k(c, cx, cy, r, a0, 360, style);
        display_circle_k(c, cx, cy, r, 0, a1, style);
        return 1;
    }
    if (a1 == a0) return 1;
    circle_walk(c, cx, cy, r, a0, a1, style);
    return 1;
}

void display_arc_angles(double cx, double cy, double sx, double sy, double ex, double ey,
                        double *a0, double *a1) {
    GEO_DATA g;
    g.angle = 0;
    g.sx[1] = cx;
    g.sy[1] = cy;
    g.ex[1] = sx;
    g.ey[1] = sy;
    la(&g);
    *a0 = g.angle;
    // The centre stays as the start of segment 1; only its far end changes for the second angle.
    g.ex[1] = ex;
    g.ey[1] = ey;
    la(&g);
    *a1 = g.angle;
}

// The result keeps a pointer to pen, so the caller's pen must outlive it. The unit equals the one
// LineK uses, so patterns on arcs and lines have matching lengths.
DisplayChords display_screen_chords(GtkWidget *w, int style, int color, ScreenPenStore *pen) {
    pen->w = w;
    pen->style = style;
    pen->color = color;
    return DisplayChords{display_screen_clip(), 1.0 / Mag, screen_line_cb, pen};
}

int CircleK(GtkWidget *w, double cx, double cy, double r, double a0, double a1, int style,
            int color) {
    ScreenPenStore pen;
    return display_circle_k(display_screen_chords(w, style, color, &pen), cx, cy, r, a0, a1, style);
}

// The start and end points give only directions from the centre; the radius is r. Returns 1 even
// when the circle test rejects the arc.
int ArcDraw(GtkWidget *w, double cx, double cy, double r, double sx, double sy, double ex,
            double ey, int style, int color) {
    if (!CircleCheckDraw(&cx, &cy, &r)) return 1;
    double a0, a1;
    display_arc_angles(cx, cy, sx, sy, ex, ey, &a0, &a1);
    CircleK(w, cx, cy, r, a0, a1, style, color);
    return 1;
}

int CircleDraw(GtkWidget *w, double cx, double cy, double r, int style, int color) {
    if (CircleCheckDraw(&cx, &cy, &r)) CircleK(w, cx, cy, r, 0, 360, style, color);
    return 1;
}

// ---- paper frame ---------------------------------------------------------------

int display_paper_size(int code, int orientation, double user_w, double user_h, double *w,
                       double *h) {
    double width = 0, height = 0;
    switch (code) {
        case 0x401:
            width = 297.039;
            height = 420.159;
            break;
        case 0x801:
            width = 209.903;
            height = 297.039;
            break;
        case 0x802:
            width = 257.175;
            height = 364.067;
            break;
        case 0x1001:
            width = 148.167;
            height = 209.903;
            break;
        case 0x1002:
            width = 182.033;
            height = 257.175;
            break;
        // The user size is returned as given, without the orientation swap below.
        case 4:
            *w = user_w;
            *h = user_h;
            return 1;
        default:
            // w and h stay untouched, so the caller must supply its own size.
            return 0;
    }
    // The table holds upright sizes; orientation 0 lays them on their side, so code 0x801 becomes
    // 297.039 wide and 209.903 high.
    if (orientation == 0) std::swap(width, height);
    *w = width;
    *h = height;
    return 1;
}

int WakuWakuDraw(GtkWidget *w) {
    double width = 0, height = 0;
    if (!display_paper_size(printer.Paper, printer.Orientation, printer.paper_right,
                            printer.paper_top, &width, &height)) {
        // An unknown code falls back to the upright size of code 0x801, whatever the orientation.
        diag_printf(_("Mistaking by the specification of the paper.[%d]\n"), printer.Paper);
        width = 209.903;
        height = 297.039;
    }
    double scale = printer.scale;
    // A print scale that is not finite and positive shows no frame.
    if (!(scale > 0) || !std::isfinite(scale)) return 1;
    double hw = width * 0.5 / scale, hh = height * 0.5 / scale;
    double l = MagX - hw, r = MagX + hw, b = MagY - hh, t = MagY + hh;
    int c = dravik_color.PrinterRectColor;
    LineDraw(w, l, t, r, t, 2, c);
    LineDraw(w, r, t, r, b, 2, c);
    LineDraw(w, r, b, l, b, 2, c);
    LineDraw(w, l, b, l, t, 2, c);
    return 1;
}

// ---- entities in a draw mode ---------------------------------------------------

int display_cad_draw(GtkWidget *w, CAD *c, int mode) {
    if (c == nullptr) return 0;
    // The range test must come before the Layer lookup. An entity on a hidden layer or with a bad
    // layer number still returns 1; only a null pointer gives 0.
    if (c->Layer < 0 || c->Layer >= LAYER_NUM || Layer[c->Layer].display != 1) return 1;
    // Erasing runs the same drawing calls in the background colour, so it matches the old pixels
    // only while geometry, style and view are unchanged.
    int color = display_mode_color(c->Color, mode);
    switch (c->Code) {
        case CAD_POINT:
            PointDraw(w, c->SX, c->SY, c->Style, color);
            break;
        case CAD_LINE:
            LineDraw(w, c->SX, c->SY, c->EX, c->EY, c->Style, color);
            break;
        case CAD_ARC:
            ArcDraw(w, c->CX, c->CY, c->R, c->SX, c->SY, c->EX, c->EY, c->Style, color);
            break;
        case CAD_CIRCLE:
            CircleDraw(w, c->CX, c->CY, c->R, c->Style, color);
            break;
        default:
            break;
    }
    return 1;
}
