// The state machine with the real program and real pointer events: picks
// confirmed and dropped, the rubber rectangle, the idle middle click, a
// double click on crossing lines, the pan step and the readouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "database/lists.h"
#include "database/settings.h"
#include "display/gtk/drawing_area.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "tests/gui/gui_harness.h"

namespace {

// The mode number under which the fixture registers its own press handler, so picking is tested
// without a command's handler in between.
const int PROBE = 777;

// One call of the return function. The selection count is taken at the moment of the call, which
// lets a test tell the state after the first of two clicks from the final one.
struct Ret {
    int event, x, y, selected;
};
// Filled while events are pumped, so tests wait for its size before they read it. SetUp empties it
// because it outlives the single test.
std::vector<Ret> rets;

int record_return(GtkWidget *, int event, int x, int y) {
    rets.push_back(Ret{event, x, y, select_list_num()});
    return 1;
}

// The handler receives device coordinates and MouseSelect takes world ones, hence the conversion.
// Buttons other than the left are accepted without a pick.
int probe_press(GtkWidget *w, int button, int x, int y) {
    if (button == MOUSE_LEFT) MouseSelect(w, ToViewX(x), ToViewY(y), DcObj, 0);
    return 1;
}

// Sends real pointer events to the running program. Each test starts from empty lists and a view
// centred on the origin at Mag 1, so a window pixel has a predictable world position.
class Interaction : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip comes before gui_start. GoogleTest still runs TearDown after a skipped SetUp,
        // so gui_stop must also cope with a program that was not started.
        if (!gui_real_events_available()) GTEST_SKIP() << "no XTest library";
        gui_start();
        cad_list_all_free(&cad_list_info);
        select_list_all_free();
        StartData = nullptr;
        MagX = MagY = 0;
        SetMag(1);
        mouse_mode_register(PROBE, probe_press);
        rets.clear();
        dravik_system.Wait = 10;
        gui_pump(50);
    }
    void TearDown() override {
        // The handler and ReturnFunc point into this test, so both are taken back before the
        // program stops.
        mouse_mode_register(PROBE, nullptr);
        mode = 0;
        ReturnFunc = MouseRet_Non;
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
    // The back surface reaches one window size beyond the window on the left and at the top.
    // Window pixel x is therefore back pixel x + W(), and y is y + H(); wx and wy add this offset
    // before converting to world units.
    static int W() { return dravik_system.AreaWidth; }
    static int H() { return dravik_system.AreaHeight; }
    // World position of a window pixel.
    static double wx(int x) { return ToViewX(x + W()); }
    static double wy(int y) { return ToViewY(y + H()); }
    // Returns the record held by the list node and not the local one, so tests can compare a
    // picked record by address.
    static CAD *line(double sx, double sy, double ex, double ey) {
        CAD c{};
        c.Layer = 1;
        c.Code = CAD_LINE;
        c.Style = 1;
        c.Color = 0x00FF00;
        c.SX = sx;
        c.SY = sy;
        c.EX = ex;
        c.EY = ey;
        return static_cast<CAD *>(cad_list_add_last(&c, &cad_list_info)->data);
    }
    // Colour shown on the window where a horizontal line through (x, y) is
    // drawn (the row next to y that is not background), or the background.
    static int line_colour(int x, int y) {
        // Rounding between world and pixel can put the line one row off, so three rows are tried
        // from the top.
        for (int r = y - 1; r <= y + 1; r++) {
            const int c = gui_window_pixel(x, r);
            if (c != dravik_color.BackColor) return c;
        }
        return dravik_color.BackColor;
    }
    // Press and release are sent without pumping in between, so nothing has been handled when this
    // returns; callers wait for the effect.
    static void click(int x, int y, int button = 1) {
        gui_real_button(x, y, button, true);
        gui_real_button(x, y, button, false);
    }
    // Call this after adding the lines, as its Redraw is what brings them into view before the
    // first click.
    static void start_probe() {
        mode = PROBE;
        DcObj = 0xF;
        ReturnFunc = record_return;
        Redraw();
        gui_pump(50);
    }
};

