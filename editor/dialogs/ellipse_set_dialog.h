// The "Ellipse Data Input" dialog: an ellipse or elliptic arc by numbers.
// The seven entries are named after their labels.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

struct ELLIPSE_SET {
    int result;  // 1 after OK (button or Return), 0 after CANCEL or a close
    double CX, CY;
    double Length;       // (name ours) long axis length, above 0
    double K;            // (name ours) short axis ratio, in (0, 1]
    double Inclination;  // (name ours) degrees
    double SA, EA;       // degrees
    GtkWidget *CXEntry, *CYEntry, *LengthEntry, *KEntry, *InclinationEntry, *SAEntry, *EAEntry;
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;  // (name ours)
};

// Builds and runs the dialog (kind "EllipseSetDialog"). 0.
int EllipseSetDialog(ELLIPSE_SET *rec);
// OK reads the seven entries; a refused entry leaves the record as it was
// and the dialog open.
void ellipse_set_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void ellipse_set_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
// Return and keypad Enter act as OK; other keys go to the focused entry.
gboolean ellipse_set_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);
