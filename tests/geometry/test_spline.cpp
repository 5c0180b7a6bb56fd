// Natural and periodic cubic splines: tables, evaluation, degenerate rows and
// the sampled curves used for drawing and picking.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "database/lists.h"
#include "geometry/spline.h"
#include "tests/geometry/geo_fixture.h"

namespace {

// An open or closed parametric curve with its tables, built as the drawing
// code builds it (closed: the first point repeated at the end).
struct Curve {
    bool closed;
    int n;  // points (open) or spans (closed)
    // All these vectors have one entry per stored point, including the repeated one of a closed
    // curve. t holds the parameters, zx and zy the tables for x and y, and h, d and w are work
    // space for the table makers.
    std::vector<double> t, x, y, zx, zy, h, d, w;

    // pts must not be empty when the curve is closed, because its first point is read. Four
    // corners of a closed square become five stored points with n = 4 spans, while four open
    // points stay four with n = 4.
    Curve(const std::vector<VERTEX> &pts, bool closed_) : closed(closed_) {
        std::vector<VERTEX> p = pts;
        if (closed) p.push_back(p.front());
        int size = static_cast<int>(p.size());
        n = closed ? size - 1 : size;
        t.assign(size, 0);
        // Copying t gives each array its full size before raw pointers are handed out. x and y are
        // left empty here, since the loop below appends to them.
        zx = zy = h = d = w = t;
        for (const VERTEX &v : p) {
            x.push_back(v.x);
            y.push_back(v.y);
        }
        if (closed)
            close_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(),
                             d.data(), w.data());
        else
            open_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(),
                            d.data());
    }

    // s runs from 0 to 1 over the whole curve. n must be the same count that was given to the
    // table maker: points for an open curve, spans for a closed one.
    VERTEX at(double s) const {
        double px = 0, py = 0;
        if (closed)
            close_spline2(n, s, &px, &py, t.data(), x.data(), y.data(), zx.data(), zy.data());
        else
            open_spline2(n, s, &px, &py, t.data(), x.data(), y.data(), zx.data(), zy.data());
        return V(px, py);
    }
};

// ---- one-dimensional tables against hand-worked splines ----------------------

struct TableCase {
    const char *name;
    bool closed;
    // The z values are second derivatives divided by 6, so a table entry of -0.5 stands for a
    // second derivative of -3.
    std::vector<double> t, v, z;  // knots, values, expected table
    double at, value;             // one evaluation
};

// The evaluation at 0.5 in "natural hump" can be checked by hand: the chord gives 0.5, and z1 adds
// -0.5 * (0.5^3 - 0.5) = 0.1875, together 0.6875. The periodic wave gets the same amount from z0.
// Its two wrapped rows land on the same place, since the period is 4: 4.5 - 4 = 0.5 and -3.5 + 4 =
// 0.5.
TEST(SplineTable, HandWorked) {
    const TableCase cases[] = {
        // natural: 4 M1 = 6 (d2 - d1) = -12, z1 = M1 / 6
        {"natural hump", false, {0, 1, 2}, {0, 1, 0}, {0, -0.5, 0}, 0.5, 0.6875},
        {"natural line", false, {0, 1, 2, 3}, {1, 3, 5, 7}, {0, 0, 0, 0}, 2.5, 6},
        // periodic cosine samples: M0 = -3, M2 = 3 by symmetry
        {"periodic wave",
         true,
         {0, 1, 2, 3, 4},
         {1, 0, -1, 0, 1},
         {-0.5, 0, 0.5, 0, -0.5},
         0.5,
         0.6875},
        {"periodic wave wrapped",
         true,
         {0, 1, 2, 3, 4},
         {1, 0, -1, 0, 1},
         {-0.5, 0, 0.5, 0, -0.5},
         4.5,
         0.6875},
        {"periodic wave before",
         true,
         {0, 1, 2, 3, 4},
         {1, 0, -1, 0, 1},
         {-0.5, 0, 0.5, 0, -0.5},
         -3.5,
         0.6875},
    };
    for (const TableCase &c : cases) {
        SCOPED_TRACE(c.name);
        int size = static_cast<int>(c.t.size());
        // 99 is in none of the expected tables, so an entry that the table maker forgets to write
        // shows up, even where the right value is 0.
        std::vector<double> z(size, 99), h(size), d(size), w(size);
        double got;
        if (c.closed) {
            // The closed functions count spans and the open ones count points, hence size - 1 here
            // and size below for arrays of the same length.
            close_maketable(size - 1, c.t.data(), c.v.data(), z.data(), h.data(), d.data(),
                            w.data());
            got = close_spline(size - 1, c.at, c.t.data(), c.v.data(), z.data());
        } else {
            open_maketable(size, c.t.data(), c.v.data(), z.data(), h.data(), d.data());
            got = open_spline(size, c.at, c.t.data(), c.v.data(), z.data());
        }
        for (int i = 0; i < size; ++i) EXPECT_NEAR(z[i], c.z[i], 1e-12) << "z[" << i << "]";
        EXPECT_NEAR(got, c.value, 1e-12);
    }
}

