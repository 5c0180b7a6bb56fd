// Dimension drawing: the text, the anchor mark and the drawing instructions
// (AssistLine) of a DIMENSION on the back surface, with the arrow heads,
// extension lines and leader extensions sized by the record's size basis.
#pragma once

#include "database/cad.h"
#include "display/view.h"
#include "display/walk.h"

// Text, then anchor mark and instructions, in the colour of the draw mode
// (DimensionColor, SelectColor, BackColor). 1, or 0 for a NULL record (with
// a message box).
int DimensionDraw(GtkWidget *w, DIMENSION *dim, int mode);
int Dimension_Text_Basic(GtkWidget *w, DIMENSION *dim, int mode);
int Dimension_Line_Basic(GtkWidget *w, DIMENSION *dim, int mode);
// The anchor mark: a square 0.6 / Mag wide around (x, y). 1.
int SearchPointDraw(GtkWidget *w, double x, double y, int color);

// Arrow length in drawing units for a size basis: arrow_length divided by
// the print scale (0; a scale that is not finite and positive counts as 1),
// by Mag (1), or as it is (any other value).
double ArrowLength(int basis);
// (name ours) Any decoration length of the dimension settings, the same way.
double DimensionLength(double length, int basis);

int LineEndArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft, int basis,
                 int color);
int LineBothArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft, int basis,
                  int color);
int LineBothConverseArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft,
                          int basis, int color);
int ArcBothArrow(GtkWidget *w, double cx, double cy, double r, double sx, double sy, double ex,
                 double ey, int arc, int basis, int color);
int AssistanceLine(GtkWidget *w, double sx, double sy, double ex, double ey, int basis, int color);
int LineEndExtension(GtkWidget *w, double sx, double sy, double ex, double ey, int basis,
                     int color);

// ---- the geometry shared by screen and paper (names ours) ----------------------
//
// Arrow heads, extension lines and the drawing instructions, sized as above,
// drawn through a pen: barbs, shafts and extensions in the pen's style, the
// arc arrows always in line style 5.

void dimension_line_end_arrow(const DisplayPen &p, double x1, double y1, double x2, double y2,
                              int shaft, int basis);
void dimension_line_both_arrow(const DisplayPen &p, double x1, double y1, double x2, double y2,
                               int shaft, int basis);
void dimension_line_both_converse_arrow(const DisplayPen &p, double x1, double y1, double x2,
                                        double y2, int shaft, int basis);
void dimension_arc_both_arrow(const DisplayPen &p, double cx, double cy, double r, double sx,
                              double sy, double ex, double ey, int arc, int basis);
void dimension_assistance_line(const DisplayPen &p, double sx, double sy, double ex, double ey,
                               int basis);
void dimension_line_end_extension(const DisplayPen &p, double sx, double sy, double ex, double ey,
                                  int basis);
// Every drawing instruction of dim in array order (no anchor mark); a
// positive count without an array is written to the trace file.
void dimension_instructions(const DisplayPen &p, const DIMENSION *dim);
