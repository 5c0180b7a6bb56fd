// Trim (mode 220), Trim two (225), Divide (260), Fillet (270) and Chamfer
// (280): a press handler and a completion handler each on the mouse state
// machine. The completion handler counts the picks, prompts, hands copies of
// the picked entities to the geometry kernel and writes the result back as
// one undo action; the selection is then emptied for the next element.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

// Press handlers (button MOUSE_LEFT, MOUSE_RIGHT or MOUSE_MIDDLE, position
// in back-surface pixels); 0.
int MouseMode_Trim(GtkWidget *w, int button, int x, int y);
int MouseMode_Split(GtkWidget *w, int button, int x, int y);
int MouseMode_Fillet(GtkWidget *w, int button, int x, int y);
int MouseMode_Chamfering(GtkWidget *w, int button, int x, int y);

// Completion handlers: the prompt for the picks listed on every call, the
// work on event 1 only; 0.
int MouseRet_Trim(GtkWidget *w, int event, int x, int y);
int MouseRet_Split(GtkWidget *w, int event, int x, int y);
int MouseRet_Fillet(GtkWidget *w, int event, int x, int y);
int MouseRet_Chamfering(GtkWidget *w, int event, int x, int y);

// (name ours) Puts modes 220, 225, 260, 270 and 280 into the mode table.
void trim_install();
