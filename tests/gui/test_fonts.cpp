// Start-up loads the first stroke font once and installs the leader's text
// width; a dimension then shows real glyphs; exit frees the font list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "database/config.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/font.h"
#include "display/repaint.h"
#include "display/vector_text.h"
#include "display/view.h"
#include "geometry/dimension.h"
#include "tests/gui/gui_harness.h"

namespace {

// Teardown turns the toolkit messages gathered during the run into failures, so a test whose own
// checks pass still fails if the toolkit complained.
class Fonts : public ::testing::Test {
  protected:
    void TearDown() override {
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

}  // namespace

TEST_F(Fonts, StartUpLoadsTheConfiguredFontOnce) {
    const std::string font = std::string(DRAVIK_SOURCE_DIR) + "/data/font/normal.cxf";
    // The counter runs on across starts, so the test compares it with a value taken before this
    // one.
    int opens = font_file_open_count;
    gui_start({}, [&] {
        // This lambda prepares the configuration for the start: defaults first, then the two font
        // names over them, then the save. The result of mkdir is ignored, so a directory that
        // already exists does no harm.
        dravik_global_init();
        std::snprintf(dravik_dimension.font_file1, sizeof dravik_dimension.font_file1, "%s",
                      font.c_str());
        std::strcpy(dravik_dimension.font_file2, "missing.cxf");
        mkdir((gui_home() + "/.dravik").c_str(), 0700);
        ASSERT_EQ(ConfigWrite(), 1);
    });
    EXPECT_EQ(std::string(dravik_dimension.font_file1), font);
    EXPECT_EQ(font_file_open_count, opens + 1);
    EXPECT_EQ(gui_startup_output().find("File Not Found"), std::string::npos);
    EXPECT_NE(dim_text_width_func, dim_text_width_none);

    int glyphs = 0;
    for (FONT_LIST *p = font_list_info.head; p; p = p->next) glyphs++;
    EXPECT_EQ(glyphs, 98);

    // A dimension text in real glyphs, drawn on the back surface.
    DIMENSION d;
    init_dimension(&d);
    d.Layer = 1;
    // The literal is split after \x86 because a hex escape swallows all hex digits that follow, so
    // the 5 would become part of it. The escaped bytes form two-byte UTF-8 characters.
    std::strcpy(d.Text, "R12 \xCF\x86" "5 45\xC2\xB0");
    d.FontHeight = 20;
    d.SearchPointX = MagX - 60;
    d.SearchPointY = MagY;
    double w = dim_text_width_func(&d);
    EXPECT_GT(w, 60);
    EXPECT_GT(d.StrokeNum, 50);
    dimension_list_add_last(&d, &dimension_list_info);
    Redraw();
    display_flush();
    int lit = 0;
    // Device rows grow downwards, so MagY + 20 gives the smaller row and the scan runs from top to
    // bottom.
    for (int y = ToDeviceY(MagY + 20); y <= ToDeviceY(MagY - 5); y++)
        for (int x = ToDeviceX(MagX - 60); x <= ToDeviceX(MagX - 60 + w); x++)
            lit += gui_back_pixel(x, y) == dravik_color.DimensionColor;
    EXPECT_GT(lit, 100);
    int after = 0;  // no placeholder was needed
    for (FONT_LIST *p = font_list_info.head; p; p = p->next) after++;
    EXPECT_EQ(after, 98);

    // Stopping here lets the emptied list be checked. TearDown calls gui_stop again, so a second
    // stop has to be harmless.
    gui_stop();
    EXPECT_EQ(font_list_info.head, nullptr);
    EXPECT_EQ(font_list_info.tail, nullptr);
}
