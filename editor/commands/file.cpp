// Open, save, save as, end, print, help, new window and the version box.
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/paths.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/postscript.h"
#include "display/repaint.h"
#include "editor/commands.h"
#include "editor/dialogs/dialogs.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "editor/spawn.h"
#include "exchange/dvk.h"
#include "exchange/dxf.h"
#include "exchange/iges.h"

std::string help_folder = DRAVIK_DOC_DIR;
std::string dravik_executable;

namespace {

bool ends_with(const char *name, size_t n, const char *ext) {
    const size_t e = std::strlen(ext);
    return n >= e && std::strcmp(name + n - e, ext) == 0;
}

// Draws the main window now, so a progress text is seen before a long read.
void show_now() {
    if (MainWindow == nullptr) return;
    GdkWindow *gw = gtk_widget_get_window(MainWindow);
    if (gw == nullptr) return;
    gtk_widget_queue_draw(MainWindow);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gw, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gdk_window_get_display(gw));
}

// "<current drawing directory>/<name>" into path when it fits, else name.
void in_current_path(char path[256], const char *name) {
    gchar *p = g_strdup_printf("%s/%s", dravik_user.CurrentPath, name);
    if (path_copy(path, 256, p) == 0) path_copy(path, 256, name);
    g_free(p);
}

// Writes the drawing to path by its extension: 1 written; 0 not written
// (the box is shown).
int write_by_extension(const char *path) {
    int written = 0;
    switch (file_kind(path)) {
        case FILE_KIND_DVK:
            written = dvkFileSave(path);
            break;
        case FILE_KIND_DXF:
            written = DxfFileSave(path);
            break;
        case FILE_KIND_IGES:
            written = igesFileSave(path);
            break;
        case FILE_KIND_NONE:
            break;
    }
    if (written == 1) return 1;
    hook_MsgBox("Dravik", _("The file could not be written."), path, "OK", nullptr, nullptr);
    return 0;
}

// After a write that succeeded: the journal is cleared, Undo and Redo go
// off, the path is the current file and the title shows it.
void saved_as(const char *path) {
    if (path != NowFile) path_copy(NowFile, sizeof NowFile, path);
    undo_list_all_free();
    SetTitle(NowFile);
    undo_buttun(0);
    redo_buttun(0);
}

// A template run with its path: the echo on standard output, then the
// spawn. 1 when it started.
int run_template(const char *templ, const char *path, bool add_path) {
    gchar **argv = command_argv(templ, path, add_path);
    if (argv == nullptr) return 0;
    diag_printf("%s\n", command_echo(argv).c_str());
    int ok = spawn_argv(argv);
    g_strfreev(argv);
    return ok;
}

}  // namespace

FILE_KIND file_kind(const char *path) {
    if (path == nullptr) return FILE_KIND_NONE;
    const char *name = getFileName(path);
    const size_t n = std::strlen(name);
    if (ends_with(name, n, ".dvk") || ends_with(name, n, ".DVK")) return FILE_KIND_DVK;
    if (ends_with(name, n, ".igs") || ends_with(name, n, ".IGS")) return FILE_KIND_IGES;
    if (ends_with(name, n, ".dxf") || ends_with(name, n, ".DXF")) return FILE_KIND_DXF;
    return FILE_KIND_NONE;
}

void find_executable(const char *argv0) {
    gchar *self = g_file_read_link("/proc/self/exe", nullptr);
    if (self == nullptr && argv0 != nullptr) {
        self = std::strchr(argv0, '/') != nullptr ? g_canonicalize_filename(argv0, nullptr)
                                                  : g_find_program_in_path(argv0);
    }
    dravik_executable = self != nullptr ? self : "dravik";
    g_free(self);
}

int save_question() {
    if (Undo_index == 0) return 1;
    int r = hook_MsgBox("Dravik", _("A drawing is changed!"), _("Does it save?"), "Yes", "No",
                        "Cancel");
    if (r == -1) return 0;
    if (r == 1) return cmd_save() == 1 ? 1 : 0;
    return 1;
}

