// Dimension drawing, recorded: instructions by defin, order, colours, size
// bases, arrows, the missing array and the NULL record; and the dimension
// step of the full repaint with its selection overdraw.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/charset.h"
#include "database/hooks.h"
#include "display/dimension_draw.h"
#include "display/vector_text.h"
#include "display_fixture.h"
#include "font_fixture.h"

namespace {

// Draws single dimension records and checks the recorded pieces. No font file can be found here,
// so each text character becomes a placeholder glyph with a known number of strokes, which lets
// the tests count pieces exactly.
class DimDraw : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        dimension_list_all_free(&dimension_list_info);
        font_list_all_free();
        font_system_folder = "/nonexistent/dravik/font";
        std::strcpy(dravik_dimension.font_file2, "/nonexistent/missing.cxf");
        // Capture stays on for the whole test, which keeps the messages about missing font files
        // out of the test output; TearDown ends it.
        diag_capture_begin();
    }
    void TearDown() override {
        diag_capture_end();
        dimension_list_all_free(&dimension_list_info);
        font_list_all_free();
        hooks_reset();
        DisplayTest::TearDown();
    }
    // A record without text and with the given instructions.
    static DIMENSION dim(std::vector<ASSISTLINE> entries) {
        DIMENSION d;
        d.FontHeight = 3.2f;
        d.DrawType = DIM_SIZE_DRAWING;
        d.Layer = 1;
        // The anchor lies well away from the origin, where most tests put their instructions, so
        // text and mark can be told from them by position.
        d.SearchPointX = -50;
        d.SearchPointY = -50;
        d.index = (int)entries.size();
        // With no entries no array is allocated; MissingArrayAndNullRecord builds on that to get a
        // count without an array.
        if (d.index) {
            d.AssistLine = static_cast<ASSISTLINE *>(malloc(sizeof(ASSISTLINE) * entries.size()));
            std::copy(entries.begin(), entries.end(), d.AssistLine);
        }
        return d;
    }
    // The argument order follows ASSISTLINE: kind, start, end, centre, radius. Centre and radius
    // stay 0 for the straight kinds.
    static ASSISTLINE entry(int defin, double sx, double sy, double ex, double ey, double cx = 0,
                            double cy = 0, double r = 0) {
        return ASSISTLINE{defin, sx, sy, ex, ey, cx, cy, r};
    }
    // Instruction pieces only: the four anchor-mark lines come first.
    std::vector<DisplayPiece> entry_pieces(DIMENSION &d, int mode = DRAW_NORMAL) {
        auto all = record([&] { EXPECT_EQ(DimensionDraw(nullptr, &d, mode), 1); });
        EXPECT_GE(all.size(), 4u);
        // The record must have no text, since glyph strokes would come before the mark and shift
        // the count. The EXPECT above does not stop the function, so min keeps the start iterator
        // inside a vector with fewer than four pieces.
        return std::vector<DisplayPiece>(all.begin() + std::min<size_t>(4, all.size()), all.end());
    }
    static int dx(double x) { return ToDeviceX(x); }
    static int dy(double y) { return ToDeviceY(y); }
};

}  // namespace

TEST_F(DimDraw, EveryDefin) {
    // In the straight pairs 10/11, 20/21 and 30/31 the second number adds the shaft to the barbs:
    // two barbs become three lines, four become five. 60 and 61 differ by an arc instead, whose
    // line count depends on how it is split.
    struct Case {
        int defin;
        int lines;  // line pieces; -1: more than 8 (arcs, circles)
    } cases[] = {{0, 0},  {1, 1},  {2, -1}, {4, -1}, {10, 2}, {11, 3},  {20, 4}, {21, 5},
                 {30, 4}, {31, 5}, {60, 4}, {61, -1}, {70, 1}, {80, 1}, {3, 0},  {99, 0}};
    for (const Case &c : cases) {
        // Start (0,0) and end (40,0) both lie on the circle around (20,0) with radius 20, so the
        // same numbers suit straight and curved kinds alike.
        DIMENSION d = dim({entry(c.defin, 0, 0, 40, 0, 20, 0, 20)});
        auto pieces = entry_pieces(d);
        size_t n = lines(pieces).size();
        if (c.lines < 0) {
            EXPECT_GT(n, 8u) << c.defin;
        } else {
            EXPECT_EQ(n, (size_t)c.lines) << c.defin;
        }
        // Kind 0 also has a line count of 0, but it does draw something that is not a line.
        if (c.defin == 0) {
            EXPECT_FALSE(pieces.empty());
        }
        // Unknown kinds share that count of 0, so the piece list itself must be empty to tell them
        // from kind 0.
        if (c.defin == 3 || c.defin == 99) {
            EXPECT_TRUE(pieces.empty());
        }
    }
}

