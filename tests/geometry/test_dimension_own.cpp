// Array ownership over many runs on one record and its copy, and bad input
// for every calculator. Run under the sanitizer build for leaks and double
// frees.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/geometry/dim_fixture.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Calc = int (*)(DIMENSION *, PICPOINT);

struct Calculator {
    const char *name;
    Calc calc;
    PICPOINT base;
    int place;      // the pick that moves with the pointer
    int reads[4];   // the picks the calculator reads (0 ends the list)
};

PICPOINT radius_pick() {
    PICPOINT p = pick({{0, 0}, {5, 0}, {10, 0}, {0, 180}});
    return p;
}

PICPOINT diameter_pick() {
    PICPOINT p = pick({{0, 0}, {5, 0}});
    p.x[6] = 10;
    return p;
}

const Calculator kCalcs[] = {
    {"X", Dimension_X_Culc, pick({{0, 0}, {10, 0}, {5, 8}}), 3, {1, 2, 3, 0}},
    {"Y", Dimension_Y_Culc, pick({{0, 0}, {0, 10}, {8, 5}}), 3, {1, 2, 3, 0}},
    {"P", Dimension_P_Culc, pick({{0, 0}, {10, 10}, {0, 10}}), 3, {1, 2, 3, 0}},
    {"PT", Dimension_PT_Culc, pick({{12.5, 3}, {20, -5}}), 2, {1, 2, 0, 0}},
    {"R", Dimension_R_Culc, radius_pick(), 2, {1, 2, 0, 0}},
    {"D", Dimension_D_Culc, diameter_pick(), 2, {1, 2, 0, 0}},
    {"A", Dimension_A_Culc, pick({{0, 0}, {10, 0}, {0, 10}, {5, 5}}), 4, {1, 2, 3, 4}},
    {"HD", Dimension_HD_Culc, pick({{0, 0}, {10, 10}, {0, 0}}), 2, {1, 2, 3, 0}},
};

// The place of run i: around the first point, now inside, now outside, now
// below (for R outside the arc), and every so often on the first point.
PICPOINT moved(const Calculator &c, int i) {
    PICPOINT p = c.base;
    if (i % 97 == 0) {
        p.x[c.place] = p.x[1];
        p.y[c.place] = p.y[1];
        return p;
    }
    double r = 1 + (i % 23);
    p.x[c.place] = p.x[1] + r * std::cos(i * 0.37);
    p.y[c.place] = p.y[1] + r * std::sin(i * 0.37);
    return p;
}

bool arrays_consistent(const DIMENSION &d) {
    return d.StrokeNum == 0 && d.Stroke == nullptr && d.index >= 0 &&
           (d.index > 0) == (d.AssistLine != nullptr);
}

class DimOwn : public DimTest {};

TEST_F(DimOwn, ThousandRunsOnOneRecord) {
    for (const Calculator &c : kCalcs) {
        DIMENSION d;
        fill_stale(&d);
        for (int i = 0; i < 1000; ++i) {
            c.calc(&d, moved(c, i));
            ASSERT_TRUE(arrays_consistent(d)) << c.name << " run " << i;
            ASSERT_TRUE(record_finite(d)) << c.name << " run " << i;
            for (int k = 0; k < d.index; ++k) d.AssistLine[k].r += 0;  // every entry readable
        }
        expect_caller_fields(d, c.name);
    }
}

// A run on one record never touches its deep copy, either way round; the
// copy is refreshed by assignment now and then, as the preview does.
TEST_F(DimOwn, RecordAndCopyAlternately) {
    for (const Calculator &c : kCalcs) {
        DIMENSION now;
        fill_stale(&now);
        c.calc(&now, c.base);
        DIMENSION old(now);
        for (int i = 0; i < 1000; ++i) {
            DIMENSION *target = i % 2 ? &old : &now;
            const DIMENSION &other = i % 2 ? now : old;
            DIMENSION snapshot(other);
            c.calc(target, moved(c, i));
            ASSERT_TRUE(same_record(other, snapshot)) << c.name << " run " << i;
            ASSERT_TRUE(arrays_consistent(*target)) << c.name << " run " << i;
            if (i % 10 == 9) old = now;
        }
    }
}

