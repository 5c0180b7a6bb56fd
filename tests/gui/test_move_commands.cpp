// The parallel, rotate, mirror and part-insert commands and the scaling and
// grid-copy starters, driven through the pointer entry points and the real
// dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/commands/move.h"
#include "editor/interaction/choice.h"
#include "exchange/dvk.h"
#include "exchange/dxf.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/file_answer.h"

namespace {

// Teardown checks that no prepared dialog answer was left unused, which would mean that an
// expected dialog did not open. It also clears the grid snap bit, since one test sets it and the
// setting could otherwise reach the next one.
class MoveCommands : public Drawing {
  protected:
    void TearDown() override {
        EXPECT_EQ(gui_answers_left(), 0u);
        dravik_system.SnapFlag &= ~SNAP_GRID;
        Drawing::TearDown();
    }
};

// Ten significant digits hide rounding noise, so 4.9999999999999 prints as 5. The comparison with
// 0 also catches negative zero, which would print as "-0" after a rotation or a mirror.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v == 0 ? 0.0 : v);
    return b;
}
// Records other than points are written as lines, which is enough because the tests here create
// only these two kinds.
std::string describe(const CAD *c) {
    if (c->Code == CAD_POINT) return "P" + num(c->SX) + "," + num(c->SY);
    return "L" + num(c->SX) + "," + num(c->SY) + ">" + num(c->EX) + "," + num(c->EY);
}
// Walks from head to tail, so an expected string fixes the order of the records as well as their
// coordinates. New copies stand in front of the records that were there before.
std::string cad_lists() {
    std::string s;
    for (CAD_LIST *n = cad_list_info.head; n; n = n->next)
        s += (s.empty() ? "" : " ") + describe(static_cast<CAD *>(n->data));
    return s;
}
std::string selected() {
    std::string s;
    for (void *r : selected_records())
        s += (s.empty() ? "" : " ") + describe(static_cast<CAD *>(r));
    return s;
}

// The state to which a command must return when it ends, whether it was carried out or cancelled.
void expect_select_mode() {
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(DcObj, 0xF);
    EXPECT_EQ(ReturnFunc, MouseRet_Select);
}

std::string text_of(GtkWidget *d, const char *name) {
    return gtk_entry_get_text(GTK_ENTRY(gui_find(d, name)));
}
// Gives an empty string when no widget has the focus, so the comparison fails cleanly.
std::string focus_of(GtkWidget *d) {
    GtkWidget *f = gtk_window_get_focus(GTK_WINDOW(d));
    return f != nullptr ? gtk_widget_get_name(f) : "";
}

