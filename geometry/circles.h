// Circles of a given radius touching or passing through two elements, the
// circle through three points and the circles touching three lines.
//
// The given-radius constructions read R from their first solution slot and
// append solutions as centres with r[i] = R; `code` counts what is stored.
// An R that is 0 or less or not finite gives code 0 with nothing written.
#pragma once

#include "geometry/geo.h"

int ppc(GEO_DATA *g);  // through points 1, 2; R = r[1]; circles 1, 2; code 0..2
int plc(GEO_DATA *g);  // through point 1, touching line 2; R = r[3]; circles 3, 4
int llc(GEO_DATA *g);  // touching lines 1, 2; R = r[1]; circles 1..4; code 0 or 4
int pcc(GEO_DATA *g);  // through point 1, touching circle 1; R = r[2]; circles 2..5
int lcc(GEO_DATA *g);  // touching line 1 and circle 1; R = r[2]; circles 2..9
// Touching circles 1 and 2; R = r[3]; circles 3..12. Exchanges circles 1 and
// 2 in the record so that r1 <= r2 afterwards.
int ccc(GEO_DATA *g);

// Circle 1 through points 1, 2 and 3; returns 1, or 0 with a message (two
// points closer than 1e-3, or the three on one line); code is not written.
int pppc(GEO_DATA *g);
// Circles touching lines 1, 2 and 3. Three parallel lines: code 0, returns 0.
// Two parallel: the lines are reordered so that 1 and 2 are the pair, circles
// 1 and 2, code 2, returns 1. A triangle: circles 1 to 4, code 4, returns 1;
// three lines through one point (or a triangle whose construction fails):
// code 0, returns -1.
int lllc(GEO_DATA *g);
