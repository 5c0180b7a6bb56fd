// Dimension calculators: picked points in, a dimension's text, text anchor,
// alignments and drawing instructions (AssistLine) out.
//
// Every calculator takes the record and the picked points by value. It
// releases the record's cached text strokes (count 0, no array) and its old
// AssistLine array, and leaves the record owning only a new array of exactly
// `index` entries made with calloc (every field a rule does not name is 0).
// Layer, colours, Type, DrawType, the small texts and the font fields are the
// caller's and stay untouched. Number texts use FloatOut_n with
// dravik_dimension.dimension_figure decimals.
//
// No field is ever written NaN: a non-finite pick (or a result that would
// overflow) gives index 0, no array and result 0 and writes nothing else.
// Picks without a direction (P1 on P2 for the aligned dimension, the place on
// the centre, a ray point or the place on the vertex) fill the text, anchor
// and placement with direction 0, make no instructions and return 0; so does
// an allocation failure.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include "database/cad.h"
#include "geometry/picpoint.h"


// Keeps a text upright: the angle is brought into 0..360; when
// 90 < angle <= 270 it is turned by 180 and StartPoint 0 <-> 2, 10 <-> 12.
// A non-finite angle becomes 0. Returns 1.
int DimensionAngleCH(float *angle, int *start_point);

// Horizontal, vertical, aligned: P1, P2 the measured points, P3 the place.
int Dimension_X_Culc(DIMENSION *dim, PICPOINT pic);
int Dimension_Y_Culc(DIMENSION *dim, PICPOINT pic);
int Dimension_P_Culc(DIMENSION *dim, PICPOINT pic);
// Coordinate: P1 the point, P2 the place of the text (on the point: text
// above, StartPoint 1).
int Dimension_PT_Culc(DIMENSION *dim, PICPOINT pic);
// Radius: P1 the centre, P2 the place, x[3] the radius, x[4]/y[4] the start
// and end angle of the arc (equal: a full circle). 0 with "NOT DRAW" when the
// place lies outside the arc's span. For radius and diameter a place on the
// circle counts as inside; a radius giving no circle point (negative) makes
// no instructions and returns 0.
int Dimension_R_Culc(DIMENSION *dim, PICPOINT pic);
// Diameter: P1 the centre, P2 the place, x[6] the radius.
int Dimension_D_Culc(DIMENSION *dim, PICPOINT pic);
// Angle: P1 the vertex, P2 and P3 on the two rays, P4 the place (on a ray
// counts as inside the angle).
int Dimension_A_Culc(DIMENSION *dim, PICPOINT pic);
// Leader: P1 the tip, P2 the knee, P3 the shelf end ((0, 0): none, the shelf
// is then as long as the text, measured by dim_text_width_func).
int Dimension_HD_Culc(DIMENSION *dim, PICPOINT pic);

// (names ours) Width of the record's text laid out at its anchor. The leader
// calls it with the anchor at the knee; a layout it caches in the record
// stays there. The default returns 0 (no fonts: a shelf of no length); the
// vector text installs its own at start-up, tests a fixed width.
using DIM_TEXT_WIDTH_FUNC = double (*)(DIMENSION *);
extern DIM_TEXT_WIDTH_FUNC dim_text_width_func;
double dim_text_width_none(DIMENSION *dim);
