// Outside tools: the script loader, the exchange-file writers and the reply
// reader.
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "database/diag.h"
#include "dvk_fixture.h"
#include "exchange/ops.h"

namespace {

// Runs the script loader, the selection writers and the reply reader on real files in the
// fixture's directory, then checks return values, printed messages, file text and the drawing
// lists. The helpers wrap each call in a diagnostics capture, so a test sees just what that call
// printed. Loading fills the global outside_process, and a reply adds to the global lists, so a
// test that reads several replies has to clear the drawing between them if it counts objects.
// SetUp resets the lists, undo steps and layer flags on which the expected values rest.
class Ops : public DvkTest {
  protected:
    void SetUp() override {
        DvkTest::SetUp();
        // The layer block file is opened below this folder; LayerBlock later points the path at a
        // missing folder to make that opening fail.
        std::snprintf(dravik_user.ConfigPath, sizeof dravik_user.ConfigPath, "%s/.dravik",
                      dir().c_str());
        clear_drawing();  // no start-up drawing
        // Undo() results are checked down to the 0 that means no step is left, so no earlier step
        // may remain.
        undo_list_all_free();
        // LayerBlock expects a '1' for each layer it does not change itself.
        for (LAYER &l : Layer) l.display = 1;
    }
    // Loads a script text: ops_read's result, what it said in *said.
    int load(const std::string &text, std::string *said) {
        // ops_read takes its path from the structure, so the text goes to a file first and the
        // path is copied into script before the call.
        const std::string p = file("tool.ops", text);
        std::snprintf(outside_process.script, sizeof outside_process.script, "%s", p.c_str());
        diag_capture_begin();
        const int r = ops_read(&outside_process);
        *said = diag_capture_end();
        return r;
    }
    // Reads a reply text: ops_select_input's result, what it said in *said.
    int reply(const std::string &text, std::string *said) {
        const std::string p = file("reply.txt", text);
        // The reader gets an open stream and must leave it open, because this helper closes it
        // after the call.
        FILE *fp = std::fopen(p.c_str(), "r");
        diag_capture_begin();
        const int r = ops_select_input(fp);
        *said = diag_capture_end();
        std::fclose(fp);
        return r;
    }
    // The records one selection entry writes.
    std::string written(SELECT e) {
        // Mode "w" empties the file on each call, so the returned text holds the records of this
        // entry alone.
        const std::string p = dir() + "/w.txt";
        FILE *fp = std::fopen(p.c_str(), "w");
        diag_capture_begin();
        ops_select_output_select(fp, &e);
        last_said = diag_capture_end();
        // Closing flushes the stream's buffer; reading the file before that could return an empty
        // or partial text.
        std::fclose(fp);
        return read_text(p);
    }
    // Kept beside the result because written() already returns the records. Each call overwrites
    // it, so check it before the next call.
    std::string last_said;
};

TEST_F(Ops, LoaderTable) {
    struct Case {
        const char *script;
        int result;
        const char *said;  // contained in what was printed ("" nothing)
        // Steps are numbered from 1, so count is also the index of the last step: MSGBOX then END
        // gives 2, and steps[2] is the END. An OPS_VERSION line or a comment takes no step.
        int count;
        int last_type;
    };
    // Too long for the text field but short enough as a line, so the error is MSGBAR's own; the
    // 100 KiB text below gets the general data error instead.
    const std::string big(300, 'a');
    const std::string huge(100 * 1024, 'b');
    // With END this would be 101 steps. The message names MSGBAR, so loading stops at one of the
    // MSGBAR lines, before END is reached.
    const std::string many = [] {
        std::string s;
        for (int k = 0; k < 100; ++k) s += "MSGBAR,x\n";
        return s + "END\n";
    }();
    // 98 messages and the END make 99 steps, which must still load.
    const std::string ninety_nine = [] {
        std::string s;
        for (int k = 0; k < 98; ++k) s += "MSGBAR,x\n";
        return s + "END\n";
    }();
    // A script has to finish with END or a valid LOOP; a lone MSGBAR line is a data error. LOOP,1
    // and LOOP,2 name existing steps and load, while 0, 999, x and a missing number are refused.
    // Text after END is not read, and lines with no known keyword are skipped, so the last row
    // keeps just its END as step 1.
    const Case cases[] = {
        {"MSGBOX,Hello\nEND\n", 1, "", 2, OPS_END},
        {"# comment, with, commas\nOPS_VERSION,2.9\nMSGBAR,hi\nEND\n", 1, "", 2, OPS_END},
        {"SELECT,ONE,2,EDGE,Pick a line\nEND\n", 0, "SELECT ONE Format Error !\n", 0, 0},
        {"MSGBAR,a\n", 0, "ops FILE Data Error\n", 1, 0},
        {"MSGBAR,a,b\nEND\n", 0, "MSGBAR Format Error !\n", 0, 0},
        {"INPUT,name\nEND\n", 0, "INPUT Format Error !\n", 0, 0},
        {"EXEC,ls\nEND\n", 0, "EXEC Format Error !\n", 0, 0},
        {"OUT_FILE,a,b\nEND\n", 0, "OUT_FILE Format Error !\n", 0, 0},
        {"INP_FILE,a,b\nEND\n", 0, "INP_FILE Format Error !\n", 0, 0},
        {"OPS_VERSION\nEND\n", 0, "OPS_VERSION Format Error !\n", 0, 0},
        // Field 1 decides: SELECT MANY although "ONE" is in ZONE.
        {"SELECT,MANY,2,ZONE,Pick,COPY\nEND\n", 1, "", 2, OPS_END},
        {"OUT_FILE,INPUT.txt\nEND\n", 1, "", 2, OPS_END},
        {"MSGBAR,the END is near\nLOOP,1\n", 1, "", 2, OPS_LOOP},
        {"MSGBAR,a\nMSGBAR,b\nLOOP,2\n", 1, "", 3, OPS_LOOP},
        {"MSGBAR,a\nLOOP,0\n", 0, "ops FILE Data Error\n", 0, 0},
        {"MSGBAR,a\nLOOP,999\n", 0, "ops FILE Data Error\n", 0, 0},
        {"MSGBAR,a\nLOOP,x\n", 0, "ops FILE Data Error\n", 0, 0},
        {"MSGBAR,a\nLOOP\n", 0, "ops FILE Data Error\n", 0, 0},
        {"MSGBAR,a\nEND\nthis line is not read,,,\n", 1, "", 2, OPS_END},
        {"INPUT,na\"me,prompt\nEND\n", 0, "INPUT Format Error !\n", 0, 0},
        {"SELECT,ONE,2,\"a\"b\",Pick,COPY\nEND\n", 0, "SELECT ONE Format Error !\n", 0, 0},
        {"nothing here\n\x01\x02\xff\xfe\nEND\n", 1, "", 1, OPS_END},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        std::string said;
        EXPECT_EQ(load(c.script, &said), c.result);
        // Searching for an empty string succeeds in any text, so silence on success needs the
        // exact comparison below.
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // count and last_type are compared for loaded scripts only; in the failing rows their
        // values have no effect.
        if (c.result == 1) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(outside_process.count, c.count);
            EXPECT_EQ(outside_process.steps[outside_process.count].type, c.last_type);
            EXPECT_EQ(outside_process.pos, 0);
        }
    }
    std::string said;
    EXPECT_EQ(load("MSGBAR," + big + "\nEND\n", &said), 0);
    EXPECT_EQ(said, "MSGBAR Format Error !\n");
    EXPECT_EQ(load("MSGBAR," + huge + "\nEND\n", &said), 0);
    EXPECT_EQ(said, "ops FILE Data Error\n");
    EXPECT_EQ(load(many, &said), 0);
    EXPECT_EQ(said, "MSGBAR Format Error !\n");
    EXPECT_EQ(load(ninety_nine, &said), 1);
    EXPECT_EQ(outside_process.count, 99);
    // The length is explicit because construction from a plain literal would stop at the NUL after
    // 8 characters. The 15 covers MSGBAR and its comma (7), a, NUL, b, newline (11), then END and
    // its newline.
    EXPECT_EQ(load(std::string("MSGBAR,a\0b\nEND\n", 15), &said), 1);
}

