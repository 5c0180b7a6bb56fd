// The Draw command: its prompts, "Select Object", the dispatch from the
// picked kinds to the constructions and the road through a candidate choice.
#include "database/i18n.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "tests/gui/draw_support.h"

namespace {

using Draw = Drawing;

// Some back-surface pixel of the horizontal segment at y from x0 to x1 has
// the colour (a dashed candidate has gaps).
bool shown_on(double x0, double y, double x1, int color) {
    // Samples every quarter unit and stops at the first hit, so one matching pixel is enough. A
    // false result means that no sampled pixel had the colour.
    for (double x = x0; x <= x1; x += 0.25)
        if (world_pixel(x, y) == color) return true;
    return false;
}

// What a construction shows first: the title of its value box (then
// cancelled), the entities it adds, the candidates it offers or its message.
struct Effect {
    // The defaults stand for "did not happen". The helpers below set one field each, so an
    // expected effect also states that the other three are absent.
    std::string box;
    int added = 0;
    int candidates = 0;
    std::string message;
};

// Compares the four fields together, so a construction that adds an entity and also shows a
// message fails even if one of the two was expected.
bool operator==(const Effect &a, const Effect &b) {
    return a.box == b.box && a.added == b.added && a.candidates == b.candidates &&
           a.message == b.message;
}
// Lets the test framework print both effects in readable form when a cell of the table fails.
std::ostream &operator<<(std::ostream &o, const Effect &e) {
    return o << "{box \"" << e.box << "\", added " << e.added << ", candidates " << e.candidates
             << ", message \"" << e.message << "\"}";
}

Effect box(const char *title) {
    Effect e;
    e.box = title;
    return e;
}
Effect added(int n) {
    Effect e;
    e.added = n;
    return e;
}
Effect offered(int n) {
    Effect e;
    e.candidates = n;
    return e;
}
Effect message(const char *line1) {
    Effect e;
    e.message = line1;
    return e;
}
// Expected where a pair has no construction for the answer, and for CANCEL: no box, entity,
// candidate or message.
const Effect nothing{};

// Runs the table of picked pairs and answers, and reads from the first visible effect which
// construction was reached. The value boxes are cancelled, so those rows stop before they build
// anything.
TEST_F(Draw, DispatchByPickedKindsAndAnswer) {
    // One fixture for every cell.
    CAD *p1 = put(P(0, 0)), *p1b = put(P(0, 0)), *p2 = put(P(20, 0));
    // l1 ends at x = 40, but its line y = 10 touches c1 at (60, 10). The tangent row expects that
    // one point, so lines count beyond their ends. l1 and l2 cross at (30, 10).
    CAD *l1 = put(L(0, 10, 40, 10)), *l2 = put(L(30, -20, 30, 40));
    // c1 and c1b are separate entities with equal values, to tell "the same entity twice" from
    // "two equal ones". c1 and c2 have centres 15 apart and radii of 10, so they cross in two
    // points.
    CAD *c1 = put(C(60, 0, 10)), *c1b = put(C(60, 0, 10)), *c2 = put(C(75, 0, 10));
    // Shares the centre of c1 with half its radius, for the pair that has no touching circle.
    CAD *c3 = put(C(60, 0, 5));
    ELLIPSE *e1 = put(E(40, 50, 20, 0.5)), *e2 = put(E(60, 50, 20, 0.5));
    const int CADK = SEL_CAD, ELL = SEL_ELLIPSE;

    struct Cell {
        // Appears in the failure trace alone. The test does not check the name; what it compares
        // is the effect.
        const char *reached;  // the construction, for the trace
        void *a;
        int ka;
        void *b;
        int kb;
        const char *answer;
        Effect effect;
    };
    const char *const kPointBox = "The relative point";
    const char *const kNoCross = "There is not a point of intersection.";
    // Several pairs come in both pick orders and must give the same effect, so the dispatch may
    // not depend on which was picked first. Two points on one spot must act like one point picked
    // twice, in contrast to p1 and p2.
    const Cell cells[] = {
        // POINT
        {"p_p", p1, CADK, p1, CADK, "POINT", box(kPointBox)},
        {"p_p (two points on one spot)", p1, CADK, p1b, CADK, "POINT", box(kPointBox)},
        {"pp_p", p1, CADK, p2, CADK, "POINT", added(1)},
        {"pl_p", p1, CADK, l1, CADK, "POINT", added(1)},
        {"pl_p (line first)", l1, CADK, p1, CADK, "POINT", added(1)},
        {"pc_p", p1, CADK, c1, CADK, "POINT", added(1)},
        {"l_p", l1, CADK, l1, CADK, "POINT", added(2)},
        {"ll_p", l1, CADK, l2, CADK, "POINT", added(1)},
        {"lc_p (tangent)", l1, CADK, c1, CADK, "POINT", added(1)},
        {"lc_p (circle first)", c1, CADK, l1, CADK, "POINT", added(1)},
        {"c_p", c1, CADK, c1, CADK, "POINT", added(1)},
        {"cc_p", c1, CADK, c2, CADK, "POINT", added(2)},
        {"nothing (point, ellipse)", p1, CADK, e1, ELL, "POINT", nothing},
        {"le_p", l2, CADK, e1, ELL, "POINT", added(2)},
        {"le_p (ellipse first)", e1, ELL, l2, CADK, "POINT", added(2)},
        {"ce_p (apart)", c1, CADK, e1, ELL, "POINT", message(kNoCross)},
        {"ee_p", e1, ELL, e2, ELL, "POINT", added(2)},
        // LINE
        {"p_l", p1, CADK, p1, CADK, "LINE", box("It makes a line with point and angle.")},
        {"p_l (two points on one spot)", p1b, CADK, p1, CADK, "LINE",
         box("It makes a line with point and angle.")},
        {"pp_l", p1, CADK, p2, CADK, "LINE", added(1)},
        {"pl_l", l1, CADK, p1, CADK, "LINE", box("Makes a line with point and line.")},
        {"pc_l", c1, CADK, p1, CADK, "LINE", offered(2)},
        {"l_l", l1, CADK, l1, CADK, "LINE", box("Makes an offset line by the line and the offset.")},
        {"ll_l", l1, CADK, l2, CADK, "LINE", added(1)},
        {"lc_l", l1, CADK, c1, CADK, "LINE", offered(2)},
        {"c_l", c1, CADK, c1, CADK, "LINE", box("Makes a tangent by the circle and the angle.")},
        {"cc_l", c1, CADK, c2, CADK, "LINE", offered(2)},
        {"pe_l", p1, CADK, e1, ELL, "LINE", offered(2)},
        {"nothing (line, ellipse)", l1, CADK, e1, ELL, "LINE", nothing},
        {"ce_l", c1, CADK, e1, ELL, "LINE", offered(4)},
        {"ee_l", e1, ELL, e2, ELL, "LINE", offered(2)},
        // CIRCLE
        {"p_c", p1, CADK, p1b, CADK, "CIRCLE", box("Makes a circle by the circle and the radius.")},
        {"pp_c", p2, CADK, p1, CADK, "CIRCLE",
         box("The circle with the radius R which passes two points.")},
        {"pl_c", p1, CADK, l1, CADK, "CIRCLE",
         box("Circle with the radius R which comes in touch with a straight line through the "
             "point")},
        {"pc_c", c1, CADK, p1, CADK, "CIRCLE",
         box("Circle with the radius R which comes in touch with a circle through the point")},
        {"nothing (one line twice)", l1, CADK, l1, CADK, "CIRCLE", nothing},
        {"ll_c", l1, CADK, l2, CADK, "CIRCLE",
         box("Circle with the radius R which comes in touch with 2 straight lines")},
        {"lc_c", c1, CADK, l1, CADK, "CIRCLE",
         box("The circle of the radius R which touches a straight line and a circle")},
        {"c_c", c1, CADK, c1, CADK, "CIRCLE", box("Concentric circle")},
        {"c_c (two equal circles)", c1, CADK, c1b, CADK, "CIRCLE", box("Concentric circle")},
        {"cc_c", c1, CADK, c2, CADK, "CIRCLE", box("Circle which touches 2 circle")},
        {"concentric, radii differ", c3, CADK, c1, CADK, "CIRCLE",
         message("It is concentric circle but it isn't possible to do ")},
        {"nothing (point, ellipse)", e1, ELL, p1, CADK, "CIRCLE", nothing},
        {"nothing (line, ellipse)", l1, CADK, e1, ELL, "CIRCLE", nothing},
        {"nothing (circle, ellipse)", c1, CADK, e1, ELL, "CIRCLE", nothing},
        {"nothing (two ellipses)", e1, ELL, e2, ELL, "CIRCLE", nothing},
        {"nothing (one ellipse twice)", e1, ELL, e1, ELL, "CIRCLE", nothing},
        // CANCEL
        {"nothing (CANCEL)", p1, CADK, p2, CADK, "CANCEL", nothing},
    };
    for (const Cell &c : cells) {
        SCOPED_TRACE(std::string(c.reached) + " / " + c.answer);
        // Cleared for each row, so that the first record read below is a message of this row.
        msg_records().clear();
        // Entities made by earlier rows stay in the drawing, so counts are differences. They do
        // not disturb later rows, because draw_two is given the entities themselves and not a
        // place to click.
        const int before = cad_list_num(&cad_list_info), undo = Undo_index;
        Effect got;
        answer_plc(c.answer);
        // A value box is answered just where the row expects one. The title it had goes to
        // got.box, so a wrong box shows up in the comparison as a wrong title.
        if (!c.effect.box.empty()) answer_culc(nullptr, &got.box);
        draw_two(c.a, c.ka, c.b, c.kb);
        EXPECT_EQ(gui_answers_left(), 0u);
        // After a failed row an unused answer could still be waiting. It is dropped here, so that
        // it cannot answer a dialog of the next row.
        gui_answers_clear();
        got.added = cad_list_num(&cad_list_info) - before;
        // One construction is one undo step however many entities it adds: cc_p adds two points
        // and still counts 1. A row that adds nothing leaves no step.
        EXPECT_EQ(Undo_index - undo, got.added > 0 ? 1 : 0);
        // Candidates are not in the drawing yet, so they are counted through OnlyOneEntry. The
        // open choice is then ended, or the next row would start inside it.
        if (OnlyOne_mode == 210) {
            got.candidates = OnlyOneEntry;
            OnlyOne(0);
        }
        if (!msg_records().empty()) got.message = msg_records()[0].line1;
        EXPECT_EQ(got, c.effect);
        EXPECT_EQ(select_list_num(), 0);
        // Whatever the effect, the Draw command goes on: its mouse handler and mode 200 are in
        // place for the next pair.
        EXPECT_EQ(ReturnFunc, MouseRet_Draw);
        EXPECT_EQ(mode, 200);
    }
}

TEST_F(Draw, ConcentricMessage) {
    // The centres are 0.0000001 apart and still count as one, so the comparison works with a
    // tolerance. Radii 10 and 4 differ, which leads to the message.
    CAD *a = put(C(0, 0, 10)), *b = put(C(0.0000001, 0, 4));
    answer_plc("CIRCLE");
    draw_two(a, SEL_CAD, b, SEL_CAD);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].title, "Dravik");
    EXPECT_EQ(msg_records()[0].line1, "It is concentric circle but it isn't possible to do ");
    EXPECT_EQ(msg_records()[0].line2, "the specification of offset (-) because R is different.");
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

