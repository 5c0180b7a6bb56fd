// The construction candidate chooser, the select and rectangle-select
// modes with their seeds, and the snap answer of the middle button.
#include "editor/commands.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_edit.h"
#include "tests/gui/drawing_fixture.h"

namespace {

using Choice = Drawing;

std::vector<int> events;
int construction(GtkWidget *, int event, int, int) {
    events.push_back(event);
    return 1;
}

CAD candidate_line(double y) {
    CAD c{};
    c.Code = CAD_LINE;
    c.SX = 0;
    c.SY = y;
    c.EX = 10;
    c.EY = y;
    return c;
}

TEST_F(Choice, ThreeCandidatesCycle) {
    const CAD cands[3] = {candidate_line(0), candidate_line(5), candidate_line(10)};
    ReturnFunc = construction;
    mode = 200;
    events.clear();
    ASSERT_EQ(OnlyOne_open(cands, 3), 1);
    EXPECT_EQ(OnlyOne_mode, 210);
    EXPECT_EQ(ReturnFunc, MouseRet_OnlyOne);
    EXPECT_EQ(OnlyOneKeepReturnFunc, construction);
    EXPECT_EQ(status_text(),
              " Is it this diagram? [Yes:(Left/RET)] [No:(Right/SPC)] [Cancel:(Center/ESC)]");
    const double ys[3] = {0, 5, 10};
    auto shown = [&](int i) { return world_pixel(0.5, ys[i]) == dravik_color.SelectColor; };
    EXPECT_TRUE(shown(0));
    // Right, right, right: 2, 3, 1, each time the previous one erased.
    for (int step : {1, 2, 0}) {
        SCOPED_TRACE(step);
        click_world(MOUSE_RIGHT, 50, 50);
        EXPECT_EQ(OnlyOneIndex, step + 1);
        for (int i = 0; i < 3; i++) EXPECT_EQ(shown(i), i == step) << i;
    }
    // A repaint shows the candidate again.
    Redraw();
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(events.empty());

    // Accept: one undo step, at the head, with the current attributes.
    NowLayer = 1;
    NowColor = 0x00FF00;
    NowStyle = 1;
    select_entity(add_line(0, 30, 10, 30));
    const int before = Undo_index;
    gui_send_key(MainWindow, GDK_KEY_Return);
    EXPECT_EQ(OnlyOne_mode, 0);
    EXPECT_EQ(ReturnFunc, construction);
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_EQ(Undo_index, before + 1);
    ASSERT_EQ(cad_list_num(&cad_list_info), 2);
    const CAD *added = static_cast<CAD *>(cad_list_info.head->data);
    EXPECT_EQ(added->SY, 0);
    EXPECT_EQ(added->Layer, 1);
    EXPECT_EQ(added->Color, 0x00FF00);
    EXPECT_EQ(added->Style, 1);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(world_pixel(0.5, 0), 0x00FF00);
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
}

TEST_F(Choice, CancelAddsNothing) {
    const CAD cands[2] = {candidate_line(0), candidate_line(5)};
    for (bool by_key : {false, true}) {
        SCOPED_TRACE(by_key);
        ReturnFunc = construction;
        events.clear();
        OnlyOne_open(cands, 2);
        select_entity(add_line(0, 30, 10, 30));
        if (by_key)
            gui_send_key(MainWindow, GDK_KEY_Escape);
        else
            click_world(MOUSE_MIDDLE, 50, 50);
        EXPECT_EQ(OnlyOne_mode, 0);
        EXPECT_EQ(ReturnFunc, construction);
        EXPECT_EQ(events, std::vector<int>{1});
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(Undo_index, 0);
        EXPECT_EQ(world_pixel(0.5, 0), dravik_color.BackColor);
    }
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

// ---- select mode --------------------------------------------------------------------

TEST_F(Choice, SelectPromptsAndRightPress) {
    CAD *a = add_line(0, 0, 10, 0);
    cmd_select();
    EXPECT_EQ(status_text(), " [Select] Select a diagram. (Select 0) ");
    // Right press on an empty selection: nothing removed, handler with 2.
    click_world(MOUSE_RIGHT, 5, 0);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Select] Select a diagram. (Select 0) ");
    click_world(MOUSE_LEFT, 5, 0);
    EXPECT_EQ(status_text(),
              " [Select] Select a diagram. (Select 1)   CAD No.1 [LINE\xef\xbc\xbd "
              "(0,0)-(10,0)");
    EXPECT_EQ(world_pixel(5, 0), dravik_color.SelectColor);
    cmd_rect_select();
    EXPECT_EQ(status_text(),
              " [Rect Select] Select a diagram. (Select 1)   CAD No.1 "
              "[LINE\xef\xbc\xbd (0,0)-(10,0)");
    click_world(MOUSE_RIGHT, 5, 0);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Rect Select] Select a diagram. (Select 0) ");
    EXPECT_EQ(world_pixel(5, 0), 0xFFFFFF);
    (void)a;
}

