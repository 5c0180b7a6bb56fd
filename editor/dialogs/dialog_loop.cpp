/*
 * Blocks the caller on a modal dialog by running a nested GTK main loop. The building functions
 * make the window and its contents, dialog_loop_run shows it and waits, and a signal handler
 * releases the wait through dialog_loop_quit. Both sides share the flags in DIALOG_LOOP, so the
 * handler must be given the same record that was passed to dialog_loop_run.
 */
#include "editor/dialogs/dialog_loop.h"

#include <initializer_list>

#include "editor/main_window.h"

DialogTestHook dialog_test_hook = nullptr;

namespace {

struct HookCall {
    GtkWidget *window;
    const char *kind;
};

gboolean run_test_hook(gpointer data) {
    auto *call = static_cast<HookCall *>(data);
    // The dialog may be gone already; the weak pointer is then cleared.
    if (call->window != nullptr) {
        // Must come before g_free: the weak pointer's address lies inside the record, and a window
        // destroyed later would write null into freed memory.
        g_object_remove_weak_pointer(G_OBJECT(call->window),
                                     reinterpret_cast<gpointer *>(&call->window));
        if (dialog_test_hook != nullptr) dialog_test_hook(call->window, call->kind);
    }
    g_free(call);
    return G_SOURCE_REMOVE;
}

}  // namespace

GtkWidget *dialog_window_new(const char *title, GtkWidget **vbox) {
    GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), title != nullptr ? title : "");
    gtk_window_set_type_hint(GTK_WINDOW(win), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(GTK_WINDOW(win), FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(win), 5);
    *vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 5);
    gtk_container_add(GTK_CONTAINER(win), *vbox);
    return win;
}

void dialog_add_lines(GtkWidget *vbox, const char *line1, const char *line2) {
    for (const char *line : {line1, line2}) {
        if (line == nullptr) continue;
        gtk_box_pack_start(GTK_BOX(vbox), gtk_label_new(line), TRUE, TRUE, 0);
    }
}

GtkWidget *dialog_value_button(GtkWidget *row, const char *label, int value) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, label);
    g_object_set_data(G_OBJECT(b), "value", GINT_TO_POINTER(value));
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, TRUE, 2);
    return b;
}

void dialog_center_on_main(GtkWidget *window) {
    if (MainWindow == nullptr) {
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
        return;
    }
    int mx = 0, my = 0, mw = 0, mh = 0;
    gtk_window_get_position(GTK_WINDOW(MainWindow), &mx, &my);
    gtk_window_get_size(GTK_WINDOW(MainWindow), &mw, &mh);
    GtkRequisition req;
    gtk_widget_get_preferred_size(window, nullptr, &req);
    // With the main window at x 100 and 800 wide, a dialog 300 wide goes to 100 + 500 / 2 = 350. A
    // dialog wider than a main window at the left edge gives a negative x, which becomes 0.
    int x = mx + (mw - req.width) / 2;
    int y = my + (mh - req.height) / 2;
    gtk_window_move(GTK_WINDOW(window), x < 0 ? 0 : x, y < 0 ? 0 : y);
}

void dialog_loop_run(DIALOG_LOOP *loop, GtkWidget *window, const char *kind) {
    if (MainWindow != nullptr && window != MainWindow &&
        gtk_window_get_transient_for(GTK_WINDOW(window)) == nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(MainWindow));
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    g_object_ref(window);  // kept while a handler may destroy it inside the loop
    gtk_widget_show_all(window);
    gtk_grab_add(window);
    loop->running = 1;
    loop->left = 0;
    if (dialog_test_hook != nullptr) {
        auto *call = static_cast<HookCall *>(g_malloc(sizeof(HookCall)));
        call->window = window;
        call->kind = kind;
        g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer *>(&call->window));
        g_idle_add(run_test_hook, call);
    }
    gtk_main();
    // From here a late handler, such as one fired while the caller destroys the window, finds
    // nothing to quit.
    loop->running = 0;
    gtk_grab_remove(window);
    g_object_unref(window);
}

void dialog_loop_quit(DIALOG_LOOP *loop) {
    // gtk_main_quit ends the innermost loop, so a second call for the same dialog could end the
    // loop of whoever opened it.
    if (!loop->running || loop->left) return;
    loop->left = 1;
    gtk_main_quit();
}