TEST_F(DimDraw, ArrowHeadsAndExtensions) {
    // defin 10: only the two barbs at p2 (shaft flag 0), pointing back to p1.
    DIMENSION d = dim({entry(10, 0, 0, 40, 0)});
    auto p = lines(entry_pieces(d));
    ASSERT_EQ(p.size(), 2u);
    for (const DisplayPiece &b : p) {
        EXPECT_EQ(b.x1, dx(40));
        EXPECT_EQ(b.y1, dy(0));
        // A barb is 3 units long at 10 degrees to the shaft, so it reaches back 3 * cos(10°) =
        // 2.95 units, to x = 37.05. The tolerance of one pixel covers rounding to device
        // coordinates.
        EXPECT_NEAR(b.x2, dx(40 - 3 * std::cos(10 * M_PI / 180)), 1);
    }
    // Different end heights show that there is one barb on each side of the shaft.
    EXPECT_NE(p[0].y2, p[1].y2);

    // defin 30: barbs outside the segment.
    d = dim({entry(30, 0, 0, 40, 0)});
    p = lines(entry_pieces(d));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_LT(p[0].x2, dx(0));
    EXPECT_GT(p[2].x2, dx(40));
    // defin 20: barbs inside.
    d = dim({entry(20, 0, 0, 40, 0)});
    p = lines(entry_pieces(d));
    EXPECT_LT(p[0].x2, dx(40));
    EXPECT_GT(p[2].x2, dx(0));

    // defin 70: from the gap after s to the overshoot beyond e; 80: from s.
    d = dim({entry(70, 0, 0, 40, 0), entry(80, 0, 0, 40, 0)});
    p = lines(entry_pieces(d));
    ASSERT_EQ(p.size(), 2u);
    // Taking the smaller and larger x makes the check independent of the direction in which the
    // line is drawn.
    EXPECT_NEAR(std::min(p[0].x1, p[0].x2), dx(0.625), 1);
    EXPECT_NEAR(std::max(p[0].x1, p[0].x2), dx(40.625), 1);
    EXPECT_NEAR(std::min(p[1].x1, p[1].x2), dx(0), 1);
    EXPECT_NEAR(std::max(p[1].x1, p[1].x2), dx(45), 1);
}

// An arc alone is compared with the same arc carrying arrows. While style 5 is dashed the second
// count is not simply the arc plus four barbs; once style 5 equals style 1 it is exactly that,
// which shows which style the arc with arrows uses.
TEST_F(DimDraw, ArcArrowsInStyle5) {
    dravik_line_style[5] = LINE_STYLE{2, 2, 1, 1, 1};  // dashed, so style 5 shows
    DIMENSION arc = dim({entry(2, 20, 0, 0, 20, 0, 0, 20)});
    DIMENSION arrows = dim({entry(61, 20, 0, 0, 20, 0, 0, 20)});
    size_t solid = lines(entry_pieces(arc)).size();
    size_t dashed = lines(entry_pieces(arrows)).size();
    EXPECT_GT(dashed, 0u);
    EXPECT_NE(dashed, solid + 4);
    // The same record is drawn again after this change, so the style has to be looked up while
    // drawing, not kept in the record.
    dravik_line_style[5] = dravik_line_style[1];
    EXPECT_EQ(lines(entry_pieces(arrows)).size(), solid + 4);
}

