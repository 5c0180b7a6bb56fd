// The reader: versions, colours, keys, the dimension completion, failures
// and bad input.
#include <cmath>
#include <random>

#include "database/charset.h"
#include "database/diag.h"
#include "database/number.h"
#include "database/textutil.h"
#include "dvk_fixture.h"

namespace {

// Feeds small hand-written drawings to dvkFileOpen and checks the globals that a read fills: the
// object lists, view, layers, current attributes and print settings. open_text puts the text in a
// scratch file, opens it and hands back 1 for success or 0 for failure. The tests then look at the
// lists or, after a failure, compare drawing_state() with a copy taken before the call. The
// drawing is global, so one read leaves its result for the next.
class DvkRead : public DvkTest {
  protected:
    // Reads text as a file: dvkFileOpen's result.
    int open_text(const std::string &text) {
        std::string p = file("in.dvk", text);
        // The captured output is dropped here, so a test that checks printed messages has to call
        // dvkFileOpen itself.
        diag_capture_begin();
        int r = dvkFileOpen(p.c_str());
        diag_capture_end();
        return r;
    }
    std::string trace_log() {
        char log[512];
        OneShotLogPath(log, sizeof log);
        return read_text(log);
    }
};

// With null the section has no Ver key and the reader treats the file as version 0.
std::string ver_tables(const char *ver) {
    std::string s = "TABLES\n";
    if (ver != nullptr) s += std::string("Ver\n ") + ver + "\n";
    return s + "TABLES END\n";
}

const char kTrace[] = "TRACE (Layer, Code, Style, Color, SX, SY, EX, EY, CX, CY, R, x)\n";
const char kEll[] = "ELLIPSE (Layer, Code, Style, Color, CX, CY, DX, DY, K, SA, EA)\n";

// The reader puts each new record at the head, so this is the last TRACE record of the file. There
// is no null check: call it only after a successful read of such a record.
const CAD &head_cad() {
    return *static_cast<const CAD *>(cad_list_info.head->data);
}
const DIMENSION &head_dim() {
    return *static_cast<const DIMENSION *>(dimension_list_info.head->data);
}

// Puts one colour field into three sections. In TRACE and ELLIPSE, versions below 1 look the
// number up in the table, 1 and 2 keep 0xff0000 as it stands, and from 3 on the outer bytes change
// places, so 0x123456 becomes 0x563412. A polyline is exchanged even in version 0: 12 is 0x00000C
// and becomes 0x0C0000.
TEST_F(DvkRead, ColoursByVersionAndField) {
    struct Case {
        const char *ver;  // null: no "Ver" key
        const char *field;
        int trace;     // TRACE and ELLIPSE
        int polyline;  // always exchanged
    } cases[] = {
        {nullptr, "12", 0xFF0000, 0x0C0000},  // version 0: the 16-colour table
        {"0.5", "9", 0x0000FF, 0x090000},
        {nullptr, "99", 0x000000, 0x630000},
        {"1.0", "0xff0000", 0xFF0000, 0x0000FF},
        {"2.0", "0xff0000", 0xFF0000, 0x0000FF},
        {"3.0", "0xff0000", 0x0000FF, 0x0000FF},
        {"4.0", "0xff0000", 0x0000FF, 0x0000FF},
        {"4.0", "0x123456", 0x563412, 0x563412},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ver ? c.ver : "none") + " " + c.field);
        std::string f = c.field;
        std::string text = ver_tables(c.ver) + kTrace + "1,1,1," + f + ",0,0,1,1,0,0,0,0\nTRACE END\n" +
                           kEll + "1,0,1," + f + ",0,0,1,0,1,0,360\nELLIPSE END\n" +
                           "POLYLINE\n1,8,1," + f + ",7,0.05,0,1\n  1,2\nPOLYLINE END\nEOF\n";
        ASSERT_EQ(open_text(text), 1);
        EXPECT_EQ(head_cad().Color, c.trace);
        EXPECT_EQ(static_cast<const ELLIPSE *>(ellipse_list_info.head->data)->Color, c.trace);
        EXPECT_EQ(static_cast<const POLYLINE *>(polyline_list_info.head->data)->color, c.polyline);
    }
    EXPECT_EQ(QBtoRGB(4), 0x0000C0);
    // Numbers outside the table give 0, as 99 does above.
    EXPECT_EQ(QBtoRGB(16), 0);
    EXPECT_EQ(QBtoRGB(-1), 0);
}

