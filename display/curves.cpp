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
std::vector<Interval> ellipse_window_angles(const ELLIPSE &e, double a, double b, double phi,
                                            double m) {
    std::vector<Interval> out;
    double l = window_left - m, r = window_right + m, bo = window_bottom - m, t = window_top + m;
    double cx = e.CX, cy = e.CY;
    double nx = std::clamp(cx, l, r), ny = std::clamp(cy, bo, t);
    double dmin = std::hypot(nx - cx, ny - cy);
    double fx = std::max(std::fabs(l - cx), std::fabs(r - cx));
    double fy = std::max(std::fabs(bo - cy), std::fabs(t - cy));
    double dmax = std::hypot(fx, fy);
    if (dmin > a * (1 + 1e-9) || dmax < b * (1 - 1e-9)) return out;
    if (dmin == 0) {
        out.push_back({0, 360});
        return out;
    }
    // Directions of the four corners around the direction to the rectangle.
    double base = atan2((bo + t) / 2 - cy, (l + r) / 2 - cx) * RAD2DEG;
    double lo = 0, hi = 0;
    const double xs[4] = {l, r, r, l}, ys[4] = {bo, bo, t, t};
    for (int k = 0; k < 4; k++) {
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

int EllipseK(GtkWidget *w, ELLIPSE e, int style, int color) {
    double A = get_ellipse_a(e);
    double d = (1.0 / Mag) * 360 / (A * 6.28318530717958);
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(e.SA) || !std::isfinite(e.EA)) return 1;
    if (e.EA < e.SA) {
        // As for arcs: a start beyond 360 or an end below 0 is its direction.
        if (e.SA > 360 || e.EA < 0) {
            if (e.SA > 360) e.SA = display_turn_angle(e.SA);
            if (e.EA < 0) e.EA = display_turn_angle(e.EA);
            return EllipseK(w, e, style, color);
        }
        ELLIPSE a = e, b = e;
        a.EA = 360;
        b.SA = 0;
        EllipseK(w, a, style, color);
        EllipseK(w, b, style, color);
        return 1;
    }
    if (e.EA == e.SA) return 1;
    int M = 0, N = 0;
    int kind = display_style_kind(style, &M, &N);
    if (kind < 1 || kind > 4) return 1;

    double steps = (e.EA - e.SA) / d;
    if (!(steps < 1e15)) return 1;
    long long last = (long long)floor(steps);
    while (e.SA + (last + 1) * d < e.EA) last++;
    while (last > 0 && !(e.SA + last * d < e.EA)) last--;

    std::vector<IndexRange> ranges;
    if (display_walk_window && last > 64) {
        double b = get_ellipse_b(e);
        double phi = get_ellipse_angle(e);
        std::vector<Interval> ang = ellipse_window_angles(e, A, b, phi, 4.0 / Mag);
        display_walk_ranges(ang, e.SA, d, last, &ranges);
    } else {
        ranges.push_back({0, last});
    }
    long long budget = ELLIPSE_WALK_LIMIT;
    for (const IndexRange &rg : ranges) {
        VERTEX prev;
        bool have = rg.first > 0 && sample_back(e, e.SA, d, rg.first - 1, 0, &prev);
        for (long long i = rg.first; i <= rg.second; i++) {
            if (--budget < 0) return 1;
            VERTEX v;
            // Samples that the lookup refuses are skipped.
            if (!get_ellipse_point_from_angle(e, e.SA + i * d, &v)) continue;
            if (have && display_chord_on(kind, i, M, N))
                LineDraw(w, prev.x, prev.y, v.x, v.y, style, color);
            prev = v;
            have = true;
        }
    }
    VERTEX lastp, endp;
    if (sample_back(e, e.SA, d, last, 0, &lastp) && get_ellipse_point_from_angle(e, e.EA, &endp))
        LineDraw(w, lastp.x, lastp.y, endp.x, endp.y, style, color);
    return 1;
}

int EllipseDraw(GtkWidget *w, ELLIPSE *e, int mode) {
    if (e == nullptr) return 1;
    int color = display_mode_color(e->Color, mode);
    if (e->Layer >= 0 && e->Layer < LAYER_NUM && Layer[e->Layer].display == 1)
        EllipseK(w, *e, e->Style, color);
    return 1;
}

// ---- interpolating splines --------------------------------------------------------

namespace {
// The chords between samples + 1 points at t = i / samples of the curve
// `at` of n (open) or n spans (closed); 1 when chord stopped the walk.
int sample_chords(SplinePoint at, int n, int samples, const std::vector<double> &t,
                  const std::vector<double> &x, const std::vector<double> &y,
                  const std::vector<double> &zx, const std::vector<double> &zy,
                  CurveChordFunc chord, void *ctx) {
    double px = 0, py = 0;
    bool first = true, stopped = false;
    spline_samples(at, n, samples, t.data(), x.data(), y.data(), zx.data(), zy.data(),
                   [&](double qx, double qy) {
                       if (!first && !stopped && chord(ctx, px, py, qx, qy)) stopped = true;
                       first = false;
                       px = qx;
                       py = qy;
                   });
    return stopped ? 1 : 0;
}

struct DrawPen {
    GtkWidget *w;
    int style, color;
};

int draw_chord(void *ctx, double x1, double y1, double x2, double y2) {
    DrawPen *p = static_cast<DrawPen *>(ctx);
    LineDraw(p->w, x1, y1, x2, y2, p->style, p->color);
    return 0;
}
}  // namespace

int open_spline_chords(int n, const VERTEX *pts, int samples, CurveChordFunc chord, void *ctx) {
    if (n < 1 || pts == nullptr) return 0;
    samples = spline_sample_count(samples);
    std::vector<double> t(n), x(n), y(n), zx(n), zy(n), h(n), d(n);
    for (int i = 0; i < n; i++) {
        x[i] = pts[i].x;
        y[i] = pts[i].y;
    }
    open_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data());
    return sample_chords(open_spline2, n, samples, t, x, y, zx, zy, chord, ctx);
}

