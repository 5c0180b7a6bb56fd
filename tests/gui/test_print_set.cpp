// The "Print Setting" dialog through cmd_print_set: its groups, the roads
// out of it, what reaches the printer settings and the configuration file.
#include <gtest/gtest.h>

#include <string>

#include "database/config.h"
#include "database/settings.h"
#include "editor/commands.h"
#include "editor/dialogs/print_set_dialog.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

class PrintSet : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        // The live settings, the kept copy and the file are made equal here, so a later difference
        // in the file's bytes can only come from the dialog under test.
        keep_printer = printer;
        ASSERT_EQ(ConfigWrite(), 1);
        before = file_bytes(config_file());
    }
    std::string before;
};

// Runs the dialog once and returns how often it was destroyed. The answer must be registered
// before the command, which does not come back until the dialog is finished; an answer left over
// means that the dialog never appeared.
int run_print(const std::function<void(GtkWidget *)> &answer) {
    int destroyed = 0;
    gui_expect_dialog("PrintSetDialog", [&](GtkWidget *d) {
        count_destroy(d, &destroyed);
        answer(d);
    });
    cmd_print_set();
    EXPECT_EQ(gui_answers_left(), 0u);
    return destroyed;
}

const char *const kRange[] = {"The range which is displayed in the screen", "Drawing Setting"};
const char *const kPaper[] = {"A4", "A3", "B5", "B4"};
const char *const kOrient[] = {"Portrait", "Landscape"};

// Counts the pressed buttons of a group: 1 is the normal state, and 0 is expected when the setting
// matches none of the labels.
int active_count(GtkWidget *d, const char *const *names, int n) {
    int k = 0;
    for (int i = 0; i < n; i++) k += toggle_on(d, names[i]);
    return k;
}

TEST_F(PrintSet, ShowsTheSettingsAndKeepsOneButtonPerGroup) {
    // The codes are tied to labels by the checks: Orientation 1 is Portrait and 0 Landscape, and
    // Draw_View 0 is "Drawing Setting".
    printer.Paper = PAPER_B5;
    printer.Orientation = 1;
    printer.Draw_View = 0;
    printer.up_scale = 1;
    printer.low_scale = 2.5f;
    run_print([](GtkWidget *d) {
        expect_modal(d, "Print Setting");
        EXPECT_EQ(entry_text(d, "Scale"), "1");
        EXPECT_EQ(entry_text(d, " / "), "2.5");
        EXPECT_TRUE(toggle_on(d, "B5"));
        EXPECT_TRUE(toggle_on(d, "Portrait"));
        EXPECT_TRUE(toggle_on(d, "Drawing Setting"));
        EXPECT_EQ(type_into_every_entry(d), 2u);
        // Clicks of every kind, the active button again included.
        const char *clicks[] = {"A3", "A3", "B4", "Portrait", "Landscape", "Landscape",
                                kRange[0], kRange[0], kRange[1], "A4"};
        // The repeated entries press a button that is already down, which must not release it. The
        // last click in each group decides what OK stores: A4, Landscape and "Drawing Setting".
        for (const char *c : clicks) {
            SCOPED_TRACE(c);
            gui_click(d, c);
            EXPECT_TRUE(toggle_on(d, c));
            EXPECT_EQ(active_count(d, kRange, 2), 1);
            EXPECT_EQ(active_count(d, kPaper, 4), 1);
            EXPECT_EQ(active_count(d, kOrient, 2), 1);
        }
        gui_click(d, "OK");
    });
    EXPECT_EQ(printer.Paper, PAPER_A4);
    EXPECT_EQ(printer.Orientation, 0);
    EXPECT_EQ(printer.Draw_View, 0);
}

