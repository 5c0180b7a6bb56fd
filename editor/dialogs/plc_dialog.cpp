// "Select Object": three answers and CANCEL, mouse only.
#include "editor/dialogs/plc_dialog.h"

#include "database/i18n.h"
#include "editor/dialogs/dialog_loop.h"

// The four select handlers only store the answer. Ending the dialog is left to plc_quit, which
// plc_button connects after them.
void plc_dlg_point_select(GtkWidget *, int *result) {
    *result = 1;
}
void plc_dlg_line_select(GtkWidget *, int *result) {
    *result = 2;
}
void plc_dlg_circle_select(GtkWidget *, int *result) {
    *result = 3;
}
void plc_dlg_cancel_select(GtkWidget *, int *result) {
    *result = 0;
}

// TRUE stops the event before the window's own key handling, which would otherwise move the focus
// or press the focused button.
gboolean plc_dlg_key_press(GtkWidget *, GdkEventKey *, gpointer) {
    return TRUE;
}

namespace {

void plc_quit(GtkWidget *, gpointer loop) {
    dialog_loop_quit(static_cast<DIALOG_LOOP *>(loop));
}

// The window-manager close: the preset answer (CANCEL) stands; the window
// is destroyed once, after the loop.
gboolean plc_delete(GtkWidget *, GdkEvent *, gpointer loop) {
    dialog_loop_quit(static_cast<DIALOG_LOOP *>(loop));
    return TRUE;
}

GtkWidget *plc_button(GtkWidget *row, const char *label, void (*select)(GtkWidget *, int *),
                      PLC_DIALOG *dlg, DIALOG_LOOP *loop) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, label);
    // GTK runs the handlers in the order of connection, so the answer is in dlg->result before
    // plc_quit ends the loop. Both pointers must stay valid as long as the button exists.
    g_signal_connect(b, "clicked", G_CALLBACK(select), &dlg->result);
    g_signal_connect(b, "clicked", G_CALLBACK(plc_quit), loop);
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, TRUE, 0);
    return b;
}

}  // namespace

// Nothing here presets dlg->result: a window close returns what the caller put in, so it has to be
// 0 beforehand to read as CANCEL.
int plcDialog(PLC_DIALOG *dlg) {
    DIALOG_LOOP loop;
    GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    dlg->window = win;
    gtk_window_set_title(GTK_WINDOW(win), "Select Object");
    gtk_window_set_type_hint(GTK_WINDOW(win), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_MOUSE);
    gtk_window_set_resizable(GTK_WINDOW(win), FALSE);
    // Without a parent the window simply has no owner to stay above.
    if (dlg->parent != nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(dlg->parent));
    g_signal_connect(win, "key-press-event", G_CALLBACK(plc_dlg_key_press), dlg);
    g_signal_connect(win, "delete-event", G_CALLBACK(plc_delete), &loop);

    GtkWidget *vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 5);
    gtk_container_set_border_width(GTK_CONTAINER(vbox), 5);
    gtk_container_add(GTK_CONTAINER(win), vbox);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    plc_button(row, _("POINT"), plc_dlg_point_select, dlg, &loop);
    plc_button(row, _("LINE"), plc_dlg_line_select, dlg, &loop);
    plc_button(row, _("CIRCLE"), plc_dlg_circle_select, dlg, &loop);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row2 = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_pack_start(GTK_BOX(vbox), row2, FALSE, FALSE, 0);
    GtkWidget *cancel = plc_button(row2, "CANCEL", plc_dlg_cancel_select, dlg, &loop);
    gtk_widget_set_size_request(cancel, 80, 20);
    // plc_button packs with expand and fill, which suits the three answers sharing a row. Undone
    // here, so that CANCEL does not stretch over the whole width.
    gtk_box_set_child_packing(GTK_BOX(row2), cancel, FALSE, FALSE, 0, GTK_PACK_START);

    dialog_loop_run(&loop, win, "plcDialog");
    gtk_widget_destroy(win);
    dlg->window = nullptr;
    return dlg->result;
}

