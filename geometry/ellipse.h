// Measures of an ELLIPSE and the closed-form constructions on one ellipse.
//
// a = |(DX, DY)|, b = a K, inclination phi = direction of (DX, DY). The own
// frame is the centre moved to the origin and turned by -phi, where the curve
// is x^2/a^2 + y^2/b^2 = 1. Two angle meanings are used:
//  - polar angle: the direction from the centre to a point in the own frame
//    (SA and EA as drawing, trimming and dividing read them);
//  - parametric angle t: the point (a cos t, b sin t) in the own frame
//    (get_ellipse_se_point and ellipse_tangent only).
//
// An ellipse whose K lies outside (0, 1], whose a is 0 or not finite, or
// whose centre is not finite, is invalid: every function below that depends on
// the curve's shape fails on it (0 as result or code, outputs untouched).
// Results that would not be finite (huge coordinates) are failures too.
// Points go between the world and the own frame through rotation and
// parallel, which round to calcu_digits.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <vector>

#include "database/cad.h"
#include "geometry/geo.h"

// (name ours) 1 when the ellipse has a usable shape (see above), else 0.
int ellipse_check(const ELLIPSE *e);

double get_ellipse_a(ELLIPSE e);      // semi-major axis
double get_ellipse_b(ELLIPSE e);      // semi-minor axis; 0 for an invalid ellipse
double get_ellipse_angle(ELLIPSE e);  // inclination phi in degrees, 0..360
// The foci into f1 (centre side of -DX) and f2. 1, or 0 for an invalid ellipse.
int get_ellipse_focus(ELLIPSE e, VERTEX *f1, VERTEX *f2);
// Polar angle of p, 0..360 (0 for the centre itself).
double get_ellipse_angle_from_point(ELLIPSE e, VERTEX p);
// The point at polar angle `angle` into v: 1, or 0 with v untouched (angles of
// 360 or more, except within 0.0005 of 360, which counts as 0; negative
// angles; invalid ellipses).
int get_ellipse_point_from_angle(ELLIPSE e, double angle, VERTEX *v);
// Arc ends from SA and EA taken as parametric angles, rounded to calcu_digits.
// 1, or 0 for an invalid ellipse.
int get_ellipse_se_point(ELLIPSE e, VERTEX *start, VERTEX *end);

// 3 on the curve (|sum of focal distances - 2a| < t), 1 inside, 2 outside,
// 0 when the sum is exactly 2a (t = 0) or for an invalid ellipse.
int point_in_ellipse(ELLIPSE *e, double x, double y, double t);
// 1 when (x, y) lies on the elliptic arc from SA to EA (polar angles), else 0.
int point_on_ellipse(ELLIPSE *e, double x, double y);

// Tangent points from point 1: inside code 0; on the curve code 1 with
// (ex1, ey1) = point 1; outside code 2 with (ex1, ey1) and (ex2, ey2), the
// first having the larger x in the own frame. Returns code.
int pel(GEO_DATA *g, ELLIPSE e);
// Line 1 (infinite) crossed with the ellipse at precision n decimals: code =
// number of points (0, 1, 2) in points 2 and 3. Returns code.
int lep(GEO_DATA *g, ELLIPSE e, int n);
// Tangent line at parametric angle t (degrees) into line 1; code 1, returns 1
// (0 for an invalid ellipse or a non-finite t, line 1 untouched).
int ellipse_tangent(GEO_DATA *g, ELLIPSE e, double t);
// Class of circles 1 and 2: 1 apart, 2 touching outside, 3 crossing,
// 4 touching inside, 5 one inside the other (with l > 0), else 0; into code.
int cc_check(GEO_DATA *g);

// ---- sampled ellipses for drawing and picking ------------------------------
//
// Each fills *out (cleared first) with points to be joined by chords and
// returns their number. Polar angles g = a0, a0 + step, ... below a1, then the
// point at a1; angles where no point is found are skipped, as are points that
// are not finite. A step that is not finite or 0 or less counts as 1 degree;
// one below ELLIPSE_STEP_MIN is raised to it.

// (name ours) Smallest chord step in degrees (at most 36000 chords a turn).
constexpr double ELLIPSE_STEP_MIN = 0.01;

// (name ours) The arc from polar angle a0 to a1 (a0 < a1, both within 0..360).
int ellipse_arc_points(ELLIPSE e, double a0, double a1, double step, std::vector<VERTEX> *out);

// (name ours) The ellipse or elliptic arc counter-clockwise from SA to EA
// (both first brought into 0..360 by angle_check); when EA < SA the run goes
// through 360/0; SA equal to EA gives nothing.
int ellipse_points(ELLIPSE e, double step, std::vector<VERTEX> *out);