int close_spline_chords(int n, const VERTEX *pts, int samples, CurveChordFunc chord, void *ctx) {
    if (n < 1 || pts == nullptr) return 0;
    samples = spline_sample_count(samples);
    std::vector<double> t(n + 1), x(n + 1), y(n + 1), zx(n + 1), zy(n + 1), h(n + 1), d(n + 1),
        wk(n + 1);
    for (int i = 0; i <= n; i++) {
        x[i] = pts[i].x;
        y[i] = pts[i].y;
    }
    close_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data(),
                     wk.data());
    return sample_chords(close_spline2, n, samples, t, x, y, zx, zy, chord, ctx);
}

int open_spline_Basic(GtkWidget *w, int n, VERTEX *pts, int samples, int style, int color) {
    DrawPen pen{w, style, color};
    open_spline_chords(n, pts, samples, draw_chord, &pen);
    return 1;
}

int close_spline_Basic(GtkWidget *w, int n, VERTEX *pts, int samples, int style, int color) {
    DrawPen pen{w, style, color};
    close_spline_chords(n, pts, samples, draw_chord, &pen);
    return 1;
}

// ---- B-splines ----------------------------------------------------------------------

int b_spline_chords(int n, const VERTEX *pts, double step, CurveChordFunc chord, void *ctx) {
    if (n < 3 || pts == nullptr) return 0;
    std::vector<VERTEX> p;
    int m = b_spline_control(n, pts, &p);
    if (m < 7) return 0;
    std::vector<VERTEX> s;
    for (int i = 0; i + 3 < m; i++) {
        int k = b_spline_span(m, p.data(), i, step, &s);
        for (int j = 1; j < k; j++)
            if (chord(ctx, s[j - 1].x, s[j - 1].y, s[j].x, s[j].y)) return 1;
    }
    return 0;
}

int b_spline_Basic(GtkWidget *w, int n, VERTEX *pts, double step, int style, int color) {
    DrawPen pen{w, style, color};
    b_spline_chords(n, pts, step, draw_chord, &pen);
    return 1;
}

int polyline_curve_chords(const POLYLINE *pl, CurveChordFunc chord, void *ctx) {
    if (pl == nullptr) return 0;
    std::vector<VERTEX> v;
    for (CAD_LIST *p = pl->vertex_list_info.head; p; p = p->next)
        if (p->data) v.push_back(*static_cast<VERTEX *>(p->data));
    int n = (int)v.size();
    if (n < 1) return 0;
    switch (pl->code) {
        case POLYLINE_SPLINE: {
            // A split below 1 would give no samples: the default of new curves.
            long long samples = (long long)n * (pl->split < 1 ? 7 : pl->split);
            if (pl->flags & POLYLINE_CLOSED) {
                v.push_back(v[0]);
                return close_spline_chords(n, v.data(), spline_sample_count(samples), chord, ctx);
            }
            return open_spline_chords(n, v.data(), spline_sample_count(samples), chord, ctx);
        }
        case POLYLINE_BSPLINE:
            return b_spline_chords(n, v.data(), pl->pitch, chord, ctx);
        default:
            return 0;
    }
}

// ---- polylines ------------------------------------------------------------------------

int PolyLineDraw(GtkWidget *w, POLYLINE *pl, int mode) {
    if (pl == nullptr) return 1;
    int color = display_mode_color(pl->color, mode);
    if (pl->layer < 0 || pl->layer >= LAYER_NUM || Layer[pl->layer].display != 1) return 1;
    std::vector<VERTEX> v;
    for (CAD_LIST *p = pl->vertex_list_info.head; p; p = p->next)
        if (p->data) v.push_back(*static_cast<VERTEX *>(p->data));
    int n = (int)v.size();
    switch (pl->code) {
        case POLYLINE_BROKEN_LINE:
            for (int i = 1; i < n; i++)
                LineDraw(w, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, pl->style, color);
            if ((pl->flags & POLYLINE_CLOSED) && n > 0)
                LineDraw(w, v[0].x, v[0].y, v[n - 1].x, v[n - 1].y, pl->style, color);
            break;
        case POLYLINE_SPLINE:
        case POLYLINE_BSPLINE: {
            DrawPen pen{w, pl->style, color};
            polyline_curve_chords(pl, draw_chord, &pen);
            break;
        }
        default:
            break;
    }
    return 1;
}
