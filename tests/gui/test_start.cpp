// The mode starters and their table, point input, the view-centre start
// and the Undo and Redo commands.
#include <cstring>

#include "editor/commands.h"
#include "editor/commands/start.h"
#include "editor/dialogs/dialogs.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_edit.h"
#include "editor/toolbar/toolbar.h"
#include "tests/gui/drawing_fixture.h"

namespace {

using Start = Drawing;

// Event numbers that probe_ret was called with, in order. Tests clear it just before the start
// they want to observe.
std::vector<int> events;
// A handler that is no real command's, so finding it in ReturnFunc, or its event in the list, can
// only come from the row or the test that installed it.
int probe_ret(GtkWidget *, int event, int, int) {
    events.push_back(event);
    StatusMsg("probe prompt");
    return 1;
}

TEST_F(Start, BuiltRows) {
    struct Case {
        const char *command;
        int (*run)();
        int mode, dc_obj;
        RETURN_FUNC handler;
        const char *prompt;
    };
    const Case cases[] = {
        {"cmd_select", cmd_select, 300, 0xB0F, MouseRet_Select,
         " [Select] Select a diagram. (Select 0) "},
        {"cmd_rect_select", cmd_rect_select, 310, 0xB0F, MouseRet_Rect,
         " [Rect Select] Select a diagram. (Select 0) "},
        {"cmd_all_cancel", cmd_all_cancel, 0, 0x5, MouseRet_Non, " A command was canceled."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        mode = 220;  // another command's mode: the selection goes
        DcObj = 0x5;
        select_entity(add_line(0, 0, 1, 1));
        // Leftovers of an unfinished candidate choice and view-centre start. Only cmd_all_cancel
        // is checked for clearing them, so they are reset by hand before the next case.
        OnlyOne_mode = 210;
        Center_set_mode = 100;
        c.run();
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(DcObj, c.dc_obj);
        EXPECT_EQ(ReturnFunc, c.handler);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), c.prompt);
        if (c.run == cmd_all_cancel) {
            EXPECT_EQ(OnlyOne_mode, 0);
            EXPECT_EQ(Center_set_mode, 0);
        }
        OnlyOne_mode = Center_set_mode = 0;
        // The table row is compared with the same values as the globals above, so a starter and
        // its row cannot drift apart unnoticed.
        const START_ROW *row = start_row(c.command);
        if (c.run != cmd_all_cancel) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->mode, c.mode);
            EXPECT_EQ(row->dc_obj, c.dc_obj);
            EXPECT_EQ(row->handler, c.handler);
        }
    }
    EXPECT_EQ(start_row("cmd_nothing"), nullptr);
    // A null row is refused with 0, so the result of start_row for an unknown name can be passed
    // on as it is.
    EXPECT_EQ(start_command(nullptr), 0);
}

TEST_F(Start, SelectModesKeepTheSelection) {
    CAD *a = add_line(0, 0, 10, 0);
    cmd_select();
    // Picks the line at its middle; the starts that follow have to carry this one entity along.
    click_world(MOUSE_LEFT, 5, 0);
    cmd_select_chain();
    cmd_rect_select();
    EXPECT_EQ(SelectChainFrag, 0) << "switching disarms";
    cmd_select();
    EXPECT_EQ(selected_records(), std::vector<void *>{a});
    // rfind with position 0 can match only at the very start, so this is a prefix test; whatever
    // follows the count is left open.
    EXPECT_EQ(status_text().rfind(" [Select] Select a diagram. (Select 1)  ", 0), 0u);
    mode = 900;  // the CAM pick keeps it too
    cmd_rect_select();
    EXPECT_EQ(select_list_num(), 1);

    // A fresh start empties it.
    const START_ROW fresh = {"probe", START_FRESH, 220, 0x80F, probe_ret};
    events.clear();
    EXPECT_EQ(start_command(&fresh), 1);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(mode, 220);
    EXPECT_EQ(DcObj, 0x80F);
    EXPECT_EQ(ReturnFunc, probe_ret);
    // The start calls the new handler exactly once, with event 1.
    EXPECT_EQ(events, std::vector<int>{1});
    // The dropped line is back in its plain white without a Redraw from the test.
    EXPECT_EQ(world_pixel(5, 0), 0xFFFFFF);
    cmd_select();
    EXPECT_EQ(select_list_num(), 0);
}

