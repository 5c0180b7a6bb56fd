// Line-circle and circle-circle intersections, the nearest choice, side
// tests and the segment- and arc-restricted crossing tests.
#include <cmath>

#include "geometry/geo.h"

namespace {

// Direction of (x1, y1) -> (x2, y2) by la on `s`, which keeps its previous
// angle when the two points coincide.
double dir(GEO_DATA *s, double x1, double y1, double x2, double y2) {
    s->sx[1] = x1;
    s->sy[1] = y1;
    s->ex[1] = x2;
    s->ey[1] = y2;
    la(s);
    return s->angle;
}

double dir(double x1, double y1, double x2, double y2) {
    return line_angle(x1, y1, x2, y2, 0);
}

void clear_point(GEO_DATA *g, int i) {
    g->sx[i] = 0;
    g->sy[i] = 0;
}

}  // namespace

int lcp(GEO_DATA *g) {
    const int cp = compa_digits;
    double cx = g->cx[1], cy = g->cy[1], r = g->r[1];
    double fx, fy;
    line_foot(g->sx[1], g->sy[1], g->ex[1], g->ey[1], cx, cy, &fx, &fy);
    double d = point_distance(cx, cy, fx, fy);

    double eps = 1 / pow(10, cp);
    // Non-finite or overflowing input gives no usable point.
    if (!geo_finite(fx, fy, d)) {
        g->code = 0;
        return 0;
    }
    if (r < d + eps && r > d - eps) {
        g->sx[2] = fx;
        g->sy[2] = fy;
        g->code = 1;
        return 1;
    }
    if (!(sg(r, cp) > sg(d, cp))) {
        g->code = 0;
        return 0;
    }

    // A vertical line is solved as a horizontal one with x and y exchanged;
    // so is any line steeper than 45 degrees, whose slope would cost the
    // quadratic its precision. The order stays: smaller x first, smaller y
    // first for a vertical line.
    double x1 = g->sx[1], y1 = g->sy[1], x2 = g->ex[1], y2 = g->ey[1];
    bool vertical = sg(x2 - x1, cp) == 0;
    bool swap = vertical || fabs(y2 - y1) > fabs(x2 - x1);
    if (swap) {
        Swap_double(&x1, &y1);
        Swap_double(&x2, &y2);
        Swap_double(&cx, &cy);
    }
    double m = (y2 - y1) / (x2 - x1);
    double b = y1 - m * x1;
    double A = 1 + m * m;
    double B = 2 * (m * (b - cy) - cx);
    double C = cx * cx + (b - cy) * (b - cy) - r * r;
    double disc = B * B - 4 * A * C;
    if (disc < 0) disc = 0;  // only rounding noise can get here
    double px1 = (-B - sqrt(disc)) / (2 * A), px2 = (-B + sqrt(disc)) / (2 * A);
    double py1 = m * px1 + b, py2 = m * px2 + b;
    if (swap) {
        Swap_double(&px1, &py1);
        Swap_double(&px2, &py2);
        if (!vertical && px2 < px1) {
            Swap_double(&px1, &px2);
            Swap_double(&py1, &py2);
        }
    }
    if (!geo_finite(px1, py1, px2, py2)) {
        g->code = 0;
        return 0;
    }
    g->code = 2;
    g->sx[2] = px1;
    g->sy[2] = py1;
    g->sx[3] = px2;
    g->sy[3] = py2;
    return 1;
}

