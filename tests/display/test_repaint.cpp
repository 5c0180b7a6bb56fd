// Full repaint into a PNG, magnification with its labels, zoom and scroll.
#include <unistd.h>

#include <cmath>
#include <set>
#include <string>

#include "database/hooks.h"
#include "display_fixture.h"

namespace {

std::vector<std::string> mag_labels, pitch_labels;
int label_mag(const char *t) {
    mag_labels.push_back(t);
    return 7;
}
int label_pitch(const char *t) {
    pitch_labels.push_back(t);
    return 1;
}

// A PNG read back from disk, with the colour of one pixel.
struct Png {
    cairo_surface_t *s = nullptr;
    explicit Png(const std::string &path) { s = cairo_image_surface_create_from_png(path.c_str()); }
    ~Png() { cairo_surface_destroy(s); }
    int at(int x, int y) const {
        const unsigned char *d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        return (int)(*reinterpret_cast<const uint32_t *>(d + (size_t)y * stride + 4 * x) &
                     0xFFFFFF);
    }
};

class Repaint : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        mag_labels.clear();
        pitch_labels.clear();
        mag_label_hook = label_mag;
        scroll_pitch_label_hook = label_pitch;
    }
    std::string png_path() const {
        return ::testing::TempDir() + "dravik_draw_" + std::to_string(getpid()) + ".png";
    }
};

}  // namespace

TEST_F(Repaint, StartUpDrawingInAPng) {
    // The start-up drawing plus a selected line, a line on a hidden layer and
    // the paper frame.
    CAD line{};
    line.Layer = 1;
    line.Code = CAD_LINE;
    line.Style = 1;
    line.Color = 0x00FF00;
    line.SX = -100;
    line.SY = 100;
    line.EX = 100;
    line.EY = 100;  // device row 550
    CAD_LIST *node = cad_list_add_last(&line, &cad_list_info);
    CAD hidden = line;
    hidden.Layer = 9;
    hidden.SY = hidden.EY = -100;  // device row 950
    cad_list_add_last(&hidden, &cad_list_info);
    SELECT sel{SEL_CAD, 0, 0, node->data};
    select_list_add_last(&sel);
    printer.Draw_View = 0;

    static int updates;
    updates = 0;
    update_hook = [] { updates++; };
    Draw(drawing_area);
    EXPECT_GE(updates, 1);
    std::string path = png_path();
    ASSERT_EQ(display_write_png(path.c_str()), 1);
    Png png(path);
    ASSERT_EQ(cairo_surface_status(png.s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png.s), 1800);
    ASSERT_EQ(cairo_image_surface_get_height(png.s), 1500);
    const int white = 0xFFFFFF, black = 0, red = 0xFF0000, blue = 0x0000FF;

    // The point cross at the origin (900, 750).
    const int cross[13][2] = {{0, 0},  {1, 1},  {2, 2},  {3, 3},  {-1, -1}, {-2, -2}, {-3, -3},
                              {1, -1}, {2, -2}, {3, -3}, {-1, 1}, {-2, 2},  {-3, 3}};
    for (auto &c : cross) EXPECT_EQ(png.at(900 + c[0], 750 + c[1]), white) << c[0] << "," << c[1];
    EXPECT_EQ(png.at(902, 751), black);
    EXPECT_EQ(png.at(898, 753), black);

    // Horizontal axis from x = 50 (column 1000) leftwards in dash-dot: dash
    // of 20 pixels, gap 2, dot 2, gap 2; the rows beside it stay background.
    struct Probe {
        int x, y, colour;
    } probes[] = {
        {990, 750, white},
        {979, 750, black},
        {977, 750, white},
        {975, 750, black},
        {964, 750, white},
        {990, 749, black},
        {990, 751, black},
        {1003, 750, black},
        // Vertical axis from y = 50 (row 650) downwards.
        {900, 660, white},
        {900, 671, black},
        {900, 673, white},
        {900, 675, black},
        {899, 660, black},
        {901, 660, black},
        {900, 646, black},
        // The selected line in the selection colour, the hidden one absent.
        {900, 550, red},
        {750, 550, red},
        {900, 549, black},
        {900, 950, black},
        // The A4 landscape frame: top edge at row 540 from column 602 in
        // dashes of 4 pixels and gaps of 2.
        {603, 540, blue},
        {607, 540, black},
        {610, 540, blue},
        {603, 541, black},
        {1197, 698, blue},
        {602, 960, black},
    };
    for (const Probe &p : probes) EXPECT_EQ(png.at(p.x, p.y), p.colour) << p.x << "," << p.y;

    // Nothing but the colours drawn.
    std::set<int> seen;
    for (int y = 0; y < 1500; y++)
        for (int x = 0; x < 1800; x++) seen.insert(png.at(x, y));
    EXPECT_EQ(seen, (std::set<int>{black, white, red, blue}));
    unlink(path.c_str());
}

