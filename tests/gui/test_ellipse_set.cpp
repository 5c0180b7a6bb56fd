// The "Ellipse Data Input" dialog through cmd_Ellipse_Draw: the ellipse it
// adds, the Code rule at the rounding edges, the roads and refused entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "editor/commands.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

// Starts each test with no ellipses and an empty undo journal, so that the head of the list and
// Undo_index reflect only what the test itself did. The base SetUp has to run first, since the
// emptying follows it.
class EllipseSet : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        ellipse_list_all_free(&ellipse_list_info);
        undo_list_all_free();
    }
};

// One entry of the dialog, found by its widget name, and the text put into it as it stands, valid
// or not.
struct Typed {
    const char *entry;
    std::string text;
};

// Runs cmd_Ellipse_Draw, types the values and ends the dialog by how.
int run_ellipse(const std::vector<Typed> &values, const std::string &how = "OK") {
    int destroyed = 0;
    // The handler is queued before the command runs, because the dialog is opened and ended inside
    // cmd_Ellipse_Draw. That also keeps the captured references valid while the handler uses them.
    gui_expect_dialog("EllipseSetDialog", [&](GtkWidget *d) {
        count_destroy(d, &destroyed);
        // Entries that are not listed keep the value the dialog opened with.
        for (const Typed &t : values) set_entry(d, t.entry, t.text);
        if (how == "close")
            gui_wm_close(d);
        else if (how == "Return")
            gui_send_key(d, GDK_KEY_Return);
        else if (how == "KP_Enter")
            gui_send_key(d, GDK_KEY_KP_Enter);
        else
            gui_click(d, how.c_str());
    });
    cmd_Ellipse_Draw();
    // An answer still queued would mean that the dialog never opened.
    EXPECT_EQ(gui_answers_left(), 0u);
    return destroyed;
}

// Reads the head of the list, or null when it is empty. Tests that add several ellipses in a row
// rely on the newest one being there.
ELLIPSE *first_ellipse() {
    return ellipse_list_info.head != nullptr ? static_cast<ELLIPSE *>(ellipse_list_info.head->data)
                                             : nullptr;
}

TEST_F(EllipseSet, DefaultsMakeAFullEllipseThatOneUndoRemoves) {
    // Values other than the ones put back at the end, so a match below shows that the ellipse took
    // the current settings.
    NowLayer = 3;
    NowColor = 0x00FF7F;
    NowStyle = 2;
    int destroyed = 0;
    gui_expect_dialog("EllipseSetDialog", [&](GtkWidget *d) {
        count_destroy(d, &destroyed);
        expect_modal(d, "Ellipse Data Input");
        const char *names[] = {"Center X",    "Center Y",    "Long axis length",
                               "Short axis percentage", "Inclination", "Start Angle",
                               "End Angle"};
        const char *shown[] = {"0", "0", "5", "0.5", "0", "0", "360"};
        for (int i = 0; i < 7; i++) EXPECT_EQ(entry_text(d, names[i]), shown[i]) << names[i];
        EXPECT_EQ(type_into_every_entry(d), 7u);
        gui_click(d, "OK");
    });
    cmd_Ellipse_Draw();
    EXPECT_EQ(destroyed, 1);
    ELLIPSE *e = first_ellipse();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Code, 0);
    EXPECT_EQ(e->CX, 0);
    EXPECT_EQ(e->CY, 0);
    // DX and DY are the end of the long axis measured from the centre: length 5 at inclination 0
    // gives (5, 0).
    EXPECT_EQ(e->DX, 5);
    EXPECT_EQ(e->DY, 0);
    EXPECT_EQ(e->K, 0.5);
    EXPECT_EQ(e->Layer, 3);
    EXPECT_EQ(e->Color, 0x00FF7F);
    EXPECT_EQ(e->Style, 2);
    EXPECT_EQ(Undo_index, 1);
    cmd_Undo();
    EXPECT_EQ(ellipse_list_info.head, nullptr);
    // These are globals that outlive the test, so they are set back for the tests that follow.
    NowLayer = 1;
    NowColor = 0xFFFFFF;
    NowStyle = 1;
}

TEST_F(EllipseSet, InclinationAndArcs) {
    run_ellipse({{"Inclination", "90"}, {"Long axis length", "4"}});
    ELLIPSE *e = first_ellipse();
    ASSERT_NE(e, nullptr);
    // The cosine of 90 degrees is not exactly zero in floating point, hence a tolerance here.
    EXPECT_NEAR(e->DX, 0, 1e-12);
    EXPECT_DOUBLE_EQ(e->DY, 4);
    struct Case {
        const char *sa, *ea;
        int code;
    };
    // Code is 0 when the angles, rounded to three decimals, are 0 and 360, and 1 otherwise. So
    // 0.0004 counts as 0 but 0.0005 becomes 0.001, and 359.9996 counts as 360 but 359.9994 becomes
    // 359.999. From 360 to 360 is an arc, because the start is not 0.
    const Case cases[] = {
        {"0", "90", 1},         {"0.0004", "360", 0},   {"0.0005", "360", 1},
        {"-0.0004", "360", 0},  {"-0.0005", "360", 1},  {"0", "359.9996", 0},
        {"0", "359.9994", 1},   {"0", "360.0004", 0},   {"0", "360.0005", 1},
        {"360", "360", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sa) + " .. " + c.ea);
        run_ellipse({{"Start Angle", c.sa}, {"End Angle", c.ea}});
        ASSERT_NE(first_ellipse(), nullptr);
        EXPECT_EQ(first_ellipse()->Code, c.code);
        // The rounding only decides Code; the start angle is stored as typed, so 0.0004 stays
        // 0.0004.
        EXPECT_EQ(first_ellipse()->SA, std::stod(c.sa));
    }
}