TEST_F(Interaction, ClickConfirmsAndFarReleaseDrops) {
    CAD *c = line(wx(100), wy(120), wx(300), wy(120));
    start_probe();
    click(200, 120);
    ASSERT_TRUE(gui_pump_until([] { return rets.size() == 1; }));
    EXPECT_EQ(select_list_num(), 1);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.head->data)->data, c);
    EXPECT_TRUE(gui_pump_until([] { return line_colour(150, 120) == dravik_color.SelectColor; }))
        << std::hex << line_colour(150, 120);

    select_list_all_free();
    Redraw();
    rets.clear();
    // DC is a world distance and wx(1) - wx(0) is the world width of a pixel. With a DC of 3 and
    // 0.5 units per pixel this gives 12; ceil keeps the move from falling short of 2 DC.
    const int far = static_cast<int>(std::ceil(2 * DC / (wx(1) - wx(0))));  // 2 DC in pixels
    gui_real_button(200, 120, 1, true);
    gui_pump(30);
    gui_real_motion(200 + far, 120);
    gui_real_button(200 + far, 120, 1, false);
    ASSERT_TRUE(gui_pump_until([] { return rets.size() == 1; }));
    EXPECT_EQ(select_list_num(), 0);
    // The return function is called even when the pick is dropped; only the empty selection shows
    // the difference.
    EXPECT_EQ(rets[0].event, 1);
    EXPECT_TRUE(gui_pump_until([] { return line_colour(150, 120) == 0x00FF00; }))
        << std::hex << line_colour(150, 120);
}

TEST_F(Interaction, RubberRectangle) {
    // The rectangle will span 100 to 250 across and 100 to 200 down, and only this line lies
    // strictly inside it. The other two show that a crossing line and one touching the edge are
    // both left out.
    CAD *in = line(wx(120), wy(120), wx(200), wy(160));
    line(wx(80), wy(120), wx(200), wy(160));   // starts left of the rectangle
    line(wx(100), wy(130), wx(200), wy(130));  // starts on its left edge
    mode = 310;
    DcObj = 0xB0F;
    ReturnFunc = record_return;
    Redraw();
    gui_pump(50);
    gui_real_button(100, 100, 1, true);
    gui_pump(30);
    // The two motions give the rectangle an intermediate size before its final one, so it has to
    // be redrawn while the button is down.
    gui_real_motion(180, 150);
    gui_pump(30);
    gui_real_motion(250, 200);
    // MoveX and MoveY are device coordinates, hence the window size added to the pointer position.
    ASSERT_TRUE(gui_pump_until([] { return MoveX == W() + 250 && MoveY == H() + 200; }));
    // The rectangle is on the window, in the dimension colour, not in the
    // back surface.
    auto edge_pixels = [] {
        // Looks along the bottom edge without its corners, 149 pixels. The caller asks for more
        // than 40 matches, so a broken line is enough.
        int n = 0;
        for (int x = 101; x < 250; x++)
            n += gui_window_pixel(x, 200) == dravik_color.DimensionColor;
        return n;
    };
    EXPECT_TRUE(gui_pump_until([&] { return edge_pixels() > 40; })) << edge_pixels();
    for (int x = 100; x <= 250; x++) EXPECT_NE(gui_back_pixel(x + W(), 200 + H()), 0xFFFFFF);
    gui_real_button(250, 200, 1, false);
    ASSERT_TRUE(gui_pump_until([] { return rets.size() == 1; }));
    EXPECT_EQ(RectStart, 0);
    EXPECT_EQ(EndX, W() + 250);
    ASSERT_EQ(select_list_num(), 1);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.head->data)->data, in);
    EXPECT_EQ(rets[0].selected, 1);
    gui_pump(100);
    // No rectangle pixel is left on the window.
    EXPECT_TRUE(gui_pump_until([&] { return edge_pixels() == 0; })) << edge_pixels();
    for (int y = 100; y <= 200; y += 5) {
        // Once the rectangle is gone, the window must show just what the back surface holds. Both
        // vertical edges are sampled in steps of five pixels.
        EXPECT_EQ(gui_window_pixel(100, y), gui_back_pixel(100 + W(), y + H())) << y;
        EXPECT_EQ(gui_window_pixel(250, y), gui_back_pixel(250 + W(), y + H())) << y;
    }
}