int ccp(GEO_DATA *g) {
    const int cp = compa_digits;
    if (g->r[2] > g->r[1]) {
        Swap_double(&g->cx[1], &g->cx[2]);
        Swap_double(&g->cy[1], &g->cy[2]);
        Swap_double(&g->r[1], &g->r[2]);
    }
    double x1 = g->cx[1], y1 = g->cy[1], r1 = g->r[1];
    double x2 = g->cx[2], y2 = g->cy[2], r2 = g->r[2];
    double d = point_distance(x1, y1, x2, y2);
    double S = r1 + r2, D = r1 - r2;
    double sd = sg(d, cp), sS = sg(S, cp), sD = sg(D, cp);
    if (sd == sS || sd == sD) {
        double tx, ty;
        polar_point(x1, y1, dir(x1, y1, x2, y2), r1, &tx, &ty);
        if (!geo_finite(tx, ty)) {
            g->code = 0;
            return 0;
        }
        g->sx[1] = tx;
        g->sy[1] = ty;
        clear_point(g, 2);
        g->code = 1;
        return 1;
    }
    if (!(sS > sd && sd > sD)) {
        g->code = 0;
        return 0;
    }

    // Both points straight from the common chord: M on the line of centres
    // at distance a from centre 1, the points h to either side of it. This
    // keeps them on both circles where the chord would pass within lcp's
    // tangency tolerance or the centres lie close together.
    double ux = (x2 - x1) / d, uy = (y2 - y1) / d;
    double a = ((r1 - r2) * (r1 + r2) + d * d) / (2 * d);
    double h = (r1 - a) * (r1 + a);
    h = h > 0 ? sqrt(h) : 0;
    double mx = x1 + a * ux, my = y1 + a * uy;
    double p1x = mx + h * uy, p1y = my - h * ux;
    double p2x = mx - h * uy, p2y = my + h * ux;
    // lcp's order along the chord: smaller x first, smaller y first when the
    // chord (10 units along the left normal) is vertical.
    bool vertical = sg(-10 * uy, cp) == 0;
    if (vertical ? p2y < p1y : p2x < p1x) {
        Swap_double(&p1x, &p2x);
        Swap_double(&p1y, &p2y);
    }
    if (!geo_finite(p1x, p1y, p2x, p2y)) {
        g->code = 0;
        return 0;
    }
    g->sx[1] = p1x;
    g->sy[1] = p1y;
    g->sx[2] = p2x;
    g->sy[2] = p2y;
    g->code = 2;
    return 1;
}

int LCP1(GEO_DATA *g) {
    double rx = g->sx[4], ry = g->sy[4];
    lcp(g);
    if (g->code == 0) return 0;
    if (g->code == 1) return 1;
    double dA = point_distance(rx, ry, g->sx[2], g->sy[2]);
    double dB = point_distance(rx, ry, g->sx[3], g->sy[3]);
    if (dB > dA) {
        clear_point(g, 3);
    } else if (dA > dB) {
        g->sx[2] = g->sx[3];
        g->sy[2] = g->sy[3];
        clear_point(g, 3);
    }
    g->code = 1;
    return 1;
}

int CCP1(GEO_DATA *g) {
    double r1x = g->sx[1], r1y = g->sy[1], r2x = g->sx[2], r2y = g->sy[2];
    ccp(g);
    if (g->code == 0) {
        clear_point(g, 2);
        return 0;
    }
    if (g->code == 1) return 1;
    double dA = point_distance(r1x, r1y, g->sx[1], g->sy[1]);
    double dB = point_distance(r2x, r2y, g->sx[2], g->sy[2]);
    if (dA > dB) {
        g->sx[1] = g->sx[2];
        g->sy[1] = g->sy[2];
    }
    clear_point(g, 2);
    g->code = 1;
    return 1;
}

int ChkPointCircleSide(GEO_DATA *g) {
    const int cc = calcu_digits;
    double d = sg(point_distance(g->sx[1], g->sy[1], g->cx[1], g->cy[1]), cc);
    double r = sg(g->r[1], cc);
    if (r == d)
        g->code = 0;
    else if (r > d)
        g->code = 1;
    else
        g->code = 2;
    return 1;
}

int ChkPointLineSide(GEO_DATA *g) {
    const int cc = calcu_digits;
    g->code = 0;
    double fx, fy;
    line_foot(g->sx[1], g->sy[1], g->ex[1], g->ey[1], g->sx[2], g->sy[2], &fx, &fy);
    if (g->sx[2] == fx && g->sy[2] == fy) {
        g->code = 3;
        return 1;
    }
    GEO_DATA s = *g;
    double f = dir(&s, g->sx[1], g->sy[1], g->ex[1], g->ey[1]);
    double h = dir(&s, fx, fy, g->sx[2], g->sy[2]);
    double m = f + 90;
    if (m >= 360) m -= 360;
    double sh = sg(h, cc), sm = sg(m, cc);
    g->code = (sh + 1 >= sm && sm >= sh - 1) ? 2 : 1;
    return 1;
}