// ---- curves ------------------------------------------------------------------

TEST(SplineCurve, CollinearEvenPointsGiveTheLine) {
    Curve c({V(0, 0), V(1, 1), V(2, 2)}, false);
    // The parameter is scaled to run from 0 to 1, so the middle one of three evenly spaced points
    // sits at 0.5, and 0.25 is halfway along the first span.
    EXPECT_DOUBLE_EQ(c.t[1], 0.5);
    VERTEX q = c.at(0.25);
    EXPECT_NEAR(q.x, 0.5, 1e-12);
    EXPECT_NEAR(q.y, 0.5, 1e-12);
}

TEST(SplineCurve, OpenEndsAndKnots) {
    std::vector<VERTEX> p = {V(0, 0), V(3, 4), V(5, -1), V(9, 2), V(10, 10)};
    Curve c(p, false);
    // The end parameters are compared exactly, because they must be 0 and 1 themselves and not
    // values one rounding step away. The positions at the knots after this get a tolerance.
    EXPECT_EQ(c.t[0], 0);
    EXPECT_EQ(c.t[4], 1);
    EXPECT_EQ(c.at(0).x, 0);
    EXPECT_EQ(c.at(0).y, 0);
    for (int i = 0; i < 5; ++i) {
        VERTEX q = c.at(c.t[i]);
        EXPECT_NEAR(q.x, p[i].x, 1e-12) << i;
        EXPECT_NEAR(q.y, p[i].y, 1e-12) << i;
    }
}

TEST(SplineCurve, ClosedIsPeriodic) {
    std::vector<VERTEX> p = {V(1, 1), V(2, 3), V(4, 4), V(6, 3), V(5, 1)};
    Curve c(p, true);
    // Five points give six parameters; the last belongs to the repeated first point, so s = 1 must
    // lead back to (1,1).
    EXPECT_EQ(c.t[5], 1);
    VERTEX end = c.at(1);
    EXPECT_NEAR(end.x, 1, 1e-12);
    EXPECT_NEAR(end.y, 1, 1e-12);
    for (double s : {0.0, 0.1, 0.37, 0.5, 0.93}) {
        // Values below 0 and above 1 have to wrap to the same place. Adding 1000 costs s about
        // three decimal digits, which is why the far sample is compared at 1e-9 and the others at
        // 1e-12.
        VERTEX a = c.at(s), b = c.at(s + 1), m = c.at(s - 1), far = c.at(s + 1000);
        EXPECT_NEAR(a.x, b.x, 1e-12) << s;
        EXPECT_NEAR(a.y, b.y, 1e-12) << s;
        EXPECT_NEAR(a.x, m.x, 1e-12) << s;
        EXPECT_NEAR(a.y, m.y, 1e-12) << s;
        EXPECT_NEAR(a.x, far.x, 1e-9) << s;
        EXPECT_NEAR(a.y, far.y, 1e-9) << s;
    }
    // Smooth across the seam: the same slope just before and after t = 0.
    VERTEX l = c.at(1 - 1e-6), r = c.at(1e-6), o = c.at(0);
    // These are one-sided difference quotients over 1e-6 before and after the seam. They carry an
    // error from the curvature, so the tolerance is far wider than the one for positions.
    EXPECT_NEAR((o.x - l.x) / 1e-6, (r.x - o.x) / 1e-6, 1e-3);
    EXPECT_NEAR((o.y - l.y) / 1e-6, (r.y - o.y) / 1e-6, 1e-3);
}

