// B-spline weights, densifying, span sampling and whole curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/bspline.h"
#include "tests/geometry/geo_fixture.h"

namespace {

using Weights = int (*)(double, double *, double *, double *, double *);

// One weight function, the parameter t it is called with and the four weights expected, in control
// point order.
struct WeightCase {
    const char *name;
    Weights f;
    double t;
    double w[4];
};

TEST(BSplineWeights, Table) {
    const double s = 1.0 / 6, tt = 2.0 / 3, se = 7.0 / 12;
    // Neighbouring rows show how spans join. spl1 at 1 gives 0, 1/4, 7/12, 1/6 and spl2 at 0 gives
    // 1/4, 7/12, 1/6, 0: the same weights on the same points once the window moves on by one. spl4
    // and spl5 run backwards, so spl3 at 1 meets spl4 at 1, and spl4 at 0 meets spl5 at 1.
    const WeightCase cases[] = {
        {"spl1 at 0: starts at P0", spl1, 0, {1, 0, 0, 0}},
        {"spl1 at 0.5", spl1, 0.5, {0.125, 0.59375, 0.2604166666666667, 0.0208333333333333}},
        {"spl1 at 1", spl1, 1, {0, 0.25, se, s}},
        {"spl2 at 0", spl2, 0, {0.25, se, s, 0}},
        {"spl2 at 1", spl2, 1, {0, s, tt, s}},
        {"spl3 at 0", spl3, 0, {s, tt, s, 0}},
        {"spl3 at 1", spl3, 1, {0, s, tt, s}},
        {"spl3 at 0.5", spl3, 0.5, {1.0 / 48, 23.0 / 48, 23.0 / 48, 1.0 / 48}},
        {"spl4 at 0", spl4, 0, {0, s, se, 0.25}},
        {"spl4 at 1", spl4, 1, {s, tt, s, 0}},
        {"spl5 at 0: the last span starts at the last point", spl5, 0, {0, 0, 0, 1}},
        {"spl5 at 1", spl5, 1, {s, se, 0.25, 0}},
    };
    for (const WeightCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with 9, which is no valid weight, so a weight the function leaves unwritten fails
        // the comparison.
        double w[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.f(c.t, &w[0], &w[1], &w[2], &w[3]), 1);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], c.w[i], 1e-15) << "w" << i;
    }
}

TEST(BSplineWeights, SumToOneAndMirror) {
    const Weights all[] = {spl1, spl2, spl3, spl4, spl5};
    for (int k = 0; k < 5; ++k) {
        for (int i = 0; i <= 100; ++i) {
            double t = i / 100.0, w[4];
            all[k](t, &w[0], &w[1], &w[2], &w[3]);
            // Weights that sum to 1 make each curve point an average of its control points, so
            // moving all of these moves the curve by the same amount.
            EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1, 1e-14) << "spl" << k + 1 << " t " << t;
        }
    }
    double a = 1, b = 2, c = 3, d = 4;
    // conv reverses its four arguments in place: 1, 2, 3, 4 becomes 4, 3, 2, 1.
    EXPECT_EQ(conv(&a, &b, &c, &d), 1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, 1);
    double w2[4], w4[4];
    spl2(0.3, &w2[0], &w2[1], &w2[2], &w2[3]);
    spl4(0.3, &w4[0], &w4[1], &w4[2], &w4[3]);
    // Compared exactly, without a tolerance: spl4 must give the very values of spl2 at the same t,
    // in reverse order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w4[i], w2[3 - i]);
}