// The prompts at 0, 1 and 2 picks through real clicks; the right button
// drops the last pick; the 2-pick prompt is on screen while the dialog is.
TEST_F(Draw, PromptsThroughThePicks) {
    CAD *l = put(L(0, 0, 40, 0));
    put(P(20, 20));
    cmd_draw();
    EXPECT_EQ(mode, 200);
    EXPECT_EQ(DcObj, 0x80F);
    EXPECT_EQ(status_text(), " [Drawing] Select the 1st diagram. (Select 0) ");
    click_world(MOUSE_LEFT, 10, 0);
    ASSERT_EQ(select_list_num(), 1);
    std::string info;
    // The prompt ends with the description of the last pick. It is taken from the tail because new
    // picks are appended there.
    DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
    EXPECT_EQ(status_text(), " [Drawing] Select the 2nd diagram. (Select 1)  " + info);
    click_world(MOUSE_RIGHT, 10, 0);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Drawing] Select the 1st diagram. (Select 0) ");

    // The same line twice (dup 1), then the dialog.
    click_world(MOUSE_LEFT, 10, 0);
    std::string shown;
    // The dialog runs inside the second click, so the status line must be read in this callback;
    // afterwards the prompt for 0 picks is back. Capturing by reference works because the locals
    // outlive that click.
    gui_expect_dialog("plcDialog", [&](GtkWidget *d) {
        shown = status_text();
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Select Object");
        gui_click(d, "CANCEL");
    });
    click_world(MOUSE_LEFT, 10, 0);
    EXPECT_EQ(gui_answers_left(), 0u);
    // Built by hand, since the selection is already empty when the dialog has closed. It describes
    // the same line as the second pick did.
    SELECT twice{SEL_CAD, 0, 0, l};
    DataInfo(&twice, &info);
    EXPECT_EQ(shown, " [Drawing] Select the diagram to create. (Select 2)  " + info);
    EXPECT_EQ(select_list_num(), 0);

    // At no pick while a candidate choice is open.
    OnlyOne_mode = 210;
    // The handler is called directly, with the mode set by hand and no real candidates. With
    // nothing picked, the question of the open choice takes the place of the Draw prompt.
    MouseRet_Draw(drawing_area, 1, 0, 0);
    EXPECT_EQ(status_text(),
              " Is it this diagram? [Yes:(Left/RET)] [No:(Right/SPC)] [Center:(Mid/ESC)]");
    // Put back by hand, because no choice was really opened that the cleanup could end.
    OnlyOne_mode = 0;
}

