// Trim, Trim two, Divide, Fillet and Chamfer: their starters, the press
// rules, the write-back as one undo action, the failures and the screen.
#include <cmath>
#include <cstring>
#include <string>

#include "editor/commands.h"
#include "editor/commands/start.h"
#include "editor/commands/trim.h"
#include "editor/interaction/pick.h"
#include "editor/toolbar/toolbar.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

// The fixture behind the tests below. It starts them from an empty ellipse list and an empty
// selection and pins the settings that expected numbers depend on, so a test may rely on these
// values unless it sets its own.
class Trim : public Drawing {
  protected:
    // The base SetUp runs first, so the values set here are the ones that hold when a test body
    // starts. FilletRC 10 is a real input: the "radius too small" case needs it, while the other
    // fillet tests overwrite it with 5 or 2. The display loop covers layers 0 to 7, and the tests
    // draw on layers up to 6.
    void SetUp() override {
        Drawing::SetUp();
        ellipse_list_all_free(&ellipse_list_info);
        select_list_all_free();
        StartData = EllipseStartData = nullptr;
        dravik_system.Wait = 20;
        dravik_system.FilletRC = 10;
        for (int i = 0; i < 8; i++) Layer[i].display = 1;  // the fixtures' layers
    }
};

// Element, limit and ellipse get different colours so that one pixel tells which of them was drawn
// there, or whether it is still in the selection colour.
const int kGreen = 0x00FF00, kBlue = 0x4080FF, kYellow = 0xFFFF00;

// The record is built locally and then added to the list; the returned pointer is the list's own
// record, so later checks see what a command wrote into it. Code is passed apart from the angles,
// which lets a test store a Code that contradicts SA and EA. Fields not set here stay zero.
ELLIPSE *add_ellipse(double cx, double cy, double a, double k, double sa, double ea, int code,
                     int color = kYellow) {
    ELLIPSE e{};
    e.Code = code;
    e.Layer = 0;
    e.Style = 1;
    e.Color = color;
    e.CX = cx;
    e.CY = cy;
    e.DX = a;
    e.K = k;
    e.SA = sa;
    e.EA = ea;
    return static_cast<ELLIPSE *>(ellipse_list_add_last(&e, &ellipse_list_info)->data);
}

// Style is written into the record after add_cad has returned it, so it has to be called before
// Redraw for the style to show.
CAD *line_at(double sx, double sy, double ex, double ey, int color, int layer = 0, int style = 1) {
    CAD *c = add_cad(CAD_LINE, sx, sy, ex, ey, 0, 0, 0, color, layer);
    c->Style = style;
    return c;
}

// The blink of the last pick is over and the window is up to date.
void settle() {
    // The pump time follows Wait, which SetUp sets to 20, so this pumps for 100. Pixel checks made
    // without it could catch the picked element while it is still blinking.
    gui_pump(dravik_system.Wait + 80);
}

// Pixels in the selection colour inside a world box.
int selection_pixels(double x0, double y0, double x1, double y1) {
    // World y grows upwards and device y downwards, so the upper world edge y1 gives the first
    // device row. The corners must come as x0 <= x1 and y0 <= y1: otherwise the loops run zero
    // times and a check for 0 pixels passes without looking at anything.
    int n = 0;
    const int px0 = ToDeviceX(x0), px1 = ToDeviceX(x1);
    const int py0 = ToDeviceY(y1), py1 = ToDeviceY(y0);
    for (int y = py0; y <= py1; y++)
        for (int x = px0; x <= px1; x++) n += gui_back_pixel(x, y) == dravik_color.SelectColor;
    return n;
}

// Pixels of a colour along a horizontal world segment.
int row_pixels(double x0, double x1, double y, int colour) {
    // Counts along one device row, ends included. It serves dashed lines, where a single probed
    // pixel might fall into a gap.
    int n = 0;
    for (int x = ToDeviceX(x0); x <= ToDeviceX(x1); x++)
        n += gui_back_pixel(x, ToDeviceY(y)) == colour;
    return n;
}

// Reads the tail of the selection list, so something must be selected. Call it after a pick and
// before the pick that completes the command, because that one empties the selection.
std::string last_pick_info() {
    std::string info;
    DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
    return info;
}

// Every field of two CAD records.
void expect_same(const void *a, const void *b) {
    // The comparison is exact, without a tolerance, because it is used for records that were
    // restored or left alone and not for computed ones. The void pointers let a list node's data
    // be passed without a cast.
    const CAD &x = *static_cast<const CAD *>(a), &y = *static_cast<const CAD *>(b);
    EXPECT_EQ(x.Layer, y.Layer);
    EXPECT_EQ(x.Code, y.Code);
    EXPECT_EQ(x.Style, y.Style);
    EXPECT_EQ(x.Color, y.Color);
    EXPECT_EQ(x.SX, y.SX);
    EXPECT_EQ(x.SY, y.SY);
    EXPECT_EQ(x.EX, y.EX);
    EXPECT_EQ(x.EY, y.EY);
    EXPECT_EQ(x.CX, y.CX);
    EXPECT_EQ(x.CY, y.CY);
    EXPECT_EQ(x.R, y.R);
    EXPECT_EQ(x.reserve, y.reserve);
}

// The order of the ends counts: a line with start and end exchanged fails. The tolerance of 1e-6
// leaves room for computed crossing points.
void expect_line(const CAD *c, double sx, double sy, double ex, double ey) {
    EXPECT_EQ(c->Code, CAD_LINE);
    EXPECT_NEAR(c->SX, sx, 1e-6);
    EXPECT_NEAR(c->SY, sy, 1e-6);
    EXPECT_NEAR(c->EX, ex, 1e-6);
    EXPECT_NEAR(c->EY, ey, 1e-6);
}

// ---- starters and presses ------------------------------------------------------

