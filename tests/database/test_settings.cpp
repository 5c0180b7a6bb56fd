// Defaults of the settings records, the layer table, the start-up drawing and
// the dimension initialiser.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/cad.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "tests/database/scratch_home.h"

namespace {

int screen_w = 1024;
int screen_h = 768;

void fake_screen(int *width, int *height) {
    *width = screen_w;
    *height = screen_h;
}

// Gives each test its own home directory and a known screen size. The settings are globals that
// outlive a test, so the tests call dravik_global_init themselves, some of them after spoiling
// values on purpose.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(scratch_.enter("/tmp/dravik_settings_XXXXXX"));
        home_ = scratch_.path();
        screen_w = 1024;
        screen_h = 768;
        // Has to be set before dravik_global_init, which works out the window position from the
        // reported size.
        screen_size_hook = fake_screen;
    }
    void TearDown() override {
        // The start-up drawing hangs on a global list, so it is emptied here and not carried into
        // the next test.
        cad_list_all_free(&cad_list_info);
        hooks_reset();
        EXPECT_FALSE(scratch_.leave());
    }
    TempHome scratch_;
    std::string home_;
};

struct IntCase {
    const char *name;
    int actual;
    int expected;
};

struct RealCase {
    const char *name;
    double actual;
    double expected;
};

