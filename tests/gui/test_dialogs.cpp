// The shared modal dialogues, the about box and the save question of the
// window close, answered through their real buttons and entries.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "database/diag.h"
#include "database/undo.h"
#include "editor/dialogs/dialogs.h"
#include "editor/main_window.h"
#include "tests/call_record.h"
#include "tests/gui/gui_harness.h"

namespace {

// Opens each dialogue through the function the program itself calls and answers it from a lambda
// queued beforehand, since that function returns only once the dialogue is done. The lambda reads
// titles, labels and buttons while the widgets exist and copies them out; results and text buffers
// are checked after the return. The counter destroyed shows that a window goes away exactly once.
// The save question is reached in another way, by closing the main window with Undo_index set, so
// that test may stop and restart the program between its cases.
class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_start();
        recorded_calls_clear();
    }
    // A non-zero Undo_index makes closing the main window ask about saving, and no answer is
    // queued for that here, so it is zeroed before gui_stop. The toolkit messages are read last to
    // include those of the shutdown.
    void TearDown() override {
        Undo_index = 0;
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

// Counts how often a dialog window is destroyed.
int destroyed = 0;
// Must be called while the dialog is open, with destroyed set to 0 beforehand. The unary plus
// turns the lambda into a plain function pointer, as G_CALLBACK needs; such a lambda can capture
// nothing, which is why the counter is not a local.
void count_destroy(GtkWidget *dialog) {
    g_signal_connect(dialog, "destroy", G_CALLBACK(+[](GtkWidget *, gpointer) { destroyed++; }),
                     nullptr);
}

// Keeps the order in which gui_buttons gives them, so the tests also check how the buttons are
// arranged.
std::vector<std::string> button_labels(GtkWidget *d) {
    std::vector<std::string> out;
    for (GtkWidget *b : gui_buttons(d)) out.push_back(gtk_button_get_label(GTK_BUTTON(b)));
    return out;
}

// Texts of the labels outside the buttons, in order.
void collect_lines(GtkWidget *w, std::vector<std::string> *out) {
    // Leaves before the children are visited, since a button's caption can be a label of its own.
    if (GTK_IS_BUTTON(w)) return;
    if (GTK_IS_LABEL(w)) out->push_back(gtk_label_get_text(GTK_LABEL(w)));
    if (!GTK_IS_CONTAINER(w)) return;
    GList *children = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList *c = children; c != nullptr; c = c->next) collect_lines(GTK_WIDGET(c->data), out);
    // Frees the list nodes only; the widgets belong to the container.
    g_list_free(children);
}
std::vector<std::string> dialog_lines(GtkWidget *d) {
    std::vector<std::string> out;
    collect_lines(d, &out);
    return out;
}

TEST_F(Dialogs, MsgBoxLeavesOutNullLines) {
    struct Case {
        const char *line1, *line2;
        std::vector<std::string> shown;
    };
    // A null first line leaves no gap: the second is then the only label. With both null the box
    // has just its button.
    const Case cases[] = {
        {"first", "second", {"first", "second"}},
        {"first", nullptr, {"first"}},
        {nullptr, "second", {"second"}},
        {nullptr, nullptr, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> shown;
        gui_expect_dialog("MsgBox", [&](GtkWidget *d) {
            shown = dialog_lines(d);
            gui_click(d, "OK");
        });
        EXPECT_EQ(MsgBox("Dravik", c.line1, c.line2, "OK", nullptr, nullptr), 1);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Dialogs, MsgBoxButtons) {
    struct Case {
        const char *b1, *b2, *b3;
        std::vector<std::string> shown;
        const char *press;  // null: closed by the window manager
        int result;
    };
    // The result goes by place, not by caption: 1 for the first button, 0 for the second, -1 for
    // the third. A window close counts as the last button given, so a lone OK yields 1 and Save
    // with Keep yields 0. With no captions at all an OK is shown, but it yields -1 whichever way
    // the box is left.
    const Case cases[] = {
        {"Yes", "No", "Cancel", {"Yes", "No", "Cancel"}, "Yes", 1},
        {"Yes", "No", "Cancel", {"Yes", "No", "Cancel"}, "No", 0},
        {"Yes", "No", "Cancel", {"Yes", "No", "Cancel"}, "Cancel", -1},
        {"Yes", "No", "Cancel", {"Yes", "No", "Cancel"}, nullptr, -1},
        {nullptr, nullptr, "Close", {"Close"}, "Close", -1},
        {"OK", nullptr, nullptr, {"OK"}, nullptr, 1},
        {"Save", nullptr, "Drop", {"Save", "Drop"}, "Save", 1},
        {"Save", nullptr, "Drop", {"Save", "Drop"}, "Drop", -1},
        {"Save", "Keep", nullptr, {"Save", "Keep"}, nullptr, 0},
        {nullptr, nullptr, nullptr, {"OK"}, "OK", -1},
        {nullptr, nullptr, nullptr, {"OK"}, nullptr, -1},
    };
    for (const Case &c : cases) {
        // A null press cannot be made into a std::string, so the window close gets a text of its
        // own in the trace.
        SCOPED_TRACE(std::string(c.press != nullptr ? c.press : "(window close)"));
        destroyed = 0;
        std::vector<std::string> shown;
        std::string title;
        gui_expect_dialog("MsgBox", [&](GtkWidget *d) {
            count_destroy(d);
            shown = button_labels(d);
            title = gtk_window_get_title(GTK_WINDOW(d));
            EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(d)));
            EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(d)), GTK_WINDOW(MainWindow));
            if (c.press != nullptr)
                gui_click(d, c.press);
            else
                gui_wm_close(d);
        });
        EXPECT_EQ(MsgBox("Dravik", "line one", nullptr, c.b1, c.b2, c.b3), c.result);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(title, "Dravik");
        // Gives pending events time to run, so that a second or late destroy would be counted
        // before the check.
        gui_pump(10);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_NE(MainWindow, nullptr);  // the program keeps running
}

