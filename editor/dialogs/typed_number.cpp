/*
 * Finds by hand where the leading number of a typed text ends, then converts just that part.
 * typed_real measures with number_length and converts with std::from_chars, typed_float narrows
 * its result, and typed_int adds up the digits itself. Each writes *out as its last step, so a
 * failure leaves the caller's value alone.
 */
#include "editor/dialogs/typed_number.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

const char *skip_blanks(const char *p) {
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

// Length of the unsigned number at p (digits, one point, exponent), 0 when
// p starts no number.
size_t number_length(const char *p) {
    const char *q = p;
    size_t int_digits = 0, frac_digits = 0;
    while (is_digit(*q)) q++, int_digits++;
    if (*q == '.') {
        const char *f = q + 1;
        while (is_digit(*f)) f++, frac_digits++;
        if (int_digits + frac_digits == 0) return 0;
        q = f;
    }
    if (int_digits + frac_digits == 0) return 0;
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-') e++;
        // The exponent counts only when a digit follows it, so "5em" has length 1 and reads 5.
        if (is_digit(*e)) {
            while (is_digit(*e)) e++;
            q = e;
        }
    }
    return static_cast<size_t>(q - p);
}

}  // namespace

bool typed_real(const char *text, double *out) {
    if (text == nullptr) return false;
    const char *p = skip_blanks(text);
    bool negative = false;
    // The sign is taken off here because std::from_chars accepts no leading plus. In "+-5" the
    // second sign gives length 0, a failure.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    size_t n = number_length(p);
    if (n == 0) return false;
    double v = 0;
    auto res = std::from_chars(p, p + n, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != p + n || !std::isfinite(v)) return false;
    *out = negative ? -v : v;
    return true;
}

bool typed_float(const char *text, float *out) {
    double v = 0;
    if (!typed_real(text, &v) || std::fabs(v) > FLT_MAX) return false;
    *out = static_cast<float>(v);
    return true;
}

bool typed_int(const char *text, int *out) {
    if (text == nullptr) return false;
    const char *p = skip_blanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!is_digit(*p)) return false;
    long long v = 0;
    for (; is_digit(*p); p++) {
        v = v * 10 + (*p - '0');
        // One above INT_MAX is let through so that "-2147483648" can be read. Stopping here also
        // keeps v from overflowing on a long run of digits.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    *out = static_cast<int>(v);
    return true;
}
