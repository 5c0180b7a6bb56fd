// Entities in their line styles on the back surface: dashed segments, arcs,
// circles and ellipses as chords, polylines and curves, the paper frame.
// Dash patterns are walked here piece by piece in world units (a length L of
// a style is L / Mag on the screen) and drawn with a solid pen.
#pragma once

#include "database/cad.h"
#include "display/view.h"

int LineK(GtkWidget *w, double sx, double sy, double ex, double ey, int style, int color);
int LineDraw(GtkWidget *w, double sx, double sy, double ex, double ey, int style, int color);
int CircleK(GtkWidget *w, double cx, double cy, double r, double a0, double a1, int style,
            int color);
int ArcDraw(GtkWidget *w, double cx, double cy, double r, double sx, double sy, double ex,
            double ey, int style, int color);
int CircleDraw(GtkWidget *w, double cx, double cy, double r, int style, int color);
int EllipseK(GtkWidget *w, ELLIPSE e, int style, int color);
int EllipseDraw(GtkWidget *w, ELLIPSE *e, int mode);
int PolyLineDraw(GtkWidget *w, POLYLINE *pl, int mode);
int b_spline_Basic(GtkWidget *w, int n, VERTEX *pts, double step, int style, int color);
int open_spline_Basic(GtkWidget *w, int n, VERTEX *pts, int samples, int style, int color);
// pts holds n + 1 points, the first repeated at the end.
int close_spline_Basic(GtkWidget *w, int n, VERTEX *pts, int samples, int style, int color);
int WakuWakuDraw(GtkWidget *w);

// (names ours) The chords of the curves exactly as the drawing calls above
// draw them, in drawing order: chord(ctx, x1, y1, x2, y2) for each, the walk
// stopping when it returns non-zero. Each returns 1 when it was stopped, else
// 0. polyline_curve_chords takes a spline or B-spline polyline by its code
// (the layer is not looked at; other codes give no chords).
using CurveChordFunc = int (*)(void *ctx, double x1, double y1, double x2, double y2);
int open_spline_chords(int n, const VERTEX *pts, int samples, CurveChordFunc chord, void *ctx);
// pts holds n + 1 points, the first repeated at the end.
int close_spline_chords(int n, const VERTEX *pts, int samples, CurveChordFunc chord, void *ctx);
int b_spline_chords(int n, const VERTEX *pts, double step, CurveChordFunc chord, void *ctx);
int polyline_curve_chords(const POLYLINE *pl, CurveChordFunc chord, void *ctx);

// (name ours) A point, line, arc or circle in its style and the colour of
// the draw mode; nothing when its layer is hidden. 1.
int display_cad_draw(GtkWidget *w, CAD *c, int mode);
// (name ours) Colour of a draw mode: own colour, SelectColor or BackColor.
int display_mode_color(int own, int mode);
