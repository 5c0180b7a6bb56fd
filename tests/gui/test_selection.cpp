// Ending a selection state, deleting the selection, chain and colour
// selection, the one-way chain and the layer and line-style changes.
#include <chrono>
#include <cstring>

#include "display/dimension_draw.h"
#include "editor/commands.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_edit.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

using Selection = Drawing;

std::vector<int> events;
// Takes the place of a selection's completion handler. The tests read from events how often it ran
// and with which event code.
int record_ret(GtkWidget *, int event, int, int) {
    events.push_back(event);
    return 1;
}

TEST_F(Selection, SelectCancelFromEachState) {
    CAD *a = add_line(0, 0, 10, 0);
    CAD *b = add_line(10, 0, 10, 10);
    // This third line makes (10, 0) a branch: from the first line the chain can go on along two
    // lines, so SelectChain2 has to open a choice instead of walking on.
    add_line(10, 0, 20, 5);
    struct Case {
        const char *state;
        // A plain function pointer, so the setups cannot capture and get the seed as an argument.
        void (*setup)(CAD *seed);
    };
    const Case cases[] = {
        {"chain armed", [](CAD *) { cmd_select_chain(); }},
        {"one-way chain armed", [](CAD *) { cmd_select_chain2(); }},
        {"colour armed", [](CAD *) { cmd_select_color(); }},
        {"chain choice open",
         [](CAD *seed) {
             KeepReturnFunc = record_ret;
             SelectChain2(seed, 0);
         }},
        {"dimension preview",
         [](CAD *) {
             std::strcpy(Dim_old.Text, "12.5");
             // The index is the length of the array beside it, 2 here and 1 for the other record.
             // The arrays belong to the records, and cancelling must leave both pointers null.
             Dim_old.index = 2;
             Dim_old.AssistLine = static_cast<ASSISTLINE *>(calloc(2, sizeof(ASSISTLINE)));
             Dim_now.index = 1;
             Dim_now.AssistLine = static_cast<ASSISTLINE *>(calloc(1, sizeof(ASSISTLINE)));
         }},
        {"tool script", [](CAD *) { outside_process_on = 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        cmd_select();
        select_entity(a);
        select_entity(b);
        // A candidate choice and the view centre are left alone.
        OnlyOne_mode = 210;
        Center_set_mode = 100;
        c.setup(a);
        events.clear();
        // Whatever the state was, the same end is expected: nothing armed, nothing selected, the
        // idle handler in place and the same message.
        EXPECT_EQ(SelectCancel(drawing_area), 1);
        EXPECT_EQ(SelectChainFrag, 0);
        EXPECT_EQ(SelectColorFrag, 0);
        EXPECT_EQ(OP_SelectList, nullptr);
        EXPECT_EQ(Chain2_OnlyOne_mode, 0);
        EXPECT_EQ(outside_process_on, 0);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(ReturnFunc, MouseRet_Non);
        EXPECT_EQ(status_text(), " A command was canceled.");
        EXPECT_EQ(Dim_old.Text[0], '\0');
        EXPECT_EQ(Dim_old.AssistLine, nullptr);
        EXPECT_EQ(Dim_now.AssistLine, nullptr);
        EXPECT_EQ(OnlyOne_mode, 210);
        EXPECT_EQ(Center_set_mode, 100);
        // Drawn in their own colour again.
        EXPECT_EQ(world_pixel(5, 0), 0xFFFFFF);
        OnlyOne_mode = 0;
        Center_set_mode = 0;
    }
}

// A dimension preview on screen is erased and both records let go of
// their arrays.
TEST_F(Selection, SelectCancelErasesThePreview) {
    std::strcpy(Dim_old.Text, "P");
    Dim_old.SearchPointX = 50;
    Dim_old.SearchPointY = 50;
    Dim_old.index = 1;
    Dim_old.AssistLine = static_cast<ASSISTLINE *>(calloc(1, sizeof(ASSISTLINE)));
    // A level line from (0, 20) to (20, 20); the probe at (10, 20) is its middle.
    Dim_old.AssistLine[0] = ASSISTLINE{1, 0, 20, 20, 20, 0, 0, 0};
    Dim_now = Dim_old;
    DimensionDraw(drawing_area, &Dim_old, DRAW_NORMAL);
    // Checked first because the background colour expected after the cancel would prove nothing if
    // the line had never been drawn.
    ASSERT_EQ(world_pixel(10, 20), dravik_color.DimensionColor);
    SelectCancel(drawing_area);
    EXPECT_EQ(world_pixel(10, 20), dravik_color.BackColor);
    EXPECT_EQ(Dim_old.index, 0);
    EXPECT_EQ(Dim_now.index, 0);
    EXPECT_EQ(Dim_now.AssistLine, nullptr);
}

TEST_F(Selection, DeleteFourKindsAsOneStep) {
    CAD *line = add_line(0, 0, 10, 0);
    // An exact double of the first line shows that deletion goes by record and not by geometry,
    // and that the next pick finds what lay beneath.
    CAD *under = add_line(0, 0, 10, 0);  // lies under the first
    DIMENSION d;
    d.Layer = 0;
    // The selection needs the record held by the list node, not the local variable, so the pointer
    // is taken from the node.
    auto *dim = static_cast<DIMENSION *>(dimension_list_add_last(&d, &dimension_list_info)->data);
    POLYLINE pl;
    pl.code = POLYLINE_BROKEN_LINE;
    for (double x : {0.0, 5.0}) {
        VERTEX v{0, x, 20};
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    auto *poly = static_cast<POLYLINE *>(polyline_list_add_last(&pl, &polyline_list_info)->data);
    ELLIPSE e{};
    e.DX = 5;
    e.K = 0.5;
    e.EA = 360;
    e.CX = 30;
    auto *ell = static_cast<ELLIPSE *>(ellipse_list_add_last(&e, &ellipse_list_info)->data);

    cmd_select();
    click_world(MOUSE_LEFT, 5, 0);  // the first line, by a real pick
    ASSERT_EQ(selected_records(), std::vector<void *>{line});
    // The line is now in the selection twice. The second entry refers to a record that the first
    // has already removed, so the deletion must pass over it in silence.
    select_entity(line);  // the same entity twice
    select_entity(dim, SEL_DIMENSION);
    select_entity(poly, SEL_POLYLINE);
    select_entity(ell, SEL_ELLIPSE);
    // A bare position has no record behind it; the null pointer must be skipped and the entry
    // still cleared with the rest.
    SELECT pos{SEL_POSITION, 1, 1, nullptr};
    select_list_add_last(&pos);
    diag_capture_begin();
    EXPECT_EQ(cmd_delete(), 1);
    EXPECT_EQ(diag_capture_end(), "") << "the second entry removes nothing and says nothing";
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 0);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(StartData, nullptr);
    EXPECT_EQ(status_text(), "It deleted a diagram.");
    // All four kinds share one undo step, so the single undo below brings back every one of them.
    EXPECT_EQ(Undo_index, 1);
    EXPECT_TRUE(msg_records().empty());

    // A click at the same place picks the line that is left.
    click_world(MOUSE_LEFT, 5, 0);
    EXPECT_EQ(selected_records(), std::vector<void *>{under});

    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 1);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 1);
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 1);

    // Nothing selected: the message, no undo step.
    msg_records().clear();
    EXPECT_EQ(cmd_delete(), 0);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].line1, "Execute after selecting a diagram.");
    EXPECT_EQ(Undo_index, 1);
}

