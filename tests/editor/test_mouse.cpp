// The state machine headless: the release table on a probe mode, the
// override states and modifiers, the readouts, the view centre, the blink and
// the drawing of single entities.
#include <cmath>

#include "database/diag.h"
#include "display/gtk/drawing_area.h"
#include "display/render.h"
#include "tests/call_record.h"
#include "tests/editor/editor_fixture.h"

namespace {

// Must stay in the list of modes that EditorTest::TearDown unregisters.
const int PROBE = 777;

class Mouse : public EditorTest {
  protected:
    // The base goes first because it resets the editor. Registering does not switch the mode on; a
    // test that wants the probe sets mode itself.
    void SetUp() override {
        EditorTest::SetUp();
        mouse_mode_register(PROBE, probe_press);
        recorded_calls_clear();
    }
    static int pixel(double x, double y) {
        // Drawing still pending has to reach the surface before the pixel is read.
        display_flush();
        return display_pixel(px(x), py(y));
    }
    // Runs the default main context until the blink timers have fired.
    static void run_timers() {
        // The iteration does not block and the count is limited, so a timer that never fires costs
        // roughly 200 ms and then shows up in the caller's brink_pending check instead of hanging
        // the test.
        for (int i = 0; i < 200 && brink_pending() > 0; i++) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
    }
};

TEST_F(Mouse, ReleaseTable) {
    const double per_px = ToViewX(1) - ToViewX(0);  // 0.5 at Mag 1
    // The table relies on this: DC is 2 world units or 4 pixels, so 3 pixels away (1.5) still
    // selects and 4 pixels (2.0) does not. An assertion, since the rows mean nothing at another
    // scale.
    ASSERT_DOUBLE_EQ(DC, 4 * per_px);
    struct Case {
        const char *what;
        int button, dx, dy;  // release: button, pixels from the press
        int state;           // override state set before the release
        int selected;        // selection afterwards
        int calls;           // completion handler calls
        int color;           // the entity's pixel afterwards
    };
    const int own = 0x00FF00, sel = dravik_color.SelectColor, back = dravik_color.BackColor;
    // The rows with no handler call expect the background colour: the release is ignored, so the
    // line stays erased and the pick pending. A release too far away does end the pick and brings
    // back the line's own colour.
    const Case cases[] = {
        {"at the press pixel", 1, 0, 0, 0, 1, 1, sel},
        {"just under DC in x", 1, 3, 0, 0, 1, 1, sel},
        {"just under DC in y", 1, 0, -3, 0, 1, 1, sel},
        {"DC away in x", 1, 4, 0, 0, 0, 1, own},
        {"DC away in y", 1, 0, 4, 0, 0, 1, own},
        {"2 DC away", 1, 8, 8, 0, 0, 1, own},
        {"right release", 2, 0, 0, 0, 0, 0, back},
        {"middle release", 4, 0, 0, 0, 0, 0, back},
        {"view centre open", 1, 0, 0, 100, 0, 0, back},
        {"candidate choice open", 1, 0, 0, 210, 0, 0, back},
        {"chain choice open", 1, 0, 0, 211, 0, 0, back},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editor_clear_lists();
        add_line(-20, 0.25, 20, 0.25);
        Draw(nullptr);
        mode = PROBE;
        ret_calls.clear();
        const int x = px(0), y = py(0.25);
        Dravik_MouseDown(nullptr, 1, 0, x, y);
        // Without a pending pick the release has nothing to decide, so the case stops here.
        ASSERT_EQ(mouse_select_frag.index, SEL_CAD);
        EXPECT_EQ(pixel(10, 0.25), back) << "erased while pending";
        // The override states are set only now, because the press itself has to get through to the
        // probe handler.
        Center_set_mode = c.state == 100 ? 100 : 0;
        OnlyOne_mode = c.state == 210 ? 210 : 0;
        Chain2_OnlyOne_mode = c.state == 211 ? 211 : 0;
        Dravik_MouseUp(nullptr, c.button, 0, x + c.dx, y + c.dy);
        Center_set_mode = OnlyOne_mode = Chain2_OnlyOne_mode = 0;
        EXPECT_EQ(select_list_num(), c.selected);
        // An assertion, because ret_calls[0] is read below.
        ASSERT_EQ(static_cast<int>(ret_calls.size()), c.calls);
        if (c.calls) {
            EXPECT_EQ(ret_calls[0].event, 1);
            EXPECT_EQ(ret_calls[0].x, x + c.dx);
            EXPECT_EQ(ret_calls[0].y, y + c.dy);
            EXPECT_EQ(ret_calls[0].selected, c.selected) << "the handler sees the selection";
            EXPECT_EQ(mouse_select_frag.index, 0) << "pending pick cleared";
            EXPECT_EQ(Already, c.selected);
        } else {
            EXPECT_EQ(mouse_select_frag.index, SEL_CAD) << "still pending";
        }
        EXPECT_EQ(pixel(10, 0.25), c.color);
        // Ignored releases leave the pick pending, and it points at the line that the next case
        // frees.
        mouse_select_frag = SELECT{0, 0, 0, nullptr};
    }
    // A click on empty space: no pick, the handler still runs.
    editor_clear_lists();
    ret_calls.clear();
    Dravik_MouseDown(nullptr, 1, 0, px(50), py(50));
    Dravik_MouseUp(nullptr, 1, 0, px(50), py(50));
    ASSERT_EQ(ret_calls.size(), 1u);
    EXPECT_EQ(select_list_num(), 0);
}

// Sends each combination of state, modifier and button as one press, 6 x 4 x 3 = 72 in all, and
// checks who reacts. Modifiers are looked at first: with one held, no state may respond.
TEST_F(Mouse, StatesAndModifiers) {
    struct State {
        const char *what;
        int m, center, only, chain;
    };
    const State states[] = {
        {"idle", 0, 0, 0, 0},    {"probe", PROBE, 0, 0, 0},     {"candidate", 0, 0, 210, 0},
        {"chain", 0, 0, 0, 211}, {"view centre", 0, 100, 0, 0}, {"unknown mode", 555, 0, 0, 0},
    };
    // The presses go to (50, 50), far from this point, so nothing is picked.
    add_point(0, 0);
    for (const State &s : states) {
        for (int modifier : {int(MOD_SHIFT), int(MOD_ALT), int(MOD_CTRL), 0}) {
            for (int button : {1, 2, 4}) {
                SCOPED_TRACE(std::string(s.what) + " modifier " + std::to_string(modifier) +
                             " button " + std::to_string(button));
                mode = s.m;
                Center_set_mode = s.center;
                OnlyOne_mode = s.only;
                Chain2_OnlyOne_mode = s.chain;
                ret_calls.clear();
                recorded_calls_clear();
                status_lines.clear();
                probe_presses = 0;
                diag_capture_begin();
                Dravik_MouseDown(nullptr, button, modifier, px(50), py(50));
                const std::string out = diag_capture_end();
                // Mode 555 has no handler, so a plain press there must be as silent as one with a
                // modifier.
                if (modifier != 0 || s.m == 555) {
                    EXPECT_TRUE(ret_calls.empty());
                    EXPECT_TRUE(recorded_calls.empty());
                    EXPECT_EQ(probe_presses, 0);
                    EXPECT_EQ(out, "");
                    EXPECT_EQ(Center_set_mode, s.center);
                } else if (s.only) {
                    // The chooser's prompt (no candidate is open to answer).
                    EXPECT_EQ(last_status(),
                              " Is it this diagram? [Yes:(Left/RET)] [No:(Right/SPC)] "
                              "[Cancel:(Center/ESC)]");
                    EXPECT_TRUE(ret_calls.empty());
                } else if (s.chain) {
                    EXPECT_EQ(last_status(),
                              " Does it go to here? [Yes:(Left/RET)] [No:(Right/SPC)] "
                              "[Cancel:(Center/ESC)]");
                    EXPECT_TRUE(ret_calls.empty());
                } else if (s.center) {
                    // The buttons are coded 1, 2 and 4 for left, right and middle.
                    EXPECT_EQ(out, button == 1   ? "Left Button\n"
                                   : button == 2 ? "Right Button\n"
                                                 : "Mid Button\n");
                } else if (s.m == PROBE) {
                    EXPECT_EQ(probe_presses, 1);
                } else {
                    // Idle passes the button on as the event.
                    ASSERT_EQ(ret_calls.size(), 1u);
                    EXPECT_EQ(ret_calls[0].event, button);
                    EXPECT_EQ(ret_calls[0].x, px(50));
                }
                // A right press in the view-centre state moves the view. Without this, px(50)
                // would mean another pixel in the next round.
                MagX = MagY = 0;
                SetMag(1);
            }
        }
    }
    Center_set_mode = OnlyOne_mode = Chain2_OnlyOne_mode = 0;
    // Idle: other codes nothing; its handler prompts.
    mode = 0;
    ret_calls.clear();
    Dravik_MouseDown(nullptr, 0, 0, 1, 1);
    EXPECT_TRUE(ret_calls.empty());
    ReturnFunc = MouseRet_Non;
    status_lines.clear();
    Dravik_MouseDown(nullptr, 4, 0, 1, 1);
    ASSERT_EQ(status_lines.size(), 1u);
    EXPECT_EQ(status_lines[0], "Select a command.");
    // Releases in idle do nothing.
    ReturnFunc = recording_return;
    Dravik_MouseUp(nullptr, 1, 0, 1, 1);
    EXPECT_TRUE(ret_calls.empty());
}

TEST_F(Mouse, ToolScriptVariants) {
    // Static, so that the lambdas can count without captures and still serve as plain function
    // pointers. The zeroing below matters when the test is repeated in one process.
    static int plain, ops;
    plain = ops = 0;
    mouse_mode_register(
        300, [](GtkWidget *, int, int, int) { return ++plain; },
        [](GtkWidget *, int, int, int) { return ++ops; });
    mode = 300;
    // Three presses end with one call of each handler, so one of the three values of
    // outside_process_on runs neither.
    for (int state : {0, 1, 2}) {
        outside_process_on = state;
        Dravik_MouseDown(nullptr, 1, 0, 1, 1);
    }
    outside_process_on = 0;
    // TearDown does not cover mode 300. The last press checks that the handler is really gone.
    mouse_mode_register(300, nullptr);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(ops, 1);
    Dravik_MouseDown(nullptr, 1, 0, 1, 1);
    EXPECT_EQ(plain, 1);
}

TEST_F(Mouse, ReadoutFormatter) {
    struct Case {
        double v;
        const char *text;
    };
    // The value is right-aligned in ten columns after the label and rounded to six significant
    // digits, so 1234.56789 shows as 1234.57. Whole numbers with more digits are written out, as
    // in 1234568, instead of with an exponent, and small ones stay decimal. A text longer than ten
    // columns widens the readout, as -12345678901 does.
    const Case cases[] = {
        {0, "X         0"},
        {1.234567, "X   1.23457"},
        {-123.456, "X  -123.456"},
        {-123.4567, "X  -123.457"},
        {12.5, "X      12.5"},
        {1234.56789, "X   1234.57"},
        {12345.678, "X   12345.7"},
        {-99999.99, "X   -100000"},
        {123456.7, "X    123457"},
        {1234567.89, "X   1234568"},
        {-1234567.89, "X  -1234568"},
        {1234567890, "X1234567890"},
        {-12345678901.0, "X-12345678901"},
        {1e300, "X    1e+300"},
        {-0.00001, "X  -0.00001"},
    };
    for (const Case &c : cases) EXPECT_EQ(mouse_readout_text("X", c.v), c.text) << c.v;
    EXPECT_EQ(mouse_readout_text("Y", 2), "Y         2");
}

TEST_F(Mouse, ViewCentre) {
    add_point(30, 40);
    struct Case {
        const char *what;
        int mask, button;
        double x, y;      // world position of the click
        int stays;        // view-centre state afterwards 100, or 0
        double mx, my;    // view centre afterwards
        const char *out;  // standard output
    };
    // The left click at 30.5 lies one pixel beside the point at 30, and the centre snaps to the
    // point. Mask 0xE lacks the PICK_POINT bit, so the same click finds nothing and the state
    // stays open. Right takes the clicked position itself, and middle leaves the state without
    // moving the view.
    const Case cases[] = {
        {"left on empty space", 0xF, 1, 100, 100, 100, 0, 0, "Left Button\n"},
        {"left on a point", 0xF, 1, 30.5, 40, 0, 30, 40, "Left Button\n"},
        {"left without PICK_POINT", 0xE, 1, 30.5, 40, 100, 0, 0, "Left Button\n"},
        {"right", 0xF, 2, 12.5, -7.5, 0, 12.5, -7.5, "Right Button\n"},
        {"middle", 0xF, 4, 12.5, -7.5, 0, 0, 0, "Mid Button\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have moved the centre, and px and py depend on it.
        MagX = MagY = 0;
        SetMag(1);
        ret_calls.clear();
        DcObj = c.mask;
        Center_set_mode = 100;
        // A mode is active underneath; the view-centre state must take the press and leave this
        // mode as it was.
        mode = 220;
        diag_capture_begin();
        Dravik_MouseDown(nullptr, c.button, 0, px(c.x), py(c.y));
        EXPECT_EQ(diag_capture_end(), c.out);
        EXPECT_EQ(Center_set_mode, c.stays);
        EXPECT_EQ(mode, 220);
        if (c.stays) {
            EXPECT_TRUE(ret_calls.empty());
        } else {
            ASSERT_EQ(ret_calls.size(), 1u);
            // The handler gets event 1 and x 0 whichever button ended the state, not the button or
            // the click position.
            EXPECT_EQ(ret_calls[0].event, 1);
            EXPECT_EQ(ret_calls[0].x, 0);
        }
        if (c.button == 2) {
            // The click itself, in double precision, and the view moved there.
            SetMag(1);
            EXPECT_DOUBLE_EQ(MagX, c.mx);
            EXPECT_DOUBLE_EQ(MagY, c.my);
        } else {
            EXPECT_DOUBLE_EQ(MagX, c.mx);
            EXPECT_DOUBLE_EQ(MagY, c.my);
        }
        // Checks the visible window as well, since MagX alone would not show that the view
        // followed.
        EXPECT_NEAR((world_window_x1 + world_window_x2) / 2, c.mx, 1e-9);
    }
    Center_set_mode = 0;
}

TEST_F(Mouse, Blink) {
    // Short enough for the timer to fire within the limit of run_timers.
    dravik_system.Wait = 5;
    mode = PROBE;
    add_line(-20, 0.25, 20, 0.25);
    Draw(nullptr);
    const int x = px(0), y = py(0.25);
    // The press erases the line and starts one timer, which draws it again in its own colour while
    // the pick is still pending. Only the release turns it to the selection colour.
    Dravik_MouseDown(nullptr, 1, 0, x, y);
    EXPECT_EQ(pixel(10, 0.25), dravik_color.BackColor);
    EXPECT_EQ(brink_pending(), 1);
    run_timers();
    EXPECT_EQ(brink_pending(), 0);
    EXPECT_EQ(pixel(10, 0.25), 0x00FF00) << "own colour after Wait";
    Dravik_MouseUp(nullptr, 1, 0, x, y);
    EXPECT_EQ(pixel(10, 0.25), dravik_color.SelectColor);

    // Released before the timer fires: the timer changes nothing.
    select_list_all_free();
    Draw(nullptr);
    Dravik_MouseDown(nullptr, 1, 0, x, y);
    Dravik_MouseUp(nullptr, 1, 0, x, y);
    EXPECT_EQ(pixel(10, 0.25), dravik_color.SelectColor);
    run_timers();
    EXPECT_EQ(pixel(10, 0.25), dravik_color.SelectColor);
}

TEST_F(Mouse, BlinkOfADeletedEntity) {
    dravik_system.Wait = 5;
    mode = PROBE;
    add_line(-20, 0.25, 20, 0.25);
    Draw(nullptr);
    Dravik_MouseDown(nullptr, 1, 0, px(0), py(0.25));
    ASSERT_EQ(mouse_select_frag.index, SEL_CAD);
    // Frees the line while its timer is still pending and mouse_select_frag still points at it.
    cad_list_free(cad_list_info.head, &cad_list_info);
    std::vector<DisplayPiece> rec;
    // Collects the pieces drawn while the timers run. It has to be detached again before rec goes
    // out of scope.
    display_record_set(&rec);
    run_timers();
    display_record_set(nullptr);
    EXPECT_EQ(brink_pending(), 0);
    EXPECT_TRUE(rec.empty()) << "nothing drawn for a freed entity";
    // Timers still pending at shutdown are removed.
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    add_line(-20, 0.25, 20, 0.25);
    // Long enough that the timer cannot fire by itself, so the count drops to 0 only through
    // brink_cancel_all.
    dravik_system.Wait = 100000;
    Dravik_MouseDown(nullptr, 1, 0, px(0), py(0.25));
    EXPECT_EQ(brink_pending(), 1);
    brink_cancel_all();
    EXPECT_EQ(brink_pending(), 0);
}

TEST_F(Mouse, SelectLastCancel) {
    // With an empty selection there is nothing to take back, which the result 0 reports.
    EXPECT_EQ(select_last_cansel(), 0);
    CAD *c = add_line(-20, 0.25, 20, 0.25);
    SELECT s{SEL_CAD, 0, 0, c};
    // Added and drawn by hand, so that the test does not depend on the mouse path. Cancelling must
    // undo both: the list entry and the colour.
    select_list_add_last(&s);
    SelectDraw(nullptr, &s, DRAW_SELECTED, 0);
    EXPECT_EQ(pixel(10, 0.25), dravik_color.SelectColor);
    EXPECT_EQ(select_last_cansel(), 1);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(pixel(10, 0.25), 0x00FF00);
}

TEST_F(Mouse, DrawingTrio) {
    CAD *c = add_line(-20, 0.25, 20, 0.25);
    CAD *hidden = add_line(-20, 10.25, 20, 10.25, 5);  // layer 5 hidden by default
    struct Case {
        int mode, color;
    };
    const Case cases[] = {{DRAW_NORMAL, 0x00FF00},
                          {DRAW_SELECTED, dravik_color.SelectColor},
                          {DRAW_ERASE, dravik_color.BackColor}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.mode);
        EXPECT_EQ(SelectCadDraw(nullptr, c, k.mode), 1);
        EXPECT_EQ(pixel(10, 0.25), k.color);
        // Repaints the line in its own colour, so that the next check sees what SelectDraw does
        // and not what SelectCadDraw left behind.
        EXPECT_EQ(CadDraw(nullptr, c, DRAW_NORMAL, 0), 1);
        // A reversed entry must be drawn with the same colours as a plain one.
        SELECT s{SEL_CAD_REVERSED, 0, 0, c};
        EXPECT_EQ(SelectDraw(nullptr, &s, k.mode, 1), 1);
        EXPECT_EQ(pixel(10, 0.25), k.color);
        std::vector<DisplayPiece> rec;
        display_record_set(&rec);
        // An entity on a hidden layer must produce no drawing at all, not even when erased.
        SelectCadDraw(nullptr, hidden, k.mode);
        SELECT h{SEL_CAD, 0, 0, hidden};
        SelectDraw(nullptr, &h, k.mode, 1);
        display_record_set(nullptr);
        EXPECT_TRUE(rec.empty());
    }
    // From here on each null entity adds one box, and the whole list is compared at the end.
    msgbox_lines.clear();
    EXPECT_EQ(SelectCadDraw(nullptr, nullptr, DRAW_NORMAL), 0);
    EXPECT_EQ(CadDraw(nullptr, nullptr, DRAW_NORMAL, 1), 0);
    const int kinds[] = {SEL_CAD, SEL_DIMENSION, SEL_CAD_REVERSED, SEL_POLYLINE, SEL_ELLIPSE};
    for (int kind : kinds) {
        SELECT s{kind, 0, 0, nullptr};
        EXPECT_EQ(SelectDraw(nullptr, &s, DRAW_NORMAL, 1), 0);
    }
    // A position has no entity behind it, so null data is valid here: the result is 1 and no box
    // appears.
    SELECT pos{SEL_POSITION, 0, 0, nullptr};
    EXPECT_EQ(SelectDraw(nullptr, &pos, DRAW_NORMAL, 1), 1);
    // In the order of the calls above. The second line comes from CadDraw, which reports under the
    // name SelectCadDraw; the other five follow the order of kinds.
    const std::vector<std::string> want = {
        "Dravik error|CAD Data is NULL !|SelectCadDraw error",
        "Dravik error|CAD Data is NULL !|SelectCadDraw error",
        "Dravik error|CAD Data is NULL !|SelectDraw()",
        "Dravik error|Dimension Data is NULL !|SelectDraw()",
        "Dravik error|CAD Data is NULL !|SelectDraw()",
        "Dravik error|PolyLine Data is NULL !|SelectDraw()",
        "Dravik error|ELLIPSE Data is NULL !|SelectDraw()",
    };
    EXPECT_EQ(msgbox_lines, want);
}

}  // namespace
