// The nested main loop every modal dialog runs, and the test hook that each
// dialog calls from inside its own loop once it is on screen.
#pragma once

#include <gtk/gtk.h>

// One nested loop. dialog_loop_quit leaves it at most once, whatever road
// (button, Enter, window-manager close, destroy) gets there first.
struct DIALOG_LOOP {
    int running = 0;
    int left = 0;
};

// Shows the window modal (transient for MainWindow when it exists and no
// other parent is set), takes
// the grab, schedules the test hook and runs the loop until it is left.
// The caller destroys the window afterwards. kind names the dialog for tests
// ("MsgBox", "InputBox", "GetFilename", "about", "CulcInputBox", "plcDialog",
// and the setting dialogs by their function names: "EnvSetDialog",
// "LayerSetDialog", "Line_set_dlg", "PrintSetDialog", "SnapDialog",
// "EllipseSetDialog").
void dialog_loop_run(DIALOG_LOOP *loop, GtkWidget *window, const char *kind);
void dialog_loop_quit(DIALOG_LOOP *loop);

// A new dialog window titled `title` (null counts as ""): dialog type hint,
// fixed size, border 5, holding a vertical box (spacing 5) that is returned
// in *vbox.
GtkWidget *dialog_window_new(const char *title, GtkWidget **vbox);

// Packs a label for each of line1 and line2 that is not null into vbox.
void dialog_add_lines(GtkWidget *vbox, const char *line1, const char *line2);

// A button labelled and named `label` carrying `value` as its "value" data,
// packed into the row (expanding, padding 2). The caller connects "clicked".
GtkWidget *dialog_value_button(GtkWidget *row, const char *label, int value);

// Places window centred over MainWindow (x and y each at least 0), or
// centred on the screen without a main window.
void dialog_center_on_main(GtkWidget *window);

// Called with the dialog window and its kind, on an idle call inside the
// dialog's loop. Tests install it; null in the program.
using DialogTestHook = void (*)(GtkWidget *dialog, const char *kind);
extern DialogTestHook dialog_test_hook;
