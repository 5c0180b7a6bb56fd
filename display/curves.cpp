// Ellipses, polylines, interpolating splines and B-splines as clipped chords.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/settings.h"
#include "display/render.h"
#include "display/walk.h"
#include "geometry/bspline.h"
#include "geometry/ellipse.h"
#include "geometry/geo.h"
#include "geometry/spline.h"

namespace {

const double RAD2DEG = 57.29577951308232;

// Most samples one ellipse walk looks up (each lookup crosses a line).
const long long ELLIPSE_WALK_LIMIT = 1LL << 20;

using Interval = std::pair<double, double>;

// Polar angles (own frame, 0 .. 360) of the ellipse points that can lie in
// the clip rectangle grown by m; empty when none can.
std::vector<Interval> ellipse_window_angles(const DisplayClip &clip, const ELLIPSE &e, double a,
                                            double b, double phi, double m) {
    std::vector<Interval> out;
    double l = clip.left - m, r = clip.right + m, bo = clip.bottom - m, t = clip.top + m;
    double cx = e.CX, cy = e.CY;
    // Clamping the centre into the rectangle gives the rectangle's nearest point, so dmin is 0
    // when the centre lies inside; dmax is the distance to the farthest corner.
    double nx = std::clamp(cx, l, r), ny = std::clamp(cy, bo, t);
    double dmin = std::hypot(nx - cx, ny - cy);
    double fx = std::max(std::fabs(l - cx), std::fabs(r - cx));
    double fy = std::max(std::fabs(bo - cy), std::fabs(t - cy));
    double dmax = std::hypot(fx, fy);
    // Points of the ellipse lie between b and a from its centre. A rectangle wholly nearer or
    // wholly farther cannot meet it; the factor 1e-9 leaves slack for rounding.
    if (dmin > a * (1 + 1e-9) || dmax < b * (1 - 1e-9)) return out;
    // Seen from inside the rectangle, it covers every direction.
    if (dmin == 0) {
        out.push_back({0, 360});
        return out;
    }
    // Directions of the four corners around the direction to the rectangle.
    double base = atan2((bo + t) / 2 - cy, (l + r) / 2 - cx) * RAD2DEG;
    double lo = 0, hi = 0;
    const double xs[4] = {l, r, r, l}, ys[4] = {bo, bo, t, t};
    for (int k = 0; k < 4; k++) {
        // Corner directions are taken relative to base and brought into -180 to 180, so a
        // rectangle lying across the 180 degree jump of atan2 still gives one narrow span from lo
        // to hi.
        double da = atan2(ys[k] - cy, xs[k] - cx) * RAD2DEG - base;
        while (da > 180) da -= 360;
        while (da < -180) da += 360;
        lo = std::min(lo, da);
        hi = std::max(hi, da);
    }
    // World direction psi = polar angle + phi.
    double s = base + lo - phi, w = hi - lo;
    s = std::fmod(s, 360.0);
    if (s < 0) s += 360;
    // A span that passes 360 is split: s = 350 with w = 20 gives 350 to 360 and 0 to 10.
    if (s + w <= 360) {
        out.push_back({s, s + w});
    } else {
        out.push_back({s, 360});
        out.push_back({0, s + w - 360});
    }
    return out;
}

// The last valid sample at or before index i (down to i - 3); false if none.
bool sample_back(const ELLIPSE &e, double a0, double d, long long i, long long floor_i, VERTEX *v) {
    for (long long j = i; j >= floor_i && j > i - 4; j--)
        if (get_ellipse_point_from_angle(e, a0 + j * d, v)) return true;
    return false;
}

}  // namespace

