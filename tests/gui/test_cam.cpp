// The "CAM Setting" dialog through its real buttons and text areas, its
// condition files, and the editor started on a written NC program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/atomic_file.h"
#include "database/diag.h"
#include "database/lists.h"
#include "database/settings.h"
#include "editor/dialogs/cam_set_dialog.h"
#include "editor/main_window.h"
#include "editor/spawn.h"
#include "exchange/cam.h"
#include "tests/gui/gui_harness.h"

namespace {

// Gives each test a freshly started program. The toolkit messages are drained after gui_stop, so a
// warning raised during shutdown fails the test as well.
class Cam : public ::testing::Test {
  protected:
    void SetUp() override { gui_start(); }
    void TearDown() override {
        spawn_hook = nullptr;
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

// A missing button reads as false, so EXPECT_TRUE also proves that the button exists, while
// EXPECT_FALSE does not.
bool on(GtkWidget *d, const char *name) {
    GtkWidget *b = gui_find(d, name);
    return b != nullptr && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(b));
}

// The widget must exist and be a text view. The buffer hands out an allocated copy of its text,
// which is freed once it is in out.
std::string area(GtkWidget *d, const char *name) {
    GtkTextBuffer *buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(gui_find(d, name)));
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds(buf, &s, &e);
    gchar *t = gtk_text_buffer_get_text(buf, &s, &e, FALSE);
    std::string out = t;
    g_free(t);
    return out;
}

void set_area(GtkWidget *d, const char *name, const char *text) {
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(gui_find(d, name))), text, -1);
}

// A std::string cannot be built from a null pointer, so null gets a text of its own and stays
// distinct from an empty code.
std::string text_or_none(const char *t) {
    return t != nullptr ? t : "(none)";
}

// Binary mode keeps line ends as they are for exact comparison; a file that cannot be opened gives
// an empty string.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Presses OK of the file selection until it takes it (the selector drops a
// press while it still loads the folder).
void press_ok(GtkWidget *d) {
    bool gone = false;
    g_signal_connect(d, "destroy", G_CALLBACK(+[](GtkWidget *, gpointer p) {
                         *static_cast<bool *>(p) = true;
                     }),
                     &gone);
    // At most 20 presses 250 ms apart, about 5 s, which stays below the 8 s of the harness
    // watchdog. Testing gone before each press keeps a destroyed dialog from being clicked.
    for (int i = 0; i < 20 && !gone; i++) {
        gui_click(d, "OK");
        gui_pump_until([&] { return gone; }, 250);
    }
    EXPECT_TRUE(gone);
}

// The chooser takes up a selection while its loop runs, so the name is read back until it matches
// path; pressing OK earlier could confirm another file.
void choose_and_ok(GtkWidget *d, const std::string &path) {
    GtkFileChooser *fc = GTK_FILE_CHOOSER(d);
    gtk_file_chooser_select_filename(fc, path.c_str());
    EXPECT_TRUE(gui_pump_until([&] {
        gchar *f = gtk_file_chooser_get_filename(fc);
        bool same = f != nullptr && path == f;
        g_free(f);
        return same;
    })) << path;
    press_ok(d);
}

std::string config_dir() {
    return gui_home() + "/.dravik";
}

// Serves both as a file to read and as the exact bytes expected from Write. An empty end code
// still takes one blank line between its braces.
const char kExample[] = "0\n0\n0\n0\nNC START {\nG00X0Y0\n}\nNC END {\n\n}\nEND\n";

