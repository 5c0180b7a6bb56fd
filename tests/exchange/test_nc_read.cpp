/*
 * Feeds small NC programs to the reader and checks the entities they draw. run() writes the
 * program to a file, nc_program_read loads it, and NcMakeDraw then adds lines, arcs and circles to
 * the global cad_list_info on the current layer. drawn() copies that list back in drawing order,
 * and expect() compares it with the wanted entities. Message boxes are caught by a hook and kept
 * in a global list. The tests also cover undo, damaged input, a missing file and the two functions
 * that clean a block and pick a word out of it.
 */
#include "exchange/nc_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "database/cad.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "tests/database/scratch_home.h"

namespace {

// Holds just the CAD fields that are compared; the layer is checked separately in drawn().
struct Ent {
    int code, style, color;
    double sx, sy, ex, ey, cx, cy, r;
};

// Global so that the plain function used as the hook can reach it. SetUp empties it for each test.
std::vector<std::string> boxes;
// Keeps the title and the first line, joined by a bar, and ignores the other lines. Returning 1
// answers the box at once.
int record_box(const char *title, const char *line1, const char *, const char *, const char *, const char *) {
    boxes.push_back(std::string(title) + "|" + line1);
    return 1;
}

class NcRead : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.enter("/tmp/dravik-nc-XXXXXX"));
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        // Not 0, so that drawn() can tell entities put on the current layer from ones left on
        // layer 0.
        NowLayer = 5;
        boxes.clear();
        msgbox_hook = record_box;
    }
    void TearDown() override {
        hooks_reset();
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        NowLayer = 0;
    }
    // Reads and draws the program; returns what it said.
    std::string run(const std::string &program) {
        std::string path = home_.path() + "/p.nc";
        // The temporary stream is closed at the end of this statement, so the whole program is on
        // disk before it is read.
        std::ofstream(path, std::ios::binary) << program;
        diag_capture_begin();
        EXPECT_EQ(nc_program_read(path.c_str()), 1);
        NcMakeDraw();
        return diag_capture_end();
    }
    // The drawn entities in drawing order (each was added at the head).
    static std::vector<Ent> drawn() {
        std::vector<Ent> out;
        for (CAD_LIST *n = cad_list_info.head; n; n = n->next) {
            const CAD &c = *static_cast<CAD *>(n->data);
            EXPECT_EQ(c.Layer, 5);
            out.push_back(Ent{c.Code, c.Style, c.Color, c.SX, c.SY, c.EX, c.EY, c.CX, c.CY, c.R});
        }
        // New entities go in at the head, so the list runs backwards and is turned round here.
        return std::vector<Ent>(out.rbegin(), out.rend());
    }
    static void expect(const std::vector<Ent> &want) {
        std::vector<Ent> got = drawn();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); k++) {
            SCOPED_TRACE(k);
            const Ent &g = got[k], &w = want[k];
            EXPECT_EQ(g.code, w.code);
            EXPECT_EQ(g.style, w.style);
            EXPECT_EQ(g.color, w.color);
            EXPECT_NEAR(g.sx, w.sx, 1e-9);
            EXPECT_NEAR(g.sy, w.sy, 1e-9);
            // The end of a circle and the centre and radius of a line carry no meaning, so they
            // are not compared.
            if (w.code != CAD_CIRCLE) {
                EXPECT_NEAR(g.ex, w.ex, 1e-9);
                EXPECT_NEAR(g.ey, w.ey, 1e-9);
            }
            if (w.code != CAD_LINE) {
                EXPECT_NEAR(g.cx, w.cx, 1e-9);
                EXPECT_NEAR(g.cy, w.cy, 1e-9);
                EXPECT_NEAR(g.r, w.r, 1e-9);
            }
        }
    }

    TempHome home_;
};