TEST_F(MoveCommands, ParallelByTwoPointPicks) {
    // The picks (0,0) and (10,5) give a pitch of 10 by 5. A count of 1 moves the line itself from
    // 20,20 to 30,25. A count of 4 includes the original, so it stays and copies start at 30,25,
    // then 40,30, then 50,35; the last copy becomes the selection.
    struct Case {
        const char *what;
        bool type_four;
        const char *after, *selection;
    } cases[] = {
        {"OK moves the selection, not the picks", false, "L30,25>40,25 P0,0 P10,5", "L30,25>40,25"},
        {"a count of 4 gives three cumulative copies", true,
         "L50,35>60,35 L40,30>50,30 L30,25>40,25 L20,20>30,20 P0,0 P10,5", "L50,35>60,35"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select_list_all_free();
        cad_list_all_free(&cad_list_info);
        // Empties the journal, so the later check for one action counts this pass alone.
        undo_list_all_free();
        CAD *line = add_line(20, 20, 30, 20);
        add_point(0, 0);
        add_point(10, 5);
        select_entity(line);
        Redraw();
        cmd_parallel_copy();
        EXPECT_EQ(mode, 340);
        EXPECT_EQ(CopyFrag, 1);
        EXPECT_EQ(status_text(), " [Parallel] Left:Start point / Right:Show setting dialog.");
        click_world(1, 0, 0);
        EXPECT_EQ(status_text(), " [Parallel] Start point");
        std::vector<std::string> texts;
        std::string focus;
        // The second pick opens the dialog, so the answer has to be registered before that click.
        // Texts and focus are copied out here because the widgets no longer exist when they are
        // compared.
        gui_expect_dialog("CopyDialog", [&](GtkWidget *d) {
            texts = {text_of(d, "Pitch X"), text_of(d, "Pitch Y"), text_of(d, "Number of times")};
            focus = focus_of(d);
            if (c.type_four) {
                // The key goes to the focused count field and has to replace the proposed 1; if it
                // were added to it, the count would be 14 or 41.
                gui_send_key(d, GDK_KEY_4);
                gui_pump(10);
                gui_send_key(d, GDK_KEY_Return);
            } else {
                gui_click(d, "OK");
            }
        });
        click_world(1, 10, 5);
        EXPECT_EQ(texts, (std::vector<std::string>{"10", "5", "1"}));
        EXPECT_EQ(focus, "Number of times");
        EXPECT_EQ(cad_lists(), c.after);
        EXPECT_EQ(selected(), c.selection);
        if (!c.type_four) {
            // Compares addresses: a move changes the record in place and does not put a new one in
            // the list.
            EXPECT_EQ(selected_records(), std::vector<void *>{line});
        }
        expect_select_mode();
        EXPECT_EQ(Undo_index, 1);
        // The selection points at records, and Undo takes the selected copy out of the list, so
        // the selection is emptied first.
        select_list_all_free();
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(cad_lists(), "L20,20>30,20 P0,0 P10,5");
    }
}

// Picking the same point as start and end gives the difference 0, 0. The dialog still opens but
// puts the focus on the pitch, which is the value now missing, and OK with a zero pitch leaves the
// drawing as it is.
TEST_F(MoveCommands, ParallelOnePointPickedTwiceGivesNoPitch) {
    CAD *line = add_line(20, 20, 30, 20);
    add_point(5, 5);
    select_entity(line);
    cmd_parallel_copy();
    click_world(1, 5, 5);
    std::vector<std::string> texts;
    std::string focus;
    gui_expect_dialog("CopyDialog", [&](GtkWidget *d) {
        texts = {text_of(d, "Pitch X"), text_of(d, "Pitch Y")};
        focus = focus_of(d);
        gui_click(d, "OK");
    });
    click_world(1, 5, 5);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(focus, "Pitch X");
    EXPECT_EQ(cad_lists(), "L20,20>30,20 P5,5");
    expect_select_mode();
}

TEST_F(MoveCommands, RightButtonRoadThenCancelChangesNothing) {
    // The entries and the texts are matched by position: the first text is what the first named
    // entry proposes.
    struct Case {
        const char *kind;
        int (*start)();
        std::vector<const char *> entries;
        std::vector<std::string> texts;
    } cases[] = {
        {"CopyDialog",
         cmd_parallel_copy,
         {"Pitch X", "Pitch Y", "Number of times"},
         {"0", "0", "1"}},
        {"TurnDialog",
         cmd_turn,
         {"Starting Point X", "Starting Point Y", "Angle", "Number of times"},
         {"0", "0", "0", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        select_list_all_free();
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        // An undone action waits: a cancelled command must leave it to Redo.
        undo_index_plus();
        // Leaves one action that can be redone: the second copy of this point goes through the
        // journal and is taken back at once, while the point itself stays.
        add_point(-50, -50);
        cad_list_add_first_with_undo(static_cast<CAD *>(cad_list_info.head->data), &cad_list_info);
        ASSERT_EQ(Undo(), 1);
        // This line is added outside the journal, so it does not discard the action waiting for
        // Redo.
        CAD *line = add_line(20, 20, 30, 20);
        select_entity(line);
        const std::string before = cad_lists();
        const int index = Undo_index, now = Undo_Now;
        c.start();
        std::vector<std::string> texts;
        gui_expect_dialog(c.kind, [&](GtkWidget *d) {
            for (const char *e : c.entries) texts.push_back(text_of(d, e));
            gui_click(d, "CANCEL");
        });
        // Button 2 is the right button for this entry point, unlike GTK events, where the right
        // button is 3.
        gui_mouse_down(2, 0, ToDeviceX(0), ToDeviceY(0));
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(cad_lists(), before);
        // The index and the redo position are compared separately, because opening an action and
        // then dropping it could restore one but not the other.
        EXPECT_EQ(Undo_index, index);
        EXPECT_EQ(Undo_Now, now);
        EXPECT_EQ(selected_records(), std::vector<void *>{line});
        expect_select_mode();
        EXPECT_EQ(Redo(), 1);
    }
}

// About (5,5), the end (10,5) lies 5 to the right. A turn of 90 degrees anticlockwise puts it 5
// above, at (5,10), and the other end (15,5) goes to (5,15). The count of 1 turns the original
// itself.
TEST_F(MoveCommands, RotateAboutAPickedCentre) {
    CAD *line = add_line(10, 5, 15, 5);
    add_point(5, 5);
    select_entity(line);
    cmd_turn();
    EXPECT_EQ(mode, 350);
    EXPECT_EQ(status_text(), " [Rotate] Left:Rotate center point / Right:Show setting dialog.");
    std::vector<std::string> texts;
    gui_expect_dialog("TurnDialog", [&](GtkWidget *d) {
        texts = {text_of(d, "Starting Point X"), text_of(d, "Starting Point Y"),
                 text_of(d, "Angle"), text_of(d, "Number of times")};
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Angle")), "90");
        gui_click(d, "OK");
    });
    click_world(1, 5, 5);
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "5", "0", "1"}));
    EXPECT_EQ(cad_lists(), "L5,10>5,15 P5,5");
    EXPECT_EQ(selected_records(), std::vector<void *>{line});
    expect_select_mode();
}

