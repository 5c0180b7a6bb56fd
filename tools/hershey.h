// Conversion of Hershey glyph lines (.jhf) into the CXF stroke-font format
// of data/font/normal.cxf.
#pragma once

#include <string>

// The CXF glyph block ("[c] n" and n "L" lines) of one .jhf line for the
// UTF-8 character c: cap height 21 becomes 9, the base line is y 0 with y
// up, x counts from the leftmost ink, a pen run of k points gives k - 1
// lines. False with a reason in *error for a malformed line.
bool hershey_glyph(const std::string &jhf_line, const std::string &c, std::string *out,
                   std::string *error);

// The whole normal.cxf from the .jhf files in folder dir: the
// acknowledgement as comment lines, ASCII 32 to 126 from rowmans.jhf, the
// degree sign from its 96th line, phi from greeks.jhf's 'u' line, plus-minus
// from mathlow.jhf's '!' line, then "#EOF".
bool hershey_font(const std::string &dir, std::string *out, std::string *error);

// The acknowledgement that travels with the data, one sentence a line.
extern const char *const hershey_acknowledgement[2];
