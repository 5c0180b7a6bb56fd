// Ellipse measures, points at angles, in/on tests, tangents and line crossings.
#include "geometry/ellipse.h"

#include <cmath>

#include "geometry/transform.h"

namespace {

// Squaring overflows before the length does: DX 3e200 with DY 4e200 makes the sum of squares
// infinite, while hypot still gives 5e200.
double axis_a(const ELLIPSE &e) {
    double a = sqrt(e.DX * e.DX + e.DY * e.DY);
    if (!std::isfinite(a)) a = std::hypot(e.DX, e.DY);
    return a;
}

double inclination(const ELLIPSE &e) {
    GEO_DATA g;
    g.sx[1] = 0;
    g.sy[1] = 0;
    g.ex[1] = e.DX;
    g.ey[1] = e.DY;
    g.angle = 0;  // a zero axis has no direction
    la(&g);
    double a = g.angle;
    angle_check(&a);
    return a;
}

// World point -> own frame: moved by minus the centre, turned by -phi.
void to_own(const ELLIPSE &e, double phi, double *x, double *y) {
    // The move has to come first, because the turn is about the origin and the centre must already
    // lie there; to_world undoes the steps in reverse.
    parallel(x, y, -e.CX, -e.CY);
    rotation(x, y, 0, 0, -phi);
}

// Own frame -> world: turned by phi, moved by the centre.
void to_world(const ELLIPSE &e, double phi, double *x, double *y) {
    rotation(x, y, 0, 0, phi);
    parallel(x, y, e.CX, e.CY);
}

// Tangent points from (x0, y0) in the own frame, for any point outside:
// written with the unit direction of the point in the frame where the
// ellipse is the unit circle, so that nothing cancels or overflows.
void touching_points(double a, double b, double x0, double y0, double *u1, double *v1, double *u2,
                     double *v2) {
    // Dividing by a and b maps the ellipse to the unit circle, where the touching points lie on
    // either side of the point's direction at an angle whose cosine is q. With a = 5, b = 3 and
    // the point (10, 0), q is 0.5 and r about 0.866, giving (2.5, -2.598) and (2.5, 2.598).
    double X = x0 / a, Y = y0 / b;
    double rho = std::hypot(X, Y);
    // Rounding can leave rho at or just below 1 for a point judged outside; q = 1 then makes r 0
    // instead of the root of a negative number.
    double q = rho > 1 ? 1 / rho : 1;
    double cx = X / rho, cy = Y / rho;
    double r = sqrt(1 - q * q);
    double s = Y < 0 ? -1 : 1;  // the first point has the larger x
    *u1 = a * (cx * q + s * cy * r);
    *v1 = b * (cy * q - s * cx * r);
    *u2 = a * (cx * q - s * cy * r);
    *v2 = b * (cy * q + s * cx * r);
}

}  // namespace

int ellipse_check(const ELLIPSE *e) {
    if (!e || !(e->K > 0 && e->K <= 1)) return 0;
    double a = axis_a(*e);
    if (!(a > 0) || !std::isfinite(a) || !geo_finite(e->CX, e->CY)) return 0;
    return 1;
}

double get_ellipse_a(ELLIPSE e) {
    return axis_a(e);
}

double get_ellipse_b(ELLIPSE e) {
    if (!ellipse_check(&e)) return 0;
    return axis_a(e) * e.K;
}

double get_ellipse_angle(ELLIPSE e) {
    return inclination(e);
}

int get_ellipse_focus(ELLIPSE e, VERTEX *f1, VERTEX *f2) {
    if (!ellipse_check(&e)) return 0;
    double a = axis_a(e), b = a * e.K, phi = inclination(e);
    // K is at most 1, so the radicand is not negative: a = 5 and b = 3 give c = 4, and a circle
    // gives 0. If a * a overflows, the finiteness test below fails before f1 or f2 is written.
    double c = sqrt(a * a - b * b);
    double x1 = e.CX - c, y1 = e.CY, x2 = e.CX + c, y2 = e.CY;
    rotation(&x1, &y1, e.CX, e.CY, phi);
    rotation(&x2, &y2, e.CX, e.CY, phi);
    if (!geo_finite(x1, y1) || !geo_finite(x2, y2)) return 0;
    f1->x = x1;
    f1->y = y1;
    f2->x = x2;
    f2->y = y2;
    return 1;
}

double get_ellipse_angle_from_point(ELLIPSE e, VERTEX p) {
    double x = p.x, y = p.y;
    rotation(&x, &y, e.CX, e.CY, -inclination(e));
    double a = line_angle(e.CX, e.CY, x, y, 0);
    angle_check(&a);
    return a;
}