TEST_F(Trim, Starters) {
    // The table gives the state expected after a starter has run. In the dc_obj masks 0x1 is a
    // point, 0x2 a line, 0x4 an arc, 0x8 a circle and 0x800 an ellipse, so 0x80F lets ellipses be
    // picked and 0xF does not.
    struct Case {
        const char *command;
        int (*run)();
        int mode, dc_obj;
        RETURN_FUNC handler;
        const char *prompt;
    };
    const Case cases[] = {
        {"cmd_trim", cmd_trim, 220, 0x80F, MouseRet_Trim, " [Trim  ] Trim element (S0) "},
        {"cmd_both_trim", cmd_both_trim, 225, 0x80F, MouseRet_Trim,
         " [Trim two] Trim element (S0) "},
        {"cmd_split", cmd_split, 260, 0x80F, MouseRet_Split, " [Divide] element"},
        {"cmd_fillet", cmd_fillet, 270, 0xF, MouseRet_Fillet,
         " [Fillet] Select the 1st element. (Select 0) "},
        {"cmd_Chamfering", cmd_Chamfering, 280, 0xF, MouseRet_Chamfering,
         " [Chamfer] Select the 1st element. (Select 0) "},
    };
    CAD *a = line_at(40, 30, 80, 30, kGreen);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        // Leaves a selected entity and a foreign pick mask behind before the starter runs. Without
        // this the checks for an empty selection and the right DcObj could pass on state that was
        // already correct.
        cmd_select();
        select_entity(a);
        DcObj = 0x1;
        c.run();
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(DcObj, c.dc_obj);
        EXPECT_EQ(ReturnFunc, c.handler);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), c.prompt);
        const START_ROW *row = start_row(c.command);
        // An ASSERT, since the lines after it dereference the row. They compare the start table
        // with the same expected values as the globals, so the table and the running command
        // cannot drift apart.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, START_FRESH);
        EXPECT_EQ(row->mode, c.mode);
        EXPECT_EQ(row->dc_obj, c.dc_obj);
        EXPECT_EQ(row->handler, c.handler);
    }
}

TEST_F(Trim, PressRules) {
    struct Case {
        int (*start)();
        const char *no_pick;
        int allowed;
    };
    const Case cases[] = {
        {cmd_trim, " [Trim  ] Trim element (S0) ", 0x80F},
        {cmd_both_trim, " [Trim two] Trim element (S0) ", 0x80F},
        {cmd_split, " [Divide] element", 0x80F},
        {cmd_fillet, " [Fillet] Select the 1st element. (Select 0) ", 0xF},
        {cmd_Chamfering, " [Chamfer] Select the 1st element. (Select 0) ", 0xF},
    };
    CAD *a = line_at(40, 30, 80, 30, kGreen);
    Redraw();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.no_pick);
        c.start();
        // Kept so that the end of the loop can show that the snap dialog changed the pick mask and
        // left the command running.
        const int m = mode;
        click_world(MOUSE_LEFT, 60, 30);
        ASSERT_EQ(selected_records(), std::vector<void *>{a});
        // Probed at x = 70, on the line but away from the click at x = 60.
        EXPECT_EQ(world_pixel(70, 30), dravik_color.SelectColor);
        // The same entity again: refused below two picks.
        click_world(MOUSE_LEFT, 60, 30);
        EXPECT_EQ(select_list_num(), 1);
        // The right button drops it and shows the no-pick prompt.
        click_world(MOUSE_RIGHT, 60, 30);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), c.no_pick);
        EXPECT_EQ(world_pixel(70, 30), kGreen);
        // The middle button: the snap answer within the allowed kinds.
        const int start_mask = m == 270 || m == 280 ? 0xF : 0x80F;
        const int allowed = c.allowed;
        // The answer is queued before the middle click because the dialog opens during that click.
        // Both masks are captured by value. A box must be sensitive when its bit is in the allowed
        // mask and switched on when its bit is in the current mask.
        gui_expect_dialog("SnapDialog", [start_mask, allowed](GtkWidget *d) {
            EXPECT_EQ(gui_find(d, "Chain"), nullptr) << "no chain or colour buttons";
            static const char *const boxes[] = {"Point", "Line", "Arc", "Circle", "Ellipse",
                                                "Dimension"};
            static const int bits[] = {0x1, 0x2, 0x4, 0x8, 0x800, 0x100};
            for (int i = 0; i < 6; i++) {
                SCOPED_TRACE(boxes[i]);
                EXPECT_EQ(gtk_widget_get_sensitive(gui_find(d, boxes[i])),
                          (allowed & bits[i]) != 0);
                EXPECT_EQ(toggle_on(d, boxes[i]), (start_mask & bits[i]) != 0);
                // Switches on Line and switches off the other boxes that can be changed, so OK
                // must leave DcObj at exactly 0x2. Boxes outside the allowed mask are not touched.
                if (allowed & bits[i]) set_toggle(d, boxes[i], bits[i] == 0x2);
            }
            gui_click(d, "OK");
        });
        click_world(MOUSE_MIDDLE, 60, 30);
        // Zero answers left proves that the dialog really opened; otherwise the checks inside the
        // callback would have been skipped without notice.
        EXPECT_EQ(gui_answers_left(), 0u);
        EXPECT_EQ(DcObj, 0x2);
        EXPECT_EQ(mode, m);
        EXPECT_EQ(select_list_num(), 0);
    }
}

// The second limit of a closed element may be a picked one (dup 1); with
// three picks listed a press takes nothing.
TEST_F(Trim, TrimDupByCount) {
    // The circle spans x from 50 to 70 and the limit at x = 65 crosses it twice. After the circle
    // and one limit the command still waits, which gives the test its two listed picks.
    CAD *circle = add_circle(60, 40, 10, kGreen);
    CAD *limit = line_at(65, 10, 65, 70, kBlue);
    Redraw();
    cmd_trim();
    click_world(MOUSE_LEFT, 50, 40);
    click_world(MOUSE_LEFT, 65, 55);
    ASSERT_EQ(selected_records(), (std::vector<void *>{circle, limit}));
    // Cleared by hand so that an index other than 0 after the press could only come from that
    // press.
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    // The third pick is put into the list directly, because a third click would complete the trim
    // and empty the selection. The press that follows lands on the limit at (65, 25), where there
    // is something to pick.
    select_entity(limit);
    gui_mouse_down(MOUSE_LEFT, 0, ToDeviceX(65), ToDeviceY(25));
    EXPECT_EQ(mouse_select_frag.index, 0) << "three picks: the press is ignored";
    EXPECT_EQ(select_list_num(), 3);
}

