// The drawing as a PostScript print file (".ps") or as EPS (".eps").
//
// The writer draws what the screen draws, through twins of the screen
// primitives that write path operators instead of pixels. Every piece is
// clipped against the printed world rectangle and mapped linearly onto the
// page rectangle in points (y upward); dash patterns and chord lengths follow
// the screen magnification Mag, as on the screen (walk.h holds the walks both
// use). Nothing sets a colour: everything prints black. Reals are written as
// "%f" writes them in the C locale, whatever the locale; a piece whose mapped
// ends are not finite is left out.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cstdio>

#include "database/cad.h"
#include "database/settings.h"

// ---- page and printed world --------------------------------------------------

// Page rectangle in points and its width-to-height ratio.
extern double ViewPortX1, ViewPortY1, ViewPortX2, ViewPortY2;
extern double ViewPortAspect;
// Printed world rectangle: the clip rectangle of the writer and what is
// mapped onto the page.
extern double WorldWindowX1, WorldWindowY1, WorldWindowX2, WorldWindowY2;

// Writes the drawing into `name`: a print file when the file-name part holds
// ".ps", else EPS when it holds ".eps". The file is replaced atomically. 1
// when written; 0 for another name (nothing written), a file that cannot be
// opened or written (message on standard output, any old file unchanged),
// or printer settings that give no page or no printed world (a diagnostic,
// nothing written).
int PostScript(const char *name);

// (name ours) Output kind of a name: 1 print file, 0 EPS, -1 neither.
int ps_file_kind(const char *name);
// (name ours) Whether the printer settings can be printed: the page left by
// the margins, the user paper size and, with Draw_View 0, the print scale.
// 1, or 0 with a diagnostic naming the reason.
int ps_printer_check(const PRINTER_SET &p);

// First line of the file by kind. 1.
int set_start_up(FILE *fp, int kind);
// Page rectangle from the paper, orientation and margins, and the header
// comments and page set-up of the kind. 1.
int set_paper_size_ViewPort(PRINTER_SET p, int kind, FILE *fp);
// Printed world rectangle: the visible screen (Draw_View not 0) widened to
// the page ratio, or the paper-sized area around the view centre. 1.
int set_world_size_Window(PRINTER_SET p);
int set_ViewPort(double x1, double y1, double x2, double y2);
int set_WorldWindow(double x1, double y1, double x2, double y2);
double WorldToViewX(double x);
double WorldToViewY(double y);
double Millimeter_To_Point(double mm);
double Point_To_Millimeter(double pt);
// Ends the current path and starts a new one of the width. 1.
int set_line_width(FILE *fp, double width);

// (name ours) A real as "%f" writes it in the C locale, without a NUL;
// returns the length. buf needs PS_REAL_SIZE bytes.
constexpr int PS_REAL_SIZE = 330;
int ps_format_real(char *buf, double v);

// ---- twins of the screen primitives --------------------------------------------

// One styled segment, not clipped: the width line, then its pieces.
int LineK_PS(FILE *fp, double sx, double sy, double ex, double ey, int style);
// The clip test of LineCheckDraw against the printed world rectangle.
int LineCheckDraw_PS(double *sx, double *sy, double *ex, double *ey);
// Colours are not used. 1 when something was visible, else 0.
int LineDraw_PS(FILE *fp, double sx, double sy, double ex, double ey, int style, int color);
int CircleK_PS(FILE *fp, double cx, double cy, double r, double a0, double a1, int style,
               int color);
int ArcDraw_PS(FILE *fp, double cx, double cy, double r, double sx, double sy, double ex, double ey,
               int style, int color);
int CircleDraw_PS(FILE *fp, double cx, double cy, double r, int style, int color);
// Own style, shown layers only. 1.
int PolyLineDraw_PS(FILE *fp, POLYLINE *pl);
int open_spline_PS(FILE *fp, int n, VERTEX *pts, int samples, int style, int color);
// pts holds n + 1 points, the first repeated at the end.
int close_spline_PS(FILE *fp, int n, VERTEX *pts, int samples, int style, int color);
int b_spline_PS(FILE *fp, int n, VERTEX *pts, double step, int style, int color);
// An ellipse entity of a shown layer. 1.
int EllipseDraw_PS(FILE *fp, ELLIPSE *e);
// The ellipse or elliptic arc of centre (cx, cy), semi-axes a and b and
// inclination incl (degrees) from sa to ea (polar angles in its own frame,
// as on the screen). 0 when a or b is negative, else 1.
int EllipseK_PS(FILE *fp, double cx, double cy, double a, double b, double sa, double ea,
                double incl, int style, int color);

// (name ours) Everything PostScript writes between opening and closing the
// file, for the printer settings p (already checked by ps_printer_check).
int ps_write_drawing(FILE *fp, int kind, const PRINTER_SET &p);

// ---- dimensions and texts ------------------------------------------------------------
//
// As on the screen, but every barb, shaft, arc, extension and instruction in
// line style 5, texts in line style 6; no anchor mark, no point marks, no
// small-text shortcut. Colours are not used.

int LineEndArrow_PS(FILE *fp, double x1, double y1, double x2, double y2, int shaft, int basis,
                    int color);
int LineBothArrow_PS(FILE *fp, double x1, double y1, double x2, double y2, int shaft, int basis,
                     int color);
int LineBothConverseArrow_PS(FILE *fp, double x1, double y1, double x2, double y2, int shaft,
                             int basis, int color);
int ArcBothArrow_PS(FILE *fp, double cx, double cy, double r, double sx, double sy, double ex,
                    double ey, int arc, int basis, int color);
int AssistanceLine_PS(FILE *fp, double sx, double sy, double ex, double ey, int basis, int color);
int LineEndExtension_PS(FILE *fp, double sx, double sy, double ex, double ey, int basis, int color);
// The drawing instructions of a dimension. 1.
int Dimension_Draw_Line_PS(FILE *fp, DIMENSION *dim, int mode);
// The text of a dimension (laid out first when it has no cache); nothing
// when its base line misses the printed world. 1 when strokes were written.
int DrawTextVector_PS(FILE *fp, DIMENSION *dim, int color);
