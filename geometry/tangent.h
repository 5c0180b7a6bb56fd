// Tangent lines from a point, common tangents of two circles, tangents in a
// given direction and the bisector of two lines. Each fills numbered line
// slots of GEO_DATA and sets `code` to the number of solutions; callers show
// the solutions in slot order. Inputs that are not finite, and results that
// would not be finite, give code 0 with nothing written.
#pragma once

#include "geometry/geo.h"

// Tangents from point 1 to circle 1: code 0 inside; 1 on the circle (line 1
// from the point 100 units along the tangent); 2 outside, the touching points
// in (ex1, ey1) and (ex2, ey2) (smaller x first, smaller y first when the
// point and the centre lie level) and the point also written as the start of
// line 2.
int pcl(GEO_DATA *g);
// Common tangents of circles 1 and 2 in lines 1 to 4: code 4 apart (1, 2
// outer, 3, 4 inner), 3 touching outside, 2 crossing, 1 touching inside,
// 0 one inside the other or the two circles identical.
int ccl(GEO_DATA *g);
// Tangents of circle 1 in direction `angle`, `l` long (100 written into `l`
// when it is 0): line 1 on the left, line 2 on the right; code 2.
int cal(GEO_DATA *g);
// Bisector of lines 1 and 2 into line 3 (from their crossing, 100 long, at the
// mean of the two directions); code 1, or 0 for parallel or zero-length lines.
int lll(GEO_DATA *g);
