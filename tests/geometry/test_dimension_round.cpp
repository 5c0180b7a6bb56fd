// Radius, diameter, angle and leader dimensions.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "tests/geometry/dim_fixture.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The place (5, 5) in the angle rows lies this far from the vertex, about 7.071, so the expected
// ray ends and the arc radius repeat it.
const double S2 = std::sqrt(50.0);  // |(5, 5)|
// The direction 350 written as -10. The arc row scales it by 5 for the place and by 10 for the
// circle point, yet expects the angle as 350, not -10.
const double kC350 = std::cos(-10 * M_PI / 180), kS350 = std::sin(-10 * M_PI / 180);

using Calc = int (*)(DIMENSION *, PICPOINT);

// One row: label, picks and the expected record, which opens with the return value and the text
// and closes with the instruction count and list. In the rows of these tables a return of 0 goes
// with a count of 0.
struct Case {
    const char *what;
    PICPOINT pic;
    Expect x;
};

// Each row gets its own record, filled with stale values first, so a field that a calculator
// should write but leaves alone shows up as a mismatch. Rows that expect nothing written list the
// stale values themselves, such as "old text", 33, -99 and -98.
void run_table(Calc calc, const Case *cases, size_t n, double tol) {
    for (size_t i = 0; i < n; ++i) {
        DIMENSION d;
        fill_stale(&d);
        int ret = calc(&d, cases[i].pic);
        expect_record(d, ret, cases[i].x, tol, cases[i].what);
        expect_caller_fields(d, cases[i].what);
    }
}

// Radius picks: centre, place, radius, span.
PICPOINT rpick(double cx, double cy, double px, double py, double r, double sa, double ea) {
    // The radius travels in x of pick 3, the span in pick 4 with its start in x and its end in y.
    PICPOINT p = pick({{cx, cy}, {px, py}, {r, 0}, {sa, ea}});
    return p;
}

// Diameter picks: the radius is x[6]; x[3] holds a value that must not count.
PICPOINT dpick(double cx, double cy, double px, double py, double r) {
    // A calculator that read pick 3 would meet NaN here and could not give the finite values the
    // rows expect.
    PICPOINT p = pick({{cx, cy}, {px, py}, {kNaN, kNaN}});
    p.x[6] = r;
    return p;
}

class DimR : public DimTest {};