// ---- Trim ----------------------------------------------------------------------------

TEST_F(Trim, LineByCrossingLine) {
    // The lines cross at (60, 30) and the picked side of the element survives: a pick at x = 45
    // keeps 40 to 60, one at 75 keeps 60 to 80. Under Trim the limit keeps its y range of 20 to
    // 50. Under Trim two it is cut as well, and its pick at y = 40 keeps 30 to 50.
    struct Case {
        int (*start)();
        double pick_x;          // where the element is picked on y = 30
        double kept0, kept1;    // its x range afterwards
        double limit0, limit1;  // the limit's y range afterwards
        double gone_x, gone_y;  // a point of the old drawing that is gone
    };
    const Case cases[] = {
        {cmd_trim, 45, 40, 60, 20, 50, 70, 30},
        {cmd_trim, 75, 60, 80, 20, 50, 50, 30},
        {cmd_both_trim, 45, 40, 60, 30, 50, 60, 25},
        {cmd_both_trim, 75, 60, 80, 30, 50, 60, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pick_x);
        SCOPED_TRACE(c.start == cmd_trim ? "220" : "225");
        // Drawing and undo list are emptied for each case, so the list counts and the head and
        // tail checks see just the two lines added next.
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        CAD *a = line_at(40, 30, 80, 30, kGreen, 2, 1);
        CAD *b = line_at(60, 20, 60, 50, kBlue);
        Redraw();
        c.start();
        const int before = Undo_index;
        click_world(MOUSE_LEFT, c.pick_x, 30);
        ASSERT_EQ(select_list_num(), 1) << status_text();
        // The expected text is built while the first pick is still the tail of the selection; the
        // second click clears it.
        EXPECT_EQ(status_text(), std::string(c.start == cmd_trim ? " [Trim  ]" : " [Trim two]") +
                                     " Limit element (S1)  " + last_pick_info());
        click_world(MOUSE_LEFT, 60, 40);
        EXPECT_EQ(Undo_index, before + 1);
        EXPECT_EQ(cad_list_num(&cad_list_info), 2);
        // The write-back changes the records in place, so pointers taken before the command stay
        // valid. The checks after Undo and Redo depend on this too.
        EXPECT_EQ(cad_list_info.head->data, a) << "the same records";
        EXPECT_EQ(cad_list_info.tail->data, b);
        expect_line(a, c.kept0, 30, c.kept1, 30);
        EXPECT_EQ(a->Layer, 2);
        EXPECT_EQ(a->Color, kGreen);
        expect_line(b, 60, c.limit0, 60, c.limit1);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), c.start == cmd_trim ? " [Trim  ] Trim element (S0) "
                                                     : " [Trim two] Trim element (S0) ");
        // The probes need the finished picture: the cut-off part in the background colour, the
        // middle of the kept part in its own colour, and no selection colour left in the box.
        settle();
        EXPECT_EQ(world_pixel(c.gone_x, c.gone_y), dravik_color.BackColor);
        EXPECT_EQ(world_pixel((c.kept0 + c.kept1) / 2, 30), kGreen);
        EXPECT_EQ(world_pixel(60, 45), kBlue);
        EXPECT_EQ(selection_pixels(35, 15, 85, 55), 0);

        // Copied by value, because Undo writes the old contents back into the same records. Redo
        // must then reproduce the trimmed state exactly, not just within a tolerance.
        const CAD a_after = *a, b_after = *b;
        EXPECT_EQ(cmd_Undo(), 1);
        expect_line(a, 40, 30, 80, 30);
        expect_line(b, 60, 20, 60, 50);
        EXPECT_EQ(cmd_Redo(), 1);
        expect_same(a, &a_after);
        expect_same(b, &b_after);
        EXPECT_EQ(mode, c.start == cmd_trim ? 220 : 225) << "the command stays";
    }
}