TEST(SplineCurve, ClosedSquareIsSymmetricAboutItsDiagonals) {
    Curve c({V(0, 0), V(1, 0), V(1, 1), V(0, 1)}, true);
    // Steps of 1/64 are exact in binary, so s arrives at exactly 1 and the seam is sampled from
    // both ends. For s above 0.5 the second mirror image uses a negative parameter and so depends
    // on the wrapping. As an example, s = 0.25 is the corner (1,0) and 1 - s = 0.75 is its mirror
    // image (0,1).
    for (double s = 0; s <= 1; s += 1.0 / 64) {
        VERTEX q = c.at(s);
        // Mirroring in the diagonal y = x runs the curve backwards from the
        // start; mirroring in x + y = 1 backwards from the second corner.
        VERTEX a = c.at(1 - s), b = c.at(0.5 - s);
        EXPECT_NEAR(q.x, a.y, 1e-12) << s;
        EXPECT_NEAR(q.y, a.x, 1e-12) << s;
        EXPECT_NEAR(q.x, 1 - b.y, 1e-12) << s;
        EXPECT_NEAR(q.y, 1 - b.x, 1e-12) << s;
    }
}

// ---- degenerate rows ---------------------------------------------------------

// Repeated consecutive points are solved as one: the curve of the raw row is
// the curve of the row without the repeats.
TEST(SplineDegenerate, RepeatedPointsAreDropped) {
    // In "closed, last equals first" Curve appends the first point once more, so the raw row has
    // six points and ends with (0,0) twice, yet it must still give the square of four corners.
    struct Case {
        const char *name;
        bool closed;
        std::vector<VERTEX> raw, clean;
    } cases[] = {
        {"open, inner repeat",
         false,
         {V(0, 0), V(2, 1), V(2, 1), V(4, 0), V(6, 3)},
         {V(0, 0), V(2, 1), V(4, 0), V(6, 3)}},
        {"open, first repeated",
         false,
         {V(0, 0), V(0, 0), V(2, 1), V(4, 0)},
         {V(0, 0), V(2, 1), V(4, 0)}},
        {"open, last repeated thrice",
         false,
         {V(0, 0), V(2, 1), V(4, 0), V(4, 0), V(4, 0)},
         {V(0, 0), V(2, 1), V(4, 0)}},
        {"closed, inner repeat",
         true,
         {V(0, 0), V(3, 0), V(3, 0), V(3, 3), V(0, 3)},
         {V(0, 0), V(3, 0), V(3, 3), V(0, 3)}},
        {"closed, last equals first",
         true,
         {V(0, 0), V(3, 0), V(3, 3), V(0, 3), V(0, 0)},
         {V(0, 0), V(3, 0), V(3, 3), V(0, 3)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Curve raw(c.raw, c.closed), clean(c.clean, c.closed);
        // Equal positions at equal s also mean that the repeats take up no share of the parameter;
        // otherwise the raw curve would run late or early against the clean one.
        for (double s = 0; s <= 1; s += 1.0 / 50) {
            VERTEX a = raw.at(s), b = clean.at(s);
            ASSERT_TRUE(std::isfinite(a.x) && std::isfinite(a.y)) << s;
            EXPECT_NEAR(a.x, b.x, 1e-12) << s;
            EXPECT_NEAR(a.y, b.y, 1e-12) << s;
        }
    }
}

// Degenerate rows never divide by zero (nor make 0/0) on the way.
TEST(SplineDegenerate, NoDivisionByZero) {
    // Each row is run both open and closed. The rows include a single point, rows with one
    // distinct point, rows with two, and repeats at the start, in the middle and across the seam.
    const std::vector<std::vector<VERTEX>> rows = {
        {V(1, 1)},
        {V(1, 1), V(1, 1)},
        {V(0, 0), V(4, 2)},
        {V(0, 0), V(0, 0), V(4, 2)},
        {V(2, 2), V(2, 2), V(2, 2), V(2, 2)},
        {V(0, 0), V(2, 1), V(2, 1), V(4, 0), V(6, 3)},
        {V(0, 0), V(3, 0), V(3, 3), V(0, 3), V(0, 0)},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int closed = 0; closed < 2; ++closed) {
            // Floating-point exception flags stay set until they are cleared, so without this one
            // bad row would make the later ones fail too.
            std::feclearexcept(FE_ALL_EXCEPT);
            Curve c(rows[r], closed);
            for (double s = 0; s <= 1; s += 0.125) c.at(s);
            std::vector<VERTEX> out;
            int n = static_cast<int>(rows[r].size());
            if (closed)
                close_spline_points(n, rows[r].data(), 16, &out);
            else
                open_spline_points(n, rows[r].data(), 16, &out);
            // Testing the flags finds a division that the results might hide, for example when an
            // infinity or NaN is replaced or never used later. FE_INVALID covers 0/0, which does
            // not raise FE_DIVBYZERO.
            EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID))
                << "row " << r << (closed ? " closed" : " open");
        }
    }
}