// A place inside or on the circle gives one instruction, from the centre to the circle point in
// its direction; outside there are two, centre to place and place to circle point. Text angles
// above 90 up to 270 are turned by 180, so 270 becomes 90 and the pair 2, 2 becomes 0, 0. In the
// row "below" the circle point is 1 - 2.5 = -1.5. NOT DRAW rows still set angle and point but keep
// the stale 12, 2, 4.
TEST_F(DimR, Table) {
    const Case cases[] = {
        {"inside", rpick(0, 0, 5, 0, 10, 0, 0),
         {1, "R10", 0, 5, 0, 2, 2, 1, 1, {{11, 0, 0, 10, 0}}}},
        {"outside", rpick(0, 0, 20, 0, 10, 0, 0),
         {1, "R10", 0, 20, 0, 2, 2, 1, 2, {{1, 0, 0, 20, 0}, {10, 20, 0, 10, 0}}}},
        {"on the circle counts as inside", rpick(0, 0, 10, 0, 10, 0, 0),
         {1, "R10", 0, 10, 0, 2, 2, 1, 1, {{11, 0, 0, 10, 0}}}},
        {"on the circle, oblique", rpick(0, 0, -6, 8, 10, 0, 0),
         {1, "R10", static_cast<float>(126.86989764584402 + 180), -6, 8, 0, 0, 1, 1,
          {{11, 0, 0, -6, 8}}}},
        {"below: the text turned", rpick(1, 1, 1, -19, 2.5, 0, 0),
         {1, "R2.5", 90, 1, -19, 0, 0, 1, 2, {{1, 1, 1, 1, -19}, {10, 1, -19, 1, -1.5}}}},
        {"radius 0", rpick(0, 0, 5, 0, 0, 0, 0),
         {1, "R0", 0, 5, 0, 2, 2, 1, 2, {{1, 0, 0, 5, 0}, {10, 5, 0, 0, 0}}}},
        // the span test
        {"arc 0..90, at 180: NOT DRAW", rpick(0, 0, -20, 0, 10, 0, 90),
         {0, "NOT DRAW", 0, -20, 0, 12, 2, 4, 0, {}}},
        {"arc 0..90, at its start", rpick(0, 0, 20, 0, 10, 0, 90),
         {1, "R10", 0, 20, 0, 2, 2, 1, 2, {{1, 0, 0, 20, 0}, {10, 20, 0, 10, 0}}}},
        {"arc 0..90, at its end", rpick(0, 0, 0, 5, 10, 0, 90),
         {1, "R10", 90, 0, 5, 2, 2, 1, 1, {{11, 0, 0, 0, 10}}}},
        {"arc 0..90, a hair past its end", rpick(0, 0, -1e-6, 5, 10, 0, 90),
         {0, "NOT DRAW", 0, -1e-6, 5, 12, 2, 4, 0, {}}},
        {"arc 300..30, at 350", rpick(0, 0, 5 * kC350, 5 * kS350, 10, 300, 30),
         {1, "R10", 350, 5 * kC350, 5 * kS350, 2, 2, 1, 1, {{11, 0, 0, 10 * kC350, 10 * kS350}}}},
        {"arc 300..30, at 0", rpick(0, 0, 5, 0, 10, 300, 30),
         {1, "R10", 0, 5, 0, 2, 2, 1, 1, {{11, 0, 0, 10, 0}}}},
        {"arc 300..30, at 270: NOT DRAW", rpick(0, 0, 0, -5, 10, 300, 30),
         {0, "NOT DRAW", 0, 0, -5, 12, 2, 4, 0, {}}},
        {"arc 270..90 through 0, at its start 270", rpick(0, 0, 0, -5, 10, 270, 90),
         {1, "R10", 90, 0, -5, 0, 0, 1, 1, {{11, 0, 0, 0, -10}}}},
        {"full circle (equal angles), at 180", rpick(0, 0, -5, 0, 10, 45, 45),
         {1, "R10", 0, -5, 0, 0, 0, 1, 1, {{11, 0, 0, -10, 0}}}},
        {"full circle 0..360, at 180", rpick(0, 0, -5, 0, 10, 0, 360),
         {1, "R10", 0, -5, 0, 0, 0, 1, 1, {{11, 0, 0, -10, 0}}}},
    };
    run_table(Dimension_R_Culc, cases, std::size(cases), 1e-12);
}

// The place on the centre, and radii that give no circle point.
TEST_F(DimR, NoInstructionsWithoutDirectionOrCircle) {
    // A place on the centre counts as direction 0, so the span 90..180 excludes it and the text
    // becomes NOT DRAW. A negative radius still gets its text, angle and point, and only the
    // instructions are missing. With no computed circle points, the table is compared with
    // tolerance 0.
    const Case cases[] = {
        {"place on the centre", rpick(3, 4, 3, 4, 10, 0, 0),
         {0, "R10", 0, 3, 4, 2, 2, 1, 0, {}}},
        {"place on the centre, outside the span", rpick(3, 4, 3, 4, 10, 90, 180),
         {0, "NOT DRAW", 0, 3, 4, 12, 2, 4, 0, {}}},
        {"negative radius", rpick(0, 0, 5, 0, -5, 0, 0), {0, "R-5", 0, 5, 0, 2, 2, 1, 0, {}}},
        {"NaN radius: nothing written", rpick(0, 0, 5, 0, kNaN, 0, 0),
         {0, "old text", 33, -99, -98, 12, 2, 4, 0, {}}},
    };
    run_table(Dimension_R_Culc, cases, std::size(cases), 0);
}

class DimD : public DimTest {};

