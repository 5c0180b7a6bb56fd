/*
 * Checks the routines that intersect lines and circles, choose the nearest crossing, and tell on
 * which side or within which segment or arc a point lies. They all work on one GEO_DATA, whose
 * numbered slots carry both input and output: line starts and result points share sx and sy, so a
 * result can overwrite an earlier input. Tables fix exact answers, including the order of the
 * points, and random sweeps check that points lie on both elements. The code field tells how many
 * points were found or which side applies, while the Act_ functions return whether, or which,
 * crossings fall inside the limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/geo.h"
#include "tests/geometry/geo_fixture.h"

namespace {

// Far outside the coordinates used in these tests, so a field still holding it was not written.
const double kSentinel = -12345.5;

// Slots count from 1. Call this before loading a line, because the line's start is stored in the
// same sx and sy arrays.
void mark_points(GEO_DATA *g) {
    for (int i = 1; i <= 4; i++) g->sx[i] = g->sy[i] = kSentinel;
}

// The line is in slot 1, so lcp returns its points in slots 2 and 3, smaller x first, or smaller y
// first on a vertical line. At y = 1.0004 the miss of 0.0004 counts as touching and one point on
// the line is given; at 1.002 nothing is written.
TEST(Lcp, TableOfCases) {
    struct Case {
        const char *what;
        double l[4];
        int code;
        double p2x, p2y, p3x, p3y;
    } cases[] = {
        {"horizontal", {-5, 0, 5, 0}, 2, -1, 0, 1, 0},
        {"reversed line keeps x order", {5, 0, -5, 0}, 2, -1, 0, 1, 0},
        {"vertical: smaller y first", {0, 0, 0, 5}, 2, 0, -1, 0, 1},
        {"oblique", {-2, -2, 3, 3}, 2, -M_SQRT1_2, -M_SQRT1_2, M_SQRT1_2, M_SQRT1_2},
        {"touching within 10^-3", {-5, 1.0004, 5, 1.0004}, 1, 0, 1.0004, kSentinel, kSentinel},
        {"touching from inside", {-5, 0.9996, 5, 0.9996}, 1, 0, 0.9996, kSentinel, kSentinel},
        {"missing", {-5, 1.002, 5, 1.002}, 0, kSentinel, kSentinel, kSentinel, kSentinel},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        mark_points(&g);
        line(&g, 1, c.l[0], c.l[1], c.l[2], c.l[3]);
        circle(&g, 1, 0, 0, 1);
        int ret = lcp(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        // The return value merely says whether something was found; the number of points is in
        // code.
        EXPECT_EQ(ret, c.code ? 1 : 0) << c.what;
        EXPECT_NEAR(g.sx[2], c.p2x, 1e-9) << c.what;
        EXPECT_NEAR(g.sy[2], c.p2y, 1e-9) << c.what;
        EXPECT_NEAR(g.sx[3], c.p3x, 1e-9) << c.what;
        EXPECT_NEAR(g.sy[3], c.p3y, 1e-9) << c.what;
    }
}

// Long, nearly vertical lines (steep, yet not vertical at compa_digits).
TEST(Lcp, SteepLinesKeepPrecisionAndOrder) {
    struct Case {
        double l[4], c[3];
    } cases[] = {
        {{0, -500, 0.001, 500}, {0.5, 1, 7}},
        {{0.001, 500, 0, -500}, {0.5, 1, 7}},
        {{3, 0, 3.02, 900}, {0.5, 1, 7}},
        {{-2, 40, -1.9, -40}, {0.5, 1, 7}},
        // far from the origin the slope form misses the circle by 0.1
        {{1000, 500, 1000.002, 700}, {1000.5, 600, 5}},
    };
    for (const Case &c : cases) {
        const double *l = c.l;
        GEO_DATA g;
        line(&g, 1, l[0], l[1], l[2], l[3]);
        circle(&g, 1, c.c[0], c.c[1], c.c[2]);
        lcp(&g);
        ASSERT_EQ(g.code, 2) << l[0];
        for (int k = 2; k <= 3; k++) {
            EXPECT_LT(off_line(g, g.sx[k], g.sy[k]), 1e-9) << l[0];
            EXPECT_LT(off_circle(g, 1, g.sx[k], g.sy[k]), 1e-9) << l[0];
        }
        // On a steep line the order still goes by x although the gap is tiny: a chord about 14
        // long on the first line, rising 1000 for 0.001, spans only 0.000014 in x.
        EXPECT_LT(g.sx[2], g.sx[3]) << l[0];
    }
}

// Two crossings come smaller x first, or smaller y first when x is equal. Circles of radius 5 at
// (0, 0) and (6, 0) meet at x = 3, y = -4 and 4. A single touching point goes to slot 1 and slot 2
// is set to zero, whereas with no crossing both slots stay untouched, hence the tolerance of 0.
TEST(Ccp, TableOfCases) {
    struct Case {
        const char *what;
        double c1[3], c2[3];
        int code;
        double p1x, p1y, p2x, p2y;
        double tol;
    } cases[] = {
        {"touching outside", {0, 0, 5}, {7, 0, 2}, 1, 5, 0, 0, 0, 1e-13},
        {"touching inside", {0, 0, 5}, {0, 3, 2}, 1, 0, 5, 0, 0, 1e-13},
        {"vertical chord", {0, 0, 5}, {6, 0, 5}, 2, 3, -4, 3, 4, 1e-13},
        {"horizontal chord", {0, 0, 5}, {0, 6, 5}, 2, -4, 3, 4, 3, 1e-13},
        {"oblique chord", {0, 0, 5}, {7, 1, 5}, 2, 3, 4, 4, -3, 1e-12},
        {"concentric", {1, 1, 5}, {1, 1, 2}, 0, kSentinel, kSentinel, kSentinel, kSentinel, 0},
        {"apart", {0, 0, 1}, {5, 0, 1}, 0, kSentinel, kSentinel, kSentinel, kSentinel, 0},
        {"one inside the other",
         {0, 0, 5},
         {1, 0, 1},
         0,
         kSentinel,
         kSentinel,
         kSentinel,
         kSentinel,
         0},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        mark_points(&g);
        circle(&g, 1, c.c1[0], c.c1[1], c.c1[2]);
        circle(&g, 2, c.c2[0], c.c2[1], c.c2[2]);
        int ret = ccp(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        EXPECT_EQ(ret, c.code ? 1 : 0) << c.what;
        EXPECT_NEAR(g.sx[1], c.p1x, c.tol) << c.what;
        EXPECT_NEAR(g.sy[1], c.p1y, c.tol) << c.what;
        EXPECT_NEAR(g.sx[2], c.p2x, c.tol) << c.what;
        EXPECT_NEAR(g.sy[2], c.p2y, c.tol) << c.what;
    }
}

// The circle with the larger radius ends up in slot 1, so a caller cannot rely on its own
// numbering after ccp. Here radius 1 and radius 2 trade places, and the touching point (1, 0) is
// the same either way.
TEST(Ccp, SwapsTheCirclesInTheCallersRecord) {
    GEO_DATA g;
    circle(&g, 1, 0, 0, 1);
    circle(&g, 2, 3, 0, 2);
    ccp(&g);
    EXPECT_EQ(g.cx[1], 3);
    EXPECT_EQ(g.cy[1], 0);
    EXPECT_EQ(g.r[1], 2);
    EXPECT_EQ(g.cx[2], 0);
    EXPECT_EQ(g.cy[2], 0);
    EXPECT_EQ(g.r[2], 1);
    EXPECT_EQ(g.code, 1);
    EXPECT_NEAR(g.sx[1], 1, 1e-14);
    EXPECT_NEAR(g.sy[1], 0, 1e-14);
    EXPECT_EQ(g.sx[2], 0);
    EXPECT_EQ(g.sy[2], 0);
}

// The chord passes within lcp's tangency tolerance of circle 1 while the
// circles still cross at two points: both must be written and on both circles.
TEST(Ccp, GapSweepNeverLeavesAPointUnwritten) {
    std::mt19937 rng(4201);
    std::uniform_real_distribution<double> rad(0.5, 200), ang(0, 2 * M_PI), pos(-100, 100),
        expo(-6, -2), sign(-1, 1);
    for (int i = 0; i < 4000; i++) {
        // The gap is 1e-6 to 1e-2 in size and of either sign, so the circles fall just short of
        // touching or just overlap, on both sides of the tolerance.
        double r1 = rad(rng), r2 = rad(rng), gap = std::pow(10, expo(rng));
        if (sign(rng) < 0) gap = -gap;
        // Odd rounds place one circle nearly touching the other from inside, even rounds from
        // outside.
        bool inside = i % 2 == 1;
        double d = inside ? std::fabs(r1 - r2) + gap : r1 + r2 + gap;
        // With nearly equal radii and a negative gap the inside distance can drop to zero or
        // below, which describes no such pair.
        if (d <= 0) continue;
        double a = ang(rng), x = pos(rng), y = pos(rng);
        GEO_DATA g;
        mark_points(&g);
        circle(&g, 1, x, y, r1);
        circle(&g, 2, x + d * std::cos(a), y + d * std::sin(a), r2);
        ccp(&g);
        ASSERT_GE(g.r[1], g.r[2]);
        // Finding nothing is a valid answer for a gap; the sentinel checks apply once a crossing
        // is reported.
        if (g.code == 0) continue;
        ASSERT_NE(g.sx[1], kSentinel) << i;
        ASSERT_NE(g.sy[1], kSentinel) << i;
        ASSERT_NE(g.sx[2], kSentinel) << i;
        ASSERT_NE(g.sy[2], kSentinel) << i;
        if (g.code == 2) {
            for (int k = 1; k <= 2; k++) {
                EXPECT_LT(off_circle(g, 1, g.sx[k], g.sy[k]), 1e-9) << i << " point " << k;
                EXPECT_LT(off_circle(g, 2, g.sx[k], g.sy[k]), 1e-9) << i << " point " << k;
            }
        } else {
            ASSERT_EQ(g.code, 1);
            // A single point lies exactly on circle 1, the larger after the swap, and may miss
            // circle 2 by the tangency tolerance.
            EXPECT_LT(off_circle(g, 1, g.sx[1], g.sy[1]), 1e-9) << i;
            EXPECT_LT(off_circle(g, 2, g.sx[1], g.sy[1]), 2e-3) << i;
            EXPECT_EQ(g.sx[2], 0);
            EXPECT_EQ(g.sy[2], 0);
        }
    }
}

TEST(Intersections, PointsLieOnBothElements) {
    std::mt19937 rng(4202);
    std::uniform_real_distribution<double> pos(-100, 100), rad(0.1, 150);
    for (int i = 0; i < 4000; i++) {
        GEO_DATA g;
        line(&g, 1, pos(rng), pos(rng), pos(rng), pos(rng));
        double dx = g.ex[1] - g.sx[1], dy = g.ey[1] - g.sy[1];
        // Lines that are almost level or upright are left to the tables above.
        if (std::fabs(dx) < 1e-3 || std::fabs(dy) < 1e-3) continue;
        circle(&g, 1, pos(rng), pos(rng), rad(rng));
        lcp(&g);
        // Runs over no slot for code 0, slot 2 for code 1, and slots 2 and 3 for code 2.
        for (int k = 2; k <= 1 + g.code; k++) {
            EXPECT_LT(off_line(g, g.sx[k], g.sy[k]), 1e-9) << i;
            // A touching point is taken on the line, so it may be up to 1e-3 off the circle; true
            // crossings must fit both closely.
            double tol = g.code == 2 ? 1e-9 : 1e-3;
            EXPECT_LT(off_circle(g, 1, g.sx[k], g.sy[k]), tol) << i;
        }

        circle(&g, 2, pos(rng), pos(rng), rad(rng));
        ccp(&g);
        if (g.code == 2) {
            for (int k = 1; k <= 2; k++) {
                EXPECT_LT(off_circle(g, 1, g.sx[k], g.sy[k]), 1e-9) << i;
                EXPECT_LT(off_circle(g, 2, g.sx[k], g.sy[k]), 1e-9) << i;
            }
        }
    }
}

// LCP1 takes its reference point from slot 4 and puts the nearer crossing in slot 2. The crossings
// are (-1, 0) and (1, 0): from (2, 1) the second is nearer, sqrt(2) against sqrt(10), so it moves
// to slot 2 and slot 3 is cleared. From (0, 7) both are equally far and both stay, yet code is
// still 1.
TEST(NearestChoice, Lcp1) {
    struct Case {
        double rx, ry;
        double p2x, p3x;  // y is 0 throughout
    } cases[] = {
        {2, 1, 1, 0},    // nearer the second: it moves to point 2
        {-3, 0, -1, 0},  // nearer the first
        {0, 7, -1, 1},   // a tie keeps both
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        line(&g, 1, -5, 0, 5, 0);
        circle(&g, 1, 0, 0, 1);
        g.sx[4] = c.rx;
        g.sy[4] = c.ry;
        EXPECT_EQ(LCP1(&g), 1);
        EXPECT_EQ(g.code, 1);
        EXPECT_NEAR(g.sx[2], c.p2x, 1e-12) << c.rx;
        EXPECT_NEAR(g.sx[3], c.p3x, 1e-12) << c.rx;
    }
    GEO_DATA g;
    line(&g, 1, -5, 3, 5, 3);
    circle(&g, 1, 0, 0, 1);
    EXPECT_EQ(LCP1(&g), 0);
    EXPECT_EQ(g.code, 0);
}

// CCP1 reads references from slots 1 and 2 and then overwrites them with the answer, so they must
// be set again before another call. The crossing (3, -4) is measured from reference 1 and (3, 4)
// from reference 2. In the second row the distances are 5 and 0.5, so the upper point wins and
// moves to slot 1.
TEST(NearestChoice, Ccp1MeasuresEachPointFromItsOwnReference) {
    struct Case {
        double r1x, r1y, r2x, r2y;
        double py;  // chosen point (3, py)
    } cases[] = {
        {3, -3, 0, 0, -4},  // new point 1 is nearer its reference
        {0, 0, 3, 3.5, 4},  // new point 2 is nearer its reference
        {3, 0, 3, 0, -4},   // a tie keeps new point 1
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        circle(&g, 1, 0, 0, 5);
        circle(&g, 2, 6, 0, 5);
        g.sx[1] = c.r1x;
        g.sy[1] = c.r1y;
        g.sx[2] = c.r2x;
        g.sy[2] = c.r2y;
        EXPECT_EQ(CCP1(&g), 1);
        EXPECT_EQ(g.code, 1);
        EXPECT_NEAR(g.sx[1], 3, 1e-12);
        EXPECT_NEAR(g.sy[1], c.py, 1e-12);
        EXPECT_EQ(g.sx[2], 0);
        EXPECT_EQ(g.sy[2], 0);
    }
    GEO_DATA g;
    circle(&g, 1, 0, 0, 1);
    circle(&g, 2, 6, 0, 1);
    // Filled with a value other than zero to show that slot 2 is cleared even when the circles do
    // not meet.
    g.sx[2] = g.sy[2] = 9;
    EXPECT_EQ(CCP1(&g), 0);
    EXPECT_EQ(g.sx[2], 0);
    EXPECT_EQ(g.sy[2], 0);
}

// For a line, code 2 means left of its direction, 1 right and 3 on it; the line counts as endless,
// so a point at x = -3 beside a line from 0 to 10 still has a side. For a circle, 0 means on it, 1
// inside and 2 outside, where being 4e-11 off still counts as on and 2e-10 does not.
TEST(SideTests, PointAgainstLineAndCircle) {
    struct LineCase {
        double l[4];
        double px, py;
        int code;
    } lines[] = {
        {{0, 0, 10, 0}, 5, 1, 2},
        {{0, 0, 10, 0}, 5, -1, 1},
        {{0, 0, 10, 0}, 5, 0, 3},
        {{0, 0, 10, 0}, -3, 2, 2},
        {{0, 0, 10, 0}, 12, -0.5, 1},
        // pointing down: the left normal 270 + 90 wraps to 0
        {{0, 0, 0, -10}, 5, 3, 2},
        {{0, 0, 0, -10}, -5, 3, 1},
        {{1, 1, 5, 4}, -2, 5, 2},
        {{1, 1, 5, 4}, 4, -2, 1},
    };
    for (const LineCase &c : lines) {
        GEO_DATA g;
        line(&g, 1, c.l[0], c.l[1], c.l[2], c.l[3]);
        // The tested point goes in slot 2, because slot 1 holds the line's start; the circle test
        // below uses slot 1.
        g.sx[2] = c.px;
        g.sy[2] = c.py;
        EXPECT_EQ(ChkPointLineSide(&g), 1);
        EXPECT_EQ(g.code, c.code) << c.px << ", " << c.py;
    }
    struct CircleCase {
        double px, py;
        int code;
    } circles[] = {{3, 4, 0}, {1, 1, 1}, {6, 0, 2}, {5.00000000004, 0, 0}, {5.0000000002, 0, 2}};
    for (const CircleCase &c : circles) {
        GEO_DATA g;
        circle(&g, 1, 0, 0, 5);
        g.sx[1] = c.px;
        g.sy[1] = c.py;
        EXPECT_EQ(ChkPointCircleSide(&g), 1);
        EXPECT_EQ(g.code, c.code) << c.px << ", " << c.py;
    }
}

TEST(SegmentTests, ActLlp) {
    struct Case {
        const char *what;
        double l1[4], l2[4];
        int ret;
    } cases[] = {
        {"crossing", {0, 0, 4, 4}, {0, 4, 4, 0}, 1},
        {"meeting at a start", {0, 0, 4, 4}, {0, 0, 4, -1}, 1},
        {"meeting at an end", {0, 0, 4, 4}, {4, 4, 8, 0}, 1},
        {"crossing beyond line 1", {0, 0, 1, 1}, {0, 4, 4, 0}, 0},
        {"crossing behind line 2", {0, 0, 4, 4}, {3, 1, 5, -1}, 0},
        {"parallel", {0, 0, 4, 4}, {0, 1, 4, 5}, 0},
        // line 1 points a hair below +x (359.99...), the crossing exactly along
        // +x (0): 0 and 360 are one direction
        {"direction across 0", {0, 0, 1000, -6e-11}, {500, 10, 500, -10}, 1},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        line(&g, 1, c.l1[0], c.l1[1], c.l1[2], c.l1[3]);
        line(&g, 2, c.l2[0], c.l2[1], c.l2[2], c.l2[3]);
        EXPECT_EQ(Act_llp(&g), c.ret) << c.what;
    }
    // the crossing is handed back even when it lies outside the segments
    GEO_DATA g;
    line(&g, 1, 0, 0, 1, 1);
    line(&g, 2, 0, 4, 4, 0);
    Act_llp(&g);
    EXPECT_EQ(g.code, 1);
    EXPECT_NEAR(g.sx[3], 2, 1e-12);
    EXPECT_NEAR(g.sy[3], 2, 1e-12);
}

TEST(SegmentTests, ActLcpAndActCcpRestrictToSegmentAndArcs) {
    struct LcpCase {
        const char *what;
        double l[4];
        double arc[4];  // start and end direction points of the arc
        // Bit 1 stands for the first crossing and bit 2 for the second, in the order lcp gives
        // them; 3 means both count.
        int mask;
    } lcps[] = {
        {"both on a full circle", {-5, 0, 5, 0}, {2, 0, 2, 0}, 3},
        {"segment reaches the second only", {0, 0, 5, 0}, {2, 0, 2, 0}, 2},
        {"segment reaches the first only", {-5, 0, 0, 0}, {2, 0, 2, 0}, 1},
        {"upper half arc", {0, -5, 0, 5}, {1, 0, -1, 0}, 2},
        {"arc across 0 degrees", {-5, 0, 5, 0}, {0, -1, 0, 1}, 2},
        {"segment starting on the circle", {1, 0, 5, 0}, {2, 0, 2, 0}, 2},
    };
    for (const LcpCase &c : lcps) {
        GEO_DATA g;
        line(&g, 1, c.l[0], c.l[1], c.l[2], c.l[3]);
        circle(&g, 1, 0, 0, 1);
        // The arc's direction points go in slot 4, clear of the line in slot 1 and the crossings
        // in slots 2 and 3.
        line(&g, 4, c.arc[0], c.arc[1], c.arc[2], c.arc[3]);
        EXPECT_EQ(Act_lcp(&g), c.mask) << c.what;
    }

    // circles (0,0) r 5 and (6,0) r 5 cross at (3,-4) and (3,4)
    struct CcpCase {
        const char *what;
        double arc1[4], arc2[4];
        int mask;
    } ccps[] = {
        {"full circles", {1, 0, 1, 0}, {7, 0, 7, 0}, 3},
        {"upper half of circle 1", {1, 0, -1, 0}, {7, 0, 7, 0}, 2},
        {"lower half of circle 2", {1, 0, 1, 0}, {5, 0, 7, 0}, 1},
        {"no common arc", {1, 0, -1, 0}, {5, 0, 7, 0}, 0},
    };
    for (const CcpCase &c : ccps) {
        GEO_DATA g;
        circle(&g, 1, 0, 0, 5);
        circle(&g, 2, 6, 0, 5);
        line(&g, 3, c.arc1[0], c.arc1[1], c.arc1[2], c.arc1[3]);
        line(&g, 4, c.arc2[0], c.arc2[1], c.arc2[2], c.arc2[3]);
        EXPECT_EQ(Act_ccp(&g), c.mask) << c.what;
        // The code still counts the crossings of the full circles, even when the mask leaves none
        // of them.
        EXPECT_EQ(g.code, 2);
    }

    // circle 2 is the larger one: the circles stay where the caller put them
    // and each is tested against its own arc. They cross at (1.125, -h) and
    // (1.125, h); only the upper point lies on the upper half of circle 1.
    GEO_DATA g;
    circle(&g, 1, 0, 0, 3);
    circle(&g, 2, 4, 0, 4);
    line(&g, 3, 1, 0, -1, 0);  // circle 1: upper half
    line(&g, 4, 5, 0, 5, 0);   // circle 2: whole
    // The crossing follows from x = (16 + 9 - 16) / 8 = 1.125. Were the circles left swapped, as
    // plain ccp does, each arc would be tested against the wrong centre.
    EXPECT_EQ(Act_ccp(&g), 2);
    EXPECT_EQ(g.code, 2);
    EXPECT_EQ(g.r[1], 3);
    EXPECT_EQ(g.cx[2], 4);
    EXPECT_NEAR(g.sx[2], 1.125, 1e-12);
    EXPECT_NEAR(g.sy[2], std::sqrt(9 - 1.125 * 1.125), 1e-12);
}

}  // namespace
