// The "CAM Setting" dialog: the NC output conditions before every CAM run,
// and the NC condition files it reads and writes.
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

// The record exchanged between the CAM command and the dialog. The two
// texts are made with g_strdup and released with g_free (null: none); the
// caller fills the four values, sets the texts to null and result to 0, and
// after OK takes the values and the texts and releases the texts.
struct CAM_DIALOG {
    int result = 0;  // 1 after OK, 0 after CANCEL or a window-manager close
    int guard = 0;   // set while a toggle handler adjusts its pair
    int AbsInc = 0;  // 0 ABS (G90), 1 INC (G91)
    int Modal = 0;   // 0 " ON", 1 " OFF"
    int RIJ = 0;     // 0 R, 1 IJ
    int Heel = 0;    // OK and Write set it to 0
    char *StartCode = nullptr;  // (name ours)
    char *EndCode = nullptr;    // (name ours)
    GtkWidget *abs_button = nullptr;  // (names ours) the six check buttons
    GtkWidget *inc_button = nullptr;
    GtkWidget *r_button = nullptr;
    GtkWidget *ij_button = nullptr;
    GtkWidget *off_button = nullptr;
    GtkWidget *on_button = nullptr;
    GtkWidget *start_text = nullptr;  // (names ours) the two text areas
    GtkWidget *end_text = nullptr;
    GtkWidget *parent = nullptr;
    GtkWidget *dialog = nullptr;
    DIALOG_LOOP loop;  // (name ours)
};

// Builds and runs the modal dialog (kind "CamSetDialog" for the test hook)
// until OK or CANCEL; the result is in the record. Every widget is named
// after its label; the text areas are named "Start Code Text" and
// "End Code Text".
void CamSetDialog(CAM_DIALOG *dlg);

void cam_set_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void cam_set_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
void cam_set_dlg_condition_read_pushed(GtkWidget *widget, gpointer record);
void cam_set_dlg_condition_write_pushed(GtkWidget *widget, gpointer record);
void abs_inc_button_toggled(GtkWidget *widget, gpointer record);
void rij_button_toggled(GtkWidget *widget, gpointer record);
void modal_button_toggled(GtkWidget *widget, gpointer record);
// Lets every key through (FALSE), so typing reaches the code areas.
gboolean cam_set_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer record);

// Asks for a condition file and loads it into the buttons and text areas;
// a file that cannot be loaded changes nothing and is reported (standard
// output and a "Dravik ERROR" box). 1 when loaded.
int NCJ_read(CAM_DIALOG *dlg);
// Asks for a file name and writes the record's conditions, then releases
// the record's texts. 0 when the selection was cancelled, else 1 (a failed
// write is reported as for NCJ_read).
int NCJ_save(CAM_DIALOG *dlg);
