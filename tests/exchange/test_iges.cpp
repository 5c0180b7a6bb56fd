/*
 * Saves small drawings as IGES and compares the bytes with stored files, the file names chosen and
 * the messages printed. The entities go into the global cad_list_info, igesFileSave writes them
 * under a temporary home, and save() reads the result back and runs it through iges_check. The
 * clock and the time zone are pinned before a save, so that a time stamp cannot change the bytes.
 * Other tests call the style, colour and padding helpers directly, or force a write to fail and
 * look at what is left on disk.
 */
#include "exchange/iges.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "database/atomic_file.h"
#include "database/cad.h"
#include "database/diag.h"
#include "database/lists.h"
#include "tests/database/scratch_home.h"
#include "tests/exchange/iges_check.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that line ends are compared as they are on disk. A file that cannot be opened
// gives an empty string.
std::string slurp(const std::string &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs init_cad first so that fields not passed here still hold defined values. Centre and radius
// default to 0 for points and lines.
CAD entity(int code, int layer, int style, int color, double sx, double sy, double ex, double ey, double cx = 0,
           double cy = 0, double r = 0) {
    CAD c;
    init_cad(&c);
    c.Code = code;
    c.Layer = layer;
    c.Style = style;
    c.Color = color;
    c.SX = sx, c.SY = sy, c.EX = ex, c.EY = ey, c.CX = cx, c.CY = cy, c.R = r;
    return c;
}

class Iges : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.enter("/tmp/dravik-iges-XXXXXX"));
        tz_ = std::make_unique<EnvScope>("TZ", "UTC");
        // The C library may keep the old zone until tzset reads TZ again.
        tzset();
        iges_clock = [] { return static_cast<time_t>(999336605); };  // 2001-09-01 09:30:05
        cad_list_all_free(&cad_list_info);
    }
    void TearDown() override {
        cad_list_all_free(&cad_list_info);
        // The scope is dropped before tzset, so that the library picks up TZ as it stands after
        // the test.
        tz_.reset();
        tzset();
    }
    // Adds at the tail, so entities are stored in the order the test lists them.
    void add(const CAD &c) { cad_list_add_last(&c, &cad_list_info); }
    // One entity of each kind, with layers from 0 to 255. The arc is a quarter of radius 5 about
    // (1,1), from (6,1) to (1,6). The circle takes style 9 and grey, neither of which has an entry
    // of its own in the maps.
    void add_four() {
        add(entity(CAD_POINT, 0, 0, 0x000000, 3, 4, 0, 0));
        add(entity(CAD_LINE, 3, 2, 0xFFFF00, 0, 0, 10, 2.5));
        add(entity(CAD_ARC, 7, 3, 0xFF0000, 6, 1, 1, 6, 1, 1, 5));
        add(entity(CAD_CIRCLE, 255, 9, 0x808080, 0, 0, 0, 0, 1, 1, 5));
    }
    // Saves under name and returns what the file written holds, checked.
    std::string save(const std::string &name, const std::string &written) {
        std::string path = home_.path() + "/" + name;
        diag_capture_begin();
        int ok = igesFileSave(path.c_str());
        std::string said = diag_capture_end();
        EXPECT_EQ(ok, 1);
        std::string out = home_.path() + "/" + written;
        EXPECT_EQ(said, "The file saved. [" + out + "]\n");
        std::string text = slurp(out);
        IgesFile f;
        std::string error;
        EXPECT_TRUE(iges_check(text, &f, &error)) << error;
        return text;
    }

    TempHome home_;
    std::unique_ptr<EnvScope> tz_;
};

TEST_F(Iges, EmptyAndFourEntityDrawingsByteForByte) {
    EXPECT_EQ(save("empty.dxf", "empty.igs"), slurp(DRAVIK_TEST_DATA "/empty.igs"));
    add_four();
    EXPECT_EQ(save("four", "four.igs"), slurp(DRAVIK_TEST_DATA "/four.igs"));
}

// The file is saved while the German locale is active, where the decimal sign is a comma, and must
// still match the stored bytes. The locale goes back to C before the comparison.
TEST_F(Iges, SameBytesUnderAGermanLocale) {
    add_four();
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    std::string text = save("four.dvk", "four.igs");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, slurp(DRAVIK_TEST_DATA "/four.igs"));
}

