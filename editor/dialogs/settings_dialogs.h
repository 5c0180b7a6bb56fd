// Setting dialogs that the selection commands open: the snap dialog of the
// middle button and the line-style and colour box.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

struct SNAP_DIALOG {
    // In: 16 asks for the "Chain", "Chain One Way" and "Color" buttons, else
    // 0. Out: 0 CANCEL, 1 OK, 2 Chain, 4 Chain One Way, 8 Color.
    int result;
    int allow;             // (name ours) the pick bits that may be changed
    int mask;              // (name ours) the pick mask, in and out
    GtkWidget *check[12];  // (name ours) the check boxes
    GtkWidget *parent;
    GtkWidget *window;
};

// Runs the snap dialog on rec. 0.
int SnapDialog(SNAP_DIALOG *rec);

// Runs the line-style and colour box from *style and *color and writes the
// chosen values back. 1.
int Line_set_dlg(int *style, int *color);
