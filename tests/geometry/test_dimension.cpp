// Text-angle normalisation, horizontal, vertical, aligned and coordinate
// dimensions.
#include <cmath>
#include <limits>
#include <string>

#include "geometry/geo.h"
#include "tests/geometry/dim_fixture.h"

namespace {

const float kInfF = std::numeric_limits<float>::infinity();

using Calc = int (*)(DIMENSION *, PICPOINT);

struct Case {
    const char *what;
    PICPOINT pic;
    Expect x;
};

// Runs every case on a stale record and checks the whole record; with
// `swapped` also with points 1 and 2 exchanged, which must give the same.
void run_table(Calc calc, const Case *cases, size_t n, double tol, bool swapped) {
    for (size_t i = 0; i < n; ++i) {
        const Case &c = cases[i];
        DIMENSION d;
        // The record starts with leftover content, so a field the calculation forgets to set shows
        // up in the comparison.
        fill_stale(&d);
        int ret = calc(&d, c.pic);
        expect_record(d, ret, c.x, tol, c.what);
        expect_caller_fields(d, c.what);
        if (!swapped) continue;
        // Only the measured points 1 and 2 change places. The place of the text stays, so the
        // result has to depend on the geometry and not on the order of picking.
        PICPOINT p = c.pic;
        std::swap(p.x[1], p.x[2]);
        std::swap(p.y[1], p.y[2]);
        DIMENSION e;
        fill_stale(&e);
        EXPECT_EQ(calc(&e, p), ret) << c.what << " swapped";
        // Both records started from the same stale content, so fields that the calculation leaves
        // alone compare equal as well.
        EXPECT_TRUE(same_record(d, e)) << c.what << " swapped";
    }
}

TEST(DimensionAngleCH, Table) {
    // Angles above 90 and up to 270 are turned by 180 so that the text is not upside down, and sp
    // is mirrored with them: 0 with 2, 10 with 12, while 1 and 11 stay. So -200 becomes 160, then
    // 340, and sp goes from 0 to 2. A full 360 stays 360.
    struct {
        float in;
        int sp;
        float out;
        int sp_out;
    } cases[] = {
        {0, 0, 0, 0},
        {90, 0, 90, 0},
        {90.5f, 10, 270.5f, 12},
        {180, 0, 0, 2},
        {180, 2, 0, 0},
        {200, 1, 20, 1},
        {200, 11, 20, 11},
        {270, 0, 90, 2},
        {270, 12, 90, 10},
        {270.5f, 0, 270.5f, 0},
        {360, 0, 360, 0},
        {450, 2, 90, 2},
        {630, 0, 90, 2},
        {720, 0, 360, 0},
        {-30, 2, 330, 2},
        {-200, 0, 340, 2},
        {-360, 0, 0, 0},
        {1e30f, 0, 300, 2},   // 1e30f is 120 beyond a whole number of turns
        {-1e30f, 0, 60, 2},   // and -1e30f 240
        {kInfF, 0, 0, 0},
        {-kInfF, 10, 0, 10},
        {std::numeric_limits<float>::quiet_NaN(), 2, 0, 2},
    };
    for (const auto &c : cases) {
        float a = c.in;
        int sp = c.sp;
        // The return value is 1 for infinities and NaN too. They become angle 0 with sp unchanged,
        // since no turn was applied.
        EXPECT_EQ(DimensionAngleCH(&a, &sp), 1);
        EXPECT_EQ(a, c.out) << c.in;
        EXPECT_EQ(sp, c.sp_out) << c.in;
    }
}

class DimX : public DimTest {};

TEST_F(DimX, Table) {
    // Rows coded 70 run from each point to the height of the place. Between the points the text
    // moves to the middle: for x = 1.25 and 3.5 with the place at 2 it stands at 2.375. Outside,
    // row 80 goes from the place to the farther foot, so at x = 15 it ends at 0 and not at 10. The
    // text is rounded to 3.333, but the coordinates keep 10 / 3.
    const Case cases[] = {
        {"between", pick({{0, 0}, {10, 0}, {5, 8}}),
         {1, "10", 0, 5, 8, 1, 1, 1, 3,
          {{70, 0, 0, 0, 8}, {70, 10, 0, 10, 8}, {21, 0, 8, 10, 8}}}},
        {"right of both", pick({{0, 0}, {10, 0}, {15, 8}}),
         {1, "10", 0, 15, 8, 2, 2, 1, 4,
          {{70, 0, 0, 0, 8}, {70, 10, 0, 10, 8}, {80, 15, 8, 0, 8}, {30, 0, 8, 10, 8}}}},
        {"left of both, below", pick({{0, 0}, {10, 0}, {-3, -4}}),
         {1, "10", 0, -3, -4, 0, 0, 1, 4,
          {{70, 0, 0, 0, -4}, {70, 10, 0, 10, -4}, {80, -3, -4, 10, -4}, {30, 0, -4, 10, -4}}}},
        {"exactly above x2 is between", pick({{0, 0}, {10, 0}, {10, 8}}),
         {1, "10", 0, 5, 8, 1, 1, 1, 3,
          {{70, 0, 0, 0, 8}, {70, 10, 0, 10, 8}, {21, 0, 8, 10, 8}}}},
        {"exactly above x1 is between", pick({{0, 0}, {10, 0}, {0, 8}}),
         {1, "10", 0, 5, 8, 1, 1, 1, 3,
          {{70, 0, 0, 0, 8}, {70, 10, 0, 10, 8}, {21, 0, 8, 10, 8}}}},
        {"decimals, points at different heights", pick({{1.25, 2}, {3.5, 7}, {2, 9}}),
         {1, "2.25", 0, 2.375, 9, 1, 1, 1, 3,
          {{70, 1.25, 2, 1.25, 9}, {70, 3.5, 7, 3.5, 9}, {21, 1.25, 9, 3.5, 9}}}},
        {"place at the height of P1", pick({{0, 0}, {10, 5}, {20, 0}}),
         {1, "10", 0, 20, 0, 2, 2, 1, 4,
          {{70, 0, 0, 0, 0}, {70, 10, 5, 10, 0}, {80, 20, 0, 0, 0}, {30, 0, 0, 10, 0}}}},
        {"dimension digits", pick({{0, 0}, {10.0 / 3, 0}, {1, 1}}),
         {1, "3.333", 0, 5.0 / 3, 1, 1, 1, 1, 3,
          {{70, 0, 0, 0, 1}, {70, 10.0 / 3, 0, 10.0 / 3, 1}, {21, 0, 1, 10.0 / 3, 1}}}},
    };
    // The rows must also hold with the points exchanged, so the calculation has to order them by x
    // itself.
    run_table(Dimension_X_Culc, cases, std::size(cases), 1e-12, true);
}

class DimY : public DimTest {};

TEST_F(DimY, Table) {
    // The horizontal rules with the axes exchanged and the text at 90 degrees. A place level with
    // the upper point still counts as between: heights 1 and 4.5 put the text at 2.75 although 4.5
    // was picked.
    const Case cases[] = {
        {"between", pick({{0, 0}, {0, 10}, {8, 5}}),
         {1, "10", 90, 8, 5, 1, 1, 1, 3,
          {{70, 0, 0, 8, 0}, {70, 0, 10, 8, 10}, {21, 8, 0, 8, 10}}}},
        {"above both", pick({{0, 0}, {0, 10}, {8, 15}}),
         {1, "10", 90, 8, 15, 2, 2, 1, 4,
          {{70, 0, 0, 8, 0}, {70, 0, 10, 8, 10}, {80, 8, 15, 8, 0}, {30, 8, 10, 8, 0}}}},
        {"below both, left", pick({{0, 0}, {0, 10}, {-4, -3}}),
         {1, "10", 90, -4, -3, 0, 0, 1, 4,
          {{70, 0, 0, -4, 0}, {70, 0, 10, -4, 10}, {80, -4, -3, -4, 10}, {30, -4, 0, -4, 10}}}},
        {"exactly at y2 is between", pick({{2, 1}, {5, 4.5}, {7, 4.5}}),
         {1, "3.5", 90, 7, 2.75, 1, 1, 1, 3,
          {{70, 2, 1, 7, 1}, {70, 5, 4.5, 7, 4.5}, {21, 7, 1, 7, 4.5}}}},
    };
    run_table(Dimension_Y_Culc, cases, std::size(cases), 1e-12, true);
}

class DimP : public DimTest {};

TEST_F(DimP, Table) {
    // Each foot is the point carried square to P1P2 onto the parallel through the place. For (0,
    // 0) and (10, 10) with the place (0, 10) the feet are (-5, 5) and (5, 15), and the text stands
    // midway. The points are ordered by x, or by y when vertical, so (0, 0) and (-10, 10) are
    // measured from the latter at -45, stored as 315.
    const Case cases[] = {
        {"45 degrees, between", pick({{0, 0}, {10, 10}, {0, 10}}),
         {1, "14.142", 45, 0, 10, 1, 1, 1, 3,
          {{70, 0, 0, -5, 5}, {70, 10, 10, 5, 15}, {21, -5, 5, 5, 15}}}},
        {"P1 becomes (-10, 10), 315 degrees", pick({{0, 0}, {-10, 10}, {0, 10}}),
         {1, "14.142", 315, 0, 10, 1, 1, 1, 3,
          {{70, -10, 10, -5, 15}, {70, 0, 0, 5, 5}, {21, -5, 15, 5, 5}}}},
        {"beyond P2", pick({{0, 0}, {10, 0}, {15, 5}}),
         {1, "10", 0, 15, 5, 2, 2, 1, 4,
          {{70, 0, 0, 0, 5}, {70, 10, 0, 10, 5}, {80, 15, 5, 0, 5}, {30, 0, 5, 10, 5}}}},
        {"before P1", pick({{0, 0}, {10, 0}, {-5, -3}}),
         {1, "10", 0, -5, -3, 0, 0, 1, 4,
          {{70, 0, 0, 0, -3}, {70, 10, 0, 10, -3}, {80, -5, -3, 10, -3}, {30, 0, -3, 10, -3}}}},
        {"on the foot of P2 is between", pick({{0, 0}, {10, 0}, {10, 4}}),
         {1, "10", 0, 5, 4, 1, 1, 1, 3,
          {{70, 0, 0, 0, 4}, {70, 10, 0, 10, 4}, {21, 0, 4, 10, 4}}}},
        {"vertical, ordered by y, beyond", pick({{0, 10}, {0, 0}, {5, 15}}),
         {1, "10", 90, 5, 15, 2, 2, 1, 4,
          {{70, 0, 0, 5, 0}, {70, 0, 10, 5, 10}, {80, 5, 15, 5, 0}, {30, 5, 0, 5, 10}}}},
        {"vertical, before", pick({{0, 0}, {0, 10}, {-5, -1}}),
         {1, "10", 90, -5, -1, 0, 0, 1, 4,
          {{70, 0, 0, -5, 0}, {70, 0, 10, -5, 10}, {80, -5, -1, -5, 10}, {30, -5, 0, -5, 10}}}},
        // 3-4-5 triangle: the dimension line 5 to the left of P1P2.
        {"oblique, anchor rounded to 3 decimals", pick({{0, 0}, {4, 3}, {-2.2, 4.6}}),
         {1, "5", 36.87f, -1, 5.5, 1, 1, 1, 3,
          {{70, 0, 0, -3, 4}, {70, 4, 3, 1, 7}, {21, -3, 4, 1, 7}}}},
    };
    run_table(Dimension_P_Culc, cases, std::size(cases), 1e-12, true);
}

// Points that count as one, and points just far enough apart.
TEST_F(DimP, CoincidentPointsMakeNoInstructions) {
    // The return value and the number of lines are 0, but text, angle and position are still
    // filled in. Offsets 0.0004 and 0.0002 give atan(0.5) = 26.565 degrees. A distance of 0.0009
    // prints as "0.001" after rounding and is still treated as one point.
    const Case cases[] = {
        {"same point", pick({{3, 4}, {3, 4}, {5, 5}}), {0, "0", 0, 5, 5, 1, 1, 1, 0, {}}},
        {"closer than 10^-3", pick({{3, 4}, {3.0004, 4.0002}, {5, 5}}),
         {0, "0", 26.565f, 5, 5, 1, 1, 1, 0, {}}},
        {"vertical, closer than 10^-3", pick({{3, 4}, {3, 3.9991}, {5, 5}}),
         {0, "0.001", 90, 5, 5, 1, 1, 1, 0, {}}},
    };
    run_table(Dimension_P_Culc, cases, std::size(cases), 0, false);

    DIMENSION d;
    fill_stale(&d);
    // A distance of 0.001 is already enough: the limit itself yields the full three lines, and
    // dividing by so short a length must leave every value finite.
    EXPECT_EQ(Dimension_P_Culc(&d, pick({{0, 0}, {0.001, 0}, {0.0005, 1}})), 1);
    EXPECT_EQ(d.index, 3);
    EXPECT_TRUE(record_finite(d));
}

// Pairs a hair off vertical, P2 on either side: the placement follows the
// direction P1 -> P2. Outside the feet the line to the text (80) runs from
// the place to the far foot and the text lies along it; between, the text
// is centred (21).
TEST_F(DimP, NearVerticalPlacement) {
    // P1 is at height 0 and P2 at 10. A place at 15 has its far foot at 0 and one at -5 has it at
    // 10. For the place between, far_y is not used.
    struct {
        double y3;
        int index, defin2;
        double far_y;
    } places[] = {{15, 4, 80, 0}, {5, 3, 21, 0}, {-5, 4, 80, 10}};
    // The offset shrinks tenfold from 1e-3 to 1e-9. The bound lies a little under 1e-9 so that
    // rounding in the repeated division does not drop the last step.
    for (double off = 1e-3; off >= 0.99e-9; off /= 10) {
        // With the negative sign the second point has the smaller x, so ordering by x would
        // reverse the pair although it is almost upright.
        for (double sign : {1.0, -1.0}) {
            for (const auto &pl : places) {
                std::string what = "off " + std::to_string(off * sign) + " y3 " +
                                   std::to_string(pl.y3);
                DIMENSION d;
                fill_stale(&d);
                int ret = Dimension_P_Culc(&d, pick({{0, 0}, {sign * off, 10}, {2, pl.y3}}));
                EXPECT_EQ(ret, 1) << what;
                EXPECT_TRUE(record_finite(d)) << what;
                // This has to stop the test, because the third line is read right after it.
                ASSERT_EQ(d.index, pl.index) << what;
                const ASSISTLINE *e = d.AssistLine;
                EXPECT_EQ(e[2].defin, pl.defin2) << what;
                // Upright text may be stored as 90 or 270 degrees, and the remainder by 180
                // accepts both.
                EXPECT_NEAR(std::fmod(d.Angle, 180.0), 90, 0.01) << what;
                EXPECT_EQ(d.HorizontalAlign, d.StartPoint) << what;
                EXPECT_EQ(d.VerticalAlign, 1) << what;
                // the feet lie on the dimension line x = 2 at the points' heights
                // each foot: on the line through the place parallel to P1P2,
                // and square to P1P2 from its point (llp takes a line within
                // 10^-3 of vertical as vertical)
                const double ux = sign * off / std::hypot(off, 10), uy = 10 / std::hypot(off, 10);
                for (int i = 0; i < 2; ++i) {
                    // (ux, uy) is the unit vector along the pair. The cross product gives the
                    // distance of the foot from the parallel through the place, and the dot
                    // product tells how far the line from point to foot is from being square.
                    double off_line = (e[i].ex - 2) * uy - (e[i].ey - pl.y3) * ux;
                    double along = (e[i].ex - e[i].sx) * ux + (e[i].ey - e[i].sy) * uy;
                    EXPECT_NEAR(off_line, 0, 1e-3) << what;
                    EXPECT_NEAR(along, 0, 1e-3) << what;
                }
                if (pl.defin2 == 21) {
                    EXPECT_EQ(d.StartPoint, 1) << what;
                    EXPECT_NEAR(d.SearchPointY, 5, 1e-3) << what;
                    continue;
                }
                EXPECT_NEAR(e[2].ey, pl.far_y, 1e-3) << what;
                ASSERT_TRUE(d.StartPoint == 0 || d.StartPoint == 2) << what;
                // StartPoint 0 means the text runs along Angle, and 2 means it runs the opposite
                // way. For Angle 90, StartPoint 2 and the place at 15 the direction is 270,
                // downwards, as is the line from 15 to 0, so the product is positive.
                double dir = (d.StartPoint == 0 ? d.Angle : d.Angle + 180) * M_PI / 180;
                double toward = std::cos(dir) * (e[2].ex - e[2].sx) +
                               std::sin(dir) * (e[2].ey - e[2].sy);
                EXPECT_GT(toward, 0) << what;
            }
        }
    }
}

class DimPT : public DimTest {};

TEST_F(DimPT, Table) {
    // Only a place strictly lower than the point gives the values 11, 1, 4; a level one, left or
    // right, counts as above. Rounding affects the text alone: -0.2504 prints as -0.25, but the
    // line still ends at -0.2504. A place on the point still makes its line, of zero length.
    const Case cases[] = {
        {"below the point", pick({{12.5, 3}, {20, -5}}),
         {1, "(12.5,3)", 0, 20, -5, 11, 1, 4, 1, {{11, 20, -5, 12.5, 3}}}},
        {"above the point", pick({{12.5, 3}, {20, 5}}),
         {1, "(12.5,3)", 0, 20, 5, 1, 1, 1, 1, {{11, 20, 5, 12.5, 3}}}},
        {"straight below", pick({{0, 0}, {0, -4}}),
         {1, "(0,0)", 0, 0, -4, 11, 1, 4, 1, {{11, 0, -4, 0, 0}}}},
        {"level left is not below", pick({{0, 0}, {-5, 0}}),
         {1, "(0,0)", 0, -5, 0, 1, 1, 1, 1, {{11, -5, 0, 0, 0}}}},
        {"level right is not below", pick({{0, 0}, {5, 0}}),
         {1, "(0,0)", 0, 5, 0, 1, 1, 1, 1, {{11, 5, 0, 0, 0}}}},
        {"negative decimals, rounded", pick({{-1.5, -0.2504}, {0, 10}}),
         {1, "(-1.5,-0.25)", 0, 0, 10, 1, 1, 1, 1, {{11, 0, 10, -1.5, -0.2504}}}},
        {"place on the point", pick({{7, 8}, {7, 8}}),
         {1, "(7,8)", 0, 7, 8, 1, 1, 1, 1, {{11, 7, 8, 7, 8}}}},
    };
    // The coordinates are passed through unchanged, so the tolerance is 0. Exchanging the points
    // makes no sense here, because the second one is the place of the text and not a measured
    // point.
    run_table(Dimension_PT_Culc, cases, std::size(cases), 0, false);
}

}  // namespace
