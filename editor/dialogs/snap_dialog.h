// The "Snap Setting" dialog of the middle button: the pick mask as twelve
// check boxes, named after their labels, of which only the allowed ones can
// be changed; in the select command also "Chain", "Chain One Way" and
// "Color".
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

#define SNAP_BOX_NUM 12  // (name ours)

struct SNAP_DIALOG {
    // In: 16 asks for the "Chain", "Chain One Way" and "Color" buttons, else
    // 0. Out: 0 CANCEL (also a window-manager close), 1 OK, 2 Chain,
    // 4 Chain One Way, 8 Color.
    int result;
    int allow;                       // (name ours) the pick bits that may be changed
    int mask;                        // (name ours) the pick mask, in and out
    GtkWidget *check[SNAP_BOX_NUM];  // (name ours) the boxes in table order
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;  // (name ours)
};

// Builds and runs the dialog on rec (kind "SnapDialog"). 0.
int SnapDialog(SNAP_DIALOG *rec);
// Sets bit in rec's mask when box is active, clears it when not. 1.
int snap_mode_set(GtkWidget *box, SNAP_DIALOG *rec, int bit);

void snap_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void snap_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
void snap_dlg_chain_pushed(GtkWidget *widget, gpointer record);
void snap_dlg_chain2_pushed(GtkWidget *widget, gpointer record);
void snap_dlg_color_pushed(GtkWidget *widget, gpointer record);
// Spends Return and keypad Enter (they do nothing here); other keys go on.
gboolean snap_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);