// A circle or a full ellipse waits for its second limit, which may be the
// first one again; the ellipse's stored Code does not count.
TEST_F(Trim, ClosedElementsWaitForASecondLimit) {
    struct Case {
        const char *what;
        bool ellipse;
        int stored_code;
    };
    // The second case stores Code 1 with angles 0 to 360. If the command went by Code, it would
    // treat the ellipse as open and finish after the first limit.
    const Case cases[] = {{"circle", false, 0}, {"full ellipse stored as arc", true, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        cad_list_all_free(&cad_list_info);
        ellipse_list_all_free(&ellipse_list_info);
        undo_list_all_free();
        CAD *circle = nullptr;
        ELLIPSE *ell = nullptr;
        if (c.ellipse)
            ell = add_ellipse(60, 40, 10, 0.5, 0, 360, c.stored_code);
        else
            circle = add_circle(60, 40, 10, kGreen);
        // The limit is long enough to be picked on both sides of the element: at y = 55 above it
        // and at y = 25 below it. These two picks stand for the upper and the lower crossing.
        CAD *limit = line_at(65, 10, 65, 70, kBlue);
        Redraw();
        cmd_trim();
        click_world(MOUSE_LEFT, 50, 40);
        click_world(MOUSE_LEFT, 65, 55);
        EXPECT_EQ(select_list_num(), 2);
        EXPECT_EQ(status_text(), " [Trim  ] Limit element (S2)  " + last_pick_info());
        // Two picks must leave the undo count alone; the action is recorded when the third pick
        // completes the trim.
        EXPECT_EQ(Undo_index, 0) << "nothing done yet";
        click_world(MOUSE_LEFT, 65, 25);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), " [Trim  ] Trim element (S0) ");
        EXPECT_EQ(Undo_index, 1);
        expect_line(limit, 65, 10, 65, 70);
        if (c.ellipse) {
            EXPECT_EQ(ell->Code, 1);
            // SA and EA are true angles seen from the centre, not ellipse parameters. At x = 65
            // the offset is 5 of a half axis of 10, so the height is 5 * sqrt(0.75) = 4.33 and the
            // angle atan2(4.33, 5) = 40.89 degrees, where the parameter would be 60. The kept part
            // runs from 40.89 to 319.11 through the picked left side.
            const double edge = std::atan2(5 * std::sqrt(0.75), 5) * 180 / 3.14159265358979;
            EXPECT_NEAR(ell->SA, edge, 1e-6);
            EXPECT_NEAR(ell->EA, 360 - edge, 1e-6);
        } else {
            EXPECT_EQ(circle->Code, CAD_ARC);
            // The crossings lie at y = 40 + 8.66 and 40 - 8.66. The arc starts at the upper one
            // and runs counterclockwise through the picked point (50, 40) to the lower one.
            EXPECT_NEAR(circle->SX, 65, 1e-9);
            EXPECT_NEAR(circle->SY, 40 + 10 * std::sqrt(0.75), 1e-9);
            EXPECT_NEAR(circle->EY, 40 - 10 * std::sqrt(0.75), 1e-9);
        }
        settle();
        EXPECT_EQ(world_pixel(70, 40), dravik_color.BackColor) << "the cut-off side is gone";
        EXPECT_EQ(world_pixel(50, 40), c.ellipse ? kYellow : kGreen);
        EXPECT_EQ(selection_pixels(45, 25, 75, 55), 0);
        EXPECT_EQ(cmd_Undo(), 1);
        if (c.ellipse) {
            // Undo restores the stored Code as it was, even where it disagreed with the angles.
            EXPECT_EQ(ell->Code, c.stored_code);
            EXPECT_EQ(ell->SA, 0);
            EXPECT_EQ(ell->EA, 360);
        } else {
            EXPECT_EQ(circle->Code, CAD_CIRCLE);
        }
    }
}

TEST_F(Trim, EllipticArcAfterTwoPicks) {
    // The left half, stored with the Code of a full ellipse.
    ELLIPSE *ell = add_ellipse(60, 40, 10, 0.5, 90, 270, 0);
    // An open element already has two ends, so one limit is enough, and the angles decide this
    // although Code says 0. The limit crosses the half ellipse twice, at about 139.1 and 220.9
    // degrees. It is picked above, at y = 52, so the upper crossing becomes the new start and the
    // end stays at 270.
    CAD *limit = line_at(55, 20, 55, 60, kBlue);
    Redraw();
    cmd_trim();
    click_world(MOUSE_LEFT, 50, 40);
    click_world(MOUSE_LEFT, 55, 52);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(Undo_index, 1);
    EXPECT_EQ(ell->Code, 1);
    const double edge = 180 - std::atan2(5 * std::sqrt(0.75), -5 + 10) * 180 / 3.14159265358979;
    EXPECT_NEAR(ell->SA, edge, 1e-6);
    EXPECT_EQ(ell->EA, 270);
    expect_line(limit, 55, 20, 55, 60);
}

TEST_F(Trim, TrimTwoWritesThreeSlotsInOneAction) {
    // The limits meet the circle at x = 65 and y = 45. Measured from the centre, the crossings
    // used here lie at 150 degrees on h and at 300 degrees on v, so the pick at 210 degrees is on
    // the part between them.
    CAD *circle = add_circle(60, 40, 10, kGreen);
    CAD *v = line_at(65, 20, 65, 60, kBlue);
    CAD *h = line_at(40, 45, 80, 45, kBlue);
    Redraw();
    cmd_both_trim();
    click_world(MOUSE_LEFT, 51.34, 35);  // at 210 degrees, below both limits
    click_world(MOUSE_LEFT, 65, 25);
    click_world(MOUSE_LEFT, 45, 45);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(Undo_index, 1);
    // Three records change, so three undo entries are expected, and they must share index 1. With
    // separate indexes a single Undo would restore just part of the trim.
    int entries = 0;
    for (UNDO_LIST *u = undo_list_info.head; u != nullptr; u = u->next) {
        EXPECT_EQ(u->index, 1);
        entries++;
    }
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(circle->Code, CAD_ARC);
    // Each limit is cut where it meets the circle, keeping its picked side.
    expect_line(v, 65, 20, 65, 40 - 10 * std::sqrt(0.75));
    // The crossing is at x = 60 - 8.66 = 51.34. The pick at x = 45 lies left of it, so the left
    // part of h stays.
    expect_line(h, 40, 45, 60 - 10 * std::sqrt(0.75), 45);
    EXPECT_EQ(cmd_Undo(), 1);
    EXPECT_EQ(circle->Code, CAD_CIRCLE);
    expect_line(v, 65, 20, 65, 60);
    expect_line(h, 40, 45, 80, 45);
}

// The kernel finds no point: its lines, the element written back unchanged
// in an action of its own.
TEST_F(Trim, ParallelLimit) {
    CAD *a = line_at(40, 30, 80, 30, kGreen);
    CAD *b = line_at(40, 40, 80, 40, kBlue);
    Redraw();
    cmd_trim();
    click_world(MOUSE_LEFT, 50, 30);
    // Capturing starts before the second click, as that click runs the trim and prints.
    diag_capture_begin();
    click_world(MOUSE_LEFT, 50, 40);
    const std::string line = "Trim : error : There is not a point of intersection. (Line & Line)\n";
    // The message is expected twice for one failed trim.
    EXPECT_EQ(diag_capture_end(), line + line);
    expect_line(a, 40, 30, 80, 30);
    expect_line(b, 40, 40, 80, 40);
    // The failed trim still counts as one undo step, unlike a failed Divide or Fillet, which
    // leaves Undo_index at 0.
    EXPECT_EQ(Undo_index, 1);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Trim  ] Trim element (S0) ");
    settle();
    EXPECT_EQ(world_pixel(70, 30), kGreen);
    EXPECT_EQ(world_pixel(70, 40), kBlue);
}