// The combined key exchanges the outer bytes in version 1.0 as well as 4.0, so 0xff becomes
// 0xFF0000. The single key keeps 0xff in 1.0 and 2.0 and exchanges it in 3.0.
TEST_F(DvkRead, CurrentColourKeys) {
    struct Case {
        const char *ver;
        const char *key;
        // A plain decimal gives the table colour even in version 4.0: 12 reads as 0xFF0000, where
        // an exchange of bytes would give 0x0C0000.
        const char *value;
        int want;
    } cases[] = {
        {"4.0", "Now Color,Style,Layer", " 0xff,2,7", 0xFF0000},
        {"1.0", "Now Color,Style,Layer", " 0xff,2,7", 0xFF0000},
        {"1.0", "NOW COLOR", "0xff", 0x0000FF},
        {"2.0", "NOW COLOR", "0xff", 0x0000FF},
        {"3.0", "NOW COLOR", "0xff", 0xFF0000},
        {"4.0", "NOW COLOR", "12", 0xFF0000},
        {nullptr, "NOW COLOR", "9", 0x0000FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        std::string t = "TABLES\n";
        if (c.ver) t += std::string("Ver\n ") + c.ver + "\n";
        t += std::string(c.key) + "\n" + c.value + "\nTABLES END\nEOF\n";
        ASSERT_EQ(open_text(t), 1);
        EXPECT_EQ(NowColor, c.want);
    }
}

TEST_F(DvkRead, TablesKeys) {
    std::string t =
        "TABLES\n"
        "CompanyName\n Vertex Ver 1.0 Works\n"  // the value is consumed, not a key
        "UserName\n MAG View LAYER\n"
        "Ver\n 4.0\n"
        "\n"  // blank lines are skipped
        "View2_X\n 12.5\n"
        "MAG\n 2.5\n"
        "MagX\n 3\n"
        "MagY\n -4\n"
        "NOW STYLE\n 3\n"
        "NOW LAYER\n 7\n"
        "PRINT INFO\n 9,1,2.000000,4.000000,0,12\n"
        "LAYER\n"
        "0101\n"  // a short line changes only its layers
        "2222222222222222222222222222222222222222222222222222222222222222\n"
        "5\n"
        "\n"
        "TABLES END\nEOF\n";
    // Copied before the read, because entries that the file does not mention must keep what they
    // had.
    float view_x[GAMEN_NUM];
    for (int k = 0; k < GAMEN_NUM; ++k) view_x[k] = GamenMagX[k];
    int display_before[LAYER_NUM];
    for (int k = 0; k < LAYER_NUM; ++k) display_before[k] = Layer[k].display;
    ASSERT_EQ(open_text(t), 1);
    EXPECT_FLOAT_EQ(GamenMagX[3], 12.5f);  // view 2 is entry 3
    for (int k = 0; k < GAMEN_NUM; ++k)
        if (k != 3) {
            EXPECT_EQ(GamenMagX[k], view_x[k]);
        }
    EXPECT_FLOAT_EQ(Mag, 2.5f);
    EXPECT_EQ(MagX, 3);
    EXPECT_EQ(MagY, -4);
    EXPECT_EQ(NowStyle, 3);
    EXPECT_EQ(NowLayer, 7);
    EXPECT_EQ(printer.Paper, 0x801);
    EXPECT_EQ(printer.Orientation, 1);
    // The file gives 2 and 4, and the scale is their quotient, 0.5.
    EXPECT_FLOAT_EQ(printer.scale, 0.5f);
    EXPECT_EQ(printer.Draw_View, 0);
    EXPECT_EQ(printer.WakuLayer, 12);
    // Each LAYER line stands for 64 layers and a digit's place picks the layer, so 0101 sets
    // layers 0 to 3.
    EXPECT_EQ(Layer[0].display, 0);
    EXPECT_EQ(Layer[1].display, 1);
    EXPECT_EQ(Layer[2].display, 0);
    EXPECT_EQ(Layer[3].display, 1);
    // Layers 4 to 63 had no digit and 64 to 127 had a 2; both keep their display.
    for (int k = 4; k < 128; ++k) EXPECT_EQ(Layer[k].display, display_before[k]) << k;
    // The third line starts at 2 * 64 = 128, although the first held just four digits.
    EXPECT_EQ(Layer[128].display, 1);
    ASSERT_FALSE(g_layer_labels.empty());
    EXPECT_EQ(g_layer_labels.back(), "Layer 7");

    // "View" with 18 fields and "Mag,MagX,MagY"; zero zooms become 1; a zero
    // lower scale keeps the scale; a short line's missing fields are 0.
    float scale = printer.scale;
    // This read runs on top of the first, so the scale kept below is the 0.5 from there. View
    // holds a zoom, X and Y for each of entries 1 to 6; nine fields fill entries 1 to 3, and the
    // zooms of the others go from 0 to 1.
    t = "TABLES\nVer\n 4.0\nMag,MagX,MagY\n 0,1.5,2\nView\n 2,1,1,0,2,2,3,3,3\n"
        "PRINT INFO\n 1,0,1.000000,0.000000,1,3\nTABLES END\nEOF\n";
    ASSERT_EQ(open_text(t), 1);
    EXPECT_FLOAT_EQ(Mag, 1.0f);
    EXPECT_EQ(MagX, 1.5);
    EXPECT_FLOAT_EQ(GamenMag[1], 2);
    EXPECT_FLOAT_EQ(GamenMagX[1], 1);
    EXPECT_FLOAT_EQ(GamenMag[2], 1);  // zoom 0
    EXPECT_FLOAT_EQ(GamenMagY[3], 3);
    EXPECT_FLOAT_EQ(GamenMag[4], 1);
    EXPECT_FLOAT_EQ(GamenMagX[6], 0);
    EXPECT_FLOAT_EQ(printer.scale, scale);
    EXPECT_EQ(printer.Paper, 1);
}

// Calls TraceLook without a file. The code decides which reals survive: a point keeps its first
// pair, a line two pairs, a circle the centre and radius, an arc and code 9 all seven. The rest
// must be 0 although the line gives numbers for them.
TEST_F(DvkRead, TraceLookClearsUnusedReals) {
    struct Case {
        int code;
        double want[7];
    } cases[] = {
        {CAD_POINT, {1, 2, 0, 0, 0, 0, 0}},
        {CAD_LINE, {1, 2, 3, 4, 0, 0, 0}},
        {CAD_ARC, {1, 2, 3, 4, 5, 6, 7}},
        {CAD_CIRCLE, {0, 0, 0, 0, 5, 6, 7}},
        {9, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        CAD r;
        std::string line = "1," + std::to_string(c.code) + ",1,0xff,1,2,3,4,5,6,7,9";
        EXPECT_EQ(TraceLook(line, &r, 4), 1);
        double got[7] = {r.SX, r.SY, r.EX, r.EY, r.CX, r.CY, r.R};
        for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], c.want[k]) << k;
        EXPECT_EQ(r.reserve, 9);
    }
    // Missing fields are 0, never a previous line's.
    CAD r = make_cad(5, 1, 2, 3, 9, 9, 9, 9, 9, 9, 9);
    // The reals of r were 9 before the call, so the zeros below can come only from TraceLook.
    TraceLook("7,2", &r, 4);
    EXPECT_EQ(r.Layer, 7);
    EXPECT_EQ(r.SX, 0);
    EXPECT_EQ(r.R, 0);
    EXPECT_EQ(r.Style, 0);
}