TEST_F(DimDraw, SizeBases) {
    dravik_dimension.arrow_length = 3;
    printer.scale = 2;
    SetMag(4);
    // The basis decides the divisor: 3 / printer scale 2 = 1.5, 3 / magnification 4 = 0.75, and
    // the drawing basis leaves 3 as it is. The unknown basis 7 acts like the drawing basis.
    EXPECT_DOUBLE_EQ(ArrowLength(DIM_SIZE_PRINTER), 1.5);
    EXPECT_DOUBLE_EQ(ArrowLength(DIM_SIZE_SCREEN), 0.75);
    EXPECT_DOUBLE_EQ(ArrowLength(DIM_SIZE_DRAWING), 3);
    EXPECT_DOUBLE_EQ(ArrowLength(7), 3);
    EXPECT_DOUBLE_EQ(DimensionLength(5, DIM_SIZE_SCREEN), 1.25);
    // A scale that is zero, negative or not finite cannot be a divisor; the length then stays
    // unscaled at 3.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        printer.scale = bad;
        EXPECT_DOUBLE_EQ(ArrowLength(DIM_SIZE_PRINTER), 3) << bad;
    }
    // On the screen: basis 1 keeps 3 units at Mag 1 = 6 pixels at any zoom.
    for (float m : {1.0f, 4.0f}) {
        SetMag(m);
        DIMENSION d = dim({entry(10, 0, 0, 40, 0)});
        d.DrawType = DIM_SIZE_SCREEN;
        auto p = lines(entry_pieces(d));
        ASSERT_EQ(p.size(), 2u);
        // At magnification 4 the barb is 3 / 4 = 0.75 units long, but a unit covers 8 pixels
        // instead of 2, so it is 6 pixels again. Its horizontal part is 6 * cos(10°), about 5.9.
        EXPECT_NEAR(std::abs(p[0].x1 - p[0].x2), 6 * std::cos(10 * M_PI / 180), 1) << m;
    }
}

TEST_F(DimDraw, OrderTextMarkEntries) {
    DIMENSION d = dim({entry(1, 0, 0, 40, 0)});
    std::strcpy(d.Text, "a");  // one placeholder glyph of 15 strokes
    d.FontHeight = 9;
    auto all = lines(record([&] { DimensionDraw(nullptr, &d, DRAW_NORMAL); }));
    // The sum follows the drawing order: strokes 0 to 14 are the glyph, 15 to 18 the anchor mark,
    // and 19 the single instruction.
    ASSERT_EQ(all.size(), 15u + 4 + 1);
    EXPECT_EQ(all.back().x1, dx(0));
    EXPECT_EQ(all.back().x2, dx(40));
    // 0.3 units at 2 pixels per unit is 0.6, which rounds to 1 pixel.
    int e = (int)std::lround(0.3 * 2);  // the mark's half size in pixels
    EXPECT_NEAR(all[15].x1, dx(-50) + e, 1);
    EXPECT_LT(all[0].x1, dx(-50) + 20);  // the glyph at the anchor
}

TEST_F(DimDraw, ColourByModeWhateverTheRecordHolds) {
    DIMENSION d = dim({entry(1, 0, 0, 40, 0)});
    std::strcpy(d.Text, "a");
    d.FontHeight = 9;
    // A colour that matches none of the expected ones, so any piece taking its colour from the
    // record fails the test.
    d.Color = d.Color2 = 0x123456;
    dravik_color.DimensionColor = 0x00FFFF;
    struct {
        int mode, color;
    } cases[] = {{DRAW_NORMAL, 0x00FFFF}, {DRAW_SELECTED, 0xFF0000}, {DRAW_ERASE, 0x000000},
                 {7, 0x00FFFF}};
    for (auto c : cases) {
        auto all = record([&] { DimensionDraw(nullptr, &d, c.mode); });
        // 15 glyph strokes, 4 mark lines and 1 instruction: text, mark and instruction must all
        // follow the mode. The unknown mode 7 draws as normal.
        ASSERT_EQ(all.size(), 20u);
        for (const DisplayPiece &p : all) EXPECT_EQ(p.color, c.color) << c.mode;
    }
}

