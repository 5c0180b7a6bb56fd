#include "editor/dialogs/dialog_loop.h"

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
        g_object_remove_weak_pointer(G_OBJECT(call->window),
                                     reinterpret_cast<gpointer *>(&call->window));
        if (dialog_test_hook != nullptr) dialog_test_hook(call->window, call->kind);
    }
    g_free(call);
    return G_SOURCE_REMOVE;
}

}  // namespace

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
    loop->running = 0;
    gtk_grab_remove(window);
    g_object_unref(window);
}

void dialog_loop_quit(DIALOG_LOOP *loop) {
    if (!loop->running || loop->left) return;
    loop->left = 1;
    gtk_main_quit();
}
