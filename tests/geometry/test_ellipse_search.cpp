/*
 * Runs the two-ellipse searches on pairs whose answers are worked out by hand: how the curves lie
 * to each other, where they cross or touch, and where their common tangents touch them. Each case
 * passes a zeroed GEO_DATA, then reads the count from code and the results from index 1 upwards,
 * in whatever order they were found. Later cases cover crossings next to 0 degrees, unusable input
 * and single brackets. The last test takes nearly touching and extreme pairs and checks only
 * limits on the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ellipse.h"
#include "geometry/ellipse_search.h"
#include "tests/geometry/geo_fixture.h"
#include "tests/geometry/trim_fixture.h"

namespace {

struct P {
    double x, y;
};

// Every wanted point is among points 1..code of g (lines' starts), and the
// other way round, to `tol`.
void expect_point_set(const GEO_DATA &g, std::vector<P> want, double tol, const char *what) {
    // A failed ASSERT returns from this helper only, so the calling test goes on with its next
    // check. Equal counts here plus a match for each result below make the two sets equal.
    ASSERT_EQ(g.code, static_cast<int>(want.size())) << what;
    for (int i = 1; i <= g.code; i++) {
        bool found = false;
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (std::fabs(it->x - g.sx[i]) < tol && std::fabs(it->y - g.sy[i]) < tol) {
                // A matched point is removed from the local copy, so two results at the same place
                // cannot both count against one wanted point.
                want.erase(it);
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << what << ": unexpected point " << g.sx[i] << ", " << g.sy[i];
    }
}

// The axis vector (r, 0) with ratio 1 makes both semi-axes r and puts 0 degrees on the +x side.
ELLIPSE circle_e(double cx, double cy, double r) {
    return ell_make(cx, cy, r, 0, 1);
}

TEST(EllipseOnEllipse, ClassesAndCrossings) {
    const ELLIPSE B = ell_make(0, 0, 20, 0, 0.25);  // semi-axes 20 and 5
    // With the circle of radius 10, x² + y² = 100 and x² + 16y² = 400 give 15y² = 300, so y² = 20
    // and x² = 80.
    const double x = 8.94427191, y = 4.47213595;
    // The rows fix the class numbers: 1 apart, 2 touching from outside, 3 crossing, 4 touching
    // from inside, 5 one inside the other. Touching pairs must report exactly one point, classes 1
    // and 5 none.
    struct Case {
        const char *what;
        ELLIPSE A, B;
        int cls;
        std::vector<P> points;
    } cases[] = {
        {"four crossings", circle_e(0, 0, 10), B, 3, {{x, y}, {-x, y}, {-x, -y}, {x, -y}}},
        {"apart", circle_e(40, 0, 5), B, 1, {}},
        {"one inside the other", circle_e(0, 0, 2), B, 5, {}},
        {"touching outside at 90 degrees of A", circle_e(0, 0, 10), circle_e(0, 15, 5), 2,
         {{0, 10}}},
        {"touching inside at 90 degrees of A", circle_e(0, 0, 10), circle_e(0, 5, 5), 4,
         {{0, 10}}},
        {"an ellipse inside touching at 270 degrees of A", circle_e(0, 0, 10),
         ell_make(0, -5, 0, 5, 0.5), 4, {{0, -10}}},
        {"ellipse touching a circle from outside at its 90 degrees", ell_make(0, 0, 20, 0, 0.5),
         circle_e(0, 13, 3), 2, {{0, 10}}},
    };
    for (const Case &c : cases) {
        GEO_DATA g{};
        int cls = ellipse_on_ellipse(&g, c.A, c.B);
        EXPECT_EQ(cls, c.cls) << c.what;
        expect_point_set(g, c.points, 1e-3, c.what);
    }
}

// A crossing near 0 degrees of A while A's point at 0 lies inside B: found
// from the bracket that passes through 0. B is the 20 x 5 ellipse turned so
// that its crossing with the circle of radius 10 lies at angle `at`.
TEST(EllipseOnEllipse, CrossingAcrossZero) {
    // Half the angle under which the circle of radius 10 lies inside B, measured from B's long
    // axis to a crossing.
    const double half = atan2(4.47213595, 8.94427191) * 180 / M_PI;  // 26.565...
    for (double at : {359.5, 355.25, 359.9997, 0.0004, 0.5}) {
        // Turning B by at + half puts its crossing at -half onto `at`. For 359.5 the axis lies at
        // 386.065, the same as 26.065, and 26.065 - 26.565 = -0.5, which is 359.5.
        double phi = (at + half) * M_PI / 180;
        ELLIPSE B = ell_make(0, 0, 20 * cos(phi), 20 * sin(phi), 0.25);
        GEO_DATA g{};
        int cls = ellipse_on_ellipse(&g, circle_e(0, 0, 10), B);
        EXPECT_EQ(cls, 3) << at;
        EXPECT_EQ(g.code, 4) << at;
        double want_x = 10 * cos(at * M_PI / 180), want_y = 10 * sin(at * M_PI / 180);
        bool found = false;
        for (int i = 1; i <= g.code; i++)
            if (std::fabs(g.sx[i] - want_x) < 1e-3 && std::fabs(g.sy[i] - want_y) < 1e-3)
                found = true;
        EXPECT_TRUE(found) << "no crossing at " << at;
    }
}

TEST(EllipseOnEllipse, UnusableEllipses) {
    const ELLIPSE good = circle_e(0, 0, 10);
    // In order: ratio 0, ratio above 1, an axis of no length, a NaN centre, an infinite axis and a
    // NaN ratio.
    const ELLIPSE bad[] = {ell_make(0, 0, 10, 0, 0), ell_make(0, 0, 10, 0, 1.5),
                           ell_make(0, 0, 0, 0, 0.5), ell_make(kNaN, 0, 10, 0, 0.5),
                           ell_make(0, 0, kInf, 0, 0.5), ell_make(0, 0, 10, 0, kNaN)};
    for (const ELLIPSE &e : bad) {
        GEO_DATA g{};
        // Starting from -1 shows that the search itself writes the 0, even when it rejects an
        // ellipse.
        g.code = -1;
        EXPECT_EQ(ellipse_on_ellipse(&g, good, e), 0);
        EXPECT_EQ(g.code, 0);
        EXPECT_EQ(ellipse_on_ellipse(&g, e, good), 0);
        EXPECT_EQ(ellipse_to_ellipse(&g, good, e), 0);
        EXPECT_EQ(g.code, 0);
    }
}

// A bracket without a change of side gives 0 (it used to narrow forever).
TEST(EllipseOnEllipsePoint, EmptyAndUnchangingBrackets) {
    const ELLIPSE A = circle_e(0, 0, 10), B = ell_make(0, 0, 20, 0, 0.25);
    // An empty bracket has no room for a change of side, so the result must be 0.
    double low = 5, high = 5;
    EXPECT_EQ(ellipse_on_ellipse_point(A, B, &low, &high, 0.1, 1e-7), 0);
    // At 60 degrees A's point is (5, 8.66), above B's greatest height of 5, and the height stays
    // above 5 up to 120.
    low = 60, high = 120;  // wholly outside B
    EXPECT_EQ(ellipse_on_ellipse_point(A, B, &low, &high, 6, 1e-7), 0);
    // A failed search must leave the caller's bracket as it was.
    EXPECT_EQ(low, 60);
    EXPECT_EQ(high, 120);
    // low above high means the bracket runs on through 360 to 10, a stretch of 20 degrees.
    low = 350, high = 10;  // wholly inside, through 0
    EXPECT_EQ(ellipse_on_ellipse_point(A, B, &low, &high, 1, 1e-7), 0);
    low = 20, high = 30;  // the crossing at 26.57
    EXPECT_EQ(ellipse_on_ellipse_point(A, B, &low, &high, 1, 1e-7), 1);
    // On success the crossing is handed back through low and high, narrowed to less than the given
    // tolerance.
    EXPECT_NEAR(low, 26.5650512, 1e-6);
    EXPECT_LT(high - low, 1e-7);
}

TEST(EllipseToEllipse, FourTangents) {
    // The inner tangents touch where cos = (5 + 5) / 20 = 0.5, at 60 degrees: x = 2.5 and y = 5 ·
    // sin 60 = 4.330. On B they touch on the opposite side, at x = 20 - 2.5 = 17.5.
    const double s = 4.33012702;
    struct Case {
        const char *what;
        ELLIPSE A, B;
        std::vector<P> starts, ends;
    } cases[] = {
        {"side by side", circle_e(0, 0, 5), circle_e(20, 0, 5),
         {{0, 5}, {0, -5}, {2.5, s}, {2.5, -s}},
         {{20, 5}, {20, -5}, {17.5, -s}, {17.5, s}}},
        // the outer tangents touch A at its parametric 0 and 180 degrees;
        // the first of them only shows comparing sample 359 with sample 0
        {"stacked", circle_e(0, 0, 5), circle_e(0, 20, 5),
         {{5, 0}, {-5, 0}, {s, 2.5}, {-s, 2.5}},
         {{5, 20}, {-5, 20}, {-s, 17.5}, {s, 17.5}}},
    };
    for (const Case &c : cases) {
        GEO_DATA g{};
        int n = ellipse_to_ellipse(&g, c.A, c.B);
        EXPECT_EQ(n, 4) << c.what;
        expect_point_set(g, c.starts, 1e-3, c.what);
        // each end is the touching point on B of the same line
        for (int i = 1; i <= g.code; i++) {
            // Tangents may come in any order, so the start picks the row and the end must belong
            // to that same row. Without a matching start ok stays false.
            bool ok = false;
            for (size_t k = 0; k < c.starts.size(); k++)
                if (std::fabs(c.starts[k].x - g.sx[i]) < 1e-3 &&
                    std::fabs(c.starts[k].y - g.sy[i]) < 1e-3)
                    ok = std::fabs(c.ends[k].x - g.ex[i]) < 1e-3 &&
                         std::fabs(c.ends[k].y - g.ey[i]) < 1e-3;
            EXPECT_TRUE(ok) << c.what << " line " << i << " ends at " << g.ex[i] << ", "
                            << g.ey[i];
        }
    }
}

// Near-touching pairs and degenerate ellipses: every search returns (under
// the test's time limit and the sanitizers) with at most 4 results.
TEST(EllipseSearch, NearTouchingAndDegenerateReturn) {
    std::vector<std::pair<ELLIPSE, ELLIPSE>> pairs;
    // In turn: circles just apart, just crossing and just inside, ellipses tip to tip, slightly
    // shifted, slightly larger, and a small circle near a turned ellipse. There 13 is the length
    // of (12, 5), so 13 · 0.7 = 9.1 is the short semi-axis.
    for (double gap : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.05}) {
        pairs.push_back({circle_e(0, 0, 10), circle_e(0, 15 + gap, 5)});
        pairs.push_back({circle_e(0, 0, 10), circle_e(0, 15 - gap, 5)});
        pairs.push_back({circle_e(0, 0, 10), circle_e(0, 5 - gap, 5)});
        pairs.push_back({ell_make(0, 0, 20, 0, 0.5), ell_make(30 + gap, 0, 10, 0, 0.5)});
        pairs.push_back({ell_make(0, 0, 20, 0, 0.5), ell_make(0.3, 0.1, 20 - gap, 0, 0.5)});
        pairs.push_back({ell_make(0, 0, 20, 0, 0.5), ell_make(0, 0, 20 * (1 + gap), 0, 0.5)});
        pairs.push_back({ell_make(1, 2, 12, 5, 0.7), circle_e(1, 2 + 13 * 0.7 + gap, 0.3)});
    }
    pairs.push_back({ell_make(0, 0, 20, 0, 0.5), ell_make(0, 0, 20, 0, 0.5)});  // one curve
    pairs.push_back({ell_make(0, 0, 20, 0, 1e-9), circle_e(0, 0, 10)});
    pairs.push_back({ell_make(0, 0, 1e-9, 0, 0.5), circle_e(0, 0, 10)});
    pairs.push_back({ell_make(0, 0, 1e9, 1e9, 0.5), circle_e(0, 0, 10)});
    pairs.push_back({circle_e(1e12, 1e12, 3), circle_e(1e12 + 4, 1e12, 3)});
    pairs.push_back({ell_make(0, 0, 20, 0, 1e-9), ell_make(0, 0, 0, 20, 1e-9)});
    for (const auto &p : pairs) {
        // Each pair is tried in both orders, because the two arguments need not be treated alike.
        for (int swap = 0; swap < 2; swap++) {
            const ELLIPSE &a = swap ? p.second : p.first, &b = swap ? p.first : p.second;
            GEO_DATA g{};
            int cls = ellipse_on_ellipse(&g, a, b);
            EXPECT_GE(cls, 0);
            EXPECT_LE(cls, 5);
            // The count is checked with ASSERT before it bounds the loop that reads the result
            // arrays.
            ASSERT_GE(g.code, 0);
            ASSERT_LE(g.code, 4);
            // A sum is finite only if each of its terms is, so one check covers both coordinates.
            for (int i = 1; i <= g.code; i++) EXPECT_TRUE(std::isfinite(g.sx[i] + g.sy[i]));
            GEO_DATA h{};
            int n = ellipse_to_ellipse(&h, a, b);
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 4);
            for (int i = 1; i <= n; i++)
                EXPECT_TRUE(std::isfinite(h.sx[i] + h.sy[i] + h.ex[i] + h.ey[i]));
        }
    }
}

}  // namespace