TEST_F(Repaint, DrawOrderAndHooks) {
    static std::vector<std::string> calls;
    calls.clear();
    CAD c{};
    c.Layer = 1;
    c.Code = CAD_CIRCLE;
    c.Style = 1;
    c.Color = 0x00FF00;
    c.R = 5;
    CAD_LIST *node = cad_list_add_last(&c, &cad_list_info);
    SELECT sel{SEL_CAD, 0, 0, node->data};
    select_list_add_last(&sel);
    select_draw_hook = [](GtkWidget *w, SELECT *e, int mode, int update) {
        calls.push_back("select " + std::to_string(mode) + " " + std::to_string(update));
        return display_SelectDraw(w, e, mode, update);
    };
    candidate_redisplay_hook = [] { calls.push_back("candidate"); };
    chain_redisplay_hook = [] { calls.push_back("chain"); };
    update_hook = [] { calls.push_back("update"); };
    auto rec = record([] { Draw(drawing_area); });
    EXPECT_EQ(calls, (std::vector<std::string>{"select 1 0", "candidate", "chain", "update"}));
    // Background fill first, the entity in its own colour, then selected.
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec[0].kind, DISPLAY_PIECE_FILL);
    EXPECT_EQ(rec[0].x2, 1800);
    EXPECT_EQ(rec[0].y2, 1500);
    int own = 0, selected = 0;
    for (const DisplayPiece &p : rec) {
        if (p.kind != DISPLAY_PIECE_LINE) continue;
        if (p.color == 0x00FF00) {
            EXPECT_EQ(selected, 0);
            own++;
        }
        if (p.color == dravik_color.SelectColor) selected++;
    }
    EXPECT_EQ(own, 32);  // 31 chords of r 5 at Mag 1 and the closing one
    EXPECT_EQ(selected, 32);
}

TEST_F(Repaint, SelectDrawDefault) {
    static int boxes;
    boxes = 0;
    msgbox_hook = [](const char *, const char *, const char *, const char *, const char *,
                     const char *) {
        boxes++;
        return 1;
    };
    SELECT missing{SEL_POLYLINE, 0, 0, nullptr};
    EXPECT_EQ(display_SelectDraw(drawing_area, &missing, DRAW_SELECTED, 0), 0);
    EXPECT_EQ(boxes, 1);
    SELECT pos{SEL_POSITION, 1, 1, nullptr};
    EXPECT_EQ(display_SelectDraw(drawing_area, &pos, DRAW_SELECTED, 0), 1);
    CAD c{};
    c.Layer = 1;
    c.Code = CAD_LINE;
    c.Style = 1;
    c.Color = 0x00FF00;
    c.EX = 10;
    SELECT e{SEL_CAD_REVERSED, 0, 0, &c};
    for (int mode : {DRAW_NORMAL, DRAW_SELECTED, DRAW_ERASE}) {
        // Over the background colour first, then in the mode's colour.
        auto rec = record([&] { display_SelectDraw(drawing_area, &e, mode, 0); });
        ASSERT_EQ(rec.size(), 2u);
        EXPECT_EQ(rec[0].color, dravik_color.BackColor);
        EXPECT_EQ(rec[1].color, mode == DRAW_NORMAL     ? 0x00FF00
                                : mode == DRAW_SELECTED ? dravik_color.SelectColor
                                                        : dravik_color.BackColor);
    }
    hooks_reset();
}

TEST_F(Repaint, SetMagClampsAndFillsTheLabels) {
    struct Case {
        double m;
        float mag;
        const char *mag_label, *pitch_label;
        double dc;
    } cases[] = {
        {1, 1.0f, "Mag 1", "SP 20", 2.0},
        {1.5, 1.5f, "Mag 1.5", "SP 13.33", 2.0 / 1.5f},
        {0.001, 0.002f, "Mag 0.002", "SP 10000", 2.0f / 0.002f},
        {5000, 2000.0f, "Mag 2000", "SP 0.01", 2.0f / 2000.0f},
    };
    for (const Case &c : cases) {
        mag_labels.clear();
        pitch_labels.clear();
        EXPECT_EQ(SetMag(c.m), 7) << c.m;  // the result of the last label
        EXPECT_EQ(Mag, c.mag) << c.m;
        EXPECT_FLOAT_EQ(DC, c.dc) << c.m;
        EXPECT_EQ(mag_labels, std::vector<std::string>{c.mag_label}) << c.m;
        EXPECT_EQ(pitch_labels, std::vector<std::string>{c.pitch_label}) << c.m;
    }
    // The window follows: at Mag 2 it is half as wide.
    SetMag(2);
    EXPECT_DOUBLE_EQ(world_window_x1, -225);
    EXPECT_DOUBLE_EQ(window_top, 187.5);
    // A NaN keeps the old magnification.
    SetMag(std::nan(""));
    EXPECT_EQ(Mag, 2.0f);
    EXPECT_EQ(mag_labels.back(), "Mag 2");
}

TEST_F(Repaint, ZoomAndScroll) {
    ZoomUp();
    EXPECT_EQ(Mag, 1.5f);
    EXPECT_EQ(mag_labels.back(), "Mag 1.5");
    ZoomDown();
    EXPECT_EQ(Mag, 1.0f);
    EXPECT_EQ(MagX, 0);

    struct Case {
        float splits;
        int (*move)();
        double dx, dy;
    } cases[] = {
        {15, MoveLeft, -20, 0},
        {15, MoveRight, 20, 0},
        {15, MoveUp, 0, 20},
        {15, MoveDown, 0, -20},
        {-15, MoveLeft, 20, 0},
        {-15, MoveUp, 0, -20},
        // A division between -1 and 1 counts as 1 (keeping its sign).
        {0, MoveRight, 300, 0},
        {0.5f, MoveUp, 0, 300},
        {-0.5f, MoveRight, -300, 0},
    };
    for (const Case &c : cases) {
        dravik_system.Splits = c.splits;
        MagX = 0;
        MagY = 0;
        within(1.0, [] { SetMag(1); });
        c.move();
        EXPECT_DOUBLE_EQ(MagX, c.dx) << c.splits;
        EXPECT_DOUBLE_EQ(MagY, c.dy) << c.splits;
        EXPECT_DOUBLE_EQ(world_window_x1, c.dx - 450) << c.splits;
    }
    // Far from the origin at high zoom the pitch is not lost.
    dravik_system.Splits = 15;
    MagX = 1e6;
    SetMag(2000);
    MoveRight();
    EXPECT_DOUBLE_EQ(MagX, 1e6 + dravik_system.ScrollPitch);
    EXPECT_GT(MagX, 1e6);
}
