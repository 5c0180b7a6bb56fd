// The text setting dialog "Text Setting": the text of a dimension or a free
// text with its upper and lower texts, sizes, offset, insertion point, angle
// and alignments. A height of 0 afterwards means the dialog was cancelled.
//
// Texts handed in may be any bytes: valid UTF-8 is shown as it is, anything
// else converted from the double-byte set of "LANG"; a text left unchanged
// keeps its original bytes on OK. Texts typed go out as UTF-8.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <string>

// (field names ours)
struct TEXT_SETTING {
    char text[256];
    char upper_text[20];  // "Maximum"
    char lower_text[20];  // "Minimum"
    double height;
    double char_space;  // interval of the characters
    double word_space;  // interval of the words
    double offset;      // from the size line
    double angle;       // degrees
    double x, y;        // insertion point
    int h_align, v_align;
    // The entries, in the order of the fields above.
    GtkWidget *text_entry, *upper_entry, *lower_entry;
    GtkWidget *height_entry, *char_space_entry, *word_space_entry, *offset_entry;
    GtkWidget *x_entry, *y_entry, *angle_entry, *h_align_entry, *v_align_entry;
    GtkWidget *parent;  // MainWindow
    GtkWidget *window;
    // (name ours) Each text as it was handed in and as it was shown, so
    // that OK can give back the original bytes of a text left unchanged.
    std::string given[3], shown[3];
};

// Builds and runs the dialog on rec. 0.
int TextEditDialog(TEXT_SETTING *rec);
// The three text rows and the number rows; their entries go into rec.
void make_box_text(GtkWidget *box, TEXT_SETTING *rec);
void make_box_etc(GtkWidget *box, TEXT_SETTING *rec);

// "clicked" handlers, rec as user data. The three prefix buttons put the
// file name of NowFile (no folder, no extension), the diameter sign and "R"
// in front of the text, which stays within 255 bytes.
void text_edit_dlg_FileName_pushed(GtkWidget *widget, gpointer rec);
void text_edit_dlg_Fai_pushed(GtkWidget *widget, gpointer rec);
void text_edit_dlg_R_pushed(GtkWidget *widget, gpointer rec);
// Texts cut to 255, 19 and 19 bytes at a character boundary; numbers read
// by the shared reader (a failed read is 0; alignments truncated).
void text_edit_dlg_ok_pushed(GtkWidget *widget, gpointer rec);
// Texts emptied, every number 0.
void text_edit_dlg_cancel_pushed(GtkWidget *widget, gpointer rec);
// The window's key handler: nothing, FALSE, so typing reaches the entries.
gboolean text_edit_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer rec);
