// Expression evaluator of the calculator box: + - * / with the usual
// precedence, left to right, parentheses, one sign before a number part,
// and the functions sin( cos( tan( atan( (degrees), sqrt( abs( round( (3
// decimals). A blank or any character that continues no rule ends the
// expression; the rest is ignored ("1 + 2" gives 1). Leading blanks are
// skipped. No exponent notation ("1e3" gives 1).
#pragma once

// The text being read (at most 255 bytes of it) and the index of the next
// character. Both keep the last evaluated text until the next evaluation.
extern char Buf[256];
extern int Pos;

// The value of the longest prefix the grammar reads; NaN where the grammar
// needs a number and finds none ("", "abc", ".", "2*", "(", "sqrt(").
double StringCulc(const char *text);

// Grammar rules on Buf from Pos, each returning the value of what it read.
double s_getexp();  // expression: term {("+" | "-") term}
double s_gettrm();  // term: factor {("*" | "/") factor}
double s_getfct();  // factor: "(" expression [one more character] | number part
double s_getnum();  // number part: [sign] ("(" ... | function | decimal number)

// Syntax check of Buf (not used by the box): -1 for a character other than
// digits, blanks, "(", ")", "*", "+", "-", "." and "/" once the function
// names are blanked, otherwise the count of "(" less the count of ")".
int s_stxchk();