TEST_F(Dialogs, InputBoxRemembersTheLastText) {
    // BeforeStr lives on between boxes, so it is emptied to keep earlier tests out of this one.
    BeforeStr[0] = '\0';
    char text[256] = "12.5";
    gui_expect_dialog("InputBox", [](GtkWidget *d) {
        GtkWidget *e = gui_find(d, "TextEntry");
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(e)), "12.5");
        gtk_entry_set_text(GTK_ENTRY(e), "25");
        gui_click(d, "OK");
    });
    EXPECT_EQ(InputBox("Length", "Basic length", nullptr, text), 1);
    EXPECT_STREQ(text, "25");
    EXPECT_STREQ(BeforeStr, "25");

    // An empty text shows the last one, fully selected; CANCEL still hands
    // back what the entry holds.
    char again[256] = "";
    gui_expect_dialog("InputBox", [](GtkWidget *d) {
        GtkWidget *e = gui_find(d, "TextEntry");
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(e)), "25");
        // Starting from -1 shows that the call has really filled in both ends; 0 to 2 covers the
        // two characters of "25".
        int start = -1, end = -1;
        EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(e), &start, &end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2);
        // With the focus in the entry and its text selected, the first typed key replaces the old
        // text.
        EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(d)), e);
        gtk_entry_set_text(GTK_ENTRY(e), "7");
        gui_click(d, "CANCEL");
    });
    EXPECT_EQ(InputBox("Length", nullptr, nullptr, again), -1);
    EXPECT_STREQ(again, "7");
    // CANCEL updates the remembered text too: only the return value tells it from OK.
    EXPECT_STREQ(BeforeStr, "7");
}

TEST_F(Dialogs, InputBoxConfirmingRoads) {
    struct Case {
        const char *road;
        int result;
    };
    // "Return" activates the entry directly, while "Return key" sends the key through the dialog
    // window; both have to confirm once.
    const Case cases[] = {{"KP_Enter", 1}, {"Return", 1}, {"Return key", 1}, {"window close", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        destroyed = 0;
        int activations = 0;  // the entry's own confirmations
        char text[256] = "3";
        gui_expect_dialog("InputBox", [&](GtkWidget *d) {
            count_destroy(d);
            GtkWidget *e = gui_find(d, "TextEntry");
            // The swapped form passes the user data as the first argument, so the lambda gets the
            // counter and not the entry.
            g_signal_connect_swapped(e, "activate",
                                     G_CALLBACK(+[](gpointer n) { ++*static_cast<int *>(n); }),
                                     &activations);
            gtk_entry_set_text(GTK_ENTRY(e), "4.5");
            if (std::strcmp(c.road, "KP_Enter") == 0)
                gui_send_key(d, GDK_KEY_KP_Enter);
            else if (std::strcmp(c.road, "Return") == 0)
                gtk_widget_activate(e);
            else if (std::strcmp(c.road, "Return key") == 0)
                gui_send_key(d, GDK_KEY_Return);
            else
                gui_wm_close(d);
        });
        EXPECT_EQ(InputBox("Value", nullptr, nullptr, text), c.result);
        // Holds for the window close as well: it returns -1, yet the buffer gets the 4.5 from the
        // entry.
        EXPECT_STREQ(text, "4.5");
        // Keypad Enter confirms in the dialog's key handler only; Return
        // through the entry, once.
        EXPECT_EQ(activations,
                  std::strcmp(c.road, "KP_Enter") == 0 || std::strcmp(c.road, "window close") == 0
                      ? 0
                      : 1);
        gui_pump(10);
        EXPECT_EQ(destroyed, 1);
    }
    // Typing other keys goes to the entry and does not confirm.
    char text[256] = "";
    gui_expect_dialog("InputBox", [](GtkWidget *d) {
        GtkWidget *e = gui_find(d, "TextEntry");
        gtk_entry_set_text(GTK_ENTRY(e), "");
        gui_send_key(d, GDK_KEY_8);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(e)), "8");
        gui_click(d, "OK");
    });
    EXPECT_EQ(InputBox("Value", nullptr, nullptr, text), 1);
    EXPECT_STREQ(text, "8");
}