TEST_F(DimDraw, DrawThenEraseLeavesTheBackground) {
    // Mixes barbs with a shaft, an arc with arrows, an extension line and a circle, so that
    // erasing has to hit the same pixels for straight and curved shapes.
    DIMENSION d = dim({entry(21, -40, 10, 40, 10), entry(61, 20, 0, 0, 20, 0, 0, 20),
                       entry(70, 0, 0, 0, 30), entry(4, 0, 0, 0, 0, 5, 5, 3)});
    // The literal is split because a hex escape takes in every hex digit that follows; joined,
    // "12" would become part of \x86.
    std::strcpy(d.Text, "\xCF\x86" "12");
    d.FontHeight = 5;
    PenSet(gc, 1, dravik_color.BackColor);
    // Covers the whole back surface, not just the 600 x 500 view, since the pixel loops below scan
    // all of it.
    display_device_fill(0, 0, 1800, 1500);
    DimensionDraw(nullptr, &d, DRAW_NORMAL);
    display_flush();
    int lit = 0;
    for (int y = 0; y < 1500; y += 1)
        for (int x = 0; x < 1800; x += 1) lit += display_pixel(x, y) != dravik_color.BackColor;
    // Guards against an empty pass: if nothing had been drawn, the check after erasing would
    // succeed as well.
    EXPECT_GT(lit, 50);
    DimensionDraw(nullptr, &d, DRAW_ERASE);
    display_flush();
    for (int y = 0; y < 1500; y++)
        for (int x = 0; x < 1800; x++)
            ASSERT_EQ(display_pixel(x, y), dravik_color.BackColor) << x << "," << y;
}

TEST_F(DimDraw, MissingArrayAndNullRecord) {
    char home[] = "/tmp/dravik_dimhome_XXXXXX";
    ASSERT_TRUE(mkdtemp(home));
    const char *old = std::getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed HOME.
    std::string keep = old ? old : "";
    setenv("HOME", home, 1);
    char path[1024];
    // Asked after HOME has been changed, so the log falls inside the scratch folder. Its parent
    // folders are then created so that the file can be written.
    ASSERT_EQ(OneShotLogPath(path, sizeof path), 1);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());

    DIMENSION d = dim({});
    d.index = 2;  // a count without an array
    std::strcpy(d.Text, "a");
    d.FontHeight = 9;
    // The missing array is logged but is no failure: the call still returns 1.
    auto all = lines(record([&] { EXPECT_EQ(DimensionDraw(nullptr, &d, DRAW_NORMAL), 1); }));
    EXPECT_EQ(all.size(), 15u + 4);  // text and mark still drawn
    std::ifstream in(path, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    // Compared byte for byte, which also shows that the message was written exactly once.
    EXPECT_EQ(got.str(),
              "\xC0\xA3\xCB\xA1\xC0\xFE\xA4\xC7 index > 0 \xA4\xCA\xA4\xCE\xA4\xCB"
              " AssistLine \xA4\xAC NULL \xA4\xC7\xA4\xB9\xA1\xA3\n");
    // Brings the count back in line with the missing array before d is destroyed.
    d.index = 0;

    // The hook lambda captures nothing and can reach box only because it is static. A static also
    // survives a repeated run of the test, hence the clear.
    static std::vector<std::string> box;
    box.clear();
    msgbox_hook = [](const char *t, const char *l1, const char *l2, const char *b1, const char *b2,
                     const char *b3) {
        // A null button label is stored as "-", since a std::string must not be built from a null
        // pointer.
        box = {t, l1, l2, b1 ? b1 : "-", b2 ? b2 : "-", b3 ? b3 : "-"};
        return -1;
    };
    // Unlike the missing array, a null record gives 0 and a message box with a single button, in
    // the third place.
    EXPECT_EQ(DimensionDraw(nullptr, nullptr, DRAW_NORMAL), 0);
    EXPECT_EQ(box, (std::vector<std::string>{"Dravik error", "DIMENSION Data is NULL !",
                                             "DimensionDraw error", "-", "-", "OK"}));
    if (old)
        setenv("HOME", keep.c_str(), 1);
    else
        unsetenv("HOME");
    std::filesystem::remove_all(home);
}