// The text shows twice the radius: 1.2345 gives 2.469, with the ends at 2 + 1.2345 = 3.2345 and 2
// - 1.2345 = 0.7655. The line starts at the end nearer the place, and an outside place adds a
// second one from there. The literals are split before the digits because a hex escape would
// otherwise swallow them.
TEST_F(DimD, Table) {
    const Case cases[] = {
        {"outside", dpick(0, 0, 20, 0, 5),
         {1, "\xCF\x86" "10", 0, 20, 0, 2, 2, 1, 2, {{21, 5, 0, -5, 0}, {1, 5, 0, 20, 0}}}},
        {"inside", dpick(0, 0, 2, 0, 5),
         {1, "\xCF\x86" "10", 0, 2, 0, 2, 2, 1, 1, {{21, 5, 0, -5, 0}}}},
        {"on the circle counts as inside", dpick(0, 0, 5, 0, 5),
         {1, "\xCF\x86" "10", 0, 5, 0, 2, 2, 1, 1, {{21, 5, 0, -5, 0}}}},
        {"left: the text turned, Q1 on the left", dpick(0, 0, -20, 0, 5),
         {1, "\xCF\x86" "10", 0, -20, 0, 0, 0, 1, 2, {{21, -5, 0, 5, 0}, {1, -5, 0, -20, 0}}}},
        {"decimals", dpick(1, 2, 1, 12, 1.2345),
         {1, "\xCF\x86" "2.469", 90, 1, 12, 2, 2, 1, 2,
          {{21, 1, 3.2345, 1, 0.7655}, {1, 1, 3.2345, 1, 12}}}},
        {"place on the centre", dpick(1, 2, 1, 2, 5),
         {0, "\xCF\x86" "10", 0, 1, 2, 2, 2, 1, 0, {}}},
        {"negative radius", dpick(0, 0, 9, 0, -4),
         {0, "\xCF\x86" "-8", 0, 9, 0, 2, 2, 1, 0, {}}},
    };
    run_table(Dimension_D_Culc, cases, std::size(cases), 1e-12);
}

class DimA : public DimTest {};

// Angle picks: vertex, two ray points, place.
PICPOINT apick(double cx, double cy, double x2, double y2, double x3, double y3, double x4,
               double y4) {
    return pick({{cx, cy}, {x2, y2}, {x3, y3}, {x4, y4}});
}

// The place chooses the side of the angle and, by its distance from the vertex, the arc radius.
// The text sits at that radius in the middle of the side: the place (8, 0) moves to 8 * cos 45 =
// 5.657 in both axes. Its angle is the middle direction plus 90, turned by 180 when that lands
// above 90 up to 270, so 45 gives 135 and then 315. The rays come out counterclockwise across the
// chosen side.
TEST_F(DimA, Table) {
    const double H = 10 * M_SQRT1_2;
    const Case cases[] = {
        {"inner 90", apick(0, 0, 10, 0, 0, 10, 5, 5),
         {1, "90\xC2\xB0", 315, 5, 5, 1, 1, 1, 3,
          {{70, 0, 0, S2, 0}, {70, 0, 0, 0, S2}, {61, S2, 0, 0, S2, 0, 0, S2}}}},
        {"outer 270", apick(0, 0, 10, 0, 0, 10, -5, -5),
         {1, "270\xC2\xB0", 315, -5, -5, 1, 1, 1, 3,
          {{70, 0, 0, 0, S2}, {70, 0, 0, S2, 0}, {61, 0, S2, S2, 0, 0, 0, S2}}}},
        {"place on a ray counts as inside", apick(0, 0, 10, 0, 0, 10, 8, 0),
         {1, "90\xC2\xB0", 315, 8 * M_SQRT1_2, 8 * M_SQRT1_2, 1, 1, 1, 3,
          {{70, 0, 0, 8, 0}, {70, 0, 0, 0, 8}, {61, 8, 0, 0, 8, 0, 0, 8}}}},
        {"outer angle over 0 degrees", apick(1, 1, 11, -9, 11, 11, 11, 1),
         {1, "90\xC2\xB0", 90, 11, 1, 1, 1, 1, 3,
          {{70, 1, 1, 1 + H, 1 - H}, {70, 1, 1, 1 + H, 1 + H}, {61, 1 + H, 1 - H, 1 + H, 1 + H, 1, 1, 10}}}},
        {"inner 45 around (2, 3), decimals", apick(2, 3, 12, 3, 7, 8, 2 + 4, 3 + 1),
         {1, "45\xC2\xB0", static_cast<float>(22.5 + 90 + 180), 2 + std::sqrt(17.0) * std::cos(M_PI / 8),
          3 + std::sqrt(17.0) * std::sin(M_PI / 8), 1, 1, 1, 3,
          {{70, 2, 3, 2 + std::sqrt(17.0), 3},
           {70, 2, 3, 2 + std::sqrt(17.0) * M_SQRT1_2, 3 + std::sqrt(17.0) * M_SQRT1_2},
           {61, 2 + std::sqrt(17.0), 3, 2 + std::sqrt(17.0) * M_SQRT1_2,
            3 + std::sqrt(17.0) * M_SQRT1_2, 2, 3, std::sqrt(17.0)}}}},
    };
    run_table(Dimension_A_Culc, cases, std::size(cases), 1e-12);

    // The rays given the other way round give the same record.
    for (const Case &c : cases) {
        // Only the two ray points trade places; vertex and place stay, so the order must come from
        // the geometry and not from the picks.
        PICPOINT p = c.pic;
        std::swap(p.x[2], p.x[3]);
        std::swap(p.y[2], p.y[3]);
        DIMENSION a, b;
        fill_stale(&a);
        fill_stale(&b);
        EXPECT_EQ(Dimension_A_Culc(&a, c.pic), Dimension_A_Culc(&b, p)) << c.what;
        EXPECT_TRUE(same_record(a, b)) << c.what;
    }
}

