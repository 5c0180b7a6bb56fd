// Tangent lines from a point and of two circles, tangents in a direction and
// the bisector of two lines.
#include "geometry/tangent.h"

#include <cmath>

namespace {

double dir(double x1, double y1, double x2, double y2) {
    return line_angle(x1, y1, x2, y2, 0);
}

double left_of(double x1, double y1, double x2, double y2) {
    GEO_DATA s{};
    s.sx[1] = x1;
    s.sy[1] = y1;
    s.ex[1] = x2;
    s.ey[1] = y2;
    lla(&s);
    return s.angle;
}

void set_line(GEO_DATA *g, int i, double x1, double y1, double x2, double y2) {
    g->sx[i] = x1;
    g->sy[i] = y1;
    g->ex[i] = x2;
    g->ey[i] = y2;
}

// The single touching point of the line (x, y) -> (x, y) + 100 at `angle`
// with circle (cx, cy, r), as lcp reports it; false unless lcp says code 1.
bool touch_point(double x, double y, double angle, double cx, double cy, double r, double *tx,
                 double *ty) {
    GEO_DATA s{};
    s.sx[1] = x;
    s.sy[1] = y;
    polar_point(x, y, angle, 100, &s.ex[1], &s.ey[1]);
    s.cx[1] = cx;
    s.cy[1] = cy;
    s.r[1] = r;
    lcp(&s);
    if (s.code != 1) return false;
    // lcp's point is the foot of the centre on the line; taken here straight
    // from the direction, which keeps it on the line to the last bits.
    double ux = s.ex[1] - x, uy = s.ey[1] - y;
    double k = ((cx - x) * ux + (cy - y) * uy) / (ux * ux + uy * uy);
    *tx = x + k * ux;
    *ty = y + k * uy;
    return true;
}

}  // namespace

int pcl(GEO_DATA *g) {
    const int cp = compa_digits;
    double px = g->sx[1], py = g->sy[1], cx = g->cx[1], cy = g->cy[1], r = g->r[1];
    if (!geo_finite(px, py, cx, cy) || !std::isfinite(r)) {
        g->code = 0;
        return 0;
    }
    double d = point_distance(px, py, cx, cy);
    if (sg(r, cp) > sg(d, cp)) {
        g->code = 0;
        return 0;
    }
    if (sg(r, cp) == sg(d, cp)) {
        double ex, ey;
        polar_point(px, py, left_of(px, py, cx, cy), 100, &ex, &ey);
        if (!geo_finite(ex, ey)) {
            g->code = 0;
            return 0;
        }
        g->ex[1] = ex;
        g->ey[1] = ey;
        g->code = 1;
        return 1;
    }
    // Both touching points straight from the centre: at alpha +- acos(r / d)
    // seen from C, alpha the direction to P.
    double alpha = dir(cx, cy, px, py);
    double beta = raddeg(acos(r / d));
    double t1x, t1y, t2x, t2y;
    polar_point(cx, cy, alpha + beta, r, &t1x, &t1y);
    polar_point(cx, cy, alpha - beta, r, &t2x, &t2y);
    if (!geo_finite(t1x, t1y, t2x, t2y)) {
        g->code = 0;
        return 0;
    }
    // The order of the chord crossing: smaller x first, or smaller y first
    // when P and C lie level.
    bool level = sg(10 * (py - cy) / d, cp) == 0;
    if (level ? t2y < t1y : t2x < t1x) {
        Swap_double(&t1x, &t2x);
        Swap_double(&t1y, &t2y);
    }
    g->ex[1] = t1x;
    g->ey[1] = t1y;
    g->ex[2] = t2x;
    g->ey[2] = t2y;
    g->sx[2] = px;
    g->sy[2] = py;
    g->code = 2;
    return 1;
}

