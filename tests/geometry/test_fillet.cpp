/*
 * Checks Fillet, which rounds the corner between the elements in slots 1 and 2 of a TRIM_DATA by
 * trimming them and writing a joining arc to slot 3. The tests load shapes and pick points with
 * put, call Fillet while diagnostics are captured, then compare the record with hand-worked values
 * or geometric rules. A result of 1 means an arc was made; a refusal returns 0 and leaves the
 * record as loaded, except that the two inputs may have changed places. The picks matter as much
 * as the shapes, since they settle which side of a line survives and which candidate arc is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "database/diag.h"
#include "geometry/trim.h"
#include "tests/geometry/geo_fixture.h"
#include "tests/geometry/trim_fixture.h"

namespace {

// Must stay above the two messages below, which are built from it during start-up in order of
// definition. They are compared whole, so spacing and the final newline count.
const std::string kNo = "There is not a point of intersection.";
const std::string kSmall = "Fillet : error : " + kNo + " (Radius is small)\n";
const std::string kParallel = "Fillet : error : " + kNo + " (Two lines is Parallel)\n";

// Brackets the call with the diagnostic capture so that output from one call cannot mix with the
// next. The previous contents of said are overwritten, which lets a test reuse one string.
int fillet(TRIM_DATA *t, double R, std::string *said) {
    diag_capture_begin();
    int r = Fillet(t, R);
    *said = diag_capture_end();
    return r;
}

TEST(Fillet, TwoLines) {
    TRIM_DATA t = trim_marked();
    put(&t, 1, cad_line(0, 0, 10, 0), 5, 0);
    put(&t, 2, cad_line(0, 0, 0, 10), 0, 5);
    // Gives slot 2 a layer of its own; the expected arc is built from a plain cad_line, so it
    // shows which of the two lines the arc copies.
    t.cad[2].Layer = 9;
    TRIM_DATA want = t;
    std::string said;
    ASSERT_EQ(fillet(&t, 2, &said), 1);
    EXPECT_EQ(said, "");
    // With R = 2 the centre is (2, 2), 2 away from both axes. The corner ends move to the touching
    // points (2, 0) and (0, 2), while the far ends on the picked sides stay.
    want.cad[1].SX = 2;
    want.cad[2].SY = 2;
    CAD arc = cad_line(0, 2, 2, 0);  // the line's attributes
    arc.Code = CAD_ARC;
    arc.CX = 2;
    arc.CY = 2;
    arc.R = 2;
    want.cad[3] = arc;
    // The middle of the arc: from the centre (2, 2) go R = 2 towards the origin, so each
    // coordinate is 2 - 2 * cos 45 = 0.586.
    want.px[3] = 2 - sqrt(2.0);  // the pick facing the corner
    want.py[3] = 2 - sqrt(2.0);
    EXPECT_NEAR(t.px[3], want.px[3], 1e-12);
    EXPECT_NEAR(t.py[3], want.py[3], 1e-12);
    // The pick has just been checked within 1e-12, so the computed value is copied to keep
    // rounding out of the whole-record comparison.
    want.px[3] = t.px[3];
    want.py[3] = t.py[3];
    expect_same(t, want, "corner");
}

TEST(Fillet, LineAndCircleEitherOrder) {
    // The centre lies 2 above the line and 5 + 2 = 7 from (0, 6), so x * x + 4 * 4 = 49 and x =
    // sqrt(33).
    const double m = sqrt(33.0);  // the centre (5.745..., 2)
    for (int circle_first = 0; circle_first < 2; circle_first++) {
        TRIM_DATA t = trim_marked();
        CAD l = cad_line(-10, 0, 10, 0), c = cad_circle(0, 6, 5);
        // The slots are 1 and 2, so 3 - li is the one the line does not use.
        int li = circle_first ? 2 : 1, ci = 3 - li;
        put(&t, li, l, 8, 0);
        put(&t, ci, c, 3, 2);
        std::string said;
        ASSERT_EQ(fillet(&t, 2, &said), 1) << circle_first;
        EXPECT_EQ(said, "");
        // slot 1 is the trimmed line, slot 2 the circle, whatever the order
        EXPECT_EQ(t.cad[1].Code, CAD_LINE);
        // The pick at x = 8 is right of the touching point 5.745, so the right part is kept and
        // the start moves.
        EXPECT_NEAR(t.cad[1].SX, m, 1e-9);
        EXPECT_EQ(t.cad[1].EX, 10);
        EXPECT_EQ(t.px[1], 8);
        EXPECT_TRUE(bytes_equal(t.cad[2], c)) << "a circle is not trimmed";
        EXPECT_EQ(t.px[2], 3);
        const CAD &a = t.cad[3];
        EXPECT_EQ(a.Code, CAD_ARC);
        EXPECT_EQ(a.Layer, l.Layer);
        EXPECT_EQ(a.Color, l.Color);
        EXPECT_NEAR(a.CX, m, 1e-9);
        EXPECT_NEAR(a.CY, 2, 1e-9);
        // The touching point on the circle is 5/7 of the way from (0, 6) to the fillet centre: x =
        // 5.745 * 5/7 = 4.103 and y = 6 - 4 * 5/7 = 3.143.
        EXPECT_NEAR(a.SX, 4.10325, 1e-4);
        EXPECT_NEAR(a.SY, 3.14286, 1e-4);
        EXPECT_NEAR(a.EX, m, 1e-9);
        EXPECT_NEAR(a.EY, 0, 1e-9);
    }
}

TEST(Fillet, ArcsAndCircles) {
    // an arc and a line: the arc is extended to its touching point
    TRIM_DATA t = trim_marked();
    put(&t, 1, cad_line(-20, 0, 20, 0), -15, 0);
    // The pick is on the arc at 120 degrees. The touching point is at about 170 degrees, past the
    // end at 150, so the arc has to grow.
    put(&t, 2, cad_arc(0, 0, 10, 30, 150), -5, sqrt(75.0));  // nearer the end
    std::string said;
    ASSERT_EQ(fillet(&t, 2, &said), 1);
    const CAD &a = t.cad[3];
    EXPECT_NEAR(std::hypot(a.CX, a.CY), 12, 1e-9);  // outside the arc's circle
    EXPECT_NEAR(a.CY, 2, 1e-9);
    EXPECT_LT(a.CX, 0);  // the candidate nearer the picks
    EXPECT_NEAR(t.cad[1].EX, a.CX, 1e-9);
    EXPECT_NEAR(std::hypot(t.cad[2].EX - a.CX, t.cad[2].EY - a.CY), 2, 1e-7);

    // two circles, each picked near the other
    t = trim_marked();
    put(&t, 1, cad_circle(0, 0, 5), 4, 2);
    put(&t, 2, cad_circle(12, 0, 5), 8, 2);
    ASSERT_EQ(fillet(&t, 3, &said), 1);
    // Both centres are 5 + 3 = 8 from the fillet centre, which puts it halfway at x = 6. The picks
    // at y = 2 select the upper of the two mirrored solutions.
    EXPECT_NEAR(t.cad[3].CX, 6, 1e-9);
    EXPECT_NEAR(t.cad[3].CY, sqrt(64.0 - 36.0), 1e-9);
    EXPECT_EQ(t.cad[1].Code, CAD_CIRCLE);
    EXPECT_EQ(t.cad[2].Code, CAD_CIRCLE);
}

TEST(Fillet, Refusals) {
    struct Case {
        const char *what;
        CAD a, b;
        double pa[2], pb[2];
        double R;
        std::string said;
        // True when the refusal comes after the line has already been moved to slot 1, so the
        // expected record has elements and picks swapped.
        bool exchanged;
    } cases[] = {
        {"parallel lines", cad_line(0, 0, 10, 0), cad_line(0, 5, 10, 5), {5, 0}, {5, 5}, 1,
         kParallel, false},
        {"oblique parallel lines", cad_line(0, 0, 10, 3), cad_line(1, 1, 21, 7), {5, 1.5},
         {6, 2.5}, 1, kParallel, false},
        {"circles too far apart", cad_circle(0, 0, 1), cad_circle(20, 0, 1), {1, 0}, {19, 0}, 2,
         kSmall, false},
        {"R 0", cad_line(0, 0, 10, 0), cad_line(0, 0, 0, 10), {5, 0}, {0, 5}, 0, kSmall, false},
        {"R negative", cad_line(0, 0, 10, 0), cad_line(0, 0, 0, 10), {5, 0}, {0, 5}, -2, kSmall,
         false},
        {"R not a number", cad_line(0, 0, 10, 0), cad_line(0, 0, 0, 10), {5, 0}, {0, 5}, kNaN,
         kSmall, false},
        {"R infinite", cad_circle(0, 0, 5), cad_line(0, 0, 0, 10), {5, 0}, {0, 5}, kInf, kSmall,
         false},
        // r - R <= 0: the line's pick inside a circle smaller than R
        {"offset radius not positive", cad_circle(0, 0, 1), cad_line(-10, 0.5, 10, 0.5),
         {0, 1}, {0.2, 0.5}, 2, kSmall, true},
        {"a point", cad_point(1, 1), cad_line(0, 0, 0, 10), {1, 1}, {0, 5}, 1, "", false},
        {"an ellipse slot", cad_line(0, 0, 10, 0), cad_line(0, 0, 0, 10), {5, 0}, {0, 5}, 1, "",
         false},
        {"a pick on the other line", cad_line(0, 0, 10, 0), cad_line(0, -5, 0, 10), {5, 0},
         {0, 0}, 1, "", false},
        // the fillet circle touches the line at the foot facing the corner:
        // its pick lies on a cut angle and it stays a circle
        {"no arc", cad_line(-10, 0, 10, 0), cad_circle(0, 6, 5), {8, 0}, {3, 2}, 0.5, "",
         false},
    };
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, c.a, c.pa[0], c.pa[1]);
        put(&t, 2, c.b, c.pb[0], c.pb[1]);
        // The table row holds an ordinary line for this case; the label decides that slot 2 is
        // replaced, so the two strings must stay equal.
        if (std::string(c.what) == "an ellipse slot") put(&t, 2, ell_make(0, 0, 5, 0, 1), 0, 5);
        TRIM_DATA want = t;
        if (c.exchanged) {
            std::swap(want.cad[1], want.cad[2]);
            std::swap(want.px[1], want.px[2]);
            std::swap(want.py[1], want.py[2]);
        }
        std::string said;
        diag_capture_begin();
        int r = Fillet(&t, c.R);
        said = diag_capture_end();
        EXPECT_EQ(r, 0) << c.what;
        // For this row just the result and the unchanged record are checked, not the message.
        if (std::string(c.what) != "no arc") {
            EXPECT_EQ(said, c.said) << c.what;
        }
        expect_same(t, want, c.what);
    }
}

// A refusal is acceptable here; what counts is that a reported success has finite ends. Squaring
// 1e300 overflows to infinity and squaring 1e-300 underflows to zero.
TEST(Fillet, HugeRadiusNeverWritesNaN) {
    for (double R : {1e300, 1e150, 1e-300}) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, cad_line(0, 0, 10, 0), 5, 0);
        put(&t, 2, cad_line(0, 0, 3, 10), 1, 5);
        std::string said;
        if (fillet(&t, R, &said) == 1) {
            for (int i = 1; i <= 3; i++) {
                const CAD &c = t.cad[i];
                // An infinity or NaN in one term carries into the sum, so one test covers four
                // coordinates.
                EXPECT_TRUE(std::isfinite(c.SX + c.SY + c.EX + c.EY)) << R;
            }
        }
    }
}

// A fillet arc touches both trimmed lines at their new ends.
TEST(FilletProperty, ArcTouchesBothTrimmedElementsAtTheirEnds) {
    std::mt19937 rng(9116);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), len(3, 30), pos(-50, 50),
        rad(0.1, 2), frac(0.3, 0.9);
    int made = 0;
    for (int n = 0; n < 3000; n++) {
        double cx = pos(rng), cy = pos(rng);
        double a1 = ang(rng), a2 = ang(rng);
        // Below about 11.5 degrees between the directions the touching points run far away from
        // the corner.
        if (std::fabs(sin(a1 - a2)) < 0.2) continue;  // near parallel
        double l1 = len(rng), l2 = len(rng);
        // Each line starts 0.5 before the common point (cx, cy) and runs 3 to 30 past it, so the
        // lines really cross and a short stub is left to trim.
        CAD A = cad_line(cx - 0.5 * cos(a1), cy - 0.5 * sin(a1), cx + l1 * cos(a1),
                         cy + l1 * sin(a1));
        CAD B = cad_line(cx - 0.5 * cos(a2), cy - 0.5 * sin(a2), cx + l2 * cos(a2),
                         cy + l2 * sin(a2));
        double f1 = frac(rng), f2 = frac(rng);
        TRIM_DATA t = trim_marked();
        put(&t, 1, A, cx + f1 * l1 * cos(a1), cy + f1 * l1 * sin(a1));
        put(&t, 2, B, cx + f2 * l2 * cos(a2), cy + f2 * l2 * sin(a2));
        double R = rad(rng);
        std::string said;
        // A refused draw is skipped, not failed; the count checked after the loop keeps the test
        // from passing with no arc at all.
        if (fillet(&t, R, &said) != 1) continue;
        made++;
        const CAD &f = t.cad[3];
        ASSERT_EQ(f.Code, CAD_ARC) << n;
        EXPECT_NEAR(std::hypot(f.SX - f.CX, f.SY - f.CY), R, 1e-7) << n;
        EXPECT_NEAR(std::hypot(f.EX - f.CX, f.EY - f.CY), R, 1e-7) << n;
        for (int i = 1; i <= 2; i++) {
            const CAD &l = t.cad[i];
            GEO_DATA g{};
            line(&g, 1, l.SX, l.SY, l.EX, l.EY);
            EXPECT_NEAR(off_line(g, f.CX, f.CY), R, 1e-7) << n << " line " << i;
            // one end of the arc is one end of the trimmed line (the end that
            // moved: the line keeps the side of its pick)
            const double le[2][2] = {{l.SX, l.SY}, {l.EX, l.EY}};
            const double fe[2][2] = {{f.SX, f.SY}, {f.EX, f.EY}};
            // Start above any real distance, then take the smallest of the four end pairings,
            // because which end moved depends on the pick.
            double d = 1e300;
            for (const auto &p : le)
                for (const auto &q : fe) d = std::min(d, std::hypot(p[0] - q[0], p[1] - q[1]));
            EXPECT_LT(d, 1e-7) << n << " line " << i;
            // and the pick still lies on the line
            double u = ((t.px[i] - l.SX) * (l.EX - l.SX) + (t.py[i] - l.SY) * (l.EY - l.SY)) /
                       ((l.EX - l.SX) * (l.EX - l.SX) + (l.EY - l.SY) * (l.EY - l.SY));
            EXPECT_GT(u, -1e-9) << n << " line " << i;
            EXPECT_LT(u, 1 + 1e-9) << n << " line " << i;
        }
        // the two touching points are different ends of the arc
        EXPECT_GT(std::hypot(f.SX - f.EX, f.SY - f.EY), 1e-6) << n;
    }
    EXPECT_GT(made, 0);
}

}  // namespace
