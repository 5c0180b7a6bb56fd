// Picking: a click at a world position becomes the pending pick, which the
// release confirms or drops; hit tests per entity kind, snap points, the
// blink of a pending pick, rectangle selection and the description text.
//
// Every tolerance is in world units (DC, the pick aperture). A search over a
// list resumes after the node of its last hit (StartData, PolyLineStartData,
// EllipseStartData), so repeated clicks cycle through what lies there.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "database/cad.h"

// 1 when something was picked or added, else 0. dup: 0 skip selected
// entities, 2 take only selected ones, other values take the first hit.
int MouseSelect(GtkWidget *w, double x, double y, int mask, int dup);
// 1 and *out = {SEL_CAD, 0, 0, entity} when a point, line, arc or circle
// is hit (mask bits 0x1 .. 0x8), else 0.
int MouseSelectL(double x, double y, int mask, SELECT *out);

// Cyclic searches of the point/line/arc/circle list.
CAD *Look(double x, double y, int mask);
CAD *TenLook(double x, double y);
CAD *LineLook(double x, double y);
CAD *ArcLook(double x, double y);
CAD *CirLook(double x, double y);

// Hit tests of one record (its kind checked first): 1 hit, 0 not.
int TenCheck(const CAD *c, double x, double y);
int LineCheck(const CAD *c, double x, double y);
int ArcCheck(const CAD *c, double x, double y);
int CirCheck(const CAD *c, double x, double y);
// One chord of a polyline or curve; the direction tolerance is 1 degree.
int LineDataCheck(double x1, double y1, double x2, double y2, double px, double py);
// The outline of an ellipse or elliptic arc; never an invalid ellipse.
int ellipse_search_sub(const ELLIPSE *e, double x, double y);

// Cyclic search of the polyline list; per code one of the four searches.
POLYLINE *PolyLine_search(double x, double y);
int normal_polyline_search(const POLYLINE *pl, double x, double y);
int open_spline_search(const POLYLINE *pl, double x, double y);
int close_spline_search(const POLYLINE *pl, double x, double y);
int b_spline_search(const POLYLINE *pl, double x, double y);
// Cyclic search of the ellipse list.
ELLIPSE *ellipse_search(double x, double y);
// First dimension whose text anchor lies within 2 DC and that is not
// selected, searched from the head.
DIMENSION *SnpLook(double x, double y);

// Snap point under rec's position (end, quarter and centre points by
// DcObj): 1 and rec = {SEL_POSITION, point, entity}, or 0 and rec cleared.
int TanTenLook(SELECT *rec);
// Directions from an arc's centre to its start and end point, 0 .. < 360.
int iSaEa(const CAD *arc, double *sa, double *ea);
// 1 when the direction (degrees) lies on the arc, ends included.
int ArcIn(const CAD *arc, double angle);

// 1 when some selection entry points to the entity, else 0.
int SelectCheck(const CAD *c);
int SelectDimensionCheck(const DIMENSION *d);
int SelectPolyLineCheck(const POLYLINE *pl);
int SelectEllipseCheck(const ELLIPSE *e);

// Rectangle selection (world corners, strictly inside, by DcObj). 1 when the
// selection is not empty afterwards.
int SqSelect(GtkWidget *w, double x1, double y1, double x2, double y2);

// One-shot timer callback ending the blink of the pending pick (read when it
// fires). Returns 0 (FALSE) so the timer ends.
gboolean BrinkEnd(gpointer data);
// (name ours) Starts the blink timer of Wait milliseconds.
void brink_start();
// (name ours) Removes the blink timers still pending (shutdown).
void brink_cancel_all();
// (name ours) Number of blink timers still pending.
int brink_pending();

// Description of the entry's entity for the status line into *out (any
// length). 0 when the entry has no entity, else 1.
int DataInfo(const SELECT *entry, std::string *out);