// ---- Divide ----------------------------------------------------------------------------

TEST_F(Trim, DivideLine) {
    CAD *a = line_at(40, 30, 80, 30, kGreen, 3, 2);
    // A recognisable value, so the check on the new piece can tell a copied reserve from a zeroed
    // one; it accepts both.
    a->reserve = 7;
    CAD *b = line_at(55, 20, 55, 50, kBlue);
    const CAD b_before = *b;
    Redraw();
    cmd_split();
    click_world(MOUSE_LEFT, 70, 30);
    EXPECT_EQ(status_text(), " [Divide] Dividing point (S1)  " + last_pick_info());
    click_world(MOUSE_LEFT, 55, 40);
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    // The new piece is put at the head of the list, while the existing record stays in place and
    // keeps the start of the line. This does not depend on the side picked: the click at x = 70
    // lies on the part that ends up in the new record.
    const CAD *piece = static_cast<CAD *>(cad_list_info.head->data);
    expect_line(a, 40, 30, 55, 30);
    expect_line(piece, 55, 30, 80, 30);
    EXPECT_EQ(piece->Layer, 3);
    EXPECT_EQ(piece->Style, 2);
    EXPECT_EQ(piece->Color, kGreen);
    EXPECT_EQ(piece->CX, 0);
    EXPECT_EQ(piece->CY, 0);
    EXPECT_EQ(piece->R, 0);
    EXPECT_TRUE(piece->reserve == 0 || piece->reserve == 7);
    // The dividing element just supplies the crossing point and must stay exactly as it was.
    expect_same(b, &b_before);
    EXPECT_EQ(Undo_index, 1);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Divide] element");
    settle();
    // Style 2 is dashed, so pixels are counted over a range. The ranges stop short of x = 55,
    // where the blue line crosses the row.
    EXPECT_GT(row_pixels(42, 53, 30, kGreen), 5) << "both pieces, dashed";
    EXPECT_GT(row_pixels(57, 78, 30, kGreen), 5);
    EXPECT_EQ(world_pixel(55, 45), kBlue);
    EXPECT_EQ(selection_pixels(35, 15, 85, 55), 0);
    EXPECT_EQ(cmd_Undo(), 1);
    // Undo has to take the added piece out of the list as well as give the first record its old
    // end back.
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    expect_line(a, 40, 30, 80, 30);
}

TEST_F(Trim, DivideEllipticArc) {
    ELLIPSE *ell = add_ellipse(60, 40, 10, 0.5, 0, 180, 1);  // the upper half
    ell->Layer = 4;
    ell->Style = 3;
    // The vertical line through the centre meets the upper half at 90 degrees. The old record
    // should keep 0 to 90 and the new one take 90 to 180, even though the pick at (50, 40) lies at
    // the 180 degree end.
    CAD *b = line_at(60, 30, 60, 60, kBlue);
    Redraw();
    cmd_split();
    click_world(MOUSE_LEFT, 50, 40);
    // Output during the division is captured and dropped; this test does not check it.
    diag_capture_begin();
    click_world(MOUSE_LEFT, 60, 55);
    diag_capture_end();
    ASSERT_EQ(ellipse_list_num(&ellipse_list_info), 2);
    const ELLIPSE *piece = static_cast<ELLIPSE *>(ellipse_list_info.head->data);
    EXPECT_EQ(ellipse_list_info.tail->data, ell);
    EXPECT_NEAR(ell->EA, 90, 1e-6);
    EXPECT_EQ(ell->SA, 0);
    EXPECT_EQ(piece->Code, 1);
    EXPECT_NEAR(piece->SA, 90, 1e-6);
    EXPECT_EQ(piece->EA, 180);
    EXPECT_EQ(piece->Layer, 4);
    EXPECT_EQ(piece->Style, 3);
    EXPECT_EQ(piece->Color, kYellow);
    EXPECT_EQ(piece->CX, 60);
    EXPECT_EQ(piece->K, 0.5);
    expect_line(b, 60, 30, 60, 60);
    // The piece of an ellipse goes into the ellipse list, so the CAD list still holds just the
    // dividing line.
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    settle();
    EXPECT_EQ(selection_pixels(45, 25, 75, 60), 0);
    EXPECT_EQ(cmd_Undo(), 1);
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 1);
    EXPECT_EQ(ell->EA, 180);
}

