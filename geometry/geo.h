// The geometry kernel's in/out record and its basic primitives.
//
// Every primitive takes one GEO_DATA *, reads only the slots it names as
// input and writes only the slots it names as output or scratch; every other
// field keeps what the caller put there. Arrays are counted from 1, element 0
// is never touched. Callers test `code`, not the return value.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cmath>

#include "database/number.h"    // sg
#include "database/settings.h"  // compa_digits, calcu_digits

struct GEO_DATA {
    int code;                      // number of solutions, or 1/0 for success/failure
    double angle;                  // degrees, counter-clockwise from +x
    double l;                      // length, distance, offset or radius
    double sx[5], sy[5];           // point i, also the start of line i (i = 1..4)
    double ex[5], ey[5];           // end of line i
    double cx[13], cy[13], r[13];  // circle i (i = 1..12)
};

// Decimals at which two values count as equal (compa_digits, default 3) and
// to which computed values are rounded where a primitive says so
// (calcu_digits, default 10) live with the settings; the configuration reader
// overwrites them, the kernel only reads them.
extern int compa_digits;
extern int calcu_digits;

// (name ours) pi as the conversions take it; results must agree to the bit.
constexpr double GEO_PI = 3.14159265358979;

double degrad(double deg);  // deg * 0.017453292519943278
double raddeg(double rad);  // rad * 57.29577951308238

// ---- basic primitives -------------------------------------------------------

int ppp(GEO_DATA *g);  // point 3 divides point 1 .. (ex1, ey1) in ratio sx2 : ex2
int pap(GEO_DATA *g);  // (ex1, ey1) = point 1 + l in direction angle
int pp(GEO_DATA *g);   // l = length of line 1; code 1
int la(GEO_DATA *g);   // angle = direction of line 1 (0 <= a < 360); code 1, 0 if zero length
int lla(GEO_DATA *g);  // angle = left normal of line 1
int llp(GEO_DATA *g);  // point 3 = line 1 x line 2; code/return 1, 0 when parallel
int plp(GEO_DATA *g);  // (ex2, ey2) = foot of point 2 on line 1; (ex3, ey3) scratch; code 1
int lo(GEO_DATA *g);   // lines 2 (left) and 3 (right) parallel to line 1 at distance l
int pll(GEO_DATA *g);  // line 3 = line 2 moved through point 1; code 1
int pa(GEO_DATA *g);   // angle = direction from centre of circle 1 to point 1

// ---- intersections and side tests ------------------------------------------

int lcp(GEO_DATA *g);   // points 2, 3 = line 1 x circle 1; code 0, 1 or 2
int ccp(GEO_DATA *g);   // points 1, 2 = circle 1 x circle 2 (swaps so r1 >= r2)
int LCP1(GEO_DATA *g);  // point 2 = lcp point nearer point 4; point 3 cleared
int CCP1(GEO_DATA *g);  // point 1 = ccp point chosen by references 1, 2; point 2 cleared
int ChkPointCircleSide(GEO_DATA *g);  // code 0 on, 1 inside, 2 outside circle 1
int ChkPointLineSide(GEO_DATA *g);    // code 3 on, 2 left, 1 right of line 1
int Act_llp(GEO_DATA *g);             // llp; returns 1 when the crossing lies on both segments
int Act_lcp(GEO_DATA *g);             // lcp; bit 1/2: point 2/3 on segment 1 and arc 1 (4 .. e4)
int Act_ccp(GEO_DATA *g);             // ccp; bit 1/2: point on arc 1 (3 .. e3) and arc 2 (4 .. e4)
int Swap_double(double *a, double *b);

// ---- small helpers shared by the kernel (names ours) ------------------------

// Direction of (x1, y1) -> (x2, y2) by la; `fallback` when it has none.
double line_angle(double x1, double y1, double x2, double y2, double fallback);
// Length of (x1, y1) -> (x2, y2), as pp.
double point_distance(double x1, double y1, double x2, double y2);
// (*ox, *oy) := (x, y) moved by l in direction angle (degrees), as pap.
void polar_point(double x, double y, double angle, double l, double *ox, double *oy);
// (*fx, *fy) := the foot of (px, py) on the line (x1, y1) -> (x2, y2), as plp.
void line_foot(double x1, double y1, double x2, double y2, double px, double py, double *fx,
               double *fy);

// True when every argument is a finite number.
inline bool geo_finite(double a, double b, double c = 0, double d = 0) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}
