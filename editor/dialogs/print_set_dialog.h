// The "Print Setting" dialog: printed range, scale, paper and orientation.
// Buttons and the numerator entry are named after their labels; the
// denominator entry is named " / " after the label before it.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

enum {  // paper codes
    PAPER_A4 = 0x801,
    PAPER_A3 = 0x401,
    PAPER_B5 = 0x1002,
    PAPER_B4 = 0x802,
};

struct PRINT_SET {
    int result;  // 0 CANCEL (also a window-manager close), 1 OK, 2 "EnvSet Save & End"
    int range;   // 1 the range shown on the screen, 0 the drawing's own setting
    int paper;   // paper code
    int orientation;  // 1 portrait, 0 landscape
    double up_scale, low_scale;
    int guard;  // set while a handler sets the buttons of its group
    GtkWidget *view_button[2];    // (name ours) "The range which ...", "Drawing Setting"
    GtkWidget *up_entry, *low_entry;  // (names ours)
    GtkWidget *paper_button[4];   // (name ours) A4, A3, B5, B4
    GtkWidget *orient_button[2];  // (name ours) Portrait, Landscape
    GtkWidget *parent;
    GtkWidget *window;
    int refused;       // (name ours) set by OK when an entry was refused
    DIALOG_LOOP loop;  // (name ours)
};

// Builds and runs the dialog (kind "PrintSetDialog"). 0.
int PrintSetDialog(PRINT_SET *rec);
// OK reads the entries (both scales above 0) and the groups; a group with
// no active button (a value that matches none) keeps the record's value.
void printset_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void printset_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
void printset_dlg_default_set_pushed(GtkWidget *widget, gpointer record);
// Return and keypad Enter act as OK; other keys go to the focused widget.
gboolean printset_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);
void view_button_toggled(GtkWidget *widget, gpointer record);
void paper_button_toggled(GtkWidget *widget, gpointer record);
void orientation_button_toggled(GtkWidget *widget, gpointer record);
