// Ellipse measures, points at polar and parametric angles, in/on tests,
// tangents, line crossings and the sampled ellipse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/ellipse.h"
#include "geometry/transform.h"
#include "tests/geometry/geo_fixture.h"

namespace {

// It is also the x of that ellipse at y = 5, because 400 * (1 - 25 / 100) = 300, so the tangent
// and crossing rows use it too.
const double kR3 = 17.320508075688772;  // sqrt(300): the focal distance of 20 x 10
// From x^2 / 400 + x^2 / 100 = 1, which gives x^2 = 80.
const double kD = 8.94427190999916;     // sqrt(80): the ellipse 20 x 10 on y = x

// DX and DY lead from the centre to the end of the major axis, K is the minor axis over the major
// one, and SA and EA are degrees. Without the last two arguments the ellipse is whole.
ELLIPSE Ell(double cx, double cy, double dx, double dy, double k, double sa = 0, double ea = 360) {
    ELLIPSE e{};
    e.CX = cx;
    e.CY = cy;
    e.DX = dx;
    e.DY = dy;
    e.K = k;
    e.SA = sa;
    e.EA = ea;
    return e;
}

// Value of x^2/a^2 + y^2/b^2 in the own frame, 1 on the curve.
double Level(const ELLIPSE &e, double x, double y) {
    // Worked out here without the library, so a shared mistake cannot hide. The point is moved to
    // the centre and turned back by the direction of the major axis. For the flat ellipse (kD, kD)
    // gives 80 / 400 + 80 / 100 = 1. The major axis and K must not be 0, since both end up as
    // divisors.
    double a = std::hypot(e.DX, e.DY), b = a * e.K;
    double c = e.DX / a, s = e.DY / a;
    double dx = x - e.CX, dy = y - e.CY;
    double u = dx * c + dy * s, v = -dx * s + dy * c;
    return u * u / (a * a) + v * v / (b * b);
}

// Only slot 1 is filled; the memset makes the other fields 0, so a test that watches further slots
// sets its own marks after this call.
GEO_DATA Line(double sx, double sy, double ex, double ey) {
    GEO_DATA g;
    std::memset(&g, 0, sizeof g);
    g.sx[1] = sx;
    g.sy[1] = sy;
    g.ex[1] = ex;
    g.ey[1] = ey;
    return g;
}

// The world points come out of the transforms, on the calcu_digits grid.
::testing::AssertionResult OnGrid(double x, double y) {
    // Exact comparison is meant: rounding a number that is already rounded must give the same
    // number back. NaN is unequal to itself and fails too.
    if (x == sg(x, calcu_digits) && y == sg(y, calcu_digits)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") not rounded";
}

const ELLIPSE kFlat = Ell(0, 0, 20, 0, 0.5);     // a 20, b 10, not inclined
const ELLIPSE kUpright = Ell(0, 0, 0, 20, 0.5);  // the same turned by 90

// In the oblique row the axis (3, 4) gives a = 5 and b = 5 * 0.6 = 3, so the focal distance is 4
// and the foci lie 4 * (0.6, 0.8) = (2.4, 3.2) either side of (10, 20). The first focus is the one
// away from the major axis end. A circle has both on its centre.
TEST(EllipseMeasures, Table) {
    struct Case {
        const char *name;
        ELLIPSE e;
        double a, b, phi;
        VERTEX f1, f2;
    } cases[] = {
        {"flat", kFlat, 20, 10, 0, V(-kR3, 0), V(kR3, 0)},
        {"upright", kUpright, 20, 10, 90, V(0, -kR3), V(0, kR3)},
        {"circle", Ell(5, -3, 0, -4, 1), 4, 4, 270, V(5, -3), V(5, -3)},
        {"oblique, moved", Ell(10, 20, 3, 4, 0.6), 5, 3, 53.13010235415598, V(7.6, 16.8),
         V(12.4, 23.2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(get_ellipse_a(c.e), c.a);
        EXPECT_DOUBLE_EQ(get_ellipse_b(c.e), c.b);
        EXPECT_NEAR(get_ellipse_angle(c.e), c.phi, 1e-12);
        VERTEX f1{}, f2{};
        ASSERT_EQ(get_ellipse_focus(c.e, &f1, &f2), 1);
        EXPECT_NEAR(f1.x, c.f1.x, 1e-10);
        EXPECT_NEAR(f1.y, c.f1.y, 1e-10);
        EXPECT_NEAR(f2.x, c.f2.x, 1e-10);
        EXPECT_NEAR(f2.y, c.f2.y, 1e-10);
        // Rounded to calcu_digits by the turn.
        EXPECT_EQ(f1.x, sg(f1.x, 10));
    }
}

// The angle is counted from the major axis in the ellipse's own frame, so 0 on the upright ellipse
// is (0, 20). It is the polar angle of the point, not the parameter: 45 on the flat ellipse lies
// on y = x. A wanted point of (0, 0) marks a row whose position is checked only through the curve
// and the angle.
TEST(EllipseAngles, PolarAndParametric) {
    struct Case {
        const char *name;
        ELLIPSE e;
        double angle;
        int ok;
        VERTEX want;
    } cases[] = {
        {"upright at 0", kUpright, 0, 1, V(0, 20)},
        {"upright at 90", kUpright, 90, 1, V(-10, 0)},
        {"flat at 45: on the ray y = x", kFlat, 45, 1, V(kD, kD)},
        {"flat at 180", kFlat, 180, 1, V(-20, 0)},
        {"flat at 270", kFlat, 270, 1, V(0, -10)},
        {"flat at 359.5", kFlat, 359.5, 1, V(0, 0)},  // checked by its angle
        {"360 is 0", kFlat, 360, 1, V(20, 0)},
        {"within 0.0005 of 360 is 0", kFlat, 359.9996, 1, V(20, 0)},
        {"above 360 fails", kFlat, 360.5, 0, V(0, 0)},
        {"negative fails", kFlat, -10, 0, V(0, 0)},
        {"not finite fails", kFlat, kNaN, 0, V(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A mark no row can produce; a call that fails must leave it in place.
        VERTEX v = V(-999, -999);
        ASSERT_EQ(get_ellipse_point_from_angle(c.e, c.angle, &v), c.ok);
        if (!c.ok) {
            EXPECT_EQ(v.x, -999);  // untouched
            EXPECT_EQ(v.y, -999);
            continue;
        }
        EXPECT_NEAR(Level(c.e, v.x, v.y), 1, 1e-10);
        EXPECT_TRUE(OnGrid(v.x, v.y));
        if (c.want.x != 0 || c.want.y != 0) {
            EXPECT_NEAR(v.x, c.want.x, 1e-9);
            EXPECT_NEAR(v.y, c.want.y, 1e-9);
        }
        double back = get_ellipse_angle_from_point(c.e, v);
        // Angles that round to 360 at three decimals are taken as 0, so 359.9996 must come back as
        // 0 and not as itself.
        double want = sg(c.angle, 3) == 360 ? 0 : c.angle;
        EXPECT_NEAR(back, want, 1e-7);
    }

    // The arc ends are parametric: (a cos t, b sin t).
    VERTEX s{}, e{};
    // Parameter 45 gives (14.14, 7.07), whereas polar 45 on the same ellipse gives (8.94, 8.94).
    // At 180 the sine leaves a tiny remainder, which the rounding removes, so the end can be
    // compared exactly with (-20, 0).
    ASSERT_EQ(get_ellipse_se_point(Ell(0, 0, 20, 0, 0.5, 45, 180), &s, &e), 1);
    EXPECT_EQ(s.x, sg(20 * std::cos(degrad(45)), 10));
    EXPECT_EQ(s.y, sg(10 * std::sin(degrad(45)), 10));
    EXPECT_NEAR(s.x, 14.142135623730951, 1e-10);
    EXPECT_NEAR(s.y, 7.0710678118654755, 1e-10);
    EXPECT_EQ(e.x, -20);
    EXPECT_EQ(e.y, 0);
    ASSERT_EQ(get_ellipse_se_point(Ell(1, 2, 0, 20, 0.5, 90, 0), &s, &e), 1);
    EXPECT_EQ(s.x, -9);  // parametric 90 is the minor axis end, turned by 90
    EXPECT_EQ(s.y, 2);
    EXPECT_EQ(e.x, 1);
    EXPECT_EQ(e.y, 22);

    // Polar angle of points of an inclined, moved ellipse.
    ELLIPSE o = Ell(10, 20, 3, 4, 0.6);
    // The offset (3, 4) from the centre is the major axis itself, and (-4, 3) is that turned by
    // 90. The centre has no direction and is reported as 0.
    EXPECT_NEAR(get_ellipse_angle_from_point(o, V(13, 24)), 0, 1e-9);
    EXPECT_NEAR(get_ellipse_angle_from_point(o, V(6, 23)), 90, 1e-9);
    EXPECT_EQ(get_ellipse_angle_from_point(o, V(10, 20)), 0);  // the centre
}

// The result is 1 inside, 2 outside and 3 on the curve; 0 is kept for an ellipse that is not
// valid. The point (0, 10.01) misses the curve by 0.01 and still counts as on it with a tolerance
// of 0.1.
TEST(EllipseInOn, Table) {
    struct Case {
        const char *name;
        ELLIPSE e;
        double x, y, t;
        int in;
    } cases[] = {
        {"on the major end", kFlat, 20, 0, 1e-6, 3},
        {"centre inside", kFlat, 0, 0, 1e-6, 1},
        {"above outside", kFlat, 0, 11, 1e-6, 2},
        {"just outside, coarse tolerance", kFlat, 0, 10.01, 0.1, 3},
        {"on the turned ellipse", kUpright, 0, -20, 1e-6, 3},
        {"beside the turned ellipse", kUpright, 11, 0, 1e-6, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ELLIPSE e = c.e;
        EXPECT_EQ(point_in_ellipse(&e, c.x, c.y, c.t), c.in);
    }

    // An arc whose start is larger than its end runs through 0, so 270..90 holds 10 and 300 but
    // not 180. Equal ends hold nothing here, unlike the radius dimension, where they mean the full
    // circle.
    struct OnCase {
        const char *name;
        ELLIPSE e;
        double polar;  // point taken at this polar angle
        int on;
    } on_cases[] = {
        {"inside the arc", Ell(0, 0, 20, 0, 0.5, 0, 90), 45, 1},
        {"outside the arc", Ell(0, 0, 20, 0, 0.5, 0, 90), 135, 0},
        {"arc through 0, after", Ell(0, 0, 20, 0, 0.5, 270, 90), 10, 1},
        {"arc through 0, before", Ell(0, 0, 20, 0, 0.5, 270, 90), 300, 1},
        {"arc through 0, outside", Ell(0, 0, 20, 0, 0.5, 270, 90), 180, 0},
        {"empty arc", Ell(0, 0, 20, 0, 0.5, 30, 30), 10, 0},
        // SA and EA are polar angles in the own frame, also when inclined.
        {"inclined arc, inside", Ell(5, 5, 0, 20, 0.5, 0, 60), 30, 1},
        {"inclined arc, outside", Ell(5, 5, 0, 20, 0.5, 0, 60), 120, 0},
    };
    for (const OnCase &c : on_cases) {
        SCOPED_TRACE(c.name);
        VERTEX p{};
        ELLIPSE full = c.e;
        // Must succeed outside SA..EA too, since the rows at 135, 180 and 120 need a point that is
        // on the curve but not on the arc.
        ASSERT_EQ(get_ellipse_point_from_angle(full, c.polar, &p), 1);
        ELLIPSE e = c.e;
        EXPECT_EQ(point_on_ellipse(&e, p.x, p.y), c.on);
    }
    ELLIPSE e = kFlat;
    EXPECT_EQ(point_on_ellipse(&e, 0, 0), 0);  // not on the curve
}

// The touching points lie on the chord x * px / 400 + y * py / 100 = 1 of the flat ellipse: from
// (0, 20) that is y = 5, from (40, 0) it is x = 10. The point with the larger x in the own frame
// comes first. From (40, 1e-9) the chord tilts so that the lower point has the larger x by a hair,
// and the row exactly on the axis expects the same order.
TEST(EllipseTangents, FromAPoint) {
    struct Case {
        const char *name;
        ELLIPSE e;
        double px, py;
        int code;
        VERTEX t1, t2;
    } cases[] = {
        {"above", kFlat, 0, 20, 2, V(kR3, 5), V(-kR3, 5)},
        {"below", kFlat, 0, -20, 2, V(kR3, -5), V(-kR3, -5)},
        {"on the major axis line", kFlat, 40, 0, 2, V(10, -8.660254037844386),
         V(10, 8.660254037844386)},
        {"on the other side", kFlat, -40, 0, 2, V(-10, 8.660254037844386),
         V(-10, -8.660254037844386)},
        {"a hair above the axis line", kFlat, 40, 1e-9, 2, V(10, -8.660254037844386),
         V(10, 8.660254037844386)},
        {"turned, beside", kUpright, 20, 0, 2, V(5, kR3), V(5, -kR3)},
        {"on the curve", kFlat, 20, 0, 1, V(20, 0), V(0, 0)},
        {"inside", kFlat, 1, 1, 0, V(0, 0), V(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GEO_DATA g = Line(c.px, c.py, -1, -1);
        // Neither -1 is a touching point in the table, so a slot 2 that was not written can be
        // told from one that was.
        g.ex[2] = g.ey[2] = -1;
        EXPECT_EQ(pel(&g, c.e), c.code);
        EXPECT_EQ(g.code, c.code);
        if (c.code >= 1) {
            EXPECT_NEAR(g.ex[1], c.t1.x, 1e-7);
            EXPECT_NEAR(g.ey[1], c.t1.y, 1e-7);
        }
        if (c.code == 2) {
            EXPECT_NEAR(g.ex[2], c.t2.x, 1e-7);
            EXPECT_NEAR(g.ey[2], c.t2.y, 1e-7);
            EXPECT_TRUE(OnGrid(g.ex[1], g.ey[1]));
            EXPECT_TRUE(OnGrid(g.ex[2], g.ey[2]));
        } else {
            EXPECT_EQ(g.ex[2], -1);
        }
    }
}

// The line starts at the touching point and heads the way the curve runs as the parameter grows:
// up at 0, down at 180. In these rows its end is 100 away. On the upright ellipse that direction
// is turned along, so at 0 it points to negative x.
TEST(EllipseTangents, AtAParameter) {
    struct Case {
        const char *name;
        ELLIPSE e;
        double t;
        double sx, sy, ex, ey;
    } cases[] = {
        {"at 0: vertical through the major end", kFlat, 0, 20, 0, 20, 100},
        {"at 90: horizontal through the minor end", kFlat, 90, 0, 10, 100, 10},
        {"at 180", kFlat, 180, -20, 0, -20, -100},
        {"turned at 0", kUpright, 0, 0, 20, -100, 20},
        {"moved at 90", Ell(3, 4, 20, 0, 0.5), 90, 3, 14, 103, 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GEO_DATA g = Line(0, 0, 0, 0);
        EXPECT_EQ(ellipse_tangent(&g, c.e, c.t), 1);
        EXPECT_EQ(g.code, 1);
        EXPECT_NEAR(g.sx[1], c.sx, 1e-9);
        EXPECT_NEAR(g.sy[1], c.sy, 1e-9);
        EXPECT_NEAR(g.ex[1], c.ex, 1e-9);
        EXPECT_NEAR(g.ey[1], c.ey, 1e-9);
        EXPECT_TRUE(OnGrid(g.sx[1], g.sy[1]));
        EXPECT_TRUE(OnGrid(g.ex[1], g.ey[1]));
    }
    // Elsewhere the line touches: its direction is that of the derivative.
    for (double t : {30.0, 135.0, 250.0, 359.0}) {
        GEO_DATA g = Line(0, 0, 0, 0);
        ellipse_tangent(&g, kFlat, t);
        double r = degrad(t);
        EXPECT_NEAR(g.sx[1], 20 * std::cos(r), 1e-9);
        double dx = g.ex[1] - g.sx[1], dy = g.ey[1] - g.sy[1];
        // The derivative at r is (-20 sin r, 10 cos r), so the normal is (10 cos r, 20 sin r), and
        // its product with the line's direction must vanish.
        EXPECT_NEAR(dx * 10 * std::cos(r) + dy * 20 * std::sin(r), 0, 1e-6) << t;
    }
}

// The line has no ends: the one from x = -3 to 4 is crossed at 17.32 and -17.32. The order of two
// crossings depends on the direction in the own frame: the upper one first when vertical, the
// larger x first when horizontal, the smaller x first for y = x. For the upright ellipse the world
// line y = 10 is vertical in its frame, and own "up" is world left, so -8.66 comes first.
TEST(EllipseLines, Crossings) {
    struct Case {
        const char *name;
        ELLIPSE e;
        double sx, sy, ex, ey;
        int n;
        VERTEX p2, p3;
    } cases[] = {
        {"vertical touching", kFlat, 20, -5, 20, 5, 1, V(20, 0), V(0, 0)},
        {"vertical touching left", kFlat, -20, 5, -20, -5, 1, V(-20, 0), V(0, 0)},
        {"vertical through", kFlat, 10, 0, 10, 1, 2, V(10, 8.660254037844386),
         V(10, -8.660254037844386)},
        {"vertical missing", kFlat, 21, 0, 21, 1, 0, V(0, 0), V(0, 0)},
        {"horizontal touching", kFlat, 0, 10, 5, 10, 1, V(0, 10), V(0, 0)},
        {"horizontal through", kFlat, -3, 5, 4, 5, 2, V(kR3, 5), V(-kR3, 5)},
        {"horizontal missing", kFlat, 0, -11, 1, -11, 0, V(0, 0), V(0, 0)},
        {"y = x", kFlat, 0, 0, 1, 1, 2, V(-kD, -kD), V(kD, kD)},
        // y = c - x / 2 touches when c^2 = a^2 m^2 + b^2 = 200
        {"oblique tangent", kFlat, 0, std::sqrt(200.0), 1, std::sqrt(200.0) - 0.5, 1,
         V(std::sqrt(200.0), std::sqrt(50.0)), V(0, 0)},
        {"oblique missing", kFlat, 0, 30, 1, 31, 0, V(0, 0), V(0, 0)},
        {"turned: a horizontal line is vertical in its frame", kUpright, 0, 10, 1, 10, 2,
         V(-8.660254037844386, 10), V(8.660254037844386, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GEO_DATA g = Line(c.sx, c.sy, c.ex, c.ey);
        // Crossings go to slots 2 and 3, the line itself stays in slot 1. The marks show that a
        // missing crossing leaves its slot alone.
        g.sx[2] = g.sy[2] = g.sx[3] = g.sy[3] = -1;
        EXPECT_EQ(lep(&g, c.e, 10), c.n);
        EXPECT_EQ(g.code, c.n);
        if (c.n >= 1) {
            EXPECT_NEAR(g.sx[2], c.p2.x, 1e-9);
            EXPECT_NEAR(g.sy[2], c.p2.y, 1e-9);
            EXPECT_TRUE(OnGrid(g.sx[2], g.sy[2]));
        } else {
            EXPECT_EQ(g.sx[2], -1);
        }
        if (c.n == 2) {
            EXPECT_NEAR(g.sx[3], c.p3.x, 1e-9);
            EXPECT_NEAR(g.sy[3], c.p3.y, 1e-9);
            EXPECT_TRUE(OnGrid(g.sx[3], g.sy[3]));
        } else {
            EXPECT_EQ(g.sx[3], -1);
        }
    }
}

// The distance is compared with the sum and the difference of the radii, here 5 and 1, after
// rounding to three decimals, so 5.0004 still touches. For a circle within the other, l decides
// between 5 and 0.
TEST(EllipseCircles, Classes) {
    struct Case {
        const char *name;
        double d, r1, r2, l;
        int code;
    } cases[] = {
        {"apart", 10, 3, 2, 0, 1},
        {"touching outside", 5, 3, 2, 0, 2},
        {"crossing", 4, 3, 2, 0, 3},
        {"touching inside", 1, 3, 2, 0, 4},
        {"inside, l set", 0.5, 3, 2, 1, 5},
        {"inside, l 0", 0.5, 3, 2, 0, 0},
        {"equal within 3 decimals", 5.0004, 3, 2, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GEO_DATA g;
        std::memset(&g, 0, sizeof g);
        // Circle 1 stays at the origin from the memset, so this x alone is the distance between
        // the centres.
        g.cx[2] = c.d;
        g.r[1] = c.r1;
        g.r[2] = c.r2;
        g.l = c.l;
        EXPECT_EQ(cc_check(&g), c.code);
        EXPECT_EQ(g.code, c.code);
    }
}

// Every function that depends on the shape fails on a ratio outside (0, 1]
// (or a zero axis) instead of giving NaN.
TEST(EllipseInvalid, FailsWithoutNaN) {
    // Covers ratios of 0, below 0, above 1 and NaN, an axis of length 0 and a centre that is not a
    // number. The last row shows that the minor axis is refused for a bad centre too, although its
    // length does not depend on it.
    const ELLIPSE bad[] = {Ell(0, 0, 20, 0, 0),     Ell(0, 0, 20, 0, -0.5), Ell(0, 0, 20, 0, 1.5),
                           Ell(0, 0, 20, 0, kNaN),  Ell(0, 0, 20, 0, 360),  Ell(0, 0, 0, 0, 0.5),
                           Ell(kNaN, 0, 20, 0, 0.5)};
    for (const ELLIPSE &c : bad) {
        SCOPED_TRACE(c.K);
        ELLIPSE e = c;
        EXPECT_EQ(ellipse_check(&e), 0);
        EXPECT_EQ(get_ellipse_b(e), 0);
        VERTEX a = V(-7, -7), b = V(-7, -7);
        EXPECT_EQ(get_ellipse_focus(e, &a, &b), 0);
        EXPECT_EQ(get_ellipse_point_from_angle(e, 45, &a), 0);
        EXPECT_EQ(get_ellipse_se_point(e, &a, &b), 0);
        EXPECT_EQ(a.x, -7);
        EXPECT_EQ(b.y, -7);
        EXPECT_EQ(point_in_ellipse(&e, 1, 1, 1e-6), 0);
        EXPECT_EQ(point_on_ellipse(&e, 20, 0), 0);
        GEO_DATA g = Line(0, 30, 0, -30);
        // Set to a code that no call returns, and set again before each one, so the 0 read
        // afterwards must have been written by that call and not left by the one before.
        g.code = 9;
        EXPECT_EQ(pel(&g, e), 0);
        EXPECT_EQ(g.code, 0);
        g.code = 9;
        EXPECT_EQ(lep(&g, e, 10), 0);
        EXPECT_EQ(g.code, 0);
        g.code = 9;
        EXPECT_EQ(ellipse_tangent(&g, e, 30), 0);
        EXPECT_EQ(g.code, 0);
        EXPECT_EQ(g.sy[1], 30);  // line 1 untouched
        std::vector<VERTEX> out;
        EXPECT_EQ(ellipse_points(e, 1, &out), 0);
    }
    // The range of the ratio is open at 0 and closed at 1, so a circle is a valid ellipse.
    EXPECT_EQ(ellipse_check(&kFlat), 1);
    ELLIPSE circle = Ell(0, 0, 5, 0, 1);
    EXPECT_EQ(ellipse_check(&circle), 1);
}

// Each primitive writes only the slots it names.
TEST(EllipseSlots, OnlyNamedSlotsChange) {
    using Slot = std::pair<double(GEO_DATA::*)[5], int>;
    // A slot is named by a pointer to one of the double arrays in GEO_DATA and an index. That lets
    // one loop compare and restore the results of four different calls. The code field is handled
    // apart because each of the four writes it.
    struct Case {
        const char *name;
        void (*setup)(GEO_DATA *);
        int (*call)(GEO_DATA *);
        std::vector<Slot> writes;  // besides code
    };
    const Case cases[] = {
        {"pel",
         [](GEO_DATA *g) { g->sx[1] = 0, g->sy[1] = 20; },
         [](GEO_DATA *g) { return pel(g, kFlat); },
         {{&GEO_DATA::ex, 1}, {&GEO_DATA::ey, 1}, {&GEO_DATA::ex, 2}, {&GEO_DATA::ey, 2}}},
        {"lep",
         [](GEO_DATA *g) { g->sx[1] = 10, g->sy[1] = 0, g->ex[1] = 10, g->ey[1] = 1; },
         [](GEO_DATA *g) { return lep(g, kFlat, 10); },
         {{&GEO_DATA::sx, 2}, {&GEO_DATA::sy, 2}, {&GEO_DATA::sx, 3}, {&GEO_DATA::sy, 3}}},
        {"ellipse_tangent",
         [](GEO_DATA *) {},
         [](GEO_DATA *g) { return ellipse_tangent(g, kFlat, 30); },
         {{&GEO_DATA::sx, 1}, {&GEO_DATA::sy, 1}, {&GEO_DATA::ex, 1}, {&GEO_DATA::ey, 1}}},
        {"cc_check",
         [](GEO_DATA *g) {
             // Centres at 4 and 8 with radii 3 are 4 apart, between 0 and 6, so the circles cross
             // and a code is surely written.
             for (int i = 1; i <= 2; ++i) g->cx[i] = i * 4, g->cy[i] = 0, g->r[i] = 3;
             g->l = 0;
         },
         [](GEO_DATA *g) { return cc_check(g); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GEO_DATA g;
        // The pattern makes an unexpected write visible wherever it lands, which a struct of zeros
        // would not do for a write of 0.
        std::memset(&g, 0x5a, sizeof g);
        c.setup(&g);
        GEO_DATA in = g;
        c.call(&g);
        EXPECT_NE(g.code, in.code);
        // A named slot has to differ from the snapshot and is then put back. Once the code is put
        // back as well, the whole struct must match byte for byte, so a write to an unnamed slot
        // fails the last check. A primitive that gains an output needs its slot added to the list.
        for (const Slot &s : c.writes) {
            EXPECT_NE(
                std::memcmp(&(g.*(s.first))[s.second], &(in.*(s.first))[s.second], sizeof(double)),
                0);
            (g.*(s.first))[s.second] = (in.*(s.first))[s.second];
        }
        g.code = in.code;
        EXPECT_EQ(std::memcmp(&g, &in, sizeof g), 0);
    }
}

// Counts include both ends: 360 / 10 + 1 = 37 for the whole ellipse and 120 / 10 + 1 = 13 for
// 300..60. A start of -60 is brought to 300 and gives 13 as well.
TEST(EllipsePoints, SampledArcs) {
    std::vector<VERTEX> out;
    // Full ellipse, 10-degree chords: 0, 10, ..., 350, then the point at 360.
    ASSERT_EQ(ellipse_points(kFlat, 10, &out), 37);
    EXPECT_EQ(out.front().x, 20);
    EXPECT_EQ(out.back().x, 20);
    EXPECT_EQ(out.back().y, 0);
    // Arc through 0: 300 .. 360 and 0 .. 60, the seam once.
    ASSERT_EQ(ellipse_points(Ell(0, 0, 20, 0, 0.5, 300, 60), 10, &out), 13);
    VERTEX p{};
    // Compared exactly: the arc has to begin and end on the points for polar 300 and 60. SA and EA
    // are thus polar in the sampling, while get_ellipse_se_point reads them as parameters.
    get_ellipse_point_from_angle(kFlat, 300, &p);
    EXPECT_EQ(out.front().x, p.x);
    get_ellipse_point_from_angle(kFlat, 60, &p);
    EXPECT_EQ(out.back().y, p.y);
    // Equal ends: nothing; angles out of range are brought into 0..360.
    EXPECT_EQ(ellipse_points(Ell(0, 0, 20, 0, 0.5, 30, 30), 10, &out), 0);
    ASSERT_EQ(ellipse_points(Ell(0, 0, 20, 0, 0.5, -60, 60), 10, &out), 13);
    EXPECT_EQ(ellipse_points(Ell(0, 0, 20, 0, 0.5, 0, kInf), 10, &out), 0);
    // Step guards: bad steps count as 1 degree, tiny ones are raised.
    EXPECT_EQ(ellipse_points(kFlat, 0, &out), 361);
    EXPECT_EQ(ellipse_points(kFlat, kNaN, &out), 361);
    // The smallest step is 0.01 degree: 360 / 0.01 + 1 = 36001 points, and 9001 for a quarter. One
    // point of slack allows for rounding in the division.
    EXPECT_NEAR(ellipse_points(kFlat, 1e-12, &out), 36001, 1);
    EXPECT_EQ(ellipse_points(kFlat, kInf, &out), 361);
    EXPECT_NEAR(ellipse_arc_points(kFlat, 0, 90, 1e-12, &out), 9001, 1);
    int got = ellipse_arc_points(kFlat, -1e300, 1e300, 1, &out);  // bounded, not 1e300 steps
    EXPECT_EQ(got, static_cast<int>(out.size()));
    // With explicit ends the range does not wrap: a start above the end gives no points, whereas
    // ellipse_points takes 300..60 through 0.
    EXPECT_EQ(ellipse_arc_points(kFlat, 90, 10, 1, &out), 0);
}

// ---- properties --------------------------------------------------------------

struct RandomEllipses {
    // The fixed seed keeps runs repeatable with one toolchain. The standard leaves open how the
    // distributions draw and in which order call arguments are evaluated, so other toolchains may
    // see other ellipses, and no check should rely on a particular one. The ranges keep the minor
    // axis at 0.05 or more, so the shapes stay valid.
    std::mt19937 rng{20261221};
    std::uniform_real_distribution<double> pos{-1000, 1000}, len{1, 300}, dir{0, 360},
        ratio{0.05, 1};
    ELLIPSE next() {
        double a = len(rng), phi = degrad(dir(rng));
        return Ell(pos(rng), pos(rng), a * std::cos(phi), a * std::sin(phi), ratio(rng));
    }
};

TEST(EllipseProperty, PointsLieOnTheCurve) {
    RandomEllipses r;
    std::uniform_real_distribution<double> angle(0, 360);
    int found = 0;
    for (int rep = 0; rep < 3000; ++rep) {
        ELLIPSE e = r.next();
        double th = angle(r.rng);
        VERTEX v{};
        if (get_ellipse_point_from_angle(e, th, &v)) {
            ++found;
            ASSERT_NEAR(Level(e, v.x, v.y), 1, 1e-8) << rep;
            double back = get_ellipse_angle_from_point(e, v);
            double diff = std::fabs(back - th);
            // Angles on either side of 0 are close although their numbers are not: 359.999999 and
            // 0.000001 differ by 0.000002 this way round.
            ASSERT_LT(std::fmin(diff, 360 - diff), 1e-5) << rep;
        }
        ELLIPSE arc = e;
        arc.SA = angle(r.rng);
        arc.EA = angle(r.rng);
        VERTEX s{}, f{};
        ASSERT_EQ(get_ellipse_se_point(arc, &s, &f), 1);
        ASSERT_NEAR(Level(e, s.x, s.y), 1, 1e-8) << rep;
        ASSERT_NEAR(Level(e, f.x, f.y), 1, 1e-8) << rep;
        ASSERT_EQ(point_in_ellipse(&e, s.x, s.y, 1e-6), 3) << rep;
        VERTEX f1{}, f2{};
        get_ellipse_focus(e, &f1, &f2);
        // Halfway from the centre to a focus is on the major axis and well short of its end, so it
        // must be inside.
        ASSERT_EQ(point_in_ellipse(&e, (f1.x + e.CX) / 2, (f1.y + e.CY) / 2, 1e-6), 1);
    }
    // Up to 9 of the 3000 angles may give no point, but a function that mostly refused would fail
    // here instead of skipping its checks.
    EXPECT_GT(found, 2990);

    std::vector<VERTEX> out;
    for (int rep = 0; rep < 100; ++rep) {
        ELLIPSE e = r.next();
        e.SA = angle(r.rng);
        e.EA = angle(r.rng);
        ellipse_points(e, 3, &out);
        for (const VERTEX &v : out) ASSERT_NEAR(Level(e, v.x, v.y), 1, 1e-8) << rep;
    }
}

TEST(EllipseProperty, CrossingsAndTangents) {
    RandomEllipses r;
    std::uniform_real_distribution<double> unit(-1, 1), far(1.05, 20), angle(0, 360);
    for (int rep = 0; rep < 3000; ++rep) {
        ELLIPSE e = r.next();
        double a = get_ellipse_a(e), phi = get_ellipse_angle(e);
        // A line through a point inside: two crossings on the line and the curve.
        double px = e.CX + 0.5 * a * unit(r.rng) * e.K, py = e.CY + 0.5 * a * unit(r.rng) * e.K;
        double d = degrad(angle(r.rng));
        GEO_DATA g = Line(px, py, px + 10 * std::cos(d), py + 10 * std::sin(d));
        // The start is off the centre by at most half the minor axis in x and in y, together at
        // most 0.71 of it, so it is inside and the line must cross twice.
        ASSERT_EQ(lep(&g, e, 10), 2) << rep;
        for (int k = 2; k <= 3; ++k) {
            ASSERT_NEAR(Level(e, g.sx[k], g.sy[k]), 1, 1e-8) << rep;
            // The direction has length 1, so this is the distance of the crossing from the line.
            double cross = (g.sx[k] - px) * std::sin(d) - (g.sy[k] - py) * std::cos(d);
            ASSERT_NEAR(cross, 0, 1e-7) << rep;
        }
        // From a point outside: two touching points, each on the curve, the
        // line to it perpendicular to the curve's normal there.
        double q = degrad(angle(r.rng) + phi), s = far(r.rng);
        VERTEX o{};
        get_ellipse_point_from_angle(e, 0, &o);
        double ox = e.CX + s * a * std::cos(q), oy = e.CY + s * a * std::sin(q);
        // The factor lies between 1.000105 and 1.002, which tests tangents from points almost on
        // the curve, where the two touching points nearly meet.
        if (rep % 10 == 5) {  // just outside the curve
            VERTEX on{};
            get_ellipse_point_from_angle(e, angle(r.rng), &on);
            double k = 1 + 1e-4 * far(r.rng);
            ox = e.CX + k * (on.x - e.CX);
            oy = e.CY + k * (on.y - e.CY);
        }
        // Scales the major axis end outwards, to its own side or the opposite one in turn;
        // multiples of 30 are also lifted by 1e-9. These are the cases where both touching points
        // share their x in the own frame and the order is hardest to keep.
        if (rep % 10 == 0) {  // on or near the major axis line
            ox = e.CX + (rep % 20 ? s : -s) * (o.x - e.CX);
            oy = e.CY + (rep % 20 ? s : -s) * (o.y - e.CY) + (rep % 30 ? 0 : 1e-9);
        }
        // Skips a point that the tolerance does not put clearly outside, since two tangents are
        // only promised from there.
        if (point_in_ellipse(&e, ox, oy, 1e-7) != 2) continue;
        GEO_DATA t = Line(ox, oy, 0, 0);
        ASSERT_EQ(pel(&t, e), 2) << rep;
        double b = a * e.K, c = std::cos(degrad(phi)), sn = std::sin(degrad(phi));
        double own_x[3];
        for (int k = 1; k <= 2; ++k) {
            ASSERT_NEAR(Level(e, t.ex[k], t.ey[k]), 1, 1e-7) << rep;
            double u = (t.ex[k] - e.CX) * c + (t.ey[k] - e.CY) * sn;
            double v = -(t.ex[k] - e.CX) * sn + (t.ey[k] - e.CY) * c;
            own_x[k] = u;
            double nx = u / (a * a), ny = v / (b * b);  // normal in the own frame
            double wx = (ox - t.ex[k]) * c + (oy - t.ey[k]) * sn;
            double wy = -(ox - t.ex[k]) * sn + (oy - t.ey[k]) * c;
            // Cosine of the angle between the curve's normal and the line to the outer point. It
            // is 0 when the line touches, and dividing by both lengths makes the tolerance
            // independent of size.
            double cosang = (nx * wx + ny * wy) / (std::hypot(nx, ny) * std::hypot(wx, wy));
            ASSERT_NEAR(cosang, 0, 1e-6) << rep << " point " << k;
        }
        // The quadratic's order: the first point has the larger x in the own frame.
        ASSERT_GE(own_x[1], own_x[2] - 1e-7) << rep;
    }
}

// ---- hostile input -------------------------------------------------------------

TEST(EllipseHostile, EveryFunctionReturns) {
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300};
    for (double b : bad) {
        SCOPED_TRACE(b);
        std::vector<ELLIPSE> es = {Ell(b, 0, 20, 0, 0.5),       Ell(0, b, 20, 0, 0.5),
                                   Ell(0, 0, b, 0, 0.5),        Ell(0, 0, 20, b, 0.5),
                                   Ell(0, 0, 20, 0, b),         Ell(0, 0, 20, 0, 0.5, b, 90),
                                   Ell(0, 0, 20, 0, 0.5, 0, b), kFlat};
        // Each field of the ellipse is spoiled in turn. The valid one at the end gets the bad
        // value only through the points, angles, steps and lines.
        for (ELLIPSE e : es) {
            VERTEX v{}, w{};
            get_ellipse_a(e);
            get_ellipse_b(e);
            get_ellipse_angle(e);
            auto finite = [](const VERTEX &p) { return std::isfinite(p.x) && std::isfinite(p.y); };
            // A call may refuse the input, but if it reports success its points must be finite.
            // The call stands first so that its outputs are written before they are read.
            EXPECT_TRUE(!get_ellipse_focus(e, &v, &w) || (finite(v) && finite(w)));
            get_ellipse_angle_from_point(e, V(b, 1));
            get_ellipse_point_from_angle(e, b, &v);
            EXPECT_TRUE(!get_ellipse_point_from_angle(e, 45, &v) || finite(v));
            EXPECT_TRUE(!get_ellipse_se_point(e, &v, &w) || (finite(v) && finite(w)));
            point_in_ellipse(&e, b, 1, 1e-6);
            point_in_ellipse(&e, 1, 1, b);
            point_on_ellipse(&e, b, b);
            GEO_DATA g = Line(b, 30, 1, b);
            pel(&g, e);
            lep(&g, e, 10);
            // Filled anew because pel writes its touching points over the end of the line, so the
            // call before this one did not see the bad end value reliably.
            g = Line(b, 30, 1, b);
            lep(&g, e, 10);
            ellipse_tangent(&g, e, b);
            if (ellipse_tangent(&g, e, 30)) {
                EXPECT_TRUE(std::isfinite(g.sx[1]) && std::isfinite(g.ey[1]));
            }
            g.cx[1] = b;
            g.r[2] = b;
            cc_check(&g);
            std::vector<VERTEX> out;
            ellipse_points(e, 1, &out);
            ellipse_points(e, b, &out);
            ellipse_arc_points(e, -b, b, 1, &out);
            for (const VERTEX &p : out) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        // Results that are reported are finite.
        GEO_DATA g = Line(b, 30, 1, b);
        int n = lep(&g, kFlat, 10);
        // The crossings start in slot 2, so a result of n covers the slots 2 to n + 1, and none is
        // read when n is 0.
        for (int k = 2; k < 2 + n; ++k)
            EXPECT_TRUE(std::isfinite(g.sx[k]) && std::isfinite(g.sy[k]));
        g = Line(b, b, 0, 0);
        if (pel(&g, kFlat) == 2) {
            EXPECT_TRUE(std::isfinite(g.ex[1]) && std::isfinite(g.ey[2]));
        }
    }
}

}  // namespace