TEST_F(Interaction, MiddleClickInIdle) {
    ReturnFunc = record_return;
    mode = 0;
    gui_real_motion(300, 200);
    gui_pump(50);
    click(300, 200, 2);
    ASSERT_TRUE(gui_pump_until([] { return !rets.empty(); }));
    // The extra wait gives a wrong second callback time to arrive; without it the size check could
    // pass too early.
    gui_pump(150);
    ASSERT_EQ(rets.size(), 1u);
    EXPECT_EQ(rets[0].event, 4);
    EXPECT_EQ(rets[0].x, W() + 300);
    EXPECT_EQ(rets[0].y, H() + 200);
    // The idle handler itself prompts.
    ReturnFunc = MouseRet_Non;
    // MouseRet_Non is back in place, so rets no longer grows and the status bar is the only sign
    // that the click was handled.
    click(300, 200, 2);
    EXPECT_TRUE(gui_pump_until([] {
        return std::string(gtk_entry_get_text(GTK_ENTRY(statusbar))) == "Select a command.";
    }));
}

// The diagonals cross at (200, 200), so both lie under the pointer. The first click takes a, and
// the second passes over the line already selected and takes b, even though it comes fast enough
// to count as a double click.
TEST_F(Interaction, DoubleClickOnCrossingLinesPicksBoth) {
    CAD *a = line(wx(150), wy(150), wx(250), wy(250));
    CAD *b = line(wx(150), wy(250), wx(250), wy(150));
    start_probe();
    gui_real_motion(200, 200);
    gui_pump(30);
    click(200, 200);
    click(200, 200);
    ASSERT_TRUE(gui_pump_until([] { return rets.size() == 2; }));
    ASSERT_EQ(select_list_num(), 2);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.head->data)->data, a);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.tail->data)->data, b);
    EXPECT_EQ(rets[0].selected, 1);
    EXPECT_EQ(rets[1].selected, 2);
}

// A 10 pixel middle drag at Mag 1 moves the view centre by 10 times the
// screen length over the drawing area's width as the window lays it out.
TEST_F(Interaction, PanStepUsesTheLaidOutWidth) {
    // The window layout decides the real size, which may differ from the requested one, so the
    // expected pan step is computed from the allocation.
    GtkAllocation a;
    gtk_widget_get_allocation(drawing_area, &a);
    EXPECT_EQ(dravik_system.AreaWidth, a.width);
    EXPECT_EQ(dravik_system.AreaHeight, a.height);
    std::printf("drawing area %d x %d (size request 600 x 500)\n", a.width, a.height);
    gui_real_motion(200, 150);
    gui_pump(50);
    gui_real_button(200, 150, 2, true);
    gui_pump(50);
    gui_real_motion(210, 150);
    gui_pump(50);
    gui_real_motion(210, 160);
    gui_pump(50);
    gui_real_button(210, 160, 2, false);
    // SetUp put the centre at 0, so any other value means that the pan has been applied.
    ASSERT_TRUE(gui_pump_until([] { return MagX != 0; }));
    // The centre moves against the drag. At a width of 600 the step is 10 * 300 / 600 = 5, so 10
    // pixels right give MagX -5, and 10 pixels down give MagY +5 because world y points up.
    EXPECT_NEAR(MagX, -10 * 300.0 / a.width, 1e-9);
    EXPECT_NEAR(MagY, 10 * 300.0 / a.width, 1e-9);
}

TEST_F(Interaction, OneMotionReachesBothReadouts) {
    gui_real_motion(10, 20);
    // Waits until the label carries a coordinate at all; the exact text is compared afterwards,
    // once both expected strings are built.
    ASSERT_TRUE(gui_pump_until([] { return gtk_label_get_text(GTK_LABEL(MouseX))[0] == 'X'; }));
    const std::string x = mouse_readout_text("X", wx(10)), y = mouse_readout_text("Y", wy(20));
    EXPECT_TRUE(gui_pump_until([&] {
        return gtk_label_get_text(GTK_LABEL(MouseX)) == x &&
               gtk_label_get_text(GTK_LABEL(MouseY)) == y;
    })) << gtk_label_get_text(GTK_LABEL(MouseX))
        << " / " << gtk_label_get_text(GTK_LABEL(MouseY));
}

}  // namespace
