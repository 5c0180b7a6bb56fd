// Rounding and number texts. Every number the program writes as text goes
// through FloatOut, FloatOut6 or FloatOut_n; they always use '.' as the
// decimal point, whatever the locale.
#pragma once

// x rounded to n decimals, half away from zero: floor(|x| * 10^n + 0.5)
// with the product taken as a double, so 1.005 (binary 1.00499...) gives
// 1.0 at 2 decimals while 2.675 (whose product is exactly 267.5) gives 2.68.
// A value whose product reaches 2^52 is whole on the grid and returned as it
// is (no overflow, no tie-to-even step when the half is added).
double sg(double value, int digits);

// Room that a number text may need, terminating NUL included.
#define FLOAT_OUT_SIZE 64

// Fewest decimals that hold v: at most 3, 6 or n. With dot not 0 a whole
// number gets a trailing point ("12."). Values of 1e21 and more are written
// in exponent form ("1e+300"); FloatOut_n takes at most 30 decimals, and a
// negative n rounds to tens, hundreds, ... (a whole number). dst needs
// FLOAT_OUT_SIZE bytes. Each returns 1.
int FloatOut(char *dst, double v, int dot);
int FloatOut6(char *dst, double v, int dot);
int FloatOut_n(char *dst, double v, int n, int dot);

// Decimal real with '.' whatever the locale; leading blanks and one '+' are
// skipped. A text that starts with no number gives 0 and true; a value out
// of range or not finite gives false and leaves *out alone.
bool parse_real(const char *text, double *out);