// A count without its array, as a broken record may hold.
TEST_F(DimOwn, CountWithoutArray) {
    for (const Calculator &c : kCalcs) {
        DIMENSION d;
        d.index = 5;
        d.StrokeNum = 3;
        c.calc(&d, c.base);
        EXPECT_TRUE(arrays_consistent(d)) << c.name;
        EXPECT_TRUE(record_finite(d)) << c.name;
    }
}

// A non-finite value in any pick read: index 0, no array, result 0, and
// nothing else written.
TEST_F(DimOwn, NonFinitePicksWriteNothing) {
    for (const Calculator &c : kCalcs) {
        for (int k = 0; k < 4 && c.reads[k]; ++k) {
            for (double bad : {kNaN, kInf, -kInf}) {
                for (int coord = 0; coord < 2; ++coord) {
                    PICPOINT p = c.base;
                    (coord ? p.y : p.x)[c.reads[k]] = bad;
                    std::string what = std::string(c.name) + " pick " +
                                       std::to_string(c.reads[k]) + (coord ? " y " : " x ") +
                                       std::to_string(bad);
                    DIMENSION d;
                    fill_stale(&d);
                    EXPECT_EQ(c.calc(&d, p), 0) << what;
                    expect_record(d, 0, {0, "old text", 33, -99, -98, 12, 2, 4, 0, {}}, 0, what);
                    expect_caller_fields(d, what);
                }
            }
        }
    }
}

// Huge coordinates: no crash, no NaN, arrays consistent, the text fits.
TEST_F(DimOwn, HugeCoordinates) {
    for (const Calculator &c : kCalcs) {
        for (int k = 0; k < 4 && c.reads[k]; ++k) {
            for (double big : {1e300, -1e300}) {
                PICPOINT p = c.base;
                p.x[c.reads[k]] = big;
                p.y[c.reads[k]] = -big;
                DIMENSION d;
                fill_stale(&d);
                c.calc(&d, p);
                std::string what = std::string(c.name) + " pick " + std::to_string(c.reads[k]);
                EXPECT_TRUE(arrays_consistent(d)) << what;
                EXPECT_TRUE(record_finite(d)) << what;
                EXPECT_LT(std::strlen(d.Text), sizeof d.Text) << what;
            }
        }
        PICPOINT all = c.base;
        for (int k = 1; k <= 6; ++k) {
            all.x[k] = k % 2 ? 1e300 : -1e300;
            all.y[k] = k % 3 ? -1e300 : 1e300;
        }
        DIMENSION d;
        fill_stale(&d);
        c.calc(&d, all);
        EXPECT_TRUE(arrays_consistent(d)) << c.name << " all huge";
        EXPECT_TRUE(record_finite(d)) << c.name << " all huge";
    }
}

TEST_F(DimOwn, DimensionDigits) {
    struct {
        int figure;
        const char *x_text;
        const char *pt_prefix;
    } cases[] = {
        {0, "3", "(3,-1)"},
        {40, "3.33333333333333", "(3.33333333333333"},
    };
    for (const auto &c : cases) {
        dravik_dimension.dimension_figure = c.figure;
        DIMENSION d;
        fill_stale(&d);
        EXPECT_EQ(Dimension_X_Culc(&d, pick({{0, 0}, {10.0 / 3, 0}, {1, 1}})), 1);
        if (c.figure == 0)
            EXPECT_STREQ(d.Text, c.x_text);
        else
            EXPECT_EQ(std::strncmp(d.Text, c.x_text, std::strlen(c.x_text)), 0) << d.Text;
        EXPECT_EQ(Dimension_PT_Culc(&d, pick({{10.0 / 3, -2.0 / 3}, {5, 5}})), 1);
        EXPECT_EQ(std::strncmp(d.Text, c.pt_prefix, std::strlen(c.pt_prefix)), 0) << d.Text;
        EXPECT_EQ(d.Text[std::strlen(d.Text) - 1], ')') << d.Text;
    }
}

}  // namespace