TEST_F(MoveCommands, MirrorAsksAgainUntilOneOrTwo) {
    CAD *p = add_point(1, 1);
    add_line(0, 0, 10, 0);
    select_entity(p);
    cmd_mirr();
    EXPECT_EQ(mode, 330);
    EXPECT_EQ(status_text(), " [Mirror] Mirror axis line");
    std::vector<std::string> offered(2);
    // Two boxes are prepared and used in this order: the 3 is refused with a message, then the box
    // opens again and takes the 2.
    gui_expect_dialog("InputBox", [](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), "3");
        gui_click(d, "OK");
    });
    answer_input("2", true, &offered[1]);
    click_world(1, 5, 0);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].title, "Dravik");
    EXPECT_EQ(msg_records()[0].line1, "Error");
    EXPECT_EQ(msg_records()[0].line2, "1 or 2");
    EXPECT_EQ(offered[1], "3");  // the box proposes the last text
    // The axis lies on y = 0, so (1,1) is mirrored to (1,-1). Answer 2 keeps the original and
    // selects the mirrored copy, whereas answer 1 leaves only the mirrored point.
    EXPECT_EQ(cad_lists(), "P1,-1 P1,1 L0,0>10,0");
    EXPECT_EQ(selected(), "P1,-1");
    expect_select_mode();
}

TEST_F(MoveCommands, MirrorCancelLeavesTheSelection) {
    CAD *p = add_point(1, 1);
    CAD *q = add_point(2, 3);
    add_line(0, 0, 10, 0);
    select_entity(p);
    select_entity(q);
    cmd_mirr();
    // The text is a valid answer, so only the cancel can be the reason that nothing happens.
    answer_input("1", false);
    click_world(1, 5, 0);
    // The axis was picked as well, but it must be gone from the selection afterwards, with the
    // earlier picks left in their order.
    EXPECT_EQ(selected_records(), (std::vector<void *>{p, q}));
    EXPECT_EQ(cad_lists(), "P1,1 P2,3 L0,0>10,0");
    EXPECT_EQ(Undo_index, 0);
    expect_select_mode();
}

TEST_F(MoveCommands, MirrorRefusesAnAxisWithoutLength) {
    CAD *p = add_point(1, 1);
    CAD *tiny = add_line(3, 3, 3.0001, 3);
    add_line(0, -40, 0, 40);
    select_entity(p);
    cmd_mirr();
    // Too short to pick by the pointer at this scale: the axis pick as the
    // state machine would append it. No mode box is asked.
    select_entity(tiny);
    // The refusal takes just the axis off the selection and stays in mode 330, so the user can
    // pick another one without starting over.
    MouseRet_Mirror(drawing_area, 1, 0, 0);
    EXPECT_EQ(selected_records(), std::vector<void *>{p});
    EXPECT_EQ(status_text(), " [Mirror] Mirror axis line");
    EXPECT_EQ(mode, 330);
    // Prepared only now: the refused axis must not have opened the box, and this answer is for the
    // second axis.
    answer_input("1");
    click_world(1, 0, 20);
    EXPECT_EQ(cad_lists(), "P-1,1 L3,3>3.0001,3 L0,-40>0,40");
    expect_select_mode();
}