TEST_F(Selection, ChainFromEachElementOfATriangle) {
    CAD *t1 = add_line(0, 0, 10, 0);
    CAD *t2 = add_line(10, 0, 5, 8);
    CAD *t3 = add_line(5, 8, 0, 0);
    // Leaves the triangle at the corner (10, 0). A chain does not stop at a branch, so it belongs
    // to the result from every seed.
    CAD *touch = add_line(10, 0, 20, -5);
    add_line(30, 30, 40, 30);  // apart
    add_circle(-10, 0, 10);    // passes through the origin
    add_point(0, 0);
    // Starts where the fourth line ends, so only its hidden layer keeps it out of the chain. The
    // assertion below guards that condition.
    add_cad(CAD_LINE, 20, -5, 25, -5, 0, 0, 0, 0xFFFFFF, 7);  // on a hidden layer
    ASSERT_EQ(Layer[7].display, 0);
    for (CAD *seed : {t1, t2, t3, touch}) {
        SCOPED_TRACE(seed - t1);
        select_list_all_free();
        cmd_select();
        select_entity(seed);
        SelectChainFrag = 1;
        SelectChain(seed);
        std::vector<void *> got = selected_records();
        // The order depends on the seed, so both sides are sorted and only the set of records is
        // compared.
        std::sort(got.begin(), got.end());
        std::vector<void *> want = {t1, t2, t3, touch};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(SelectChainFrag, 0);
        EXPECT_EQ(
            status_text(), " [Select] Select a diagram. (Select 4)  " + [] {
                // The status line ends with the description of the entity selected last, so the
                // expected text is built from the tail of the selection.
                std::string s;
                DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &s);
                return s;
            }());
    }
}