TEST_F(EllipseSet, Roads) {
    struct Road {
        const char *how;
        bool added;
    };
    const Road roads[] = {
        {"OK", true}, {"Return", true}, {"KP_Enter", true}, {"CANCEL", false}, {"close", false},
    };
    // Taken once before the loop: none of the ways to end the dialog may change the configuration
    // file.
    const std::string cfg = file_bytes(config_file());
    for (const Road &r : roads) {
        SCOPED_TRACE(r.how);
        // Ellipses pile up from one road to the next, so the counts are compared with those just
        // before the run.
        const int undo = Undo_index;
        const int n = ellipse_list_num(&ellipse_list_info);
        EXPECT_EQ(run_ellipse({{"Center X", "7"}}, r.how), 1);
        EXPECT_EQ(ellipse_list_num(&ellipse_list_info), n + (r.added ? 1 : 0));
        EXPECT_EQ(Undo_index, undo + (r.added ? 1 : 0));
        if (r.added) {
            EXPECT_EQ(first_ellipse()->CX, 7);
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole file twice.
        EXPECT_TRUE(file_bytes(config_file()) == cfg);
    }
}

TEST_F(EllipseSet, RefusedEntries) {
    struct Bad {
        const char *entry, *text, *label;
    };
    // Covers empty text, text that is no number, values out of range and values that are not
    // finite; 1e999 and 1e400 look like plain numbers but exceed what a double can hold.
    const Bad bad[] = {
        {"Long axis length", "", "Long axis length"},
        {"Long axis length", "abc", "Long axis length"},
        {"Long axis length", "0", "Long axis length"},
        {"Long axis length", "-1", "Long axis length"},
        {"Short axis percentage", "0", "Short axis percentage"},
        {"Short axis percentage", "1.5", "Short axis percentage"},
        {"Short axis percentage", "", "Short axis percentage"},
        {"Center X", "inf", "Center X"},
        {"Center Y", "nan", "Center Y"},
        {"Start Angle", "1e999", "Start Angle"},
        {"End Angle", "-inf", "End Angle"},
        {"Inclination", "1e400", "Inclination"},
    };
    for (const Bad &b : bad) {
        for (const char *how : {"OK", "Return"}) {
            int destroyed = 0;
            gui_expect_dialog("EllipseSetDialog", [&](GtkWidget *d) {
                count_destroy(d, &destroyed);
                if (std::string(how) == "OK") {
                    expect_refused(d, b.entry, b.text, b.label);
                } else {
                    set_entry(d, b.entry, b.text);
                    // Cleared right before the key, so the count of 1 is this refusal alone.
                    msg_records().clear();
                    gui_send_key(d, GDK_KEY_Return);
                    EXPECT_EQ(msg_records().size(), 1u);
                    EXPECT_TRUE(gtk_widget_get_visible(d));
                }
                EXPECT_EQ(ellipse_list_info.head, nullptr);
                // 0.75 is acceptable in each entry of the table, above 0 for the length and below
                // 1 for the percentage, so one correction serves all cases.
                set_entry(d, b.entry, "0.75");
                gui_click(d, "OK");
            });
            cmd_Ellipse_Draw();
            EXPECT_EQ(destroyed, 1);
            // Still the one message of the refusal: the corrected OK adds none.
            EXPECT_EQ(msg_records().size(), 1u) << b.text;
            ASSERT_NE(first_ellipse(), nullptr) << "corrected, OK works";
            // The next round expects an empty list while its entry is refused, so the accepted
            // ellipse must go.
            ellipse_list_all_free(&ellipse_list_info);
            undo_list_all_free();
        }
    }
    // A centre and length that are each finite but whose axis end is not.
    gui_expect_dialog("EllipseSetDialog", [](GtkWidget *d) {
        // 1.7e308 + 1e308 is 2.7e308, beyond the largest double of about 1.8e308.
        set_entry(d, "Center X", "1.7e308");
        expect_refused(d, "Long axis length", "1e308", "Long axis length");
        set_entry(d, "Long axis length", "5");
        set_entry(d, "Center X", "0");
        gui_click(d, "OK");
    });
    cmd_Ellipse_Draw();
    ASSERT_NE(first_ellipse(), nullptr);
    EXPECT_EQ(first_ellipse()->DX, 5);
}

}  // namespace
