// Basic point and line primitives on GEO_DATA.
#include <cmath>

#include "geometry/geo.h"

// Measures, moves, projects and intersects points and infinite lines, with angles in degrees. The
// GEO_DATA routines read fixed slots and write results to other fields of the same record, so
// callers must save whatever those fields held. Wrappers such as line_angle, point_distance,
// polar_point and line_foot load plain coordinates into a scratch record and hand back the result.
// Directions come from la and crossings from llp; plp combines both to drop a perpendicular, and
// pll builds on that foot.
double degrad(double deg) {
    return deg * 0.017453292519943278;
}
double raddeg(double rad) {
    return rad * 57.29577951308238;
}

// Slot 2 carries weights here, not coordinates: the point divides the segment in the ratio m : n.
// From (0, 0) to (10, 0) with m = 2 and n = 3 it is (4, 0). The sum m + n must not be zero.
int ppp(GEO_DATA *g) {
    double m = g->sx[2], n = g->ex[2];
    g->sx[3] = (n * g->sx[1] + m * g->ex[1]) / (m + n);
    g->sy[3] = (n * g->sy[1] + m * g->ey[1]) / (m + n);
    return 0;
}

// A negative l moves against the angle.
int pap(GEO_DATA *g) {
    double a = degrad(g->angle);
    g->ex[1] = g->sx[1] + g->l * cos(a);
    g->ey[1] = g->sy[1] + g->l * sin(a);
    return 0;
}

// Coincident points also report code 1, with l = 0.
int pp(GEO_DATA *g) {
    double dx = g->ex[1] - g->sx[1], dy = g->ey[1] - g->sy[1];
    g->l = sqrt(dx * dx + dy * dy);
    g->code = 1;
    return 0;
}

// Differences are rounded before the axis tests, so noise on a horizontal or vertical line still
// gives exactly 0, 90, 180 or 270. A successful angle lies in [0, 360).
int la(GEO_DATA *g) {
    double dx = sg(g->ex[1] - g->sx[1], calcu_digits);
    double dy = sg(g->ey[1] - g->sy[1], calcu_digits);
    double a;
    if (dx == 0 && dy > 0) {
        a = 90;
    } else if (dx == 0 && dy < 0) {
        a = 270;
    } else if (dx > 0 && dy == 0) {
        a = 0;
    } else if (dx < 0 && dy == 0) {
        a = 180;
    } else if (dx == 0 && dy == 0) {
        g->code = 0;  // no direction: the previous angle stays
        return 0;
    } else {
        // The absolute values give an acute angle, which the signs then place in its quadrant:
        // (-1, 1) gives 45 and then 135, (1, -1) gives 315.
        double t = raddeg(atan(fabs(dy) / fabs(dx)));
        if (dx > 0 && dy > 0)
            a = t;
        else if (dx < 0 && dy > 0)
            a = 180 - t;
        else if (dx < 0 && dy < 0)
            a = 180 + t;
        else
            a = 360 - t;
        // 360 - t can round to 360 for a tiny t, which must become 0 to stay in range.
        if (a < 0)
            a += 360;
        else if (a >= 360)
            a -= 360;
    }
    // Not-a-number or infinite differences have no direction either.
    if (!std::isfinite(a)) {
        g->code = 0;
        return 0;
    }
    g->angle = a;
    g->code = 1;
    return 0;
}

// la leaves the angle alone when it finds no direction, so loading the fallback first is enough to
// return it.
double line_angle(double x1, double y1, double x2, double y2, double fallback) {
    GEO_DATA s;
    s.sx[1] = x1;
    s.sy[1] = y1;
    s.ex[1] = x2;
    s.ey[1] = y2;
    s.angle = fallback;
    la(&s);
    return s.angle;
}

// The squares in pp can overflow to infinity for huge coordinates, so callers check the result for
// finiteness.
double point_distance(double x1, double y1, double x2, double y2) {
    GEO_DATA s;
    s.sx[1] = x1;
    s.sy[1] = y1;
    s.ex[1] = x2;
    s.ey[1] = y2;
    pp(&s);
    return s.l;
}

void polar_point(double x, double y, double angle, double l, double *ox, double *oy) {
    GEO_DATA s;
    s.sx[1] = x;
    s.sy[1] = y;
    s.angle = angle;
    s.l = l;
    pap(&s);
    *ox = s.ex[1];
    *oy = s.ey[1];
}

namespace {

// Left normal of the line (x1, y1) -> (x2, y2), as lla.
double left_normal(double x1, double y1, double x2, double y2) {
    // Adding 90 to directions of 270 and above leaves the range, hence the wrap: 270 becomes 0.
    double a = line_angle(x1, y1, x2, y2, 0) + 90;
    if (a < 0)
        a += 360;
    else if (a >= 360)
        a -= 360;
    return a;
}

}  // namespace

int lla(GEO_DATA *g) {
    g->angle = left_normal(g->sx[1], g->sy[1], g->ex[1], g->ey[1]);
    return 0;
}