TEST_F(Dialogs, InputBoxKeepsTextWithin255Bytes) {
    char text[256] = "x";
    // The text is cut by bytes but only between characters: 1 + 127 * 2 = 255, which with the
    // closing null fills the 256 bytes of the buffer.
    gui_expect_dialog("InputBox", [](GtkWidget *d) {
        std::string longtext = "a";
        for (int i = 0; i < 200; i++) longtext += "\xc3\xa4";  // 401 bytes
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), longtext.c_str());
        gui_click(d, "OK");
    });
    EXPECT_EQ(InputBox("Value", nullptr, nullptr, text), 1);
    EXPECT_EQ(std::strlen(text), 255u);  // "a" and 127 whole characters
    EXPECT_TRUE(g_utf8_validate(text, -1, nullptr));
}

// Waits inside the selector's loop until it shows path as its choice.
void choose(GtkWidget *d, const std::string &path) {
    GtkFileChooser *fc = GTK_FILE_CHOOSER(d);
    // The choice takes effect only after the chooser has loaded the folder, so a click on OK
    // straight after this call could come too early.
    gtk_file_chooser_select_filename(fc, path.c_str());
    EXPECT_TRUE(gui_pump_until([&] {
        // Returns a new string, or null as long as nothing is chosen; g_free accepts both.
        gchar *f = gtk_file_chooser_get_filename(fc);
        bool same = f != nullptr && path == f;
        g_free(f);
        return same;
    })) << path;
}

TEST_F(Dialogs, FileSelection) {
    const std::string dir = gui_home() + "/drawings";
    const std::string file = dir + "/plan.dvk";
    g_mkdir_with_parents((dir + "/sub").c_str(), 0755);
    std::ofstream(file) << "x";

    // A file.
    char path[256] = "";
    // The trailing slash makes the path name a folder, where the selector starts without a file.
    std::snprintf(path, sizeof path, "%s/", dir.c_str());
    gui_expect_dialog("GetFilename", [&](GtkWidget *d) {
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Read");
        choose(d, file);
        gui_click(d, "OK");
    });
    EXPECT_EQ(read_file_name_get(path), 1);
    EXPECT_EQ(std::string(path), file);

    // A folder keeps the selector open; then Cancel.
    bool stayed = false;
    destroyed = 0;
    gui_expect_dialog("GetFilename", [&](GtkWidget *d) {
        count_destroy(d);
        choose(d, dir + "/sub");
        gui_click(d, "OK");
        gui_pump(100);
        // Read inside the lambda, before Cancel destroys the window. The pump before it gives the
        // selector time to close, if OK on a folder were to do that.
        stayed = gtk_widget_get_visible(d) && destroyed == 0;
        gui_click(d, "Cancel");
    });
    // The file selectors return 0 for a cancel, not the -1 of the other boxes.
    EXPECT_EQ(read_file_name_get(path), 0);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(std::string(path), file);  // unchanged
    EXPECT_EQ(destroyed, 1);

    // The window manager's close is a cancel. A path naming a folder
    // proposes no file name.
    std::snprintf(path, sizeof path, "%s/", dir.c_str());
    // The question mark can only be replaced by the lambda, so the empty text found later was
    // really read from the chooser.
    std::string proposed = "?";
    destroyed = 0;
    gui_expect_dialog("GetFilename", [&](GtkWidget *d) {
        count_destroy(d);
        gchar *name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(d));
        proposed = name != nullptr ? name : "";
        g_free(name);
        gui_wm_close(d);
    });
    EXPECT_EQ(save_file_name_get(path), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(std::string(path), dir + "/");

    // Saving under a typed name.
    gui_expect_dialog("GetFilename", [&](GtkWidget *d) {
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Save");
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(d), "new.dvk");
        // The selector drops an OK pressed while it still loads the folder;
        // press again until it takes it.
        destroyed = 0;
        count_destroy(d);
        // The condition is tested before each click, so no click goes to a window that is already
        // destroyed. It tries at most 20 times, and each wait ends early once the window is gone.
        for (int i = 0; i < 20 && destroyed == 0; i++) {
            gui_click(d, "OK");
            gui_pump_until([] { return destroyed > 0; }, 250);
        }
    });
    EXPECT_EQ(save_file_name_get(path), 1);
    EXPECT_EQ(std::string(path), dir + "/new.dvk");
}