TEST_F(Trim, DivideRefusals) {
    // A circle first: nothing, both picks stay selected.
    CAD *circle = add_circle(60, 40, 10, kGreen);
    // The line does cross the circle, so the refusal comes from the kind of the first element and
    // not from a missing crossing.
    CAD *b = line_at(60, 20, 60, 60, kBlue);
    Redraw();
    cmd_split();
    click_world(MOUSE_LEFT, 50, 40);
    click_world(MOUSE_LEFT, 60, 55);
    // Unlike the failure further down, this refusal does not empty the selection, so both elements
    // must still be shown in the selection colour.
    EXPECT_EQ(selected_records(), (std::vector<void *>{circle, b}));
    EXPECT_EQ(circle->Code, CAD_CIRCLE);
    EXPECT_EQ(Undo_index, 0);
    settle();
    EXPECT_EQ(world_pixel(50, 40), dravik_color.SelectColor);
    EXPECT_EQ(world_pixel(60, 57), dravik_color.SelectColor);

    // A dividing element that does not meet the line.
    cmd_split();
    // The command is started again before the records are freed, because the starter drops the two
    // picks left above. Freeing first would leave selection entries that point to freed records.
    cad_list_all_free(&cad_list_info);
    CAD *a = line_at(40, 30, 80, 30, kGreen);
    // The line at x = 90 lies beyond the end of the other at x = 80, so they would meet only if
    // that one were extended.
    CAD *far = line_at(90, 20, 90, 50, kBlue);
    Redraw();
    click_world(MOUSE_LEFT, 50, 30);
    diag_capture_begin();
    click_world(MOUSE_LEFT, 90, 40);
    // The message is compared byte for byte. The literal is broken before the 0 because a hex
    // escape takes in as many hex digits as follow it, so the 0 would otherwise become part of the
    // escape.
    EXPECT_EQ(diag_capture_end(),
              "MouseRet_Split() : Split \xB4\xD8\xBF\xF4\xA4\xAC"
              "0\xA4\xF2\xCA\xD6\xA4\xB7\xA4\xDE\xA4\xB7\xA4\xBF\xA1\xA3\n");
    expect_line(a, 40, 30, 80, 30);
    expect_line(far, 90, 20, 90, 50);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    EXPECT_EQ(Undo_index, 0);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Divide] element");
    settle();
    EXPECT_EQ(world_pixel(50, 30), kGreen);
    EXPECT_EQ(world_pixel(90, 45), kBlue);
}

// ---- Fillet and Chamfer ----------------------------------------------------------------

TEST_F(Trim, FilletAndChamferOfACorner) {
    for (bool chamfer : {false, true}) {
        SCOPED_TRACE(chamfer ? "chamfer" : "fillet");
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        // The same setting serves both commands: as the radius of the fillet and as the distance
        // cut off each line by the chamfer. With the corner at (40, 30) and a value of 5, both cut
        // the lines at (45, 30) and (40, 35).
        dravik_system.FilletRC = 5;
        // Layer, style and colour differ from those of the second line, so the checks on the added
        // element show that its attributes come from the first pick.
        CAD *h = line_at(40, 30, 80, 30, kGreen, 5, 3);
        CAD *v = line_at(40, 30, 40, 70, kBlue);
        Redraw();
        chamfer ? cmd_Chamfering() : cmd_fillet();
        click_world(MOUSE_LEFT, 60, 30);
        EXPECT_EQ(status_text(), std::string(chamfer ? " [Chamfer]" : " [Fillet]") +
                                     " Select the 2nd element. (Select 1)  " + last_pick_info());
        click_world(MOUSE_LEFT, 40, 50);
        ASSERT_EQ(cad_list_num(&cad_list_info), 3);
        EXPECT_EQ(Undo_index, 1);
        expect_line(h, 45, 30, 80, 30);
        expect_line(v, 40, 35, 40, 70);
        const CAD *added = static_cast<CAD *>(cad_list_info.head->data);
        EXPECT_EQ(added->Layer, 5);
        EXPECT_EQ(added->Style, 3);
        EXPECT_EQ(added->Color, kGreen);
        if (chamfer) {
            // The chamfer runs from the cut on the second line to the cut on the first, and
            // expect_line checks this direction.
            expect_line(added, 40, 35, 45, 30);
            EXPECT_EQ(added->CX, 0);
            EXPECT_EQ(added->CY, 0);
            EXPECT_EQ(added->R, 0);
        } else {
            EXPECT_EQ(added->Code, CAD_ARC);
            // The centre lies 5 from both lines, at (45, 35). The arc starts where it touches the
            // vertical line and ends where it touches the horizontal one.
            EXPECT_NEAR(added->CX, 45, 1e-9);
            EXPECT_NEAR(added->CY, 35, 1e-9);
            EXPECT_EQ(added->R, 5);
            EXPECT_NEAR(added->SX, 40, 1e-9);
            EXPECT_NEAR(added->SY, 35, 1e-9);
            EXPECT_NEAR(added->EX, 45, 1e-9);
            EXPECT_NEAR(added->EY, 30, 1e-9);
        }
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), chamfer ? " [Chamfer] Select the 1st element. (Select 0) "
                                         : " [Fillet] Select the 1st element. (Select 0) ");
        settle();
        EXPECT_EQ(world_pixel(41, 30), dravik_color.BackColor) << "the corner is gone";
        EXPECT_EQ(world_pixel(40, 31), dravik_color.BackColor);
        EXPECT_EQ(world_pixel(60, 30), kGreen);
        EXPECT_EQ(world_pixel(40, 50), kBlue);
        // This point is the middle of the chamfer. The fillet bulges further towards the corner
        // and crosses the diagonal at about (41.46, 31.46), so here the background must show.
        EXPECT_EQ(world_pixel(42.5, 32.5), chamfer ? kGreen : dravik_color.BackColor);
        EXPECT_EQ(selection_pixels(35, 25, 85, 75), 0);
        EXPECT_EQ(cmd_Undo(), 1);
        EXPECT_EQ(cad_list_num(&cad_list_info), 2);
        expect_line(h, 40, 30, 80, 30);
        expect_line(v, 40, 30, 40, 70);
    }
}