int get_ellipse_point_from_angle(ELLIPSE e, double angle, VERTEX *v) {
    if (!ellipse_check(&e) || !std::isfinite(angle)) return 0;
    if (sg(angle, 3) == 360) angle = 0;
    double phi = inclination(e);
    ELLIPSE flat = e;  // the same ellipse, not inclined
    flat.DX = axis_a(e);
    flat.DY = 0;
    GEO_DATA g;
    g.sx[1] = e.CX;
    g.sy[1] = e.CY;
    g.angle = angle;
    // Only the direction matters, since lep treats the line as infinite and so meets the ellipse
    // on both sides of the centre.
    g.l = 50;
    pap(&g);
    lep(&g, flat, 10);
    for (int k = 2; k < 2 + g.code; ++k) {
        double d = line_angle(e.CX, e.CY, g.sx[k], g.sy[k], NAN);
        // Keeps the crossing on the asked side; the opposite one is 180 degrees off. An angle of
        // 400 finds neither, as the crossing at 40 differs from it by 360.
        if (std::fabs(d - angle) < 1) {
            double x = g.sx[k], y = g.sy[k];
            rotation(&x, &y, e.CX, e.CY, phi);
            if (!geo_finite(x, y)) return 0;
            v->x = x;
            v->y = y;
            return 1;
        }
    }
    return 0;
}

int get_ellipse_se_point(ELLIPSE e, VERTEX *start, VERTEX *end) {
    if (!ellipse_check(&e)) return 0;
    double a = axis_a(e), b = a * e.K, phi = inclination(e);
    // SA is a parametric angle here, so the point is in general seen from the centre at another
    // angle: a = 5, b = 3 and SA = 45 give about (3.54, 2.12), at about 31 degrees.
    double sx = a * cos(degrad(e.SA)), sy = b * sin(degrad(e.SA));
    double ex = a * cos(degrad(e.EA)), ey = b * sin(degrad(e.EA));
    to_world(e, phi, &sx, &sy);
    to_world(e, phi, &ex, &ey);
    if (!geo_finite(sx, sy) || !geo_finite(ex, ey)) return 0;
    start->x = sg(sx, calcu_digits);
    start->y = sg(sy, calcu_digits);
    end->x = sg(ex, calcu_digits);
    end->y = sg(ey, calcu_digits);
    return 1;
}

int point_in_ellipse(ELLIPSE *e, double x, double y, double t) {
    VERTEX f1, f2;
    if (!get_ellipse_focus(*e, &f1, &f2)) return 0;
    double s = point_distance(x, y, f1.x, f1.y) + point_distance(x, y, f2.x, f2.y);
    double a2 = 2 * axis_a(*e);
    // t bounds the sum of the focal distances, not the distance to the curve: past the end of the
    // major axis, a step of d adds 2d. Tested first, so the band wins over inside and outside.
    if (a2 - t < s && s < a2 + t) return 3;
    if (s < a2) return 1;
    if (s > a2) return 2;
    return 0;
}

int point_on_ellipse(ELLIPSE *e, double x, double y) {
    if (point_in_ellipse(e, x, y, 1e-6) != 3) return 0;
    VERTEX p{};
    p.x = x;
    p.y = y;
    double psi = get_ellipse_angle_from_point(*e, p);
    // Both ends are excluded. An arc from 350 to 10 passes through 0, so the second form joins its
    // conditions with "or": 5 is on it, 180 is not.
    if (e->EA > e->SA) return e->SA < psi && psi < e->EA ? 1 : 0;
    if (e->SA > e->EA) return psi > e->SA || psi < e->EA ? 1 : 0;
    return 0;
}

