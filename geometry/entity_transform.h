// Transforms of one whole entity: every coordinate of the record that the
// selection entry points to goes through the point transforms of
// geometry/transform.h (stored at calcu_digits decimals). They change the
// record in place and never touch a list.
//
// The entry's kind (SEL_CAD or SEL_CAD_REVERSED, SEL_DIMENSION, SEL_POLYLINE,
// SEL_ELLIPSE) and entity pointer are read; any other kind, or an entry
// without an entity, changes nothing and gives 0.
//
// Points touched, by kind: a CAD point (SX, SY); a line its two ends; an arc
// its centre and two ends and its radius; a circle its centre and radius. A
// dimension its text anchor and then each AssistLine entry by its defin:
// 0 a point (sx, sy); 1, 10, 11, 20, 21, 30, 31, 70, 80 line-like (two ends);
// 2, 60, 61 arc-like (centre, ends, radius); 4 a circle (centre, radius). A
// polyline every vertex; an ellipse its centre and, where the transform turns
// or scales, the end of its major axis.
#pragma once

#include "database/cad.h"

// Shift by (dx, dy). 1; 0 for a CAD Code other than 0, 1, 2, 4 (nothing
// changed) or a dimension entry of another defin (the entries before it are
// shifted, the rest left).
int Parallel(SELECT *item, double dx, double dy);
// Turn about (cx, cy) by angle degrees counter-clockwise. A dimension's Angle
// grows by angle (single precision, not normalised). Results as Parallel.
int Rotation(SELECT *item, double cx, double cy, double angle);
// Mirror about the line through (sx, sy) and (ex, ey). Arcs (CAD and the
// arc-like dimension entries) get their ends exchanged so that they still run
// counter-clockwise; an elliptic arc becomes SA = 360 - EA, EA = 360 - SA in
// its mirrored frame. 1; 0 for another CAD Code; a dimension entry of another
// defin is skipped.
int Mirror(SELECT *item, double sx, double sy, double ex, double ey);
// Scale by k about (cx, cy); radii become |k| r. 1 (a CAD record of another
// Code and dimension entries of another defin are left as they are).
int Scaling(SELECT *item, double cx, double cy, double k);
// Scale by fx along x and fy along y about (cx, cy); radii become |fx| r.
// CAD, DIMENSION and POLYLINE records only: an ellipse is left as it is. 1.
int ScalingXY(SELECT *item, double cx, double cy, double fx, double fy);

// Copies src's index AssistLine entries into the array that dst->AssistLine
// already points to (room for src->index entries). 1, nothing copied when
// src->index <= 0; 0 when an array that is needed is missing.
int AssistLineCopy(DIMENSION *dst, const DIMENSION *src);

// (name ours) 1 when every coordinate and radius the transforms touch is
// finite, else 0.
int entity_is_finite(const SELECT *item);