// A line and a circle: picked circle first, the two records exchange their
// contents and the fillet takes the line's attributes either way.
TEST_F(Trim, FilletOfALineAndACircle) {
    for (bool circle_first : {false, true}) {
        SCOPED_TRACE(circle_first ? "circle first" : "line first");
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        // The circle's lowest point is at y = 31, one unit above the line, so a fillet of radius 2
        // has to bridge the gap between them.
        dravik_system.FilletRC = 2;
        CAD *line = line_at(40, 30, 70, 30, kGreen, 6, 1);
        CAD *circle = add_circle(50, 36, 5, kBlue);
        // Copied before the command because with the circle picked first the records exchange
        // contents; Undo must put each content back into its own record.
        const CAD line_before = *line, circle_before = *circle;
        Redraw();
        cmd_fillet();
        if (circle_first) {
            click_world(MOUSE_LEFT, 53, 32);
            click_world(MOUSE_LEFT, 62, 30);
        } else {
            click_world(MOUSE_LEFT, 62, 30);
            click_world(MOUSE_LEFT, 53, 32);
        }
        ASSERT_EQ(cad_list_num(&cad_list_info), 3);
        // Follows the contents and not the variable names: after the exchange the record called
        // circle holds the trimmed line and the one called line holds the circle.
        const CAD *trimmed_line = circle_first ? circle : line;
        const CAD *kept_circle = circle_first ? line : circle;
        // The fillet centre lies 2 above the line, at y = 32, and 5 + 2 = 7 from the circle's
        // centre at (50, 36). The height difference is 4, so the horizontal distance is sqrt(49 -
        // 16) = 5.745 and the centre is at x = 55.745. The line is cut straight below it.
        const double mx = 50 + std::sqrt(49.0 - 16.0);
        expect_line(trimmed_line, mx, 30, 70, 30);
        EXPECT_EQ(trimmed_line->Color, kGreen);
        EXPECT_EQ(trimmed_line->Layer, 6);
        // A full circle is not cut by the fillet, so its Code and radius stay as they were.
        EXPECT_EQ(kept_circle->Code, CAD_CIRCLE);
        EXPECT_EQ(kept_circle->Color, kBlue);
        EXPECT_EQ(kept_circle->R, 5);
        const CAD *arc = static_cast<CAD *>(cad_list_info.head->data);
        EXPECT_EQ(arc->Code, CAD_ARC);
        EXPECT_NEAR(arc->CX, mx, 1e-9);
        EXPECT_NEAR(arc->CY, 32, 1e-9);
        EXPECT_EQ(arc->R, 2);
        EXPECT_EQ(arc->Color, kGreen);
        EXPECT_EQ(arc->Layer, 6);
        EXPECT_NEAR(arc->EX, mx, 1e-9);
        EXPECT_NEAR(arc->EY, 30, 1e-9);
        EXPECT_EQ(cmd_Undo(), 1);
        EXPECT_EQ(cad_list_num(&cad_list_info), 2);
        expect_same(line, &line_before);
        expect_same(circle, &circle_before);
    }
}

TEST_F(Trim, FilletOfALineAndAnArc) {
    dravik_system.FilletRC = 2;
    CAD *line = line_at(40, 30, 70, 30, kGreen);
    CAD *arc = add_arc(50, 36, 5, 270, 360, kBlue);  // the lower right quarter
    Redraw();
    cmd_fillet();
    click_world(MOUSE_LEFT, 62, 30);
    click_world(MOUSE_LEFT, 53, 32);
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    // Same geometry as with the full circle, so the fillet centre is again at (55.745, 32).
    const double mx = 50 + std::sqrt(49.0 - 16.0);
    expect_line(line, mx, 30, 70, 30);
    // The arc is cut at the point where the fillet touches it, keeping the
    // picked side.
    EXPECT_EQ(arc->Code, CAD_ARC);
    // The touching point lies on the line between the two centres, 5 of 7 units from the arc's
    // centre: about (54.10, 33.14). The 5.0 matters in the second expression, where integer
    // arithmetic would give -20 / 7 = -2 and a ty of 34.
    const double tx = 50 + (mx - 50) * 5 / 7, ty = 36 + (32 - 36) * 5.0 / 7;
    EXPECT_NEAR(arc->EX, tx, 1e-6);
    EXPECT_NEAR(arc->EY, ty, 1e-6);
    // The start at 270 degrees, (50, 31), stays, as the pick at (53, 32) lies between it and the
    // touching point.
    EXPECT_NEAR(arc->SX, 50, 1e-6);
    EXPECT_NEAR(arc->SY, 31, 1e-6);
    const CAD *fillet = static_cast<CAD *>(cad_list_info.head->data);
    // The fillet starts exactly where the arc now ends, so the outline has no gap.
    EXPECT_NEAR(fillet->SX, tx, 1e-6);
    EXPECT_NEAR(fillet->SY, ty, 1e-6);
}

// Nothing the kernel can build: no change, no undo step, the picks left in
// the selection colour, the selection empty.
TEST_F(Trim, FilletFailures) {
    // Each case builds its own two elements through make, in pick order, so the first is the head
    // of the list and the second the tail. The text in said is expected from Fillet and Chamfer
    // alike; the empty one means the refusal is silent.
    struct Case {
        const char *what;
        void (*make)();
        double x1, y1, x2, y2;
        const char *said;
    };
    const Case cases[] = {
        {"parallel lines",
         [] {
             line_at(40, 30, 80, 30, kGreen);
             line_at(40, 40, 80, 40, kBlue);
         },
         50, 30, 50, 40,
         "Fillet : error : There is not a point of intersection. (Two lines is Parallel)\n"},
        {"radius too small",
         [] {
             // The centres are 30 apart. With the radius of 10 from SetUp the fillet centre would
             // have to be 3 + 10 = 13 from both, and 13 + 13 = 26 does not reach. Changing the
             // default FilletRC could make this case succeed.
             add_circle(45, 40, 3, kGreen);
             add_circle(75, 40, 3, kBlue);
         },
         48, 40, 72, 40,
         "Fillet : error : There is not a point of intersection. (Radius is small)\n"},
        {"a point",
         [] {
             add_point(50, 50, kGreen);
             line_at(40, 30, 80, 30, kBlue);
         },
         50, 50, 60, 30, ""},
    };
    for (bool chamfer : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(chamfer ? "chamfer" : "fillet");
            cad_list_all_free(&cad_list_info);
            undo_list_all_free();
            c.make();
            // Taken after make and before the clicks, to compare field by field afterwards.
            const CAD first = *static_cast<CAD *>(cad_list_info.head->data);
            const CAD second = *static_cast<CAD *>(cad_list_info.tail->data);
            Redraw();
            chamfer ? cmd_Chamfering() : cmd_fillet();
            click_world(MOUSE_LEFT, c.x1, c.y1);
            diag_capture_begin();
            click_world(MOUSE_LEFT, c.x2, c.y2);
            EXPECT_EQ(diag_capture_end(), c.said);
            EXPECT_EQ(cad_list_num(&cad_list_info), 2);
            expect_same(cad_list_info.head->data, &first);
            expect_same(cad_list_info.tail->data, &second);
            EXPECT_EQ(Undo_index, 0);
            // Besides the unchanged index, the undo list itself must be empty, so no entry may be
            // left behind by an attempt that was given up.
            EXPECT_EQ(undo_list_info.head, nullptr);
            EXPECT_EQ(select_list_num(), 0);
            EXPECT_EQ(status_text(), chamfer ? " [Chamfer] Select the 1st element. (Select 0) "
                                             : " [Fillet] Select the 1st element. (Select 0) ");
            settle();
            EXPECT_EQ(world_pixel(c.x2, c.y2), dravik_color.SelectColor)
                << "left as it was until the next repaint";
        }
}