int pel(GEO_DATA *g, ELLIPSE e) {
    double px = g->sx[1], py = g->sy[1];
    if (!ellipse_check(&e) || !geo_finite(px, py)) {
        g->code = 0;
        return 0;
    }
    int side = point_in_ellipse(&e, px, py, 1e-7);
    if (side == 1) {
        g->code = 0;
        return 0;
    }
    if (side == 3) {
        g->ex[1] = px;
        g->ey[1] = py;
        g->code = 1;
        return 1;
    }
    double a = axis_a(e), b = a * e.K, phi = inclination(e);
    double x0 = px, y0 = py;
    to_own(e, phi, &x0, &y0);
    double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    bool done = false;
    if (y0 != 0) {
        // The touching points on the polar line x x0 / a^2 + y y0 / b^2 = 1.
        double a2 = a * a, b2 = b * b;
        // Solving the polar line for y and putting it into the ellipse gives A x^2 + B x + C = 0.
        // For a = 5, b = 3 and the point (0, 5), D is 0.1024, so u1 = 4 and v1 = 1.8.
        double A = 1 / a2 + b2 * x0 * x0 / (a2 * a2 * y0 * y0);
        double B = -2 * b2 * x0 / (a2 * y0 * y0);
        double C = b2 / (y0 * y0) - 1;
        double D = B * B - 4 * A * C;
        // Near the major axis line B^2 and 4AC nearly cancel; the direct form
        // below is used there instead.
        if (std::isfinite(D) && D > 0 && D > 1e-4 * B * B) {
            u1 = (-B + sqrt(D)) / (2 * A);
            u2 = (-B - sqrt(D)) / (2 * A);
            v1 = b2 * (1 - u1 * x0 / a2) / y0;
            v2 = b2 * (1 - u2 * x0 / a2) / y0;
            done = geo_finite(u1, v1) && geo_finite(u2, v2);
        }
    }
    if (!done) touching_points(a, b, x0, y0, &u1, &v1, &u2, &v2);
    to_world(e, phi, &u1, &v1);
    to_world(e, phi, &u2, &v2);
    if (!geo_finite(u1, v1) || !geo_finite(u2, v2)) {
        g->code = 0;
        return 0;
    }
    g->ex[1] = u1;
    g->ey[1] = v1;
    g->ex[2] = u2;
    g->ey[2] = v2;
    g->code = 2;
    return 2;
}

int lep(GEO_DATA *g, ELLIPSE e, int n) {
    if (!ellipse_check(&e)) {
        g->code = 0;
        return 0;
    }
    // This one tolerance serves both the lengths and the discriminant below; a larger n demands a
    // closer touch before two crossings count as one.
    double eps = pow(10.0, -n);
    double a = axis_a(e), b = a * e.K, phi = inclination(e);
    double x1 = g->sx[1], y1 = g->sy[1], x2 = g->ex[1], y2 = g->ey[1];
    to_own(e, phi, &x1, &y1);
    to_own(e, phi, &x2, &y2);
    double px[2], py[2];
    int count = 0;
    auto put = [&](double x, double y) {
        px[count] = x;
        py[count] = y;
        ++count;
    };
    // An upright line is handled apart because the general case divides by x2 - x1. Two equal
    // points also land here.
    if (x1 - eps < x2 && x2 < x1 + eps) {  // vertical
        if (std::fabs(x1 + a) < eps) {
            put(-a, 0);
        } else if (std::fabs(x1 - a) < eps) {
            put(a, 0);
        } else if (-a < x1 && x1 < a) {
            double t = acos(x1 / a);
            put(x1, b * sin(t));
            put(x1, -b * sin(t));
        }
    } else if (y1 - eps < y2 && y2 < y1 + eps) {  // horizontal
        if (std::fabs(y1 + b) < eps) {
            put(0, -b);
        } else if (std::fabs(y1 - b) < eps) {
            put(0, b);
        } else if (-b < y1 && y1 < b) {
            double t = asin(y1 / b);
            put(a * cos(t), y1);
            put(-a * cos(t), y1);
        }
    } else {
        double m = (y2 - y1) / (x2 - x1);
        double c = y1 - m * x1;
        double A = 1 / (a * a) + m * m / (b * b);
        double B = 2 * m * c / (b * b);
        double C = c * c / (b * b) - 1;
        double D = B * B - 4 * A * C;
        // A discriminant within eps of 0 counts as touching: one point midway between the roots,
        // and no root of a slightly negative D.
        if (-eps < D && D < eps) {
            double x = -B / (2 * A);
            put(x, m * x + c);
        } else if (D >= eps) {
            double xa = (-B - sqrt(D)) / (2 * A), xb = (-B + sqrt(D)) / (2 * A);
            put(xa, m * xa + c);
            put(xb, m * xb + c);
        }
    }
    for (int k = 0; k < count; ++k) {
        to_world(e, phi, &px[k], &py[k]);
        // One point that is not finite drops both; a count of 0 also ends this loop and keeps the
        // next from writing.
        if (!geo_finite(px[k], py[k])) count = 0;
    }
    for (int k = 0; k < count; ++k) {
        // Index 1 holds the line's start, so crossings go to 2 and 3. Slots beyond code keep their
        // old values.
        g->sx[2 + k] = px[k];
        g->sy[2 + k] = py[k];
    }
    g->code = count;
    return count;
}

