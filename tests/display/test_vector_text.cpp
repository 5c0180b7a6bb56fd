// Vector text: layout worked by hand with the "?" placeholder glyphs, the
// shipped font under several encodings and locales, and drawing the cache.
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <random>

#include "display/vector_text.h"
#include "display_fixture.h"
#include "font_fixture.h"

namespace {

// Neither font path exists, so each visible character becomes the placeholder glyph, whose numbers
// the expected values rest on: 15 strokes, 4.8 wide at height 9, first stroke starting at (2.4,
// 1.2). The list is emptied before and after each test so that no glyph leaks from one test into
// another.
class VectorText : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        font_list_all_free();
        font_system_folder = "/nonexistent/dravik/font";
        std::strcpy(dravik_dimension.font_file2, "/nonexistent/missing.cxf");
        diag_capture_begin();  // the missing second file is reported per character
    }
    void TearDown() override {
        diag_capture_end();
        font_list_all_free();
        DisplayTest::TearDown();
    }
    // With FontHeight 9 a glyph is laid out at scale 1, because glyphs are 9 high. FontSpace 1,
    // WordSpace 2 and SpaceUnder 0.5 differ from each other, so a wrong gap shows in the sums. The
    // anchor, angle and alignments keep the defaults of DIMENSION.
    static DIMENSION text(const char *main, const char *upper = "", const char *lower = "") {
        DIMENSION d;
        std::snprintf(d.Text, sizeof d.Text, "%s", main);
        std::snprintf(d.UpperText, sizeof d.UpperText, "%s", upper);
        std::snprintf(d.LowerText, sizeof d.LowerText, "%s", lower);
        d.FontHeight = 9;
        d.FontSpace = 1;
        d.WordSpace = 2;
        d.SpaceUnder = 0.5;
        d.Layer = 1;
        return d;
    }
    // Puts the eight numbers of each stroke into one vector, so that two layouts can be compared
    // exactly, in stroke order, with a single EXPECT_EQ.
    static std::vector<double> flat(const DIMENSION &d) {
        std::vector<double> v;
        for (int i = 0; i < d.StrokeNum; i++) {
            const FONT_STROKE &s = d.Stroke[i];
            v.insert(v.end(), {(double)s.code, s.sx, s.sy, s.ex, s.ey, s.cx, s.cy, s.r});
        }
        return v;
    }
};

}  // namespace

// A space adds no strokes, only WordSpace with a FontSpace on either side. The second glyph
// therefore starts at 4.8 + 1 + 2 + 1 = 8.8, and its strokes begin at index 15.
TEST_F(VectorText, MainRowWithASpace) {
    DIMENSION d = text("a b");
    EXPECT_NEAR(CulcTextVector(nullptr, &d), 13.6, 1e-6);  // 4.8 + 1 + 2 + 1 + 4.8
    ASSERT_EQ(d.StrokeNum, 30);
    EXPECT_NEAR(d.Stroke[15].sx, 2.4 + 8.8, 1e-6);
    EXPECT_NEAR(d.Stroke[15].sy, 1.2, 1e-6);
    EXPECT_NEAR(d.BaseStartX, 0, 1e-6);
    EXPECT_NEAR(d.BaseEndX, 13.6, 1e-6);
    EXPECT_NEAR(d.BaseEndY, 0, 1e-6);
}

// Strokes are stored main row first, then upper, then lower: a at 0, x at 15, y at 30, z at 45. At
// scale 0.6 a small glyph is 2.88 wide with a gap of 0.6, so z starts at 6.8 + 3.48 = 10.28 and
// the row ends at 10.28 + 2.88 = 13.16.
TEST_F(VectorText, SmallRowsStartTogether) {
    DIMENSION d = text("a", "x", "yz");
    // Main 4.8; both rows from 6.8 at scale 0.6; the longer one counts.
    EXPECT_NEAR(CulcTextVector(nullptr, &d), 13.16, 1e-6);
    ASSERT_EQ(d.StrokeNum, 60);
    EXPECT_NEAR(d.Stroke[15].sx, 6.8 + 1.44, 1e-6);     // upper x
    EXPECT_NEAR(d.Stroke[15].sy, 6.3 + 0.72, 1e-6);     // raised by 0.7 h
    EXPECT_NEAR(d.Stroke[30].sx, 6.8 + 1.44, 1e-6);     // lower y
    EXPECT_NEAR(d.Stroke[45].sx, 10.28 + 1.44, 1e-6);   // lower z
    EXPECT_NEAR(d.Stroke[45].sy, 0.72, 1e-6);
    DIMENSION u = text("a", "xyz");
    EXPECT_NEAR(CulcTextVector(nullptr, &u), 6.8 + 3 * 2.88 + 2 * 0.6, 1e-6);
    DIMENSION m = text("ab");
    EXPECT_NEAR(CulcTextVector(nullptr, &m), 10.6, 1e-6);
}

