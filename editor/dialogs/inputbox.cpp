/*
 * Asks for a line of text in a modal window and returns 1 for OK or Enter, -1 for CANCEL or a
 * window close. The handlers copy the entry into box.text before they end the loop, and the window
 * is destroyed only afterwards. The text goes back to the caller and into BeforeStr whatever the
 * result, and BeforeStr is offered again when a later caller passes an empty string.
 */
#include <cstring>

#include "editor/dialogs/dialog_loop.h"
#include "editor/dialogs/dialogs.h"

char BeforeStr[256] = "";

namespace {

// Some handlers are connected with the address of this struct and set_value_ibox with that of its
// box member; each cast must match the pointer given at the connection.
struct InputBoxState {
    INPUT_BOX box;
    DIALOG_LOOP loop;
};

void ibox_quit(GtkWidget *, gpointer data) {
    auto *st = static_cast<InputBoxState *>(data);
    dialog_loop_quit(&st->loop);
}

// Finds the entry through the data attached to the window, so InputBox must attach "TextEntry"
// before the loop starts.
void take_entry_text(INPUT_BOX *box) {
    GtkWidget *entry =
        static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(box->window), "TextEntry"));
    copy_text_bounded(box->text, gtk_entry_get_text(GTK_ENTRY(entry)), sizeof box->text);
}

gboolean ibox_delete(GtkWidget *, GdkEvent *, gpointer data) {
    auto *st = static_cast<InputBoxState *>(data);
    if (!st->loop.left) {
        st->box.result = -1;
        take_entry_text(&st->box);
    }
    dialog_loop_quit(&st->loop);
    return TRUE;
}

}  // namespace

// The size includes the terminator, and 0 writes nothing. With size 4 and "abé", which is 4 bytes
// long, n drops to 3, lands on the second byte of "é", steps back to 2 and copies "ab". The
// buffers must not overlap.
void copy_text_bounded(char *dst, const char *src, size_t size) {
    if (size == 0) return;
    size_t n = std::strlen(src);
    if (n >= size) {
        n = size - 1;
        // Step back over UTF-8 continuation bytes so no character is split.
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) n--;
    }
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Serves both buttons and the entry: the result is the number attached to whichever widget sent
// the signal.
void set_value_ibox(GtkWidget *widget, gpointer record) {
    auto *box = static_cast<INPUT_BOX *>(record);
    box->result = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "value"));
    take_entry_text(box);
}

// Handles the keypad Enter at window level, wherever the focus is. Returning TRUE keeps the key
// from also reaching the entry and activating it.
gboolean input_box_key_press_event(GtkWidget *, GdkEventKey *event, gpointer record) {
    if (event->keyval != GDK_KEY_KP_Enter) return FALSE;
    auto *st = static_cast<InputBoxState *>(record);
    if (!st->loop.left) {
        st->box.result = 1;
        take_entry_text(&st->box);
    }
    dialog_loop_quit(&st->loop);
    return TRUE;
}

int InputBox(const char *title, const char *line1, const char *line2, char text[256]) {
    InputBoxState st{};
    st.box.result = -1;
    // An empty text from the caller is replaced in place by the last text typed in any input box.
    if (text[0] == '\0') copy_text_bounded(text, BeforeStr, 256);
    copy_text_bounded(st.box.text, text, sizeof st.box.text);

    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(title, &vbox);
    st.box.window = win;
    g_signal_connect(win, "delete-event", G_CALLBACK(ibox_delete), &st);
    g_signal_connect(win, "key-press-event", G_CALLBACK(input_box_key_press_event), &st);

    dialog_add_lines(vbox, line1, line2);
    GtkWidget *entry = gtk_entry_new();
    gtk_widget_set_name(entry, "TextEntry");
    gtk_entry_set_text(GTK_ENTRY(entry), st.box.text);
    g_object_set_data(G_OBJECT(win), "TextEntry", entry);
    // Gives the entry the same value as the OK button, so Enter counts as OK.
    g_object_set_data(G_OBJECT(entry), "value", GINT_TO_POINTER(1));
    g_signal_connect(entry, "activate", G_CALLBACK(set_value_ibox), &st.box);
    g_signal_connect(entry, "activate", G_CALLBACK(ibox_quit), &st);
    gtk_box_pack_start(GTK_BOX(vbox), entry, FALSE, FALSE, 0);

    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    const char *labels[2] = {"CANCEL", "OK"};
    const int values[2] = {-1, 1};
    for (int i = 0; i < 2; i++) {
        GtkWidget *b = dialog_value_button(row, labels[i], values[i]);
        // The value handler is connected first because the result and text must be stored before
        // the loop is told to end.
        g_signal_connect(b, "clicked", G_CALLBACK(set_value_ibox), &st.box);
        g_signal_connect(b, "clicked", G_CALLBACK(ibox_quit), &st);
    }

    gtk_widget_grab_focus(entry);
    // With all the text selected, typing replaces the proposal at once.
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    dialog_center_on_main(win);
    dialog_loop_run(&st.loop, win, "InputBox");
    gtk_widget_destroy(win);

    copy_text_bounded(BeforeStr, st.box.text, sizeof BeforeStr);
    copy_text_bounded(text, st.box.text, 256);
    return st.box.result;
}
