/*
 * Checks the functions that change a point in place (rotation, parallel, symmetry, scaling) and
 * angle_check, which reduces an angle in place. The transforms round their result to calcu_digits
 * decimals, a shared global, so the table can compare exactly while the round trips allow for the
 * rounding of two calls. The last tests pass in huge and non-finite values: angle_check refuses
 * the latter, whereas the transforms are required to return 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/geo.h"
#include "geometry/transform.h"
#include "tests/geometry/geo_fixture.h"

namespace {

TEST(Transforms, TableOfCasesRoundToCalcuDigits) {
    struct Case {
        const char *what;
        // A lambda without captures converts to this plain function pointer, so each case fixes
        // its centre, angle or factor inside its own body.
        int (*apply)(double *x, double *y);
        double x, y, wx, wy;
    } cases[] = {
        {"rotate 90", [](double *x, double *y) { return rotation(x, y, 0, 0, 90); }, 1, 0, 0, 1},
        {"rotate 360 only rounds", [](double *x, double *y) { return rotation(x, y, 0, 0, 360); },
         1.23456789012345, 2, 1.2345678901, 2},
        {"rotate 180 about a centre",
         [](double *x, double *y) { return rotation(x, y, 1, 1, 180); }, 3, 2, -1, 0},
        {"rotate -90", [](double *x, double *y) { return rotation(x, y, 0, 0, -90); }, 0, 2, 2, 0},
        {"move", [](double *x, double *y) { return parallel(x, y, 0.1, 0.2); }, 1.5, 2.5, 1.6, 2.7},
        {"mirror in the x axis", [](double *x, double *y) { return symmetry(0, 0, 10, 0, x, y); },
         1, 1, 1, -1},
        {"mirror of a point on the line",
         [](double *x, double *y) { return symmetry(0, 0, 10, 0, x, y); }, 0.12345678901234, 0,
         0.123456789, 0},
        {"mirror in y = x", [](double *x, double *y) { return symmetry(0, 0, 5, 5, x, y); }, 2, 0,
         0, 2},
        {"mirror in a vertical line",
         [](double *x, double *y) { return symmetry(3, -1, 3, 4, x, y); }, 1, 7, 5, 7},
        {"scale by 0", [](double *x, double *y) { return scaling(x, y, 4, -3, 0); }, 9, 9, 4, -3},
        {"scale by 2", [](double *x, double *y) { return scaling(x, y, 1, 1, 2); }, 2, 3, 3, 5},
        {"scale by -1", [](double *x, double *y) { return scaling(x, y, 1, 1, -1); }, 2, 3, 0, -1},
        {"scale by 1 only rounds", [](double *x, double *y) { return scaling(x, y, 7, 7, 1); },
         0.98765432109876, 1, 0.9876543211, 1},
    };
    for (const Case &c : cases) {
        double x = c.x, y = c.y;
        EXPECT_EQ(c.apply(&x, &y), 1) << c.what;
        // Exact comparison works because the expected values are already rounded to ten decimals:
        // 1.23456789012345 becomes 1.2345678901. It would fail if calcu_digits were left changed
        // by another test.
        EXPECT_EQ(x, c.wx) << c.what;
        EXPECT_EQ(y, c.wy) << c.what;
    }
}

TEST(Transforms, FollowTheCalcuDigitsSetting) {
    // The setting is put back at the end, and the checks between are EXPECT rather than ASSERT so
    // that a failure cannot leave the test before that.
    int saved = calcu_digits;
    calcu_digits = 3;
    double x = 1, y = 0;
    rotation(&x, &y, 0, 0, 30);
    EXPECT_EQ(x, 0.866);
    EXPECT_EQ(y, 0.5);
    calcu_digits = saved;
}

TEST(Transforms, RoundTrips) {
    std::mt19937 rng(4301);
    std::uniform_real_distribution<double> pos(-1000, 1000), ang(-720, 720), fac(0.1, 10);
    for (int i = 0; i < 3000; i++) {
        const double x0 = pos(rng), y0 = pos(rng), cx = pos(rng), cy = pos(rng);
        const double a = ang(rng), k = fac(rng);
        const double x1 = pos(rng), y1 = pos(rng);
        double x = x0, y = y0;
        rotation(&x, &y, cx, cy, a);
        rotation(&x, &y, cx, cy, -a);
        EXPECT_NEAR(x, x0, 1e-9) << "rotate " << i;
        EXPECT_NEAR(y, y0, 1e-9) << "rotate " << i;

        x = x0, y = y0;
        // Two points closer than 1 define the mirror line's direction too poorly for these
        // tolerances and are skipped.
        if (std::hypot(x1 - cx, y1 - cy) > 1) {
            symmetry(cx, cy, x1, y1, &x, &y);
            symmetry(cx, cy, x1, y1, &x, &y);
            // The foot is found in slope form: a steep mirror line's large
            // intercept costs its last bits.
            double b = x1 == cx ? 0 : std::fabs(cy - cx * (y1 - cy) / (x1 - cx));
            // An intercept of 1e6 adds 2e-9 to the allowance, while ordinary lines stay close to
            // 1e-9.
            double tol = 1e-9 + 2e-15 * b;
            EXPECT_NEAR(x, x0, tol) << "mirror " << i;
            EXPECT_NEAR(y, y0, tol) << "mirror " << i;
        }

        x = x0, y = y0;
        parallel(&x, &y, cx, cy);
        parallel(&x, &y, -cx, -cy);
        // Each of the two moves rounds by at most half of 1e-10, so together they just fit this
        // tolerance.
        EXPECT_NEAR(x, x0, 1e-10) << "move " << i;
        EXPECT_NEAR(y, y0, 1e-10) << "move " << i;

        x = x0, y = y0;
        scaling(&x, &y, cx, cy, k);
        scaling(&x, &y, cx, cy, 1 / k);
        // Wider than the others because scaling back magnifies the first rounding: with k = 0.1 an
        // error of 5e-11 grows tenfold.
        EXPECT_NEAR(x, x0, 1e-8) << "scale " << i;
        EXPECT_NEAR(y, y0, 1e-8) << "scale " << i;
    }
}

TEST(AngleCheck, BringsAnglesIntoZeroTo360) {
    // Both ends of the range occur: 360 and 720 give 360, while 0 and -360 give 0. Code that
    // compares reduced angles has to treat the two as the same direction.
    struct Case {
        double in, out;
    } cases[] = {
        {-30, 330}, {750, 30},      {360, 360},      {-360, 0},     {720, 360},
        {0, 0},     {359.5, 359.5}, {-0.25, 359.75}, {1080.5, 0.5}, {-725, 355},
    };
    for (const Case &c : cases) {
        double a = c.in;
        EXPECT_EQ(angle_check(&a), 1) << c.in;
        EXPECT_EQ(a, c.out) << c.in;
    }
}

// Angles from a file can be anything: huge ones end in range at once,
// non-finite ones are refused and left as they are.
TEST(AngleCheck, HugeAndNonFiniteAngles) {
    // Taking off 360 again and again would not end for these: near 1e20 neighbouring doubles are
    // 16384 apart, so the subtraction changes nothing.
    for (double huge : {1e300, -1e300, 1e20, -7.3e17, std::numeric_limits<double>::max()}) {
        double a = huge;
        EXPECT_EQ(angle_check(&a), 1) << huge;
        EXPECT_GE(a, 0) << huge;
        EXPECT_LE(a, 360) << huge;
    }
    for (double bad : {kNaN, kInf, -kInf}) {
        double a = bad;
        EXPECT_EQ(angle_check(&a), 0);
        // NaN is unequal to itself, so an equality check could not confirm that it was left in
        // place.
        if (std::isnan(bad))
            EXPECT_TRUE(std::isnan(a));
        else
            EXPECT_EQ(a, bad);
    }
}

TEST(Transforms, ReturnOnNonFiniteAndHugeInput) {
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300, 0};
    for (double b : bad) {
        for (double c : bad) {
            // The calls overwrite x and y, so the bad pair is set again before each one. Only the
            // return value is checked, not the coordinates.
            double x = b, y = c;
            EXPECT_EQ(rotation(&x, &y, c, b, b), 1);
            x = b, y = c;
            EXPECT_EQ(parallel(&x, &y, c, b), 1);
            x = b, y = c;
            // When b equals c the two points of the mirror line coincide, so a line without
            // direction is covered too.
            EXPECT_EQ(symmetry(b, c, c, b, &x, &y), 1);
            x = b, y = c;
            EXPECT_EQ(scaling(&x, &y, c, b, b), 1);
        }
    }
}

}  // namespace