// Horizontal 2 ends the base line at the anchor, 10 - 4.8 = 5.2, and 1 centres it. Vertical 1
// lifts the text by SpaceUnder to 20.5, 2 lowers it by half the height to 15.5, 3 by the full
// height to 11, and 4 by height plus SpaceUnder to 10.5. In the 90 degree row the first stroke's
// offset (2.4, 1.2) turns into (-1.2, 2.4), which from (10, 17.6) gives (8.8, 20).
TEST_F(VectorText, Alignments) {
    struct Case {
        int h, v;
        double angle;
        double bsx, bsy, bex, bey;  // base line
        double s0x, s0y;            // first stroke start
    } cases[] = {
        {0, 0, 0, 10, 20, 14.8, 20, 12.4, 21.2},
        {2, 0, 0, 5.2, 20, 10, 20, 7.6, 21.2},
        {0, 1, 0, 10, 20.5, 14.8, 20.5, 12.4, 21.7},
        {0, 2, 0, 10, 15.5, 14.8, 15.5, 12.4, 16.7},
        {0, 3, 0, 10, 11, 14.8, 11, 12.4, 12.2},
        {0, 4, 0, 10, 10.5, 14.8, 10.5, 12.4, 11.7},
        {1, 0, 90, 10, 17.6, 10, 22.4, 8.8, 20},  // upward, centred on the anchor
        {7, 9, 0, 10, 20, 14.8, 20, 12.4, 21.2},  // unknown values: none
    };
    for (const Case &c : cases) {
        DIMENSION d = text("a");
        d.SearchPointX = 10;
        d.SearchPointY = 20;
        d.HorizontalAlign = c.h;
        d.VerticalAlign = c.v;
        d.Angle = c.angle;
        EXPECT_NEAR(CulcTextVector(nullptr, &d), 4.8, 1e-6);
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v << "/" << c.angle);
        EXPECT_NEAR(d.BaseStartX, c.bsx, 1e-6);
        EXPECT_NEAR(d.BaseStartY, c.bsy, 1e-6);
        EXPECT_NEAR(d.BaseEndX, c.bex, 1e-6);
        EXPECT_NEAR(d.BaseEndY, c.bey, 1e-6);
        EXPECT_NEAR(d.Stroke[0].sx, c.s0x, 1e-6);
        EXPECT_NEAR(d.Stroke[0].sy, c.s0y, 1e-6);
    }
}

// The three operations change the glyph in place and run one after another, so each expected value
// builds on the rounded result before it: 1 becomes 0.333333, then 1.333333. The comparisons are
// exact because the rounding is part of the contract. Turning by 90 degrees maps (1.333333, 2) to
// (-2, 1.333333) and leaves the radius alone.
TEST_F(VectorText, GlyphOperationsRoundTo6Decimals) {
    FONT_STROKE s[2] = {{2, 1, 0, 0, 1, 0, 0, 1}, {4, 9, 9, 9, 9, 1, 1, 1.0 / 3}};
    FONT g{"x", 9, 3, 2, s};
    char_scale(1.0 / 3, &g);
    EXPECT_EQ(g.height, 3);
    EXPECT_EQ(g.width, 1);
    EXPECT_EQ(s[0].sx, 0.333333);
    EXPECT_EQ(s[1].r, 0.111111);
    char_offset(1, 2, &g);
    EXPECT_EQ(s[0].sx, 1.333333);
    EXPECT_EQ(s[0].cy, 2);
    EXPECT_EQ(s[1].sx, 3);  // a circle's s stays
    EXPECT_EQ(s[1].cx, 1.333333);
    char_rolling(90, &g);
    EXPECT_EQ(s[0].sx, -2);
    EXPECT_EQ(s[0].sy, 1.333333);
    EXPECT_EQ(s[1].r, 0.111111);
}