// The text and point are still worked out here. With both ray points on the vertex the sweep is
// 360 and its middle 180, so the place 5 away puts the text at (2 - 5, 2) = (-3, 2).
TEST_F(DimA, DegeneratePicksMakeNoInstructions) {
    const Case cases[] = {
        // no direction to the place: taken as 0, which lies on the first ray
        {"place on the vertex", apick(0, 0, 10, 0, 0, 10, 0, 0),
         {0, "90\xC2\xB0", 90, 0, 0, 1, 1, 1, 0, {}}},
        {"place on the vertex, rays off 0", apick(0, 0, 0, 10, -10, 0, 0, 0),
         {0, "270\xC2\xB0", 90, 0, 0, 1, 1, 1, 0, {}}},
        {"a ray point on the vertex", apick(0, 0, 0, 0, 0, 10, 5, 5),
         {0, "90\xC2\xB0", 315, 5, 5, 1, 1, 1, 0, {}}},
        {"both ray points on the vertex", apick(2, 2, 2, 2, 2, 2, 2, 7),
         {0, "360\xC2\xB0", 90, -3, 2, 1, 1, 1, 0, {}}},
    };
    run_table(Dimension_A_Culc, cases, std::size(cases), 1e-12);
}

// The leader's width function: a fixed width, recording what it saw.
double g_width = 6;
int g_calls = 0;
double g_seen_x = 0, g_seen_y = 0;
// Notes the record's point at the moment of the call, which lets the table check that the
// calculator sets it to the knee before it asks for the width.
double fixed_width(DIMENSION *d) {
    ++g_calls;
    g_seen_x = d->SearchPointX;
    g_seen_y = d->SearchPointY;
    return g_width;
}

class DimHD : public DimTest {
protected:
    void SetUp() override {
        DimTest::SetUp();
        g_width = 6;
        g_calls = 0;
        g_seen_x = g_seen_y = -1;
        dim_text_width_func = fixed_width;
    }
};

