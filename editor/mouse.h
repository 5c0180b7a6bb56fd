// Entry points of the mouse interaction state machine and the choice states
// that the main window's keys look at.
#pragma once

#include <gtk/gtk.h>

// Completion handler of a mode: widget, event (button code), x, y.
using RETURN_FUNC = int (*)(GtkWidget *w, int event, int x, int y);
extern RETURN_FUNC ReturnFunc;
int MouseRet_Non(GtkWidget *w, int event, int x, int y);

// Pointer events in back-surface pixels, button and modifier codes of the
// drawing area.
int Dravik_MouseDown(GtkWidget *w, int button, int modifier, int x, int y);
int Dravik_MouseMove(GtkWidget *w, int button, int modifier, int x, int y);
int Dravik_MouseUp(GtkWidget *w, int button, int modifier, int x, int y);

extern int OnlyOne_mode;               // 210 while a construction candidate is chosen
extern int Chain2_OnlyOne_mode;        // 211 while a chain continuation is chosen
int OnlyOne(int answer);               // 1 accept, 0 cancel, 2 next, 3 show again
int SelectChain2_OnlyOne(int answer);  // the same answers
