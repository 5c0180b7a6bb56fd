// The shared reader of typed numbers.
#include <gtest/gtest.h>

#include "editor/dialogs/typed_number.h"

namespace {

// The number is read from the front and the rest ignored: "1.2.3" gives 1.2, "2e" gives 2 and
// "0x10" gives 0. Words such as "nan" and "inf" fail, as does a value too large for a double.
TEST(TypedNumber, Reals) {
    struct Case {
        const char *text;
        bool ok;
        double want;
    };
    const Case cases[] = {
        {"2.5", true, 2.5},  {"  -3", true, -3},    {"+.5", true, 0.5},      {"2.5mm", true, 2.5},
        {"1e3", true, 1000}, {"1E-2x", true, 0.01}, {"2e", true, 2},         {"7.", true, 7},
        {"\t4", true, 4},    {"1.2.3", true, 1.2},  {"0", true, 0},          {"1e39", true, 1e39},
        {"", false, 0},      {"abc", false, 0},     {".", false, 0},         {"-", false, 0},
        {"nan", false, 0},   {"inf", false, 0},     {"-infinity", false, 0}, {"1e999", false, 0},
        {"0x10", true, 0},   {"- 3", false, 0},     {"++3", false, 0},
    };
    for (const Case &c : cases) {
        // A marker no case asks for: after a failed read it must still be there, so the output is
        // written on success alone.
        double v = -77;
        EXPECT_EQ(typed_real(c.text, &v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.want : -77) << c.text;
    }
    double v = -77;
    EXPECT_FALSE(typed_real(nullptr, &v));
}

TEST(TypedNumber, FloatsAndIntegers) {
    float f = -77;
    EXPECT_TRUE(typed_float("3.4e38", &f));
    EXPECT_FLOAT_EQ(f, 3.4e38f);
    f = -77;
    // 1e39 fits a double but not a float, whose limit is about 3.4028e38.
    EXPECT_FALSE(typed_float("1e39", &f));
    EXPECT_FALSE(typed_float("-1e39", &f));
    EXPECT_FALSE(typed_float("inf", &f));
    EXPECT_EQ(f, -77);

    struct Case {
        const char *text;
        bool ok;
        int want;
    };
    // Reading stops at the first character that is no digit, so "12.7" gives 12 and "1e3" gives 1.
    // One past either case's limit, as in "2147483648", fails instead of wrapping.
    const Case cases[] = {
        {"12", true, 12},
        {"12.7", true, 12},
        {" -4px", true, -4},
        {"1e3", true, 1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {".5", false, 0},
        {"", false, 0},
        {"x1", false, 0},
    };
    for (const Case &c : cases) {
        int v = -77;
        EXPECT_EQ(typed_int(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.want : -77) << c.text;
    }
}

}  // namespace
