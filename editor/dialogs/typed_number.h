// The one reader of numbers typed into boxes and dialogs. A number is:
// blanks (spaces, tabs), an optional sign, digits with at most one point
// (at least one digit on either side of it), and an optional exponent ("e"
// or "E", an optional sign, digits). Only the leading number counts: "2.5mm"
// reads 2.5. Nothing follows the locale.
//
// Each returns true when it found a number that is finite and fits the
// field, with the value in *out; otherwise false with *out unchanged. What
// a failure means (refuse, keep the old value, take 0) is the caller's
// choice.
#pragma once

// A finite double.
bool typed_real(const char *text, double *out);

// A finite value within the single-precision range.
bool typed_float(const char *text, float *out);

// The leading integer (blanks, sign, digits; a point or exponent ends it:
// "12.7" reads 12) within the range of int.
bool typed_int(const char *text, int *out);