TEST(BSplineControl, SplitAndDensify) {
    VERTEX mid{}, p1{}, p2{};
    mid.reserved = 77;
    EXPECT_EQ(split2(V(0, 0), V(3, 3), &mid), 1);
    EXPECT_EQ(mid.x, 1.5);
    EXPECT_EQ(mid.y, 1.5);
    EXPECT_EQ(mid.reserved, 77);  // only x and y are written
    EXPECT_EQ(split3(V(0, 0), V(3, 3), &p1, &p2), 1);
    EXPECT_EQ(p1.x, 1);
    EXPECT_EQ(p1.y, 1);
    EXPECT_EQ(p2.x, 2);
    EXPECT_EQ(p2.y, 2);

    struct Case {
        // n control points become m. One or two stay as they are; three get two extra points per
        // gap, 3 + 2 * 2 = 7; four to six get one per gap, 2n - 1, so 5 gives 9; from seven on
        // nothing is added.
        int n, m;
    } cases[] = {{1, 1}, {2, 2}, {3, 7}, {4, 7}, {5, 9}, {6, 11}, {7, 7}, {9, 9}};
    std::vector<VERTEX> pts;
    for (int i = 0; i < 9; ++i) pts.push_back(V(3 * i, i % 2 ? 3 : 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<VERTEX> out;
        ASSERT_EQ(b_spline_control(c.n, pts.data(), &out), c.m);
        // Densifying must keep both end points exactly, since the curve starts and ends on them.
        EXPECT_EQ(out.front().x, pts[0].x);
        EXPECT_EQ(out.back().x, pts[c.n - 1].x);
    }
    std::vector<VERTEX> out;
    b_spline_control(3, pts.data(), &out);  // P0, a, b, P1, c, e, P2
    const double want[7][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 1}, {6, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(out[i].x, want[i][0]) << i;
        EXPECT_DOUBLE_EQ(out[i].y, want[i][1]) << i;
    }
    // The same vector is passed again, so this also shows that the old seven points are replaced
    // and not appended to.
    b_spline_control(4, pts.data(), &out);  // midpoints between
    EXPECT_EQ(out[1].x, 1.5);
    EXPECT_EQ(out[1].y, 1.5);
    EXPECT_EQ(out[2].x, 3);
}

TEST(BSplineSpan, KindsAndSamples) {
    // Four control points densify to seven: four spans, 0 .. 3.
    std::vector<VERTEX> pts = {V(0, 0), V(2, 4), V(6, 4), V(8, 0)}, p;
    int m = b_spline_control(4, pts.data(), &p);
    ASSERT_EQ(m, 7);
    double w[4];
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(b_spline_weights(m, i, 0.5, w), 1) << i;
    // Span i uses points i to i + 3, so with seven points the last valid span is 7 - 4 = 3. Span
    // 4, a negative span and a count of six points are all refused with 0.
    EXPECT_EQ(b_spline_weights(m, 4, 0.5, w), 0);
    EXPECT_EQ(b_spline_weights(m, -1, 0.5, w), 0);
    EXPECT_EQ(b_spline_weights(6, 0, 0.5, w), 0);
    // Span 2 of seven points is the second to last: spl4.
    double v[4];
    b_spline_weights(m, 2, 0.3, w);
    spl4(0.3, &v[0], &v[1], &v[2], &v[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i], v[i]);

    // Samples step by the pitch from 0 and close with 1 itself. Pitch 0.3 gives 0, 0.3, 0.6, 0.9
    // and a short last step to 1; with 0.6 the next step would be 1.2, so 1 takes its place.
    struct Case {
        const char *name;
        double pitch;
        std::vector<double> t;  // the parameters sampled
    } cases[] = {
        {"default pitch", 0.05, {}},
        {"pitch dividing 1", 0.25, {0, 0.25, 0.5, 0.75, 1}},
        {"pitch not dividing 1 ends at 1", 0.3, {0, 0.3, 0.6, 0.9, 1}},
        {"no sample beyond the span", 0.6, {0, 0.6, 1}},
        {"pitch above 1", 2.5, {0, 1}},
        {"pitch 0 uses 0.05", 0, {}},
        {"negative pitch uses 0.05", -1, {}},
        {"NaN pitch uses 0.05", kNaN, {}},
        {"infinite pitch uses 0.05", kInf, {}},
    };
    // A non-const reference, because empty parameter lists are filled in below.
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list stands for the default pitch: 21 parameters 0.05 apart, the last set to
        // exactly 1.
        if (c.t.empty())
            for (int k = 0; k <= 20; ++k) c.t.push_back(k == 20 ? 1 : k * 0.05);
        for (int i = 0; i <= 3; ++i) {
            std::vector<VERTEX> out;
            ASSERT_EQ(b_spline_span(m, p.data(), i, c.pitch, &out), static_cast<int>(c.t.size()));
            for (size_t k = 0; k < c.t.size(); ++k) {
                b_spline_weights(m, i, c.t[k], w);
                // The expected x is worked out from the weights and the four points of the window,
                // independently of the sampler. Only x is compared.
                double x =
                    w[0] * p[i].x + w[1] * p[i + 1].x + w[2] * p[i + 2].x + w[3] * p[i + 3].x;
                EXPECT_NEAR(out[k].x, x, 1e-12) << "span " << i << " sample " << k;
            }
        }
    }
    std::vector<VERTEX> out;
    // A tiny pitch is raised to 0.001, hence 1000 steps and 1001 samples. This bounds the output
    // for any positive pitch.
    EXPECT_EQ(b_spline_span(m, p.data(), 1, 1e-12, &out), 1001);  // the smallest pitch
    // A refused span must also empty the vector, which still holds the 1001 samples from the call
    // before.
    EXPECT_EQ(b_spline_span(m, p.data(), 4, 0.05, &out), 0);
    EXPECT_TRUE(out.empty());
}