TEST_F(Ops, StepFields) {
    std::string said;
    ASSERT_EQ(load("OPS_VERSION,3.7\nINPUT,Len,\"Length, mm\"\n"
                   "SELECT,ONE,130,EDGE,Pick a line,CUT\nSELECT,MANY,15,ALL,Pick,COPY\n"
                   "EXEC,./tool,-a \"b c\"\nLOOP,2\n",
                   &said),
              1);
    // The OPS_VERSION line sets version and takes no slot, so INPUT is s[1] and LOOP is s[5].
    const OPS_STEP *s = outside_process.steps;
    // The fraction is cut, not rounded: 3.7 gives 3.
    EXPECT_EQ(outside_process.version, 3);
    EXPECT_STREQ(s[1].arg, "Len");
    // Quotes protect the comma inside the field and are removed from the stored text.
    EXPECT_STREQ(s[1].text, "Length, mm");
    EXPECT_EQ(s[2].type, OPS_SELECT_ONE);
    EXPECT_EQ(s[2].param, 130);
    // The last SELECT field sets the flag: CUT gives 1 here and COPY gives 0 in the next step.
    EXPECT_EQ(s[2].flag, 1);
    EXPECT_STREQ(s[2].arg, "EDGE");
    EXPECT_STREQ(s[2].text, "Pick a line");
    EXPECT_EQ(s[3].type, OPS_SELECT_MANY);
    EXPECT_EQ(s[3].flag, 0);
    EXPECT_STREQ(s[4].arg, "./tool");
    // Unlike INPUT, EXEC keeps the quotes in its arguments.
    EXPECT_STREQ(s[4].text, "-a \"b c\"");
    EXPECT_EQ(s[5].param, 2);
}