// Both lines count as infinite. The crossing goes to slot 3, which stays untouched when code is 0.
int llp(GEO_DATA *g) {
    const int cp = compa_digits, cc = calcu_digits;
    double dx1 = g->ex[1] - g->sx[1], dy1 = g->ey[1] - g->sy[1];
    double dx2 = g->ex[2] - g->sx[2], dy2 = g->ey[2] - g->sy[2];
    bool vert1 = sg(dx1, cp) == 0, vert2 = sg(dx2, cp) == 0;
    double x, y;
    // One vertical and one horizontal line need no slope; the crossing is read from their
    // coordinates and rounded to calcu_digits.
    if (sg(g->sx[1], cp) == sg(g->ex[1], cp) && sg(g->sy[2], cp) == sg(g->ey[2], cp)) {
        x = sg(g->sx[1], cc);
        y = sg(g->sy[2], cc);
    } else if (sg(g->sx[2], cp) == sg(g->ex[2], cp) && sg(g->sy[1], cp) == sg(g->ey[1], cp)) {
        x = sg(g->sx[2], cc);
        y = sg(g->sy[1], cc);
    } else if (vert1) {
        // Two verticals have no single crossing, even when they coincide.
        if (vert2) {
            g->code = 0;
            return 0;
        }
        double m2 = dy2 / dx2;
        x = g->sx[1];
        y = g->sy[2] + m2 * (g->sx[1] - g->sx[2]);
    } else if (vert2) {
        double m1 = dy1 / dx1;
        x = g->sx[2];
        y = g->sy[1] + m1 * (g->sx[2] - g->sx[1]);
    } else {
        double m1 = dy1 / dx1, m2 = dy2 / dx2;
        double b1 = g->sy[1] - g->sx[1] * m1, b2 = g->sy[2] - g->sx[2] * m2;
        // Parallel also when the directions agree to 1e-9 of their lengths:
        // offset or turned copies of an oblique line differ in the last bits
        // of their slopes and would otherwise meet far away.
        double cross = dx1 * dy2 - dy1 * dx2;
        double tol = 1e-9 * hypot(dx1, dy1) * hypot(dx2, dy2);
        // The negated comparison also sends a not-a-number cross product to the no-crossing exit.
        // The slope test guards the division below.
        if (m1 - m2 == 0 || !(fabs(cross) > tol)) {
            g->code = 0;
            return 0;
        }
        // Equates b1 + m1 * x with b2 + m2 * x. For y = x and y = 4 - x this gives x = 4 / 2 = 2
        // and y = 2.
        x = (b2 - b1) / (m1 - m2);
        y = b1 + m1 * x;
    }
    // Lines of non-finite or overflowing coordinates have no usable crossing.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        g->code = 0;
        return 0;
    }
    g->sx[3] = x;
    g->sy[3] = y;
    g->code = 1;
    return 1;
}

int plp(GEO_DATA *g) {
    double phi = left_normal(g->sx[1], g->sy[1], g->ex[1], g->ey[1]);
    double hx, hy;
    polar_point(g->sx[2], g->sy[2], phi, 100, &hx, &hy);
    GEO_DATA s;
    s.sx[1] = g->sx[1];
    s.sy[1] = g->sy[1];
    s.ex[1] = g->ex[1];
    s.ey[1] = g->ey[1];
    s.sx[2] = g->sx[2];
    s.sy[2] = g->sy[2];
    s.ex[2] = hx;
    s.ey[2] = hy;
    // A line without direction (a point) has that point as its foot.
    s.sx[3] = g->sx[1];
    s.sy[3] = g->sy[1];
    // The result is not checked: without a crossing, slot 3 keeps the line start stored above.
    llp(&s);
    g->ex[2] = s.sx[3];
    g->ey[2] = s.sy[3];
    g->ex[3] = hx;
    g->ey[3] = hy;
    g->code = 1;
    return 1;
}

void line_foot(double x1, double y1, double x2, double y2, double px, double py, double *fx,
               double *fy) {
    GEO_DATA s;
    s.sx[1] = x1;
    s.sy[1] = y1;
    s.ex[1] = x2;
    s.ey[1] = y2;
    s.sx[2] = px;
    s.sy[2] = py;
    plp(&s);
    *fx = s.ex[2];
    *fy = s.ey[2];
}

int lo(GEO_DATA *g) {
    double x1 = g->sx[1], y1 = g->sy[1], x2 = g->ex[1], y2 = g->ey[1], l = g->l;
    double left = left_normal(x1, y1, x2, y2);
    double right = left_normal(x2, y2, x1, y1);
    polar_point(x1, y1, left, l, &g->sx[2], &g->sy[2]);
    polar_point(x2, y2, left, l, &g->ex[2], &g->ey[2]);
    polar_point(x1, y1, right, l, &g->sx[3], &g->sy[3]);
    polar_point(x2, y2, right, l, &g->ex[3], &g->ey[3]);
    return 0;
}

int pll(GEO_DATA *g) {
    double fx, fy;
    line_foot(g->sx[2], g->sy[2], g->ex[2], g->ey[2], g->sx[1], g->sy[1], &fx, &fy);
    double sx2 = g->sx[2], sy2 = g->sy[2], ex2 = g->ex[2], ey2 = g->ey[2];
    g->sx[3] = g->sx[1] - fx + sx2;
    g->sy[3] = g->sy[1] - fy + sy2;
    g->ex[3] = g->sx[1] - fx + ex2;
    g->ey[3] = g->sy[1] - fy + ey2;
    g->code = 1;
    return 0;
}

// Passing the current angle as fallback keeps it when the point is the centre.
int pa(GEO_DATA *g) {
    g->angle = line_angle(g->cx[1], g->cy[1], g->sx[1], g->sy[1], g->angle);
    return 0;
}

int Swap_double(double *a, double *b) {
    double t = *a;
    *a = *b;
    *b = t;
    return 1;
}
