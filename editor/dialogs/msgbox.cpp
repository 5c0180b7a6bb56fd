/*
 * Shows a modal message with up to three buttons and returns the value of the one clicked. The
 * state is on the stack of MsgBox and the signal handlers hold pointers into it, so the window is
 * destroyed before the function returns. A click runs two handlers in the order they were
 * connected: the first stores the answer, the second leaves the loop.
 */
#include "editor/dialogs/dialog_loop.h"
#include "editor/dialogs/dialogs.h"

namespace {

struct MsgBoxState {
    MSGBOX_RESULT result;
    DIALOG_LOOP loop;
    int last_value;
};

void msgbox_quit(GtkWidget *, gpointer data) {
    auto *st = static_cast<MsgBoxState *>(data);
    dialog_loop_quit(&st->loop);
}

gboolean msgbox_delete(GtkWidget *, GdkEvent *, gpointer data) {
    auto *st = static_cast<MsgBoxState *>(data);
    // A close counts as the last button added: with button1 and button2 alone it gives 0. An
    // answer stored before the loop was left stays.
    if (!st->loop.left) st->result.value = st->last_value;
    dialog_loop_quit(&st->loop);
    return TRUE;  // destroyed once, after the loop
}

GtkWidget *add_button(GtkWidget *box, const char *label, int value, MsgBoxState *st) {
    GtkWidget *b = dialog_value_button(box, label, value);
    g_signal_connect(b, "clicked", G_CALLBACK(set_value), &st->result);
    g_signal_connect(b, "clicked", G_CALLBACK(msgbox_quit), st);
    st->last_value = value;
    return b;
}

}  // namespace

void set_value(GtkWidget *button, gpointer record) {
    auto *r = static_cast<MSGBOX_RESULT *>(record);
    r->value = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "value"));
}

int MsgBox(const char *title, const char *line1, const char *line2, const char *button1,
           const char *button2, const char *button3) {
    MsgBoxState st{};
    st.result.value = -1;
    st.last_value = -1;

    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(title, &vbox);
    st.result.window = win;
    g_signal_connect(win, "delete-event", G_CALLBACK(msgbox_delete), &st);

    dialog_add_lines(vbox, line1, line2);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);

    GtkWidget *first = nullptr;
    if (button1 == nullptr && button2 == nullptr && button3 == nullptr) {
        first = add_button(row, "OK", -1, &st);
    } else {
        const char *labels[3] = {button1, button2, button3};
        // Values go by position, not by count: a lone button2 still gives 0.
        const int values[3] = {1, 0, -1};
        for (int i = 0; i < 3; i++) {
            if (labels[i] == nullptr) continue;
            GtkWidget *b = add_button(row, labels[i], values[i], &st);
            // At least one label is set in this branch, so first is not null after the loop.
            if (first == nullptr) first = b;
        }
    }
    gtk_widget_set_can_default(first, TRUE);
    gtk_window_set_default(GTK_WINDOW(win), first);
    gtk_widget_grab_focus(first);

    dialog_center_on_main(win);
    dialog_loop_run(&st.loop, win, "MsgBox");
    gtk_widget_destroy(win);
    return st.result.value;
}