int ellipse_tangent(GEO_DATA *g, ELLIPSE e, double t) {
    if (!ellipse_check(&e) || !std::isfinite(t)) {
        g->code = 0;
        return 0;
    }
    double a = axis_a(e), b = a * e.K, phi = inclination(e);
    double x1, y1, x2, y2;
    // At the ends of the major axis the tangent is upright and the general formula would divide by
    // a y of nearly 0, so the second point is set directly.
    if (-0.0001 < t && t < 0.0001) {
        x1 = a, y1 = 0, x2 = a, y2 = 100;
    } else if (179.9999 < t && t < 180.0001) {
        x1 = -a, y1 = 0, x2 = -a, y2 = -100;
    } else {
        double r = degrad(t);
        double x = a * cos(r), y = b * sin(r);
        x1 = x, y1 = y;
        x2 = x + 100;
        y2 = (b * b / y) * (1 - x * (x + 100) / (a * a));
    }
    if (phi != 0) {
        rotation(&x1, &y1, 0, 0, phi);
        rotation(&x2, &y2, 0, 0, phi);
    }
    parallel(&x1, &y1, e.CX, e.CY);
    parallel(&x2, &y2, e.CX, e.CY);
    if (!geo_finite(x1, y1) || !geo_finite(x2, y2)) {
        g->code = 0;
        return 0;
    }
    g->sx[1] = x1;
    g->sy[1] = y1;
    g->ex[1] = x2;
    g->ey[1] = y2;
    g->code = 1;
    return 1;
}

int cc_check(GEO_DATA *g) {
    const int cp = compa_digits;
    // Rounding first makes the equality tests for touching usable. With radii 5 and 2 the limits
    // are 7 and 3: distance 8 gives 1, 7 gives 2, 5 gives 3, 3 gives 4, and 1 gives 5 if l is
    // positive.
    double d = sg(point_distance(g->cx[1], g->cy[1], g->cx[2], g->cy[2]), cp);
    double s = sg(g->r[1] + g->r[2], cp);
    // The difference keeps its sign, so classes 4 and 5 need a circle 1 that is not smaller than
    // circle 2.
    double df = sg(g->r[1] - g->r[2], cp);
    int c = 0;
    if (d > s)
        c = 1;
    else if (d == s)
        c = 2;
    else if (df < d && d < s)
        c = 3;
    else if (d == df)
        c = 4;
    else if (d < df && sg(g->l, cp) > 0)
        c = 5;
    g->code = c;
    return c;
}

// ---- sampled ellipses ----------------------------------------------------

namespace {

double chord_step(double step) {
    if (!std::isfinite(step) || step <= 0) return 1;
    return step < ELLIPSE_STEP_MIN ? ELLIPSE_STEP_MIN : step;
}

void add_point(const ELLIPSE &e, double angle, std::vector<VERTEX> *out) {
    VERTEX v{};
    if (get_ellipse_point_from_angle(e, angle, &v)) out->push_back(v);
}

}  // namespace

int ellipse_arc_points(ELLIPSE e, double a0, double a1, double step, std::vector<VERTEX> *out) {
    out->clear();
    if (!ellipse_check(&e) || !std::isfinite(a0) || !std::isfinite(a1) || !(a1 > a0)) return 0;
    double d = chord_step(step);
    const int most = static_cast<int>(360 / ELLIPSE_STEP_MIN) + 1;  // angles beyond 0..360
    for (int k = 0; k <= most; ++k) {
        // Multiplying by k keeps rounding errors from adding up. From 0 to 10 by 4 the loop yields
        // 0, 4 and 8; the end is added after it.
        double g = k == 0 ? a0 : a0 + k * d;
        if (!(g < a1)) break;
        add_point(e, g, out);
    }
    add_point(e, a1, out);
    return static_cast<int>(out->size());
}

int ellipse_points(ELLIPSE e, double step, std::vector<VERTEX> *out) {
    out->clear();
    double sa = e.SA, ea = e.EA;
    if (!angle_check(&sa) || !angle_check(&ea)) return 0;
    if (ea > sa) return ellipse_arc_points(e, sa, ea, step, out);
    if (ea == sa) return 0;
    ellipse_arc_points(e, sa, 360, step, out);
    std::vector<VERTEX> rest;
    ellipse_arc_points(e, 0, ea, step, &rest);
    size_t k = 0;
    // The point at 360 is evaluated at angle 0, so exact comparison is enough. From 350 to 10 by 5
    // the runs give 350, 355, 360 and 0, 5, 10, which leaves five points.
    if (!out->empty() && !rest.empty() && rest[0].x == out->back().x && rest[0].y == out->back().y)
        k = 1;  // the point at 360 is the point at 0
    out->insert(out->end(), rest.begin() + k, rest.end());
    return static_cast<int>(out->size());
}