// ---- one road through the real pointer -------------------------------------------------

// Centre of a widget in drawing-area window coordinates.
void widget_centre(GtkWidget *w, int *x, int *y) {
    // The result comes back through pointers because ASSERT_TRUE can be used only in a function
    // returning void. A failure leaves just this helper; the calling test goes on.
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    ASSERT_TRUE(gtk_widget_translate_coordinates(w, drawing_area, a.width / 2, a.height / 2, x, y));
}

GtkWidget *tool_button(const char *tooltip) {
    // Searches the widget tree depth first with a stack of its own. The tooltip text is a copy and
    // is freed before the return, also on a hit. The children list is freed too, but the widgets
    // in it are not owned here. The result is null when no tool button has the tooltip.
    std::vector<GtkWidget *> stack = {MainWindow};
    while (!stack.empty()) {
        GtkWidget *w = stack.back();
        stack.pop_back();
        if (GTK_IS_TOOL_BUTTON(w)) {
            gchar *t = gtk_widget_get_tooltip_text(w);
            const bool hit = t != nullptr && std::strcmp(t, tooltip) == 0;
            g_free(t);
            if (hit) return w;
        }
        if (!GTK_IS_CONTAINER(w)) continue;
        GList *children = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList *c = children; c != nullptr; c = c->next) stack.push_back(GTK_WIDGET(c->data));
        g_list_free(children);
    }
    return nullptr;
}

TEST_F(Trim, RoadThroughRealPointerEvents) {
    if (!gui_real_events_available()) GTEST_SKIP() << "no XTest library";
    // The drawing's device coordinates are shifted by one area width and one area height against
    // the window. window_pos subtracts both so that the real pointer lands on the intended world
    // point.
    const int W = dravik_system.AreaWidth, H = dravik_system.AreaHeight;
    CAD *a = line_at(40, 30, 80, 30, kGreen);
    line_at(60, 20, 60, 50, kBlue);
    Redraw();
    gui_pump(50);
    // Events are pumped between press and release so that the press is handled first. Nothing is
    // pumped after the release: callers wait with gui_pump_until for the effect they expect.
    auto click = [](int x, int y) {
        gui_real_button(x, y, 1, true);
        gui_pump(20);
        gui_real_button(x, y, 1, false);
    };
    auto window_pos = [&](double wx, double wy, int *x, int *y) {
        *x = ToDeviceX(wx) - W;
        *y = ToDeviceY(wy) - H;
    };
    GtkWidget *trim = tool_button("Trim");
    GtkWidget *undo = tool_button("Undo");
    ASSERT_NE(trim, nullptr);
    ASSERT_NE(undo, nullptr);
    int bx, by;
    // Aims at the child inside the tool item, which is the widget that takes the click.
    widget_centre(gtk_bin_get_child(GTK_BIN(trim)), &bx, &by);
    click(bx, by);
    // Real events arrive with a delay, so each step waits for its visible effect before the next
    // click. The ASSERT stops the test here if the command did not start, as the later clicks
    // would mean something else.
    ASSERT_TRUE(gui_pump_until([] { return mode == 220; }));
    int x, y;
    // The pick at x = 75 lies right of the crossing at x = 60, so 60 to 80 is kept. That is why x
    // = 50 is probed below as gone and x = 70 as kept.
    window_pos(75, 30, &x, &y);
    click(x, y);
    ASSERT_TRUE(gui_pump_until([] { return select_list_num() == 1; }));
    window_pos(60, 40, &x, &y);
    click(x, y);
    ASSERT_TRUE(gui_pump_until([] { return Undo_index == 1; }));
    expect_line(a, 60, 30, 80, 30);
    int gx, gy, kx, ky;
    window_pos(50, 30, &gx, &gy);
    window_pos(70, 30, &kx, &ky);
    // The window's own pixels are read here instead of the back buffer, so the check covers the
    // repaint of the screen as well. It polls because that repaint may come later than the change
    // of the data.
    EXPECT_TRUE(gui_pump_until([&] {
        return gui_window_pixel(gx, gy) == dravik_color.BackColor &&
               gui_window_pixel(kx, ky) == kGreen;
    }));
    // An insensitive button would ignore the click, and the wait for Undo_Now would then fail
    // without showing the cause.
    ASSERT_TRUE(gtk_widget_get_sensitive(undo));
    widget_centre(gtk_bin_get_child(GTK_BIN(undo)), &bx, &by);
    click(bx, by);
    ASSERT_TRUE(gui_pump_until([] { return Undo_Now == 1; }));
    expect_line(a, 40, 30, 80, 30);
    EXPECT_TRUE(gui_pump_until(
        [&] { return gui_window_pixel(gx, gy) == kGreen && gui_window_pixel(kx, ky) == kGreen; }));
    // Undo from the toolbar restores the drawing but does not end the running command, which is
    // ready for a new first pick.
    EXPECT_EQ(mode, 220);
    EXPECT_EQ(status_text(), " [Trim  ] Trim element (S0) ");
}

}  // namespace
