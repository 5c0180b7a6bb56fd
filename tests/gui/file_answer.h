// Answers for the file selection and a scripted message box.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/gui/gui_harness.h"

// The next file selection chooses path and presses OK (a save selection
// gets the folder and the name typed; the selector drops an OK pressed while
// it still loads the folder, so OK is pressed until it closes). What it
// proposed goes to *proposed (the file name of a save selection, the folder
// of a read selection) when given.
inline void answer_file(const std::string &path, std::string *proposed = nullptr) {
    gui_expect_dialog("GetFilename", [path, proposed](GtkWidget *d) {
        GtkFileChooser *fc = GTK_FILE_CHOOSER(d);
        const bool save = gtk_file_chooser_get_action(fc) == GTK_FILE_CHOOSER_ACTION_SAVE;
        if (proposed != nullptr) {
            gchar *p = nullptr;
            if (save) {
                p = gtk_file_chooser_get_current_name(fc);
            } else {
                gui_pump_until([&] {
                    g_free(p);
                    p = gtk_file_chooser_get_current_folder(fc);
                    return p != nullptr;
                });
            }
            *proposed = p != nullptr ? p : "";
            g_free(p);
        }
        gchar *dir = g_path_get_dirname(path.c_str());
        gchar *base = g_path_get_basename(path.c_str());
        if (save) {
            gtk_file_chooser_set_current_folder(fc, dir);
            gtk_file_chooser_set_current_name(fc, base);
        } else {
            gtk_file_chooser_select_filename(fc, path.c_str());
            gui_pump_until([&] {
                gchar *f = gtk_file_chooser_get_filename(fc);
                bool same = f != nullptr && path == f;
                g_free(f);
                return same;
            });
        }
        g_free(dir);
        g_free(base);
        bool gone = false;
        g_signal_connect(d, "destroy", G_CALLBACK(+[](GtkWidget *, gpointer flag) {
                             *static_cast<bool *>(flag) = true;
                         }),
                         &gone);
        for (int i = 0; i < 20 && !gone; i++) {
            gui_click(d, "OK");
            gui_pump_until([&] { return gone; }, 250);
        }
    });
}

// The next file selection is cancelled.
inline void cancel_file() {
    gui_expect_dialog("GetFilename", [](GtkWidget *d) { gui_click(d, "Cancel"); });
}

// A message-box hook that records every box and gives queued answers (1, 0
// or -1; 1 when none is queued).
struct BoxSeen {
    std::string title, line1, line2;
};
inline std::vector<BoxSeen> &boxes_seen() {
    static std::vector<BoxSeen> v;
    return v;
}
inline std::deque<int> &box_answers() {
    static std::deque<int> q;
    return q;
}
inline int scripted_msgbox(const char *t, const char *l1, const char *l2, const char *,
                           const char *, const char *) {
    boxes_seen().push_back(BoxSeen{t ? t : "", l1 ? l1 : "", l2 ? l2 : ""});
    if (box_answers().empty()) return 1;
    int a = box_answers().front();
    box_answers().pop_front();
    return a;
}