// Every chord of the whole curve is a chord between neighbouring samples of
// one span, the run starts at the first control point and ends at the last.
void ExpectChordsOfSpans(const std::vector<VERTEX> &ctrl, double pitch) {
    std::vector<VERTEX> p, out, span;
    int m = b_spline_control(static_cast<int>(ctrl.size()), ctrl.data(), &p);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_GT(b_spline_points(static_cast<int>(ctrl.size()), ctrl.data(), pitch, &out), 1);
    // The start must match exactly, while the end is allowed rounding error.
    EXPECT_EQ(out.front().x, ctrl.front().x);
    EXPECT_EQ(out.front().y, ctrl.front().y);
    EXPECT_NEAR(out.back().x, ctrl.back().x, 1e-12);
    EXPECT_NEAR(out.back().y, ctrl.back().y, 1e-12);
    std::vector<std::vector<VERTEX>> spans;
    // Each span is sampled separately with the same pitch, to get the reference the joined curve
    // is held against.
    for (int i = 0; i <= m - 4; ++i) {
        b_spline_span(m, p.data(), i, pitch, &span);
        spans.push_back(span);
    }
    auto same = [](const VERTEX &a, const VERTEX &b) {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
    };
    for (size_t k = 0; k + 1 < out.size(); ++k) {
        bool found = false;
        // Either direction counts as a match, because the last two spans are sampled from their
        // far end while the joined curve runs forwards. If spans were joined in the wrong order or
        // direction, the chord across the joint would fit no span.
        for (const auto &s : spans)
            for (size_t j = 0; j + 1 < s.size() && !found; ++j)
                found = (same(s[j], out[k]) && same(s[j + 1], out[k + 1])) ||
                        (same(s[j + 1], out[k]) && same(s[j], out[k + 1]));
        ASSERT_TRUE(found) << "chord " << k << " of " << out.size();
    }
}

TEST(BSplineCurve, OneRunWithoutGaps) {
    std::vector<VERTEX> three = {V(0, 0), V(5, 8), V(10, 0)};
    std::vector<VERTEX> five = {V(0, 0), V(2, 4), V(6, 4), V(8, 0), V(12, 3)};
    std::vector<VERTEX> nine;
    // The y values run 0, 2, 4, 1, 3, 0, 2, 4, 1, an uneven zigzag. Nine points are used without
    // densifying, unlike the other two sets.
    for (int i = 0; i < 9; ++i) nine.push_back(V(i * 2.0, (i * 7) % 5));
    // 0.3 and 0.6 do not divide 1, so their spans end in a short step; 0.0 takes the default
    // pitch.
    for (double pitch : {0.05, 0.3, 0.6, 0.0}) {
        SCOPED_TRACE(pitch);
        ExpectChordsOfSpans(three, pitch);
        ExpectChordsOfSpans(five, pitch);
        ExpectChordsOfSpans(nine, pitch);
    }
    // 4 spans of 21 samples sharing 3 joints.
    std::vector<VERTEX> out;
    // A joint belongs to two spans but is stored once, which gives 84 - 3 = 81 points.
    EXPECT_EQ(b_spline_points(3, three.data(), 0.05, &out), 4 * 21 - 3);
}