TEST_F(Start, NeedsSelection) {
    const START_ROW row = {"probe", START_NEEDS_SELECTION, 330, 0xF, probe_ret};
    cmd_select();
    events.clear();
    // With nothing selected the start is refused before it changes anything: mode and handler are
    // still those of cmd_select, and the probe is not called.
    EXPECT_EQ(start_command(&row), 0);
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(ReturnFunc, MouseRet_Select);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].title, "Dravik");
    EXPECT_EQ(msg_records()[0].line1, "Execute after selecting a diagram.");
    EXPECT_EQ(msg_records()[0].line2, "");
    EXPECT_TRUE(events.empty());

    CAD *a = add_line(0, 0, 10, 0);
    CAD *b = add_line(0, 5, 10, 5);
    select_entity(a);
    select_entity(b);
    // The selection has to survive a change of select mode before the row uses it.
    cmd_select_chain();
    EXPECT_EQ(start_command(&row), 1);
    EXPECT_EQ(mode, 330);
    EXPECT_EQ(DcObj, 0xF);
    // Two entities are selected, and CopyFrag comes out as 2.
    EXPECT_EQ(CopyFrag, 2);
    EXPECT_EQ(selected_records(), (std::vector<void *>{a, b}));
    EXPECT_EQ(events, std::vector<int>{1});
}