// A dimension record carries neither colour nor alignment, so the reader takes them from the
// settings and the start point. Start points from 10 up give vertical 4, lower ones 1, and the
// units are the horizontal value: 12 gives 4 and 2.
TEST_F(DvkRead, DimensionCompletion) {
    // The spacings scale with font height / 9. The records have height 9, so the settings arrive
    // unchanged; height 3 would give 0.5, 1.5 and 3. FontSpace is therefore 1.5, not the record's
    // 0.1.
    dravik_dimension.Font_space = 1.5f;
    dravik_dimension.Word_space = 4.5f;
    dravik_dimension.Font_space_line = 9.0f;
    dravik_color.DimensionColor = 0x123456;
    struct Case {
        int start;
        int vertical, horizontal;
    } cases[] = {{10, 4, 0}, {12, 4, 2}, {2, 1, 2}, {0, 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        std::string t = ver_tables("4.0") + "DIMENSION\n1,2,10,\"a\",\"\",\"\",1,9,0.1,0,0,0," +
                        std::to_string(c.start) + ",0\nDIMENSION END\nEOF\n";
        ASSERT_EQ(open_text(t), 1);
        const DIMENSION &d = head_dim();
        EXPECT_EQ(d.VerticalAlign, c.vertical);
        EXPECT_EQ(d.HorizontalAlign, c.horizontal);
        EXPECT_FLOAT_EQ(d.FontSpace, 1.5f);
        EXPECT_FLOAT_EQ(d.WordSpace, 4.5f);
        EXPECT_FLOAT_EQ(d.SpaceUnder, 9.0f);
        EXPECT_EQ(d.Color, 0x123456);
        EXPECT_EQ(d.Color2, 0x123456);
        EXPECT_EQ(d.index, 0);
        EXPECT_EQ(d.AssistLine, nullptr);
    }
    // "DEMENSION" opens and closes the section too; a text holding
    // "DIMENSION END" does not end it.
    std::string t = ver_tables("4.0") +
                    "DEMENSION\n1,2,10,\"DIMENSION END\",\"\",\"\",1,3,0,0,0,0,0,1\n"
                    "  1,1,2,3,4,5,6,7\nDEMENSION END\nEOF\n";
    ASSERT_EQ(open_text(t), 1);
    // A count of one also shows that the read replaced the previous file's dimension instead of
    // adding to it.
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 1);
    EXPECT_STREQ(head_dim().Text, "DIMENSION END");
    // Guards AssistLine[0], since the pointer is null when no instruction lines follow.
    ASSERT_EQ(head_dim().index, 1);
    EXPECT_EQ(head_dim().AssistLine[0].r, 7);
    // The upright rule turns an angle of 180 and swaps the start point.
    t = ver_tables("4.0") + "DIMENSION\n1,2,10,\"\",\"\",\"\",1,3,0,180,0,0,10,0\nDIMENSION END\nEOF\n";
    ASSERT_EQ(open_text(t), 1);
    EXPECT_FLOAT_EQ(head_dim().Angle, 0);
    // Half a turn would put the text on the other side of its point, so the horizontal part goes
    // from 0 to 2 and 10 becomes 12.
    EXPECT_EQ(head_dim().StartPoint, 12);
}