TEST_F(Ops, WriterRecords) {
    CAD line = make_cad(1, CAD_LINE, 1, 0xFFFFFF, 0, 0, 10, 0, 0, 0, 0);
    // The coordinates run start, end, centre, radius. The ARC record has another order, with
    // centre and radius first: 0,0,10, then the start 10,0 and the end 0,10.
    CAD arc = make_cad(2, CAD_ARC, 3, 0xFF0000, 10, 0, 0, 10, 0, 0, 10);
    CAD circle = make_cad(0, CAD_CIRCLE, 0, 0x00FF00, 0, 0, 0, 0, 1.5, -2.25, 5);
    // The seventh decimal is lost in the record: 1.0000004 is written as 1.000000.
    CAD point = make_cad(4, CAD_POINT, 2, 255, 1.0000004, -3, 0, 0, 0, 0, 0);
    ELLIPSE el{};
    el.Layer = 3;
    el.Color = 0x123456;
    el.Style = 1;
    el.CX = 1;
    el.CY = 2;
    el.DX = 10;
    el.DY = 0;
    el.K = 0.5;
    el.SA = 0;
    el.EA = 360;
    POLYLINE pl;
    init_polyline(&pl);
    pl.layer = 5;
    pl.color = 0xABCDEF;
    pl.style = 1;
    pl.code = POLYLINE_SPLINE;
    pl.split = 7;
    pl.pitch = 0.05;
    pl.flags = 1;
    // vertex_num is not set after these additions, yet the last header field must be 3, the length
    // of the list. The first y is -0.0, which is why the expected text has -0.000000.
    for (double x : {0.0, 1.5, 3.0}) {
        VERTEX v{0, x, -x};
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    DIMENSION d;
    init_dimension(&d);
    d.Layer = 6;
    // A double quote inside a quoted field would end it early, so the writer puts 10' in the
    // record and reports the change.
    std::snprintf(d.Text, sizeof d.Text, "%s", "10\"");
    std::snprintf(d.UpperText, sizeof d.UpperText, "%s", "+0.1");
    d.FontType = 1;
    d.FontHeight = 3.5f;
    d.FontSpace = 0.5f;
    d.Angle = 90;
    d.SearchPointX = 5;
    d.SearchPointY = 6;
    d.HorizontalAlign = 1;
    d.VerticalAlign = 2;
    // Any arrays the record holds are released before AssistLine is overwritten, or their memory
    // would be lost.
    d.free_arrays();
    // index is the length of AssistLine; it is written as the last header field and tells how many
    // ASSISTLINE records follow.
    d.index = 1;
    d.AssistLine = static_cast<ASSISTLINE *>(std::malloc(sizeof(ASSISTLINE)));
    d.AssistLine[0] = ASSISTLINE{1, 0, 0, 10, 0, 0, 0, 0};
    // A bare position has no attributes of its own, so its POINT record takes these: layer 7,
    // colour 255 and style 2.
    NowLayer = 7;
    NowColor = 0x0000FF;
    NowStyle = 2;

    struct Case {
        SELECT e;
        const char *want;
        const char *said;
    };
    // Colours are written in decimal, so 0xFF0000 becomes 16711680. A reversed entry gives the
    // same record as a normal one, and a null data pointer gives a message and no record.
    const Case cases[] = {
        {{SEL_CAD, 0, 0, &line}, "LINE,1,16777215,1,0.000000,0.000000,10.000000,0.000000\n", ""},
        {{SEL_CAD_REVERSED, 0, 0, &line},
         "LINE,1,16777215,1,0.000000,0.000000,10.000000,0.000000\n", ""},
        {{SEL_CAD, 0, 0, &arc},
         "ARC,2,16711680,3,0.000000,0.000000,10.000000,10.000000,0.000000,0.000000,10.000000\n", ""},
        {{SEL_CAD, 0, 0, &circle}, "CIRCLE,0,65280,0,1.500000,-2.250000,5.000000\n", ""},
        {{SEL_CAD, 0, 0, &point}, "POINT,4,255,2,1.000000,-3.000000\n", ""},
        {{SEL_POSITION, 5, 5, nullptr}, "POINT,7,255,2,5.000000,5.000000\n", ""},
        {{SEL_ELLIPSE, 0, 0, &el},
         "ELLIPSE,3,1193046,1,1.000000,2.000000,10.000000,0.000000,0.500000,0.000000,360.000000\n",
         ""},
        {{SEL_POLYLINE, 0, 0, &pl},
         "POLYLINE,5,11259375,1,16,7,0.050000,1,3\n  VERTEX,0.000000,-0.000000\n"
         "  VERTEX,1.500000,-1.500000\n  VERTEX,3.000000,-3.000000\n",
         ""},
        {{SEL_DIMENSION, 0, 0, &d},
         "DIMENSION,6,\"10'\",\"+0.1\",\"\",1,3.500000,0.500000,90.000000,5.000000,6.000000,1,2,1\n"
         "  ASSISTLINE,1,0.000000,0.000000,10.000000,0.000000,0.000000,0.000000,0.000000\n",
         "double quote"},
        {{SEL_CAD, 0, 0, nullptr}, "", "CAD Data is NULL !\n"},
        {{SEL_DIMENSION, 0, 0, nullptr}, "", "Dimension Data is NULL !\n"},
        {{SEL_POLYLINE, 0, 0, nullptr}, "", "PolyLine Data is NULL !\n"},
        {{SEL_ELLIPSE, 0, 0, nullptr}, "", "ELLIPSE Data is NULL !\n"},
    };
    // German number format uses a decimal comma, which would split 1.5 into two fields of a
    // comma-separated record. The writers must therefore give the same text under both locales;
    // one that is not installed is skipped.
    for (const char *loc : {"C", "de_DE.UTF-8"}) {
        if (setlocale(LC_ALL, loc) == nullptr) continue;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.want);
            EXPECT_EQ(written(c.e), c.want);
            EXPECT_NE(last_said.find(c.said), std::string::npos) << last_said;
        }
    }
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    setlocale(LC_ALL, "C");
}

