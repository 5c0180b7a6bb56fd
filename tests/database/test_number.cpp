/*
 * Checks rounding, number-to-text conversion and number parsing against tables of inputs and exact
 * expected results. Small helpers turn each conversion into a string and check its return value on
 * the way, so the tables compare plain texts. After them come extreme values, a run under a German
 * locale and the parser's refusals. The last part compares a slow reference conversion with the
 * current one over three million generated values.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "database/number.h"

namespace {

// A tie is judged on the scaled double, not on the decimal text, so 1.005 and 2.675 go different
// ways although both look like ties. Results are compared without a tolerance: sg must return the
// very double that the written decimal stands for.
TEST(Sg, RoundsHalfAwayFromZeroOnTheBinaryProduct) {
    struct Case {
        double x;
        int n;
        double want;
    } cases[] = {
        {2.5, 0, 3.0},      {-2.5, 0, -3.0},         {0.0004999, 3, 0.0},
        {0.0005, 3, 0.001}, {-0.0005, 3, -0.001},    {0.125, 3, 0.125},  // already on the grid
        {1.005, 2, 1.0},   // 1.00499999... times 100 stays below 100.5
        {2.675, 2, 2.68},  // 2.67499999... times 100 rounds to exactly 267.5
        {-2.675, 2, -2.68}, {1234.5678, -2, 1200.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " at " << c.n);
        EXPECT_EQ(sg(c.x, c.n), c.want);
    }
}

std::string out3(double v, int dot) {
    char buf[FLOAT_OUT_SIZE];
    // EXPECT, because ASSERT can only be used in a function returning void.
    EXPECT_EQ(FloatOut(buf, v, dot), 1);
    return buf;
}
std::string out6(double v, int dot) {
    char buf[FLOAT_OUT_SIZE];
    EXPECT_EQ(FloatOut6(buf, v, dot), 1);
    return buf;
}
std::string outn(double v, int n, int dot) {
    char buf[FLOAT_OUT_SIZE];
    EXPECT_EQ(FloatOut_n(buf, v, n, dot), 1);
    return buf;
}

struct TextCase {
    double v;
    int n;  // decimals for FloatOut_n, unused otherwise
    int dot;
    const char *want;
};

// Whole numbers are recognised at six decimals, but other values are printed with at most three.
// So 0.9999999 counts as 1 and gives "1", while 2.9996 is not whole at six decimals and gives
// "3.000" with its zeros. dot adds a point only to texts without decimals.
TEST(FloatOut, FewestDecimalsUpToThree) {
    const TextCase cases[] = {
        {2.0, 0, 0, "2"},
        {2.0, 0, 1, "2."},
        {-3.0, 0, 0, "-3"},
        {-3.0, 0, 1, "-3."},
        {0.5, 0, 0, "0.5"},
        {0.5, 0, 1, "0.5"},
        {1.25, 0, 0, "1.25"},
        {-0.125, 0, 0, "-0.125"},
        {0.12345, 0, 0, "0.123"},
        {2.9996, 0, 0, "3.000"},  // needs more than three decimals
        {0.9999999, 0, 0, "1"},   // rounds up to the next whole number at 6
        {-0.0, 0, 0, "0"},
        {-0.0, 0, 1, "0."},
        {-0.0000001, 0, 0, "0"},  // rounds to zero: no "-0"
        {0.0, 0, 0, "0"},
        {3e9, 0, 0, "3000000000"},  // beyond int
        {-3e9, 0, 1, "-3000000000."},
        {1e19, 0, 0, "10000000000000000000"},  // beyond long long
        {12345.5, 0, 0, "12345.5"},
        {-2.9996, 0, 0, "-3.000"},
        {1.0005, 0, 0, "1.000"},  // binary 1.000499...: "%.3f" rounds down
        {7.9999996, 0, 1, "8."},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " dot " << c.dot);
        EXPECT_EQ(out3(c.v, c.dot), c.want);
    }
}

TEST(FloatOut, SixDecimals) {
    const TextCase cases[] = {
        {0.1234567, 0, 0, "0.123457"},
        {1e-7, 0, 0, "0"},
        {-1e-7, 0, 1, "0."},
        {1.5, 0, 0, "1.5"},
        {2.9999996, 0, 0, "3"},
        {2.9999996, 0, 1, "3."},
        {-7.000001, 0, 0, "-7.000001"},
        {4294967296.25, 0, 0, "4294967296.25"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " dot " << c.dot);
        EXPECT_EQ(out6(c.v, c.dot), c.want);
    }
}

TEST(FloatOut, NDecimals) {
    const TextCase cases[] = {
        {1.23456, 3, 0, "1.235"},
        {-12.5, 3, 0, "-12.5"},
        {3.7, 0, 0, "4"},
        {-3.5, 0, 0, "-4"},
        {2.9996, 3, 0, "3"},  // rounds up to the next whole number
        {2.9996, 3, 1, "3."},
        {10.0, 3, 1, "10."},
        {-5.0, 3, 1, "-5."},
        {0.0, 3, 1, "0."},
        {10.5, 3, 1, "10.5"},
        {1.0 / 3.0, 8, 0, "0.33333333"},
        {static_cast<double>(3.2f), 8, 0, "3.20000005"},
        {-0.0, 8, 0, "0"},
        {1e10, 8, 0, "10000000000"},
        {-2147483648.5, 0, 0, "-2147483649"},
        {0.1, 20, 0, "0.1"},
        {1.9996, 3, 0, "2"},  // carries into the whole number
        {-1.9996, 3, 1, "-2."},
        {0.0996, 2, 0, "0.1"},  // carries into the first decimal
        {9.99996, 4, 0, "10"},
        {6589390.11701, 6, 0, "6589390.11701"},  // no trailing zero at large values
        {1234.5678, -2, 0, "1200"},              // negative n rounds to hundreds
        {1250.0, -2, 1, "1300."},
        {-49.0, -2, 0, "0"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " n " << c.n << " dot " << c.dot);
        EXPECT_EQ(outn(c.v, c.n, c.dot), c.want);
    }
}

TEST(FloatOut, ExtremeValuesStayInTheBuffer) {
    // Values no drawing holds: bounded texts, no hang, read back by strtod.
    const double values[] = {1e300, -1.7976931348623157e308, 123456789012345678901234.0, 1e-300};
    for (double v : values) {
        SCOPED_TRACE(v);
        for (int n : {0, 3, 8, 30, 400, 1 << 30, -5}) {
            std::string s = outn(v, n, 0);
            EXPECT_LT(s.size(), static_cast<std::size_t>(FLOAT_OUT_SIZE));
        }
        std::string s3 = out3(v, 1), s6 = out6(v, 0);
        EXPECT_LT(s3.size(), static_cast<std::size_t>(FLOAT_OUT_SIZE));
        // Holds for the first three values. 1e-300 is left out, as it rounds to zero at three and
        // six decimals and cannot be read back.
        if (std::fabs(v) >= 1e21) {
            EXPECT_EQ(std::strtod(s3.c_str(), nullptr), v);
            EXPECT_EQ(std::strtod(s6.c_str(), nullptr), v);
        }
    }
}

TEST(FloatOut, IgnoresTheLocale) {
    const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    locale_t de = nullptr;
    for (const char *name : names)
        if ((de = newlocale(LC_ALL_MASK, name, nullptr))) break;
    if (!de) GTEST_SKIP() << "no German locale installed";
    // uselocale switches the calling thread only. The texts are made first and checked after the
    // old locale is back, and de is freed only once it is no longer in use.
    locale_t old = uselocale(de);
    std::string a = out3(1234.25, 0), b = out6(-0.5, 0), c = outn(3.125, 3, 1);
    uselocale(old);
    freelocale(de);
    EXPECT_EQ(a, "1234.25");
    EXPECT_EQ(b, "-0.5");
    EXPECT_EQ(c, "3.125");
}

}  // namespace

namespace {

// Text without a leading number is accepted as 0, and anything after the number is ignored.
// Overflow, infinity and NaN are refused, and v then keeps its start value 7.0.
TEST(ParseReal, LocaleFreeWithItsRefusals) {
    struct Case {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},      {"  -2.25", true, -2.25}, {"+3", true, 3.0},  {"1e3", true, 1000.0},
        {"2.5mm", true, 2.5},    {"abc", true, 0.0},       {"", true, 0.0},    {"+-1", true, 0.0},
        {"1e999", false, 7.0},   {"inf", false, 7.0},      {"nan", false, 7.0}, {"-1e400", false, 7.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        double v = 7.0;
        EXPECT_EQ(parse_real(c.text, &v), c.ok);
        EXPECT_EQ(v, c.value);
    }
}

}  // namespace

namespace {

// FloatOut_n as it was before its fast path: every fixed text through the
// general conversion. The fast path must give the same bytes.
std::string float_out_n_general(double v, int n) {
    char buf[FLOAT_OUT_SIZE];
    // to_chars adds no terminating NUL, so the string is built from the range up to the returned
    // pointer.
    auto fixed = [&](double x, int d) {
        char *e = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::fixed, d).ptr;
        return std::string(buf, e);
    };
    // The cast needs a value within long long; the test below stays within 1e14. It also turns
    // -0.0 into 0: -0.04 at n = 1 gives s * a = -0.0 and the text "0".
    auto whole = [&](double x) {
        char *e = std::to_chars(buf, buf + sizeof buf - 1, static_cast<long long>(x)).ptr;
        return std::string(buf, e);
    };
    double s = v < 0 ? -1.0 : 1.0;
    double a = sg(std::fabs(v), n);
    if (sg(a - std::floor(sg(a, n)), n) == 0.0) return whole(s * a);
    // Looks for the last non-zero decimal from the right. For a = 1.25 and n = 3, k = 2 gives 125,
    // which is whole, and k = 1 gives 12.5, which is not, so k + 1 = 2 decimals are printed.
    for (int k = n - 1; k >= 0; --k) {
        double m = a * std::pow(10.0, k);
        if (sg(m - std::floor(sg(m, n)), n) != 0.0) return fixed(s * a, k + 1);
    }
    return fixed(s * a, n);
}

TEST(FloatOut, FastPathGivesTheSameBytes) {
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> digits(0, 15), grid(0, 12), scale(-9, 14);
    char out[FLOAT_OUT_SIZE];
    long mismatches = 0;
    for (int i = 0; i < 3000000; ++i) {
        double v;
        switch (i % 4) {
        case 0: v = unit(rng) * 500; break;                               // drawing coordinates
        case 1: v = sg(unit(rng) * 500, grid(rng)); break;                // on a short grid
        case 2: v = unit(rng) * std::pow(10.0, scale(rng)); break;        // any magnitude
        // Whole numbers up to 4096 in size over a power of two produce exact ties, such as 0.125
        // at two decimals.
        default: v = std::ldexp(std::round(unit(rng) * 4096), -grid(rng)); break;  // binary fractions
        }
        // 3 and 4 share no factor, so all four kinds of value meet both n = 8 and a random n.
        int n = i % 3 == 0 ? 8 : digits(rng);
        FloatOut_n(out, v, n, 0);
        std::string want = float_out_n_general(v, n);
        if (want != out && ++mismatches <= 5) ADD_FAILURE() << v << " at " << n << ": " << out << " vs " << want;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