// This version 3 record has the type second, the angle last and no count of instruction lines, so
// index must come out as 0.
TEST_F(DvkRead, VersionThreePlainText) {
    std::string t = ver_tables("3.0") +
                    "DIMENSION\n2,100,1,0,\"Hello\",\"up\",\"low\",5,0.5,10,20,30\nDIMENSION END\nEOF\n";
    ASSERT_EQ(open_text(t), 1);
    const DIMENSION &d = head_dim();
    EXPECT_EQ(d.Type, 100);
    EXPECT_EQ(d.Layer, 2);
    EXPECT_EQ(d.FontType, 1);
    EXPECT_EQ(d.DrawType, 0);
    EXPECT_STREQ(d.Text, "Hello");
    EXPECT_STREQ(d.UpperText, "up");
    EXPECT_STREQ(d.LowerText, "low");
    EXPECT_FLOAT_EQ(d.FontHeight, 5);
    EXPECT_EQ(d.SearchPointX, 10);
    EXPECT_EQ(d.SearchPointY, 20);
    EXPECT_FLOAT_EQ(d.Angle, 30);
    EXPECT_EQ(d.index, 0);
    std::string_view line = "2,100,1,0,\"Hello\",\"up\",\"low\",5,0.5,10,20,30";
    DIMENSION d2;
    // An empty source of further lines, so the record has to be complete in its own line. That
    // line gives 2 as version 3 and 0 as version 5.
    DVK_LINES none("");
    EXPECT_EQ(DimensionLook(line, &d2, &none, 3), 2);
    EXPECT_EQ(DimensionLook(line, &d2, &none, 5), 0);
}