// The order of a depth-first search from the seed, list order at each step.
TEST_F(Selection, ChainOrderAndALongChain) {
    CAD *a = add_line(0, 0, 1, 0);
    // Placed in the list before the line that connects it to the seed. The search takes b at (1,
    // 0), then this one at (2, 0), and only then c at the seed's start; a breadth-first search
    // would give a, b, c, far.
    CAD *far = add_line(2, 0, 3, 0);
    CAD *b = add_line(1, 0, 2, 0);
    CAD *c = add_line(0, 0, 0, 1);
    cmd_select();
    select_entity(a);
    SelectChain(a);
    EXPECT_EQ(selected_records(), (std::vector<void *>{a, b, far, c}));

    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    // The lines lie end to end, so the search goes 10000 steps deep from the first one. That
    // exposes a search whose stack or running time does not stand a long chain.
    const int n = 10000;
    CAD *first = nullptr;
    for (int i = 0; i < n; i++) {
        CAD *l = add_line(i, 0, i + 1, 0);
        if (i == 0) first = l;
    }
    select_entity(first);
    events.clear();
    ReturnFunc = record_ret;
    SelectChain(first);
    EXPECT_EQ(select_list_num(), n);
    EXPECT_EQ(events, std::vector<int>{1}) << "the completion handler runs once";
}

TEST_F(Selection, ColourSelection) {
    CAD *seed = add_line(0, 0, 10, 0, 0xFF0000);
    CAD *p = add_point(50, 50, 0xFF0000);
    CAD *c = add_circle(80, 0, 5, 0xFF0000);
    add_line(0, 10, 10, 10, 0x00FF00);
    cmd_select();
    select_entity(seed);
    SelectColorFrag = 1;
    EXPECT_EQ(SelectMaskColor(seed), 1);
    // Matching is by colour alone and across kinds: the point and the circle join the line, and
    // the green line stays out.
    EXPECT_EQ(selected_records(), (std::vector<void *>{seed, p, c}));
    EXPECT_EQ(SelectColorFrag, 0);
    EXPECT_EQ(world_pixel(50, 50), dravik_color.SelectColor);
    cad_list_all_free(&cad_list_info);
    select_list_all_free();
    EXPECT_EQ(SelectMaskColor(seed), 0);
}