TEST_F(Ops, SelectionSections) {
    CAD line = make_cad(1, CAD_LINE, 1, 0xFFFFFF, 0, 0, 10, 0, 0, 0, 0);
    NowLayer = 2;
    NowColor = 7;
    NowStyle = 1;
    OPS_STEP one{OPS_SELECT_ONE, 130, 0, "SPOT", "Pick"};
    OPS_STEP many{OPS_SELECT_MANY, 2, 1, "ALL", "Pick"};
    const std::string p = dir() + "/s.txt";
    for (const char *loc : {"C", "de_DE.UTF-8"}) {
        if (setlocale(LC_ALL, loc) == nullptr) continue;
        // The second pass would otherwise start with the two entries left by the first.
        select_list_all_free();
        SELECT free_point{SEL_POSITION, 5, -5.5, nullptr};
        select_list_add_last(&free_point);
        FILE *fp = std::fopen(p.c_str(), "w");
        ASSERT_TRUE(ops_select_section_write(fp, &one));
        std::fclose(fp);
        // For SELECT ONE the END line repeats the picked position, here 5 and -5.5; for SELECT
        // MANY below it stands alone.
        EXPECT_EQ(read_text(p), "START,\"SPOT\"\nPOINT,2,7,1,5.000000,-5.500000\nEND,5.000000,-5.500000\n");
        SELECT l{SEL_CAD, 1, 0, &line};
        select_list_add_last(&l);
        fp = std::fopen(p.c_str(), "w");
        ASSERT_TRUE(ops_select_section_write(fp, &many));
        std::fclose(fp);
        EXPECT_EQ(read_text(p),
                  "START,\"ALL\"\nPOINT,2,7,1,5.000000,-5.500000\n"
                  "LINE,1,16777215,1,0.000000,0.000000,10.000000,0.000000\nEND\n");
    }
    setlocale(LC_ALL, "C");
    // The last entry points at the local line, so the global list is emptied before that object
    // goes away.
    select_list_all_free();
}

