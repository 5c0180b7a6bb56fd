// The calculators with the real text width and the shipped font: the
// leader's shelf is as long as its text, and no calculator's text needs a
// placeholder glyph.
#include <cstring>

#include "display/vector_text.h"
#include "display_fixture.h"
#include "font_fixture.h"
#include "geometry/dimension.h"

namespace {

// Runs the calculators against real glyph widths: SetUp opens the shipped font and installs the
// vector text routines, and TearDown puts dim_text_width_none back and frees the fonts before the
// base class cleans up.
class Leader : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        font_list_all_free();
        // The path names no file, so the second font cannot fill in glyphs the shipped one lacks.
        std::strcpy(dravik_dimension.font_file2, "/nonexistent/missing.cxf");
        ASSERT_EQ(font_open(shipped_font().c_str()), 1);
        vector_text_install();
    }
    void TearDown() override {
        dim_text_width_func = dim_text_width_none;
        font_list_all_free();
        DisplayTest::TearDown();
    }
    // Points are stored from index 1; slot 0 stays zero. In the leader test the knee (10, 10)
    // therefore lands in x[2], y[2].
    static PICPOINT pick(std::initializer_list<std::pair<double, double>> pts) {
        PICPOINT p{};
        int i = 1;
        for (auto &q : pts) p.x[i] = q.first, p.y[i++] = q.second;
        return p;
    }
};

}  // namespace

TEST_F(Leader, ShelfAsLongAsTheText) {
    for (double tip : {0.0, 30.0}) {  // left of the knee, right of it
        DIMENSION d;
        init_dimension(&d);
        std::strcpy(d.Text, "HOLE \xCF\x86" "8");
        // The width is measured on a copy, so d reaches the calculator without a layout already in
        // it.
        DIMENSION probe = d;
        double w = CulcTextVector(nullptr, &probe);
        ASSERT_GT(w, 5);
        ASSERT_EQ(Dimension_HD_Culc(&d, pick({{tip, 0}, {10, 10}, {0, 0}})), 1);
        ASSERT_EQ(d.index, 2);
        const ASSISTLINE shelf = d.AssistLine[1];
        EXPECT_EQ(shelf.defin, 1);
        EXPECT_DOUBLE_EQ(shelf.sx, 10);
        // The shelf runs away from the tip: tip 0 gives 10 to 10 + w, tip 30 gives 10 to 10 - w.
        EXPECT_NEAR(shelf.ex, tip < 10 ? 10 + w : 10 - w, 1e-9) << tip;
        EXPECT_NEAR(shelf.ey, 10, 1e-9);
        EXPECT_EQ(d.StartPoint, tip < 10 ? 2 : 0);
        EXPECT_NEAR(d.SearchPointX, shelf.ex, 1e-9);
        // Laid out again at the shelf's end, the text sits on the shelf.
        d.free_arrays();
        EXPECT_NEAR(CulcTextVector(nullptr, &d), w, 1e-9);
        EXPECT_NEAR(std::min(d.BaseStartX, d.BaseEndX), std::min(10.0, shelf.ex), 1e-6);
        EXPECT_NEAR(std::max(d.BaseStartX, d.BaseEndX), std::max(10.0, shelf.ex), 1e-6);
    }
}

TEST_F(Leader, EveryCalculatorTextHasItsGlyphs) {
    // The count is taken after the font is loaded, so a glyph added later during layout shows up
    // as a larger number.
    size_t loaded = FontTest::glyphs().size();
    struct Case {
        int (*culc)(DIMENSION *, PICPOINT);
        PICPOINT pic;
    } cases[] = {
        {Dimension_X_Culc, pick({{0, 0}, {12.5, 3}, {5, 20}})},
        {Dimension_Y_Culc, pick({{0, 0}, {12.5, -33.25}, {5, 20}})},
        {Dimension_P_Culc, pick({{0, 0}, {12.5, 3}, {5, 20}})},
        {Dimension_PT_Culc, pick({{120.5, -3}, {130, 10}})},
        {Dimension_R_Culc, pick({{0, 0}, {20, 0}, {10, 0}, {0, 0}})},
        {Dimension_D_Culc, pick({{0, 0}, {20, 0}, {0, 0}, {0, 0}, {0, 0}, {6.25, 0}})},
        {Dimension_A_Culc, pick({{0, 0}, {10, 0}, {0, 10}, {5, 5}})},
    };
    for (const Case &c : cases) {
        DIMENSION d;
        init_dimension(&d);
        c.culc(&d, c.pic);
        ASSERT_NE(d.Text[0], '\0');
        // The calculator's arrays are released first, so the next call lays the text out afresh.
        d.free_arrays();
        EXPECT_GT(CulcTextVector(nullptr, &d), 0) << d.Text;
        EXPECT_EQ(FontTest::glyphs().size(), loaded) << d.Text;
    }
}
