// The circle through three points and the circles touching three lines.
#include <cmath>

#include "database/diag.h"
#include "database/i18n.h"
#include "geometry/circles.h"
#include "geometry/tangent.h"

namespace {

double sq_dist(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

void set_line(GEO_DATA *g, int i, double x1, double y1, double x2, double y2) {
    g->sx[i] = x1;
    g->sy[i] = y1;
    g->ex[i] = x2;
    g->ey[i] = y2;
}

// Exchanges two whole lines in the caller's data, not in a copy.
void swap_lines(GEO_DATA *g, int i, int j) {
    Swap_double(&g->sx[i], &g->sx[j]);
    Swap_double(&g->sy[i], &g->sy[j]);
    Swap_double(&g->ex[i], &g->ex[j]);
    Swap_double(&g->ey[i], &g->ey[j]);
}

// Crossing of the lines (a) and (b), each {x1, y1, x2, y2}.
bool cross(const double a[4], const double b[4], double *x, double *y) {
    // llp works on a scratch record and leaves the crossing in slot 3; x and y stay untouched when
    // there is none.
    GEO_DATA c{};
    set_line(&c, 1, a[0], a[1], a[2], a[3]);
    set_line(&c, 2, b[0], b[1], b[2], b[3]);
    llp(&c);
    if (c.code == 0) return false;
    *x = c.sx[3];
    *y = c.sy[3];
    return true;
}

// Bisector of the two-point lines P->Q and R->S, into b.
bool bisector(double px, double py, double qx, double qy, double rx, double ry, double sx,
              double sy, double b[4]) {
    // The sense of both lines matters, because lll takes the mean of their directions. Directions
    // 0 and 60 give 30, but with the second line reversed, 0 and 240 give 120, the other bisector
    // at right angles.
    GEO_DATA c{};
    set_line(&c, 1, px, py, qx, qy);
    set_line(&c, 2, rx, ry, sx, sy);
    lll(&c);
    if (c.code != 1) return false;
    b[0] = c.sx[3];
    b[1] = c.sy[3];
    b[2] = c.ex[3];
    b[3] = c.ey[3];
    return true;
}

// Direction without its sense: 225 becomes 45, so parallel lines drawn in opposite senses compare
// equal.
double folded(const GEO_DATA *g, int i) {
    double a = line_angle(g->sx[i], g->sy[i], g->ex[i], g->ey[i], 0);
    if (a >= 180) a -= 180;
    return a;
}

}  // namespace

// Puts the circle into slot 1 and returns 1; on 0 nothing in g has changed. Unlike lllc it does
// not set code.
int pppc(GEO_DATA *g) {
    double x1 = g->sx[1], y1 = g->sy[1], x2 = g->sx[2], y2 = g->sy[2];
    double x3 = g->sx[3], y3 = g->sy[3];
    // The distances are squared, so 1e-6 means points closer than 0.001.
    if (sq_dist(x1, y1, x2, y2) < 1e-6 || sq_dist(x2, y2, x3, y3) < 1e-6 ||
        sq_dist(x1, y1, x3, y3) < 1e-6) {
        diag_printf("%s", _("Circle from three points : Error : Identical Point"));
        return 0;
    }
    double dx12 = x2 - x1, dy12 = y2 - y1, dx23 = x3 - x2, dy23 = y3 - y2;
    // Cross product of the two chords. Dividing it by both lengths gives the sine of the angle
    // between them, so the test below does not depend on the size of the drawing.
    double o = dx12 * dy23 - dy12 * dx23;
    if (fabs(o) <= 1e-12 * hypot(dx12, dy12) * hypot(dx23, dy23)) {
        diag_printf("%s", _("Circle from three points : Error : Points on one line"));
        return 0;
    }
    // The centre lies on the perpendicular bisectors of both chords, two linear equations solved
    // by determinants. For (0,0), (2,0), (2,2): o = 4, a = -2, m = -2, and the centre is (1, 1).
    double a = -(y2 + dy23 / 2) * dy23 - dx23 * (x2 + dx23 / 2);
    double m = -(y1 + dy12 / 2) * dy12 - dx12 * (x1 + dx12 / 2);
    double cx = (dy12 * a - dy23 * m) / o;
    double cy = (dx23 * m - dx12 * a) / o;
    double r = point_distance(cx, cy, x1, y1);
    if (!geo_finite(cx, cy, r)) return 0;  // overflowing coordinates
    g->cx[1] = cx;
    g->cy[1] = cy;
    g->r[1] = r;
    return 1;
}

// Returns 1 with two circles when just two lines are parallel, or four when none are; 0 when all
// three are parallel, -1 for other failures. Code holds the number of circles.
int lllc(GEO_DATA *g) {
    const int cp = compa_digits;
    for (int i = 1; i <= 3; i++) {
        if (!geo_finite(g->sx[i], g->sy[i], g->ex[i], g->ey[i])) {
            g->code = 0;
            return -1;
        }
    }
    double a1 = sg(folded(g, 1), cp), a2 = sg(folded(g, 2), cp), a3 = sg(folded(g, 3), cp);
    if (a1 == a2 && a2 == a3) {
        g->code = 0;
        return 0;
    }
    if (a1 == a2 || a1 == a3 || a2 == a3) {
        // Brings the parallel pair into slots 1 and 2 and the crossing line into 3. The caller's
        // lines stay reordered afterwards.
        if (a1 == a3)
            swap_lines(g, 2, 3);
        else if (a2 == a3)
            swap_lines(g, 1, 3);
        double fx, fy;
        // The gap w between the parallels is the diameter, and the centres lie on the line midway.
        // For parallels at y = 0 and y = 10, that line is y = 5 and the radius 5.
        line_foot(g->sx[2], g->sy[2], g->ex[2], g->ey[2], g->sx[1], g->sy[1], &fx, &fy);
        double w = point_distance(g->sx[1], g->sy[1], fx, fy);
        double mx = (g->sx[1] + fx) / 2, my = (g->sy[1] + fy) / 2;
        double mid[4] = {mx, my, 0, 0};
        polar_point(mx, my, folded(g, 1), 50, &mid[2], &mid[3]);
        GEO_DATA s{};
        set_line(&s, 1, g->sx[3], g->sy[3], g->ex[3], g->ey[3]);
        s.l = w / 2;
        lo(&s);
        double left[4] = {s.sx[2], s.sy[2], s.ex[2], s.ey[2]};
        double right[4] = {s.sx[3], s.sy[3], s.ex[3], s.ey[3]};
        double c1x, c1y, c2x, c2y;
        // Written as !(w > 0) so that a NaN is refused along with coinciding parallels.
        if (!(w > 0) || !cross(left, mid, &c1x, &c1y) || !cross(right, mid, &c2x, &c2y) ||
            !geo_finite(c1x, c1y, c2x, c2y)) {
            g->code = 0;
            return -1;
        }
        g->cx[1] = c1x;
        g->cy[1] = c1y;
        g->cx[2] = c2x;
        g->cy[2] = c2y;
        g->r[1] = g->r[2] = w / 2;
        g->code = 2;
        return 1;
    }

    double L[4][4];
    for (int i = 1; i <= 3; i++) {
        L[i][0] = g->sx[i];
        L[i][1] = g->sy[i];
        L[i][2] = g->ex[i];
        L[i][3] = g->ey[i];
    }
    double Ax, Ay, Bx, By, Cx, Cy;
    if (!cross(L[1], L[2], &Ax, &Ay) || !cross(L[2], L[3], &Bx, &By) ||
        !cross(L[3], L[1], &Cx, &Cy)) {
        g->code = 0;
        return -1;
    }
    auto same = [cp](double p, double q) { return sg(p, cp) == sg(q, cp); };
    // Three lines through one point enclose no triangle.
    if (same(Ax, Bx) && same(Bx, Cx) && same(Ay, By) && same(By, Cy)) {
        g->code = 0;
        return -1;
    }
    // The two bisector pairs of each circle, as lines between vertices.
    struct Pair {
        // Rays leaving the same vertex give its inner bisector; a line arriving and one leaving
        // give the outer one. The first entry thus yields the inscribed circle, the others the
        // circles outside sides AB, BC and CA.
        double p[8], q[8];
    } pairs[4] = {
        {{Ax, Ay, Bx, By, Ax, Ay, Cx, Cy}, {Bx, By, Ax, Ay, Bx, By, Cx, Cy}},
        {{Cx, Cy, Ax, Ay, Ax, Ay, Bx, By}, {Cx, Cy, Bx, By, Bx, By, Ax, Ay}},
        {{Ax, Ay, Bx, By, Bx, By, Cx, Cy}, {Ax, Ay, Cx, Cy, Cx, Cy, Bx, By}},
        {{Bx, By, Cx, Cy, Cx, Cy, Ax, Ay}, {Bx, By, Ax, Ay, Ax, Ay, Cx, Cy}},
    };
    // Results are collected here first, so that a failure at a later circle leaves the circles in
    // g unwritten.
    double cx[4], cy[4], rr[4];
    for (int k = 0; k < 4; k++) {
        const double *p = pairs[k].p, *q = pairs[k].q;
        double b1[4], b2[4];
        if (!bisector(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], b1) ||
            !bisector(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], b2) ||
            !cross(b1, b2, &cx[k], &cy[k])) {
            g->code = 0;
            return -1;
        }
        double fx, fy;
        line_foot(g->sx[1], g->sy[1], g->ex[1], g->ey[1], cx[k], cy[k], &fx, &fy);
        rr[k] = point_distance(cx[k], cy[k], fx, fy);
        if (!geo_finite(cx[k], cy[k], rr[k])) {
            g->code = 0;
            return -1;
        }
    }
    for (int k = 0; k < 4; k++) {
        g->cx[1 + k] = cx[k];
        g->cy[1 + k] = cy[k];
        g->r[1 + k] = rr[k];
    }
    g->code = 4;
    return 1;
}