TEST_F(Cam, DialogLayoutAndStartingValues) {
    CAM_DIALOG d;
    // The values are mixed on purpose: 1 in AbsInc shows as INC, 0 in RIJ as R and 1 in Modal as
    // OFF. EndCode is left as the record creates it and must show as an empty area.
    d.AbsInc = 1;
    d.RIJ = 0;
    d.Modal = 1;
    d.StartCode = g_strdup("G00X0Y0");
    d.parent = MainWindow;
    gui_expect_dialog("CamSetDialog", [](GtkWidget *w) {
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w)), "CAM Setting");
        EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(w)));
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(w)), GTK_WINDOW(MainWindow));
        // gui_buttons walks the widget tree, so this list fixes the order as well as the wording.
        // The captions, such as "ABS or INC", are buttons too, and the leading blanks belong to
        // the names that gui_find compares.
        std::vector<std::string> labels;
        for (GtkWidget *b : gui_buttons(w)) labels.push_back(gtk_button_get_label(GTK_BUTTON(b)));
        const std::vector<std::string> expected = {
            "ABS or INC", " ABS(G90)", " INC(G91)", "R or IJ", "R", "IJ", " Modal", " ON",
            " OFF", " Start Code", " End Code", "Read", "Write", "CANCEL", "OK"};
        EXPECT_EQ(labels, expected);
        EXPECT_FALSE(on(w, " ABS(G90)"));
        EXPECT_TRUE(on(w, " INC(G91)"));
        EXPECT_TRUE(on(w, "R"));
        EXPECT_FALSE(on(w, "IJ"));
        EXPECT_FALSE(on(w, " ON"));
        EXPECT_TRUE(on(w, " OFF"));
        EXPECT_EQ(area(w, "Start Code Text"), "G00X0Y0");
        EXPECT_EQ(area(w, "End Code Text"), "");
        int bw = 0, bh = 0;
        gtk_widget_get_size_request(gui_find(w, "OK"), &bw, &bh);
        EXPECT_EQ(bw, 80);
        EXPECT_EQ(bh, 20);
        gui_click(w, "CANCEL");
    });
    CamSetDialog(&d);
    EXPECT_EQ(d.result, 0);
    // The code strings belong to the record's user, who frees them after the dialog; g_free
    // accepts null for one that was not set.
    g_free(d.StartCode);
    g_free(d.EndCode);
}

// The untouched record starts with the first button of each pair active. Each pair is switched
// over, pressed again on its active side, then switched back and forth.
TEST_F(Cam, EachPairKeepsExactlyOneActive) {
    struct Case {
        const char *first, *second;
    };
    const Case pairs[] = {{" ABS(G90)", " INC(G91)"}, {"R", "IJ"}, {" ON", " OFF"}};
    CAM_DIALOG d;
    gui_expect_dialog("CamSetDialog", [&](GtkWidget *w) {
        for (const Case &p : pairs) {
            SCOPED_TRACE(p.first);
            EXPECT_TRUE(on(w, p.first));
            EXPECT_FALSE(on(w, p.second));
            gui_click(w, p.second);  // the other one
            EXPECT_FALSE(on(w, p.first));
            EXPECT_TRUE(on(w, p.second));
            // A plain toggle button would go off at this second press and leave the pair with none
            // active.
            gui_click(w, p.second);  // the active one again
            EXPECT_FALSE(on(w, p.first));
            EXPECT_TRUE(on(w, p.second));
            gui_click(w, p.first);
            gui_click(w, p.second);
            EXPECT_TRUE(on(w, p.second));
            EXPECT_FALSE(on(w, p.first));
        }
        // The guard has to be back at 0 once the clicks have been handled.
        EXPECT_EQ(d.guard, 0);
        gui_click(w, "OK");
    });
    CamSetDialog(&d);
    EXPECT_EQ(d.result, 1);
    // Each pair was left on its second button, so the three fields are all 1.
    EXPECT_EQ(d.AbsInc, 1);
    EXPECT_EQ(d.RIJ, 1);
    EXPECT_EQ(d.Modal, 1);
}