// Too few distinct points: the broken line through them.
TEST(SplineDegenerate, TooFewPointsGiveTheBrokenLine) {
    // With two distinct points a closed curve goes out and back. On (0,0)-(4,0), s = 0.25 is
    // halfway out and s = 0.75 halfway back, so both expect (2,0). Rows with one distinct point
    // give that point for the parameter tried.
    struct Case {
        const char *name;
        bool closed;
        std::vector<VERTEX> pts;
        double at;
        VERTEX want;
    } cases[] = {
        {"open, one point", false, {V(2, 3)}, 0.7, V(2, 3)},
        {"open, two points", false, {V(0, 0), V(4, 2)}, 0.25, V(1, 0.5)},
        {"open, two points repeated", false, {V(0, 0), V(0, 0), V(4, 2)}, 0.5, V(2, 1)},
        {"open, all the same", false, {V(1, 1), V(1, 1), V(1, 1)}, 0.5, V(1, 1)},
        {"closed, one point", true, {V(5, 5)}, 0.3, V(5, 5)},
        {"closed, two points", true, {V(0, 0), V(4, 0)}, 0.25, V(2, 0)},
        {"closed, two points back", true, {V(0, 0), V(4, 0)}, 0.75, V(2, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Curve k(c.pts, c.closed);
        VERTEX q = k.at(c.at);
        EXPECT_NEAR(q.x, c.want.x, 1e-12);
        EXPECT_NEAR(q.y, c.want.y, 1e-12);
    }
}

// ---- sampled curves ------------------------------------------------------------

TEST(SplinePoints, SamplesAndFallbacks) {
    std::vector<VERTEX> out;
    std::vector<VERTEX> p = {V(0, 0), V(3, 4), V(5, -1), V(9, 2)};
    Curve c(p, false);
    // 28 is the number of steps, so there are 29 points with both ends included.
    ASSERT_EQ(open_spline_points(4, p.data(), 28, &out), 29);
    for (int i = 0; i <= 28; ++i) {
        // The points are compared exactly, so the form of the parameter matters: i * (1.0 / 28)
        // and i / 28.0 can differ in the last bit.
        VERTEX q = c.at(i * (1.0 / 28));
        EXPECT_EQ(out[i].x, q.x) << i;
        EXPECT_EQ(out[i].y, q.y) << i;
    }

    ASSERT_EQ(close_spline_points(4, p.data(), 28, &out), 29);
    EXPECT_NEAR(out.front().x, out.back().x, 1e-12);
    EXPECT_NEAR(out.front().y, out.back().y, 1e-12);
    std::vector<VERTEX> again = p;  // the (n + 1)-point form gives the same curve
    again.push_back(p[0]);
    std::vector<VERTEX> out2;
    ASSERT_EQ(close_spline_points(5, again.data(), 28, &out2), 29);
    for (int i = 0; i <= 28; ++i) EXPECT_EQ(out[i].x, out2[i].x) << i;

    // In these rows too few distinct points remain for a spline, so the result is the distinct
    // points themselves and not 15 samples. A closed pair gets its first point again at the end to
    // draw the way back.
    struct Case {
        const char *name;
        bool closed;
        std::vector<VERTEX> pts;
        std::vector<VERTEX> want;
    } cases[] = {
        {"open, one point", false, {V(1, 2)}, {V(1, 2)}},
        {"open, a repeated point", false, {V(1, 2), V(1, 2)}, {V(1, 2)}},
        {"open, two points", false, {V(1, 2), V(1, 2), V(3, 4)}, {V(1, 2), V(3, 4)}},
        {"closed, two points", true, {V(1, 2), V(3, 4)}, {V(1, 2), V(3, 4), V(1, 2)}},
        {"closed, two and back", true, {V(1, 2), V(3, 4), V(1, 2)}, {V(1, 2), V(3, 4), V(1, 2)}},
        {"closed, one point", true, {V(1, 2), V(1, 2)}, {V(1, 2)}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        int n = static_cast<int>(k.pts.size());
        // out still holds the result of the previous call. Each call has to replace it, since
        // anything appended behind old points would fail the comparison from index 0.
        int got = k.closed ? close_spline_points(n, k.pts.data(), 14, &out)
                           : open_spline_points(n, k.pts.data(), 14, &out);
        ASSERT_EQ(got, static_cast<int>(k.want.size()));
        for (size_t i = 0; i < k.want.size(); ++i) {
            EXPECT_EQ(out[i].x, k.want[i].x);
            EXPECT_EQ(out[i].y, k.want[i].y);
        }
    }
    EXPECT_EQ(open_spline_points(0, p.data(), 14, &out), 0);
    // With a count of 0 the points are not needed, so a null pointer is accepted here.
    EXPECT_EQ(close_spline_points(0, nullptr, 14, &out), 0);
    // Samples below 1 count as 1: the two ends.
    ASSERT_EQ(open_spline_points(4, p.data(), 0, &out), 2);
    EXPECT_EQ(out[1].x, 9);
    EXPECT_EQ(open_spline_points(4, p.data(), -5, &out), 2);
}

// Wraps a POLYLINE whose vertex list and vertex_num are both filled from pts, so the two agree. An
// empty pts gives a valid polyline without vertices.
struct PolylineFixture {
    POLYLINE pl;
    PolylineFixture(int code, int flags, std::vector<VERTEX> pts) {
        // The initialiser has to run first: it sets the defaults that the tests rely on, such as
        // split, and prepares the list that the loop appends to.
        init_polyline(&pl);
        pl.code = code;
        pl.flags = flags;
        for (const VERTEX &v : pts) vertex_list_add_last(&v, &pl.vertex_list_info);
        pl.vertex_num = static_cast<int>(pts.size());
    }
};

TEST(SplinePoints, PolylineByCode) {
    std::vector<VERTEX> p = {V(0, 0), V(3, 4), V(5, -1), V(9, 2)};
    std::vector<VERTEX> out, want;

    PolylineFixture broken(POLYLINE_BROKEN_LINE, 0, p);
    ASSERT_EQ(polyline_points(&broken.pl, &out), 4);
    EXPECT_EQ(out[3].x, 9);
    // The closed flag adds the first vertex again at the end of a broken line, so four vertices
    // give five points.
    PolylineFixture closed(POLYLINE_BROKEN_LINE, POLYLINE_CLOSED, p);
    ASSERT_EQ(polyline_points(&closed.pl, &out), 5);
    EXPECT_EQ(out[4].x, 0);

    PolylineFixture spline(POLYLINE_SPLINE, 0, p);  // split 7 from the initialiser
    // The number of steps is the vertex count times split, here 4 * 7 = 28, and one more point
    // closes the count at 29. That is why the sampler is called with 28 for the comparison.
    ASSERT_EQ(polyline_points(&spline.pl, &out), 4 * 7 + 1);
    open_spline_points(4, p.data(), 28, &want);
    EXPECT_EQ(out[13].x, want[13].x);
    spline.pl.split = 0;  // counts as 7
    EXPECT_EQ(polyline_points(&spline.pl, &out), 29);

    PolylineFixture loop(POLYLINE_SPLINE, POLYLINE_CLOSED, p);
    ASSERT_EQ(polyline_points(&loop.pl, &out), 29);
    close_spline_points(4, p.data(), 28, &want);
    EXPECT_EQ(out[20].y, want[20].y);

    PolylineFixture bsp(POLYLINE_BSPLINE, POLYLINE_CLOSED, p);
    EXPECT_GT(polyline_points(&bsp.pl, &out), 7);
    EXPECT_EQ(out.front().x, 0);
    EXPECT_NEAR(out.back().x, 9, 1e-12);  // the closed flag is not looked at

    // 7 is none of the codes used above and gives no points, as do an empty vertex list and a null
    // polyline.
    PolylineFixture other(7, 0, p);
    EXPECT_EQ(polyline_points(&other.pl, &out), 0);
    PolylineFixture empty(POLYLINE_SPLINE, 0, {});
    EXPECT_EQ(polyline_points(&empty.pl, &out), 0);
    EXPECT_EQ(polyline_points(nullptr, &out), 0);
}

// ---- properties ------------------------------------------------------------------

TEST(SplineProperty, PassesThroughItsKnots) {
    std::mt19937 rng(20261221);
    std::uniform_real_distribution<double> coord(-500, 500);
    std::uniform_int_distribution<int> count(3, 14);
    for (int rep = 0; rep < 2000; ++rep) {
        std::vector<VERTEX> p(count(rng));
        for (VERTEX &v : p) v = V(coord(rng), coord(rng));
        // With a count of 3 this leaves at most two distinct points, so the fallback to the broken
        // line is also tried against its knots.
        if (rep % 5 == 0) p[1] = p[0];  // repeats must not break the curve
        // Inserting a copy of the middle point just before itself makes a consecutive repeat, the
        // kind that is solved as one point.
        if (rep % 7 == 0) p.insert(p.begin() + p.size() / 2, p[p.size() / 2]);
        bool closed = rep % 2 == 1;
        Curve c(p, closed);
        // x is longer than p by one for a closed curve, so the loop also checks the repeated first
        // point at the end of the parameter range.
        int knots = static_cast<int>(c.x.size());
        for (int i = 0; i < knots; ++i) {
            VERTEX q = c.at(c.t[i]);
            ASSERT_NEAR(q.x, c.x[i], 1e-9) << rep << " knot " << i;
            ASSERT_NEAR(q.y, c.y[i], 1e-9) << rep << " knot " << i;
        }
        // Passing through the knots says nothing about the stretches between them, so the spans
        // are sampled for infinities and NaN.
        for (double s = 0; s <= 1; s += 0.01) {
            VERTEX q = c.at(s);
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << rep << " t " << s;
        }
    }
}

// The tables make the curve smooth: at every inner knot the slope at the end
// of one span equals the slope at the start of the next (the second
// derivative 6 z[i] is shared by construction); a natural spline has z = 0 at
// both ends, a periodic one the same slope across the seam. Passing through
// the knots alone would hold for any table.
void ExpectSmoothTable(const std::vector<double> &t, const std::vector<double> &v,
                       const std::vector<double> &z, bool closed, int rep) {
    struct Slopes {
        double start, end;
    };
    std::vector<Slopes> spans;  // spans of positive length, in order
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        double h = t[i + 1] - t[i];
        // A repeated point has a span of length 0, for which the slope would be 0/0. Skipping it
        // lets the spans on both sides be compared directly, as the curve without the repeat
        // requires.
        if (h == 0) continue;
        double dv = (v[i + 1] - v[i]) / h;
        // These are the derivatives of the span's cubic at its two ends. For the values 0, 1, 0 at
        // knots 0, 1, 2 with z = 0, -0.5, 0, the first span has dv = 1 and ends with slope 1 + 0 -
        // 1 = 0, and the second has dv = -1 and starts with -1 - 2 * (-0.5) = 0, so they meet.
        spans.push_back({dv - h * (2 * z[i] + z[i + 1]), dv + h * z[i] + 2 * h * z[i + 1]});
    }
    // The tolerance is relative with a floor of 1e-7, because coordinates up to 500 over a short
    // span of the parameter give very large slopes.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-7 * (1 + std::fabs(a)); };
    // A failed ASSERT leaves just this helper and not the test that called it, so the caller goes
    // on to its next check. The repetition number in the message tells which curve failed.
    for (size_t k = 0; k + 1 < spans.size(); ++k)
        ASSERT_TRUE(near(spans[k].end, spans[k + 1].start))
            << rep << " knot after span " << k << ": " << spans[k].end << " " << spans[k + 1].start;
    // With a single span there is no inner knot to compare, and two distinct points are joined by
    // a straight line.
    if (spans.size() < 2) return;
    if (closed) {
        ASSERT_TRUE(near(spans.back().end, spans.front().start)) << rep << " seam";
        // The first and last knot of a closed curve are the same point, so their table entries
        // must be equal to the last bit.
        ASSERT_EQ(z.front(), z.back()) << rep;
    } else {
        ASSERT_EQ(z.front(), 0) << rep;
        ASSERT_EQ(z.back(), 0) << rep;
    }
}

TEST(SplineProperty, TablesAreSmooth) {
    std::mt19937 rng(7031);
    std::uniform_real_distribution<double> coord(-500, 500);
    std::uniform_int_distribution<int> count(3, 14);
    for (int rep = 0; rep < 2000; ++rep) {
        std::vector<VERTEX> p(count(rng));
        for (VERTEX &v : p) v = V(coord(rng), coord(rng));
        // The repeat gives the table a span of length 0, which tests that the slopes still agree
        // across it.
        if (rep % 5 == 0) p.insert(p.begin() + p.size() / 2, p[p.size() / 2]);
        bool closed = rep % 2 == 1;
        Curve c(p, closed);
        // x and y have separate tables over the same parameters, so each is checked as a spline of
        // its own.
        ExpectSmoothTable(c.t, c.x, c.zx, closed, rep);
        ExpectSmoothTable(c.t, c.y, c.zy, closed, rep);
    }
}

// ---- hostile input ------------------------------------------------------------------

TEST(SplineHostile, EveryFunctionReturns) {
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300};
    std::vector<VERTEX> out;
    for (double b : bad) {
        SCOPED_TRACE(b);
        // The bad value is the x of one point and the y of another, so both coordinate tables meet
        // it.
        std::vector<VERTEX> p = {V(0, 0), V(b, 1), V(2, b), V(3, 0)};
        for (int closed = 0; closed < 2; ++closed) {
            int got = closed ? close_spline_points(4, p.data(), 28, &out)
                             : open_spline_points(4, p.data(), 28, &out);
            // Two outcomes are allowed: no samples at all, or a full row of finite ones. The
            // returned count must match the vector in either case, so a caller never reads points
            // that are not there.
            EXPECT_EQ(got, static_cast<int>(out.size()));
            for (const VERTEX &v : out) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        }
        // For tables built from bad points the values are not checked; the calls just have to come
        // back, even when the parameter is bad as well.
        Curve o(p, false), c(p, true);
        for (double s : {0.0, 0.5, 1.0, b, -b}) {
            o.at(s);
            c.at(s);
        }
        Curve good({V(0, 0), V(1, 2), V(3, 1), V(4, 4)}, true);
        // Here the points are good and just the parameter is bad. A finite one such as 1e300 must
        // still wrap to a finite position, while for NaN and the infinities it is enough that the
        // call returns.
        VERTEX q = good.at(b);
        if (std::isfinite(b)) {
            EXPECT_TRUE(std::isfinite(q.x));
        }
    }
    // Non-finite points give no samples at all.
    std::vector<VERTEX> p = {V(0, 0), V(kNaN, 1), V(2, 2)};
    EXPECT_EQ(open_spline_points(3, p.data(), 10, &out), 0);
    EXPECT_EQ(close_spline_points(3, p.data(), 10, &out), 0);
    // A huge sample count is cut, not allocated.
    std::vector<VERTEX> ok = {V(0, 0), V(1, 2), V(3, 1)};
    EXPECT_EQ(open_spline_points(3, ok.data(), 2000000000, &out), SPLINE_SAMPLES_MAX + 1);
}

}  // namespace