TEST_F(DvkRead, ProgressAndLayerTexts) {
    std::string t = "TABLES\nVer\n 4.0\nNow Color,Style,Layer\n 0xff,1,9\nTABLES END\n" + std::string(kTrace) +
        "TRACE END\nDIMENSION\nDIMENSION END\n" + kEll + "ELLIPSE END\nPOLYLINE\nPOLYLINE END\nEOF\n";
    ASSERT_EQ(open_text(t), 1);
    // The bar has seven squares and starts with two filled. POLYLINE shows the same five as
    // ELLIPSE, and the font step fills the last.
    std::vector<std::string> want = {
        "Reading DVK       ■■□□□□□    [TABLES SECTION]",
        "Reading DVK       ■■■□□□□    [TRACE SECTION]",
        "Reading DVK       ■■■■□□□    [DIMENSION SECTION]",
        "Reading DVK       ■■■■■□□    [ELLIPSE SECTION]",
        "Reading DVK       ■■■■■□□    [POLYLINE SECTION]",
        "Reading DVK       ■■■■■■□    [EOF SECTION]",
        "Reading Font      ■■■■■■■",
    };
    EXPECT_EQ(g_status, want);
    EXPECT_EQ(g_layer_labels, std::vector<std::string>{"Layer 9"});
    for (const std::string &s : g_status) EXPECT_EQ(utf8_valid(s.c_str(), s.size()), 1);
}