// Walks the ellipse in equal steps of polar angle and sends a chord between neighbouring samples
// to c.line. The ellipse is passed by value, so the angle changes below do not reach the caller's
// record.
void display_ellipse_k(const DisplayChords &c, ELLIPSE e, int style, bool solid_to_end) {
    double A = get_ellipse_a(e);
    // The step whose arc on a circle of radius A is one unit long: A = 100 and a unit of 1 give
    // about 0.573 degrees.
    double d = c.unit * 360 / (A * 6.28318530717958);
    // Written as a negated comparison so that a NaN step is refused too; the infinite step of a
    // zero A fails the second test.
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(e.SA) || !std::isfinite(e.EA)) return;
    if (e.EA < e.SA) {
        // As for arcs: a start beyond 360 or an end below 0 is its direction.
        if (e.SA > 360 || e.EA < 0) {
            if (e.SA > 360) e.SA = display_turn_angle(e.SA);
            if (e.EA < 0) e.EA = display_turn_angle(e.EA);
            display_ellipse_k(c, e, style, solid_to_end);
            return;
        }
        // A sweep through 0 is drawn in two parts: 350 to 10 becomes 350 to 360 and 0 to 10. Each
        // part counts its samples from 0, so the line pattern starts anew at 0 degrees.
        ELLIPSE a = e, b = e;
        a.EA = 360;
        b.SA = 0;
        display_ellipse_k(c, a, style, solid_to_end);
        display_ellipse_k(c, b, style, solid_to_end);
        return;
    }
    if (e.EA == e.SA) return;
    int M = 0, N = 0;
    int kind = display_style_kind(style, &M, &N);
    if (kind < 1 || kind > 4) return;

    double steps = (e.EA - e.SA) / d;
    // Keeps the sample index well inside long long and within the range where a double holds whole
    // numbers exactly.
    if (!(steps < 1e15)) return;
    // For kind 1 with solid_to_end a sample exactly at EA belongs to the walk; otherwise samples
    // stop short of EA.
    const bool to_end = solid_to_end && kind == 1;
    auto within = [&](long long i) {
        double g = e.SA + i * d;
        return to_end ? g <= e.EA : g < e.EA;
    };
    // The quotient is only an estimate, and the two loops below correct its rounding. From 0 to 10
    // in steps of 2.5 it gives 4, which is lowered to 3 unless the end itself counts.
    long long last = (long long)floor(steps);
    while (within(last + 1)) last++;
    while (last > 0 && !within(last)) last--;

    std::vector<IndexRange> ranges;
    // Longer walks look up only the samples whose direction can meet the clip rectangle; up to
    // index 64 the whole sweep is taken.
    if (display_walk_window && last > 64) {
        double b = get_ellipse_b(e);
        double phi = get_ellipse_angle(e);
        // The margin of four units also catches chords whose ends lie just outside the rectangle.
        std::vector<Interval> ang = ellipse_window_angles(c.clip, e, A, b, phi, 4.0 * c.unit);
        display_walk_ranges(ang, e.SA, d, last, &ranges);
    } else {
        ranges.push_back({0, last});
    }
    // One budget for all ranges, and refused samples use it up too. When it is spent the function
    // returns at once, without the closing chord.
    long long budget = ELLIPSE_WALK_LIMIT;
    for (const IndexRange &rg : ranges) {
        VERTEX prev;
        // A range that starts in mid-curve needs the sample before it, or the chord leading into
        // its first sample would be missing.
        bool have = rg.first > 0 && sample_back(e, e.SA, d, rg.first - 1, 0, &prev);
        for (long long i = rg.first; i <= rg.second; i++) {
            if (--budget < 0) return;
            VERTEX v;
            // Samples that the lookup refuses are skipped.
            if (!get_ellipse_point_from_angle(e, e.SA + i * d, &v)) continue;
            // The pattern depends on the index within the whole sweep and not within the range, so
            // dashes stay in place whichever part is walked. After skipped samples the chord
            // reaches back to the last valid one.
            if (have && display_chord_on(kind, i, M, N)) c.line(c.ctx, prev.x, prev.y, v.x, v.y);
            prev = v;
            have = true;
        }
    }
    VERTEX lastp, endp;
    // The samples rarely hit EA exactly, so a last chord closes the gap: with steps of 2.5 and an
    // end at 9 it runs from 7.5 to 9. It is drawn for each of the four kinds, whatever the pattern
    // says at that place.
    if (sample_back(e, e.SA, d, last, 0, &lastp) && get_ellipse_point_from_angle(e, e.EA, &endp))
        c.line(c.ctx, lastp.x, lastp.y, endp.x, endp.y);
}

