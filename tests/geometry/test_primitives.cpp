/*
 * Checks the 2D geometry routines that work on a GEO_DATA record: angles, line crossings,
 * perpendicular feet, offsets, parallels and point construction. A routine reads numbered slots of
 * the record (sx, sy, ex, ey for lines and points, cx, cy, r for circles) and leaves its result,
 * and often a code, in slots of the same record, so a test fills slots, calls and reads slots
 * back. Hand-worked tables and random lines from fixed seeds check the values. Two closing sweeps
 * run over many routines at once: one compares the record before and after a call, the other feeds
 * non-finite and huge numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/geo.h"
#include "geometry/transform.h"
#include "tests/geometry/geo_fixture.h"

namespace {

// The comparisons are exact on purpose, since they pin the constant itself: one degree is
// 0.017453292519943278 with the shorter pi and 0.017453292519943295 with M_PI, a gap that a
// tolerance would hide.
TEST(Angles, ConversionsUseTheFourteenDecimalPi) {
    EXPECT_EQ(degrad(1), 0.017453292519943278);
    EXPECT_EQ(raddeg(1), 57.29577951308238);
    EXPECT_NE(degrad(1), M_PI / 180);
    EXPECT_EQ(GEO_PI, 3.14159265358979);
}

// 1.005 and 2.675 are both stored slightly below the tie, yet they round differently. In double
// arithmetic 1.005 * 100 gives 100.49999999999999, which goes down to 1.0, while 2.675 * 100 gives
// exactly 267.5, which goes up to 2.68.
TEST(Sg, RoundsHalfAwayFromZeroOnTheBinaryValue) {
    struct Case {
        double x;
        int n;
        double want;
    } cases[] = {
        {2.5, 0, 3},          {-2.5, 0, -3},   {0.0004999, 3, 0}, {0.0005, 3, 0.001},
        {-0.0005, 3, -0.001}, {1.005, 2, 1.0}, {2.675, 2, 2.68},  {0.125, 3, 0.125},
    };
    for (const Case &c : cases) EXPECT_EQ(sg(c.x, c.n), c.want) << c.x << " at " << c.n;
}

// Code 1 means a direction was found and code 0 that there is none. The row (1, 1e-11) still
// counts as pointing along the x axis, while (0, 1e-11) has nothing left after rounding and gets
// code 0, like the NaN and infinite rows.
TEST(La, DirectionsAndZeroLength) {
    struct Case {
        double x2, y2;
        int code;
        double angle;  // exact where la gives an axis direction
        bool exact;
    } cases[] = {
        {0, 1, 1, 90, true},
        {0, -1, 1, 270, true},
        {1, 0, 1, 0, true},
        {-1, 0, 1, 180, true},
        {1, 1e-11, 1, 0, true},  // dy rounds away
        {1, 1, 1, 45, false},
        {-1, 1, 1, 135, false},
        {-1, -1, 1, 225, false},
        {1, -1, 1, 315, false},
        {3, 1, 1, std::atan2(1, 3) * 180 / M_PI, false},
        {0, 1e-11, 0, 123.5, true},  // no direction: the previous angle stays
        {kNaN, 1, 0, 123.5, true},
        {kInf, kInf, 0, 123.5, true},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        line(&g, 1, 0, 0, c.x2, c.y2);
        // Both presets are values that la would not produce for these rows. If 123.5 is still
        // there afterwards the angle was not touched, and a remaining -1 would show that the code
        // was never set.
        g.angle = 123.5;
        g.code = -1;
        la(&g);
        EXPECT_EQ(g.code, c.code) << c.x2 << ", " << c.y2;
        if (c.exact)
            EXPECT_EQ(g.angle, c.angle) << c.x2 << ", " << c.y2;
        else
            EXPECT_NEAR(g.angle, c.angle, 1e-9) << c.x2 << ", " << c.y2;
    }
}

TEST(La, LeftNormalWrapsBelow360) {
    GEO_DATA g;
    line(&g, 1, 0, 0, 0, -1);  // 270 + 90
    lla(&g);
    EXPECT_EQ(g.angle, 0);
    line(&g, 1, 0, 0, 1, 0);
    lla(&g);
    EXPECT_EQ(g.angle, 90);
}

TEST(Llp, AxisCasesRoundObliqueCasesDoNot) {
    const double third = 1.0 / 3;
    // Two rows separate the two tests for vertical. 1.0001 and 1.0002 both round to 1.000 at 3
    // decimals, so they are equal as coordinates. 1.0004 and 1.0006 round to 1.000 and 1.001,
    // which differ, but their difference 0.0002 rounds to 0. In "nearly parallel still cross" the
    // slopes are 0.5 and 0.5 + 1e-6, so 0.5x = 1 + (0.5 + 1e-6)x gives x = -1e6.
    struct Case {
        const char *what;
        double l1[4], l2[4];
        int code;
        double x, y;
        bool exact;
    } cases[] = {
        // line 1 vertical, line 2 horizontal: coordinates rounded to 10 decimals
        {"vertical x horizontal",
         {third, 0, third, 5},
         {0, 2 * third, 5, 2 * third},
         1,
         0.3333333333,
         0.6666666667,
         true},
        {"horizontal x vertical",
         {0, 2 * third, 5, 2 * third},
         {third, 0, third, 5},
         1,
         0.3333333333,
         0.6666666667,
         true},
        // "vertical" at 3 decimals: the start's x is taken, rounded
        {"tilted within compa", {1.0001, 0, 1.0002, 10}, {0, 4, 8, 4}, 1, 1.0001, 4, true},
        // vertical by the rounded difference only; the start's x, unrounded
        {"vertical by difference", {1.0004, 0, 1.0006, 10}, {0, 0, 2, 2}, 1, 1.0004, 1.0004, true},
        {"line 2 vertical", {0, 0, 2, 1}, {third, -3, third, 3}, 1, third, third / 2, false},
        {"oblique", {0, 0, 1, 1}, {0, 1, 1, -1}, 1, third, third, true},
        {"equal slopes", {0, 0, 1, 1}, {0, 1, 1, 2}, 0, 0, 0, false},
        {"two verticals", {1, 0, 1, 5}, {2, 1, 2.0004, 7}, 0, 0, 0, false},
        {"nearly parallel still cross",
         {0, 0, 1, 0.5},
         {0, 1, 1, 1.5 + 1e-6},
         1,
         -1e6,
         -0.5e6,
         false},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        line(&g, 1, c.l1[0], c.l1[1], c.l1[2], c.l1[3]);
        line(&g, 2, c.l2[0], c.l2[1], c.l2[2], c.l2[3]);
        // 77 marks the result slot, so the code 0 rows can show that a failed crossing leaves the
        // old value of sx[3] in place.
        g.sx[3] = g.sy[3] = 77;
        int ret = llp(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        EXPECT_EQ(ret, c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(g.sx[3], 77) << c.what;
        } else if (c.exact) {
            EXPECT_EQ(g.sx[3], c.x) << c.what;
            EXPECT_EQ(g.sy[3], c.y) << c.what;
        } else {
            // The tolerance grows with the coordinate, because a far crossing magnifies rounding
            // in the slopes: at x = -1e6 it is 1e-3, and for values up to 1 it stays 1e-9.
            EXPECT_NEAR(g.sx[3], c.x, 1e-9 * std::max(1.0, std::fabs(c.x))) << c.what;
            EXPECT_NEAR(g.sy[3], c.y, 1e-9 * std::max(1.0, std::fabs(c.y))) << c.what;
        }
    }
}

// Offset and turned copies of oblique lines differ from the original in the
// last bits of their slopes; they must still count as parallel.
TEST(Llp, ObliqueParallelsFromOffsetAndRotationAreParallel) {
    // The fixed seed makes a failure repeatable, and the index i in the message identifies the
    // line that caused it.
    std::mt19937 rng(4101);
    std::uniform_real_distribution<double> pos(-500, 500), ang(0, 360), len(0.5, 300), off(-50, 50);
    for (int i = 0; i < 3000; i++) {
        double x = pos(rng), y = pos(rng), a = degrad(ang(rng)), l = len(rng);
        GEO_DATA g;
        line(&g, 1, x, y, x + l * std::cos(a), y + l * std::sin(a));
        // Lines that span less than 0.01 in x or y are skipped, since they come close to the axis
        // cases of llp, and this test is about the slope comparison for oblique lines.
        if (std::fabs(g.ex[1] - g.sx[1]) < 0.01 || std::fabs(g.ey[1] - g.sy[1]) < 0.01) continue;
        g.l = off(rng);
        lo(&g);
        GEO_DATA h;
        line(&h, 1, g.sx[1], g.sy[1], g.ex[1], g.ey[1]);
        line(&h, 2, g.sx[2], g.sy[2], g.ex[2], g.ey[2]);
        EXPECT_EQ(llp(&h), 0) << "lo left " << i;
        line(&h, 2, g.sx[3], g.sy[3], g.ex[3], g.ey[3]);
        EXPECT_EQ(llp(&h), 0) << "lo right " << i;

        // a copy of line 1 turned by 180 degrees about a far point
        double cx = pos(rng), cy = pos(rng);
        double p[4] = {g.sx[1], g.sy[1], g.ex[1], g.ey[1]};
        // rotation changes the coordinates in place, so the two ends are turned one after the
        // other about the same centre. A half turn keeps the line parallel in theory, but the sine
        // and cosine leave small errors in the ends.
        rotation(&p[0], &p[1], cx, cy, 180);
        rotation(&p[2], &p[3], cx, cy, 180);
        line(&h, 2, p[0], p[1], p[2], p[3]);
        // The calls above leave code 0, which is also the value expected below. Without the reset,
        // a call that set no code would pass.
        h.code = -1;
        llp(&h);
        EXPECT_EQ(h.code, 0) << "rotated " << i;
    }
}

// The crossing is not compared with a second solution. It is checked by its distance from both
// lines, which holds for whichever branch of llp produced it.
TEST(Llp, CrossingLiesOnBothLines) {
    std::mt19937 rng(4102);
    std::uniform_real_distribution<double> pos(-1000, 1000);
    std::uniform_int_distribution<int> kind(0, 9);
    int checked = 0;
    for (int i = 0; i < 4000; i++) {
        GEO_DATA g;
        for (int k = 1; k <= 2; k++) {
            line(&g, k, pos(rng), pos(rng), pos(rng), pos(rng));
            // About three lines in ten are bent into a special case, so the axis branches are hit
            // often; purely random ends would almost never give an exact vertical or horizontal.
            int t = kind(rng);
            if (t == 0) g.ex[k] = g.sx[k];          // exactly vertical
            if (t == 1) g.ey[k] = g.sy[k];          // exactly horizontal
            if (t == 2) g.ex[k] = g.sx[k] + 0.002;  // steep, not vertical
        }
        double dx1 = g.ex[1] - g.sx[1], dy1 = g.ey[1] - g.sy[1];
        double dx2 = g.ex[2] - g.sx[2], dy2 = g.ey[2] - g.sy[2];
        // An exact zero passes and a tiny non-zero difference does not. A dx of 0.0005 would be
        // rounded to vertical at 3 decimals, moving the crossing off the true line by more than
        // the tolerance, while the 0.002 used above stays clear of that limit.
        auto near_axis = [](double dx, double dy) {
            return (dx != 0 && std::fabs(dx) < 1e-3) || (dy != 0 && std::fabs(dy) < 1e-3);
        };
        if (near_axis(dx1, dy1) || near_axis(dx2, dy2)) continue;
        // The cross product divided by both lengths is the sine of the angle between the lines.
        // The limit of 0.02 drops pairs that meet at less than about 1.1 degrees, where small
        // errors move the crossing far, and also pairs that are both vertical or both horizontal,
        // whose sine is 0.
        double sine =
            std::fabs(dx1 * dy2 - dy1 * dx2) / std::hypot(dx1, dy1) / std::hypot(dx2, dy2);
        if (sine < 0.02) continue;
        ASSERT_EQ(llp(&g), 1) << i;
        // The slope form keeps the intercepts to their last bit only; a steep
        // line's intercept is large, and so is the error it leaves.
        double b1 = std::fabs(g.sy[1] - g.sx[1] * dy1 / dx1);
        double b2 = std::fabs(g.sy[2] - g.sx[2] * dy2 / dx2);
        // Worked example: dx = 0.002, dy = 1000 and x = 500 give a slope of 5e5 and an intercept
        // near 2.5e8, so the term adds 2e-15 * 2.5e8 = 5e-7 to the base of 1e-9.
        double tol = 1e-9 + 2e-15 * ((dx1 != 0 ? b1 : 0) + (dx2 != 0 ? b2 : 0));
        EXPECT_LT(off_line(g, 1, g.sx[3], g.sy[3]), tol) << i;
        EXPECT_LT(off_line(g, 2, g.sx[3], g.sy[3]), tol) << i;
        checked++;
    }
    // The filters above skip many pairs. This guards against a change to them that leaves the loop
    // with little or nothing to check.
    EXPECT_GT(checked, 1000);
}

// The point goes in as the start of slot 2 and the foot comes back as its end. For the line
// (0,0)-(4,2) and the point (0,5), the share along the line is (0*4 + 5*2) / (16 + 4) = 0.5, which
// gives the foot (2,1).
TEST(Plp, FootOfThePerpendicular) {
    struct Case {
        double l1[4], px, py, fx, fy;
    } cases[] = {
        {{0, 0, 4, 2}, 0, 5, 2, 1},
        {{0, 0, 4, 2}, 2, 1, 2, 1},  // already on the line
        {{-3, 7, 9, 7}, 2.5, -1, 2.5, 7},
        {{1.5, -2, 1.5, 8}, -4, 3, 1.5, 3},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        line(&g, 1, c.l1[0], c.l1[1], c.l1[2], c.l1[3]);
        g.sx[2] = c.px;
        g.sy[2] = c.py;
        g.code = -1;
        EXPECT_EQ(plp(&g), 1);
        EXPECT_EQ(g.code, 1);
        EXPECT_NEAR(g.ex[2], c.fx, 1e-9);
        EXPECT_NEAR(g.ey[2], c.fy, 1e-9);
        // The end of slot 3 lies 100 from the given point. This must hold for the point already on
        // the line too, where the distance to the foot is 0 and gives no direction.
        EXPECT_NEAR(std::hypot(g.ex[3] - c.px, g.ey[3] - c.py), 100, 1e-9);
    }
}

TEST(Lo, LeftAndRightOffsets) {
    struct Case {
        double l;
        double l2[4], l3[4];
    } cases[] = {
        {2, {0, 2, 10, 2}, {0, -2, 10, -2}},
        {0, {0, 0, 10, 0}, {0, 0, 10, 0}},
        {-2, {0, -2, 10, -2}, {0, 2, 10, 2}},
    };
    for (const Case &c : cases) {
        GEO_DATA g;
        line(&g, 1, 0, 0, 10, 0);
        g.l = c.l;
        lo(&g);
        double got2[4] = {g.sx[2], g.sy[2], g.ex[2], g.ey[2]};
        double got3[4] = {g.sx[3], g.sy[3], g.ex[3], g.ey[3]};
        for (int k = 0; k < 4; k++) {
            EXPECT_NEAR(got2[k], c.l2[k], 1e-9) << c.l << " line 2 [" << k << "]";
            EXPECT_NEAR(got3[k], c.l3[k], 1e-9) << c.l << " line 3 [" << k << "]";
        }
    }
    // oblique: both offsets at distance l, line 2 on the left
    GEO_DATA g;
    line(&g, 1, 1, 1, 4, 5);
    g.l = 2.5;
    lo(&g);
    EXPECT_NEAR(off_line(g, 1, g.sx[2], g.sy[2]), 2.5, 1e-9);
    EXPECT_NEAR(off_line(g, 1, g.ex[3], g.ey[3]), 2.5, 1e-9);
    double cross =
        (g.ex[1] - g.sx[1]) * (g.sy[2] - g.sy[1]) - (g.ey[1] - g.sy[1]) * (g.sx[2] - g.sx[1]);
    EXPECT_GT(cross, 0);
}

TEST(Pll, ParallelThroughAPoint) {
    GEO_DATA g;
    g.sx[1] = 5;
    g.sy[1] = 5;
    line(&g, 2, 0, 0, 10, 2);
    g.code = -1;
    pll(&g);
    EXPECT_EQ(g.code, 1);
    EXPECT_NEAR(off_line(g, 3, 5, 5), 0, 1e-9);
    EXPECT_NEAR(g.ex[3] - g.sx[3], 10, 1e-9);
    EXPECT_NEAR(g.ey[3] - g.sy[3], 2, 1e-9);
}

// One record serves several calls in a row, so each block must set again the slots that an earlier
// block or call has changed. The first division uses m : n = 1 : 2, which puts the point at 1/3 of
// the way from (0,0) to (3,6), at (1,2).
TEST(Points, DivisionPolarLengthAndCentreDirection) {
    GEO_DATA g;
    g.sx[1] = 0;
    g.sy[1] = 0;
    g.ex[1] = 3;
    g.ey[1] = 6;
    g.sx[2] = 1;  // m
    g.ex[2] = 2;  // n
    ppp(&g);
    EXPECT_NEAR(g.sx[3], 1, 1e-12);
    EXPECT_NEAR(g.sy[3], 2, 1e-12);
    g.sx[2] = g.ex[2] = 4;
    ppp(&g);
    EXPECT_EQ(g.sx[3], 1.5);
    EXPECT_EQ(g.sy[3], 3);

    g.sx[1] = 1;
    g.sy[1] = 1;
    g.angle = 90;
    g.l = 2;
    pap(&g);
    // The cosine of 90 degrees is not exactly 0 once the angle is in radians, so x gets a
    // tolerance while y is compared exactly.
    EXPECT_NEAR(g.ex[1], 1, 1e-14);
    EXPECT_EQ(g.ey[1], 3);

    line(&g, 1, 1, 1, 4, 5);
    g.code = -1;
    pp(&g);
    EXPECT_EQ(g.l, 5);
    EXPECT_EQ(g.code, 1);

    circle(&g, 1, 1, 1, 2);
    g.sx[1] = 1;
    g.sy[1] = 3;
    pa(&g);
    EXPECT_EQ(g.angle, 90);
    g.sy[1] = 1;  // the centre itself: the angle stays
    g.angle = 12;
    pa(&g);
    EXPECT_EQ(g.angle, 12);
}

// ---- slot contract -----------------------------------------------------------

struct Slot {
    std::string name;
    double *p;
};

// Lists 2 + 5 * 4 + 13 * 3 = 61 values in a fixed order, so the same index in the lists of two
// records means the same slot. Index 0 of the arrays is included, which lets a stray write there
// be noticed. The code is not in the list and has to be checked separately.
std::vector<Slot> slots(GEO_DATA &g) {
    std::vector<Slot> v{{"angle", &g.angle}, {"l", &g.l}};
    for (int i = 0; i < 5; i++) {
        v.push_back({"sx" + std::to_string(i), &g.sx[i]});
        v.push_back({"sy" + std::to_string(i), &g.sy[i]});
        v.push_back({"ex" + std::to_string(i), &g.ex[i]});
        v.push_back({"ey" + std::to_string(i), &g.ey[i]});
    }
    for (int i = 0; i < 13; i++) {
        v.push_back({"cx" + std::to_string(i), &g.cx[i]});
        v.push_back({"cy" + std::to_string(i), &g.cy[i]});
        v.push_back({"r" + std::to_string(i), &g.r[i]});
    }
    return v;
}

// Splitting into whole words keeps the lookup exact. A misspelt name matches no slot and so
// exempts nothing from the check.
std::set<std::string> words(const char *s) {
    std::istringstream in(s);
    std::set<std::string> out;
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

// The writes list is a permission and not a demand: a slot outside it must stay as it was, but a
// listed slot may also keep its value.
struct Contract {
    const char *what;
    std::function<void(GEO_DATA *)> setup;
    std::function<void(GEO_DATA *)> call;
    const char *writes;  // slot names, "code" for the code
};

TEST(SlotContract, EachPrimitiveWritesOnlyItsSlots) {
    auto line1 = [](GEO_DATA *g) { line(g, 1, 1, 2, 7, 5); };
    const Contract cases[] = {
        {"ppp", [](GEO_DATA *g) { line(g, 1, 0, 0, 3, 6), g->sx[2] = 1, g->ex[2] = 2; }, ppp,
         "sx3 sy3"},
        {"pap", [](GEO_DATA *g) { g->sx[1] = 1, g->sy[1] = 2, g->angle = 30, g->l = 4; }, pap,
         "ex1 ey1"},
        {"pp", line1, pp, "l code"},
        {"la", line1, la, "angle code"},
        {"la zero length", [](GEO_DATA *g) { line(g, 1, 1, 2, 1, 2); }, la, "code"},
        {"lla", line1, lla, "angle"},
        {"llp", [](GEO_DATA *g) { line(g, 1, 0, 0, 4, 1), line(g, 2, 0, 3, 5, -1); }, llp,
         "sx3 sy3 code"},
        {"llp parallel", [](GEO_DATA *g) { line(g, 1, 0, 0, 4, 1), line(g, 2, 0, 3, 4, 4); }, llp,
         "code"},
        {"plp", [](GEO_DATA *g) { line(g, 1, 0, 0, 4, 1), g->sx[2] = 1, g->sy[2] = 5; }, plp,
         "ex2 ey2 ex3 ey3 code"},
        {"lo", [](GEO_DATA *g) { line(g, 1, 1, 2, 7, 5), g->l = 1.5; }, lo,
         "sx2 sy2 ex2 ey2 sx3 sy3 ex3 ey3"},
        {"pll", [](GEO_DATA *g) { g->sx[1] = 3, g->sy[1] = 9, line(g, 2, 0, 0, 4, 1); }, pll,
         "sx3 sy3 ex3 ey3 code"},
        {"pa", [](GEO_DATA *g) { g->sx[1] = 3, g->sy[1] = 9, circle(g, 1, 1, 1, 2); }, pa, "angle"},
        {"lcp two", [](GEO_DATA *g) { line(g, 1, -5, 0.5, 5, 0.7), circle(g, 1, 0, 0, 2); }, lcp,
         "sx2 sy2 sx3 sy3 code"},
        {"lcp touch", [](GEO_DATA *g) { line(g, 1, -5, 2, 5, 2), circle(g, 1, 0, 0, 2); }, lcp,
         "sx2 sy2 code"},
        {"lcp none", [](GEO_DATA *g) { line(g, 1, -5, 3, 5, 3), circle(g, 1, 0, 0, 2); }, lcp,
         "code"},
        {"ccp two", [](GEO_DATA *g) { circle(g, 1, 0, 0, 5), circle(g, 2, 6, 1, 4); }, ccp,
         "sx1 sy1 sx2 sy2 code"},
        {"ccp swap", [](GEO_DATA *g) { circle(g, 1, 0, 0, 3), circle(g, 2, 6, 1, 4); }, ccp,
         "sx1 sy1 sx2 sy2 code cx1 cy1 r1 cx2 cy2 r2"},
        {"ccp none", [](GEO_DATA *g) { circle(g, 1, 0, 0, 1), circle(g, 2, 6, 1, 1); }, ccp,
         "code"},
        {"LCP1",
         [](GEO_DATA *g) {
             line(g, 1, -5, 0.5, 5, 0.7), circle(g, 1, 0, 0, 2), g->sx[4] = 3, g->sy[4] = 1;
         },
         LCP1, "sx2 sy2 sx3 sy3 code"},
        {"CCP1",
         [](GEO_DATA *g) {
             // The two points go into slots 1 and 2, which are also where the results may be
             // written, so a caller cannot count on its input points surviving the call.
             circle(g, 1, 0, 0, 5), circle(g, 2, 6, 1, 4);
             g->sx[1] = 4, g->sy[1] = 4, g->sx[2] = 4, g->sy[2] = -4;
         },
         CCP1, "sx1 sy1 sx2 sy2 code"},
        {"ChkPointCircleSide",
         [](GEO_DATA *g) { g->sx[1] = 1, g->sy[1] = 1, circle(g, 1, 0, 0, 2); }, ChkPointCircleSide,
         "code"},
        {"ChkPointLineSide",
         [](GEO_DATA *g) { line(g, 1, 0, 0, 4, 1), g->sx[2] = 1, g->sy[2] = 5; }, ChkPointLineSide,
         "code"},
        {"Act_llp", [](GEO_DATA *g) { line(g, 1, 0, 0, 4, 1), line(g, 2, 0, 3, 5, -1); }, Act_llp,
         "sx3 sy3 code"},
        {"Act_lcp",
         [](GEO_DATA *g) {
             line(g, 1, -5, 0.5, 5, 0.7), circle(g, 1, 0, 0, 2);
             line(g, 4, 1, 0, 1, 0.0001);
         },
         Act_lcp, "sx2 sy2 sx3 sy3 code"},
        {"Act_ccp",
         [](GEO_DATA *g) {
             // The first circle is the smaller one, as in "ccp swap", but here the circle slots
             // are missing from the list: Act_ccp must hand both circles back unchanged.
             circle(g, 1, 0, 0, 3), circle(g, 2, 6, 1, 4);
             line(g, 3, 1, 0, 1, 0), line(g, 4, 7, 1, 7, 1);
         },
         Act_ccp, "sx1 sy1 sx2 sy2 code"},
    };
    for (const Contract &c : cases) {
        GEO_DATA g;
        std::vector<Slot> all = slots(g);
        // Each slot gets its own value, all exact in binary, so a copy from one slot to another
        // shows up as well as an overwrite. This has to come before setup, which then replaces
        // just the inputs.
        for (size_t i = 0; i < all.size(); i++) *all[i].p = 9000 + 0.25 * i;
        g.code = -777;
        c.setup(&g);
        GEO_DATA before;
        // The snapshot is taken after setup, so the inputs belong to the state that must be kept.
        std::memcpy(&before, &g, sizeof g);
        std::vector<Slot> old = slots(before);
        c.call(&g);
        std::set<std::string> writes = words(c.writes);
        if (!writes.count("code")) {
            EXPECT_EQ(g.code, before.code) << c.what << ": code";
        }
        for (size_t i = 0; i < all.size(); i++) {
            if (writes.count(all[i].name)) continue;
            // Comparing bytes is stricter than comparing values: a change from 0 to -0 counts, and
            // a NaN that was left alone would still match itself.
            EXPECT_EQ(std::memcmp(all[i].p, old[i].p, sizeof(double)), 0)
                << c.what << " changed " << all[i].name;
        }
    }
}

// ---- hostile input -------------------------------------------------------------

TEST(Robustness, EveryPrimitiveReturnsOnNonFiniteAndHugeInput) {
    // Plain function pointers, rather than std::function, allow the comparisons with llp and la
    // further down.
    int (*fns[])(GEO_DATA *) = {ppp,
                                pap,
                                pp,
                                la,
                                lla,
                                llp,
                                plp,
                                lo,
                                pll,
                                pa,
                                lcp,
                                ccp,
                                LCP1,
                                CCP1,
                                ChkPointCircleSide,
                                ChkPointLineSide,
                                Act_llp,
                                Act_lcp,
                                Act_ccp};
    // 1e300 is finite, but its square overflows to infinity, so it reaches failures inside a
    // calculation that a check of the input for finite values would let through.
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300};
    std::mt19937 rng(4103);
    std::uniform_int_distribution<int> pick(0, 2);
    for (auto fn : fns) {
        for (double b : bad) {
            // Round 0 makes every slot bad. In the later rounds a slot is bad one time in three
            // and otherwise 0, 1.5 or 3, which lets calls get past early checks and meet the bad
            // value later.
            for (int round = 0; round < 8; round++) {
                GEO_DATA g;
                std::vector<Slot> all = slots(g);
                // all slots bad, or bad mixed with ordinary values
                for (Slot &s : all) *s.p = round == 0 || pick(rng) == 0 ? b : 1.5 * pick(rng);
                g.code = 0;
                fn(&g);
                // Code 1 promises a usable crossing, so it may not come with an infinite or NaN
                // point. With any other code the result slots are not looked at.
                if (fn == llp && g.code == 1) {
                    EXPECT_TRUE(std::isfinite(g.sx[3]) && std::isfinite(g.sy[3]));
                }
                if (fn == la && g.code == 1) {
                    EXPECT_TRUE(std::isfinite(g.angle));
                }
            }
        }
    }
}

}  // namespace