TEST_F(Start, PointInput) {
    // Values set here have to turn up in the new point, as the checks on q show.
    NowLayer = 1;
    NowColor = 0x00FF00;
    NowStyle = 1;
    BeforeStr[0] = '\0';
    // Sized in advance, because answer_input gets pointers to the elements and growing the vector
    // would leave them dangling.
    std::vector<std::string> offered(4);
    answer_input("10", true, &offered[0]);
    answer_input("20", true, &offered[1]);
    // Bad coordinates are asked again; a text that is no number reads as 0.
    for (const char *bad : {"nan", "inf", "1e999", "", "  ", "-inf"}) answer_input(bad);
    answer_input("abc", true, &offered[2]);
    answer_input("-3.5", true, &offered[3]);
    answer_input("7", false);
    EXPECT_EQ(cmd_point(), 1);
    // Each prompt offers the text entered last, even a rejected one: after 10 and 20 the six bad
    // texts are used up at X, so "abc" is typed over "-inf", and the Y prompt then offers "abc".
    EXPECT_EQ(offered, (std::vector<std::string>{"", "10", "-inf", "abc"}));
    ASSERT_EQ(cad_list_num(&cad_list_info), 2);
    // New points go to the front of the list: the head is the second one, (0, -3.5), and the
    // first, (10, 20), follows it.
    const CAD *p = static_cast<CAD *>(cad_list_info.head->data);
    EXPECT_EQ(p->Code, CAD_POINT);
    EXPECT_EQ(p->SX, 0);
    EXPECT_EQ(p->SY, -3.5);
    const CAD *q = static_cast<CAD *>(cad_list_info.head->next->data);
    EXPECT_EQ(q->SX, 10);
    EXPECT_EQ(q->SY, 20);
    EXPECT_EQ(q->Layer, 1);
    EXPECT_EQ(q->Color, 0x00FF00);
    EXPECT_EQ(q->Style, 1);
    EXPECT_EQ(q->EX, 0);
    EXPECT_EQ(Undo_index, 2) << "one step per point";
    EXPECT_EQ(world_pixel(10, 20), 0x00FF00);
    // CANCEL at Y ends it too.
    answer_input("1");
    answer_input("", false);
    // The X of 1 was accepted, but without a Y no point is made and the count stays at 2.
    EXPECT_EQ(cmd_point(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

TEST_F(Start, ViewCentre) {
    cmd_select();
    CAD *a = add_line(0, 0, 10, 0);
    select_entity(a);
    cmd_center();
    // The view-centre state lives beside mode, so the running select command and its selection
    // stay as they were.
    EXPECT_EQ(Center_set_mode, 100);
    EXPECT_EQ(status_text(),
              " [View Center] (Left Search Point / Right Mouse Point / Center Cencel)");
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(select_list_num(), 1);
}

TEST_F(Start, UndoRedoButtonStates) {
    // With an empty history both commands return 0.
    EXPECT_EQ(cmd_Undo(), 0);
    EXPECT_EQ(cmd_Redo(), 0);
    for (int i = 0; i < 2; i++) {
        // Opens a new undo step before each add, so the two entities are undone one at a time.
        undo_index_plus();
        CAD c{};
        c.SX = i;
        cad_list_add_first_with_undo(&c, &cad_list_info);
    }
    struct Step {
        int (*cmd)();
        int result, count;
        bool undo_on, redo_on;
    };
    // The count runs 2, 1, 0 and back to 2. The third Undo and the third Redo find nothing to do:
    // they return 0 and leave count and buttons as the step before left them.
    const Step steps[] = {
        {cmd_Undo, 1, 1, true, true}, {cmd_Undo, 1, 0, false, true}, {cmd_Undo, 0, 0, false, true},
        {cmd_Redo, 1, 1, true, true}, {cmd_Redo, 1, 2, true, false}, {cmd_Redo, 0, 2, true, false},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(s.cmd(), s.result);
        EXPECT_EQ(cad_list_num(&cad_list_info), s.count);
        EXPECT_EQ(gtk_widget_get_sensitive(UndoButton), s.undo_on);
        EXPECT_EQ(gtk_widget_get_sensitive(RedoButton), s.redo_on);
    }
}

// Select what the last action made, undo it, make something new, repaint,
// delete: nothing reads the freed entity (ASan), no ghost is left.
TEST_F(Start, UndoEmptiesTheSelection) {
    cmd_select();
    undo_index_plus();
    CAD c{};
    c.Code = CAD_LINE;
    c.EX = 10;
    c.Color = 0xFFFFFF;
    cad_list_add_first_with_undo(&c, &cad_list_info);
    Redraw();
    click_world(MOUSE_LEFT, 5, 0);
    ASSERT_EQ(select_list_num(), 1);
    // Arms the chain pick, so that the undo has something to disarm besides the selection.
    cmd_select_chain();
    cmd_Undo();
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(SelectChainFrag, 0);
    EXPECT_EQ(OP_SelectList, nullptr);
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(status_text(), " [Select] Select a diagram. (Select 0) ");
    EXPECT_EQ(world_pixel(5, 0), dravik_color.BackColor);
    add_line(0, 5, 10, 5);
    Redraw();
    // The selection is empty, so delete has nothing to do and returns 0; the new line at y = 5
    // must still be there.
    EXPECT_EQ(cmd_delete(), 0);
    EXPECT_EQ(world_pixel(5, 0), dravik_color.BackColor);
    EXPECT_EQ(world_pixel(5, 5), 0xFFFFFF);
}

// Each row opens a different half-finished choice, then undoes the entity beneath it. The first
// three go back to the command's own mode and handler; mode 340 cannot go on without its selection
// and ends as a cancel.
TEST_F(Start, UndoDuringEachChoice) {
    struct Case {
        const char *state;
        int start_mode;
        void (*open)();
        int mode_after;
        RETURN_FUNC handler_after;
    };
    const Case cases[] = {
        {"candidate choice", 200,
         [] {
             // Two candidate points, at (0, 0) and (3, 0), so there is a real choice to open.
             CAD cands[2] = {};
             cands[0].Code = cands[1].Code = CAD_POINT;
             cands[1].SX = 3;
             ReturnFunc = probe_ret;
             OnlyOne_open(cands, 2);
         },
         200, probe_ret},
        {"chain choice", 300,
         [] {
             CAD *seed = static_cast<CAD *>(cad_list_info.tail->data);
             select_entity(seed);
             // The handler to go back to when the chain choice ends; the row expects it in
             // ReturnFunc after the undo.
             KeepReturnFunc = MouseRet_Select;
             ReturnFunc = MouseRet_ChainOne;
             SelectChain2(seed, 0);
         },
         300, MouseRet_Select},
        {"pending pick", 300, [] { MouseSelect(drawing_area, 5, 0, 0xF, 0); }, 300,
         MouseRet_Select},
        {"needs-selection mode", 340,
         [] {
             select_entity(cad_list_info.tail->data);
             ReturnFunc = probe_ret;
         },
         0, MouseRet_Non},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Entities, selection and undo history are all emptied, so that Undo cannot reach into the
        // previous case.
        cad_list_all_free(&cad_list_info);
        select_list_all_free();
        undo_list_all_free();
        undo_index_plus();
        CAD l{};
        l.Code = CAD_LINE;
        l.EX = 10;
        l.Color = 0xFFFFFF;
        cad_list_add_last_with_undo(&l, &cad_list_info);
        add_line(20, 20, 30, 20);
        cmd_select();
        // Set after cmd_select, which would overwrite it with 300.
        mode = c.start_mode;
        c.open();
        events.clear();
        EXPECT_EQ(cmd_Undo(), 1);
        EXPECT_EQ(OnlyOne_mode, 0);
        EXPECT_EQ(Chain2_OnlyOne_mode, 0);
        EXPECT_EQ(mouse_select_frag.index, 0);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(mode, c.mode_after);
        EXPECT_EQ(ReturnFunc, c.handler_after);
        // Two entities were made and one undo step was opened, so one entity remains.
        EXPECT_EQ(cad_list_num(&cad_list_info), 1);
        if (c.mode_after == 0) {
            EXPECT_EQ(status_text(), " A command was canceled.");
        }
        // A release now confirms nothing.
        gui_mouse_up(MOUSE_LEFT, 0, ToDeviceX(5), ToDeviceY(0));
        EXPECT_EQ(select_list_num(), 0);
    }
}

}  // namespace