// Y is the colour of cutting moves and C that of G00 moves, which are also drawn in style 2.
const int Y = 0xFFFF00, C = 0x00FFFF;
Ent line(double sx, double sy, double ex, double ey, int style = 1, int color = Y) {
    return {CAD_LINE, style, color, sx, sy, ex, ey, 0, 0, 0};
}
Ent arc(double sx, double sy, double ex, double ey, double cx, double cy, double r) {
    return {CAD_ARC, 1, Y, sx, sy, ex, ey, cx, cy, r};
}
Ent circle(double cx, double cy, double r) {
    return {CAD_CIRCLE, 1, Y, 0, 0, 0, 0, cx, cy, r};
}

TEST_F(NcRead, ProgramsAndWhatTheyDraw) {
    struct Case {
        const char *name, *program;
        std::vector<Ent> want;
    } cases[] = {
        {"absolute line", "G90G01X10.Y0.\n", {line(0, 0, 10, 0)}},
        {"rapid with comment", "G00X5Y5(rapid move)\n", {line(0, 0, 5, 5, 2, C)}},
        {"incremental twice", "G91\nG01X10.\nX10.\n", {line(0, 0, 10, 0), line(10, 0, 20, 0)}},
        {"incremental rounding", "G91G01X0.1234\nX0.1234\n", {line(0, 0, 0.123, 0), line(0.123, 0, 0.246, 0)}},
        {"G03 by IJ", "G01X10.\nG03X0.Y10.I-10.J0.\n", {line(0, 0, 10, 0), arc(10, 0, 0, 10, 0, 0, 10)}},
        {"G02 by IJ stored reversed", "G01X10.\nG02X0.Y10.I-10.J0.\n",
         {line(0, 0, 10, 0), arc(0, 10, 10, 0, 0, 0, 10)}},
        {"G02 full circle", "G01X10.\nG02I-10.J0.\n", {line(0, 0, 10, 0), circle(0, 0, 10)}},
        {"R quarter arc", "G01X10.\nG03X0.Y10.R10.\n", {line(0, 0, 10, 0), arc(10, 0, 0, 10, 0, 0, 10)}},
        {"negative R takes the larger arc", "G01X10.\nG03X0.Y10.R-10.\n",
         {line(0, 0, 10, 0), arc(10, 0, 0, 10, 10, 10, 10)}},
        {"G02 R quarter", "G01X10.\nG02X0.Y10.R10.\n", {line(0, 0, 10, 0), arc(0, 10, 10, 0, 10, 10, 10)}},
        {"nothing moves", "%\nO0001\n(only a comment)\n\nM30\n%\n", {}},
        {"modal words carry over", "G01X10.\nY10.\nG00X0\n",
         {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10, 2, C)}},
        {"unclosed comment ends the words", "G01X10.(to the right X99\n", {line(0, 0, 10, 0)}},
        {"dialect: G1 with feed", "G1X10F100\n", {line(0, 0, 10, 0)}},
        {"dialect: lower case", "g01x10\ng2x0y10i-10j0\n", {line(0, 0, 10, 0), arc(0, 10, 10, 0, 0, 0, 10)}},
        {"dialect: G0", "G0X5\n", {line(0, 0, 5, 0, 2, C)}},
        {"dialect: G90.1 keeps the mode", "G91\nG90.1G01X5\nX5\n", {line(0, 0, 5, 0), line(5, 0, 10, 0)}},
        {"dialect: block numbers", "N10G01X5.\n", {line(0, 0, 5, 0)}},
        {"unparsable numbers count as 0", "G01X10\nX.\n", {line(0, 0, 10, 0), line(10, 0, 0, 0)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cad_list_all_free(&cad_list_info);
        run(c.program);
        expect(c.want);
        EXPECT_TRUE(boxes.empty());
    }
}

// From (10,0) to (0,10) is about 14.14, more than twice the radius of 1, so no circle fits; the
// second arc spans 10 and fails as well. Both are skipped, but the tool still moves to their ends,
// which is why the last line starts at (0,0). Two skipped blocks give a single box, and the count
// goes into the text output.
TEST_F(NcRead, ArcWithoutCentreIsSkippedWithOneBox) {
    std::string said = run("G01X10.\nG03X0.Y10.R1.\nG02X0Y0R1.\nG01X5Y5\n");
    expect({line(0, 0, 10, 0), line(0, 0, 5, 5)});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "NC Drawing|Center of circle isn't found.");
    EXPECT_NE(said.find("2 arc blocks"), std::string::npos);
}

