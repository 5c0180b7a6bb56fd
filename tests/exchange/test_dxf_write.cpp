// The DXF writer: golden files, tables, colours, texts, failures, locale.
#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdio>

#include "database/atomic_file.h"
#include "database/diag.h"
#include "dxf_fixture.h"
#include "exchange/dxf.h"

namespace {

// Fixture for the writer tests. The base set-up has to run first, because out() builds its path
// from dir(); clearing the drawing afterwards gives each test a known start. Saves go to the same
// out.dxf, so a later save in a test replaces the earlier one.
class DxfWrite : public DvkTest {
  protected:
    void SetUp() override {
        DvkTest::SetUp();
        clear_drawing();
    }
    std::string out() const { return dir() + "/out.dxf"; }
};

// The lines of a file from the first line equal to from, up to (without)
// the first later line equal to to.
std::string between(const std::string &text, const std::string &from, const std::string &to) {
    // The leading line feed in the search makes from match a whole line only, so the very first
    // line of the text is never matched.
    std::size_t a = text.find("\n" + from + "\n");
    if (a == std::string::npos) return "";
    std::size_t b = text.find("\n" + to + "\n", a + from.size() + 2);
    // The length b - a keeps the line feed before to. With the text "0\nA\nx\nB\n", from A and to
    // B, a is 1 and b is 5, so four characters from index 2 come back: "A\nx\n". If to is not
    // found, the rest of the text is returned.
    return text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a);
}

// The first save must come before one_of_each(), while the drawing is still empty.
TEST_F(DxfWrite, GoldenFiles) {
    EXPECT_EQ(saved(out()), read_text(data_path("dxf_empty.dxf")));
    one_of_each();
    EXPECT_EQ(saved(out()), read_text(data_path("dxf_one_of_each.dxf")));
}

// Group 73 counts the dashes and gaps, 40 is the length of the whole pattern, and each 49 is one
// piece, negative for a gap. Style 2 has max 4 and min 2, so 4 + 2 = 6. Style 3 adds a short dash
// and a second gap: 7 + 3 + 3 + 3 = 16. Style 4 has two short dashes: 5 + 5 * 1 = 10.
TEST_F(DxfWrite, LineTypesFollowTheStyleSettings) {
    dravik_line_style[2].max = 4;
    dravik_line_style[2].min = 2;
    dravik_line_style[3].max = 7;
    dravik_line_style[3].min = 3;
    dravik_line_style[4].max = 5;
    dravik_line_style[4].min = 1;
    std::string t = saved(out());
    EXPECT_NE(t.find("HIDDEN\n 70\n    64\n  3\n\xC7\xCB\xC0\xFE\n 72\n    65\n 73\n     2\n 40\n6\n 49\n4\n 49\n-2\n"),
              std::string::npos);
    EXPECT_NE(t.find(" 73\n     4\n 40\n16\n 49\n7\n 49\n-3\n 49\n3\n 49\n-3\n"), std::string::npos);
    EXPECT_NE(t.find(" 73\n     6\n 40\n10\n 49\n5\n 49\n-1\n 49\n1\n 49\n-1\n 49\n1\n 49\n-1\n"), std::string::npos);
}

// A negative colour in group 62 marks a layer that is switched off. Layer 6 holds nothing and is
// listed for its name alone. Layer 9 keeps a positive 250 although its display is 0, because the
// current layer is not written as off.
TEST_F(DxfWrite, LayerTableRules) {
    // Layer 3 holds a line (hidden, white: -7), 4 only a polyline (not
    // written), 6 is renamed, 9 is current and hidden but holds a circle.
    CAD l = make_cad(3, CAD_LINE, 1, 0xFFFFFF, 0, 0, 1, 1, 0, 0, 0);
    cad_list_add_first(&l, &cad_list_info);
    CAD c = make_cad(9, CAD_CIRCLE, 1, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 1);
    cad_list_add_first(&c, &cad_list_info);
    POLYLINE p;
    init_polyline(&p);
    p.layer = 4;
    polyline_list_add_first(&p, &polyline_list_info);
    std::strcpy(Layer[6].name, "WALLS");
    Layer[6].color = 0xFF0000;
    Layer[9].color = 0x545454;
    for (int i : {3, 6, 9}) Layer[i].display = 0;
    NowLayer = 9;
    std::string t = between(saved(out()), "LAYER", "ENDTAB");
    EXPECT_EQ(t,
              "LAYER\n 70\n  3\n"
              "  0\nLAYER\n  2\n3\n 70\n   0\n 62\n    -7\n  6\nCONTINUOUS\n"
              "  0\nLAYER\n  2\nWALLS\n 70\n   0\n 62\n    -1\n  6\nCONTINUOUS\n"
              "  0\nLAYER\n  2\n9\n 70\n   0\n 62\n   250\n  6\nCONTINUOUS\n  0\n");
}