TEST_F(Dialogs, AboutBox) {
    // Runs once with the button and once with the window close; both return 0.
    for (bool by_wm : {false, true}) {
        destroyed = 0;
        bool logo = false;
        gui_expect_dialog("about", [&](GtkWidget *d) {
            count_destroy(d);
            GtkWidget *img = gui_find(d, "logo");
            // The null checks turn a missing logo into a failed expectation instead of a call on a
            // null widget.
            GdkPixbuf *pb = img != nullptr ? gtk_image_get_pixbuf(GTK_IMAGE(img)) : nullptr;
            logo =
                pb != nullptr && gdk_pixbuf_get_width(pb) == 32 && gdk_pixbuf_get_height(pb) == 32;
            EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(d)), gui_find(d, "OK"));
            if (by_wm)
                gui_wm_close(d);
            else
                gui_click(d, "OK");
        });
        EXPECT_EQ(about(MainWindow), 0);
        EXPECT_TRUE(logo);
        gui_pump(10);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(Dialogs, SaveQuestionOfTheWindowClose) {
    struct Case {
        int actions;         // Undo_index
        const char *answer;  // null: no question expected
        const char *file;    // NowFile in the scratch home; "plan.txt" is not written
        bool closes;
        bool written;
    };
    // With no actions the window closes unasked. Cancel keeps it open, No closes it without
    // writing, and Yes writes first. When the writing fails, as for plan.txt, the window stays
    // open so that the drawing is not lost.
    const Case cases[] = {
        {0, nullptr, "a.dvk", true, false}, {2, "Cancel", "a.dvk", false, false},
        {2, "No", "a.dvk", true, false},    {2, "Yes", "a.dvk", true, true},
        {2, "Yes", "plan.txt", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.answer != nullptr ? c.answer : "no actions") + " " + c.file);
        // A case that closed the window has also stopped the program, so the next one starts it
        // again; after a case that kept it open, the running one is used.
        if (MainWindow == nullptr) gui_start();
        const std::string path = gui_home() + "/" + c.file;
        // Several cases share the name a.dvk, so a file left by an earlier one would look as if
        // this case had written it.
        std::remove(path.c_str());
        std::snprintf(NowFile, sizeof NowFile, "%s", path.c_str());
        Undo_index = c.actions;
        std::vector<std::string> lines, buttons, failure;
        std::string title;
        // Nothing is queued for a close without changes.
        if (c.answer != nullptr) {
            gui_expect_dialog("MsgBox", [&](GtkWidget *d) {
                lines = dialog_lines(d);
                buttons = button_labels(d);
                title = gtk_window_get_title(GTK_WINDOW(d));
                gui_click(d, c.answer);
            });
        }
        // Queued after the save question, in the order in which the two boxes appear: the failure
        // is reported only after Yes has been pressed.
        if (std::strcmp(c.file, "plan.txt") == 0 && c.answer != nullptr &&
            std::strcmp(c.answer, "Yes") == 0) {
            gui_expect_dialog("MsgBox", [&](GtkWidget *d) {
                failure = dialog_lines(d);
                gui_click(d, "OK");
            });
        }
        // Catches what the program prints while closing; the farewell text must appear when the
        // window really closes and not when it stays.
        diag_capture_begin();
        gui_wm_close(MainWindow);
        gui_pump(50);
        std::string said = diag_capture_end();
        EXPECT_EQ(MainWindow == nullptr, c.closes);
        EXPECT_EQ(std::ifstream(path).good(), c.written);
        EXPECT_EQ(said.find("Thanks to...") != std::string::npos, c.closes) << said;
        if (c.answer != nullptr) {
            EXPECT_EQ(title, "Dravik");
            EXPECT_EQ(lines, (std::vector<std::string>{"A drawing is changed!", "Does it save?"}));
            EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
        }
        // Only the plan.txt case fills failure. Its box must name the full path that could not be
        // written.
        if (!failure.empty()) {
            EXPECT_EQ(failure, (std::vector<std::string>{"The file could not be written.", path}));
        }
        EXPECT_EQ(gui_answers_left(), 0u);
        // Back to 0 before the program is stopped here or in TearDown. The last case keeps its
        // window open, so its gui_stop is the one in TearDown.
        Undo_index = 0;
        if (MainWindow == nullptr) gui_stop();
    }
}

}  // namespace
