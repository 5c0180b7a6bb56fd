// Move and copy: the five drivers that transform the selection as one undo
// action, and the parallel, rotate, mirror and part-insert commands with
// the scaling and grid-copy starters that feed them.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

// ---- drivers (commands/move_drivers.cpp) -----------------------------------
// Each walks the selection, transforms every entity it points to (points,
// lines, arcs, circles, dimensions, polylines, ellipses; position entries
// are passed over) and writes the result back through the journaling list
// members: a move edits the listed record, which the entry keeps; a copy
// adds a new record at the head of its list, and the entry moves to it. The
// user action opens just before the first list change, so a call that
// changes nothing leaves the journal alone. A transformed record with a
// coordinate or radius that is not finite is not written back. UpDate runs
// once at the end. Each returns 1.

// n = 1 moves the selection by (dx, dy); n >= 2 makes n - 1 cumulative
// copies; n <= 0 does nothing.
int CopyPara(double dx, double dy, int n);
// As CopyPara with a turn by angle degrees about (cx, cy).
int CopyRoll(double cx, double cy, double angle, int n);
// mode 1 mirrors the selection in place about the line through (sx, sy) and
// (ex, ey), mode 2 adds one mirrored copy; another mode does nothing.
int CopyMirr(double sx, double sy, double ex, double ey, int mode);
// Scales the selection in place by k about (cx, cy); k = 0 does nothing.
int CopyScaling(double cx, double cy, double k);
// nx columns at pitch_x by ny rows at pitch_y, the selection itself in the
// first cell; the selection ends on the copies of the far cell. nx <= 0 or
// ny <= 0 does nothing.
int CopyKousi(double pitch_x, double pitch_y, int nx, int ny);

// ---- commands (commands/move.cpp) ------------------------------------------

extern char PartsFile[256];  // the part to insert, initially "NoName.dvk"

int cmd_mirr();
int cmd_parallel_copy();
int cmd_turn();
int cmd_parts_in();
int cmd_scaling();
int cmd_grid_copy();

int MouseMode_Parallel(GtkWidget *w, int button, int x, int y);
int MouseRet_Parallel(GtkWidget *w, int event, int x, int y);
int MouseMode_Turn(GtkWidget *w, int button, int x, int y);
int MouseRet_Turn(GtkWidget *w, int event, int x, int y);
int MouseMode_Mirror(GtkWidget *w, int button, int x, int y);
int MouseRet_Mirror(GtkWidget *w, int event, int x, int y);
int MouseMode_PartsRead(GtkWidget *w, int button, int x, int y);
int MouseRet_PartsRead(GtkWidget *w, int event, int x, int y);

// (name ours) Puts modes 110, 330, 340 and 350 into the mode table.
void move_install();
