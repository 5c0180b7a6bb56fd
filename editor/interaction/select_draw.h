// Drawing of single entities and selection entries in a draw mode
// (DRAW_NORMAL own colour, DRAW_SELECTED selection colour, DRAW_ERASE
// background colour).
#pragma once

#include <gtk/gtk.h>

#include "database/cad.h"

// A point, line, arc or circle in the mode's colour after first drawing it
// in the background colour; nothing on a hidden layer; then refreshes.
// A missing record: "Dravik error" box, 0.
int SelectCadDraw(GtkWidget *w, CAD *c, int mode);
// The same, refreshing only when update is 1. 1 (0 for a missing record).
int CadDraw(GtkWidget *w, CAD *c, int mode, int update);
// The entity of a selection entry when its layer is shown; refreshes when
// update is 1. 1, or 0 for a missing entity (with a "Dravik error" box). The
// display's selection hook (display_SelectDraw) is this same function.
int SelectDraw(GtkWidget *w, SELECT *entry, int mode, int update);
