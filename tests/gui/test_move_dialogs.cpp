// The parallel, turn, scaling and grid-copy setting dialogs, driven through
// their real entries, keys and buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/move_dialogs.h"
#include "editor/main_window.h"
#include "tests/gui/gui_harness.h"

namespace {

// Every case gets its own started GUI. TearDown turns leftovers into failures: an answer that was
// queued but never asked for means that a dialog did not open. The toolkit messages are taken
// after gui_stop, so those raised while shutting down count too.
class MoveDialogs : public ::testing::Test {
  protected:
    void SetUp() override { gui_start(); }
    void TearDown() override {
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

std::string text_of(GtkWidget *d, const char *name) {
    GtkWidget *e = gui_find(d, name);
    if (e == nullptr) return "<none>";
    return gtk_entry_get_text(GTK_ENTRY(e));
}

// The name of the focused entry when its whole text is selected, else a
// description of what is wrong.
std::string focused_selected(GtkWidget *d) {
    GtkWidget *f = gtk_window_get_focus(GTK_WINDOW(d));
    if (f == nullptr || !GTK_IS_ENTRY(f)) return "<no entry>";
    int s = 0, e = 0;
    gtk_editable_get_selection_bounds(GTK_EDITABLE(f), &s, &e);
    // Selection bounds count characters, not bytes, so the length has to be taken from the UTF-8
    // text. For "5.25" the bounds must be 0 and 4. An empty entry counts as fully selected, since
    // both bounds and the length are 0.
    const int len = static_cast<int>(g_utf8_strlen(gtk_entry_get_text(GTK_ENTRY(f)), -1));
    std::string name = gtk_widget_get_name(f);
    if (s != 0 || e != len) name += " (not all selected)";
    return name;
}

// The entry must exist under this name in the dialog, because the result of the search goes
// straight into the setter.
void set_text(GtkWidget *d, const char *name, const char *text) {
    gtk_entry_set_text(GTK_ENTRY(gui_find(d, name)), text);
}

// One dialog of the four on a record that the case fills, as functions.
struct Dialog {
    // Passed to gui_expect_dialog to match the dialog, and shown in the trace of a failing round.
    const char *kind;
    const char *title;
    std::vector<const char *> entries;  // in focus order
    // Runs the dialog with the record's initial values; values() gives the
    // record's values afterwards.
    std::function<void()> run;
    // The values come in the order of entries, with counts converted to double.
    // ReturnWalksTheEntriesAndConfirmsOnTheLast relies on that order when it compares value k with
    // the text typed into entry k.
    std::function<std::vector<double>()> values;
};

// The records live outside dialogs() because run and values capture nothing and must both reach
// the same record after dialogs() has returned.
COPY_SET copy_rec;
TURN_DATA turn_rec;
SCALING_SET scaling_rec;
GRID_COPY_SET grid_rec;

// The order of the four matters: TitlesInitialTextsAndFirstFocus matches its tables of texts and
// focus names to this list by index.
std::vector<Dialog> dialogs() {
    return {
        {"CopyDialog",
         "Parallel [Move/Copy] Setting",
         {"Pitch X", "Pitch Y", "Number of times"},
         [] {
             // Each run starts from a cleared record, so values left by an earlier round cannot
             // pass for results of this one.
             copy_rec = COPY_SET{};
             copy_rec.pitch_x = 10;
             copy_rec.pitch_y = 5;
             copy_rec.times = 1;
             copy_rec.parent = MainWindow;
             // The return value is 0 after OK as well as after CANCEL, since run serves both kinds
             // of test. What the user did can only be told from the record.
             EXPECT_EQ(CopyDialog(&copy_rec), 0);
         },
         [] {
             return std::vector<double>{copy_rec.pitch_x, copy_rec.pitch_y, double(copy_rec.times)};
         }},
        {"TurnDialog",
         "Turn [Move/Copy] Setting",
         {"Starting Point X", "Starting Point Y", "Angle", "Number of times"},
         [] {
             turn_rec = TURN_DATA{};
             turn_rec.center_x = 5.25;
             turn_rec.center_y = -5;
             // The angle 30 and the count 7 differ from the 0 and 1 expected on screen, so a
             // dialog that showed the record's own values would fail the test of the initial
             // texts.
             turn_rec.angle = 30;
             turn_rec.times = 7;
             turn_rec.parent = MainWindow;
             EXPECT_EQ(TurnDialog(&turn_rec), 0);
         },
         [] {
             return std::vector<double>{turn_rec.center_x, turn_rec.center_y, turn_rec.angle,
                                        double(turn_rec.times)};
         }},
        {"ScalingDialog",
         "Scaling Setting",
         {"Starting Point X", "Starting Point Y", "Coefficient"},
         [] {
             scaling_rec = SCALING_SET{};
             // As in the turn record, 3, 4 and 2 are chosen to differ from the 0, 0 and 1 that the
             // dialog shows.
             scaling_rec.center_x = 3;
             scaling_rec.center_y = 4;
             scaling_rec.k = 2;
             scaling_rec.parent = MainWindow;
             EXPECT_EQ(ScalingDialog(&scaling_rec), 0);
         },
         [] {
             return std::vector<double>{scaling_rec.center_x, scaling_rec.center_y, scaling_rec.k};
         }},
        {"GridCopyDialog",
         "Procession Copy Setting",
         {"Pitch X", "Pitch Y", "Number of times X", "Number of times Y"},
         [] {
             grid_rec = GRID_COPY_SET{};
             grid_rec.pitch_x = 2.5;
             grid_rec.pitch_y = 0;
             grid_rec.times_x = 3;
             grid_rec.times_y = 4;
             grid_rec.parent = MainWindow;
             EXPECT_EQ(GridCopyDialog(&grid_rec), 0);
         },
         [] {
             return std::vector<double>{grid_rec.pitch_x, grid_rec.pitch_y,
                                        double(grid_rec.times_x), double(grid_rec.times_y)};
         }},
    };
}

TEST_F(MoveDialogs, TitlesInitialTextsAndFirstFocus) {
    const std::vector<std::vector<std::string>> texts = {
        {"10", "5", "1"},
        {"5.25", "-5", "0", "1"},  // angle and count are always 0 and 1
        {"0", "0", "1"},           // always, whatever the record holds
        {"2.5", "0", "3", "4"},
    };
    // The parallel dialog starts on the count because its record already holds the pitches 10 and
    // 5. ParallelDialogWithoutAPitchStartsOnPitchX covers the record without them.
    const std::vector<std::string> focus = {"Number of times", "Starting Point X",
                                            "Starting Point X", "Pitch X"};
    std::vector<Dialog> ds = dialogs();
    for (size_t i = 0; i < ds.size(); i++) {
        SCOPED_TRACE(ds[i].kind);
        std::vector<std::string> shown;
        std::string title, focused;
        bool modal = false, transient = false;
        // The answer has to be queued before run, which returns only once the dialog is closed.
        // Everything is copied into locals while the dialog is open, and the checks follow after
        // run.
        gui_expect_dialog(ds[i].kind, [&](GtkWidget *d) {
            title = gtk_window_get_title(GTK_WINDOW(d));
            for (const char *e : ds[i].entries) shown.push_back(text_of(d, e));
            focused = focused_selected(d);
            modal = gtk_window_get_modal(GTK_WINDOW(d));
            transient = gtk_window_get_transient_for(GTK_WINDOW(d)) == GTK_WINDOW(MainWindow);
            gui_click(d, "CANCEL");
        });
        ds[i].run();
        EXPECT_EQ(title, ds[i].title);
        EXPECT_EQ(shown, texts[i]);
        EXPECT_EQ(focused, focus[i]);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(transient);
    }
}

TEST_F(MoveDialogs, ParallelDialogWithoutAPitchStartsOnPitchX) {
    std::string focused;
    gui_expect_dialog("CopyDialog", [&](GtkWidget *d) {
        focused = focused_selected(d);
        gui_click(d, "OK");
    });
    // Both pitches are 0 here, which moves the first focus from the count to Pitch X.
    COPY_SET rec{};
    rec.times = 1;
    CopyDialog(&rec);
    EXPECT_EQ(focused, "Pitch X");
    // OK without typing reads the shown "1" back, so the count survives.
    EXPECT_EQ(rec.times, 1);
}

TEST_F(MoveDialogs, ReturnWalksTheEntriesAndConfirmsOnTheLast) {
    // The list returned by dialogs() lives until the loop ends, so the reference to each element
    // stays valid.
    for (Dialog &dlg : dialogs()) {
        SCOPED_TRACE(dlg.kind);
        std::vector<std::string> walked;
        bool open_after_walk = false;
        int destroyed = 0;
        gui_expect_dialog(dlg.kind, [&](GtkWidget *d) {
            // Counts the destroy signals, so that a dialog left alive (0) or destroyed twice (2)
            // is noticed after run. The counter is a local that outlives the dialog.
            g_signal_connect(d, "destroy",
                             G_CALLBACK(+[](GtkWidget *, gpointer n) { ++*static_cast<int *>(n); }),
                             &destroyed);
            // Start from the first entry, whatever the dialog focused.
            GtkWidget *first = gui_find(d, dlg.entries[0]);
            gtk_widget_grab_focus(first);
            // focused_selected demands a full selection, so the first entry is selected by hand;
            // for the following entries the dialog itself has to do it.
            gtk_editable_select_region(GTK_EDITABLE(first), 0, -1);
            for (size_t k = 0; k < dlg.entries.size(); k++) {
                walked.push_back(focused_selected(d));
                // Entry k gets k + 2, so four entries hold 2, 3, 4 and 5. The values are all
                // different, and a value stored in the wrong field shows up.
                set_text(d, dlg.entries[k], std::to_string(k + 2).c_str());
                if (k + 1 < dlg.entries.size()) {
                    // Alternates the two Enter keys: Return leaves entry 0, keypad Enter leaves
                    // entry 1, Return leaves entry 2. No key is sent from the last entry inside
                    // the loop, since that would confirm the dialog.
                    gui_send_key(d, k % 2 ? GDK_KEY_KP_Enter : GDK_KEY_Return);
                    // Lets the focus change take effect before the next round asks which entry is
                    // focused.
                    gui_pump(10);
                }
            }
            // Taken before the final Return, to prove that none of the earlier Enter keys
            // confirmed the dialog.
            open_after_walk = gtk_widget_get_visible(d);
            gui_send_key(d, GDK_KEY_Return);  // OK on the last entry
        });
        dlg.run();
        std::vector<std::string> want(dlg.entries.begin(), dlg.entries.end());
        EXPECT_EQ(walked, want);
        EXPECT_TRUE(open_after_walk);
        std::vector<double> values;
        for (size_t k = 0; k < dlg.entries.size(); k++) values.push_back(double(k + 2));
        EXPECT_EQ(dlg.values(), values);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(MoveDialogs, TypedKeysReachTheFocusedEntry) {
    // Opened after two picks: the count is focused and selected, so typing
    // replaces it.
    gui_expect_dialog("CopyDialog", [](GtkWidget *d) {
        // If the "1" were focused but not selected, the 4 would be added to it and the count would
        // become 14 or 41 instead of 4.
        gui_send_key(d, GDK_KEY_4);
        gui_pump(10);
        gui_send_key(d, GDK_KEY_Return);
    });
    COPY_SET rec{};
    rec.pitch_x = 10;
    rec.pitch_y = 5;
    rec.times = 1;
    CopyDialog(&rec);
    EXPECT_EQ(rec.pitch_x, 10);
    EXPECT_EQ(rec.pitch_y, 5);
    EXPECT_EQ(rec.times, 4);
}

TEST_F(MoveDialogs, OtherKeysAreLeftToTheEntries) {
    // Both start at the opposite of the expected result, so the test also fails when the callback
    // never runs.
    gboolean other = TRUE, enter = FALSE;
    // The empty record puts the first focus on Pitch X, so the Enter below has a next entry to
    // move to and does not confirm the dialog.
    COPY_SET rec{};
    gui_expect_dialog("CopyDialog", [&](GtkWidget *d) {
        GdkEventKey ev{};
        ev.type = GDK_KEY_PRESS;
        ev.keyval = GDK_KEY_a;
        // The handler is called directly with a made-up event to see its return value: TRUE means
        // that the key was used up, FALSE that GTK passes it on to the focused entry.
        other = copy_dlg_key_press(d, &ev, &rec);
        ev.keyval = GDK_KEY_Tab;
        // A TRUE from the first key is kept, so one result covers both keys.
        other = other || copy_dlg_key_press(d, &ev, &rec);
        ev.keyval = GDK_KEY_KP_Enter;
        enter = copy_dlg_key_press(d, &ev, &rec);  // pitch X to pitch Y
        gui_click(d, "CANCEL");
    });
    CopyDialog(&rec);
    EXPECT_FALSE(other);
    EXPECT_TRUE(enter);
}

TEST_F(MoveDialogs, TypedTextsAreReadAsNumbers) {
    // One text is typed into a real and into a count entry. Reading stops at the first character
    // that does not fit: "2.5mm" gives 2.5 and 2. The count does not know exponents, so " -12.5e1"
    // is -125 as a real but -12 as a count. "nan" and "inf" give 0 in both, and a count too large
    // for an int gives 0, not the largest int.
    struct Case {
        const char *text;
        double real;
        int count;
    } cases[] = {
        {"abc", 0, 0},           {"2.5mm", 2.5, 2},
        {"3.7", 3.7, 3},         {"", 0, 0},
        {"nan", 0, 0},           {"99999999999", 99999999999.0, 0},
        {" -12.5e1", -125, -12}, {"inf", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        gui_expect_dialog("CopyDialog", [&](GtkWidget *d) {
            set_text(d, "Pitch X", c.text);
            set_text(d, "Pitch Y", "1");
            set_text(d, "Number of times", c.text);
            gui_click(d, "OK");
        });
        COPY_SET rec{};
        // The 7s are neither typed nor expected, so a 0 in the result must have been written by
        // the dialog.
        rec.pitch_x = 7;
        rec.times = 7;
        CopyDialog(&rec);
        EXPECT_EQ(rec.pitch_x, c.real);
        EXPECT_EQ(rec.pitch_y, 1);
        EXPECT_EQ(rec.times, c.count);
    }
}

TEST_F(MoveDialogs, CancelAndWindowCloseGiveZeros) {
    for (bool close : {false, true}) {
        for (Dialog &dlg : dialogs()) {
            SCOPED_TRACE(std::string(dlg.kind) + (close ? " closed" : " cancelled"));
            int destroyed = 0;
            gui_expect_dialog(dlg.kind, [&](GtkWidget *d) {
                g_signal_connect(d, "destroy", G_CALLBACK(+[](GtkWidget *, gpointer n) {
                                     ++*static_cast<int *>(n);
                                 }),
                                 &destroyed);
                // The typed 9s differ from the initial values and from 0, so neither kept input
                // nor an untouched record can pass as the expected zeros.
                for (const char *e : dlg.entries) set_text(d, e, "9");
                if (close)
                    gui_wm_close(d);
                else
                    gui_click(d, "CANCEL");
            });
            dlg.run();
            // Leaving without OK overwrites the record with zeros; the values it held before the
            // call are lost.
            EXPECT_EQ(dlg.values(), std::vector<double>(dlg.entries.size(), 0.0));
            EXPECT_EQ(destroyed, 1);
        }
    }
}

}  // namespace
