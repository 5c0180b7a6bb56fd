// B-spline blending weights, control-point densifying and curve sampling.
#include "geometry/bspline.h"

#include <cmath>

#include "geometry/geo.h"

namespace {

// Point dividing a..b in the ratio m : n counted from a (ppp).
void divide(const VERTEX &a, const VERTEX &b, double m, double n, VERTEX *out) {
    GEO_DATA g;
    g.sx[1] = a.x;
    g.sy[1] = a.y;
    g.ex[1] = b.x;
    g.ey[1] = b.y;
    g.sx[2] = m;
    g.ex[2] = n;
    ppp(&g);
    out->x = g.sx[3];
    out->y = g.sy[3];
}

bool finite_point(const VERTEX &p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

int split2(VERTEX a, VERTEX b, VERTEX *mid) {
    divide(a, b, 1, 1, mid);
    return 1;
}

int split3(VERTEX a, VERTEX b, VERTEX *p1, VERTEX *p2) {
    divide(a, b, 1, 2, p1);
    divide(a, b, 2, 1, p2);
    return 1;
}

int spl1(double t, double *w0, double *w1, double *w2, double *w3) {
    double t2 = pow(t, 2), t3 = pow(t, 3);
    *w0 = pow(1 - t, 3);
    *w1 = 1.75 * t3 - 4.5 * t2 + 3 * t;
    *w2 = -(11.0 / 12.0) * t3 + 1.5 * t2;
    *w3 = t3 / 6;
    return 1;
}

int spl2(double t, double *w0, double *w1, double *w2, double *w3) {
    double t2 = pow(t, 2), t3 = pow(t, 3);
    *w0 = pow(1 - t, 3) / 4;
    *w1 = (7.0 / 12.0) * t3 - 1.25 * t2 + 0.25 * t + 7.0 / 12.0;
    *w2 = -0.5 * t3 + 0.5 * t2 + 0.5 * t + 1.0 / 6.0;
    *w3 = t3 / 6;
    return 1;
}

int spl3(double t, double *w0, double *w1, double *w2, double *w3) {
    double t2 = pow(t, 2), t3 = pow(t, 3);
    *w0 = pow(1 - t, 3) / 6;
    *w1 = 0.5 * t3 - t2 + 2.0 / 3.0;
    *w2 = -0.5 * t3 + 0.5 * t2 + 0.5 * t + 1.0 / 6.0;
    *w3 = t3 / 6;
    return 1;
}

int spl4(double t, double *w0, double *w1, double *w2, double *w3) {
    spl2(t, w0, w1, w2, w3);
    conv(w0, w1, w2, w3);
    return 1;
}

int spl5(double t, double *w0, double *w1, double *w2, double *w3) {
    spl1(t, w0, w1, w2, w3);
    conv(w0, w1, w2, w3);
    return 1;
}

int conv(double *w0, double *w1, double *w2, double *w3) {
    double a = *w0, b = *w1;
    *w0 = *w3;
    *w1 = *w2;
    *w2 = b;
    *w3 = a;
    return 1;
}

double b_spline_step(double pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) return B_SPLINE_PITCH;
    if (pitch < B_SPLINE_PITCH_MIN) return B_SPLINE_PITCH_MIN;
    return pitch;
}

int b_spline_control(int n, const VERTEX *pts, std::vector<VERTEX> *out) {
    out->clear();
    if (n < 1 || !pts) return 0;
    if (n == 3) {
        VERTEX a{}, b{}, c{}, e{};
        split3(pts[0], pts[1], &a, &b);
        split3(pts[1], pts[2], &c, &e);
        *out = {pts[0], a, b, pts[1], c, e, pts[2]};
    } else if (n >= 4 && n <= 6) {
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                VERTEX mid{};
                split2(pts[i - 1], pts[i], &mid);
                out->push_back(mid);
            }
            out->push_back(pts[i]);
        }
    } else {
        out->assign(pts, pts + n);
    }
    return static_cast<int>(out->size());
}

int b_spline_weights(int m, int i, double t, double w[4]) {
    if (m < 7 || i < 0 || i > m - 4) return 0;
    if (i == 0)
        spl1(t, &w[0], &w[1], &w[2], &w[3]);
    else if (i == 1)
        spl2(t, &w[0], &w[1], &w[2], &w[3]);
    else if (i < m - 5)
        spl3(t, &w[0], &w[1], &w[2], &w[3]);
    else if (i == m - 5)
        spl4(t, &w[0], &w[1], &w[2], &w[3]);
    else
        spl5(t, &w[0], &w[1], &w[2], &w[3]);
    return 1;
}

int b_spline_span(int m, const VERTEX *p, int i, double pitch, std::vector<VERTEX> *out) {
    out->clear();
    double w[4];
    if (!p || !b_spline_weights(m, i, 0, w)) return 0;
    double step = b_spline_step(pitch);
    for (int k = 0;; ++k) {
        double t = k * step;
        bool last = t >= 1 - 1e-9;  // the end of the span is always sampled at 1
        if (last) t = 1;
        b_spline_weights(m, i, t, w);
        VERTEX v{};
        v.x = w[0] * p[i].x + w[1] * p[i + 1].x + w[2] * p[i + 2].x + w[3] * p[i + 3].x;
        v.y = w[0] * p[i].y + w[1] * p[i + 1].y + w[2] * p[i + 2].y + w[3] * p[i + 3].y;
        out->push_back(v);
        if (last) break;
    }
    return static_cast<int>(out->size());
}

int b_spline_points(int n, const VERTEX *pts, double pitch, std::vector<VERTEX> *out) {
    out->clear();
    if (n < 3 || !pts) return 0;
    for (int i = 0; i < n; ++i)
        if (!finite_point(pts[i])) return 0;
    std::vector<VERTEX> p;
    int m = b_spline_control(n, pts, &p);
    std::vector<VERTEX> span;
    for (int i = 0; i <= m - 4; ++i) {
        b_spline_span(m, p.data(), i, pitch, &span);
        bool reversed = i >= m - 5;  // spl4 and spl5 run from their far end
        int count = static_cast<int>(span.size());
        for (int k = 0; k < count; ++k) {
            if (k == 0 && i > 0) continue;  // the end of the span before
            out->push_back(span[reversed ? count - 1 - k : k]);
        }
    }
    for (const VERTEX &v : *out)
        if (!finite_point(v)) {
            out->clear();
            return 0;
        }
    return static_cast<int>(out->size());
}
