// The setting dialogs of the move and copy commands: parallel, turn,
// scaling and grid copy. Each runs modal on a record that the caller has
// filled; afterwards the record holds what OK read (a text that is no
// number, is not finite or does not fit reads as 0) or zeros after CANCEL
// or a window-manager close. Entries are named after their labels (for the
// grid "Pitch X", "Pitch Y", "Number of times X", "Number of times Y"); the
// kind handed to the dialog test hook is the dialog's function name.
//
// Return or keypad Enter in an entry moves the focus to the next entry,
// selecting its text, and acts as OK on the last one.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

struct COPY_SET {
    double pitch_x, pitch_y;  // (names ours)
    int times;                // (name ours) number of times
    GtkWidget *pitch_x_entry, *pitch_y_entry, *times_entry;
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;  // (name ours)
};

struct TURN_DATA {
    double center_x, center_y;  // (names ours)
    double angle;               // degrees
    int times;
    GtkWidget *center_x_entry, *center_y_entry, *angle_entry, *times_entry;
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;
};

struct SCALING_SET {
    double center_x, center_y;
    double k;  // (name ours) coefficient
    GtkWidget *center_x_entry, *center_y_entry, *k_entry;
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;
};

struct GRID_COPY_SET {
    double pitch_x, pitch_y;
    int times_x, times_y;
    GtkWidget *pitch_x_entry, *pitch_y_entry, *times_x_entry, *times_y_entry;
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;
};

// Each builds and runs its dialog; 0 when it is closed.
// "Parallel [Move/Copy] Setting": the focus starts on pitch X when it is 0,
// else on the number of times.
int CopyDialog(COPY_SET *rec);
// "Turn [Move/Copy] Setting": the centre from the record, always angle "0"
// and count "1".
int TurnDialog(TURN_DATA *rec);
// "Scaling Setting": always "0", "0" and "1".
int ScalingDialog(SCALING_SET *rec);
// "Procession Copy Setting": pitches and counts in a 3 by 3 grid.
int GridCopyDialog(GRID_COPY_SET *rec);

void copy_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void copy_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
void turn_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void turn_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
void scaling_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void scaling_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
void gridcopy_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void gridcopy_dlg_cancel_pushed(GtkWidget *widget, gpointer record);

// TRUE for Return and keypad Enter in an entry, else FALSE.
gboolean copy_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);
gboolean turn_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);
gboolean scaling_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);
gboolean gridcopy_dlg_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer record);