int cmd_save() {
    if (write_by_extension(NowFile) != 1) return 0;
    saved_as(NowFile);
    return 1;
}

int cmd_rename() {
    if (!save_question()) return 0;
    char path[256];
    path_copy(path, sizeof path, NowFile);
    if (save_file_name_get(path) != 1) return 0;
    if (write_by_extension(path) != 1) return 0;
    saved_as(path);
    return 1;
}

int cmd_open() {
    if (!save_question()) return 0;
    char path[256];
    char untitled[256];
    in_current_path(untitled, "NoName.dxf");
    if (std::strcmp(NowFile, untitled) == 0) {
        gchar *dir = g_strdup_printf("%s/", dravik_user.CurrentPath);
        if (path_copy(path, sizeof path, dir) == 0) path[0] = '\0';
        g_free(dir);
    } else {
        path_copy(path, sizeof path, NowFile);
    }
    if (read_file_name_get(path) != 1) return 0;

    const FILE_KIND kind = file_kind(path);
    // Nothing may refer to the old entities: no choice, no pending pick,
    // no selection.
    if (OnlyOne_mode == 210) OnlyOne(0);
    cmd_all_cancel();
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    Already = 0;

    if (kind == FILE_KIND_DVK) {
        StatusMsg("Reading DVK       ■□□□□□□");
        show_now();
        // The reader puts its lists in place only when the whole file was
        // read; a broken file leaves the drawing, the journal and the name.
        if (dvkFileOpen(path) != 1) return 0;
        insert_list_all_free(&insert_list_info);
        block_list_all_free(&block_list_info);
        undo_list_all_free();
    } else if (kind == FILE_KIND_DXF) {
        StatusMsg("Reading DXF       ■□□□□□□");
        show_now();
        // The entity lists and blocks are replaced only by a whole read.
        if (DxfFileOpenReplace(path) == 0) return 0;
        undo_list_all_free();
    }
    path_copy(NowFile, sizeof NowFile, path);
    SetTitle(NowFile);
    undo_buttun(0);
    redo_buttun(0);
    gchar *msg = g_strdup_printf(_("Reading OK! display Now. [%d]"), 1);
    StatusMsg(msg);
    g_free(msg);
    show_now();
    SetMag(Mag);
    StatusMsg(_("display OK!"));
    return 1;
}

int cmd_end() {
    if (!save_question()) return 0;
    ending();
    std::fflush(stdout);
    std::exit(0);
}

int cmd_print() {
    char path[256];
    in_current_path(path, "NoName.ps");
    if (save_file_name_get(path) != 1) return 0;
    if (PostScript(path) != 1) return 0;
    run_template(dravik_user.PrintCommand, path, false);
    return 1;
}

const char *help_language() {
    const char *v = std::getenv("LANGUAGE");
    if (v == nullptr || *v == '\0') v = std::getenv("LANG");
    if (v != nullptr && std::strstr(v, "de") != nullptr && std::strstr(v, "ja") == nullptr)
        return "de";
    return "ja";
}

int cmd_help() {
    const std::string page = help_folder + "/" + help_language() + "/index.html";
    FILE *fp = std::fopen(page.c_str(), "r");
    if (fp == nullptr) {
        hook_MsgBox("Dravik", _("Can't Find Help File."), page.c_str(), "OK", nullptr, nullptr);
        return 0;
    }
    std::fclose(fp);
    if (run_template(dravik_user.BrowserCommand, page.c_str(), true) != 1) {
        hook_MsgBox("Dravik", _("Can't Open Browser."), _("The path setting will be how."), "OK",
                    nullptr, nullptr);
        return 0;
    }
    return 1;
}

int cmd_New() {
    if (dravik_executable.empty()) find_executable(nullptr);
    std::string exe = dravik_executable;
    char *argv[] = {exe.data(), nullptr};
    return spawn_argv(argv);
}

int cmd_version() {
    return about(MainWindow);
}