// Every way out gets the same edits, so only the way out decides whether the settings change and
// whether the file does. The two Enter keys must behave like OK.
TEST_F(PrintSet, Roads) {
    struct Road {
        const char *how;
        bool changed, stored;
    };
    const Road roads[] = {{"OK", true, false},
                          {"EnvSet Save & End", true, true},
                          {"CANCEL", false, false},
                          {"close", false, false},
                          {"Return", true, false},
                          {"KP_Enter", true, false}};
    const PRINTER_SET start = printer;
    for (const Road &r : roads) {
        SCOPED_TRACE(r.how);
        printer = keep_printer = start;
        ASSERT_EQ(ConfigWrite(), 1);
        before = file_bytes(config_file());
        // Changed after the file was written, so the live paper differs from both the file and the
        // dialog's A3. A cancelled dialog must leave exactly this B5.
        printer.Paper = PAPER_B5;
        std::string how = r.how;
        int destroyed = run_print([how](GtkWidget *d) {
            gui_click(d, "A3");
            gui_click(d, "Portrait");
            set_entry(d, "Scale", "1");
            set_entry(d, " / ", "50");
            if (how == "close")
                gui_wm_close(d);
            else if (how == "Return")
                gui_send_key(d, GDK_KEY_Return);
            else if (how == "KP_Enter")
                gui_send_key(d, GDK_KEY_KP_Enter);
            else
                gui_click(d, how.c_str());
        });
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(printer.Paper, r.changed ? PAPER_A3 : PAPER_B5);
        EXPECT_EQ(printer.Orientation, r.changed ? 1 : start.Orientation);
        // The factor is the quotient of the two entries, 1 / 50 = 0.02.
        EXPECT_FLOAT_EQ(printer.scale, r.changed ? 0.02f : start.scale);
        EXPECT_EQ(printer.low_scale, r.changed ? 50.0f : start.low_scale);
        EXPECT_EQ(file_bytes(config_file()) != before, r.stored);
        if (r.stored) {
            EXPECT_EQ(keep_printer.Paper, PAPER_A3);
            PRINTER_SET now = printer;
            // The live settings are overwritten before reading, so the values checked next can
            // only have come from the file. They are put back afterwards.
            printer = start;
            EXPECT_EQ(ConfigRead(), 1);
            EXPECT_EQ(printer.Paper, PAPER_A3);
            EXPECT_EQ(printer.Orientation, 1);
            EXPECT_EQ(printer.low_scale, 50.0f);
            printer = now;
        }
    }
}

TEST_F(PrintSet, UnknownValuesComeBackUnchanged) {
    // No paper button stands for this code, so none is shown pressed, and OK must not replace the
    // value with a default.
    printer.Paper = 0x999;  // a hand-edited code
    printer.Draw_View = 7;
    run_print([](GtkWidget *d) {
        EXPECT_EQ(active_count(d, kPaper, 4), 0);
        EXPECT_EQ(active_count(d, kRange, 2), 0);
        gui_click(d, "OK");
    });
    EXPECT_EQ(printer.Paper, 0x999);
    EXPECT_EQ(printer.Draw_View, 7);
    EXPECT_TRUE(file_bytes(config_file()) == before);
}

TEST_F(PrintSet, RefusedScales) {
    struct Bad {
        const char *entry, *text;
    };
    // The numbers mark the limits of a float: 1e39 is above its largest value of about 3.4e38,
    // 1e-50 becomes 0 in it, and 1e999 overflows even a double. Each must be refused like plain
    // text.
    const Bad bad[] = {{"Scale", ""},     {"Scale", "abc"},   {"Scale", "0"},
                       {"Scale", "-1"},   {"Scale", "inf"},   {" / ", "nan"},
                       {" / ", "1e999"},  {" / ", "0"},       {" / ", "1e39"},
                       {" / ", "1e-50"},  {" / ", "1e-30"}};  // the last over 1e30: no finite quotient
    for (const Bad &b : bad) {
        const PRINTER_SET start = printer;
        for (const char *button : {"OK", "EnvSet Save & End"}) {
            int destroyed = run_print([&](GtkWidget *d) {
                gui_click(d, "A3");
                // 1e-30 is a valid entry by itself and fails only with 1e30 above it, since the
                // quotient 1e60 does not fit a float. Both entries must therefore be mended before
                // the button can succeed.
                const bool quotient = std::string(b.text) == "1e-30";
                if (quotient) set_entry(d, "Scale", "1e30");
                expect_refused(d, b.entry, b.text, "Scale", button);
                EXPECT_EQ(printer.Paper, start.Paper) << "nothing copied back";
                // Correcting the entry and pressing the same button again shows that the refusal
                // left the dialog open and usable.
                set_entry(d, b.entry, "2");
                if (quotient) set_entry(d, "Scale", "1");
                gui_click(d, button);
            });
            EXPECT_EQ(destroyed, 1);
            EXPECT_EQ(msg_records().size(), 1u) << b.text;
            EXPECT_EQ(printer.Paper, PAPER_A3);
            // The saving button has put A3 into the file as well, so the settings, the copy and
            // the file are all restored for the next round.
            printer = keep_printer = start;
            ASSERT_EQ(ConfigWrite(), 1);
        }
    }
}

}  // namespace
