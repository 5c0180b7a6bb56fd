// The shared modal dialogues: message box, input box and file selection.
#pragma once

#include <gtk/gtk.h>

// Result record of the message box; every button carries its value as
// object data under "value".
struct MSGBOX_RESULT {
    int value;
    GtkWidget *window;
};

// One or two lines (null left out) and up to three buttons (null left out);
// 1 for button1, 0 for button2, -1 for button3. Without buttons one "OK"
// that gives -1. A window-manager close gives the value of the last button.
int MsgBox(const char *title, const char *line1, const char *line2, const char *button1,
           const char *button2, const char *button3);
void set_value(GtkWidget *button, gpointer record);

struct INPUT_BOX {
    int result;      // 1 OK, -1 CANCEL
    char text[256];  // at most 255 bytes, cut at a character boundary
    GtkWidget *window;
};

extern char BeforeStr[256];

// 1 OK, -1 CANCEL (also a window-manager close); text is in and out.
int InputBox(const char *title, const char *line1, const char *line2, char text[256]);
void set_value_ibox(GtkWidget *widget, gpointer record);
gboolean input_box_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer record);

// File selection: the chosen path (valid until the next call), or null when
// cancelled or closed. save 1 lets the user type a new name.
const char *GetFilename(const char *title, const char *path, int save = 0);
void file_ok_sel(GtkWidget *widget, gpointer data);
void file_cancel_sel(GtkWidget *widget, gpointer data);
void DestroyDialog(GtkWidget *widget, gpointer data);

// 1 with the chosen path in path, 0 when cancelled or when the chosen path
// does not fit 255 bytes (path unchanged).
int read_file_name_get(char path[256]);
int save_file_name_get(char path[256]);

// Bounded copy: at most size - 1 bytes, cut at a UTF-8 character boundary.
void copy_text_bounded(char *dst, const char *src, size_t size);