int EllipseK(GtkWidget *w, ELLIPSE e, int style, int color) {
    // The chord target is built with the address of pen, so pen has to live until the drawing call
    // has finished.
    ScreenPenStore pen;
    display_ellipse_k(display_screen_chords(w, style, color, &pen), e, style, false);
    return 1;
}

int EllipseDraw(GtkWidget *w, ELLIPSE *e, int mode) {
    if (e == nullptr) return 1;
    int color = display_mode_color(e->Color, mode);
    // The range test must come before the array access. A hidden layer draws nothing, and the
    // result is still 1.
    if (e->Layer >= 0 && e->Layer < LAYER_NUM && Layer[e->Layer].display == 1)
        EllipseK(w, *e, e->Style, color);
    return 1;
}

// ---- interpolating splines --------------------------------------------------------

namespace {
// Draws the curve `at` of n (open) or n spans (closed) as chords between
// samples + 1 points at t = i / samples.
void draw_samples(const DisplayChords &c, SplinePoint at, int n, int samples,
                  const std::vector<double> &t, const std::vector<double> &x,
                  const std::vector<double> &y, const std::vector<double> &zx,
                  const std::vector<double> &zy) {
    double px = 0, py = 0;
    bool first = true;
    spline_samples(at, n, samples, t.data(), x.data(), y.data(), zx.data(), zy.data(),
                   [&](double qx, double qy) {
                       // The first sample only sets the starting point; each later one draws a
                       // chord from its predecessor.
                       if (!first) c.line(c.ctx, px, py, qx, qy);
                       first = false;
                       px = qx;
                       py = qy;
                   });
}
}  // namespace

void display_open_spline(const DisplayChords &c, int n, const VERTEX *pts, int samples) {
    if (n < 1 || pts == nullptr) return;
    samples = spline_sample_count(samples);
    std::vector<double> t(n), x(n), y(n), zx(n), zy(n), h(n), d(n);
    for (int i = 0; i < n; i++) {
        x[i] = pts[i].x;
        y[i] = pts[i].y;
    }
    // Has to run before draw_samples, which passes t, zx and zy to the curve function; until then
    // they hold only zeros.
    open_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data());
    draw_samples(c, open_spline2, n, samples, t, x, y, zx, zy);
}

void display_close_spline(const DisplayChords &c, int n, const VERTEX *pts, int samples) {
    if (n < 1 || pts == nullptr) return;
    samples = spline_sample_count(samples);
    std::vector<double> t(n + 1), x(n + 1), y(n + 1), zx(n + 1), zy(n + 1), h(n + 1), d(n + 1),
        wk(n + 1);
    // Reads n + 1 points: pts must end with a repeat of its first point, and n counts the spans
    // between them.
    for (int i = 0; i <= n; i++) {
        x[i] = pts[i].x;
        y[i] = pts[i].y;
    }
    close_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data(),
                     wk.data());
    draw_samples(c, close_spline2, n, samples, t, x, y, zx, zy);
}

void display_b_spline(const DisplayChords &c, int n, const VERTEX *pts, double step) {
    if (n < 3 || pts == nullptr) return;
    std::vector<VERTEX> p;
    int m = b_spline_control(n, pts, &p);
    if (m < 7) return;
    std::vector<VERTEX> s;
    // Each span starts at control point i and needs i + 3 to exist, so 7 control points give the
    // four spans 0 to 3.
    for (int i = 0; i + 3 < m; i++) {
        int k = b_spline_span(m, p.data(), i, step, &s);
        // Chords join points of the same span only; a span of fewer than two points draws none.
        for (int j = 1; j < k; j++) c.line(c.ctx, s[j - 1].x, s[j - 1].y, s[j].x, s[j].y);
    }
}

int open_spline_Basic(GtkWidget *w, int n, VERTEX *pts, int samples, int style, int color) {
    ScreenPenStore pen;
    display_open_spline(display_screen_chords(w, style, color, &pen), n, pts, samples);
    return 1;
}