TEST_F(Selection, OneWayChainAroundAClosedRectangle) {
    CAD *bottom = add_line(0, 0, 10, 0);
    CAD *right = add_line(10, 10, 10, 0);  // drawn against the travel
    CAD *top = add_line(10, 10, 0, 10);
    CAD *left = add_line(0, 0, 0, 10);
    cmd_select();
    cmd_select_chain2();
    click_world(MOUSE_LEFT, 5, 0);
    // The seed's two directions are offered, the first with its arrow.
    EXPECT_EQ(Chain2_OnlyOne_mode, 211);
    EXPECT_EQ(Chain2Data, 2);
    EXPECT_EQ(ReturnFunc, MouseRet_ChainOne);
    EXPECT_EQ(status_text(),
              " Does it go to here? [Yes:(Left/RET)] [No:(Right/SPC)] [Cancel:(Center/ESC)]");
    // The arrow's tip is at (10, 0). The probe lies 1.5 back from it and 0.26 above the line,
    // where the line itself does not reach, so only a barb can colour it.
    EXPECT_EQ(world_pixel(10 - 1.5, 0.26), dravik_color.CamColor) << "barb at the end";
    // Right shows the other direction, left takes it.
    click_world(MOUSE_RIGHT, 50, 50);
    EXPECT_EQ(Chain2index, 2);
    EXPECT_EQ(world_pixel(1.5, 0.26), dravik_color.CamColor) << "barb at the start";
    EXPECT_NE(world_pixel(10 - 1.5, 0.26), dravik_color.CamColor);
    click_world(MOUSE_LEFT, 50, 50);
    // Travelling from the bottom's end to its start: left, top, right.
    EXPECT_EQ(selected_records(), (std::vector<void *>{bottom, left, top, right}));
    // The bottom runs backwards to (0, 0), the left side forwards to (0, 10), the top backwards to
    // (10, 10) and the right side forwards to (10, 0). That is the bottom's other end, so the walk
    // closes and stops.
    EXPECT_EQ(selected_kinds(),
              (std::vector<int>{SEL_CAD_REVERSED, SEL_CAD, SEL_CAD_REVERSED, SEL_CAD}));
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].line1, " It ends chain 2.");
    EXPECT_EQ(msg_records()[0].line2, " ");
    EXPECT_EQ(Chain2_OnlyOne_mode, 0);
    EXPECT_EQ(ReturnFunc, MouseRet_Select);
    // Finding the text at position 0 means that the status starts with it; the rest describes the
    // last entity and is left open.
    EXPECT_EQ(status_text().rfind(" [Select] Select a diagram. (Select 4)  ", 0), 0u);
}

TEST_F(Selection, OneWayChainBranchByPressesAndKeys) {
    CAD *seed = add_line(0, 0, 10, 0);
    CAD *up = add_line(10, 0, 10, 10);
    // Ends at the branch (10, 0), where the upward line starts. Following it means going from its
    // end to its start, hence the reversed kind below.
    CAD *down = add_line(10, -10, 10, 0);
    struct Case {
        const char *road;
        bool keys;
    };
    for (const Case &c : {Case{"presses", false}, Case{"keys", true}}) {
        SCOPED_TRACE(c.road);
        select_list_all_free();
        cmd_select();
        select_entity(seed);
        // SelectChain2 is called directly here, so the handlers that the command and the first
        // click would set are set by hand. KeepReturnFunc is the one that must be back in
        // ReturnFunc once the choice ends.
        KeepReturnFunc = MouseRet_Select;
        ReturnFunc = MouseRet_ChainOne;
        SelectChain2(seed, SEL_CAD);
        ASSERT_EQ(Chain2_OnlyOne_mode, 211);
        ASSERT_EQ(Chain2Data, 2);
        // The candidates count from 1, as Chain2index does, and they stand in list order.
        EXPECT_EQ(Chain2[1].data, up);
        EXPECT_EQ(Chain2[2].data, down);
        EXPECT_EQ(Chain2[2].index, SEL_CAD_REVERSED);
        EXPECT_EQ(world_pixel(10, 5), dravik_color.CamColor);
        if (c.keys)
            gui_send_key(MainWindow, GDK_KEY_space);
        else
            click_world(MOUSE_RIGHT, 50, 50);
        EXPECT_EQ(Chain2index, 2);
        EXPECT_EQ(world_pixel(10, 5), 0xFFFFFF) << "the first loses its arrow";
        EXPECT_EQ(world_pixel(10, -5), dravik_color.CamColor);
        // A repaint shows the arrow again.
        Redraw();
        EXPECT_EQ(world_pixel(10, -5), dravik_color.CamColor);
        // Cancelling drops only the offered line. The seed stays selected, and the candidate goes
        // back to its own white.
        if (c.keys)
            gui_send_key(MainWindow, GDK_KEY_Escape);
        else
            click_world(MOUSE_MIDDLE, 50, 50);
        EXPECT_EQ(Chain2_OnlyOne_mode, 0);
        EXPECT_EQ(ReturnFunc, MouseRet_Select);
        EXPECT_EQ(selected_records(), std::vector<void *>{seed});
        EXPECT_EQ(world_pixel(10, -5), 0xFFFFFF);
        EXPECT_EQ(status_text().rfind(" [Select] Select a diagram. (Select 1)  ", 0), 0u);
    }
    // Delete during the choice ends it first: nothing offered is deleted.
    SelectChain2(seed, 0);
    gui_send_key(MainWindow, GDK_KEY_Delete);
    EXPECT_EQ(Chain2_OnlyOne_mode, 0);
    // Of three lines only the selected seed is gone; the highlighted candidate is still in the
    // drawing.
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    EXPECT_EQ(select_list_num(), 0);
    cmd_Undo();
    // The deletion and the undo may have given the line another record, so the pointer is fetched
    // again. The end coordinate confirms that the head of the list is the seed.
    seed = static_cast<CAD *>(cad_list_info.head->data);
    ASSERT_EQ(seed->EX, 10);
    select_entity(seed);
    // Accepting by Return goes on along the chosen branch.
    KeepReturnFunc = MouseRet_Select;
    SelectChain2(seed, SEL_CAD);
    // The first candidate is the upward line. Nothing continues from its far end, so the chain
    // stops with two entries.
    gui_send_key(MainWindow, GDK_KEY_Return);
    EXPECT_EQ(selected_records(), (std::vector<void *>{seed, up}));
}