TEST(BSplineCurve, RepeatsAndTooFewPoints) {
    // A repeated control point stays: it pulls the curve towards it, so the
    // curve is not the one without the repeats.
    std::vector<VERTEX> out, clean;
    std::vector<VERTEX> raw = {V(0, 0), V(0, 0), V(5, 8), V(5, 8), V(10, 0), V(12, 4)};
    std::vector<VERTEX> dedup = {V(0, 0), V(5, 8), V(10, 0), V(12, 4)};
    ExpectChordsOfSpans(raw, 0.1);
    b_spline_points(6, raw.data(), 0.1, &out);
    b_spline_points(4, dedup.data(), 0.1, &clean);
    // Eleven points make 8 spans and seven make 4, so the sizes can be equal only if the repeats
    // were dropped.
    EXPECT_NE(out.size(), clean.size());  // 11 densified points against 7

    // Three points with one repeated are still densified to seven.
    std::vector<VERTEX> three = {V(1, 1), V(4, 5), V(4, 5)};
    ExpectChordsOfSpans(three, 0.05);
    EXPECT_EQ(b_spline_points(3, three.data(), 0.05, &out), 4 * 21 - 3);

    // All control points equal: every sample is that point.
    std::vector<VERTEX> same(4, V(2, 2));
    ASSERT_GT(b_spline_points(4, same.data(), 0.05, &out), 1);
    for (const VERTEX &v : out) {
        EXPECT_NEAR(v.x, 2, 1e-12);
        EXPECT_NEAR(v.y, 2, 1e-12);
    }

    // Fewer than three control points: nothing.
    for (int n = 0; n < 3; ++n) {
        // Starts with three points in the vector, so the check below proves that a refused call
        // clears it.
        out.assign(3, V(9, 9));
        EXPECT_EQ(b_spline_points(n, raw.data(), 0.05, &out), 0) << n;
        EXPECT_TRUE(out.empty());
    }
    // A null array is refused with 0 even when the count would be enough.
    EXPECT_EQ(b_spline_points(3, nullptr, 0.05, &out), 0);
}

TEST(BSplineHostile, EveryFunctionReturns) {
    // 1e300 is finite itself, but its square overflows a double, so it tests the arithmetic and
    // not just a check of the input.
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300};
    for (double b : bad) {
        SCOPED_TRACE(b);
        double w[4];
        // These calls only have to return; the weights they give are not examined.
        for (Weights f : {spl1, spl2, spl3, spl4, spl5}) f(b, &w[0], &w[1], &w[2], &w[3]);
        std::vector<VERTEX> pts = {V(0, 0), V(b, 1), V(3, b), V(4, 0), V(5, 5)}, out;
        int got = b_spline_points(5, pts.data(), 0.05, &out);
        // The returned count must agree with the vector even if the points are refused. An empty
        // result is accepted, but a point that is not finite never is.
        EXPECT_EQ(got, static_cast<int>(out.size()));
        for (const VERTEX &v : out) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        std::vector<VERTEX> good = {V(0, 0), V(1, 3), V(3, 3), V(4, 0)};
        // With good points a bad pitch must still give a curve and not an empty result.
        EXPECT_GT(b_spline_points(4, good.data(), b, &out), 1);  // pitch
        b_spline_step(b);
    }
    // Here each coordinate is huge, not just one or two, so differences between points reach
    // 2e300.
    std::vector<VERTEX> huge = {V(1e300, 1e300), V(-1e300, 1e300), V(1e300, -1e300)}, out;
    int got = b_spline_points(3, huge.data(), 0.05, &out);
    EXPECT_EQ(got, static_cast<int>(out.size()));
    for (const VERTEX &v : out) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST(BSplineProperty, EndsAndConvexHull) {
    // The fixed seed repeats the same cases on each run, so the repetition number printed on
    // failure is enough to find the case again.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> coord(-100, 100), pitch(0.01, 0.7);
    // Counts from 3 to 12 cover all three ways of densifying: two extra points per gap, one, and
    // none.
    std::uniform_int_distribution<int> count(3, 12);
    for (int rep = 0; rep < 2000; ++rep) {
        std::vector<VERTEX> pts(count(rng)), out;
        for (VERTEX &v : pts) v = V(coord(rng), coord(rng));
        // The start values lie far outside the coordinate range of -100 to 100, so the first point
        // replaces both.
        double lo = 1e9, hi = -1e9;
        for (const VERTEX &v : pts) lo = std::fmin(lo, v.x), hi = std::fmax(hi, v.x);
        ASSERT_GT(b_spline_points(static_cast<int>(pts.size()), pts.data(), pitch(rng), &out), 1);
        ASSERT_EQ(out.front().x, pts.front().x);
        ASSERT_NEAR(out.back().x, pts.back().x, 1e-9);
        ASSERT_NEAR(out.back().y, pts.back().y, 1e-9);
        // With weights that are not negative and sum to 1, no sample can lie beyond the outermost
        // control points. This is tested in x only, with a small margin for rounding.
        for (const VERTEX &v : out) {
            ASSERT_GE(v.x, lo - 1e-9) << rep;
            ASSERT_LE(v.x, hi + 1e-9) << rep;
        }
    }
}

}  // namespace