namespace {

// Directions rounded to `digits` agree; 360 and 0 are the same direction.
bool same_direction(double a, double b, int digits) {
    double ra = sg(a, digits), rb = sg(b, digits);
    return ra == rb || fabs(ra - rb) == 360;
}

// X lies on segment i of `g` by Act_llp's test.
bool on_segment_llp(const GEO_DATA *g, int i, double x, double y) {
    GEO_DATA s;
    s.angle = 0;
    double a1 = dir(&s, g->sx[i], g->sy[i], g->ex[i], g->ey[i]);
    double a2 = dir(&s, g->sx[i], g->sy[i], x, y);
    if (!same_direction(a1, a2, 2)) return false;
    return point_distance(g->sx[i], g->sy[i], g->ex[i], g->ey[i]) >=
           point_distance(g->sx[i], g->sy[i], x, y);
}

// (x, y) lies on line 1 of `g` as a segment, by Act_lcp's test.
bool on_segment(const GEO_DATA *g, double x, double y) {
    const int cp = compa_digits;
    if (sg(x, cp) == sg(g->sx[1], cp) && sg(y, cp) == sg(g->sy[1], cp)) return true;
    double a1 = dir(g->sx[1], g->sy[1], g->ex[1], g->ey[1]);
    double a2 = dir(g->sx[1], g->sy[1], x, y);
    double diff = fabs(a1 - a2);
    if (!(diff <= 1 || diff >= 359)) return false;
    return sg(point_distance(g->sx[1], g->sy[1], x, y), cp) <=
           sg(point_distance(g->sx[1], g->sy[1], g->ex[1], g->ey[1]), cp);
}

// (x, y) lies on the arc of centre (cx, cy) running counter-clockwise from
// the direction of (ax, ay) to that of (bx, by); equal directions mean the
// whole circle.
bool on_arc(double cx, double cy, double ax, double ay, double bx, double by, double x, double y) {
    const int cp = compa_digits;
    double s = sg(dir(cx, cy, ax, ay), cp);
    double e = sg(dir(cx, cy, bx, by), cp);
    double a = sg(dir(cx, cy, x, y), cp);
    if (s == e) return true;
    if (s < e) return s <= a && a <= e;
    return a >= s || a <= e;
}

}  // namespace

int Act_llp(GEO_DATA *g) {
    GEO_DATA c = *g;
    llp(&c);
    *g = c;
    if (g->code == 0) return 0;
    double x = g->sx[3], y = g->sy[3];
    if (!on_segment_llp(g, 1, x, y)) return 0;
    return on_segment_llp(g, 2, x, y) ? 1 : 0;
}

int Act_lcp(GEO_DATA *g) {
    GEO_DATA c = *g;
    lcp(&c);
    *g = c;
    int mask = 0;
    for (int k = 0; k < g->code && k < 2; k++) {
        double x = g->sx[2 + k], y = g->sy[2 + k];
        if (on_segment(g, x, y) &&
            on_arc(g->cx[1], g->cy[1], g->sx[4], g->sy[4], g->ex[4], g->ey[4], x, y))
            mask |= 1 << k;
    }
    return mask;
}

int Act_ccp(GEO_DATA *g) {
    GEO_DATA c = *g;
    ccp(&c);
    g->sx[1] = c.sx[1];
    g->sy[1] = c.sy[1];
    g->sx[2] = c.sx[2];
    g->sy[2] = c.sy[2];
    g->code = c.code;
    int mask = 0;
    for (int k = 0; k < g->code && k < 2; k++) {
        double x = g->sx[1 + k], y = g->sy[1 + k];
        if (on_arc(g->cx[1], g->cy[1], g->sx[3], g->sy[3], g->ex[3], g->ey[3], x, y) &&
            on_arc(g->cx[2], g->cy[2], g->sx[4], g->sy[4], g->ex[4], g->ey[4], x, y))
            mask |= 1 << k;
    }
    return mask;
}