// A third pick of (0, 0) means no shelf end was given: the width is asked for once and the shelf
// runs away from the tip, 10 + 6 = 16 or 10 - 6 = 4. A given end keeps only its x, so (30, 25)
// becomes (30, 10), and the width is not asked for.
TEST_F(DimHD, Table) {
    struct {
        Case c;
        int calls;
    } cases[] = {
        {{"tip left of the knee", pick({{0, 0}, {10, 10}, {0, 0}}),
          {1, "old text", 0, 16, 10, 2, 2, 1, 2, {{11, 10, 10, 0, 0}, {1, 10, 10, 16, 10}}}},
         1},
        {{"tip right of the knee", pick({{20, 0}, {10, 10}, {0, 0}}),
          {1, "old text", 0, 4, 10, 0, 0, 1, 2, {{11, 10, 10, 20, 0}, {1, 10, 10, 4, 10}}}},
         1},
        {{"tip straight below the knee", pick({{10, 0}, {10, 10}, {0, 0}}),
          {1, "old text", 0, 16, 10, 2, 2, 1, 2, {{11, 10, 10, 10, 0}, {1, 10, 10, 16, 10}}}},
         1},
        {{"shelf end right, kept level", pick({{0, 0}, {10, 10}, {30, 25}}),
          {1, "old text", 0, 30, 10, 2, 2, 1, 2, {{11, 10, 10, 0, 0}, {1, 10, 10, 30, 10}}}},
         0},
        {{"shelf end left of the knee", pick({{20, 0}, {10, 10}, {-5, 3}}),
          {1, "old text", 0, -5, 10, 0, 0, 1, 2, {{11, 10, 10, 20, 0}, {1, 10, 10, -5, 10}}}},
         0},
        {{"shelf end straight above the knee", pick({{0, 0}, {10, 10}, {10, 40}}),
          {1, "old text", 0, 10, 10, 2, 2, 1, 2, {{11, 10, 10, 0, 0}, {1, 10, 10, 10, 10}}}},
         0},
        {{"shelf end on the y axis is given", pick({{20, 0}, {10, 10}, {0, 5}}),
          {1, "old text", 0, 0, 10, 0, 0, 1, 2, {{11, 10, 10, 20, 0}, {1, 10, 10, 0, 10}}}},
         0},
    };
    for (const auto &k : cases) {
        // SetUp runs once per test, not per row, so the recorder is cleared here as well.
        g_calls = 0;
        g_seen_x = g_seen_y = -1;
        DIMENSION d;
        fill_stale(&d);
        int ret = Dimension_HD_Culc(&d, k.c.pic);
        expect_record(d, ret, k.c.x, 1e-12, k.c.what);
        expect_caller_fields(d, k.c.what);
        EXPECT_EQ(g_calls, k.calls) << k.c.what;
        if (k.calls) {
            EXPECT_EQ(g_seen_x, k.c.pic.x[2]) << k.c.what;
            EXPECT_EQ(g_seen_y, k.c.pic.y[2]) << k.c.what;
        }
    }
}

// Without fonts the shelf has no length; a width that is not a number counts
// as none.
TEST_F(DimHD, DefaultAndBadWidths) {
    for (int which = 0; which < 2; ++which) {
        if (which == 0)
            dim_text_width_func = dim_text_width_none;
        else
            g_width = kNaN;
        DIMENSION d;
        fill_stale(&d);
        int ret = Dimension_HD_Culc(&d, pick({{0, 0}, {10, 10}, {0, 0}}));
        expect_record(d, ret,
                      {1, "old text", 0, 10, 10, 2, 2, 1, 2,
                       {{11, 10, 10, 0, 0}, {1, 10, 10, 10, 10}}},
                      0, which ? "NaN width" : "default width");
    }
}

// A layout that the width function caches in the record stays there.
double caching_width(DIMENSION *d) {
    // The old pointer is overwritten without being freed, so the calculator must have released an
    // earlier layout before it calls this.
    d->StrokeNum = 2;
    d->Stroke = static_cast<FONT_STROKE *>(std::calloc(2, sizeof(FONT_STROKE)));
    d->Stroke[0].code = 1;
    d->Stroke[0].sx = d->SearchPointX;
    return 6;
}

TEST_F(DimHD, CachedLayoutStays) {
    dim_text_width_func = caching_width;
    DIMENSION d;
    fill_stale(&d);
    EXPECT_EQ(Dimension_HD_Culc(&d, pick({{0, 0}, {10, 10}, {0, 0}})), 1);
    ASSERT_EQ(d.StrokeNum, 2);
    ASSERT_NE(d.Stroke, nullptr);
    // The layout keeps the knee's x from the time of measuring, while the record's point has since
    // moved to the shelf end, 10 + 6.
    EXPECT_EQ(d.Stroke[0].sx, 10);
    EXPECT_EQ(d.SearchPointX, 16);
    // a second run releases it before measuring again
    EXPECT_EQ(Dimension_HD_Culc(&d, pick({{0, 0}, {20, 10}, {0, 0}})), 1);
    EXPECT_EQ(d.StrokeNum, 2);
    EXPECT_EQ(d.Stroke[0].sx, 20);
}

}  // namespace