// CANCEL, a window-manager close and keys change nothing: both picks are
// back in their own colours, the selection is empty, no user action.
TEST_F(Draw, SelectObjectCancelCloseAndKeys) {
    // Two different colours, so that a pick restored with the colour of the other line is noticed.
    const int red = 0xFF0000, blue = 0x0000FF;
    CAD *a = put(L(0, 0, 40, 0)), *b = put(L(0, 20, 40, 20));
    a->Color = red;
    b->Color = blue;
    Redraw();
    enum Road { CANCEL, CLOSE };
    // Both roads run on the same two lines, so the second one also shows that the first left them
    // in a usable state.
    for (Road road : {CANCEL, CLOSE}) {
        SCOPED_TRACE(road == CANCEL ? "CANCEL" : "window close");
        const int undo = Undo_index;
        bool open_after_keys = false;
        int buttons = 0;
        gui_expect_dialog("plcDialog", [&](GtkWidget *d) {
            buttons = static_cast<int>(gui_buttons(d).size());
            // The keys go to the open dialog. None of them may press a button or close it, as it
            // has to be left by a click or by the window manager.
            for (guint key : {GDK_KEY_Return, GDK_KEY_Escape, GDK_KEY_space})
                gui_send_key(d, key);
            // The key events need a turn of the main loop before their effect, if there is one,
            // can be seen in the visibility check.
            gui_pump(20);
            open_after_keys = gtk_widget_get_visible(d);
            if (road == CANCEL)
                gui_click(d, "CANCEL");
            else
                gui_wm_close(d);
        });
        cmd_draw();
        click_world(MOUSE_LEFT, 10, 0);
        // The colour is read at x = 20 while the click was at x = 10, so it is the whole line that
        // is marked and not just the picked spot. It is checked before the second pick, which
        // opens the dialog and ends with the picks unmarked.
        EXPECT_EQ(world_pixel(20, 0), dravik_color.SelectColor);
        click_world(MOUSE_LEFT, 10, 20);
        EXPECT_EQ(gui_answers_left(), 0u);
        EXPECT_TRUE(open_after_keys);
        EXPECT_EQ(buttons, 4);
        EXPECT_EQ(world_pixel(20, 0), red);
        EXPECT_EQ(world_pixel(20, 20), blue);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(Undo_index, undo);
        EXPECT_EQ(cad_list_num(&cad_list_info), 2);
        EXPECT_EQ(status_text(), " [Drawing] Select the 1st diagram. (Select 0) ");
    }
}