TEST_F(Selection, SixtyContinuationsAreAllOffered) {
    CAD *seed = add_line(-1, 0, 0, 0);
    // All lines start at the seed's end. Their other ends lie on a circle of radius 1 around (0,
    // 2), so none returns to the branch, and the angles from 0 to 5.9 stay below a full turn, so
    // no two coincide.
    for (int i = 0; i < 60; i++) add_line(0, 0, std::cos(i * 0.1), std::sin(i * 0.1) + 2);
    cmd_select();
    select_entity(seed);
    KeepReturnFunc = MouseRet_Select;
    SelectChain2(seed, SEL_CAD);
    ASSERT_EQ(Chain2Data, 60);
    // The choice opens on candidate 1, so 59 steps lead to 60, and one more wraps round to 1.
    for (int i = 0; i < 59; i++) SelectChain2_OnlyOne(2);
    EXPECT_EQ(Chain2index, 60);
    SelectChain2_OnlyOne(2);
    EXPECT_EQ(Chain2index, 1);
    SelectChain2_OnlyOne(0);
}

// ---- layer and line style ---------------------------------------------------------

struct Kinds {
    CAD *cad;
    DIMENSION *dim;
    POLYLINE *poly;
    ELLIPSE *ell;
};
// Puts one entity of each kind on layer 0 and selects all four in the order line, dimension,
// polyline, ellipse. The layer copy test relies on this order when it reads the selection by
// position.
Kinds four_kinds() {
    Kinds k;
    k.cad = add_line(0, 0, 10, 0);
    DIMENSION d;
    d.Layer = 0;
    d.index = 1;
    // The arrays pass to the record in the list, and index and StrokeNum must give their lengths.
    // They are filled so that a copy has something to duplicate or to leave behind.
    d.AssistLine = static_cast<ASSISTLINE *>(calloc(1, sizeof(ASSISTLINE)));
    d.StrokeNum = 1;
    d.Stroke = static_cast<FONT_STROKE *>(calloc(1, sizeof(FONT_STROKE)));
    k.dim = static_cast<DIMENSION *>(dimension_list_add_last(&d, &dimension_list_info)->data);
    POLYLINE pl;
    pl.code = POLYLINE_BROKEN_LINE;
    // The points are (0, 20), (5, 25) and (5, 25) again. The repeated vertex must survive copying,
    // so a copy has three vertices and not two.
    for (double x : {0.0, 5.0, 5.0}) {
        VERTEX v{0, x, x == 0 ? 20.0 : 25.0};
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    k.poly = static_cast<POLYLINE *>(polyline_list_add_last(&pl, &polyline_list_info)->data);
    ELLIPSE e{};
    e.CX = 30;
    e.DX = 5;
    e.K = 0.5;
    e.EA = 360;
    k.ell = static_cast<ELLIPSE *>(ellipse_list_add_last(&e, &ellipse_list_info)->data);
    select_entity(k.cad);
    select_entity(k.dim, SEL_DIMENSION);
    select_entity(k.poly, SEL_POLYLINE);
    select_entity(k.ell, SEL_ELLIPSE);
    return k;
}
std::vector<int> layers(const Kinds &k) {
    return {k.cad->Layer, k.dim->Layer, k.poly->layer, k.ell->Layer};
}

TEST_F(Selection, LayerTexts) {
    struct Case {
        const char *text;
        int layer;  // -1: nothing changes
    };
    // The text is read as hexadecimal with or without the prefix: 1A is 26, FF is the highest
    // layer, and 100 is 256 and refused. Letters that are no digits count as 0, while an empty or
    // blank text is refused.
    const Case cases[] = {
        {"1A", 26}, {"0x1A", 26}, {"FF", 255}, {"100", -1}, {"-1", -1},
        {"zz", 0},  {"", -1},     {"   ", -1}, {"3", 3},
    };
    CAD *c = add_line(0, 0, 10, 0);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        // No row expects layer 9, so an unchanged layer cannot be taken for a successful move.
        c->Layer = 9;
        select_list_all_free();
        select_entity(c);
        const int before = Undo_index;
        answer_input(k.text);
        EXPECT_EQ(cmd_layer_move(), k.layer < 0 ? 0 : 1);
        EXPECT_EQ(c->Layer, k.layer < 0 ? 9 : k.layer);
        // An accepted move costs one undo step, and a refused text must not leave an empty step
        // behind.
        EXPECT_EQ(Undo_index, before + (k.layer < 0 ? 0 : 1));
    }
    // 300 characters are kept to 255 by the box and refused as too large.
    c->Layer = 9;
    answer_input(std::string(300, '7'));
    EXPECT_EQ(cmd_layer_move(), 0);
    EXPECT_EQ(c->Layer, 9);
    // Cancel changes nothing.
    answer_input("5", false);
    EXPECT_EQ(cmd_layer_copy(), 0);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
}