TEST_F(Choice, Seeds) {
    CAD *a = add_line(0, 0, 10, 0);
    CAD *b = add_line(10, 0, 10, 10);
    CAD *apart = add_line(50, 50, 60, 50);
    DIMENSION d;
    d.SearchPointX = 30;
    d.SearchPointY = 30;
    auto *dim = static_cast<DIMENSION *>(dimension_list_add_last(&d, &dimension_list_info)->data);

    // Armed on an empty selection: the first pick is the seed.
    cmd_select();
    cmd_select_chain();
    EXPECT_EQ(OP_SelectList, nullptr);
    click_world(MOUSE_LEFT, 5, 0);
    EXPECT_EQ(selected_records(), (std::vector<void *>{a, b}));
    EXPECT_EQ(SelectChainFrag, 0);

    // Armed on one entry: the entry picked after arming is the seed.
    select_list_all_free();
    select_entity(apart);
    cmd_select_chain();
    EXPECT_EQ(OP_SelectList, select_list_info.tail);
    MouseRet_Select(drawing_area, 1, 0, 0);  // nothing added yet: stays armed
    EXPECT_EQ(SelectChainFrag, 1);
    click_world(MOUSE_LEFT, 10, 5);
    EXPECT_EQ(selected_records(), (std::vector<void *>{apart, b, a}));
    EXPECT_EQ(OP_SelectList, nullptr);

    // A dimension first keeps the selection armed.
    select_list_all_free();
    select_entity(dim, SEL_DIMENSION);
    cmd_select_color();
    OP_SelectList = nullptr;  // as if armed on an empty selection
    MouseRet_Select(drawing_area, 1, 0, 0);
    EXPECT_EQ(SelectColorFrag, 1);
    EXPECT_EQ(select_list_num(), 1);
}

// The right press that removes the entry OP_SelectList names moves it to
// the entry before (none when there is none), so it never names a freed
// node.
TEST_F(Choice, RightPressMovesTheArmingMark) {
    CAD *a = add_line(0, 0, 10, 0);
    CAD *b = add_line(0, 20, 10, 20);
    CAD *c = add_line(10, 0, 10, 10);
    cmd_select();
    select_entity(a);
    select_entity(b);
    cmd_select_chain();
    CAD_LIST *first = select_list_info.head;
    click_world(MOUSE_RIGHT, 50, 50);
    EXPECT_EQ(OP_SelectList, first);
    click_world(MOUSE_RIGHT, 50, 50);
    EXPECT_EQ(OP_SelectList, nullptr);
    EXPECT_EQ(SelectChainFrag, 1);
    // Still armed: the next pick seeds the chain (ASan: no freed node read).
    click_world(MOUSE_LEFT, 5, 0);
    EXPECT_EQ(selected_records(), (std::vector<void *>{a, c}));
}

TEST_F(Choice, SnapAnswers) {
    struct Case {
        int mode;
        SNAP_ANSWER answer;
        int flags;  // asked for the selection buttons
        int dc_obj;
        int chain, color;
        int result;
    };
    const Case cases[] = {
        {300, {0, 0x3}, 16, 0xB0F, 0, 0, 0},   {300, {1, 0x7}, 16, 0x7, 0, 0, 1},
        {300, {2, 0xF}, 16, 0xF, 1, 0, 1},     {300, {4, 0xF}, 16, 0xF, 2, 0, 1},
        {300, {8, 0x30F}, 16, 0x30F, 0, 1, 1}, {310, {8, 0xF}, 0, 0xF, 0, 1, 1},
    };
    add_line(0, 0, 10, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.answer.result));
        if (c.mode == 300)
            cmd_select();
        else
            cmd_rect_select();
        stub_calls_clear();
        snap_answers.push_back(c.answer);
        click_world(MOUSE_MIDDLE, 5, 0);
        ASSERT_EQ(stub_count("SnapDialog"), 1);
        EXPECT_EQ(stub_calls[0].button, c.flags);
        EXPECT_EQ(stub_calls[0].modifier, 0x30F);
        EXPECT_EQ(stub_calls[0].x, 0xB0F);
        EXPECT_EQ(DcObj, c.dc_obj);
        EXPECT_EQ(SelectChainFrag, c.chain);
        EXPECT_EQ(SelectColorFrag, c.color);
    }
    // snap_set itself, outside the select modes.
    mode = 0;
    snap_answers.push_back(SNAP_ANSWER{1, 0x71});
    stub_calls_clear();
    EXPECT_EQ(snap_set(0x71, 0x71), 1);
    EXPECT_EQ(stub_calls[0].button, 0);
    EXPECT_EQ(snap_set(0x5, 0x71), 0) << "no answer queued: cancel";
    EXPECT_EQ(DcObj, 0x71);
}

}  // namespace