TEST_F(Cam, TypedCodesReachTheRecordOnOk) {
    CAM_DIALOG d;
    // A heel other than 0 goes in so that the 0 checked after OK shows that the dialog wrote it.
    d.Heel = 2;
    gui_expect_dialog("CamSetDialog", [](GtkWidget *w) {
        GtkWidget *start = gui_find(w, "Start Code Text");
        set_area(w, "Start Code Text", "M03\nS100");
        GtkTextBuffer *buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(start));
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(buf, &end);
        // The cursor goes to the end so that the typed 0 follows S100 and makes S1000.
        gtk_text_buffer_place_cursor(buf, &end);
        gtk_widget_grab_focus(start);
        gui_send_key(w, GDK_KEY_0);  // the key goes through to the area
        gui_click(w, "OK");
    });
    CamSetDialog(&d);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(text_or_none(d.StartCode), "M03\nS1000");
    // The end area was left empty, and OK hands that over as a null pointer, not as an empty
    // string.
    EXPECT_EQ(text_or_none(d.EndCode), "(none)");
    EXPECT_EQ(d.Heel, 0);
    EXPECT_EQ(d.AbsInc, 0);
    g_free(d.StartCode);
}

TEST_F(Cam, CancelAndWindowCloseGiveZero) {
    for (bool by_wm : {false, true}) {
        SCOPED_TRACE(by_wm);
        CAM_DIALOG d;
        // Preset to 1, so the 0 expected below must come from the dialog. The typed G00 must not
        // reach the record on either way out.
        d.result = 1;
        gui_expect_dialog("CamSetDialog", [&](GtkWidget *w) {
            set_area(w, "Start Code Text", "G00");
            if (by_wm)
                gui_wm_close(w);
            else
                gui_click(w, "CANCEL");
        });
        CamSetDialog(&d);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.StartCode, nullptr);
    }
}

// The record starts with all three choices at 1, the first file sets them to 0 and the second back
// to 1, so each read has to change every button.
TEST_F(Cam, ReadLoadsAConditionFile) {
    std::ofstream(config_dir() + "/NoName.NCJ") << kExample;
    const std::string heel2 = config_dir() + "/heel2.NCJ";
    // The third number is the heel, here 2; the other three are 1 and select INC, IJ and OFF.
    std::ofstream(heel2) << "1\n1\n2\n1\nNC START {\nM03\nS1000\n}\nNC END {\nM30 (END)\n}\nEND\n";
    CAM_DIALOG d;
    d.AbsInc = 1;
    d.RIJ = 1;
    d.Modal = 1;
    gui_expect_dialog("CamSetDialog", [&](GtkWidget *w) {
        // The first file has an empty end code, so this text has to be replaced by nothing rather
        // than kept.
        set_area(w, "End Code Text", "typed");
        // The click returns after the file selection has closed, because that dialog runs its loop
        // inside the click. The result can therefore be checked on the next line.
        gui_click(w, "Read");
        EXPECT_TRUE(on(w, " ABS(G90)"));
        EXPECT_FALSE(on(w, " INC(G91)"));
        EXPECT_TRUE(on(w, "R"));
        EXPECT_FALSE(on(w, "IJ"));
        EXPECT_TRUE(on(w, " ON"));
        EXPECT_FALSE(on(w, " OFF"));
        EXPECT_EQ(area(w, "Start Code Text"), "G00X0Y0");
        EXPECT_EQ(area(w, "End Code Text"), "");
        gui_click(w, "Read");
        // A read changes the record while the dialog is still open, even though OK later resets
        // the heel.
        EXPECT_EQ(d.Heel, 2);
        EXPECT_TRUE(on(w, " INC(G91)"));
        EXPECT_TRUE(on(w, "IJ"));
        EXPECT_TRUE(on(w, " OFF"));
        EXPECT_EQ(area(w, "Start Code Text"), "M03\nS1000");
        EXPECT_EQ(area(w, "End Code Text"), "M30 (END)");
        gui_click(w, "OK");
    });
    // The proposed file is NoName.NCJ in the configuration folder.
    gui_expect_dialog("GetFilename", [&](GtkWidget *f) {
        // The chooser loads its folder while the loop runs, so the proposed name may not be there
        // at first and is waited for.
        EXPECT_TRUE(gui_pump_until([&] {
            gchar *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(f));
            bool same = name != nullptr && config_dir() + "/NoName.NCJ" == name;
            g_free(name);
            return same;
        }));
        choose_and_ok(f, config_dir() + "/NoName.NCJ");
    });
    gui_expect_dialog("GetFilename", [&](GtkWidget *f) { choose_and_ok(f, heel2); });
    CamSetDialog(&d);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.Heel, 0);  // OK hands heel 0 whatever was loaded
    EXPECT_EQ(d.AbsInc, 1);
    EXPECT_EQ(text_or_none(d.EndCode), "M30 (END)");
    g_free(d.StartCode);
    g_free(d.EndCode);
}

