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

// (name ours) A point, line, arc or circle in its style and the colour of
// the draw mode; nothing when its layer is hidden. 1.
int display_cad_draw(GtkWidget *w, CAD *c, int mode);
// (name ours) Colour of a draw mode: own colour, SelectColor or BackColor.
int display_mode_color(int own, int mode);