// Every failure leaves lists, layers, view, attributes and print settings
// as they were, shows the broken-file box and logs the section's text.
TEST_F(DvkRead, FailuresChangeNothing) {
    // These tables are valid and come before the fault, so a reader that applied them at once,
    // without waiting for the whole file, would change drawing_state().
    const std::string good_tables =
        "TABLES\nVer\n 4.0\nMag,MagX,MagY\n 5,5,5\nNow Color,Style,Layer\n 0xff,2,9\n"
        "PRINT INFO\n 1,1,2.000000,4.000000,0,12\nLAYER\n0\n0\n0\n0\nTABLES END\n";
    const std::string trace = std::string(kTrace) + "1,1,1,0xff,0,0,1,1,0,0,0,0\nTRACE END\n";
    struct Case {
        const char *name;
        // The cut records promise more lines than follow: the dimension announces 3 instructions
        // and has 2, the polyline 3 vertices and has 1. A count of 2147483647 has to end in the
        // same error.
        std::string text;
        const char *error;  // second line of the box, null: FileCheck's box
    } cases[] = {
        {"no EOF", good_tables + trace, nullptr},
        {"tables cut", "TABLES\nVer\n 4.0\nLAYER\n0\nEOF\n", "TABLES Data Error\n"},
        {"tables open", "TABLES\nVer\n 4.0\nEOF\n", "TABLES Data Error\n"},
        {"trace cut", good_tables + kTrace + "1,1,1,0xff,0,0,1,1,0,0,0,0\nEOF\n", "CAD Data Error\n"},
        {"dimension cut",
         good_tables + trace + "DIMENSION\n1,2,10,\"a\",\"\",\"\",1,3,0,0,0,0,0,3\n  1,0,0,1,1,0,0,0\n"
                               "  1,0,0,1,1,0,0,0\nEOF",
         "DIMENSION Data Error\n"},
        {"ellipse cut", good_tables + trace + kEll + "1,0,1,0xff,0,0,1,0,1,0,360\nEOF\n",
         "ELLIPSE Data Error\n"},
        {"polyline cut", good_tables + trace + "POLYLINE\n1,8,1,0xff,7,0.05,0,3\n  1,2\nEOF\n",
         "POLYLINE Data Error\n"},
        {"no top-level EOF", good_tables + trace + kEll + "EOF\n", "ELLIPSE Data Error\n"},
        {"huge counts",
         good_tables + "POLYLINE\n1,8,1,0xff,7,0.05,0,2147483647\n  1,2\nPOLYLINE END\nEOF\n",
         "POLYLINE Data Error\n"},
        {"file ends after EOF in a section", good_tables + "DIMENSION\n1,2,10,\"EOF\",\"\",\"\",1,3,0,0,0,0,0,0\n",
         "DIMENSION Data Error\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dravik_global_init();
        // There must be a drawing for the failed read to damage; with empty lists, a reader that
        // cleared them too early would go unnoticed.
        DIMENSION d;
        init_dimension(&d);
        dimension_list_add_last(&d, &dimension_list_info);
        std::string before = drawing_state();
        // Cleared after the setup, so the boxes and labels checked below come from this read
        // alone.
        g_boxes.clear();
        g_layer_labels.clear();
        EXPECT_EQ(open_text(c.text), 0);
        EXPECT_EQ(drawing_state(), before);
        EXPECT_TRUE(g_layer_labels.empty());
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].title, "Dravik ERROR");
        EXPECT_NE(g_boxes[0].line1.find("It thinks that a file is broken. ["), std::string::npos);
        if (c.error != nullptr) {
            EXPECT_EQ(g_boxes[0].line2, c.error);
            EXPECT_NE(trace_log().find(c.error), std::string::npos);
        }
        clear_drawing();
    }
    // A missing file: standard output only.
    g_boxes.clear();
    diag_capture_begin();
    EXPECT_EQ(dvkFileOpen((dir() + "/none.dvk").c_str()), 0);
    EXPECT_NE(diag_capture_end().find("The file could not be opened. ["), std::string::npos);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(FileCheck((dir() + "/none.dvk").c_str()), 0);
}

// The highest version these tests accept is 4.0. The case 4.5 shows that the fraction counts, and
// 14.0 that its tail is not taken for 4.0. The rest of each file is well formed, so the version
// alone causes the refusal.
TEST_F(DvkRead, NewerVersionIsRefused) {
    for (const char *v : {"5.0", "14.0", "4.5"}) {
        SCOPED_TRACE(v);
        std::string before = drawing_state();
        g_boxes.clear();
        EXPECT_EQ(open_text(ver_tables(v) + kTrace + "1,1,1,0xff,0,0,1,1,0,0,0,0\nTRACE END\nEOF\n"), 0);
        EXPECT_EQ(drawing_state(), before);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_NE(g_boxes[0].line1.find("newer format"), std::string::npos);
    }
}