TEST_F(Cam, FailedOrCancelledReadKeepsTheValues) {
    const std::string bad = config_dir() + "/bad.NCJ";
    std::ofstream(bad) << "0\n0\n0\n0\nNC START {\nG00\n";  // truncated
    CAM_DIALOG d;
    // The broken file begins with four zeros, which would select ON. Finding OFF afterwards shows
    // that nothing of a partly read file was applied.
    d.Modal = 1;
    std::string box;
    gui_expect_dialog("CamSetDialog", [&](GtkWidget *w) {
        set_area(w, "Start Code Text", "typed start");
        set_area(w, "End Code Text", "typed end");
        gui_click(w, "Read");  // cancelled
        gui_click(w, "Read");  // a broken file
        EXPECT_EQ(area(w, "Start Code Text"), "typed start");
        EXPECT_EQ(area(w, "End Code Text"), "typed end");
        EXPECT_TRUE(on(w, " OFF"));
        gui_click(w, "OK");
    });
    // One answer for each press of Read, in that order. The cancelled one brings up no message, so
    // the single MsgBox answer belongs to the broken file.
    gui_expect_dialog("GetFilename", [](GtkWidget *f) { gui_click(f, "Cancel"); });
    gui_expect_dialog("GetFilename", [&](GtkWidget *f) { choose_and_ok(f, bad); });
    gui_expect_dialog("MsgBox", [&](GtkWidget *m) {
        box = gtk_window_get_title(GTK_WINDOW(m));
        gui_click(m, "OK");
    });
    diag_capture_begin();
    CamSetDialog(&d);
    const std::string said = diag_capture_end();
    EXPECT_EQ(box, "Dravik ERROR");
    EXPECT_NE(said.find("[" + bad + "]"), std::string::npos) << said;
    EXPECT_EQ(d.Modal, 1);
    EXPECT_EQ(text_or_none(d.StartCode), "typed start");
    g_free(d.StartCode);
    g_free(d.EndCode);
}

TEST_F(Cam, WriteThenOk) {
    const std::string path = config_dir() + "/NoName.NCJ";
    CAM_DIALOG d;
    // The file is expected to hold 0 in the heel's place although the record starts with 1.
    d.Heel = 1;
    gui_expect_dialog("CamSetDialog", [&](GtkWidget *w) {
        set_area(w, "Start Code Text", "G00X0Y0");
        gui_click(w, "Write");
        EXPECT_EQ(read_file(path), kExample);
        EXPECT_EQ(d.StartCode, nullptr);  // released once written
        // The record's string is gone after the write, so OK has to fetch the text from the area
        // again.
        gui_click(w, "OK");
    });
    gui_expect_dialog("GetFilename", [&](GtkWidget *f) {
        gchar *name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(f));
        EXPECT_EQ(text_or_none(name), "NoName.NCJ");
        g_free(name);
        // Nothing is selected first: pressing OK alone must accept the proposed folder and name.
        press_ok(f);
    });
    diag_capture_begin();
    CamSetDialog(&d);
    EXPECT_EQ(diag_capture_end(), "Save As " + path + "\n");
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.Heel, 0);
    EXPECT_EQ(text_or_none(d.StartCode), "G00X0Y0");
    g_free(d.StartCode);
}

