// The "Snap Setting" dialog through snap_set: which boxes can change, the
// mask that comes back on each road, and what the answer arms.
#include <gtest/gtest.h>

#include <string>

#include "editor/commands.h"
#include "editor/interaction/choice.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

using Snap = Drawing;

// Parallel to kBits: entry i here is the label of the box whose bit is kBits[i], so a box added or
// moved in one array has to move in the other.
const char *const kBoxes[] = {"Point",         "Line",           "Arc",   "Circle",
                              "End Point",     "4 half points",  "Central Point",
                              "Optional Point", "Curve",         "Dimension",
                              "Block",         "Ellipse"};
// Not simply 1 << i: Curve, at index 8, is 0x200 and Dimension, at index 9, is 0x100. Code that
// needs a box's bit has to go through this table.
const int kBits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x200, 0x100, 0x400, 0x800};

TEST_F(Snap, FilletMaskShowsOnlyTheFirstColumn) {
    int destroyed = 0;
    // The answer is queued before snap_set opens the dialog and runs while it is up. It writes to
    // destroyed by reference, so that counter has to outlive the snap_set call.
    gui_expect_dialog("SnapDialog", [&](GtkWidget *d) {
        count_destroy(d, &destroyed);
        expect_modal(d, "Snap Setting");
        for (int i = 0; i < 12; i++) {
            SCOPED_TRACE(kBoxes[i]);
            GtkWidget *b = gui_find(d, kBoxes[i]);
            ASSERT_NE(b, nullptr);
            // Mask 0xF holds the bits of indexes 0 to 3. It is passed both as starting mask and as
            // allowed mask, so the same four boxes are ticked and can change.
            EXPECT_EQ(gtk_widget_get_sensitive(b), i < 4);
            EXPECT_EQ(toggle_on(d, kBoxes[i]), i < 4);
        }
        EXPECT_EQ(gui_find(d, "Chain"), nullptr);
        set_toggle(d, "Circle", false);
        gui_click(d, "OK");
    });
    EXPECT_EQ(snap_set(0xF, 0xF), 1);
    // Circle is 0x8, so unticking it turns 0xF into 0x7.
    EXPECT_EQ(DcObj, 0x7);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Snap, Roads) {
    // Line is 0x2, so each accepting road gives 0x1B0F - 0x2 = 0x1B0D; 0x1000 and 0x800 come
    // through although 0x30F does not allow them.
    struct Road {
        const char *how;
        int result;  // of snap_set
        int dc_obj;
        int chain, color;
    };
    // In the select command: allowed 0x30F, starting mask 0x1B0F (0x1000 is
    // no box, 0x800 an insensitive one); Line is unticked before each road.
    const Road roads[] = {
        {"OK", 1, 0x1B0D, 0, 0},        {"CANCEL", 0, 0x5, 0, 0},
        {"close", 0, 0x5, 0, 0},        {"Return", 0, 0x5, 0, 0},
        {"Chain", 1, 0x1B0D, 1, 0},     {"Chain One Way", 1, 0x1B0D, 2, 0},
        {"Color", 1, 0x1B0D, 0, 1},
    };
    const std::string cfg = file_bytes(config_file());
    for (const Road &r : roads) {
        SCOPED_TRACE(r.how);
        cmd_select();
        // Set after cmd_select, which puts its own mask in DcObj. A road that cancels has to leave
        // this 0x5 in place.
        DcObj = 0x5;
        SelectChainFrag = SelectColorFrag = 0;
        int destroyed = 0;
        std::string how = r.how;
        gui_expect_dialog("SnapDialog", [&destroyed, how](GtkWidget *d) {
            count_destroy(d, &destroyed);
            EXPECT_NE(gui_find(d, "Chain"), nullptr);
            set_toggle(d, "Line", false);
            if (how == "close") {
                gui_wm_close(d);
            } else if (how == "Return") {
                gui_send_key(d, GDK_KEY_Return);  // spent: the dialog stays
                EXPECT_TRUE(gtk_widget_get_visible(d));
                gui_click(d, "CANCEL");
            } else {
                gui_click(d, how.c_str());
            }
        });
        EXPECT_EQ(snap_set(0x1B0F, 0x30F), r.result);
        // Zero answers left proves that the dialog really opened and the checks inside the lambda
        // ran.
        EXPECT_EQ(gui_answers_left(), 0u);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(DcObj, r.dc_obj);
        EXPECT_EQ(SelectChainFrag, r.chain);
        EXPECT_EQ(SelectColorFrag, r.color);
        EXPECT_TRUE(file_bytes(config_file()) == cfg);
    }
}

TEST_F(Snap, EveryAllowedBoxReachesItsBit) {
    for (int i = 0; i < 12; i++) {
        if (kBits[i] == 0x400) continue;  // no command allows Block
        SCOPED_TRACE(kBoxes[i]);
        const char *name = kBoxes[i];
        gui_expect_dialog("SnapDialog", [name](GtkWidget *d) {
            set_toggle(d, name, true);
            gui_click(d, "OK");
        });
        mode = 0;
        // Starting from an empty mask with all twelve bits allowed, the result can hold only the
        // ticked box: for "Curve" it is 0x200.
        EXPECT_EQ(snap_set(0, 0xFFF), 1);
        EXPECT_EQ(DcObj, kBits[i]);
    }
}

}  // namespace
