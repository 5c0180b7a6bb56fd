// The calculator input box: up to two lines of explanation, an entry that
// takes an arithmetic expression (see string_culc.h), a keypad, CANCEL and
// OK. Every construction that needs a number asks for it here.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "database/number.h"
#include "editor/dialogs/dialog_loop.h"

// The record between CulcInputBox and CulcInputDialog, handed to every
// callback.
struct CULC_INPUT {
    int result;                // 1 after OK, 0 otherwise
    std::string title;         // shown whole
    std::string label1;        // left out when empty
    std::string label2;        // left out when empty
    char str[FLOAT_OUT_SIZE];  // the initial text in, the result text out
    double value;              // the evaluated number after OK, 0 after CANCEL
    GtkWidget *entry;
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;
};

// The result text of the last OK of any calculator box, offered when a
// caller passes an empty value.
extern char def_str[256];

// Runs the box at the pointer. value holds FLOAT_OUT_SIZE bytes: the text
// shown first (def_str when empty) and, after OK, the result written with
// up to 6 decimals. 1 after OK; -1 after CANCEL or a window-manager close,
// value unchanged. Its kind for the dialog test hook is "CulcInputBox".
int CulcInputBox(GtkWidget *parent, const char *title, const char *label1, const char *label2,
                 char *value);
int CulcInputDialog(CULC_INPUT *rec);

// Keypad: each appends its character ("X" appends "*") unless the text
// would then be longer than 255 bytes, and gives the focus back.
void button_pushed_0(GtkWidget *widget, gpointer rec);
void button_pushed_1(GtkWidget *widget, gpointer rec);
void button_pushed_2(GtkWidget *widget, gpointer rec);
void button_pushed_3(GtkWidget *widget, gpointer rec);
void button_pushed_4(GtkWidget *widget, gpointer rec);
void button_pushed_5(GtkWidget *widget, gpointer rec);
void button_pushed_6(GtkWidget *widget, gpointer rec);
void button_pushed_7(GtkWidget *widget, gpointer rec);
void button_pushed_8(GtkWidget *widget, gpointer rec);
void button_pushed_9(GtkWidget *widget, gpointer rec);
void button_pushed_pt(GtkWidget *widget, gpointer rec);
void button_pushed_addition(GtkWidget *widget, gpointer rec);
void button_pushed_subtraction(GtkWidget *widget, gpointer rec);
void button_pushed_multiplication(GtkWidget *widget, gpointer rec);
void button_pushed_division(GtkWidget *widget, gpointer rec);
void button_pushed_open_brackets(GtkWidget *widget, gpointer rec);
void button_pushed_closed_brackets(GtkWidget *widget, gpointer rec);
// "C" empties the entry.
void button_pushed_C(GtkWidget *widget, gpointer rec);
// "=" replaces the text by its value; a text that cannot be calculated
// (no number, not finite, longer than 255 bytes) stays and the error box
// shows.
void button_pushed_eq(GtkWidget *widget, gpointer rec);
// OK refuses like "=" and the box stays open; otherwise it ends the box
// with result 1, value, str and def_str set.
void culcinput_dlg_ok_pushed(GtkWidget *widget, gpointer rec);
// CANCEL ends the box with result 0, value 0 and str empty.
void culcinput_dlg_cancel_pushed(GtkWidget *widget, gpointer rec);
// Return and keypad Enter act as OK (TRUE); other keys go to the entry.
gboolean culcinput_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer rec);
// The focus back to the entry, nothing selected, the cursor at the end.
void def_focus(CULC_INPUT *rec);