TEST_F(Ops, LayerBlock) {
    NowLayer = 2;
    NowColor = 0xFF0000;
    NowStyle = 3;
    Layer[1].display = 0;
    Layer[255].display = 0;
    ASSERT_EQ(ops_select_output_info(&outside_process), 1);
    // The 256 layers are written as four rows of 64 digits, so layer n stands in row n / 64,
    // column n % 64. A visible layer is '1' and a hidden one '0'.
    std::string rows = std::string(64, '1');
    rows[1] = '0';
    // The current layer, NowLayer = 2, is marked '5' instead of '1'.
    rows[2] = '5';
    // Layer 255 is the last digit of the last row: 3 * 64 + 63 = 255.
    std::string last = std::string(63, '1') + "0";
    EXPECT_EQ(read_text(ops_temp_path()), "NOW_LAYER,2\nNOW_COLOR,16711680\nNOW_STYLE,3\nLAYER_INFO\n" +
                                              rows + "\n" + std::string(64, '1') + "\n" +
                                              std::string(64, '1') + "\n" + last + "\n");
    // No configuration folder: the file does not open.
    std::snprintf(dravik_user.ConfigPath, sizeof dravik_user.ConfigPath, "%s/none", dir().c_str());
    diag_capture_begin();
    EXPECT_EQ(ops_select_output_info(&outside_process), 0);
    EXPECT_NE(diag_capture_end().find("could not opened"), std::string::npos);
}

TEST_F(Ops, ReplyKinds) {
    std::string said;
    ASSERT_EQ(reply("START\n"
                    "POINT,1,0x00ff00,1,1.5,2.5\n"
                    "LINE,1,255,2,0,0,10,0\n"
                    "ARC,2,16711680,3,0,0,10,10,0,0,10\n"
                    "CIRCLE,2,0xff0000,1,0,0,5\n"
                    "ELLIPSE,3,0,1,0,0,10,0,0.5,0,360\n"
                    "ELLIPSE,3,0,1,0,0,10,0,0.5,0,180\n"
                    "DIMENSION,4,\"12.5\",\"\",\"\",0,3.5,0.5,0,1,2,1,2,2\n"
                    "  ASSISTLINE,1,0,0,10,0,0,0,0\n"
                    "  ASSISTLINE,2,0,0,0,5,0,0,0\n"
                    "POLYLINE,5,0,1,17,7,0.05,1,3\n"
                    "  VERTEX,0,0\n  VERTEX,1,1\n  VERTEX,2,0\n"
                    "END\nEOF\n",
                    &said),
              1);
    EXPECT_EQ(said, "");
    // POINT, LINE, ARC and CIRCLE share this list; the other kinds have lists of their own.
    ASSERT_EQ(cad_list_num(&cad_list_info), 4);
    const CAD *c = static_cast<CAD *>(cad_list_info.head->data);  // added at the head
    EXPECT_EQ(c->Code, CAD_CIRCLE);
    EXPECT_EQ(c->Layer, 2);
    EXPECT_EQ(c->Color, 0xFF0000);
    EXPECT_EQ(c->R, 5);
    // Additions go in at the head, so the tail holds the first record of the reply, the POINT.
    const CAD *p = static_cast<CAD *>(cad_list_info.tail->data);
    EXPECT_EQ(p->Code, CAD_POINT);
    EXPECT_EQ(p->Color, 0x00FF00);
    EXPECT_EQ(p->SX, 1.5);
    ASSERT_EQ(ellipse_list_num(&ellipse_list_info), 2);
    // The record has no code field, so the reader derives it from the angles: 0 to 180 gives 1,
    // and the full 0 to 360 gives 0.
    EXPECT_EQ(static_cast<ELLIPSE *>(ellipse_list_info.head->data)->Code, 1);
    EXPECT_EQ(static_cast<ELLIPSE *>(ellipse_list_info.tail->data)->Code, 0);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 1);
    const DIMENSION *d = static_cast<DIMENSION *>(dimension_list_info.head->data);
    EXPECT_STREQ(d->Text, "12.5");
    EXPECT_EQ(d->index, 2);
    // Index 1 is the second ASSISTLINE record, whose line runs from 0,0 to 0,5.
    EXPECT_EQ(d->AssistLine[1].ey, 5);
    EXPECT_EQ(d->Stroke, nullptr);
    ASSERT_EQ(polyline_list_num(&polyline_list_info), 1);
    const POLYLINE *pl = static_cast<POLYLINE *>(polyline_list_info.head->data);
    EXPECT_EQ(pl->code, 17);
    EXPECT_EQ(pl->vertex_num, 3);
    // The stored count and the real length of the list must agree.
    EXPECT_EQ(cad_list_num(const_cast<LIST_INFO *>(&pl->vertex_list_info)), 3);
    // One section, one undo step.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 0);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
}