// The part's origin goes to the picked place, so its point (1,2) lands at (101,52) for a pick at
// (100,50). The records are put in at the head one by one, so the part's point, read last, stands
// first.
TEST_F(MoveCommands, NativePartByPointPickAndByGridPoint) {
    const std::string part = gui_home() + "/part.dvk";
    add_line(0, 0, 10, 0);
    add_point(1, 2);
    ASSERT_EQ(dvkFileSave(part.c_str()), 1);
    struct Case {
        const char *what;
        bool grid;
        const char *after;
    } cases[] = {
        {"left on a point", false, "P101,52 L100,50>110,50 P100,50"},
        {"right on the grid", true, "P21,42 L20,40>30,40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select_list_all_free();
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        if (c.grid) {
            // The list is empty in this case, so there is no point to pick and the place can only
            // come from the grid.
            dravik_system.SnapFlag |= SNAP_GRID;
            dravik_system.GridPitch = 10;
        } else {
            add_point(100, 50);
        }
        const std::string before = cad_lists();
        answer_file(part);
        cmd_parts_in();
        EXPECT_EQ(std::string(PartsFile), part);
        EXPECT_EQ(mode, 110);
        EXPECT_EQ(status_text(), " [Part Insert] Read point");
        if (c.grid)
            gui_mouse_down(2, 0, ToDeviceX(23.4), ToDeviceY(47.2));
        else
            click_world(1, 100, 50);
        EXPECT_EQ(cad_lists(), c.after);
        EXPECT_EQ(select_list_num(), 0);
        expect_select_mode();
        // The whole part is one action, so a single Undo removes both records and a second finds
        // nothing to take back.
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(cad_lists(), before);
        EXPECT_EQ(Undo(), 0);
    }
}

// A DXF part is added outside the journal: Undo leaves it.
TEST_F(MoveCommands, DxfPartPlacedAtAPointSurvivesUndo) {
    const std::string part = gui_home() + "/part.dxf";
    add_line(0, 0, 10, 0);
    ASSERT_EQ(DxfFileSave(part.c_str()), 1);
    // The part now exists only in the file, so the line seen after the insert must have been read
    // from there.
    cad_list_all_free(&cad_list_info);
    undo_list_all_free();
    add_point(5, 5);
    answer_file(part);
    cmd_parts_in();
    click_world(1, 5, 5);
    EXPECT_TRUE(msg_records().empty());
    const std::string after = cad_lists();
    EXPECT_EQ(after, "L5,5>15,5 P5,5");
    expect_select_mode();
    // The pick at (5,5) moved the line from 0..10 to 5..15. Undo reports 0 because the journal
    // holds no action for it.
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(cad_lists(), after);
}

TEST_F(MoveCommands, ScalingAndGridCopyEndWithTheResultSelected) {
    CAD *line = add_line(2, 0, 4, 0);
    select_entity(line);
    gui_expect_dialog("ScalingDialog", [](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Coefficient")), "2");
        gui_click(d, "OK");
    });
    cmd_scaling();
    // Coefficient 2 works from the origin, so 2 becomes 4 and 4 becomes 8. The record is changed
    // in place and stays selected.
    EXPECT_EQ(cad_lists(), "L4,0>8,0");
    EXPECT_EQ(selected_records(), std::vector<void *>{line});
    expect_select_mode();

    gui_expect_dialog("GridCopyDialog", [](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Pitch X")), "10");
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Pitch Y")), "5");
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Number of times X")), "2");
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Number of times Y")), "2");
        gui_click(d, "OK");
    });
    cmd_grid_copy();
    // Two by two counts the original, so three copies are made at offsets (10,0), (0,5) and
    // (10,5). The last one made ends up selected.
    EXPECT_EQ(cad_lists(), "L14,5>18,5 L14,0>18,0 L4,5>8,5 L4,0>8,0");
    EXPECT_EQ(selected(), "L14,5>18,5");
    expect_select_mode();
    // Scaling and grid copy have opened one action each; the two cancelled commands below must not
    // raise this number.
    EXPECT_EQ(Undo_index, 2);

    // Cancelled: nothing changes and no action opens.
    gui_expect_dialog("ScalingDialog", [](GtkWidget *d) { gui_click(d, "CANCEL"); });
    cmd_scaling();
    // For this dialog, closing the window has the same effect as CANCEL.
    gui_expect_dialog("GridCopyDialog", [](GtkWidget *d) { gui_wm_close(d); });
    cmd_grid_copy();
    EXPECT_EQ(Undo_index, 2);
    EXPECT_EQ(selected(), "L14,5>18,5");
}

// With nothing selected, a starter must stop before it opens a dialog or changes the mode: it
// shows one message and returns 0.
TEST_F(MoveCommands, StartersNeedASelection) {
    for (int (*start)() : {cmd_mirr, cmd_parallel_copy, cmd_turn, cmd_scaling, cmd_grid_copy}) {
        // Messages pile up over the calls, so they are cleared to count those of this starter
        // alone.
        msg_records().clear();
        mode = 0;
        EXPECT_EQ(start(), 0);
        ASSERT_EQ(msg_records().size(), 1u);
        EXPECT_EQ(msg_records()[0].line1, "Execute after selecting a diagram.");
        EXPECT_EQ(mode, 0);
    }
}

}  // namespace
