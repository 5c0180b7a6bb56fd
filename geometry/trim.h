// Trimming and extending, dividing and fillet on TRIM_DATA.
//
// Slot 1 is the element, slot 2 the limit, slot 3 the second limit (circle
// or full ellipse element) or the new element (Split, Fillet); index 0 is
// never used. cad[i].Code gives the kind: CAD_POINT, CAD_LINE, CAD_ARC,
// CAD_CIRCLE, or TRIM_ELEMENT_ELLIPSE, which says the entity is ell[i] (whose
// Code, 0 full or 1 arc, the caller sets). Arcs run counter-clockwise from
// (SX, SY) to (EX, EY); elliptic arcs from SA to EA, polar angles in the
// ellipse's own frame.
//
// Functions taking a TRIM_DATA by value work on their own copy and write
// their result through the out-pointers only. Failures print one line on the
// diagnostics writer and return 0; a point that cannot be found (a limit
// point on the centre, a refused ellipse point lookup, a limit of another
// kind) counts as no point.
#pragma once

#include "database/cad.h"
#include "geometry/geo.h"

enum {
    TRIM_SINGLE = 1,
    TRIM_MUTUAL = 2,
    TRIM_ELEMENT_ELLIPSE = 16,
};

struct TRIM_DATA {
    int mode;         // TRIM_MUTUAL 2 trims the limits too; any other value acts as 1
    CAD cad[4];       // slots 1..3
    ELLIPSE ell[4];   // slots 1..3 of kind TRIM_ELEMENT_ELLIPSE
    double px[4];     // pick of each slot
    double py[4];
};

// The complete trim of element 1 (and in the mutual mode of the limits).
// Always 1; without a trim point the record comes back unchanged.
int TrimMain(TRIM_DATA *t);

// ---- line element ----------------------------------------------------------
int TrimL(TRIM_DATA *t, double *x, double *y);
int TrimL_Point(TRIM_DATA t, double *x, double *y);
int TrimL_Line(TRIM_DATA t, double *x, double *y);
int TrimL_AC(TRIM_DATA t, double *x, double *y);
int TrimL_E(TRIM_DATA t, double *x, double *y);
int TrimL_Run(TRIM_DATA *t, double x, double y);

// ---- circle element (the circle functions also serve arcs) ----------------
int TrimC(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2);
int TrimC_Point(TRIM_DATA t, double *x, double *y, int slot);
int TrimC_Line(TRIM_DATA t, double *x, double *y, int slot);
int TrimC_AC(TRIM_DATA t, double *x, double *y, int slot);
int TrimC_Ellipse(TRIM_DATA t, double *x, double *y, int slot);
int TrimC_Run(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2);

// ---- arc element -------------------------------------------------------------
// 0 no point, 1 cut, 2 extend.
int TrimA(TRIM_DATA *t, double *x, double *y);
int TrimA_Run(TRIM_DATA *t, double x, double y);
int TrimA_Pull(TRIM_DATA *t, double x, double y);
// Direction from the arc's centre to its start (which 0) or end (which 1);
// 0.0 for any other value.
double Arc_SE_Angle(CAD c, int which);

// ---- full ellipse and elliptic arc element ------------------------------------
int TrimE(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2);
int TrimE_Point(TRIM_DATA t, double *x, double *y, int slot);
int TrimE_Line(TRIM_DATA t, double *x, double *y, int slot);
int TrimE_AC(TRIM_DATA t, double *x, double *y, int slot);
int TrimE_Ellipse(TRIM_DATA t, double *x, double *y, int slot);
int TrimE_Run(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2);
int TrimEA(TRIM_DATA *t, double *x, double *y);
int TrimEA_Run(TRIM_DATA *t, double x, double y);
int TrimEA_Pull(TRIM_DATA *t, double x, double y);

// ---- divide -----------------------------------------------------------------
// Divides a line, an arc or an elliptic arc in slot 1 where slot 2 meets it:
// slot 1 keeps the piece up to the division point, slot 3 gets the rest.
// Slot 3 (cad[3], ell[3], px[3], py[3]) is cleared to zero before it is
// filled, so every field the division does not name (a line's centre, radius
// and reserve, an arc's reserve, the CAD record of an elliptic piece, the
// ELLIPSE record of a line or arc piece, the picks) is 0. 1 divided, 0 not
// (record unchanged).
int Split(TRIM_DATA *t);

// ---- fillet -----------------------------------------------------------------
// The arc of radius R touching elements 1 and 2 (lines, arcs, circles), both
// trimmed to it: 1 with slot 3 the arc. An arc or circle picked before a line
// is exchanged with it first and stays exchanged, also when the construction
// then fails with a message ("Two lines is Parallel", "Radius is small"; an R
// that is 0 or less or not finite gives the latter before any exchange).
// Returns 0 with the record untouched for a point or other kind, for a pick
// lying exactly on the other element's line, and when the fillet circle does
// not become an arc. Only cad and px/py slots are written.
int Fillet(TRIM_DATA *t, double R);