TEST_F(Selection, LayerMoveAndCopyWithUndo) {
    cmd_select();
    Kinds k = four_kinds();
    // The target layer must be shown, or the moved line would not be drawn and the colour check
    // below would fail.
    Layer[2].display = 1;
    answer_input("2");
    EXPECT_EQ(cmd_layer_move(), 1);
    EXPECT_EQ(layers(k), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(world_pixel(5, 0), dravik_color.SelectColor);
    cmd_Undo();
    // The undo works on the same records, so the pointers in k stay usable through undo and redo.
    EXPECT_EQ(layers(k), (std::vector<int>{0, 0, 0, 0}));
    cmd_Redo();
    EXPECT_EQ(layers(k), (std::vector<int>{2, 2, 2, 2}));

    // Copy to a hidden layer: the selection follows the copies, the sources
    // stay on their layer in their own colour, nothing is drawn selected.
    ASSERT_EQ(Layer[0x30].display, 0);
    // Selected afresh because an undo may have emptied the selection, as the end of this test
    // shows for the copies.
    select_list_all_free();
    select_entity(k.cad);
    select_entity(k.dim, SEL_DIMENSION);
    select_entity(k.poly, SEL_POLYLINE);
    select_entity(k.ell, SEL_ELLIPSE);
    Redraw();
    answer_input("30");
    EXPECT_EQ(cmd_layer_copy(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 2);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 2);
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 2);
    std::vector<void *> sel = selected_records();
    ASSERT_EQ(sel.size(), 4u);
    // The copy goes to the head of the list, so the head is the new record and k.cad still names
    // the source.
    EXPECT_EQ(sel[0], cad_list_info.head->data);
    EXPECT_EQ(static_cast<CAD *>(sel[0])->Layer, 0x30);
    auto *dcopy = static_cast<DIMENSION *>(sel[1]);
    // The copied dimension needs its own assist line array, since a shared one would be released
    // by two owners. The strokes are not carried over: the pointer is null and the count 0, and
    // both have to agree.
    EXPECT_NE(dcopy->AssistLine, k.dim->AssistLine);
    EXPECT_EQ(dcopy->Stroke, nullptr);
    EXPECT_EQ(dcopy->StrokeNum, 0);
    auto *pcopy = static_cast<POLYLINE *>(sel[2]);
    EXPECT_NE(pcopy->vertex_list_info.head, k.poly->vertex_list_info.head);
    EXPECT_EQ(vertex_list_num(&pcopy->vertex_list_info), 3);
    EXPECT_EQ(layers(k), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(world_pixel(5, 0), 0xFFFFFF);
    // Undo removes the copies; a new action and a repaint read no freed
    // record (ASan).
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 1);
    // The selection pointed at the copies, so it must be emptied when the undo takes them out.
    EXPECT_EQ(select_list_num(), 0);
    add_line(0, 5, 10, 5);
    // Opens a new undo step before something is added to it, the order in which a command records
    // its changes.
    undo_index_plus();
    CAD p{};
    cad_list_add_first_with_undo(&p, &cad_list_info);
    Redraw();
}