// Only the last extension is replaced, so v1.2.dvk becomes v1.2.igs, and an igs ending in either
// case is kept. Strings carry their length before an H: drawing.igs has 7 + 4 = 11 characters,
// hence 11H.
TEST_F(Iges, NamesOfTheFileWritten) {
    struct Case {
        const char *given, *written, *g_name;
    } cases[] = {
        {"drawing.dxf", "drawing.igs", "11Hdrawing.igs,"},
        {"part.IGS", "part.IGS", "8Hpart.IGS,"},
        {"a.igs", "a.igs", "5Ha.igs,"},
        {"plain", "plain.igs", "9Hplain.igs,"},
        {"v1.2.dvk", "v1.2.igs", "8Hv1.2.igs,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        std::string text = save(c.given, c.written);
        EXPECT_NE(text.find("6HDravik," + std::string(c.g_name)), std::string::npos);
    }
}

// Styles outside 0 to 4 map to 0. Colours match exactly or fall back to 3, so 0xFE0000, one step
// away from pure red, gives 3 and not 2.
TEST_F(Iges, StyleAndColourMaps) {
    const int styles[][2] = {{0, 1}, {1, 1}, {2, 5}, {3, 4}, {4, 3}, {5, 0}, {6, 0}, {-1, 0}};
    for (auto &s : styles) EXPECT_EQ(DrvToIges_Style(s[0]), s[1]) << s[0];
    const int colors[][2] = {{0x000000, 1}, {0xFF0000, 2}, {0x00FF00, 3}, {0x0000FF, 4}, {0xFFFF00, 5},
                             {0xFF00FF, 6}, {0x00FFFF, 7}, {0xFFFFFF, 8}, {0x808080, 3}, {0xFE0000, 3}};
    for (auto &c : colors) EXPECT_EQ(DrvToIges_Color(c[0]), c[1]) << std::hex << c[0];
}

// lenN pads on the left in place, so the buffer needs room for the width and a terminator. Text
// longer than the width returns 0 and stays untouched. spclen writes the blanks and a terminator,
// 6 bytes for 5 blanks.
TEST_F(Iges, Helpers) {
    char buf[16] = "42";
    EXPECT_EQ(lenN(8, buf), 1);
    EXPECT_STREQ(buf, "      42");
    char longer[16] = "123456789";
    EXPECT_EQ(lenN(8, longer), 0);
    EXPECT_STREQ(longer, "123456789");
    char blanks[8];
    spclen(5, blanks);
    EXPECT_STREQ(blanks, "     ");
}

// The circle is written as centre, start and end, both ends at centre x plus radius:
// 123456789.123456 + 987654321.654321 = 1111111110.777777. The value 1e15 must appear as plain
// digits without an exponent.
TEST_F(Iges, LongNamesAndLargeCoordinatesContinueOnMoreRecords) {
    add(entity(CAD_CIRCLE, 1, 1, 0xFFFFFF, 0, 0, 0, 0, 123456789.123456, -123456789.123456, 987654321.654321));
    add(entity(CAD_LINE, 2, 1, 0, 123456789.123456, 123456789.123456, -123456789.123456, 1e15));
    std::string name(100, 'n');
    std::string text = save(name + ".dvk", name + ".igs");
    IgesFile f;
    std::string error;
    ASSERT_TRUE(iges_check(text, &f, &error)) << error;
    EXPECT_GT(f.g.size(), 5u);
    ASSERT_EQ(f.entities.size(), 2u);
    EXPECT_GT(f.entities[0].lines, 2);
    EXPECT_EQ(f.entities[0].params, "100,0,123456789.123456,-123456789.123456,1111111110.777777,-123456789.123456,"
                                    "1111111110.777777,-123456789.123456;");
    EXPECT_EQ(f.entities[1].params, "110,123456789.123456,123456789.123456,0,-123456789.123456,1000000000000000,0;");
    std::string g;
    // The padding of each record is cut before joining, so that the name, which runs over several
    // records, can be found in one piece. It has no blanks that this could lose. Its count is 100
    // + 4 = 104.
    for (const std::string &r : f.g) g += r.substr(0, r.find_last_not_of(' ') + 1);
    EXPECT_NE(g.find("104H" + name + ".igs,"), std::string::npos);
}

TEST_F(Iges, FailuresKeepTheOldFile) {
    add_four();
    std::string path = home_.path() + "/old.igs";
    std::ofstream(path) << "old";
    atomic_fail_at = ATOMIC_FAIL_RENAME;
    diag_capture_begin();
    EXPECT_EQ(igesFileSave(path.c_str()), 0);
    std::string said = diag_capture_end();
    EXPECT_EQ(said, "The file could not be opened. [" + path + "]\n");
    EXPECT_EQ(slurp(path), "old");
    // One file in the folder means that no temporary file stayed behind after the failed rename.
    int files = 0;
    for (auto &e : fs::directory_iterator(home_.path())) (void)e, files++;
    EXPECT_EQ(files, 1);

    diag_capture_begin();
    EXPECT_EQ(igesFileSave((home_.path() + "/missing/x.igs").c_str()), 0);
    EXPECT_NE(diag_capture_end().find("could not be opened"), std::string::npos);
    // A name of over 300 characters is past the usual file system limit of 255. Only the return
    // value is pinned here.
    std::string too_long = home_.path() + "/" + std::string(300, 'x') + ".dxf";
    diag_capture_begin();
    EXPECT_EQ(igesFileSave(too_long.c_str()), 0);
    diag_capture_end();
}

}  // namespace
