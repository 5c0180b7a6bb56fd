// The construction candidate chooser, the select and rectangle-select
// modes with their seeds, and the snap answer of the middle button.
#include "editor/commands.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_edit.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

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

// The snap answer through the real dialog: the boxes that may change are
// set to the wanted mask, then the answer's button is pressed.
DialogAnswer snap_answer(int result, int mask, bool *had_select_buttons) {
    return [=](GtkWidget *d) {
        static const char *const boxes[] = {"Point",   "Line",           "Arc",
                                            "Circle",  "End Point",      "4 half points",
                                            "Central Point", "Optional Point", "Curve",
                                            "Dimension", "Block",        "Ellipse"};
        static const int bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80,
                                   0x200, 0x100, 0x400, 0x800};
        for (int i = 0; i < 12; i++) {
            GtkWidget *b = gui_find(d, boxes[i]);
            if (b != nullptr && gtk_widget_get_sensitive(b)) set_toggle(d, boxes[i], mask & bits[i]);
        }
        if (had_select_buttons != nullptr) *had_select_buttons = gui_find(d, "Chain") != nullptr;
        gui_click(d, snap_button(result));
    };
}

TEST_F(Choice, SnapAnswers) {
    struct Case {
        int mode;
        int result, mask;
        bool select_buttons;
        int dc_obj;  // Ellipse (0x800) may not change in the select modes
        int chain, color;
    };
    const Case cases[] = {
        {300, 0, 0x3, true, 0xB0F, 0, 0},   {300, 1, 0x7, true, 0x807, 0, 0},
        {300, 2, 0xF, true, 0x80F, 1, 0},   {300, 4, 0xF, true, 0x80F, 2, 0},
        {300, 8, 0x30F, true, 0xB0F, 0, 1}, {310, 1, 0xF, false, 0x80F, 0, 0},
    };
    add_line(0, 0, 10, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.result));
        if (c.mode == 300)
            cmd_select();
        else
            cmd_rect_select();
        ASSERT_EQ(DcObj, 0xB0F);
        bool had = !c.select_buttons;
        gui_expect_dialog("SnapDialog", snap_answer(c.result, c.mask, &had));
        click_world(MOUSE_MIDDLE, 5, 0);
        EXPECT_EQ(gui_answers_left(), 0u);
        EXPECT_EQ(had, c.select_buttons);
        EXPECT_EQ(DcObj, c.dc_obj);
        EXPECT_EQ(SelectChainFrag, c.chain);
        EXPECT_EQ(SelectColorFrag, c.color);
    }
    // snap_set itself, outside the select modes: no selection buttons.
    mode = 0;
    bool had = true;
    gui_expect_dialog("SnapDialog", snap_answer(1, 0x71, &had));
    EXPECT_EQ(snap_set(0x71, 0x71), 1);
    EXPECT_FALSE(had);
    gui_expect_dialog("SnapDialog", [](GtkWidget *d) { gui_wm_close(d); });
    EXPECT_EQ(snap_set(0x5, 0x71), 0) << "a close is a cancel";
    EXPECT_EQ(DcObj, 0x71);
}

}  // namespace