TEST_F(Selection, LineStyleOfEachKindWithoutUndo) {
    Kinds k = four_kinds();
    // Differs from what is picked in the box, so the check at the end can tell whether the picked
    // style leaked into the attributes for new entities.
    NowStyle = 1;
    NowColor = 0xFFFFFF;
    gui_expect_dialog("Line_set_dlg", [](GtkWidget *d) {
        press_named(d, "style-4");
        press_named(d, "color-2-4");
        gui_click(d, "OK");
    });
    const int before = Undo_index;
    EXPECT_EQ(cmd_line_style_change(), 1);
    EXPECT_EQ(gui_answers_left(), 0u);
    // The button names count from 1 and the stored styles from 0, so style-4 arrives as 3.
    EXPECT_EQ(k.cad->Style, 3);
    EXPECT_EQ(k.cad->Color, 0x00FF7F);
    EXPECT_EQ(k.poly->style, 3);
    EXPECT_EQ(k.poly->color, 0x00FF7F);
    EXPECT_EQ(k.ell->Style, 3);
    EXPECT_EQ(k.ell->Color, 0x00FF7F);
    // A dimension has two colours and both take the new one; no style is checked for it.
    EXPECT_EQ(k.dim->Color, 0x00FF7F);
    EXPECT_EQ(k.dim->Color2, 0x00FF7F);
    EXPECT_EQ(NowStyle, 1) << "the attributes of new entities stay";
    EXPECT_EQ(Undo_index, before);
    // With an empty selection only the box shows.
    select_list_all_free();
    gui_expect_dialog("Line_set_dlg", [](GtkWidget *d) { gui_click(d, "OK"); });
    EXPECT_EQ(cmd_line_style_change(), 1);
    EXPECT_EQ(gui_answers_left(), 0u);
}

// ---- the main window's keys -----------------------------------------------------------

TEST_F(Selection, EscapeAndDeleteKeys) {
    CAD *l = add_line(0, 0, 10, 0);
    cmd_select();
    select_entity(l);
    // Chain selection is armed with the line already selected. Delete must still act on the
    // selection instead of being swallowed by the waiting command.
    cmd_select_chain();
    gui_send_key(MainWindow, GDK_KEY_Delete);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    EXPECT_EQ(status_text(), "It deleted a diagram.");
    gui_send_key(MainWindow, GDK_KEY_Delete);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].line1, "Execute after selecting a diagram.");
    // The Escape key goes further than SelectCancel alone, which leaves this state untouched:
    // through the key, the pending view centre is dropped as well.
    Center_set_mode = 100;
    gui_send_key(MainWindow, GDK_KEY_Escape);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(Center_set_mode, 0);
    EXPECT_EQ(SelectChainFrag, 0);
    EXPECT_EQ(status_text(), " A command was canceled.");
    // The idle prompt comes with the next press.
    click_world(MOUSE_LEFT, 50, 50);
    EXPECT_EQ(status_text(), "Select a command.");
}

}  // namespace