// Each START to END block is one undo step, and the noise line between the blocks is ignored. The
// first Undo removes both lines, the second the circle, and the third finds nothing.
TEST_F(Ops, TwoSectionsAreTwoUndoSteps) {
    std::string said;
    ASSERT_EQ(reply("START\nCIRCLE,2,0xff0000,1,0,0,5\nEND\nnoise\nSTART\nLINE,1,0,1,0,0,1,1\n"
                    "LINE,1,0,1,0,0,2,2\nEND\nEOF\n",
                    &said),
              1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    EXPECT_EQ(Undo(), 0);
}

TEST_F(Ops, BadRecordsAreDropped) {
    struct Case {
        const char *record;
        const char *said;
    };
    // The rows probe the limits from outside: layers 256 and -1, a colour above 0xFFFFFF, split 0
    // and 1001, pitch 0 and 1.5, ellipse ratio 0 and 1.5, and radius 0. Numbers that are nan, inf
    // or overflow, such as 1e999, are refused too.
    const Case cases[] = {
        {"POINT,1,0,1,1", "OPS POINT Format Error ! (line 3)"},
        {"LINE,256,0,1,0,0,1,1", "OPS LINE Format Error ! (line 3)"},
        {"LINE,-1,0,1,0,0,1,1", "OPS LINE Format Error !"},
        {"LINE,1,0,7,0,0,1,1", "OPS LINE Format Error !"},
        {"LINE,1,0x1000000,1,0,0,1,1", "OPS LINE Format Error !"},
        {"LINE,1,0,1,nan,0,1,1", "OPS LINE Format Error !"},
        {"LINE,1,0,1,0,inf,1,1", "OPS LINE Format Error !"},
        {"LINE,1,0,1,0,0,1e999,1", "OPS LINE Format Error !"},
        {"CIRCLE,1,0,1,0,0,0", "OPS CIRCLE Format Error !"},
        {"CIRCLE,1,0,1,0,0,-1", "OPS CIRCLE Format Error !"},
        {"ARC,1,0,1,0,0,0,1,0,0,1", "OPS ARC Format Error !"},
        {"ELLIPSE,1,0,1,0,0,0,0,0.5,0,360", "OPS ELLIPSE Format Error !"},
        {"ELLIPSE,1,0,1,0,0,1,0,0,0,360", "OPS ELLIPSE Format Error !"},
        {"ELLIPSE,1,0,1,0,0,1,0,1.5,0,360", "OPS ELLIPSE Format Error !"},
        {"POLYLINE,1,0,1,12,7,0.05,0,0", "OPS POLYLINE Format Error !"},
        {"POLYLINE,1,0,1,8,0,0.05,0,0", "OPS POLYLINE Format Error !"},
        {"POLYLINE,1,0,1,8,1001,0.05,0,0", "OPS POLYLINE Format Error !"},
        {"POLYLINE,1,0,1,8,7,0,0,0", "OPS POLYLINE Format Error !"},
        {"POLYLINE,1,0,1,8,7,1.5,0,0", "OPS POLYLINE Format Error !"},
        {"POLYLINE,1,0,1,8,7,0.05,0,-1", "OPS POLYLINE Format Error !"},
        {"POLYLINE,1,0,1,8,7,0.05,0,5\n  VERTEX,0,0", "OPS VERTEX Format Error !"},
        {"POLYLINE,1,0,1,8,7,0.05,0,1\n  VERTEX,0", "OPS VERTEX Format Error !"},
        {"POLYLINE,1,0,1,8,7,0.05,0,1\n  VERTEX,0,nan", "OPS VERTEX Format Error !"},
        {"DIMENSION,1,\"a\",\"\",\"\",0,3.5,0.5,0,1,2,1,2", "OPS DIMENSION Format Error !"},
        {"DIMENSION,1,\"a\",\"\",\"\",0,3.5,0.5,0,1,2,1,2,-1", "OPS DIMENSION Format Error !"},
        {"DIMENSION,1,\"a\",\"\",\"\",0,3.5,0.5,0,1,2,1,2,1\n  ASSISTLINE,1,0",
         "OPS ASSISTLINE Format Error !"},
        {"DIMENSION,1,\"a\",\"\",\"\",0,3.5,0.5,0,1,2,1,2,3\n  ASSISTLINE,1,0,0,1,0,0,0,0",
         "OPS ASSISTLINE Format Error !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        // Replies add to the drawing, so each row needs an empty one for its counts to hold.
        clear_drawing();
        undo_list_all_free();
        std::string said;
        EXPECT_EQ(reply(std::string("START\nPOINT,1,0,1,0,0\n") + c.record +
                            "\nPOINT,1,0,1,9,9\nEND\nEOF\n",
                        &said),
                  1);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The good records around it go in.
        EXPECT_EQ(cad_list_num(&cad_list_info), 2);
        // A header whose VERTEX or ASSISTLINE records are bad or too few must leave no half-built
        // object. With 5 vertices announced and one given, the POINT that comes instead still
        // counts as a record of its own.
        EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
        EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
        EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 0);
    }
    // A line over the reader's limit is consumed whole and dropped.
    clear_drawing();
    std::string said;
    // The remainder of the long line must not be taken for further lines, and the POINT after it
    // has to be read as usual.
    EXPECT_EQ(reply("START\nLINE,1,0,1,0,0,1," + std::string(100000, '1') +
                        "\nPOINT,1,0,1,9,9\nEND\nEOF\n",
                    &said),
              1);
    EXPECT_NE(said.find("(line 2)"), std::string::npos) << said;
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    // Texts longer than their fields are cut.
    clear_drawing();
    EXPECT_EQ(reply("START\nDIMENSION,1,\"" + std::string(300, 'x') + "\",\"" +
                        std::string(40, 'u') + "\",\"\",0,3.5,0.5,0,1,2,1,2,0\nEND\nEOF\n",
                    &said),
              1);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 1);
    const DIMENSION *d = static_cast<DIMENSION *>(dimension_list_info.head->data);
    // The fields keep room for the terminator: 300 characters become 255, and 40 become 19 in
    // UpperText.
    EXPECT_EQ(std::string(d->Text), std::string(255, 'x'));
    EXPECT_EQ(std::string(d->UpperText), std::string(19, 'u'));
}

