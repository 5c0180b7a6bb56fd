#include "database/number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Powers of ten that a double holds exactly; pow(10.0, n) gives the same.
const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline double pow10i(int n) {
    if (n >= 0 && n <= 22) return kPow10[n];
    return std::pow(10.0, n);
}

// Decimals beyond this say nothing about a double; it also bounds the text.
const int kMaxDecimals = 30;

// From here on a value is written in the shortest exponent form that reads
// back exactly ("1e+300"), so no text outgrows FLOAT_OUT_SIZE.
const double kFixedLimit = 1e21;

void put_text(char *dst, const char *buf, char *end) {
    *end = '\0';
    std::memcpy(dst, buf, static_cast<std::size_t>(end - buf) + 1);
}

// Whole number, never "-0".
void put_whole(char *dst, double v, int dot) {
    char buf[FLOAT_OUT_SIZE];
    char *last = buf + sizeof buf - 2;
    char *end;
    double m = std::fabs(v);
    if (m < 9.2e18) {
        end = std::to_chars(buf, last, static_cast<long long>(v)).ptr;
    } else if (m < kFixedLimit) {
        end = std::to_chars(buf, last, std::trunc(v), std::chars_format::fixed, 0).ptr;
    } else {
        put_text(dst, buf, std::to_chars(buf, last, v).ptr);
        return;
    }
    if (dot) *end++ = '.';
    put_text(dst, buf, end);
}

// Fixed-point text with d decimals, rounded as the C library's "%.*f" does
// in the C locale.
void put_fixed(char *dst, double v, int d) {
    char buf[FLOAT_OUT_SIZE];
    char *last = buf + sizeof buf - 1;
    if (!(std::fabs(v) < kFixedLimit)) {
        put_text(dst, buf, std::to_chars(buf, last, v).ptr);
        return;
    }
    if (d > kMaxDecimals) d = kMaxDecimals;
    put_text(dst, buf, std::to_chars(buf, last, v, std::chars_format::fixed, d).ptr);
}

const unsigned long long kPow10u[] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull};

// put_fixed(dst, s * a, d) for a = sg(|v|, n), without the general
// conversion when a lies on the grid of n decimals with an integer t =
// a * 10^n below 10^15: then t is exact, a differs from t / 10^n by far less
// than half a unit of the d-th decimal, and the correctly rounded text of a
// is the digits of t.
void put_fixed_grid(char *dst, double s, double a, int d, int n) {
    if (n >= 0 && n <= 15 && d >= 0 && d <= n) {
        volatile double m = a * kPow10[n];
        if (m < 1e15) {
            unsigned long long t = static_cast<unsigned long long>(std::floor(m + 0.5));
            unsigned long long q = kPow10u[n - d];
            if (t % q == 0) {
                t /= q;
                char buf[FLOAT_OUT_SIZE];
                char *e = buf;
                if (s < 0) *e++ = '-';
                e = std::to_chars(e, buf + sizeof buf, t / kPow10u[d]).ptr;
                if (d > 0) {
                    *e++ = '.';
                    unsigned long long frac = t % kPow10u[d];
                    for (int k = d - 1; k >= 0; --k) {
                        e[k] = static_cast<char>('0' + frac % 10);
                        frac /= 10;
                    }
                    e += d;
                }
                put_text(dst, buf, e);
                return;
            }
        }
    }
    put_fixed(dst, s * a, d);
}

// Shared by FloatOut (3) and FloatOut6 (6): d = 1..digits, first that holds.
void float_out_fixed(char *dst, double v, int digits, int dot, bool exact_whole) {
    double s = v < 0 ? -1.0 : 1.0;
    double a = sg(std::fabs(v), 6);
    bool whole = exact_whole ? (a - std::floor(a) == 0.0)
                             : (sg(a - std::floor(sg(a, digits)), digits) == 0.0);
    if (whole) {
        put_whole(dst, s * a, dot);
        return;
    }
    for (int d = 1; d <= digits; ++d) {
        double m = a * pow10i(d);
        if (sg(m - std::floor(sg(m, digits)), digits) == 0.0) {
            put_fixed(dst, s * a, d);
            return;
        }
    }
    put_fixed(dst, s * a, digits);
}

}  // namespace

double sg(double value, int digits) {
    double s = value < 0 ? -1.0 : 1.0;
    double p = pow10i(digits);
    // The product is rounded to a double before the half is added; a fused
    // multiply-add would change the result at the boundary.
    volatile double m = std::fabs(value) * p;
    // From 2^52 on every double is whole: the value is on the grid already
    // (adding the half there would round to even, and the product may
    // overflow).
    if (m >= 4503599627370496.0) return value;
    double t = std::floor(m + 0.5);
    return t * s / p;
}

int FloatOut(char *dst, double v, int dot) {
    float_out_fixed(dst, v, 3, dot, true);
    return 1;
}

int FloatOut6(char *dst, double v, int dot) {
    float_out_fixed(dst, v, 6, dot, false);
    return 1;
}

int FloatOut_n(char *dst, double v, int n, int dot) {
    if (n > kMaxDecimals) n = kMaxDecimals;
    if (n < -kMaxDecimals) n = -kMaxDecimals;
    // The common case: the value rounded to n decimals (as sg rounds it,
    // exactly so below 10^15 units) ends in a digit other than 0. Then it is
    // not whole, all n decimals are needed, and the text is the digits of
    // that integer.
    if (v == 0) {
        put_whole(dst, 0.0, dot);
        return 1;
    }
    if (n >= 1 && n <= 15) {
        volatile double m = std::fabs(v) * kPow10[n];
        if (m < 1e15) {
            unsigned long long t = static_cast<unsigned long long>(m + 0.5);
            if (t % 10 != 0) {
                char buf[FLOAT_OUT_SIZE];
                char *e = buf;
                if (v < 0) *e++ = '-';
                e = std::to_chars(e, buf + sizeof buf, t / kPow10u[n]).ptr;
                *e++ = '.';
                unsigned long long frac = t % kPow10u[n];
                for (int k = n - 1; k >= 0; --k) {
                    e[k] = static_cast<char>('0' + frac % 10);
                    frac /= 10;
                }
                put_text(dst, buf, e + n);
                return 1;
            }
        }
    }
    double s = v < 0 ? -1.0 : 1.0;
    double a = sg(std::fabs(v), n);
    if (n < 0) {  // rounded to tens, hundreds, ...; the division by 10^n may
                  // leave it an ulp below the whole number
        put_whole(dst, std::round(s * a), dot);
        return 1;
    }
    if (sg(a - std::floor(sg(a, n)), n) == 0.0) {
        put_whole(dst, s * a, dot);
        return 1;
    }
    for (int k = n - 1; k >= 0; --k) {
        double m = a * pow10i(k);
        if (sg(m - std::floor(sg(m, n)), n) != 0.0) {
            put_fixed_grid(dst, s, a, k + 1, n);
            return 1;
        }
    }
    put_fixed_grid(dst, s, a, n, n);
    return 1;
}

bool parse_real(const char *text, double *out) {
    const char *p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') p++;
    if (*p == '+' && p[1] != '-') p++;
    const char *end = p + std::strlen(p);
    double v = 0.0;
    std::from_chars_result r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) {
        *out = 0.0;
        return true;
    }
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}
