/*
 * Builds circles of a given radius from pairs of points, lines and circles, and circles through
 * three points or touching three lines, and compares them with hand-worked and random geometry.
 * Inputs and results share the arrays of one GEO_DATA, and for a given radius R goes into the slot
 * where the first result will appear. A test therefore marks the record, stores the inputs and
 * then R, makes the call, and reads code before the result slots. Some calls reorder their inputs,
 * so the later checks read lines and circles back from the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "database/diag.h"
#include "geometry/circles.h"
#include "tests/geometry/geo_fixture.h"

namespace {

// Stands for "not written". It has an exact binary form and is only copied, never computed, so the
// tests can compare it with EXPECT_EQ; being negative, it cannot pass for a radius either.
const double kMark = -777.25;

// Compares the stored bytes, so a NaN equals its own copy, which == would deny.
// BadRadiusWritesNothing depends on this when the radius it stores is NaN.
template <class T>
bool bytes_equal(const T &a, const T &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gives a record in which a write shows up. Points and line ends 0 to 4 and circles 0 to 12 hold
// the mark, and code is -1, which differs from a count of zero, so a function that leaves code
// alone can be told from one that found nothing.
GEO_DATA marked() {
    GEO_DATA g;
    g.code = -1;
    g.angle = kMark;
    g.l = kMark;
    for (int i = 0; i < 5; i++) g.sx[i] = g.sy[i] = g.ex[i] = g.ey[i] = kMark;
    for (int i = 0; i < 13; i++) g.cx[i] = g.cy[i] = g.r[i] = kMark;
    return g;
}

struct Centre {
    double x, y;
};

// Circles first..first+n-1 of g are exactly the expected centres, with r == R.
void expect_centres(const GEO_DATA &g, int first, double R, std::initializer_list<Centre> want,
                    const std::string &what) {
    // The assertion leaves only this helper, and the calling test carries on. It comes first
    // because the loop below trusts the count to decide which slots hold results.
    ASSERT_EQ(g.code, static_cast<int>(want.size())) << what;
    int i = first;
    for (const Centre &c : want) {
        EXPECT_NEAR(g.cx[i], c.x, 1e-9) << what << " circle " << i;
        EXPECT_NEAR(g.cy[i], c.y, 1e-9) << what << " circle " << i;
        // The radius must come back exactly as given, while the centres are computed and get a
        // tolerance.
        EXPECT_EQ(g.r[i], R) << what << " circle " << i;
        i++;
    }
    // i now points one past the last circle: with first = 3 and two centres it is slot 5. With an
    // empty list it is still first, so the same line proves that a call without solutions left the
    // first slot alone.
    EXPECT_EQ(g.cx[i], kMark) << what << " circle after the last";
}

TEST(Ppc, SlotsAndCodes) {
    // The points are 6 apart, so the centres lie on x = 3 at a height of sqrt(R * R - 9): R = 5
    // gives 4 and R = 3 gives 0. The centre to the right of the direction from point 1 to point 2
    // comes first.
    struct Case {
        const char *what;
        double R;
        int code;
        double c1x, c1y, c2x, c2y;
    } cases[] = {
        {"two", 5, 2, 3, -4, 3, 4},
        {"touching: the midpoint", 3, 1, 3, 0, 0, 0},
        {"too small", 2, 0, kMark, kMark, kMark, kMark},
    };
    for (const Case &c : cases) {
        GEO_DATA g = marked();
        g.sx[1] = 0, g.sy[1] = 0, g.sx[2] = 6, g.sy[2] = 0;
        g.r[1] = c.R;
        ppc(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        EXPECT_NEAR(g.cx[1], c.c1x, 1e-12) << c.what;
        EXPECT_NEAR(g.cy[1], c.c1y, 1e-12) << c.what;
        EXPECT_NEAR(g.cx[2], c.c2x, 1e-12) << c.what;
        EXPECT_NEAR(g.cy[2], c.c2y, 1e-12) << c.what;
        // Slot 2 is written in the touching case too: code is 1, yet circle 2 becomes (0, 0) with
        // radius R. Callers have to go by code and not by what the slot holds.
        EXPECT_EQ(g.r[2], c.code ? c.R : kMark) << c.what;
    }
}

TEST(Plc, SlotsAndCodes) {
    // Centres lie on the parallels y = 5 and y = -5, at distance 5 from the point. A point at
    // height 5 is on the upper parallel and gets (-5, 5) and (5, 5); at 10 it only touches that
    // parallel; at 0 it touches each of them once; at 10.01 the gap of 5.01 is more than R.
    struct Case {
        const char *what;
        double px, py;
        std::initializer_list<Centre> want;
    } cases[] = {
        {"through the parallel", 0, 5, {{-5, 5}, {5, 5}}},
        {"touching", 0, 10, {{0, 5}}},
        {"on the line: both sides", 0, 0, {{0, 5}, {0, -5}}},
        {"too far", 0, 10.01, {}},
    };
    for (const Case &c : cases) {
        GEO_DATA g = marked();
        g.sx[1] = c.px, g.sy[1] = c.py;
        // A line keeps its start in sx and sy like a point, so with the point in slot 1 the line
        // has to take slot 2.
        line(&g, 2, -10, 0, 10, 0);
        g.r[3] = 5;
        plc(&g);
        expect_centres(g, 3, 5, c.want, c.what);
    }
}

TEST(Llc, FourCornersOrParallel) {
    GEO_DATA g = marked();
    line(&g, 1, -10, 0, 10, 0);
    line(&g, 2, 0, -10, 0, 10);
    g.r[1] = 1;
    llc(&g);
    expect_centres(g, 1, 1, {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}, "axes");

    g = marked();
    // The directions are (10, 3) and (-10, -3): parallel lines drawn in opposite senses must be
    // recognised as parallel too.
    line(&g, 1, 0, 0, 10, 3);
    line(&g, 2, 5, 7, -5, 4);
    g.r[1] = 1;
    llc(&g);
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.cx[1], kMark);
}

TEST(Pcc, OutsideInsideAndOn) {
    // on the circle: along the radius both ways
    GEO_DATA g = marked();
    g.sx[1] = 5, g.sy[1] = 0;
    circle(&g, 1, 0, 0, 5);
    g.r[2] = 2;
    pcc(&g);
    expect_centres(g, 2, 2, {{7, 0}, {3, 0}}, "on");

    // outside, small R: two touching from outside only
    g = marked();
    g.sx[1] = 8, g.sy[1] = 0;
    circle(&g, 1, 0, 0, 5);
    // The point is 3 outside the circle. A touching circle must span that gap, and 2R = 4 does;
    // enclosing the given circle would take 2R of at least 8 + 5 = 13.
    g.r[2] = 2;
    pcc(&g);
    EXPECT_EQ(g.code, 2);
    // outside, large R: also the two enclosing circles
    g.r[2] = 7;
    for (int i = 3; i <= 5; i++) g.cx[i] = kMark;
    pcc(&g);
    EXPECT_EQ(g.code, 4);
    // inside
    g = marked();
    g.sx[1] = 1, g.sy[1] = 0;
    circle(&g, 1, 0, 0, 5);
    // Here r - R = 2.5 equals R, so both distances checked below are 2.5. The outer distance r + R
    // = 7.5 is out of reach, as a centre can be at most 1 + 2.5 from the origin.
    g.r[2] = 2.5;
    pcc(&g);
    EXPECT_EQ(g.code, 2);
    for (int i = 2; i <= 3; i++) {
        EXPECT_NEAR(std::hypot(g.cx[i] - 1, g.cy[i]), 2.5, 1e-9);
        EXPECT_NEAR(std::hypot(g.cx[i], g.cy[i]), 2.5, 1e-9);
    }
}

TEST(Lcc, ThroughTheCentreAndNearTangency) {
    // the line through the centre: four outer circles, then four inner ones
    GEO_DATA g = marked();
    line(&g, 1, -10, 0, 10, 0);
    circle(&g, 1, 0, 0, 4);
    g.r[2] = 1;
    lcc(&g);
    EXPECT_EQ(g.code, 8);
    for (int i = 2; i <= 9; i++) {
        EXPECT_NEAR(std::fabs(g.cy[i]), 1, 1e-12) << i;
        double dc = std::hypot(g.cx[i], g.cy[i]);
        // Slots 2 to 5 hold the centres at r + R = 5 and slots 6 to 9 those at r - R = 3. Each of
        // the parallels y = 1 and y = -1 cuts both of these circles twice, which makes eight.
        EXPECT_NEAR(dc, i <= 5 ? 5 : 3, 1e-9) << i;
        EXPECT_EQ(g.r[i], 1);
    }
    // r < 2R: no inner ones
    g = marked();
    line(&g, 1, -10, 0, 10, 0);
    circle(&g, 1, 0, 0, 4);
    // Now r - R = 1.5 is less than the 2.5 between the parallels and the centre, so only the
    // circle of radius 6.5 is cut, twice by each parallel.
    g.r[2] = 2.5;
    lcc(&g);
    EXPECT_EQ(g.code, 4);

    // touching line: two along the normal, two around
    g = marked();
    // The parallels are y = 5 and y = 3. Radius 5 touches the first at (0, 5) and radius 3 touches
    // the second at (0, 3); these two come first. Radius 5 also cuts y = 3 at x = 4 and x = -4.
    line(&g, 1, -10, 4, 10, 4);
    circle(&g, 1, 0, 0, 4);
    g.r[2] = 1;
    lcc(&g);
    ASSERT_EQ(g.code, 4);
    EXPECT_NEAR(g.cx[2], 0, 1e-12);
    EXPECT_NEAR(g.cy[2], 5, 1e-12);
    EXPECT_NEAR(g.cx[3], 0, 1e-12);
    EXPECT_NEAR(g.cy[3], 3, 1e-12);
}

// The cutting case where an outer parallel only touches circle (C, r + R):
// that pair gives one point, and the later solutions move up.
TEST(Lcc, CuttingWithOneTouchingOuterPoint) {
    GEO_DATA g = marked();
    line(&g, 1, -10, 0.9994, 10, 0.9994);  // d = 0.9994, r = 1: cuts at 3 digits
    circle(&g, 1, 0, 0, 1);
    g.r[2] = 0.25;
    lcc(&g);
    ASSERT_GT(g.code, 0);
    for (int i = 2; i < 2 + g.code; i++) {
        ASSERT_NE(g.cx[i], kMark) << i;
        EXPECT_EQ(g.r[i], 0.25) << i;
        EXPECT_NEAR(std::fabs(g.cy[i] - 0.9994), 0.25, 1e-9) << i;
        double dc = std::hypot(g.cx[i], g.cy[i]);
        // A touching point is put on the parallel itself: (0, 1.2494) is 0.0006 short of the exact
        // 1.25. That is why contact with the circle gets 2e-3 here, while the distance to the line
        // is held to 1e-9.
        EXPECT_LT(std::min(std::fabs(dc - 1.25), std::fabs(dc - 0.75)), 2e-3) << i;
    }
    EXPECT_EQ(g.cx[2 + g.code], kMark);
    // the left parallel (y = 1.2494) touches: one point; the right one two
    EXPECT_NEAR(g.cy[2], 1.2494, 1e-12);
    EXPECT_NEAR(g.cy[3], 0.7494, 1e-12);
    EXPECT_NEAR(g.cy[4], 0.7494, 1e-12);
}

TEST(Ccc, SwapAndCases) {
    // given larger first: afterwards smaller first
    GEO_DATA g = marked();
    circle(&g, 1, 10, 0, 3);
    circle(&g, 2, 0, 0, 1);
    g.r[3] = 4;
    ccc(&g);
    // The exchange happens in the caller's record, so after the call index 1 means the smaller
    // circle whatever the input order was.
    EXPECT_EQ(g.cx[1], 0);
    EXPECT_EQ(g.r[1], 1);
    EXPECT_EQ(g.cx[2], 10);
    EXPECT_EQ(g.r[2], 3);
    // (R + r1, R + r2) crosses; (R - r1, R + r2) just reaches: 3 + 7 = d
    EXPECT_EQ(g.code, 3);

    // The counts come from crossing circles of radius R + r or |R - r| about the two centres. For
    // "touching outside" with R = 1 and d = 3, radii 2 and 3 cross twice, 0 and 3 touch, 2 and 1
    // touch, and 0 and 1 miss, which gives 4.
    struct Case {
        const char *what;
        double c1[3], c2[3], R;
        int code;
    } cases[] = {
        {"identical", {1, 1, 2}, {1, 1, 2}, 1, 0},
        {"apart, all four pairs", {0, 0, 1}, {5, 0, 2}, 10, 8},
        {"touching outside", {0, 0, 1}, {3, 0, 2}, 1, 4},
        {"touching outside, enclosing too", {0, 0, 1}, {3, 0, 2}, 4, 6},
        {"crossing (the inner pair touching)", {0, 0, 2}, {3, 0, 2}, 0.5, 7},
        {"touching inside", {1, 0, 1}, {0, 0, 2}, 0.5, 4},
        {"nested", {0.5, 0, 1}, {0, 0, 3}, 1, 2},
    };
    for (const Case &c : cases) {
        g = marked();
        circle(&g, 1, c.c1[0], c.c1[1], c.c1[2]);
        circle(&g, 2, c.c2[0], c.c2[1], c.c2[2]);
        g.r[3] = c.R;
        ccc(&g);
        EXPECT_EQ(g.code, c.code) << c.what;
        for (int i = 3; i < 3 + g.code; i++) {
            EXPECT_EQ(g.r[i], c.R) << c.what << i;
            for (int k = 1; k <= 2; k++) {
                // Circles 1 and 2 are taken from g and not from the table, because ccc may have
                // exchanged them.
                double d = std::hypot(g.cx[i] - g.cx[k], g.cy[i] - g.cy[k]);
                // Contact is either outer, at distance r + R, or inner, at |r - R|. The smaller
                // error decides, since the slot does not tell which kind it holds.
                double off = std::min(std::fabs(d - (g.r[k] + c.R)), std::fabs(d - std::fabs(g.r[k] - c.R)));
                EXPECT_LT(off, 1e-7) << c.what << " circle " << i << " vs " << k;
            }
        }
    }
}

TEST(GivenRadius, BadRadiusWritesNothing) {
    const double bad[] = {0, -1, kNaN, kInf, -kInf};
    for (double R : bad) {
        GEO_DATA g = marked();
        g.sx[1] = 0, g.sy[1] = 0, g.sx[2] = 6, g.sy[2] = 0;
        line(&g, 1, 0, 0, 6, 0);  // overwrites point 1 with the same
        line(&g, 2, 0, 1, 6, 5);
        circle(&g, 1, 1, 1, 2);
        circle(&g, 2, 7, 1, 2);
        for (int f = 0; f < 6; f++) {
            // Each function gets a fresh copy, because R overwrites the radius of a given circle
            // where their slots coincide: slot 1 for ppc and llc, slot 2 for pcc and lcc.
            GEO_DATA h = g;
            int slot = f == 1 ? 3 : f == 3 || f == 4 ? 2 : f == 5 ? 3 : 1;
            h.r[slot] = R;
            // The snapshot is taken after R is stored, so the bad radius itself must also be left
            // as it is.
            GEO_DATA before = h;
            switch (f) {
                case 0: ppc(&h); break;
                case 1: plc(&h); break;
                case 2: llc(&h); break;
                case 3: pcc(&h); break;
                case 4: lcc(&h); break;
                case 5: ccc(&h); break;
            }
            EXPECT_EQ(h.code, 0) << "R " << R << " function " << f;
            for (int i = 1; i <= 12; i++) {
                EXPECT_TRUE(bytes_equal(h.cx[i], before.cx[i]) && bytes_equal(h.r[i], before.r[i]))
                    << "R " << R << " function " << f << " circle " << i;
            }
        }
    }
}

TEST(GivenRadius, HugeRadiusAndCoordinatesStayFinite) {
    // The square of 1e300 overflows to infinity and that of 1e-300 underflows to zero, while 1e150
    // squared still fits. Formulas that square R meet both ends of the double range.
    for (double R : {1e300, 1e150, 1e-300}) {
        GEO_DATA g = marked();
        line(&g, 1, 0, 0, 6, 0);
        line(&g, 2, 0, 1, 6, 5);
        circle(&g, 1, 1, 1, 2);
        circle(&g, 2, 7, 1, 2);
        g.sx[2] = 6, g.sy[2] = 0;
        for (int f = 0; f < 6; f++) {
            GEO_DATA h = g;
            int first = f == 1 || f == 5 ? 3 : f == 3 || f == 4 ? 2 : 1;
            h.r[first] = R;
            switch (f) {
                case 0: ppc(&h); break;
                case 1: plc(&h); break;
                case 2: llc(&h); break;
                case 3: pcc(&h); break;
                case 4: lcc(&h); break;
                case 5: ccc(&h); break;
            }
            // No count is demanded, and zero solutions pass. One test on the sum covers three
            // values, because an infinity or NaN in any term carries into it.
            for (int i = first; i < first + h.code; i++)
                EXPECT_TRUE(std::isfinite(h.cx[i] + h.cy[i] + h.r[i])) << R << " f " << f;
        }
    }
    GEO_DATA g = marked();
    // The points are 2e300 apart, so their squared distance overflows. The answer must still be
    // "too far for R = 5" and not a circle made from infinities.
    g.sx[1] = 1e300, g.sy[1] = 0, g.sx[2] = -1e300, g.sy[2] = 0;
    g.r[1] = 5;
    ppc(&g);
    EXPECT_EQ(g.code, 0);
    g = marked();
    // Coincident points give no direction for the centre line, and infinitely many circles pass
    // through them, so the count is 0 and slot 1 keeps its mark.
    g.sx[1] = 1, g.sy[1] = 1, g.sx[2] = 1, g.sy[2] = 1;  // one point twice
    g.r[1] = 5;
    ppc(&g);
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.cx[1], kMark);
}

// ---- property tests ----------------------------------------------------------

double to_line(const GEO_DATA &g, int i, double x, double y) {
    return off_line(g, i, x, y);
}

// Measures how far a centre is from touching a circle of radius r with one of radius R. For r = 4
// and R = 1 both 5 and 3 give 0, and 4.5 gives 0.5.
double to_circle(double x, double y, double cx, double cy, double r, double R) {
    double d = std::hypot(x - cx, y - cy);
    return std::min(std::fabs(d - (r + R)), std::fabs(d - std::fabs(r - R)));
}

TEST(GivenRadiusProperty, RadiusAndContact) {
    std::mt19937 rng(9109);
    std::uniform_real_distribution<double> pos(-20, 20), rad(0.2, 15);
    const double tol = 1e-7;
    for (int n = 0; n < 3000; n++) {
        // All inputs of a round are drawn before the first call, so the random sequence does not
        // depend on how many solutions are found. Together with the fixed seed this lets n
        // identify a failing round.
        double R = rad(rng);
        double p1x = pos(rng), p1y = pos(rng), p2x = pos(rng), p2y = pos(rng);
        double l1[4] = {pos(rng), pos(rng), pos(rng), pos(rng)};
        double l2[4] = {pos(rng), pos(rng), pos(rng), pos(rng)};
        double c1[3] = {pos(rng), pos(rng), rad(rng)}, c2[3] = {pos(rng), pos(rng), rad(rng)};

        GEO_DATA g = marked();
        g.sx[1] = p1x, g.sy[1] = p1y, g.sx[2] = p2x, g.sy[2] = p2y, g.r[1] = R;
        ppc(&g);
        for (int i = 1; i <= g.code; i++) {
            if (g.code == 1) break;  // touching: the midpoint, within 10^-3
            EXPECT_EQ(g.r[i], R);
            EXPECT_NEAR(std::hypot(g.cx[i] - p1x, g.cy[i] - p1y), R, tol) << n;
            EXPECT_NEAR(std::hypot(g.cx[i] - p2x, g.cy[i] - p2y), R, tol) << n;
        }

        g = marked();
        g.sx[1] = p1x, g.sy[1] = p1y;
        line(&g, 2, l2[0], l2[1], l2[2], l2[3]);
        g.r[3] = R;
        plc(&g);
        for (int i = 3; i < 3 + g.code; i++) {
            EXPECT_EQ(g.r[i], R);
            EXPECT_NEAR(std::hypot(g.cx[i] - p1x, g.cy[i] - p1y), R, 2e-3) << n;
            EXPECT_NEAR(to_line(g, 2, g.cx[i], g.cy[i]), R, tol) << n;
        }

        g = marked();
        line(&g, 1, l1[0], l1[1], l1[2], l1[3]);
        line(&g, 2, l2[0], l2[1], l2[2], l2[3]);
        g.r[1] = R;
        llc(&g);
        for (int i = 1; i <= g.code; i++) {
            EXPECT_NEAR(to_line(g, 1, g.cx[i], g.cy[i]), R, tol) << n;
            EXPECT_NEAR(to_line(g, 2, g.cx[i], g.cy[i]), R, tol) << n;
        }

        g = marked();
        g.sx[1] = p1x, g.sy[1] = p1y;
        circle(&g, 1, c1[0], c1[1], c1[2]);
        g.r[2] = R;
        pcc(&g);
        for (int i = 2; i < 2 + g.code; i++) {
            EXPECT_EQ(g.r[i], R);
            EXPECT_NEAR(std::hypot(g.cx[i] - p1x, g.cy[i] - p1y), R, tol) << n << " pcc " << i;
            EXPECT_LT(to_circle(g.cx[i], g.cy[i], c1[0], c1[1], c1[2], R), tol) << n << " pcc " << i;
        }

        g = marked();
        line(&g, 1, l1[0], l1[1], l1[2], l1[3]);
        circle(&g, 1, c1[0], c1[1], c1[2]);
        g.r[2] = R;
        // Kept from before the call, so the distance is measured to the line that was given.
        GEO_DATA l = g;
        lcc(&g);
        for (int i = 2; i < 2 + g.code; i++) {
            EXPECT_EQ(g.r[i], R);
            EXPECT_NEAR(to_line(l, 1, g.cx[i], g.cy[i]), R, tol) << n << " lcc " << i;
            EXPECT_LT(to_circle(g.cx[i], g.cy[i], c1[0], c1[1], c1[2], R), 2e-3) << n << " lcc " << i;
        }

        g = marked();
        circle(&g, 1, c1[0], c1[1], c1[2]);
        circle(&g, 2, c2[0], c2[1], c2[2]);
        g.r[3] = R;
        ccc(&g);
        for (int i = 3; i < 3 + g.code; i++) {
            EXPECT_EQ(g.r[i], R);
            for (int k = 1; k <= 2; k++)
                EXPECT_LT(to_circle(g.cx[i], g.cy[i], g.cx[k], g.cy[k], g.r[k], R), tol)
                    << n << " ccc " << i << " vs " << k;
        }
    }
}

// Pairs swept through their touching distances: every slot below code holds
// a computed, finite solution.
TEST(GivenRadiusProperty, SweptPairsLeaveNoUncomputedSlot) {
    // An assertion in here ends only the lambda, so the sweep goes on with the next pair. The mark
    // catches slots that were counted but not filled, the case that a tolerance decision near
    // touching can produce.
    auto check = [](const GEO_DATA &g, int first, double R, const char *what, double at) {
        for (int i = first; i < first + g.code; i++) {
            ASSERT_NE(g.cx[i], kMark) << what << " at " << at << " slot " << i;
            ASSERT_TRUE(std::isfinite(g.cx[i] + g.cy[i])) << what << " at " << at;
            ASSERT_EQ(g.r[i], R) << what << " at " << at << " slot " << i;
        }
    };
    const double R = 0.75;
    // The steps of 0.0001 run well past 0.001 on both sides of the touching distance, so the sweep
    // passes through cutting, touching and missing.
    for (double e = -0.004; e <= 0.004; e += 0.0001) {
        GEO_DATA g = marked();
        g.sx[1] = 0, g.sy[1] = 0, g.sx[2] = 2 * R + e, g.sy[2] = 0, g.r[1] = R;
        ppc(&g);
        check(g, 1, R, "ppc", e);

        // With r = 2 the line touches the circle at 2.0, its nearer parallel touches radius r + R
        // = 2.75 at 3.5, and at 0.0 it goes through the centre. The same distances put the point
        // of pcc on the circle, at its farthest reach outside, and at the centre.
        for (double d : {2.0, 2.0 + 2 * R, 0.0}) {
            g = marked();
            line(&g, 1, -10, d + e, 10, d + e);
            circle(&g, 1, 0, 0, 2);
            g.r[2] = R;
            lcc(&g);
            check(g, 2, R, "lcc", d + e);

            g = marked();
            g.sx[1] = d + e, g.sy[1] = 0.3;
            circle(&g, 1, 0, 0.3, 2);
            g.r[2] = R;
            pcc(&g);
            check(g, 2, R, "pcc", d + e);
        }
        for (double d : {3.0, 1.0, 3.0 + 2 * R, 1.0 + 2 * R}) {
            g = marked();
            circle(&g, 1, 0, 0, 1);
            circle(&g, 2, d + e, 0.2, 2);
            g.r[3] = R;
            ccc(&g);
            check(g, 3, R, "ccc", d + e);
        }
        g = marked();
        // At e = 0 the point is 2R above the line and R above the parallel y = R, which is where
        // two solutions merge into one.
        g.sx[1] = 0, g.sy[1] = 2 * R + e;
        line(&g, 2, -5, 0, 5, 0);
        g.r[3] = R;
        plc(&g);
        check(g, 3, R, "plc", e);
    }
}

// ---- three points, three lines ----------------------------------------------

TEST(Pppc, CircleAndRefusals) {
    // In the right triangle the hypotenuse is a diameter, so the centre is its midpoint (2, 1.5)
    // and the radius 2.5. The far collinear points lie on y = -2x, where products near 1e12 have
    // to cancel.
    struct Case {
        const char *what;
        double p[6];
        int ret;
        const char *said;
    } cases[] = {
        {"right triangle", {0, 0, 4, 0, 0, 3}, 1, ""},
        {"two points 0.0005 apart", {0, 0, 0.0005, 0, 3, 3}, 0,
         "Circle from three points : Error : Identical Point"},
        {"first and last the same", {1, 1, 4, 2, 1, 1}, 0,
         "Circle from three points : Error : Identical Point"},
        {"collinear", {0, 0, 1, 1, 5, 5}, 0,
         "Circle from three points : Error : Points on one line"},
        {"collinear, far apart", {-1e6, 2e6, 0, 0, 3e6, -6e6}, 0,
         "Circle from three points : Error : Points on one line"},
    };
    for (const Case &c : cases) {
        GEO_DATA g = marked();
        for (int i = 0; i < 3; i++) g.sx[1 + i] = c.p[2 * i], g.sy[1 + i] = c.p[2 * i + 1];
        // The capture must enclose the call alone, so that said holds its message and nothing
        // else; a successful call must leave it empty.
        diag_capture_begin();
        int ret = pppc(&g);
        std::string said = diag_capture_end();
        EXPECT_EQ(ret, c.ret) << c.what;
        EXPECT_EQ(said, c.said) << c.what;
        EXPECT_EQ(g.code, -1) << c.what;  // code is not written
        if (ret == 1) {
            EXPECT_NEAR(g.cx[1], 2, 1e-12);
            EXPECT_NEAR(g.cy[1], 1.5, 1e-12);
            EXPECT_NEAR(g.r[1], 2.5, 1e-12);
        } else {
            // A refusal reports 0 and leaves circle 1 as it was, so no half-computed centre or
            // radius can be taken for a result.
            EXPECT_EQ(g.cx[1], kMark) << c.what;
            EXPECT_EQ(g.r[1], kMark) << c.what;
        }
    }
}

TEST(Lllc, StripParallelAndConcurrent) {
    // two horizontal lines drawn in opposite directions and a slanted third,
    // given with the slanted one second: reordered, strip of width 4
    GEO_DATA g = marked();
    line(&g, 1, 0, 0, 10, 0);
    line(&g, 2, 0, -5, 4, 5);
    line(&g, 3, 10, 4, 0, 4);
    EXPECT_EQ(lllc(&g), 1);
    EXPECT_EQ(g.code, 2);
    EXPECT_EQ(g.sy[2], 4);  // the parallel pair is now lines 1 and 2
    EXPECT_EQ(g.sx[3], 0);
    EXPECT_EQ(g.sy[3], -5);
    for (int i = 1; i <= 2; i++) {
        EXPECT_NEAR(g.r[i], 2, 1e-12);
        EXPECT_NEAR(g.cy[i], 2, 1e-12);
        // The slanted line is read from slot 3, where the reordering put it. Its distance of 2
        // equals the radius, half the strip width, and the two circles lie on either side of it.
        EXPECT_NEAR(off_line(g, 3, g.cx[i], g.cy[i]), 2, 1e-9);
    }
    EXPECT_NE(g.cx[1], g.cx[2]);

    // the slanted line first: lines 1 and 3 are exchanged
    g = marked();
    line(&g, 1, 0, -5, 4, 5);
    line(&g, 2, 0, 0, 10, 0);
    line(&g, 3, 10, 4, 0, 4);
    EXPECT_EQ(lllc(&g), 1);
    EXPECT_EQ(g.code, 2);
    EXPECT_EQ(g.sx[1], 10);
    EXPECT_EQ(g.sy[1], 4);
    EXPECT_EQ(g.sy[3], -5);
    EXPECT_NEAR(g.cy[1], 2, 1e-12);
    EXPECT_NEAR(g.r[1], 2, 1e-12);

    // With three parallels no circle can touch them all; that returns 0, while three lines through
    // one point return -1. Both set code to 0.
    g = marked();
    line(&g, 1, 0, 0, 10, 0);
    line(&g, 2, 0, 1, 10, 1);
    line(&g, 3, 10, 2, 0, 2);
    EXPECT_EQ(lllc(&g), 0);
    EXPECT_EQ(g.code, 0);

    g = marked();
    line(&g, 1, -1, 0, 1, 0);
    line(&g, 2, 0, -1, 0, 1);
    line(&g, 3, -1, -1, 1, 1);
    EXPECT_EQ(lllc(&g), -1);
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.cx[1], kMark);
}

// A triangle: circle 1 the incircle, circles 2, 3, 4 the excircles opposite
// the vertices C = line 3 x line 1, A = line 1 x line 2 and B = line 2 x line 3.
TEST(Lllc, TriangleCircles) {
    GEO_DATA g = marked();
    line(&g, 1, 0, 0, 4, 0);  // A = (0, 0), B = (4, 3), C = (4, 0)
    line(&g, 2, 0, 0, 4, 3);
    line(&g, 3, 4, 0, 4, 3);
    EXPECT_EQ(lllc(&g), 1);
    ASSERT_EQ(g.code, 4);
    // sides a = |BC| = 3, b = |CA| = 4, c = |AB| = 5; area 6, s = 6, so the
    // excircle opposite a vertex has radius 6 / (s - its side)
    const struct {
        const char *what;
        double x, y, r;
    } want[4] = {
        {"incircle", 3, 1, 1},
        {"excircle opposite C", -2, 6, 6},
        {"excircle opposite A", 6, 2, 2},
        {"excircle opposite B", 1, -3, 3},
    };
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(g.cx[1 + k], want[k].x, 1e-9) << want[k].what;
        EXPECT_NEAR(g.cy[1 + k], want[k].y, 1e-9) << want[k].what;
        EXPECT_NEAR(g.r[1 + k], want[k].r, 1e-9) << want[k].what;
    }
}

TEST(ThreeElementProperty, CirclesTouchAndPass) {
    std::mt19937 rng(9110);
    std::uniform_real_distribution<double> pos(-30, 30);
    for (int n = 0; n < 3000; n++) {
        GEO_DATA g = marked();
        double p[6];
        for (double &v : p) v = pos(rng);
        for (int i = 0; i < 3; i++) g.sx[1 + i] = p[2 * i], g.sy[1 + i] = p[2 * i + 1];
        // Random points may be refused with a message. The capture keeps it out of the test
        // output, and its text is dropped.
        diag_capture_begin();
        int ret = pppc(&g);
        diag_capture_end();
        if (ret == 1) {
            // Nearly collinear points give very large circles, whose rounding error grows with the
            // radius. The tolerance therefore scales with r and does not go below 1e-7.
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(std::hypot(g.cx[1] - p[2 * i], g.cy[1] - p[2 * i + 1]), g.r[1],
                            1e-7 * std::max(1.0, g.r[1]))
                    << n;
        }

        g = marked();
        for (int i = 1; i <= 3; i++) line(&g, i, pos(rng), pos(rng), pos(rng), pos(rng));
        GEO_DATA lines = g;
        if (lllc(&g) != 1) continue;
        // lllc may have reordered the lines, which does not matter here, as every circle is
        // checked against all three.
        for (int k = 1; k <= g.code; k++)
            for (int i = 1; i <= 3; i++)
                EXPECT_NEAR(off_line(g, i, g.cx[k], g.cy[k]), g.r[k], 1e-7 * std::max(1.0, g.r[k]))
                    << n << " circle " << k << " line " << i;
        (void)lines;
    }
}

}  // namespace