// Bad numbers and fields: a clear reading, never a crash or a hang.
TEST_F(DvkRead, BadNumbersAndRanges) {
    // Used as one field and as a whole line, to catch fixed buffers and integer overflow.
    std::string big(100 * 1024, '7');
    std::string t = "TABLES\nVer\n 4.0\nNow Color,Style,Layer\n 0xff,99,999\n"
                    "PRINT INFO\n 1,0,nan,inf,1,-3\nMag,MagX,MagY\n nan,1e999,-inf\nTABLES END\n" +
                    std::string(kTrace) +
                    "999,1,7,0xff,nan,inf,1e400,-1e400,0x10,1,1,0\n"
                    "-1,1,-1,0xff," + big + ",2,3,4,5,6,7,0\n" + big + "\n"
                    "TRACE END\n"
                    "DIMENSION\n1,2,10,\"" + std::string(400, 'x') + "\",\"" + std::string(40, 'y') +
                    "\",\"\",1,1e300,0,nan,0,0,0,-5\nDIMENSION END\n"
                    "POLYLINE\n1,8,1,0xff,7,0.05,1e300,-4\nPOLYLINE END\nEOF\n";
    ASSERT_EQ(open_text(t), 1);
    // A value out of range falls back to a fixed one, not to the nearest limit: layer 999 gives 0,
    // not 255, and style 99 gives 1, not 6.
    EXPECT_EQ(NowLayer, 0);
    EXPECT_EQ(NowStyle, 1);
    EXPECT_EQ(printer.WakuLayer, 0);
    EXPECT_EQ(printer.up_scale, 0);
    EXPECT_FLOAT_EQ(Mag, 1.0f);  // 0 becomes 1
    EXPECT_EQ(MagX, 0);
    // The line of bare digits counts as a record too, with its layer out of range and its missing
    // fields 0.
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    for (CAD_LIST *p = cad_list_info.head; p; p = p->next) {
        const CAD *c = static_cast<const CAD *>(p->data);
        EXPECT_TRUE(c->Layer >= 0 && c->Layer <= 255);
        EXPECT_TRUE(c->Style >= 0 && c->Style <= 6);
        for (double v : {c->SX, c->SY, c->EX, c->EY, c->CX, c->CY, c->R}) EXPECT_TRUE(std::isfinite(v));
    }
    // Records are added at the head, so the first line of the file ends up at the tail.
    const CAD &first = *static_cast<const CAD *>(cad_list_info.tail->data);
    EXPECT_EQ(first.Layer, 0);
    EXPECT_EQ(first.Style, 1);
    // The fields were nan, 1e400 and -1e400; what is not finite as a double reads as 0.
    EXPECT_EQ(first.SX, 0);
    EXPECT_EQ(first.EX, 0);
    EXPECT_EQ(first.EY, 0);
    const DIMENSION &d = head_dim();
    EXPECT_EQ(std::strlen(d.Text), 255u);
    EXPECT_EQ(std::strlen(d.UpperText), 19u);
    // The 1e300 in the file fits a double but not a float, so it reads as 0 too.
    EXPECT_EQ(d.FontHeight, 0);
    EXPECT_EQ(d.Angle, 0);
    // A negative count is taken as 0, here for -5 instructions and below for -4 vertices.
    EXPECT_EQ(d.index, 0);
    const POLYLINE &pl = *static_cast<const POLYLINE *>(polyline_list_info.head->data);
    EXPECT_EQ(pl.flags, 0);
    EXPECT_EQ(pl.vertex_num, 0);
    std::string log = trace_log();
    EXPECT_NE(log.find("layers outside 0-255 read as 0"), std::string::npos);
    EXPECT_NE(log.find("line styles outside 0-6 read as 1"), std::string::npos);
}

TEST_F(DvkRead, GarbageAndBinary) {
    // The fixed seed gives the same inputs in each run, so the index printed on failure leads back
    // to the input.
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        std::string t;
        int n = static_cast<int>(rng() % 3000);
        for (int k = 0; k < n; ++k) t += static_cast<char>(rng() % 256);
        // Odd rounds wrap the bytes in a valid start, so they reach the dimension reader. Every
        // third round puts EOF first, which leaves the rest after the end mark; round 3 gets both.
        if (i % 2) t = "TABLES\nVer\n 4.0\nTABLES END\nDIMENSION\n" + t + "\nEOF\n";
        if (i % 3 == 0) t = "EOF\n" + t;
        // Taken anew in each round, since an accepted input replaces the drawing.
        std::string before = drawing_state();
        g_boxes.clear();
        int r = open_text(t);
        if (r == 0) {
            EXPECT_EQ(drawing_state(), before) << i;
        }
    }
}

}  // namespace