// The colour 0xFF0000 becomes index 1, while 0xABCDEF comes out as 3. In the text cases the units
// digit of StartPoint shows up as group 72 and the tens digit as 73 with the value 3: 11 gives
// both, 10 gives only 73. The second point (11, 21, 31) appears just where 72 is written.
TEST_F(DxfWrite, EntityColoursStylesAndTextJustification) {
    CAD a = make_cad(1, CAD_LINE, 4, 0xFF0000, 0, 0, 1, 0, 0, 0, 0);
    cad_list_add_first(&a, &cad_list_info);
    CAD b = make_cad(1, CAD_LINE, 2, 0xABCDEF, 0, 0, 1, 0, 0, 0, 0);
    cad_list_add_first(&b, &cad_list_info);
    std::string t = saved(out());
    EXPECT_NE(t.find("LINE\n  8\n1\n  6\nDIVIDE\n 62\n    1\n"), std::string::npos);
    EXPECT_NE(t.find("LINE\n  8\n1\n  6\nHIDDEN\n 62\n    3\n"), std::string::npos);
    struct {
        int start;
        const char *tail;
    } cases[] = {{0, "  1\nT\n  0\nENDSEC\n"},
                 {2, "  1\nT\n 72\n   2\n 11\n1.000000\n 21\n2.000000\n 31\n0.0\n  0\nENDSEC\n"},
                 {11, "  1\nT\n 72\n   1\n 11\n1.000000\n 21\n2.000000\n 31\n0.0\n 73\n   3\n  0\nENDSEC\n"},
                 {10, "  1\nT\n 73\n   3\n  0\nENDSEC\n"}};
    // With the lines gone the text is the only entity left. Each tail runs up to ENDSEC, so an
    // unexpected group after the text would break the match.
    cad_list_all_free(&cad_list_info);
    for (const auto &c : cases) {
        dimension_list_all_free(&dimension_list_info);
        DIMENSION d;
        init_dimension(&d);
        d.Layer = 12;
        d.StartPoint = c.start;
        d.SearchPointX = 1;
        d.SearchPointY = 2;
        std::strcpy(d.Text, "T");
        dimension_list_add_first(&d, &dimension_list_info);
        std::string s = saved(out());
        EXPECT_NE(s.find("  0\nTEXT\n  8\nLay12\n 10\n1.000000\n 20\n2.000000\n 30\n0.0\n"), std::string::npos);
        EXPECT_NE(s.find(c.tail), std::string::npos) << c.start << "\n" << s.substr(s.find("TEXT"));
    }
}

// The sign must survive rounding to zero, so -0.0 and -2.5e-7 both give "-0.000000". The value
// 999999.9999995 lies where rounding can carry into a seventh integer digit. The longest text, for
// 1e300, has 301 digits before the point and fits in 512 bytes. dxf_put_real returns the end of
// what it wrote, and the caller adds the terminator.
TEST_F(DxfWrite, RealsAsPrintfWritesThem) {
    const double values[] = {0.0, -0.0, 1.0, -1.5, 0.1234565, 2.5e-7, -2.5e-7, 1e15, 123456.7890125,
                             1e300, -1e-300, 3.14159265358979, 0.0000005, 0.0000015, 999999.9999995};
    for (double v : values) {
        char want[512], got[512];
        std::snprintf(want, sizeof want, "%f", v);
        *dxf_put_real(got, v) = '\0';
        EXPECT_STREQ(got, want) << v;
    }
}

// A failed save returns 0, names the path and leaves the old bytes in place. The last save expects
// success although atomic_fail_at is not set back here, so the test relies on the forced failure
// being spent by then.
TEST_F(DxfWrite, UnwritablePathKeepsTheOldFile) {
    one_of_each();
    write_text(out(), "old");
    atomic_fail_at = ATOMIC_FAIL_RENAME;
    diag_capture_begin();
    EXPECT_EQ(DxfFileSave(out().c_str()), 0);
    std::string said = diag_capture_end();
    EXPECT_NE(said.find("The file could not be opened. [" + out() + "]"), std::string::npos);
    EXPECT_EQ(said.find("The file saved."), std::string::npos);
    EXPECT_EQ(read_text(out()), "old");
    std::string missing = dir() + "/no/such/folder/x.dxf";
    diag_capture_begin();
    EXPECT_EQ(DxfFileSave(missing.c_str()), 0);
    EXPECT_NE(diag_capture_end().find("The file could not be opened."), std::string::npos);
    // Exactly the path given: no extension added.
    diag_capture_begin();
    EXPECT_EQ(DxfFileSave((dir() + "/plain").c_str()), 1);
    EXPECT_NE(diag_capture_end().find("The file saved. [" + dir() + "/plain]"), std::string::npos);
}

TEST_F(DxfWrite, SameBytesUnderAGermanLocale) {
    one_of_each();
    std::string c = saved(out());
    const char *old = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next setlocale call, so the name is
    // copied before the locale changes.
    std::string keep = old != nullptr ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    std::string de = saved(out());
    std::setlocale(LC_ALL, keep.c_str());
    EXPECT_EQ(de, c);
}

}  // namespace