// Holds vector_text_round to the results of sg with 6 decimals. The fixed seed makes a failure
// repeatable, and the exponents run from -8 to 15, from values that round to zero up to values too
// large to have a sixth decimal.
TEST(VectorTextRound, SameAsSg) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 200000; i++) {
        double v = u(rng) * std::pow(10.0, (int)(rng() % 24) - 8);
        ASSERT_EQ(vector_text_round(v), sg(v, 6)) << v;
    }
    // Picked edge cases: ties in the sixth decimal, and 4503599627.370496, which times 1e6 is
    // 2^52, the point from which a double has no fraction bits left. NaN is tested on its own
    // below because it never compares equal to itself.
    for (double v : {0.0, -0.0, 0.5e-6, 1.0000005, 2.6749995, -2.6749995, 4503599627.370496,
                     4503599627.3704965, 1e300, -1e300})
        EXPECT_EQ(vector_text_round(v), sg(v, 6)) << v;
    EXPECT_TRUE(std::isnan(vector_text_round(NAN)));
}

// The character takes three bytes, so 45 strokes means one glyph of 15 in each of the three rows.
// A walk by single bytes would give more. The lookup finds the placeholder under the whole
// sequence.
TEST_F(VectorText, MultiByteCharacterIsOneGlyphInEveryRow) {
    DIMENSION d = text("\xE3\x81\x82", "\xE3\x81\x82", "\xE3\x81\x82");
    CulcTextVector(nullptr, &d);
    EXPECT_EQ(d.StrokeNum, 45);
    EXPECT_TRUE(FontTest::find("\xE3\x81\x82"));
}

// The first layout uses the placeholder, so a glyph remembered across font_list_all_free would
// show up as 15 strokes instead of the single line from the new file.
TEST_F(VectorText, NewFontAfterTheListWasFreed) {
    DIMENSION d = text("a");
    CulcTextVector(nullptr, &d);
    EXPECT_EQ(d.StrokeNum, 15);
    char path[] = "/tmp/dravik_vt_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char font[] = "[a] 1\nL 0,0,9,0\n#EOF\n";
    ASSERT_EQ(write(fd, font, sizeof font - 1), (ssize_t)(sizeof font - 1));
    close(fd);
    // mkstemp needs its template to end in the X characters, so the .cxf ending is added by
    // renaming in the first round. In the second round the rename is from the name to itself, and
    // the file is removed once it has been read.
    for (int i = 0; i < 2; i++) {  // the same glyph address may come back
        font_list_all_free();
        std::string name = std::string(path) + ".cxf";
        std::rename(i == 0 ? path : name.c_str(), name.c_str());
        ASSERT_EQ(font_open(name.c_str()), 1);
        CulcTextVector(nullptr, &d);
        ASSERT_EQ(d.StrokeNum, 1);
        EXPECT_EQ(d.Stroke[0].ex, 9);
        if (i == 1) std::remove(name.c_str());
    }
}

// An empty text returns 0 and leaves the base line fields as they were, which the 7 put into
// BaseEndX makes visible.
TEST_F(VectorText, NothingToLayOutChangesNothing) {
    DIMENSION d = text("");
    d.BaseEndX = 7;
    EXPECT_EQ(CulcTextVector(nullptr, &d), 0);
    EXPECT_EQ(d.Stroke, nullptr);
    EXPECT_EQ(d.StrokeNum, 0);
    EXPECT_EQ(d.BaseEndX, 7);

    // A second layout replaces the cache; a failed one keeps it.
    DIMENSION t = text("ab");
    CulcTextVector(nullptr, &t);
    // Moving the anchor and laying out again must give 100 + 2.4. The new strokes come from the
    // glyphs and not from shifting the old cache.
    t.SearchPointX = 100;
    CulcTextVector(nullptr, &t);
    EXPECT_NEAR(t.Stroke[0].sx, 102.4, 1e-6);
    // A height or anchor that is not finite makes the layout return 0 before the strokes or the
    // base line are touched, so the copy still matches the good layout.
    for (float bad : {NAN, INFINITY}) {
        DIMENSION b = t;
        b.FontHeight = bad;
        EXPECT_EQ(CulcTextVector(nullptr, &b), 0);
        EXPECT_EQ(flat(b), flat(t));
        b = t;
        b.SearchPointY = bad;
        EXPECT_EQ(CulcTextVector(nullptr, &b), 0);
        EXPECT_EQ(b.BaseStartY, t.BaseStartY);
    }
}

