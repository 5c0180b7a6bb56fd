// The main window's keys and the drawing area's pointer routing, with real
// events through the X server where the toolkit's translation matters.
#include <gtest/gtest.h>

#include <cmath>

#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/gtk/drawing_area.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/main_window.h"
#include "editor/mouse.h"
#include "tests/call_record.h"
#include "tests/gui/gui_harness.h"

namespace {

// Full repaints: each begins by filling the whole back surface.
std::vector<DisplayPiece> pieces;
// The count covers everything drawn since pieces was last cleared, so a test must clear it before
// the action it measures. Fills are compared with the present area size: one recorded before a
// resize no longer counts after it.
int full_repaints() {
    int n = 0;
    for (const DisplayPiece &p : pieces)
        n += p.kind == DISPLAY_PIECE_FILL && p.x1 == 0 && p.y1 == 0 &&
             p.x2 == 3 * dravik_system.AreaWidth && p.y2 == 3 * dravik_system.AreaHeight;
    return n;
}

// The drawing area's mouse hooks, recorded on their way to the editor.
int record_down(GtkWidget *w, int button, int modifier, int x, int y) {
    // The call is noted before it is passed on, so the order in recorded_calls is the order of
    // arrival. Handing back the editor's own result keeps the recorder invisible to the drawing
    // area's handler.
    recorded_calls.push_back(CALL_RECORD{"MouseDown", button, modifier, x, y});
    return Dravik_MouseDown(w, button, modifier, x, y);
}
int record_move(GtkWidget *w, int button, int modifier, int x, int y) {
    recorded_calls.push_back(CALL_RECORD{"MouseMove", button, modifier, x, y});
    return Dravik_MouseMove(w, button, modifier, x, y);
}
int record_up(GtkWidget *w, int button, int modifier, int x, int y) {
    recorded_calls.push_back(CALL_RECORD{"MouseUp", button, modifier, x, y});
    return Dravik_MouseUp(w, button, modifier, x, y);
}

class PointerKeys : public ::testing::Test {
  protected:
    // The hooks are replaced only once the window exists, and the call list is emptied last, so a
    // test starts with no calls from the start-up. The recorder keeps the address of the file-wide
    // vector until TearDown detaches it.
    void SetUp() override {
        gui_start();
        pieces.clear();
        display_record_set(&pieces);
        mouse_down_hook = record_down;
        mouse_move_hook = record_move;
        mouse_up_hook = record_up;
        recorded_calls_clear();
    }
    // Recording stops before the window closes, so closing adds no pieces. The choice states are
    // globals and are reset here because a failed ASSERT leaves a test before its own reset.
    // Toolkit messages are fetched after gui_stop, which makes warnings raised by the shutdown
    // fail the test too.
    void TearDown() override {
        display_record_set(nullptr);
        OnlyOne_mode = 0;
        Chain2_OnlyOne_mode = 0;
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
    // Puts the view centre at the origin at magnification 1. Both records are emptied after
    // SetMag, so a repaint caused by going home is not charged to the action under test.
    static void home_view() {
        MagX = MagY = 0;
        SetMag(1);
        recorded_calls_clear();
        pieces.clear();
    }
};

TEST_F(PointerKeys, KeyTable) {
    // Each row starts from the home view and gives the whole view expected afterwards, so a key
    // that should only scroll is also checked for not zooming. Up, for example, must leave Mag at
    // 1 and MagX at 0 and raise MagY by one pitch.
    struct Case {
        guint key;
        int only_one, chain;  // choice states
        double mag, dx, dy;   // view afterwards (pitch units for dx, dy)
        const char *call;     // the one command or choice call, or null
        int answer;           // its argument
    };
    const double up = 1.5, down = 1 / 1.5;
    const Case cases[] = {
        {GDK_KEY_Up, 0, 0, 1, 0, 1, nullptr, 0},
        {GDK_KEY_Down, 0, 0, 1, 0, -1, nullptr, 0},
        {GDK_KEY_Right, 0, 0, 1, 1, 0, nullptr, 0},
        {GDK_KEY_Left, 0, 0, 1, -1, 0, nullptr, 0},
        {GDK_KEY_KP_Add, 0, 0, up, 0, 0, nullptr, 0},
        {GDK_KEY_KP_Subtract, 0, 0, down, 0, 0, nullptr, 0},
        {GDK_KEY_Page_Up, 0, 0, up, 0, 0, nullptr, 0},
        {GDK_KEY_Page_Down, 0, 0, down, 0, 0, nullptr, 0},
        {GDK_KEY_space, 0, 0, 1, 0, 0, nullptr, 0},
        {GDK_KEY_Return, 0, 0, 1, 0, 0, nullptr, 0},
        {GDK_KEY_t, 0, 0, 1, 0, 0, nullptr, 0},
        {GDK_KEY_a, 0, 0, 1, 0, 0, nullptr, 0},
        {GDK_KEY_plus, 0, 0, 1, 0, 0, nullptr, 0},
        // The view keys still work while a candidate is chosen; the keys
        // of the choices and commands are tested with their effects.
        {GDK_KEY_Up, 210, 0, 1, 0, 1, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(gdk_keyval_name(c.key) + std::string(" ") + std::to_string(c.only_one) + "/" +
                     std::to_string(c.chain));
        home_view();
        // The pitch is read from the settings instead of being written into the table, so the rows
        // hold for whatever scroll pitch is set.
        const double pitch = dravik_system.ScrollPitch;
        OnlyOne_mode = c.only_one;
        Chain2_OnlyOne_mode = c.chain;
        gui_send_key(MainWindow, c.key);
        // Mag is compared in single precision because 1 / 1.5 has no exact binary value, and the
        // double from the table would differ from it in the last digits.
        EXPECT_FLOAT_EQ(Mag, static_cast<float>(c.mag));
        EXPECT_NEAR(MagX, c.dx * pitch, 1e-9);
        EXPECT_NEAR(MagY, c.dy * pitch, 1e-9);
        if (c.call == nullptr) {
            // The front element is read only when the expectation fails, which means the list has
            // at least one call; googletest does not evaluate the streamed text on success.
            EXPECT_TRUE(recorded_calls.empty()) << recorded_calls.front().name;
        } else {
            ASSERT_EQ(recorded_calls.size(), 1u);
            EXPECT_EQ(recorded_calls[0].name, c.call);
            if (c.only_one || c.chain) {
                EXPECT_EQ(recorded_calls[0].button, c.answer);
            }
        }
        // The next row's home_view does not touch the choice states, so they are cleared here.
        OnlyOne_mode = Chain2_OnlyOne_mode = 0;
    }
}

TEST_F(PointerKeys, SizeStepRebuildsOnlyOnChange) {
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    // The surface pointer is the evidence: a configure step at an unchanged size must keep the
    // same surface and draw nothing, while a rebuild would normally replace it.
    cairo_surface_t *before = pixmap;
    EXPECT_FALSE(configure_event(drawing_area, nullptr, nullptr));
    EXPECT_EQ(pixmap, before);
    EXPECT_EQ(full_repaints(), 0);
    EXPECT_EQ(cairo_image_surface_get_width(pixmap), 3 * w);
    EXPECT_EQ(cairo_image_surface_get_height(pixmap), 3 * h);

    // The area is expected to grow by exactly 100 each way, so this size is tied to the size the
    // window opens with and to the other widgets keeping theirs.
    gtk_window_resize(GTK_WINDOW(MainWindow), 900, 700);
    // The window system answers a resize later, so events are pumped until the new width arrives.
    // ASSERT is used because the sizes below mean nothing without it.
    ASSERT_TRUE(gui_pump_until([&] { return dravik_system.AreaWidth == w + 100; }));
    EXPECT_EQ(dravik_system.AreaHeight, h + 100);
    EXPECT_EQ(cairo_image_surface_get_width(pixmap), 3 * (w + 100));
    EXPECT_DOUBLE_EQ(view_port_x2, 3.0 * (w + 100));
    // The vertical port runs the other way from the horizontal one: the full height is expected in
    // y1, whereas the full width is in x2.
    EXPECT_DOUBLE_EQ(view_port_y1, 3.0 * (h + 100));
}

// Overlays are painted over the shown tile at every redisplay, never into
// the back surface.
TEST_F(PointerKeys, OverlayIsPaintedOnTheWindowOnly) {
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    // The square covers window pixels 5 to 8 in both directions. The probe at (6, 6) lies inside
    // it, away from edges that could be blended.
    draw_overlay_hook = [](GtkWidget *, cairo_t *cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 5, 5, 4, 4);
        cairo_fill(cr);
    };
    UpDate();
    EXPECT_TRUE(gui_pump_until([] { return gui_window_pixel(6, 6) == 0xFF0000; }));
    // The window shows the middle tile of the three by three surface, so window pixel (6, 6) is
    // back surface pixel (w + 6, h + 6).
    EXPECT_EQ(gui_back_pixel(w + 6, h + 6), 0x000000);
    // With the hook gone, a plain redisplay must remove the red, which it could not do if the
    // square had been stored in the picture.
    draw_overlay_hook = nullptr;
    UpDate();
    EXPECT_TRUE(gui_pump_until([] { return gui_window_pixel(6, 6) == 0x000000; }));
}

TEST_F(PointerKeys, ModifierCodes) {
    // The codes do not add up when several modifiers are held: Control with Shift gives 4, not 5,
    // and Alt with Shift gives 2, not 3. The lock keys are ignored, so NumLock with Shift is still
    // 1.
    struct Case {
        guint state;
        int code;
    };
    const Case cases[] = {
        {0, 0},
        {GDK_SHIFT_MASK, 1},
        {GDK_MOD1_MASK, 2},
        {GDK_CONTROL_MASK, 4},
        {GDK_SHIFT_MASK | GDK_CONTROL_MASK, 4},
        {GDK_SHIFT_MASK | GDK_MOD1_MASK, 2},
        {GDK_MOD2_MASK | GDK_LOCK_MASK, 0},  // NumLock, CapsLock
        {GDK_MOD2_MASK | GDK_SHIFT_MASK, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(modifier_of_state(c.state), c.code) << c.state;
}

// Synthesized button events: codes, positions (tile added before the value is
// truncated) and the double-click events that are ignored.
TEST_F(PointerKeys, ButtonTranslation) {
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    // The expected codes are the editor's, not the toolkit's: button 1 stays 1, button 3 becomes
    // 2, and a button such as 8 or 9 is passed on as 0 instead of being dropped.
    struct Case {
        GdkEventType type;
        guint button;
        guint state;
        double x, y;
        const char *call;  // null: nothing reaches the editor
        int code, modifier;
    };
    const Case cases[] = {
        {GDK_BUTTON_PRESS, 1, 0, 10.7, 20.2, "MouseDown", 1, 0},
        {GDK_BUTTON_PRESS, 3, GDK_SHIFT_MASK | GDK_CONTROL_MASK, 10, 20, "MouseDown", 2, 4},
        {GDK_BUTTON_PRESS, 8, 0, 10, 20, "MouseDown", 0, 0},
        {GDK_2BUTTON_PRESS, 1, 0, 10, 20, nullptr, 0, 0},
        {GDK_3BUTTON_PRESS, 1, 0, 10, 20, nullptr, 0, 0},
        {GDK_BUTTON_RELEASE, 1, GDK_MOD1_MASK, 10.7, 20.9, "MouseUp", 1, 2},
        {GDK_BUTTON_RELEASE, 3, 0, 10, 20, "MouseUp", 2, 0},
        {GDK_BUTTON_RELEASE, 9, 0, 10, 20, "MouseUp", 0, 0},
    };
    for (const Case &c : cases) {
        recorded_calls_clear();
        // The event is zeroed and only the fields set below are filled. The handlers are called
        // directly, so its window and time stay empty.
        GdkEventButton e{};
        e.type = c.type;
        e.button = c.button;
        e.state = c.state;
        e.x = c.x;
        e.y = c.y;
        // The double and triple click types go to the press handler because GTK delivers them
        // through the same signal as a plain press.
        if (c.type == GDK_BUTTON_RELEASE)
            button_release_event(drawing_area, &e, nullptr);
        else
            button_press_event(drawing_area, &e, nullptr);
        if (c.call == nullptr) {
            EXPECT_TRUE(recorded_calls.empty());
            continue;
        }
        ASSERT_EQ(recorded_calls.size(), 1u);
        EXPECT_EQ(recorded_calls[0].name, c.call);
        EXPECT_EQ(recorded_calls[0].button, c.code);
        EXPECT_EQ(recorded_calls[0].modifier, c.modifier);
        // In an area 600 wide, 10.7 becomes 610.7 and then 610. Adding first matters left of the
        // area: -0.5 would give 599, where truncating first would give 600.
        EXPECT_EQ(recorded_calls[0].x, static_cast<int>(c.x + w));
        EXPECT_EQ(recorded_calls[0].y, static_cast<int>(c.y + h));
    }
    // Several buttons held during a motion: right over middle over left.
    recorded_calls_clear();
    GdkEventMotion m{};
    m.type = GDK_MOTION_NOTIFY;
    m.x = 3;
    m.y = 4;
    // Left and right together must give 2, the right button's code; left and middle together must
    // give 4, the middle's. A motion carries one code, never a sum.
    m.state = GDK_BUTTON1_MASK | GDK_BUTTON3_MASK;
    motion_notify_event(drawing_area, &m, nullptr);
    m.state = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK;
    motion_notify_event(drawing_area, &m, nullptr);
    ASSERT_EQ(recorded_calls.size(), 2u);
    EXPECT_EQ(recorded_calls[0].button, 2);
    EXPECT_EQ(recorded_calls[1].button, 4);
    EXPECT_EQ(recorded_calls[0].x, w + 3);
}

// Panning state through Pan itself: a click leaves the view alone and takes
// back a shift left over from the last motion; a drag moves the view once at
// the release; a release without a press seen moves nothing.
TEST_F(PointerKeys, PanSteps) {
    // The steps of a case share Pan's global state, so each one is judged from what the earlier
    // ones left. A result of 1 is expected only from a release at the press point, which is how a
    // click is told from a drag.
    struct Step {
        int type, x, y;
        int result;
        int shift_x, shift_y;  // shown shift afterwards
    };
    struct Case {
        const char *what;
        // The signs follow the picture: dragging right and down by 10 moves the centre 10 pixels
        // left and 10 up, because device y grows downwards and world y upwards. The shift is in
        // device pixels, so a motion of +3, +2 gives -3, -2.
        double px, py;  // view centre moved by, in pixels
        int repaints;
        std::vector<Step> steps;
    };
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    // Pan takes positions on the back surface, so one tile is added to the window position (100,
    // 100).
    const int x = w + 100, y = h + 100;
    const Case cases[] = {
        {"click", 0, 0, 0, {{MOUSE_PRESS, x, y, 0, 0, 0}, {MOUSE_RELEASE, x, y, 1, 0, 0}}},
        {"drag back to the press point",
         0,
         0,
         0,
         {{MOUSE_PRESS, x, y, 0, 0, 0},
          {MOUSE_MOTION, x + 6, y - 4, 0, -6, 4},
          {MOUSE_RELEASE, x, y, 1, 0, 0}}},
        {"drag",
         -10,
         10,
         1,
         {{MOUSE_PRESS, x, y, 0, 0, 0},
          {MOUSE_MOTION, x + 3, y + 2, 0, -3, -2},
          {MOUSE_RELEASE, x + 10, y + 10, 0, 0, 0}}},
        {"release without press", 0, 0, 0, {{MOUSE_RELEASE, x + 10, y + 10, 0, 0, 0}}},
        {"motion without press", 0, 0, 0, {{MOUSE_MOTION, x + 10, y + 10, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        home_view();
        // Zero in the start position stands for no press seen. A real press cannot be mistaken for
        // it, since its coordinates are at least one tile in.
        pan_start_x = pan_start_y = 0;
        // World length of one pixel at magnification 1. The same factor serves both axes, as the
        // scale is equal in x and y.
        const double per_px = dravik_system.ScreenLength / w;
        for (const Step &s : c.steps) {
            EXPECT_EQ(Pan(drawing_area, s.type, MOUSE_MIDDLE, 0, s.x, s.y), s.result);
            EXPECT_EQ(pan_shift_x, s.shift_x);
            EXPECT_EQ(pan_shift_y, s.shift_y);
        }
        EXPECT_NEAR(MagX, c.px * per_px, 1e-9);
        EXPECT_NEAR(MagY, c.py * per_px, 1e-9);
        EXPECT_EQ(full_repaints(), c.repaints);
        EXPECT_TRUE(recorded_calls.empty());  // Pan alone never reaches the editor
    }
    // The start position is global, so it is cleared for the tests that follow, whatever the last
    // case left.
    pan_start_x = pan_start_y = 0;
}

class RealPointer : public PointerKeys {
  protected:
    void SetUp() override {
        // The skip returns before the base SetUp, so no window is opened. Googletest still calls
        // TearDown after a skip.
        if (!gui_real_events_available()) GTEST_SKIP() << "no XTest library";
        PointerKeys::SetUp();
    }

    // Waits until the editor has seen n calls of name.
    static bool wait_for(const char *name, int n) {
        // At least n is enough to stop waiting, so a surplus call does not run into the timeout;
        // the tests check the exact counts afterwards.
        return gui_pump_until([&] { return recorded_count(name) >= n; });
    }
};

TEST_F(RealPointer, MiddleClickIsOnePressAndReleaseAtTheRelease) {
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    gui_real_motion(100, 120);
    // The pointer's arrival is handled before home_view empties the records, so only the click
    // itself is counted.
    gui_pump(50);
    home_view();
    gui_real_button(100, 120, 2, true);
    gui_real_button(100, 120, 2, false);
    ASSERT_TRUE(wait_for("MouseUp", 1));
    // Pumping on after the awaited release gives a surplus press or release time to show up in the
    // counts.
    gui_pump(100);
    EXPECT_EQ(recorded_count("MouseDown"), 1);
    EXPECT_EQ(recorded_count("MouseUp"), 1);
    int downs = 0;
    for (const CALL_RECORD &c : recorded_calls) {
        // Motions may be mixed in and carry other codes, so only presses and releases are
        // compared. The middle button must arrive as 4.
        if (c.name != "MouseDown" && c.name != "MouseUp") continue;
        EXPECT_EQ(c.button, 4) << c.name;
        EXPECT_EQ(c.x, w + 100);
        EXPECT_EQ(c.y, h + 120);
        if (c.name == "MouseDown") downs++;
        if (c.name == "MouseUp") {
            EXPECT_EQ(downs, 1) << "the press comes first";
        }
    }
    EXPECT_FLOAT_EQ(MagX, 0);
    EXPECT_EQ(full_repaints(), 0);
}

TEST_F(RealPointer, MiddleDragPansWithOneRepaint) {
    gui_real_motion(200, 150);
    gui_pump(50);
    home_view();
    // World width of one pixel at Mag 1: the screen length over the drawing
    // area's width (0.5 for a 600 pixel wide area).
    const double per_px = dravik_system.ScreenLength / dravik_system.AreaWidth;
    gui_real_button(200, 150, 2, true);
    gui_pump(50);
    gui_real_motion(205, 155);
    gui_pump(50);
    gui_real_motion(210, 160);
    // The pointer went from (200, 150) to (210, 160), so the shift is -10 both ways. X may merge
    // motions, hence the wait for the final value and not for a number of events.
    ASSERT_TRUE(gui_pump_until([] { return pan_shift_x == -10 && pan_shift_y == -10; }));
    // The window shows the picture moved with the pointer.
    const int ox = ToDeviceX(0) - dravik_system.AreaWidth;
    const int oy = ToDeviceY(0) - dravik_system.AreaHeight;
    EXPECT_TRUE(gui_pump_until([&] {
        return gui_window_pixel(ox + 10 + 2, oy + 10 + 2) == 0xFFFFFF &&
               gui_window_pixel(ox + 2, oy + 2) == 0x000000;
    })) << "point cross not shown shifted";
    EXPECT_EQ(full_repaints(), 0) << "no repaint while dragging";
    EXPECT_FLOAT_EQ(MagX, 0);
    gui_real_button(210, 160, 2, false);
    ASSERT_TRUE(wait_for("MouseUp", 1));
    gui_pump(100);
    // The press was held back until it was clear whether a click or a drag followed. After a drag
    // the editor sees the release but no press.
    EXPECT_EQ(recorded_count("MouseDown"), 0);
    // With 0.5 world units to the pixel, the ten pixels give MagX -5 and MagY 5.
    EXPECT_NEAR(MagX, -10 * per_px, 1e-9);
    EXPECT_NEAR(MagY, 10 * per_px, 1e-9);
    EXPECT_EQ(full_repaints(), 1);
    EXPECT_EQ(pan_shift_x, 0);
    EXPECT_EQ(pan_start_x, 0);
}

TEST_F(RealPointer, DoubleClickGivesTwoPresses) {
    gui_real_motion(50, 60);
    gui_pump(50);
    recorded_calls_clear();
    for (int i = 0; i < 2; i++) {
        gui_real_button(50, 60, 1, true);
        gui_real_button(50, 60, 1, false);
    }
    ASSERT_TRUE(wait_for("MouseUp", 2));
    // GDK adds a double-click event of its own to the two real presses. The extra wait lets a
    // third MouseDown appear if that event were passed on.
    gui_pump(150);
    EXPECT_EQ(recorded_count("MouseDown"), 2);
    EXPECT_EQ(recorded_count("MouseUp"), 2);
}

TEST_F(RealPointer, WheelZoomsThenPassesButtonZero) {
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    gui_real_motion(70, 80);
    gui_pump(50);
    home_view();
    // X reports the wheel as buttons 4 and 5, each turn being a press and a release. The turn
    // zooms first and then still reaches the editor, with code 0.
    gui_real_button(70, 80, 4, true);
    gui_real_button(70, 80, 4, false);
    ASSERT_TRUE(wait_for("MouseUp", 1));
    gui_pump(100);
    EXPECT_FLOAT_EQ(Mag, 1.5f);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(mag)), "Mag 1.5");
    ASSERT_EQ(recorded_count("MouseDown"), 1);
    EXPECT_EQ(recorded_count("MouseUp"), 1);
    for (const CALL_RECORD &c : recorded_calls) {
        if (c.name != "MouseDown" && c.name != "MouseUp") continue;
        EXPECT_EQ(c.button, 0);
        EXPECT_EQ(c.x, w + 70);
        EXPECT_EQ(c.y, h + 80);
    }
    // The count starts again from zero; otherwise the wait below would be satisfied by the first
    // turn's release.
    recorded_calls_clear();
    gui_real_button(70, 80, 5, true);
    gui_real_button(70, 80, 5, false);
    ASSERT_TRUE(wait_for("MouseUp", 1));
    // One step back divides by the same 1.5, so the magnification returns to 1.
    EXPECT_FLOAT_EQ(Mag, 1.0f);
}

}  // namespace