// Feeds a negative count, an unknown kind and non-finite numbers in the entries, the text height
// and the anchor. Pieces may still be drawn, but their coordinates have to stay in a plausible
// range.
TEST_F(DimDraw, BadRecordsDrawNothingNonFinite) {
    std::vector<DIMENSION> bad;
    DIMENSION neg = dim({entry(1, 0, 0, 1, 1)});
    neg.index = -3;
    bad.push_back(neg);
    bad.push_back(dim({entry(12345, 0, 0, 1, 1)}));
    DIMENSION nan_h = dim({entry(11, NAN, 0, 1, INFINITY)});
    std::strcpy(nan_h.Text, "12");
    nan_h.FontHeight = NAN;
    bad.push_back(nan_h);
    DIMENSION nan_anchor = dim({entry(61, 0, 0, 1, 1, NAN, 0, 1)});
    std::strcpy(nan_anchor.Text, "12");
    nan_anchor.SearchPointX = NAN;
    nan_anchor.SearchPointY = INFINITY;
    bad.push_back(nan_anchor);
    for (DIMENSION &d : bad) {
        auto all = record([&] { DimensionDraw(nullptr, &d, DRAW_NORMAL); });
        for (const DisplayPiece &p : all) {
            // A NaN or infinity turned into an integer tends to give a huge value, which this
            // bound catches; real pieces lie far below it.
            EXPECT_LT(std::abs(p.x1), 100000);
            EXPECT_LT(std::abs(p.y2), 100000);
        }
        // Either no text strokes were built at all, or the first one has a finite start.
        EXPECT_TRUE(d.Stroke == nullptr || std::isfinite(d.Stroke[0].sx));
    }
    neg.index = 0;
}

// ---- the repaint --------------------------------------------------------------------

TEST_F(DimDraw, RepaintDrawsDimensionsBetweenEntitiesAndPolylines) {
    // Each kind gets a colour of its own, so the sequence of colours in the recording shows the
    // sequence of kinds.
    dravik_color.DimensionColor = 0x00FFFF;
    cad_list_all_free(&cad_list_info);
    CAD line{};
    line.Layer = 1;
    line.Code = CAD_LINE;
    line.Style = 1;
    line.Color = 0x00FF00;
    line.EX = 10;
    cad_list_add_last(&line, &cad_list_info);
    POLYLINE pl;
    pl.layer = 1;
    pl.code = POLYLINE_BROKEN_LINE;
    pl.style = 1;
    pl.color = 0x0000FF;
    for (double x : {0.0, 10.0}) {
        VERTEX v{0, x, 5};
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    pl.vertex_num = 2;
    polyline_list_add_last(&pl, &polyline_list_info);
    DIMENSION shown = dim({entry(1, 0, 20, 10, 20)});
    // Sits at y = 30, where nothing else is drawn, so a piece starting at that height can come
    // from this record alone.
    DIMENSION hidden = dim({entry(1, 0, 30, 10, 30)});
    hidden.Layer = 9;
    Layer[9].display = 0;
    CAD_LIST *node = dimension_list_add_last(&shown, &dimension_list_info);
    dimension_list_add_last(&hidden, &dimension_list_info);
    // The selection must refer to the record held by the list, not to the local variable shown, so
    // it takes node->data.
    SELECT sel{SEL_DIMENSION, 0, 0, node->data};
    select_list_add_last(&sel);

    auto all = record([&] { Draw(nullptr); });
    std::vector<int> order;
    // Runs of one colour collapse into a single entry, since a dimension draws several lines in a
    // row.
    for (const DisplayPiece &p : all)
        if (p.kind == DISPLAY_PIECE_LINE && (order.empty() || order.back() != p.color))
            order.push_back(p.color);
    // Entity, dimension and polyline, then the selected dimension once more in the selection
    // colour, on top of the rest.
    EXPECT_EQ(order, (std::vector<int>{0x00FF00, 0x00FFFF, 0x0000FF, 0xFF0000}));
    for (const DisplayPiece &p : all) EXPECT_NE(p.y1, dy(30)) << "hidden layer drawn";
    // Must happen here: DimDraw::TearDown frees the dimensions before the base class clears the
    // selections, which would leave this one pointing at a freed record for a while.
    select_list_all_free();
}