// DrawTextVector returns 1 when it draws the strokes, and 0 both when it draws just the base line
// and when it draws nothing.
TEST_F(VectorText, DrawingTheCache) {
    DIMENSION d = text("a");
    d.SearchPointX = 10;
    auto pieces = record([&] { EXPECT_EQ(DrawTextVector(nullptr, &d, 0xFF0000), 1); });
    EXPECT_EQ(lines(pieces).size(), 15u);
    for (const DisplayPiece &p : pieces) EXPECT_EQ(p.color, 0xFF0000);
    EXPECT_EQ(d.StrokeNum, 15);  // laid out on the way

    // Zoomed out: the base line alone, in line style 1.
    d.FontHeight = 0.5;
    // The strokes held here were laid out for height 9. Dropping them, with the count reset along
    // with the pointer, keeps them from being used at height 0.5.
    free(d.Stroke);
    d.Stroke = nullptr;
    d.StrokeNum = 0;
    pieces = record([&] { EXPECT_EQ(DrawTextVector(nullptr, &d, 0xFF0000), 0); });
    ASSERT_EQ(lines(pieces).size(), 1u);
    EXPECT_EQ(pieces[0].y1, pieces[0].y2);

    // A base line outside the world window: nothing, even where a rotated
    // glyph would reach in.
    DIMENSION far = text("aaaa");
    // Four glyphs and three gaps are 4 * 4.8 + 3 = 22.2 wide. Right-aligned and turned by 180
    // degrees, the base line covers x from 451 to 473.2, wholly beyond the right edge at 450.
    far.SearchPointX = world_window_x2 + 1;
    far.SearchPointY = 0;
    far.Angle = 180;
    far.HorizontalAlign = 2;  // runs from the anchor away to +x
    pieces = record([&] { EXPECT_EQ(DrawTextVector(nullptr, &far, 0xFF0000), 0); });
    EXPECT_TRUE(pieces.empty());
}

// ---- the shipped font ---------------------------------------------------------

class ShippedFont : public VectorText {
  protected:
    // The base SetUp must come first because it empties the glyph list. The count taken after
    // loading lets a test notice a placeholder, since a character the font lacks is added to the
    // list.
    void SetUp() override {
        VectorText::SetUp();
        ASSERT_EQ(font_open(shipped_font().c_str()), 1);
        loaded = FontTest::glyphs().size();
    }
    size_t loaded = 0;
};

TEST_F(ShippedFont, CalculatorTextsUseNoPlaceholder) {
    // 98 is the 95 printable ASCII characters plus the degree sign, phi and plus-minus.
    EXPECT_EQ(loaded, 98u);
    // The literals are split after a hex escape because the escape would otherwise swallow the
    // digits that follow it.
    for (const char *t : {"12.5", "-3", "(120.5,-3)", "R3", "\xCF\x86" "12.5", "45\xC2\xB0",
                          "\xC2\xB1" "0.1", "NOT DRAW", "AZaz09 {}[]|~"}) {
        DIMENSION d = text(t);
        EXPECT_GT(CulcTextVector(nullptr, &d), 0) << t;
    }
    EXPECT_EQ(FontTest::glyphs().size(), loaded);
}

// Each row spells phi, 1, a space, 45 and the degree sign in another encoding. The first row sets
// the reference strokes and the rest must match them exactly, without adding a glyph to the list.
TEST_F(ShippedFont, EncodingsGiveTheSameGlyphs) {
    const char *old_lang = std::getenv("LANG");
    // Copied into a string because the pointer from getenv may not survive the setenv calls below.
    std::string keep = old_lang ? old_lang : "";
    struct Case {
        const char *lang;
        const char *bytes;
    } cases[] = {
        {"C.UTF-8", "\xCF\x86" "1 45\xC2\xB0"},
        {"ja_JP.eucJP", "\xA6\xD5" "1 45\xA1\xEB"},
        {"C.UTF-8", "\xA6\xD5" "1 45\xA1\xEB"},  // not UTF-8: EUC-JP by default
        {"ja_JP.SJIS", "\x83\xD3" "1 45\x81\x8B"},
    };
    std::vector<double> first;
    for (const Case &c : cases) {
        setenv("LANG", c.lang, 1);
        DIMENSION d = text(c.bytes);
        CulcTextVector(nullptr, &d);
        if (first.empty())
            first = flat(d);
        else
            EXPECT_EQ(flat(d), first) << c.lang;
    }
    EXPECT_EQ(FontTest::glyphs().size(), loaded);

    // A broken sequence still ends the walk.
    setenv("LANG", "ja_JP.eucJP", 1);
    // These texts stop in the middle of a character or hold bytes that begin none. The walk must
    // not step over the terminating null, and the width must stay finite.
    for (const char *t : {"1\xA6", "\xCF", "\xE3\x81", "a\xFF\xFE" "b", "\x80\x80\x80"}) {
        DIMENSION d = text(t);
        EXPECT_TRUE(std::isfinite(CulcTextVector(nullptr, &d))) << t;
    }
    if (old_lang)
        setenv("LANG", keep.c_str(), 1);
    else
        unsetenv("LANG");
}

