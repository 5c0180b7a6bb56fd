// Entities in their line styles on the back surface: dashed segments, arcs,
// circles and ellipses as chords, polylines and curves, the paper frame.
// Dash patterns are walked here piece by piece in world units (a length L of
// a style is L / Mag on the screen) and drawn with a solid pen.
#pragma once

#include "database/cad.h"
#include "display/view.h"
#include "display/walk.h"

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

// (names ours) The chords of a spline or B-spline polyline exactly as
// PolyLineDraw draws them, in drawing order: chord(ctx, x1, y1, x2, y2) for
// each until it returns non-zero. 1 when it was stopped, else 0 (other codes
// give no chords; the layer is not looked at).
using CurveChordFunc = int (*)(void *ctx, double x1, double y1, double x2, double y2);
int polyline_curve_chords(const POLYLINE *pl, CurveChordFunc chord, void *ctx);
// (name ours) Paper width and height in millimetres for a Paper code (A3
// 0x401, A4 0x801, B4 0x802, A5 0x1001, B5 0x1002), exchanged for
// orientation 0; the user size 4 is user_w by user_h, never exchanged. 1, or
// 0 with *w and *h untouched for any other code.
int display_paper_size(int code, int orientation, double user_w, double user_h, double *w,
                       double *h);

// (name ours) A point, line, arc or circle in its style and the colour of
// the draw mode; nothing when its layer is hidden. 1.
int display_cad_draw(GtkWidget *w, CAD *c, int mode);
// (name ours) Colour of a draw mode: own colour, SelectColor or BackColor.
int display_mode_color(int own, int mode);

// (name ours) The screen's chords for the shared walks: LineDraw in a style
// and colour kept in *pen, which must outlive the walk.
struct ScreenPenStore {
    GtkWidget *w;
    int style, color;
};
DisplayChords display_screen_chords(GtkWidget *w, int style, int color, ScreenPenStore *pen);