// As for display_close_spline, pts must hold n + 1 points, the last repeating the first.
int close_spline_Basic(GtkWidget *w, int n, VERTEX *pts, int samples, int style, int color) {
    ScreenPenStore pen;
    display_close_spline(display_screen_chords(w, style, color, &pen), n, pts, samples);
    return 1;
}

// ---- B-splines ----------------------------------------------------------------------

int b_spline_Basic(GtkWidget *w, int n, VERTEX *pts, double step, int style, int color) {
    ScreenPenStore pen;
    display_b_spline(display_screen_chords(w, style, color, &pen), n, pts, step);
    return 1;
}

// ---- polylines ------------------------------------------------------------------------

void display_polyline(const DisplayChords &c, const POLYLINE *pl) {
    std::vector<VERTEX> v;
    // List entries without data are left out, so n counts the usable vertices and may be smaller
    // than the list.
    for (CAD_LIST *p = pl->vertex_list_info.head; p; p = p->next)
        if (p->data) v.push_back(*static_cast<VERTEX *>(p->data));
    int n = (int)v.size();
    switch (pl->code) {
        case POLYLINE_BROKEN_LINE:
            for (int i = 1; i < n; i++) c.line(c.ctx, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
            // With a single vertex this gives a chord of zero length.
            if ((pl->flags & POLYLINE_CLOSED) && n > 0)
                c.line(c.ctx, v[0].x, v[0].y, v[n - 1].x, v[n - 1].y);
            break;
        case POLYLINE_SPLINE: {
            if (n < 1) break;
            // A split below 1 would give no samples: the default of new curves.
            long long samples = (long long)n * (pl->split < 1 ? 7 : pl->split);
            if (pl->flags & POLYLINE_CLOSED) {
                // n was taken before this push and stays the number of spans: 4 vertices become 5
                // points with 4 spans.
                v.push_back(v[0]);
                display_close_spline(c, n, v.data(), spline_sample_count(samples));
            } else {
                display_open_spline(c, n, v.data(), spline_sample_count(samples));
            }
            break;
        }
        // The closed flag is not consulted here, and display_b_spline draws nothing for fewer than
        // three vertices.
        case POLYLINE_BSPLINE:
            if (n < 1) break;
            display_b_spline(c, n, v.data(), pl->pitch);
            break;
        default:
            break;
    }
}

int PolyLineDraw(GtkWidget *w, POLYLINE *pl, int mode) {
    if (pl == nullptr) return 1;
    int color = display_mode_color(pl->color, mode);
    // Tested before the pen is set up. The result is 1 on every path, so callers cannot tell from
    // it whether anything was drawn.
    if (pl->layer < 0 || pl->layer >= LAYER_NUM || Layer[pl->layer].display != 1) return 1;
    ScreenPenStore pen;
    display_polyline(display_screen_chords(w, pl->style, color, &pen), pl);
    return 1;
}

// ---- chords for the picking ---------------------------------------------------------

namespace {
// Adapts a picking callback, which can ask to stop, to the line callback of DisplayChords, which
// returns nothing.
struct ChordForward {
    CurveChordFunc chord;
    void *ctx;
    bool stopped;
};
void forward_chord(void *p, double x1, double y1, double x2, double y2) {
    ChordForward *f = static_cast<ChordForward *>(p);
    // Once the callback has returned non-zero it is not called again, although the curve is still
    // walked to its end.
    if (!f->stopped && f->chord(f->ctx, x1, y1, x2, y2)) f->stopped = true;
}
}  // namespace

// Runs display_polyline with forward_chord in place of screen drawing, so picking tests the chords
// of the same walk. Broken lines and other codes return 0 without any chord.
int polyline_curve_chords(const POLYLINE *pl, CurveChordFunc chord, void *ctx) {
    if (pl == nullptr || (pl->code != POLYLINE_SPLINE && pl->code != POLYLINE_BSPLINE)) return 0;
    ChordForward f{chord, ctx, false};
    const double inf = HUGE_VAL;
    // An unbounded clip rectangle, so that no part of the curve is left out because of the visible
    // window.
    DisplayChords c{DisplayClip{-inf, -inf, inf, inf}, 1.0, forward_chord, &f};
    display_polyline(c, pl);
    return f.stopped ? 1 : 0;
}
