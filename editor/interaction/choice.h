// The construction candidate chooser, the prompt of the chain choice, the
// select and rectangle-select modes and the snap answer of the middle
// button.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "database/cad.h"

// (name ours) Opens a candidate choice on n candidates (2 to 12, more are
// left out): they go into OnlyOneCAD slots 1 .. n, the current completion
// handler is kept in OnlyOneKeepReturnFunc and the first candidate shown.
// 0 when n < 1, else 1.
int OnlyOne_open(const CAD *candidates, int n);

int MouseRet_ChainOne(GtkWidget *w, int event, int x, int y);

// Select mode (300) and rectangle-select mode (310).
int MouseMode_Select(GtkWidget *w, int button, int x, int y);
int MouseRet_Select(GtkWidget *w, int event, int x, int y);
int MouseMode_Rect(GtkWidget *w, int button, int x, int y);
int MouseRet_Rect(GtkWidget *w, int event, int x, int y);
// (name ours) The armed chain or colour selection applied to its seed
// entry and disarmed (the select mode's event-1 work). 1.
int select_apply_seed();
// The same modes while a tool script's SELECT step waits.
int MouseMode_Select_ops(GtkWidget *w, int button, int x, int y);
int MouseRet_Select_ops(GtkWidget *w, int event, int x, int y);
int MouseMode_Rect_ops(GtkWidget *w, int button, int x, int y);
int MouseRet_Rect_ops(GtkWidget *w, int event, int x, int y);

// The snap dialog from the middle button: on an answer other than cancel
// DcObj takes its mask and chain, one-way chain or colour selection is
// armed as asked. 1 confirmed, 0 cancelled.
int snap_set(int mask, int allowed);

// (name ours) Puts modes 300 and 310 into the mode table and the candidate
// and chain redisplay into the display's repaint.
void choice_install();
