/*
 * Checks the tangent constructions on GEO_DATA: from a point to a circle, between two circles, at
 * a given angle to a circle, and the bisector of two lines. Inputs and results share the same
 * numbered slots, and code tells how many lines were produced. Each test fills the structure with
 * a mark, sets the inputs, runs one construction and reads only the slots that code covers; the
 * mark reveals a slot that was counted but not written, or written but not counted. Table cases
 * pin order and counts, random and swept inputs check the geometry, and the last test feeds in
 * values that are not finite or are huge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/tangent.h"
#include "tests/geometry/geo_fixture.h"

namespace {

// A value with an exact binary form and outside the coordinates used here, so a slot can be tested
// for it with plain equality.
const double kMark = -777.25;

GEO_DATA marked() {
    GEO_DATA g;
    g.code = -1;
    g.angle = kMark;
    g.l = kMark;
    for (int i = 0; i < 5; i++) g.sx[i] = g.sy[i] = g.ex[i] = g.ey[i] = kMark;
    for (int i = 0; i < 13; i++) g.cx[i] = g.cy[i] = g.r[i] = kMark;
    return g;
}

TEST(Pcl, CasesAndSlots) {
    // From (10, 0) the touching points of the unit circle have x = 1/10 and y = +-sqrt(1 - 0.01) =
    // +-0.99498744. From (0, 2) they have y = 1/2 and x = +-0.8660254. With P on the circle there
    // is a single tangent, and its end is 100 away instead of being a touching point.
    struct Case {
        const char *what;
        double px, py;
        int code;
        double e1x, e1y, e2x, e2y;
    } cases[] = {
        {"level: smaller y first", 10, 0, 2, 0.1, -0.99498744, 0.1, 0.99498744},
        {"on the circle: tangent 100 long", 1, 0, 1, 1, -100, kMark, kMark},
        {"inside", 0.5, 0, 0, kMark, kMark, kMark, kMark},
        {"above: smaller x first", 0, 2, 2, -0.8660254, 0.5, 0.8660254, 0.5},
    };
    for (const Case &c : cases) {
        GEO_DATA g = marked();
        g.sx[1] = c.px;
        g.sy[1] = c.py;
        circle(&g, 1, 0, 0, 1);
        pcl(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        EXPECT_NEAR(g.ex[1], c.e1x, 1e-7) << c.what;
        EXPECT_NEAR(g.ey[1], c.e1y, 1e-7) << c.what;
        EXPECT_NEAR(g.ex[2], c.e2x, 1e-7) << c.what;
        EXPECT_NEAR(g.ey[2], c.e2y, 1e-7) << c.what;
        // With two lines the point has to be copied into slot 2 as well, because slot 1 holds it
        // only as the input.
        if (c.code == 2) {
            EXPECT_EQ(g.sx[2], c.px) << c.what;  // P is also the start of line 2
            EXPECT_EQ(g.sy[2], c.py) << c.what;
        }
        EXPECT_EQ(g.cx[1], 0);
        EXPECT_EQ(g.r[2], kMark);
    }
}

// Just outside (1.0006 from a unit circle): the old inner circle crossing
// reported touching and left one point unwritten.
TEST(Pcl, JustOutsideGivesBothTouchingPoints) {
    for (double d : {1.0006, 1.0009, 1.0011, 1.002}) {
        GEO_DATA g = marked();
        g.sx[1] = 3;
        g.sy[1] = 4 + d;
        circle(&g, 1, 3, 4, 1);
        pcl(&g);
        // The loop below reads both slots, so the test stops here if fewer were produced.
        ASSERT_EQ(g.code, 2) << d;
        for (int i = 1; i <= 2; i++) {
            EXPECT_NEAR(std::hypot(g.ex[i] - 3, g.ey[i] - 4), 1, 1e-12) << d;
            // P-T is perpendicular to C-T
            double dot = (g.ex[i] - 3) * (g.ex[i] - g.sx[1]) + (g.ey[i] - 4) * (g.ey[i] - g.sy[1]);
            EXPECT_NEAR(dot, 0, 1e-9) << d;
        }
        // At 1.0006 from the centre the touching points are about 0.035 to either side, far enough
        // apart to give the order by x a meaning.
        EXPECT_LT(g.ex[1], g.ex[2]) << d;
    }
}

TEST(Ccl, CasesCodesAndSlots) {
    // The count follows from the centre distance d and the radii: 10 > 1 + 1 gives 4, 3 = 1 + 2
    // gives 3, 3 between 0 and 4 gives 2, 4 = 5 - 1 gives 1, and 2 < 5 - 1 gives 0. Coinciding
    // circles would have endless common tangents and are answered with 0, also when centre and
    // radius differ by less than 10^-3.
    struct Case {
        const char *what;
        double c1[3], c2[3];
        int code;
    } cases[] = {
        {"apart", {0, 0, 1}, {10, 0, 1}, 4},
        {"touching outside", {0, 0, 1}, {3, 0, 2}, 3},
        {"crossing", {0, 0, 2}, {3, 0, 2}, 2},
        {"touching inside", {0, 0, 5}, {4, 0, 1}, 1},
        {"nested", {0, 0, 5}, {2, 0, 1}, 0},
        {"identical", {1, 1, 2}, {1, 1, 2}, 0},
        {"identical within 10^-3", {1, 1, 2}, {1.0001, 1, 2.0002}, 0},
    };
    for (const Case &c : cases) {
        GEO_DATA g = marked();
        circle(&g, 1, c.c1[0], c.c1[1], c.c1[2]);
        circle(&g, 2, c.c2[0], c.c2[1], c.c2[2]);
        ccl(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        for (int i = 1; i <= 4; i++) {
            if (i <= c.code) {
                // every written line touches both circles
                EXPECT_NEAR(off_line(g, i, c.c1[0], c.c1[1]), c.c1[2], 1e-9) << c.what << i;
                EXPECT_NEAR(off_line(g, i, c.c2[0], c.c2[1]), c.c2[2], 1e-9) << c.what << i;
            } else {
                EXPECT_EQ(g.sx[i], kMark) << c.what << i;
                EXPECT_EQ(g.ex[i], kMark) << c.what << i;
            }
        }
    }
}

TEST(Ccl, OuterLinesStartOnTheSmallCircle) {
    // With equal radii neither circle is the smaller one, and the outer lines start on circle 1.
    // The inner ones cross halfway between the centres for the same reason.
    GEO_DATA g = marked();
    circle(&g, 1, 0, 0, 1);
    circle(&g, 2, 10, 0, 1);
    ccl(&g);
    ASSERT_EQ(g.code, 4);
    EXPECT_NEAR(g.sx[1], 0, 1e-12);
    EXPECT_NEAR(g.sy[1], 1, 1e-12);
    EXPECT_NEAR(g.ex[1], 10, 1e-12);
    EXPECT_NEAR(g.ey[1], 1, 1e-12);
    EXPECT_NEAR(g.sy[2], -1, 1e-12);
    EXPECT_NEAR(g.ey[2], -1, 1e-12);
    // the inner ones cross at (5, 0), starting on circle 1
    for (int i = 3; i <= 4; i++) {
        EXPECT_NEAR(off_line(g, i, 5, 0), 0, 1e-9);
        EXPECT_NEAR(std::hypot(g.sx[i], g.sy[i]), 1, 1e-9);
        EXPECT_NEAR(std::hypot(g.ex[i] - 10, g.ey[i]), 1, 1e-9);
    }

    // the second circle larger: both outer lines start on circle 1
    g = marked();
    // Marked afresh before each run, since ccl writes its lines and code into the structure that
    // holds the circles.
    circle(&g, 1, 0, 0, 1);
    circle(&g, 2, 6, 0, 2);
    ccl(&g);
    ASSERT_EQ(g.code, 4);
    for (int i = 1; i <= 2; i++) {
        EXPECT_NEAR(std::hypot(g.sx[i], g.sy[i]), 1, 1e-12);
        EXPECT_NEAR(std::hypot(g.ex[i] - 6, g.ey[i]), 2, 1e-12);
    }
    EXPECT_GT(g.sy[1], 0);  // line 1 on the left of the direction small -> large
    EXPECT_LT(g.sy[2], 0);

    // touching inside: the tangent at (5, 0) runs vertically
    g = marked();
    circle(&g, 1, 0, 0, 5);
    circle(&g, 2, 4, 0, 1);
    ccl(&g);
    ASSERT_EQ(g.code, 1);
    EXPECT_NEAR(g.sx[1], 5, 1e-12);
    EXPECT_NEAR(g.sy[1], 0, 1e-12);
    EXPECT_NEAR(g.ex[1], 5, 1e-9);
    // The length is fixed at 100 but the direction is not: up or down are both accepted.
    EXPECT_NEAR(std::fabs(g.ey[1]), 100, 1e-9);
}

TEST(Cal, LeftAndRightTangents) {
    GEO_DATA g = marked();
    circle(&g, 1, 0, 0, 2);
    g.angle = 0;
    // A length of 0 asks for the default, which cal writes back into l as 100.
    g.l = 0;
    cal(&g);
    EXPECT_EQ(g.code, 2);
    EXPECT_EQ(g.l, 100);
    // For direction 0 the left tangent is y = 2 and comes first, the right one is y = -2. Each
    // starts at its touching point and runs along the angle for length l.
    EXPECT_NEAR(g.sx[1], 0, 1e-12);
    EXPECT_NEAR(g.sy[1], 2, 1e-12);
    EXPECT_NEAR(g.ex[1], 100, 1e-12);
    EXPECT_NEAR(g.ey[1], 2, 1e-12);
    EXPECT_NEAR(g.sy[2], -2, 1e-12);
    EXPECT_NEAR(g.ex[2], 100, 1e-12);
    EXPECT_NEAR(g.ey[2], -2, 1e-12);

    g = marked();
    circle(&g, 1, 0, 0, 2);
    // An angle that is not a number yields code 0 and leaves the line slots alone, even with a
    // usable length.
    g.angle = kNaN;
    g.l = 5;
    cal(&g);
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.sx[1], kMark);
}

TEST(Lll, Bisectors) {
    // The angle is the plain mean of the two directions: 30 and 90 give 60, while 10 and 350 give
    // 180 and not 0, which is the bisector of the neighbouring pair of angles. Opposite, parallel
    // and zero-length lines have no result, and slot 3 keeps its mark.
    struct Case {
        const char *what;
        double l1[4], l2[4];
        int code;
        double angle;
    } cases[] = {
        {"30 and 90", {0, 0, 10 * cos(M_PI / 6), 5}, {0, 0, 0, 10}, 1, 60},
        {"10 and 350: the other pair", {0, 0, cos(M_PI / 18), sin(M_PI / 18)},
         {0, 0, cos(M_PI / 18), -sin(M_PI / 18)}, 1, 180},
        {"opposite directions", {0, 0, 1, 0}, {0, 0, -1, 0}, 0, 0},
        {"parallel", {0, 0, 1, 1}, {0, 1, 1, 2}, 0, 0},
        {"zero length", {0, 0, 0, 0}, {0, 0, 1, 1}, 0, 0},
    };
    for (const Case &c : cases) {
        GEO_DATA g = marked();
        line(&g, 1, c.l1[0], c.l1[1], c.l1[2], c.l1[3]);
        line(&g, 2, c.l2[0], c.l2[1], c.l2[2], c.l2[3]);
        lll(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        if (c.code == 1) {
            EXPECT_NEAR(g.sx[3], 0, 1e-9) << c.what;
            EXPECT_NEAR(g.sy[3], 0, 1e-9) << c.what;
            double a = atan2(g.ey[3] - g.sy[3], g.ex[3] - g.sx[3]) * 180 / M_PI;
            // atan2 answers from -180 to 180, so -180 becomes the expected 180. The small margin
            // keeps a rounding error just below 0 from turning into nearly 360.
            if (a < -1e-9) a += 360;
            EXPECT_NEAR(a, c.angle, 1e-6) << c.what;
            EXPECT_NEAR(std::hypot(g.ex[3], g.ey[3]), 100, 1e-9) << c.what;
        } else {
            EXPECT_EQ(g.sx[3], kMark) << c.what;
        }
    }
}

TEST(TangentProperty, EveryTangentTouchesItsCircle) {
    // The fixed seed repeats the same inputs on each run, so a reported n can be reproduced.
    std::mt19937 rng(9103);
    std::uniform_real_distribution<double> pos(-50, 50), rad(0.1, 20);
    for (int n = 0; n < 3000; n++) {
        double cx = pos(rng), cy = pos(rng), r = rad(rng);
        GEO_DATA g = marked();
        g.sx[1] = pos(rng);
        g.sy[1] = pos(rng);
        circle(&g, 1, cx, cy, r);
        pcl(&g);
        // Cases with code 1 are left out because ex and ey are then the end of a 100 long tangent,
        // not a point on the circle.
        for (int i = 1; i <= g.code && g.code == 2; i++) {
            EXPECT_NEAR(std::hypot(g.ex[i] - cx, g.ey[i] - cy), r, 1e-9);
            GEO_DATA t{};
            line(&t, 1, g.sx[1], g.sy[1], g.ex[i], g.ey[i]);
            EXPECT_NEAR(off_line(t, cx, cy), r, 1e-9);
        }

        double c2x = pos(rng), c2y = pos(rng), r2 = rad(rng);
        g = marked();
        circle(&g, 1, cx, cy, r);
        circle(&g, 2, c2x, c2y, r2);
        ccl(&g);
        for (int i = 1; i <= g.code; i++) {
            ASSERT_NE(g.sx[i], kMark);
            EXPECT_NEAR(off_line(g, i, cx, cy), r, 1e-9) << n << " line " << i;
            EXPECT_NEAR(off_line(g, i, c2x, c2y), r2, 1e-9) << n << " line " << i;
        }

        g = marked();
        circle(&g, 1, cx, cy, r);
        // Angles reach from -350 to 350, so negative directions are covered too.
        g.angle = pos(rng) * 7;
        g.l = 0;
        cal(&g);
        for (int i = 1; i <= 2; i++) EXPECT_NEAR(off_line(g, i, cx, cy), r, 1e-9);
    }
}

// Two circles swept through their touching distances: every slot below
// code is computed.
TEST(TangentProperty, SweptPairsLeaveNoUncomputedSlot) {
    for (double r2 : {0.5, 1.0, 3.0}) {
        for (double off = -0.003; off <= 0.003; off += 0.00005) {
            // The first distance makes the circles touch from outside, the second from inside. For
            // r2 = 1 the second is 0, and the sweep then passes through coinciding circles.
            for (double touch : {1 + r2, std::fabs(1 - r2)}) {
                GEO_DATA g = marked();
                circle(&g, 1, 0, 0, 1);
                circle(&g, 2, touch + off, 0, r2);
                ccl(&g);
                for (int i = 1; i <= g.code; i++) {
                    ASSERT_NE(g.sx[i], kMark) << touch + off;
                    ASSERT_NE(g.ex[i], kMark) << touch + off;
                    // One sum is enough to test four values: a NaN or an infinity in any of them
                    // leaves the sum not finite.
                    EXPECT_TRUE(std::isfinite(g.sx[i] + g.sy[i] + g.ex[i] + g.ey[i]));
                }
            }
        }
        for (double off = -0.003; off <= 0.003; off += 0.00005) {
            GEO_DATA g = marked();
            // The point moves along the x axis from 0.003 inside the circle to 0.003 outside,
            // through the change from no line to one and to two.
            g.sx[1] = r2 + off;
            g.sy[1] = 0;
            circle(&g, 1, 0, 0, r2);
            pcl(&g);
            for (int i = 1; i <= g.code; i++) {
                ASSERT_NE(g.ex[i], kMark) << off;
                EXPECT_TRUE(std::isfinite(g.ex[i] + g.ey[i]));
            }
        }
    }
}

TEST(TangentBadInput, NothingNotFinite) {
    const double bad[] = {kNaN, kInf, -kInf, 1e300};
    // 1e300 is finite, but its square overflows to infinity, so it can spoil a result just as the
    // others can.
    for (double b : bad) {
        GEO_DATA g = marked();
        g.sx[1] = b;
        g.sy[1] = 0;
        circle(&g, 1, 0, 0, 1);
        pcl(&g);
        // Code 0 passes as well: refusing such input is acceptable, counting a line with unusable
        // coordinates is not.
        for (int i = 1; i <= g.code; i++) EXPECT_TRUE(std::isfinite(g.ex[i] + g.ey[i])) << b;

        g = marked();
        circle(&g, 1, 0, 0, b);
        circle(&g, 2, 5, 0, 1);
        ccl(&g);
        for (int i = 1; i <= g.code; i++)
            EXPECT_TRUE(std::isfinite(g.sx[i] + g.sy[i] + g.ex[i] + g.ey[i])) << b;
    }
}

}  // namespace
