/*
 * Runs a modal file chooser and hands back the chosen path, which the read and save wrappers copy
 * into a 256-byte buffer. A response sets or clears file_result and destroys the chooser; the
 * "destroy" signal then ends the loop, and GetFilename returns what file_result holds. That one
 * string is shared by all calls, so each call frees the path returned by the one before.
 */
#include <cstring>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "editor/dialogs/dialog_loop.h"
#include "editor/dialogs/dialogs.h"

namespace {

// Lives on the stack of GetFilename, so the handlers may use it only while that call is running.
struct FileSelState {
    GtkWidget *selector;
    DIALOG_LOOP loop;
};

char *file_result = nullptr;  // heap copy of the last chosen path

void filesel_response(GtkDialog *dialog, gint response, gpointer data) {
    if (response == GTK_RESPONSE_ACCEPT)
        file_ok_sel(GTK_WIDGET(dialog), data);
    else
        file_cancel_sel(GTK_WIDGET(dialog), data);  // Cancel and window-manager close
}

}  // namespace

// Accepts only a file. With no name, or with a folder, it returns without destroying the chooser,
// so the loop goes on.
void file_ok_sel(GtkWidget *, gpointer data) {
    auto *st = static_cast<FileSelState *>(data);
    gchar *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(st->selector));
    if (name == nullptr) return;
    size_t n = std::strlen(name);
    // The test for length 0 must come first, as name[n - 1] would otherwise read before the
    // string.
    if (n == 0 || name[n - 1] == '/' || g_file_test(name, G_FILE_TEST_IS_DIR)) {
        // A folder: go into it and keep the selector open.
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(st->selector), name);
        g_free(name);
        return;
    }
    g_free(file_result);
    // Takes over the string allocated by GTK, so it is not freed here; the next call or a cancel
    // does that.
    file_result = name;
    // Destroying the chooser is what ends the loop, by way of DestroyDialog.
    gtk_widget_destroy(st->selector);
}

void file_cancel_sel(GtkWidget *, gpointer data) {
    auto *st = static_cast<FileSelState *>(data);
    g_free(file_result);
    file_result = nullptr;
    gtk_widget_destroy(st->selector);
}

void DestroyDialog(GtkWidget *widget, gpointer data) {
    auto *st = static_cast<FileSelState *>(data);
    gtk_grab_remove(widget);
    dialog_loop_quit(&st->loop);
}

// The returned path stays owned by this code: callers must not free it, and must copy it before
// the next call. Null means that nothing was chosen.
const char *GetFilename(const char *title, const char *path, int save) {
    g_free(file_result);
    file_result = nullptr;

    FileSelState st{};
    GtkFileChooserAction action =
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    // Created without buttons, so that they can be added below one at a time and given widget
    // names.
    GtkWidget *sel = gtk_file_chooser_dialog_new(title, nullptr, action, nullptr, nullptr);
    st.selector = sel;
    GtkWidget *cancel = gtk_dialog_add_button(GTK_DIALOG(sel), "Cancel", GTK_RESPONSE_CANCEL);
    gtk_widget_set_name(cancel, "Cancel");
    GtkWidget *ok = gtk_dialog_add_button(GTK_DIALOG(sel), "OK", GTK_RESPONSE_ACCEPT);
    gtk_widget_set_name(ok, "OK");
    gtk_dialog_set_default_response(GTK_DIALOG(sel), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(sel), FALSE);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(sel), TRUE);

    if (path != nullptr && path[0] != '\0') {
        // A path ending in "/" names a folder and proposes no file name.
        const bool folder = path[std::strlen(path) - 1] == '/';
        // For "/a/b.txt" this gives "/a" and "b.txt"; for "/a/" the folder is "/a/" and the name
        // is empty.
        gchar *dir = folder ? g_strdup(path) : g_path_get_dirname(path);
        gchar *base = folder ? g_strdup("") : g_path_get_basename(path);
        if (g_file_test(dir, G_FILE_TEST_IS_DIR))
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(sel), dir);
        // Saving may propose a file that does not exist yet, so only the bare name is set, and "."
        // or a lone separator is no such name. Opening preselects only an existing regular file.
        if (save) {
            if (base[0] != '\0' && std::strcmp(base, ".") != 0 &&
                std::strcmp(base, G_DIR_SEPARATOR_S) != 0)
                gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(sel), base);
        } else if (g_file_test(path, G_FILE_TEST_IS_REGULAR)) {
            gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(sel), path);
        }
        g_free(dir);
        g_free(base);
    }

    g_signal_connect(sel, "response", G_CALLBACK(filesel_response), &st);
    g_signal_connect(sel, "destroy", G_CALLBACK(DestroyDialog), &st);
    gtk_window_set_position(GTK_WINDOW(sel), GTK_WIN_POS_CENTER);
    dialog_loop_run(&st.loop, sel, "GetFilename");
    return file_result;
}

namespace {

// The buffer is both the starting path and the result. It is left unchanged on a cancel or an
// overlong path, and both return 0.
int file_name_get(char path[256], const char *title, int save) {
    const char *r = GetFilename(title, path, save);
    if (r == nullptr) return 0;
    // 255 bytes plus the terminator just fill the buffer, which makes the strcpy below fit.
    if (std::strlen(r) > 255) {
        diag_printf("The path is too long. [%s]\n", r);
        // A file name need not be valid UTF-8, which GTK needs for display, so the message shows a
        // converted copy.
        gchar *shown = g_filename_display_name(r);
        hook_MsgBox("Dravik ERROR", _("The path is too long."), shown, "OK", nullptr, nullptr);
        g_free(shown);
        return 0;
    }
    std::strcpy(path, r);
    return 1;
}

}  // namespace

int read_file_name_get(char path[256]) {
    return file_name_get(path, _("Read"), 0);
}
int save_file_name_get(char path[256]) {
    return file_name_get(path, _("Save"), 1);
}
