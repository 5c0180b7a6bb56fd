// Natural and periodic cubic splines, their parametric forms and samplers.
#include "geometry/spline.h"

#include <cmath>

#include "geometry/bspline.h"

namespace {

// Natural spline table over strictly distinct knots, n >= 3.
void natural_table(int n, const double t[], const double v[], double z[], double h[], double d[]) {
    // The z values are one sixth of the second derivatives at the knots; zero at both ends is the
    // natural condition. The inner ones solve a tridiagonal system built and reduced in place.
    z[0] = z[n - 1] = 0;
    for (int i = 0; i <= n - 2; ++i) {
        h[i] = t[i + 1] - t[i];
        // d first holds the slopes of the spans and is turned into the pivots of the system
        // further down.
        d[i + 1] = (v[i + 1] - v[i]) / h[i];
    }
    z[1] = d[2] - d[1] - h[0] * z[0];
    d[1] = 2 * (t[2] - t[0]);
    for (int i = 1; i <= n - 3; ++i) {
        double q = h[i] / d[i];
        // Must run before d[i + 1] is replaced, since it still needs that entry as a slope.
        z[i + 1] = d[i + 2] - d[i + 1] - z[i] * q;
        d[i + 1] = 2 * (t[i + 2] - t[i]) - h[i] * q;
    }
    z[n - 2] -= h[n - 2] * z[n - 1];
    // Back substitution from the last inner knot. For knots 0, 1, 2 and values 0, 1, 0 it gives
    // z[1] = -2 / 4 = -0.5, a second derivative of -3.
    for (int i = n - 2; i >= 1; --i) z[i] = (z[i] - h[i] * z[i + 1]) / d[i];
}

// Periodic spline table of n >= 3 spans over strictly distinct knots.
void periodic_table(int n, const double t[], const double v[], double z[], double h[], double d[],
                    double w[]) {
    // There are n + 1 knots, with v[n] expected to repeat v[0]. w serves first as the slopes and
    // later as the extra matrix column that closes the period.
    for (int i = 0; i <= n - 1; ++i) {
        h[i] = t[i + 1] - t[i];
        w[i] = (v[i + 1] - v[i]) / h[i];
    }
    // The wrapped slope lets the loop below form the equation at the seam like the others.
    w[n] = w[0];
    for (int i = 1; i <= n - 1; ++i) d[i] = 2 * (t[i + 1] - t[i - 1]);
    d[n] = 2 * (h[n - 1] + h[0]);
    for (int i = 1; i <= n; ++i) z[i] = w[i] - w[i - 1];
    // The slopes are used up by now, so w can be reused for the coefficients of the shared end
    // unknown z[n]. With fewer than three spans, the entries 1 and n - 1 would collide.
    w[1] = h[0];
    w[n - 1] = h[n - 1];
    w[n] = d[n];
    for (int i = 2; i <= n - 2; ++i) w[i] = 0;
    // Forward sweep: removes the coupling to the previous knot and carries the closing column
    // along.
    for (int i = 1; i <= n - 1; ++i) {
        double q = h[i] / d[i];
        z[i + 1] -= z[i] * q;
        d[i + 1] -= h[i] * q;
        w[i + 1] -= w[i] * q;
    }
    // Knots 0 and n are the same point, so the last equation is copied to row 0, where the
    // backward sweep removes its link to knot 1.
    w[0] = w[n];
    z[0] = z[n];
    for (int i = n - 2; i >= 0; --i) {
        double q = h[i] / d[i + 1];
        z[i] -= z[i + 1] * q;
        w[i] -= w[i + 1] * q;
    }
    // Row 0 now contains just the end unknown. Once it is known, the other rows follow by one
    // subtraction and one division.
    double q = z[0] / w[0];
    z[0] = z[n] = q;
    for (int i = 1; i <= n - 1; ++i) z[i] = (z[i] - w[i] * q) / d[i];
}

// Indices of the first knot of every run of equal knots among t[0..count-1].
std::vector<int> distinct_knots(int count, const double t[]) {
    std::vector<int> keep;
    keep.reserve(count);
    for (int i = 0; i < count; ++i)
        if (keep.empty() || t[i] != t[keep.back()]) keep.push_back(i);
    // Knots 0, 0, 1, 1, 2 give the indices 0, 2, 4.
    return keep;
}

// Spreads the table zc of the distinct knots back over every knot of its run.
void spread(int count, const std::vector<int> &keep, const std::vector<double> &zc, double z[]) {
    // k advances along with i, so one pass is enough. With keep = 0, 2, 4, knot 3 still belongs to
    // the run starting at 2 and receives zc[1].
    size_t k = 0;
    for (int i = 0; i < count; ++i) {
        while (k + 1 < keep.size() && keep[k + 1] <= i) ++k;
        z[i] = zc[k];
    }
}

// Span search by bisection over the knots tt[0..hi]; a t on a knot falls into
// the span that ends there.
int find_span(int hi, double t, const double tt[]) {
    int lo = 0;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (tt[mid] < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The search stops at the first knot not below t, and the step back selects the span ending
    // there. Values outside the range use the first or last span: over knots 0, 1, 2, 3, t = 1
    // gives span 0 and t = 5 gives span 2.
    if (lo > 0) --lo;
    return lo;
}

double span_value(int i, double t, const double tt[], const double v[], const double z[]) {
    // A cubic in the offset s from the knot, in nested form. At s = 0 it gives v[i] and at s = h
    // the z terms cancel to leave v[i + 1], so neighbouring spans meet. With all z at 0 it is a
    // straight line.
    double s = t - tt[i];
    double h = tt[i + 1] - tt[i];
    if (h == 0) return v[i];  // a repeated point
    return v[i] + s * ((v[i + 1] - v[i]) / h - h * (2 * z[i] + z[i + 1]) +
                       s * (3 * z[i] + (z[i + 1] - z[i]) * s / h));
}

// Chord-length parameter of points 0..last, divided by its final value.
void chord_parameter(int last, double t[], const double x[], const double y[]) {
    t[0] = 0;
    // Points (0, 0), (3, 4), (3, 9) give 0, 5, 10 and finally 0, 0.5, 1.
    for (int i = 1; i <= last; ++i) t[i] = t[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    double total = t[last];
    // When all points coincide the total is 0, and the parameters stay 0 instead of becoming
    // not-a-number.
    if (last > 0 && total != 0)
        for (int i = 1; i <= last; ++i) t[i] /= total;
}

bool finite_point(const VERTEX &p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The points without repeated consecutive ones; false when one is not finite.
bool distinct_points(int n, const VERTEX *pts, std::vector<VERTEX> *q) {
    q->clear();
    // No input counts as success with an empty list; the samplers then return 0 from the point
    // count.
    if (n < 1 || !pts) return true;
    q->reserve(n);
    for (int i = 0; i < n; ++i) {
        if (!finite_point(pts[i])) return false;
        // Compares with the last kept point alone, so a curve may come back to an earlier point.
        if (q->empty() || pts[i].x != q->back().x || pts[i].y != q->back().y) q->push_back(pts[i]);
    }
    return true;
}

VERTEX vertex_at(double x, double y) {
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// Keeps *out only when every point is finite.
int finish(std::vector<VERTEX> *out) {
    // Finite input can still overflow in the spline arithmetic, so the results are tested as well.
    for (const VERTEX &p : *out)
        if (!finite_point(p)) {
            out->clear();
            return 0;
        }
    return static_cast<int>(out->size());
}

}  // namespace

// Takes a long long so that a vertex count times a split can be clamped before it is narrowed to
// int.
int spline_sample_count(long long samples) {
    if (samples < 1) return 1;
    if (samples > SPLINE_SAMPLES_MAX) return SPLINE_SAMPLES_MAX;
    return static_cast<int>(samples);
}

// ---- one-dimensional splines ---------------------------------------------

int open_maketable(int n, const double t[], const double v[], double z[], double h[], double d[]) {
    // Repeated knots would cause division by a zero span, so the system is solved over distinct
    // knots and the result is copied back to the duplicates.
    if (n < 1) return 0;
    std::vector<int> keep = distinct_knots(n, t);
    int m = static_cast<int>(keep.size());
    // Too few distinct knots for a curve: zero z values make evaluation linear.
    if (m < 3) {
        for (int i = 0; i < n; ++i) z[i] = 0;
        return 1;
    }
    if (m == n) {
        natural_table(n, t, v, z, h, d);
        return 1;
    }
    // With repeated knots the work happens in local arrays and the caller's h and d are left
    // unfilled; evaluation needs only t, v and z.
    std::vector<double> tc(m), vc(m), zc(m), hc(m), dc(m);
    for (int k = 0; k < m; ++k) {
        tc[k] = t[keep[k]];
        vc[k] = v[keep[k]];
    }
    natural_table(m, tc.data(), vc.data(), zc.data(), hc.data(), dc.data());
    spread(n, keep, zc, z);
    return 1;
}

double open_spline(int n, double t, const double tt[], const double v[], const double z[]) {
    if (n < 1) return 0;
    // A single point has no span, and span_value would read past the arrays.
    if (n == 1) return v[0];
    int i = find_span(n - 1, t, tt);
    return span_value(i, t, tt, v, z);
}

int close_maketable(int n, const double t[], const double v[], double z[], double h[], double d[],
                    double w[]) {
    // Here n counts spans, so t, v and z need n + 1 entries, unlike open_maketable, where n counts
    // points.
    if (n < 1) return 0;
    std::vector<int> keep = distinct_knots(n + 1, t);
    int m = static_cast<int>(keep.size()) - 1;  // spans between distinct knots
    if (m < 3) {
        for (int i = 0; i <= n; ++i) z[i] = 0;
        return 1;
    }
    if (m == n) {
        periodic_table(n, t, v, z, h, d, w);
        return 1;
    }
    std::vector<double> tc(m + 1), vc(m + 1), zc(m + 1), hc(m + 1), dc(m + 1), wc(m + 1);
    for (int k = 0; k <= m; ++k) {
        tc[k] = t[keep[k]];
        vc[k] = v[keep[k]];
    }
    periodic_table(m, tc.data(), vc.data(), zc.data(), hc.data(), dc.data(), wc.data());
    spread(n + 1, keep, zc, z);
    return 1;
}

double close_spline(int n, double t, const double tt[], const double v[], const double z[]) {
    if (n < 0) return 0;
    if (n == 0) return v[0];
    double period = tt[n] - tt[0];
    // Wraps t into the knot range. A zero or non-finite period, or a non-finite t, skips this
    // step.
    if (period > 0 && std::isfinite(period) && std::isfinite(t)) {
        if (t > tt[n]) {
            t -= period;
            if (t > tt[n]) {  // far outside: one exact remainder instead of a loop
                t = tt[0] + std::fmod(t - tt[0], period);
                // A whole number of turns lands on the last knot, as it does after a single
                // subtraction. Over 0 to 1, both t = 2 and t = 3 become 1, while 3.25 becomes
                // 0.25.
                if (t == tt[0]) t = tt[n];
            }
        } else if (t < tt[0]) {
            t += period;
            if (t < tt[0]) {
                t = tt[0] + std::fmod(t - tt[0], period);
                // fmod keeps the sign of its first argument: over 0 to 1, t = -2.25 leaves -0.25,
                // which one more period brings to 0.75.
                if (t < tt[0]) t += period;
            }
        }
    }
    int i = find_span(n, t, tt);
    return span_value(i, t, tt, v, z);
}

// ---- parametric curves ---------------------------------------------------

int open_maketable2(int n, double t[], const double x[], const double y[], double zx[], double zy[],
                    double h[], double d[]) {
    if (n < 1) return 0;
    // Fills t for the caller, who must pass the same array to open_spline2. Both coordinates share
    // it, and h and d are merely work space reused by the second call.
    chord_parameter(n - 1, t, x, y);
    open_maketable(n, t, x, zx, h, d);
    open_maketable(n, t, y, zy, h, d);
    return 1;
}

int open_spline2(int n, double t, double *x, double *y, const double tt[], const double xs[],
                 const double ys[], const double zx[], const double zy[]) {
    if (n < 1) return 0;
    *x = open_spline(n, t, tt, xs, zx);
    *y = open_spline(n, t, tt, ys, zy);
    return 1;
}

int close_maketable2(int n, double t[], const double x[], const double y[], double zx[],
                     double zy[], double h[], double d[], double w[]) {
    if (n < 1) return 0;
    // Point n must repeat point 0, so that the parameter includes the closing chord.
    chord_parameter(n, t, x, y);
    close_maketable(n, t, x, zx, h, d, w);
    close_maketable(n, t, y, zy, h, d, w);
    return 1;
}

int close_spline2(int n, double t, double *x, double *y, const double tt[], const double xs[],
                  const double ys[], const double zx[], const double zy[]) {
    if (n < 0) return 0;
    *x = close_spline(n, t, tt, xs, zx);
    *y = close_spline(n, t, tt, ys, zy);
    return 1;
}

// ---- sampled curves ------------------------------------------------------

int open_spline_points(int n, const VERTEX *pts, int samples, std::vector<VERTEX> *out) {
    out->clear();
    std::vector<VERTEX> q;
    if (!distinct_points(n, pts, &q)) return 0;
    int m = static_cast<int>(q.size());
    // One or two distinct points are returned as they are; samples is ignored.
    if (m < 3) {
        *out = q;
        return m;
    }
    std::vector<double> t(m), x(m), y(m), zx(m), zy(m), h(m), d(m);
    for (int i = 0; i < m; ++i) {
        x[i] = q[i].x;
        y[i] = q[i].y;
    }
    open_maketable2(m, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data());
    int s = spline_sample_count(samples);
    out->reserve(s + 1);
    spline_samples(open_spline2, m, s, t.data(), x.data(), y.data(), zx.data(), zy.data(),
                   [out](double px, double py) { out->push_back(vertex_at(px, py)); });
    return finish(out);
}

int close_spline_points(int n, const VERTEX *pts, int samples, std::vector<VERTEX> *out) {
    out->clear();
    std::vector<VERTEX> q;
    if (!distinct_points(n, pts, &q)) return 0;
    while (q.size() > 1 && q.back().x == q.front().x && q.back().y == q.front().y) q.pop_back();
    // Closing points equal to the first have been dropped by now, so input with or without an
    // explicit closing point gives the same m.
    int m = static_cast<int>(q.size());  // spans of the closed curve
    if (m < 3) {
        *out = q;
        // Two points close into a line there and back: A, B becomes A, B, A and the result is 3. A
        // single point is not doubled.
        if (m == 2) out->push_back(q.front());
        return static_cast<int>(out->size());
    }
    // Adds exactly one closing point, giving the m + 1 knots that m spans need.
    q.push_back(q.front());
    std::vector<double> t(m + 1), x(m + 1), y(m + 1), zx(m + 1), zy(m + 1), h(m + 1), d(m + 1),
        w(m + 1);
    for (int i = 0; i <= m; ++i) {
        x[i] = q[i].x;
        y[i] = q[i].y;
    }
    close_maketable2(m, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data(),
                     w.data());
    int s = spline_sample_count(samples);
    out->reserve(s + 1);
    spline_samples(close_spline2, m, s, t.data(), x.data(), y.data(), zx.data(), zy.data(),
                   [out](double px, double py) { out->push_back(vertex_at(px, py)); });
    return finish(out);
}

int polyline_points(const POLYLINE *pl, std::vector<VERTEX> *out) {
    out->clear();
    if (!pl) return 0;
    std::vector<VERTEX> v;
    // Entries without data are skipped, so n below can be smaller than the length of the list. The
    // copy gives the samplers a contiguous array.
    for (const CAD_LIST *p = pl->vertex_list_info.head; p; p = p->next)
        if (p->data) v.push_back(*static_cast<const VERTEX *>(p->data));
    int n = static_cast<int>(v.size());
    if (n < 1) return 0;
    bool closed = (pl->flags & POLYLINE_CLOSED) != 0;
    switch (pl->code) {
        case POLYLINE_BROKEN_LINE:
            *out = v;
            if (closed && n >= 2) out->push_back(v.front());
            return finish(out);
        case POLYLINE_SPLINE: {
            int split = pl->split >= 1 ? pl->split : 7;
            // The cast comes before the multiplication so that a large split cannot overflow int.
            // Five vertices with split 0 ask for 5 * 7 = 35 samples before clamping.
            int samples = spline_sample_count(static_cast<long long>(n) * split);
            return closed ? close_spline_points(n, v.data(), samples, out)
                          : open_spline_points(n, v.data(), samples, out);
        }
        case POLYLINE_BSPLINE:
            return b_spline_points(n, v.data(), pl->pitch, out);
        default:
            // An unknown curve code yields no points; out was cleared at the start.
            return 0;
    }
}
