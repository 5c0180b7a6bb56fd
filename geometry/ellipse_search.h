// Crossings and common tangents of two ellipses (a circle is an ellipse with
// K 1) found by sampling the first ellipse every degree and narrowing each
// change by finer sampling. At most 5 brackets and 4 results are kept.
#pragma once

#include "database/cad.h"
#include "geometry/geo.h"

// Crossings of A with B into points 1..code of g. Returns the class: 1 apart,
// 2 touching outside, 3 crossing, 4 touching inside, 5 one inside the other;
// 0 (code 0) when either ellipse is unusable.
int ellipse_on_ellipse(GEO_DATA *g, ELLIPSE A, ELLIPSE B);
// Narrows the bracket low..high (polar angles on A; low > high passes
// through 0) to the first change of side against B: 1 when it is narrower
// than tol, 0 for an empty bracket, one without a change, or one that does
// not narrow within 60 rounds.
int ellipse_on_ellipse_point(ELLIPSE A, ELLIPSE B, double *low, double *high, double step,
                             double tol);
// Common tangents into lines 1..code of g, each from its touching point on A
// to that on B. Returns code.
int ellipse_to_ellipse(GEO_DATA *g, ELLIPSE A, ELLIPSE B);
// Narrows a tangent bracket (parametric angles on A). r->reserved is set to 1
// with (r->x, r->y) when a tangent meeting B in one point was met. 1, or 0
// when the bracket holds no change (or does not narrow within 60 rounds).
int ellipse_to_ellipse_search(ELLIPSE A, ELLIPSE B, double *low, double *high, VERTEX *r,
                              double step, double tol);