int ccl(GEO_DATA *g) {
    const int cp = compa_digits;
    double x1 = g->cx[1], y1 = g->cy[1], r1 = g->r[1];
    double x2 = g->cx[2], y2 = g->cy[2], r2 = g->r[2];
    if (!geo_finite(x1, y1, x2, y2) || !geo_finite(r1, r2)) {
        g->code = 0;
        return 0;
    }
    double d = point_distance(x1, y1, x2, y2);
    double E = sg(d, cp), S = sg(r1 + r2, cp), D = sg(fabs(r1 - r2), cp);
    int code;
    if (E > S)
        code = 4;
    else if (E == S)
        code = 3;
    else if (D < E && E < S)
        code = 2;
    else if (D == E)
        code = 1;
    else
        code = 0;
    if (code == 1 && E == 0) code = 0;  // identical circles: no direction
    if (!std::isfinite(d)) code = 0;
    if (code == 0) {
        g->code = 0;
        return 0;
    }

    // Small circle s (circle 1 when equal), large circle L.
    double sx = x1, sy = y1, rs = r1, Lx = x2, Ly = y2, rL = r2;
    if (r2 < r1) {
        sx = x2, sy = y2, rs = r2;
        Lx = x1, Ly = y1, rL = r1;
    }

    if (code == 1) {
        double a = dir(Lx, Ly, sx, sy);
        double tx, ty, ex, ey;
        polar_point(Lx, Ly, a, rL, &tx, &ty);
        polar_point(tx, ty, left_of(Lx, Ly, sx, sy), 100, &ex, &ey);
        if (!geo_finite(tx, ty, ex, ey)) {
            g->code = 0;
            return 0;
        }
        set_line(g, 1, tx, ty, ex, ey);
        g->code = 1;
        return 1;
    }

    // Outer tangents, both starting on the small circle.
    double theta = degrad(dir(sx, sy, Lx, Ly));
    double beta = GEO_PI / 2 + asin((rL - rs) / d);
    double out[2][4];
    for (int k = 0; k < 2; k++) {
        double a = raddeg(k == 0 ? theta + beta : theta - beta);
        polar_point(sx, sy, a, rs, &out[k][0], &out[k][1]);
        polar_point(Lx, Ly, a, rL, &out[k][2], &out[k][3]);
        if (!geo_finite(out[k][0], out[k][1], out[k][2], out[k][3])) {
            g->code = 0;
            return 0;
        }
    }
    // The inner centre of similitude (the touching point when code is 3).
    GEO_DATA h{};
    h.sx[1] = x1;
    h.sy[1] = y1;
    h.ex[1] = x2;
    h.ey[1] = y2;
    h.sx[2] = r1;
    h.ex[2] = r2;
    ppp(&h);
    double hx = h.sx[3], hy = h.sy[3];
    if (!geo_finite(hx, hy)) {
        g->code = 0;
        return 0;
    }
    set_line(g, 1, out[0][0], out[0][1], out[0][2], out[0][3]);
    set_line(g, 2, out[1][0], out[1][1], out[1][2], out[1][3]);
    if (code == 2) {
        g->code = 2;
        return 1;
    }
    if (code == 3) {
        double ex, ey;
        polar_point(hx, hy, left_of(x1, y1, x2, y2), 100, &ex, &ey);
        if (!geo_finite(ex, ey)) {
            g->code = 0;
            return 0;
        }
        set_line(g, 3, hx, hy, ex, ey);
        g->code = 3;
        return 1;
    }
    // The direction from C1 to H and asin(r1 / |C1 H|), taken over the whole
    // distance of the centres (H lies on it, |C1 H| = d r1 / (r1 + r2)): a
    // small circle 1 puts H close to C1, where the rounded direction would
    // turn the line enough to miss circle 2 by 1e-9.
    double th = dir(x1, y1, x2, y2);
    double delta = raddeg(asin((r1 + r2) / d));
    for (int k = 0; k < 2; k++) {
        double a = k == 0 ? th + delta : th - delta;
        double ax, ay, bx, by;
        if (!touch_point(hx, hy, a, x1, y1, r1, &ax, &ay) ||
            !touch_point(hx, hy, a, x2, y2, r2, &bx, &by)) {
            g->code = 0;
            return 0;
        }
        set_line(g, 3 + k, ax, ay, bx, by);
    }
    g->code = 4;
    return 1;
}

int cal(GEO_DATA *g) {
    if (g->l == 0) g->l = 100;
    double cx = g->cx[1], cy = g->cy[1];
    GEO_DATA s{};
    s.sx[1] = cx;
    s.sy[1] = cy;
    polar_point(cx, cy, g->angle, g->l, &s.ex[1], &s.ey[1]);
    s.l = g->r[1];
    lo(&s);
    if (!geo_finite(s.sx[2], s.sy[2], s.ex[2], s.ey[2]) ||
        !geo_finite(s.sx[3], s.sy[3], s.ex[3], s.ey[3])) {
        g->code = 0;
        return 0;
    }
    set_line(g, 1, s.sx[2], s.sy[2], s.ex[2], s.ey[2]);
    set_line(g, 2, s.sx[3], s.sy[3], s.ex[3], s.ey[3]);
    g->code = 2;
    return 1;
}

int lll(GEO_DATA *g) {
    const int cp = compa_digits;
    GEO_DATA s{};
    set_line(&s, 1, g->sx[1], g->sy[1], g->ex[1], g->ey[1]);
    la(&s);
    double a1 = s.angle;
    bool ok1 = s.code == 1;
    set_line(&s, 1, g->sx[2], g->sy[2], g->ex[2], g->ey[2]);
    la(&s);
    double a2 = s.angle;
    if (!ok1 || s.code != 1 || sg(a1, cp) == sg(a2, cp)) {
        g->code = 0;
        return 0;
    }
    GEO_DATA x{};
    set_line(&x, 1, g->sx[1], g->sy[1], g->ex[1], g->ey[1]);
    set_line(&x, 2, g->sx[2], g->sy[2], g->ex[2], g->ey[2]);
    llp(&x);
    if (x.code == 0) {
        g->code = 0;
        return 0;
    }
    double mid = sg(a2, cp) > sg(a1, cp) ? a1 + (a2 - a1) / 2 : a2 + (a1 - a2) / 2;
    double ex, ey;
    polar_point(x.sx[3], x.sy[3], mid, 100, &ex, &ey);
    if (!geo_finite(ex, ey)) {
        g->code = 0;
        return 0;
    }
    set_line(g, 3, x.sx[3], x.sy[3], ex, ey);
    g->code = 1;
    return 1;
}