// The German locale writes a decimal comma, so number parsing that obeys the locale would stop at
// the point in the font file. The font is loaded again under each locale for that reason. The
// angle and the centring bring the rotation and the width into the comparison.
TEST_F(ShippedFont, StrokesDoNotFollowTheLocale) {
    std::vector<double> first;
    for (const char *loc : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        // A locale that is not installed is skipped. "C" always exists, so the reference is still
        // filled.
        if (!std::setlocale(LC_ALL, loc)) continue;
        font_list_all_free();
        ASSERT_EQ(font_open(shipped_font().c_str()), 1);
        DIMENSION d = text("\xCF\x86" "12,5 45\xC2\xB0 \xC2\xB1" "0.1", "+0.05", "-0.05");
        d.Angle = 30;
        d.HorizontalAlign = 1;
        CulcTextVector(nullptr, &d);
        if (first.empty())
            first = flat(d);
        else
            EXPECT_EQ(flat(d), first) << loc;
    }
    std::setlocale(LC_ALL, "C");
    EXPECT_FALSE(first.empty());
}

TEST_F(ShippedFont, EveryGlyphWithinItsBox) {
    std::string chars;
    for (int c = 32; c <= 126; c++) chars += (char)c;
    std::vector<std::string> listed;
    for (char c : chars) listed.push_back(std::string(1, c));
    for (const char *c : {"\xC2\xB0", "\xCF\x86", "\xC2\xB1"}) listed.push_back(c);
    for (const std::string &c : listed) {
        FONT *g = FontTest::find(c.c_str());
        ASSERT_TRUE(g) << c;
        // A glyph whose ink is one vertical line (I, l, |) has no width by the
        // reader's rule (its largest x); it is set FontSpace apart.
        if (std::string("Il|").find(c) == std::string::npos) {
            EXPECT_GT(g->width, 0) << c;
        } else {
            EXPECT_EQ(g->width, 0) << c;
        }
        EXPECT_EQ(g->height, 9);
        if (c != " " && c != "]") {  // "[]]" reads a count of 0
            EXPECT_GT(g->index, 0) << c;
        }
        // Code 1 is the only stroke kind expected here. The y range goes down to -3 to leave room
        // for descenders and up to 11, a little above the height of 9.
        for (int i = 0; i < g->index; i++) {
            const FONT_STROKE &s = g->strokes[i];
            EXPECT_EQ(s.code, 1);
            for (double x : {s.sx, s.ex}) EXPECT_TRUE(x >= 0 && x <= 10) << c << " x " << x;
            for (double y : {s.sy, s.ey}) EXPECT_TRUE(y >= -3 && y <= 11) << c << " y " << y;
        }
    }
}

// At magnification 3 a unit is 6 pixels, so the 10 unit high text stands 60 pixels tall on the
// base row 750 + 30 = 780.
TEST_F(ShippedFont, PngAtHighZoom) {
    DIMENSION d = text("AZaz09 \xCF\x86" "12 45\xC2\xB0 \xC2\xB1" "0.1");
    d.FontHeight = 10;
    d.FontSpace = 10.0f / 9;
    d.WordSpace = 10.0f / 9 * 8;
    d.SearchPointX = -95;
    d.SearchPointY = -5;
    dravik_color.BackColor = 0xFFFFFF;
    MagX = 0;
    MagY = 0;
    SetMag(3);
    PenSet(gc, 1, dravik_color.BackColor);
    display_device_fill(0, 0, 1800, 1500);
    EXPECT_EQ(DrawTextVector(nullptr, &d, 0x000000), 1);
    std::string path = "vector_text.png";
    if (const char *out = std::getenv("DRAVIK_TEXT_PNG")) path = out;
    display_write_png(path.c_str());
    // Ink lies above the base line row and nowhere below the descenders.
    display_flush();
    // Rows grow downwards, so a row number up to base_row is on or above the base line. The ratio
    // of 10 to 1 leaves room for the tails of glyphs that reach below it.
    int base_row = ToDeviceY(-5);
    int ink_above = 0, ink_below = 0;
    for (int y = 0; y < 1500; y++)
        for (int x = 600; x < 1200; x++)
            if (display_pixel(x, y) == 0) (y <= base_row ? ink_above : ink_below)++;
    EXPECT_GT(ink_above, 10 * ink_below);
}