TEST_F(Draw, SelectObjectAnswers) {
    for (const char *label : {"POINT", "LINE", "CIRCLE", "CANCEL"}) {
        gui_expect_dialog("plcDialog", [label](GtkWidget *d) { gui_click(d, label); });
        PLC_DIALOG dlg{0, MainWindow, nullptr};
        // The call returns when the dialog has been answered. The answer comes back twice, as
        // return value and in dlg.result, and dlg.window is null again afterwards.
        const int got = plcDialog(&dlg);
        EXPECT_EQ(got, dlg.result);
        EXPECT_EQ(dlg.window, nullptr);
        // The codes are 1 for POINT, 2 for LINE, 3 for CIRCLE and 0 for CANCEL.
        const int want = std::string(label) == "POINT"    ? 1
                         : std::string(label) == "LINE"   ? 2
                         : std::string(label) == "CIRCLE" ? 3
                                                          : 0;
        EXPECT_EQ(got, want) << label;
    }
}

// A candidate construction: the choice is open and the selection empty;
// accepting adds one entity in one undo step and the Draw prompt comes
// back; the next two picks start a new construction.
TEST_F(Draw, CandidateRoad) {
    // Set to known values before the construction, because the accepted entity takes the current
    // layer, colour and style and not those of the picked line.
    NowLayer = 2;
    NowColor = 0x00FF00;
    NowStyle = 0;
    put(L(0, 0, 40, 0));
    put(P(20, 30));
    cmd_draw();
    click_world(MOUSE_LEFT, 10, 0);
    answer_plc("LINE");
    // Both answers are queued before the second click, which opens the two dialogs one after the
    // other: first the kind, then the offset.
    answer_culc("5");
    click_world(MOUSE_LEFT, 10, 0);
    EXPECT_EQ(OnlyOne_mode, 210);
    // An offset of 5 from the line y = 0 fits on either side of it, hence two candidates. The one
    // at y = 5 is shown first, in the selection colour.
    EXPECT_EQ(OnlyOneEntry, 2);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_TRUE(shown_on(0, 5, 40, dravik_color.SelectColor));
    // Read while the choice is open, so the check below proves that accepting makes the step.
    const int undo = Undo_index;
    // During a choice a left click means yes wherever it lands. This one is far from the lines and
    // is not taken as a pick.
    click_world(MOUSE_LEFT, 100, 100);  // accept
    EXPECT_EQ(OnlyOne_mode, 0);
    EXPECT_EQ(Undo_index, undo + 1);
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    const CAD got = newest(1)[0];
    expect_geometry(got, L(0, 5, 40, 5), 0);
    EXPECT_EQ(got.Layer, 2);
    EXPECT_EQ(got.Color, 0x00FF00);
    EXPECT_EQ(got.Style, 0);
    EXPECT_EQ(ReturnFunc, MouseRet_Draw);
    EXPECT_EQ(status_text(), " [Drawing] Select the 1st diagram. (Select 0) ");

    // A new construction: the point and the line give the foot.
    click_world(MOUSE_LEFT, 20, 30);
    answer_plc("POINT");
    // The line is clicked at x = 30, away from the expected foot, so the result cannot come from
    // the click position.
    click_world(MOUSE_LEFT, 30, 0);
    EXPECT_EQ(gui_answers_left(), 0u);
    ASSERT_EQ(cad_list_num(&cad_list_info), 4);
    // The perpendicular from (20, 30) meets the line y = 0 at (20, 0).
    expect_geometry(newest(1)[0], P(20, 0), 1e-9);
    cmd_Undo();
    // The first Undo takes back the foot point and the second the offset line: 4 entities, then 3,
    // then 2.
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

// Through an open choice, Escape, a new Draw and Undo (run under the
// sanitizers as well).
TEST_F(Draw, ChoiceEscapeNewDrawUndo) {
    CAD *c = put(C(0, 0, 10));
    answer_plc("LINE");
    // A circle has two tangents at 45 degrees, one on either side, so the answer opens a choice
    // instead of adding a line.
    answer_culc("45");
    draw_two(c, SEL_CAD, c, SEL_CAD);
    ASSERT_EQ(OnlyOne_mode, 210);
    // Escape drops the candidates: the choice is closed and the circle is still the one entity in
    // the drawing.
    gui_send_key(MainWindow, GDK_KEY_Escape);
    EXPECT_EQ(OnlyOne_mode, 0);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    answer_plc("POINT");
    // The same circle picked twice with POINT adds its centre at once, which shows that the
    // cancelled choice does not hold up a new construction. The Undo then removes just that point.
    draw_two(c, SEL_CAD, c, SEL_CAD);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(gui_answers_left(), 0u);
}

}  // namespace
