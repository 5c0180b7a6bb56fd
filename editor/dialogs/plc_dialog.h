// "Select Object": asks the Draw command whether a point, a line or a
// circle is wanted.
#pragma once

#include <gtk/gtk.h>

// The record of the dialog, on the caller's stack.
struct PLC_DIALOG {
    int result;  // preset 0; 1 POINT, 2 LINE, 3 CIRCLE, 0 CANCEL
    GtkWidget *parent;
    GtkWidget *window;
};

// Runs the dialog at the pointer; the answer, also left in dlg->result. A
// window-manager close is CANCEL. Its kind for the dialog test hook is
// "plcDialog"; its buttons are named after their labels.
int plcDialog(PLC_DIALOG *dlg);
void plc_dlg_point_select(GtkWidget *button, int *result);
void plc_dlg_line_select(GtkWidget *button, int *result);
void plc_dlg_circle_select(GtkWidget *button, int *result);
void plc_dlg_cancel_select(GtkWidget *button, int *result);
// Swallows every key (the dialog has no entry and answers only to the
// mouse).
gboolean plc_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer data);