TEST_F(Cam, FailedWriteIsReported) {
    const std::string path = config_dir() + "/NoName.NCJ";
    // An older file is put in place so that the last check can show it survives the failed write
    // unchanged.
    std::ofstream(path) << kExample;
    CAM_DIALOG d;
    std::string box;
    gui_expect_dialog("CamSetDialog", [&](GtkWidget *w) {
        set_area(w, "Start Code Text", "G01");
        gui_click(w, "Write");
        gui_click(w, "OK");
    });
    gui_expect_dialog("GetFilename", [&](GtkWidget *f) { press_ok(f); });
    gui_expect_dialog("MsgBox", [&](GtkWidget *m) {
        box = gtk_window_get_title(GTK_WINDOW(m));
        gui_click(m, "OK");
    });
    atomic_fail_at = ATOMIC_FAIL_RENAME;
    diag_capture_begin();
    CamSetDialog(&d);
    const std::string said = diag_capture_end();
    // The switch is global and is set back at once, so later writes in this process work again.
    atomic_fail_at = ATOMIC_FAIL_NONE;
    EXPECT_EQ(box, "Dravik ERROR");
    EXPECT_EQ(said, "The file could not be opened. [" + path + "]\n");
    EXPECT_EQ(read_file(path), kExample);
    g_free(d.StartCode);
}

std::vector<std::vector<std::string>> spawned;
// Stands in for starting a process: it copies the arguments up to the closing null into a global
// and returns 1, with which NcOut is expected to return 1 too.
int capture(char **argv) {
    std::vector<std::string> v;
    for (char **a = argv; *a != nullptr; a++) v.push_back(*a);
    spawned.push_back(v);
    return 1;
}

TEST_F(Cam, EditorStartsOnTheProgramWithoutAShell) {
    // Blank, quotes, semicolon and $( ) all mean something to a shell. The path must still arrive
    // as one unchanged argument.
    const std::string hostile = gui_home() + "/a b'$(touch x);\"c";
    g_mkdir_with_parents(hostile.c_str(), 0755);
    std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s", hostile.c_str());
    CAM m{};
    m.code = 1;
    m.gcode = 1;
    m.ex = 10;
    // The list is emptied first so that the program is made from this one entry.
    cam_list_all_free();
    cam_list_add_last(&m);
    const std::string program = hostile + "/NoName.NC";
    struct Case {
        const char *templ;
        std::vector<std::string> argv;
    };
    // These cover three rules: %s becomes the program's path, a trailing & is dropped, and a
    // template without %s gets no path added.
    const Case cases[] = {
        {"kterm -e vi %s", {"kterm", "-e", "vi", program}},
        {"kterm -e vi %s &", {"kterm", "-e", "vi", program}},
        {"xedit", {"xedit"}},
    };
    spawn_hook = capture;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ);
        spawned.clear();
        std::snprintf(dravik_user.EditorCommand, sizeof dravik_user.EditorCommand, "%s", c.templ);
        diag_capture_begin();
        EXPECT_EQ(NcOut(NC_CONDITION()), 1);
        diag_capture_end();
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0], c.argv);
    }
    // A shell would have run touch x in the current folder, so x is looked for there as well as
    // beside the program.
    EXPECT_FALSE(std::filesystem::exists("x"));
    EXPECT_FALSE(std::filesystem::exists(hostile + "/x"));

    // No editor after a failed write.
    spawned.clear();
    // This folder does not exist, so the program cannot be written; NcOut must return 0 and leave
    // the spawn hook uncalled.
    std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s/missing", hostile.c_str());
    diag_capture_begin();
    EXPECT_EQ(NcOut(NC_CONDITION()), 0);
    diag_capture_end();
    EXPECT_TRUE(spawned.empty());
}

}  // namespace