// The callers spell out std::vector<IntCase>, and that type selects this overload over the one for
// reals.
void check(const std::vector<IntCase> &cases) {
    for (const IntCase &c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

void check(const std::vector<RealCase> &cases) {
    // EXPECT_DOUBLE_EQ allows 4 units in the last place of a double. That is far finer than float
    // precision, so a float setting needs a float constant as its expected value.
    for (const RealCase &c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.name;
}

// ConfigPath, CurrentPath and CadPath are derived from the home directory; the other texts are
// fixed. NcPath holds the word CADPATH itself.
TEST_F(Settings, UserTextsAndPaths) {
    ASSERT_EQ(dravik_global_init(), 1);
    const USER_SET &u = dravik_user;
    EXPECT_STREQ(u.UserName, "Your Name");
    EXPECT_STREQ(u.CompanyName, "Your Company");
    EXPECT_EQ(std::string(u.ConfigPath), home_ + "/.dravik");
    EXPECT_STREQ(u.BrowserPath, "netscape");
    EXPECT_EQ(std::string(u.CurrentPath), home_);
    EXPECT_EQ(std::string(u.CadPath), home_);
    EXPECT_STREQ(u.NcPath, "CADPATH");
    EXPECT_STREQ(u.PrintCommand, "lpr %s");
    EXPECT_STREQ(u.EditorCommand, "kterm -e vi %s");
    EXPECT_STREQ(u.BrowserCommand, "netscape %s");
}

// A home path of 300 characters leaves all three derived paths empty and not cut short, while
// start-up still returns 1 and fills in the user name.
TEST_F(Settings, HomeTooLongLeavesPathsEmpty) {
    std::string long_home = "/" + std::string(299, 'h');
    setenv("HOME", long_home.c_str(), 1);
    ASSERT_EQ(dravik_global_init(), 1);
    EXPECT_STREQ(dravik_user.ConfigPath, "");
    EXPECT_STREQ(dravik_user.CurrentPath, "");
    EXPECT_STREQ(dravik_user.CadPath, "");
    EXPECT_STREQ(dravik_user.UserName, "Your Name");
}

TEST_F(Settings, SystemDefaults) {
    dravik_global_init();
    const SYSTEM_SET &s = dravik_system;
    check(std::vector<IntCase>{
        {"Wait", s.Wait, 100},
        {"LostCurrent", s.LostCurrent, 0},
        {"RealTimeLayerSet", s.RealTimeLayerSet, 1},
        {"WinMode", s.WinMode, 0},
        {"win_x_pos", s.win_x_pos, 112},
        {"win_y_pos", s.win_y_pos, 84},
        {"win_width", s.win_width, 800},
        {"win_height", s.win_height, 600},
        {"snap flags", s.SnapFlag, 0},
        {"area width", s.AreaWidth, 0},
        {"area height", s.AreaHeight, 0},
    });
    check(std::vector<RealCase>{
        {"grid pitch", s.GridPitch, 0.5},
        {"screen length", s.ScreenLength, 300.0},
        {"area ratio", s.AreaRatio, 0.0},
        {"ZoomMag", s.ZoomMag, 1.5},
        {"Splits", s.Splits, 15.0},
        {"Search", s.Search, 2.0},
        {"scroll pitch", s.ScrollPitch, 50.0},
        {"Length", s.Length, 50.0},
        {"FilletRC", s.FilletRC, 10.0},
    });
}

// The window is centred by integer division, (w - 800) / 2 and (h - 600) / 2. For 799 this is -1 /
// 2 = 0, where rounding down would give -1. Nothing clamps the result: 768 gives -32 / 2 = -16.
TEST_F(Settings, WindowPositionFollowsScreen) {
    struct Case {
        int w, h, x, y;
    };
    const Case cases[] = {
        {1024, 768, 112, 84}, {1920, 1080, 560, 240},
        {801, 601, 0, 0},                        // the half pixel is dropped
        {800, 600, 0, 0},     {799, 599, 0, 0},  // truncated towards zero, not down
        {768, 500, -16, -50},                    // narrower than the window: negative
        {0, 0, -400, -300},
    };
    // Each pass starts up again, so the position must be worked out anew from the hook and not
    // kept from the first call.
    for (const Case &c : cases) {
        screen_w = c.w;
        screen_h = c.h;
        dravik_global_init();
        EXPECT_EQ(dravik_system.win_x_pos, c.x) << c.w << " x " << c.h;
        EXPECT_EQ(dravik_system.win_y_pos, c.y) << c.w << " x " << c.h;
    }
}

TEST_F(Settings, DimensionDefaults) {
    dravik_global_init();
    const DIMENSION_SET &d = dravik_dimension;
    check(std::vector<IntCase>{
        {"Draw_Type", d.Draw_Type, 2},
        {"font_Type", d.font_Type, 1},
        {"dimension_figure", d.dimension_figure, 3},
    });
    // 3.2f widens to about 3.20000005, so a plain 3.2 would not match it. The other expected
    // values are exact in binary.
    check(std::vector<RealCase>{
        {"Font_height", d.Font_height, 3.2f},
        {"Font_space", d.Font_space, 2.0},
        {"word space", d.Word_space, 8.0},
        {"Font_space_line", d.Font_space_line, 0.625},
        {"arrow_length", d.arrow_length, 3.0},
        {"arrow_angle", d.arrow_angle, 10.0},
        {"arrow_line_extension", d.arrow_line_extension, 5.0},
        {"assistance_line_extension", d.assistance_line_extension, 0.625},
        {"assistance_line_space", d.assistance_line_space, 0.625},
    });
    EXPECT_STREQ(d.font_file1, "normal.cxf");
    EXPECT_STREQ(d.font_file2, "japanese.cxf");
}

// Compares the record as a row of ints, so a default stored in the wrong place shows up by its
// index.
TEST_F(Settings, ColoursInRecordOrder) {
    // Also spoils the spare word, which the defaults clear again.
    std::memset(&dravik_color, 0x55, sizeof dravik_color);
    dravik_global_init();
    // The memcpy below takes the record for 32 ints. A field added or removed has to stop the
    // build here, or the comparison would run over a shifted or partial copy.
    static_assert(sizeof(COLOR_SET) == 32 * sizeof(int), "32 ints");
    const int expected[32] = {
        0x000000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFFFFFF, 0,        0x00FF00,
        0x00FFFF, 0xFFFF00, 0x0000FF, 0xFFFFFF, 0xFF00FF, 0xFFC0CB, 0xFFA500, 0xDA70D6,
        0xFFD700, 0xFF8EC7, 0xFF69B4, 0xDAA520, 0xADFF2F, 0x32CD32, 0x9ACD32, 0x5F9EA0,
        0x4682B4, 0x48D1CC, 0xADD8E6, 0x7FFFD4, 0xF8F4D8, 0xE0E0E0, 0xB0B0B0, 0x808080,
    };
    int actual[32];
    std::memcpy(actual, &dravik_color, sizeof actual);
    for (int i = 0; i < 32; i++) EXPECT_EQ(actual[i], expected[i]) << "colour word " << i;
    EXPECT_EQ(dravik_color.ColorMenu25, 0x808080);
}

// The columns are style, max, min, DsplayWidth and PrinterWidth, matching the order in actual
// below. Entries 5 and 6 repeat entry 1.
TEST_F(Settings, LineStyleTable) {
    dravik_global_init();
    const int expected[7][5] = {
        {1, 1, 0, 2, 2},  {1, 1, 0, 1, 1}, {2, 2, 1, 1, 1}, {3, 10, 1, 1, 1},
        {4, 10, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 1, 1},
    };
    for (int i = 0; i < 7; i++) {
        const LINE_STYLE &s = dravik_line_style[i];
        const int actual[5] = {s.style, s.max, s.min, s.DsplayWidth, s.PrinterWidth};
        for (int f = 0; f < 5; f++) EXPECT_EQ(actual[f], expected[i][f]) << "entry " << i;
    }
}

TEST_F(Settings, DigitsCamAndPrinter) {
    // Values unlike the defaults, so the test fails if start-up fills dravik_digits but leaves
    // these two globals alone.
    calcu_digits = 4;
    compa_digits = 1;
    dravik_global_init();
    check(std::vector<IntCase>{
        {"calcu_digits", dravik_digits.calcu_digits, 10},
        {"compa_digits", dravik_digits.compa_digits, 3},
        {"data_digits", dravik_digits.data_digits, 8},
        {"dimension_digits", dravik_digits.dimension_digits, 3},
        {"cam_digits", dravik_digits.cam_digits, 3},
        {"global calcu_digits", calcu_digits, 10},
        {"global compa_digits", compa_digits, 3},
        {"CamCheck", dravik_cam.CamCheck, 0},
        {"AbsInc", dravik_cam.AbsInc, 1},
        {"Modal", dravik_cam.Modal, 0},
        {"RIJ", dravik_cam.RIJ, 1},
        {"Heel", dravik_cam.Heel, 0},
        {"Paper", printer.Paper, 0x801},
        {"Orientation", printer.Orientation, 0},
        {"Draw_View", printer.Draw_View, 1},
        {"WakuLayer", printer.WakuLayer, 255},
    });
    const PRINTER_SET &p = printer;
    check(std::vector<RealCase>{
        {"paper_top", p.paper_top, 297.0},
        {"paper_bottom", p.paper_bottom, 0.0},
        {"paper_left", p.paper_left, 0.0},
        {"paper_right", p.paper_right, 210.0},
        {"blank_top", p.blank_top, 0.0},
        {"blank_bottom", p.blank_bottom, 0.0},
        {"blank_left", p.blank_left, 0.0},
        {"blank_right", p.blank_right, 0.0},
        {"print scale", p.scale, 1.0},
        {"up_scale", p.up_scale, 1.0},
        {"low_scale", p.low_scale, 1.0},
    });
    // memcmp also covers padding bytes, so the two records must agree byte for byte and not just
    // field by field.
    EXPECT_EQ(std::memcmp(&keep_printer, &printer, sizeof printer), 0);
}

TEST_F(Settings, LayersAttributesAndViews) {
    // Stale values that start-up has to reset: the current attributes, one entry in each of two
    // view arrays, and a layer switched on.
    NowLayer = 7;
    NowColor = 0x123456;
    NowStyle = 4;
    GamenMag[3] = 9.0f;
    GamenMagX[6] = 5.0f;
    Layer[2].display = 1;
    dravik_global_init();
    EXPECT_EQ(NowLayer, 1);
    EXPECT_EQ(NowColor, 0x00FF00);
    EXPECT_EQ(NowStyle, 1);
    // The name is the index in upper-case hexadecimal without leading zeros: 171 = 10 * 16 + 11
    // gives "AB".
    const struct {
        int layer;
        const char *name;
        int display;
    } cases[] = {{0, "0", 1},  {1, "1", 1},   {2, "2", 0},    {10, "A", 0},
                 {15, "F", 0}, {16, "10", 0}, {171, "AB", 0}, {255, "FF", 0}};
    for (const auto &c : cases) {
        EXPECT_STREQ(Layer[c.layer].name, c.name) << c.layer;
        EXPECT_EQ(Layer[c.layer].display, c.display) << c.layer;
    }
    // Adds up display over the whole table. Layers 0 and 1 were found at 1 above, so with flags of
    // 0 or 1 a sum of 2 means no other layer is on.
    int shown = 0;
    for (int i = 0; i < LAYER_NUM; i++) {
        shown += Layer[i].display;
        EXPECT_EQ(Layer[i].style, 1) << i;
        EXPECT_EQ(Layer[i].color, 0xFFFFFF) << i;
    }
    EXPECT_EQ(shown, 2);
    for (int i = 0; i < GAMEN_NUM; i++) {
        EXPECT_EQ(GamenMag[i], 1.0f) << i;
        EXPECT_EQ(GamenMagX[i], 0.0f) << i;
        EXPECT_EQ(GamenMagY[i], 0.0f) << i;
    }
}

TEST_F(Settings, StartupDrawing) {
    // A second start-up replaces the drawing instead of adding to it, and the
    // axes ignore a Length or axis colour changed before.
    dravik_global_init();
    // Twice the default of 50, and a colour other than the expected white, so axes built from
    // these values would fail against the table below.
    dravik_system.Length = 100.0f;
    dravik_color.FirstCenterLine = 0x00FF00;
    dravik_global_init();
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    // Fields by position: two axes running from 50 to -50 through the origin, then a point at the
    // origin, all on layer 0 with style 3.
    const CAD expected[3] = {
        {0, CAD_LINE, 3, 0xFFFFFF, 0, 50, 0, -50, 0, 0, 0, 0},
        {0, CAD_LINE, 3, 0xFFFFFF, 50, 0, -50, 0, 0, 0, 0, 0},
        {0, CAD_POINT, 3, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    CAD_LIST *node = cad_list_info.head;
    for (int i = 0; i < 3; i++, node = node->next) {
        ASSERT_NE(node, nullptr);
        const CAD &c = *static_cast<const CAD *>(node->data);
        const CAD &e = expected[i];
        EXPECT_EQ(c.Layer, e.Layer) << i;
        EXPECT_EQ(c.Code, e.Code) << i;
        EXPECT_EQ(c.Style, e.Style) << i;
        EXPECT_EQ(c.Color, e.Color) << i;
        EXPECT_EQ(c.reserve, 0) << i;
        const double got[7] = {c.SX, c.SY, c.EX, c.EY, c.CX, c.CY, c.R};
        const double want[7] = {e.SX, e.SY, e.EX, e.EY, e.CX, e.CY, e.R};
        for (int k = 0; k < 7; k++) EXPECT_EQ(got[k], want[k]) << i << " field " << k;
    }
    // The third node must be the tail, which catches a tail still pointing into the drawing that
    // was replaced.
    EXPECT_EQ(cad_list_info.tail, cad_list_info.head->next->next);
    EXPECT_EQ(cad_list_info.tail->next, nullptr);
}

// The record is filled from the global settings as they stand at the call. The first half checks
// the start-up defaults; the second changes the globals and fills the same record again.
TEST_F(Settings, InitDimensionReadsCurrentSettings) {
    dravik_global_init();
    DIMENSION dim;
    ASSERT_EQ(init_dimension(&dim), 1);
    EXPECT_EQ(dim.Layer, 0);
    EXPECT_EQ(dim.Color, 0xFFFFFF);
    EXPECT_EQ(dim.Color2, 0xFFFFFF);
    EXPECT_EQ(dim.Type, 0);
    EXPECT_EQ(dim.DrawType, 2);
    EXPECT_STREQ(dim.Text, "");
    EXPECT_EQ(dim.FontType, 1);
    EXPECT_FLOAT_EQ(dim.FontHeight, 3.2f);
    // Spacings are scaled by the text height over 9: 3.2 / 9 * 2 is about 0.711. EXPECT_FLOAT_EQ
    // leaves room for rounding in the last float digits.
    EXPECT_FLOAT_EQ(dim.FontSpace, 3.2f / 9 * 2.0f);
    EXPECT_FLOAT_EQ(dim.WordSpace, 3.2f / 9 * 8.0f);
    EXPECT_FLOAT_EQ(dim.SpaceUnder, 3.2f / 9 * 0.625f);
    EXPECT_EQ(dim.StrokeNum, 0);
    EXPECT_EQ(dim.Stroke, nullptr);
    EXPECT_EQ(dim.index, 0);
    EXPECT_EQ(dim.AssistLine, nullptr);

    // Settings changed later are taken at the next call; arrays a reused
    // record owned are released (LSan checks).
    dravik_dimension.Font_height = 9.0f;
    // With a height of 9 the factor is 9 / 9 = 1, so FontSpace must come out as 1.5 itself.
    dravik_dimension.Font_space = 1.5f;
    dravik_dimension.font_Type = 2;
    dravik_color.DimensionColor = 0x00FFFF;
    // index and AssistLine go together: two entries in an array that now belongs to the record.
    // The test never frees it, so init_dimension must do so before clearing the pointer, or it
    // leaks.
    dim.index = 2;
    dim.AssistLine = static_cast<ASSISTLINE *>(calloc(2, sizeof(ASSISTLINE)));
    // Leftovers of the earlier use must not survive, even in fields that no setting fills.
    std::strcpy(dim.Text, "old");
    dim.Angle = 30.0f;
    dim.SearchPointX = 4.0;
    init_dimension(&dim);
    EXPECT_FLOAT_EQ(dim.FontHeight, 9.0f);
    EXPECT_FLOAT_EQ(dim.FontSpace, 1.5f);
    EXPECT_EQ(dim.FontType, 2);
    EXPECT_EQ(dim.Color, 0x00FFFF);
    EXPECT_EQ(dim.Color2, 0x00FFFF);
    EXPECT_STREQ(dim.Text, "");
    EXPECT_EQ(dim.Angle, 0.0f);
    EXPECT_EQ(dim.SearchPointX, 0.0);
    EXPECT_EQ(dim.index, 0);
    EXPECT_EQ(dim.AssistLine, nullptr);
}

}  // namespace