TEST_F(Ops, ReplyEndings) {
    struct Case {
        const char *text;
        int result;
        const char *said;
        int added;
        int boxes;
    };
    // Only a reply that reaches its EOF line returns 1, but objects from earlier records stay even
    // when the result is 0. ERROR shows a box and stops the reading, so the section after it adds
    // nothing. In the last row END cuts the vertex list short yet still closes the section, so the
    // POINT after it is ignored.
    const Case cases[] = {
        {"", 0, "ops File Data Read Error\n", 0, 0},
        {"START\nPOINT,1,0,1,0,0\nEND\n", 0, "ops File Data Read Error\n", 1, 0},
        {"START\nPOINT,1,0,1,0,0\n", 0, "ops File Data Read Error (START SECTION)\n", 1, 0},
        {"START\nPOINT,1,0,1,0,0\nEND\nERROR,Tool failed\nSTART\nPOINT,1,0,1,0,0\nEND\nEOF\n", 0,
         "", 1, 1},
        {"ERROR,a,b\nEOF\n", 0, "[Input File] ERROR Format Error !\n", 0, 0},
        {"POINT,1,0,1,0,0\nEOF\n", 1, "", 0, 0},
        {"START\nPOLYLINE,1,0,1,8,7,0.05,0,9\n  VERTEX,0,0\nEND\nPOINT,1,0,1,0,0\nEOF\n", 1,
         "OPS VERTEX Format Error !", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        clear_drawing();
        // Boxes collect across rows, so the one from the ERROR row would be counted again in the
        // rows after it.
        g_boxes.clear();
        std::string said;
        EXPECT_EQ(reply(c.text, &said), c.result);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(cad_list_num(&cad_list_info), c.added);
        EXPECT_EQ(static_cast<int>(g_boxes.size()), c.boxes);
        if (c.boxes == 1) {
            EXPECT_EQ(g_boxes[0].title, "Outside Process");
            EXPECT_EQ(g_boxes[0].line1, "ERROE");
            EXPECT_EQ(g_boxes[0].line2, "Tool failed");
        }
    }
}

TEST_F(Ops, SelectionWrittenAndReadBack) {
    // Seven decimals are more than the record keeps: 0.1234567 is written as 0.123457, which is
    // off by 3e-7.
    CAD line = make_cad(1, CAD_LINE, 1, 0xFFFFFF, 0.1234567, 0, 10, -3.25, 0, 0, 0);
    CAD arc = make_cad(2, CAD_ARC, 3, 0xFF0000, 10, 0, 0, 10, 0, 0, 10);
    POLYLINE pl;
    init_polyline(&pl);
    pl.layer = 5;
    pl.color = 0xABCDEF;
    pl.style = 1;
    pl.code = POLYLINE_BSPLINE;
    pl.split = 12;
    pl.pitch = 0.25;
    pl.flags = 0;
    for (double x : {0.0, 1.5, 3.0, 7.125}) {
        VERTEX v{0, x, x * x};
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    pl.vertex_num = 4;
    ELLIPSE el{};
    // The values run Code, Layer, Color, Style, then centre, axis, ratio and the two angles. Code
    // is not written out; the reader has to find 1 again from the sweep of 10 to 200.
    el = ELLIPSE{1, 3, 0x10, 2, 1, 2, 3, 4, 0.25, 10, 200};
    // written() returns bare records, so the section and end marks the reader needs are added by
    // hand.
    std::string out = "START\n";
    for (SELECT e : {SELECT{SEL_CAD, 0, 0, &line}, SELECT{SEL_CAD, 0, 0, &arc},
                     SELECT{SEL_POLYLINE, 0, 0, &pl}, SELECT{SEL_ELLIPSE, 0, 0, &el}})
        out += written(e);
    out += "END\nEOF\n";
    std::string said;
    ASSERT_EQ(reply(out, &said), 1);
    ASSERT_EQ(cad_list_num(&cad_list_info), 2);
    // Six decimals round by at most half a unit in the last place, which is 5e-7.
    auto near = [](double a, double b) { return std::fabs(a - b) < 5e-7; };
    const CAD *l = static_cast<CAD *>(cad_list_info.tail->data);
    const CAD *a = static_cast<CAD *>(cad_list_info.head->data);
    EXPECT_TRUE(near(l->SX, line.SX) && near(l->EY, line.EY) && l->Color == line.Color &&
                l->Layer == 1 && l->Style == 1);
    EXPECT_TRUE(near(a->CX, 0) && near(a->R, 10) && near(a->SX, 10) && a->Style == 3);
    const POLYLINE *q = static_cast<POLYLINE *>(polyline_list_info.head->data);
    EXPECT_EQ(q->layer, pl.layer);
    EXPECT_EQ(q->color, pl.color);
    EXPECT_EQ(q->style, pl.style);
    EXPECT_EQ(q->code, pl.code);
    EXPECT_EQ(q->split, pl.split);
    // 0.25 survives six decimals unchanged, so an exact comparison holds here.
    EXPECT_EQ(q->pitch, pl.pitch);
    EXPECT_EQ(q->flags, pl.flags);
    CAD_LIST *v1 = pl.vertex_list_info.head, *v2 = q->vertex_list_info.head;
    for (; v1 != nullptr && v2 != nullptr; v1 = v1->next, v2 = v2->next) {
        EXPECT_TRUE(near(static_cast<VERTEX *>(v1->data)->x, static_cast<VERTEX *>(v2->data)->x));
        EXPECT_TRUE(near(static_cast<VERTEX *>(v1->data)->y, static_cast<VERTEX *>(v2->data)->y));
    }
    // The loop stops at the end of the shorter list; both pointers being null proves that the
    // lengths are equal.
    EXPECT_TRUE(v1 == nullptr && v2 == nullptr);
    const ELLIPSE *e = static_cast<ELLIPSE *>(ellipse_list_info.head->data);
    EXPECT_EQ(e->Code, 1);
    EXPECT_TRUE(near(e->K, 0.25) && near(e->EA, 200) && e->Color == 0x10 && e->Layer == 3);
}

}  // namespace