// The entity added by hand stands for earlier work. Four moves bring the count to 5, one Undo
// takes all four away, and a second Undo finds nothing left to do.
TEST_F(NcRead, OneUndoRemovesTheProgram) {
    CAD keep;
    init_cad(&keep);
    cad_list_add_last(&keep, &cad_list_info);
    run("G01X10\nY10\nX0\nY0\n");
    EXPECT_EQ(cad_list_num(&cad_list_info), 5);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(Undo(), 0);
}

// Ten thousand nines overflow a double, and the coordinates drawn must still be finite. Since 37
// is odd, k * 37 runs through all 256 byte values, zero included, 16 times over.
TEST_F(NcRead, BadFilesNeverHangNorDrawNonsense) {
    std::string huge_number = "G01X" + std::string(10000, '9') + "\n";
    std::string long_line = "G01X1" + std::string(100000, ' ') + "\nG01X2\n";
    std::string many;
    for (int k = 0; k < 100000; k++) many += (k % 2) ? "G01X1Y1\n" : "G01X0Y0\n";
    std::string binary;
    for (int k = 0; k < 4096; k++) binary += static_cast<char>((k * 37) & 0xFF);
    const std::string programs[] = {huge_number, long_line, many, binary, "G02R-5X", "(((((", "G03X1Y1R0.0001\n"};
    for (const std::string &p : programs) {
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        run(p);
        for (const Ent &e : drawn())
            for (double v : {e.sx, e.sy, e.ex, e.ey, e.cx, e.cy, e.r}) EXPECT_TRUE(std::isfinite(v));
    }
    cad_list_all_free(&cad_list_info);
    // The overlong first line is dropped whole and reading goes on with the next. Had its X1 been
    // used, the line would start at (1,0) and not at the origin.
    std::string said = run(long_line);
    EXPECT_NE(said.find("line 1 is too long"), std::string::npos);
    expect({line(0, 0, 2, 0)});
}

// Calls the reader directly because run() expects success. NcMakeDraw after a failed read returns
// 0, prints nothing more and leaves the undo index at 0.
TEST_F(NcRead, MissingFileChangesNothing) {
    diag_capture_begin();
    EXPECT_EQ(nc_program_read((home_.path() + "/none.nc").c_str()), 0);
    EXPECT_EQ(NcMakeDraw(), 0);
    EXPECT_EQ(diag_capture_end(), "The file could not be opened. [" + home_.path() + "/none.nc]\n");
    EXPECT_EQ(Undo_index, 0);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
}

TEST(NcWords, CutAndValue) {
    struct Cut {
        const char *in, *out;
    } cuts[] = {{"G01 X10. (move) Y5", "G01X10.Y5"}, {"\tG0 (a)(b) X1", "G0X1"}, {"X1 (open", "X1"}, {"", ""}};
    for (const Cut &c : cuts) {
        std::string s = c.in;
        // The block is shortened in place, so it needs a writable buffer and not the literal.
        atension_cut(&s[0]);
        EXPECT_STREQ(s.c_str(), c.out);
    }
    // The buffer works both ways: it goes in holding the letter to look for and comes back holding
    // the number as text. A missing letter gives 0 and an empty string.
    char w[8] = "X";
    EXPECT_EQ(ValueData("G01X-12.5Y3", w, sizeof w), 1);
    EXPECT_STREQ(w, "-12.5");
    char y[8] = "Z";
    EXPECT_EQ(ValueData("G01X1", y, sizeof y), 0);
    EXPECT_STREQ(y, "");
    // The digits 12345 need 6 bytes with the terminator. In a buffer of 4 the result is empty and
    // not cut to 123, yet the return is still 1 because the word is there.
    char small[4] = "X";
    EXPECT_EQ(ValueData("X12345", small, sizeof small), 1);
    EXPECT_STREQ(small, "");
}

}  // namespace
