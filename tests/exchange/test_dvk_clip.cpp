// Clip file (Cut/Copy/Paste) and the native part insert.
#include "database/config.h"
#include "database/diag.h"
#include "dvk_fixture.h"

namespace {

// Adds the clip file's path and a way to pick items. select appends, so the order of the calls is
// the picking order, and it stores the bare pointer, so the item must outlive the selection's use.
class DvkClip : public DvkTest {
  protected:
    std::string clip_path() {
        char p[512];
        EXPECT_EQ(ClipFilePath(p, sizeof p), 1);
        return p;
    }
    void select(int kind, void *data) {
        SELECT s{kind, 0, 0, data};
        select_list_add_last(&s);
    }
};

// index counts the AssistLine entries, so the two are changed together. The array is heap memory
// behind a plain pointer, and copying the struct copies the pointer and not the line.
DIMENSION sample_dimension() {
    DIMENSION d;
    init_dimension(&d);
    d.Layer = 3;
    d.Type = DIM_X;
    std::strcpy(d.Text, "25");
    d.FontHeight = 3.2f;
    d.StartPoint = 12;
    d.index = 1;
    d.AssistLine = static_cast<ASSISTLINE *>(calloc(1, sizeof(ASSISTLINE)));
    d.AssistLine[0] = {1, 0, 0, 25, 0, 0, 0, 0};
    return d;
}

TEST_F(DvkClip, ExactClipFileInSelectionOrder) {
    clear_drawing();
    CAD a = make_cad(1, CAD_LINE, 1, 0xFF0000, 0, 0, 10, 0, 0, 0, 0);
    CAD b = make_cad(2, CAD_CIRCLE, 2, 0x0000FF, 0, 0, 0, 0, 1, 1, 5);
    CAD_LIST *na = cad_list_add_last(&a, &cad_list_info);
    CAD_LIST *nb = cad_list_add_last(&b, &cad_list_info);
    DIMENSION d = sample_dimension();
    CAD_LIST *nd = dimension_list_add_last(&d, &dimension_list_info);
    ELLIPSE e;
    init_ellipse(&e);
    e.Color = 0x00FF00;
    CAD_LIST *ne = ellipse_list_add_last(&e, &ellipse_list_info);
    POLYLINE p;
    init_polyline(&p);
    VERTEX v{0, 1, 2};
    vertex_list_add_last(&v, &p.vertex_list_info);
    CAD_LIST *np = polyline_list_add_last(&p, &polyline_list_info);
    // Picking order: the circle first; a position entry is not written.
    select(SEL_ELLIPSE, ne->data);
    // The reversed kind leaves no trace in the file: the circle's record has the same form as that
    // of a plain pick.
    select(SEL_CAD_REVERSED, nb->data);
    // This entry has no data, so the writer has to tell it by its kind before it follows the
    // pointer.
    select(SEL_POSITION, nullptr);
    select(SEL_DIMENSION, nd->data);
    select(SEL_CAD, na->data);
    select(SEL_POLYLINE, np->data);
    ASSERT_EQ(WriteClipFile(), 1);
    EXPECT_EQ(select_list_num(), 6);
    // Picking order counts within a section, so the circle stands before the line, while the
    // sections do not follow it: the ellipse was picked first and comes last. Colours are written
    // with the outer bytes exchanged, so 0xFF0000 becomes 0xff and 0x00FF00 stays. The float 3.2
    // is written with nine digits, giving 3.20000005.
    EXPECT_EQ(read_text(clip_path()),
              "TRACE (Layer, Code, Style, Color, SX, SY, EX, EY, CX, CY, R, \xcd\xbd\xc8\xf7)\n"
              "2,4,2,0xff0000,0,0,0,0,1,1,5,0\n"
              "1,1,1,0xff,0,0,10,0,0,0,0,0\n"
              "TRACE END\n"
              "DIMENSION\n"
              "3,2,10,\"25\",\"\",\"\",1,3.20000005,0.71111113,0,0,0,12,1\n"
              "  1,0,0,25,0,0,0,0\n"
              "DIMENSION END\n"
              "POLYLINE\n"
              "0,1,1,0xffffff,7,0.05,0,1\n"
              "  1,2\n"
              "POLYLINE END\n"
              "ELLIPSE (Layer, Code, Style, Color, CX, CY, DX, DY, K, SA, EA)\n"
              "0,0,0,0xff00,0,0,0,0,360,0,360\n"
              "ELLIPSE END\n"
              "EOF\n");

    // A stale entry: a box, result 0, the old clip file kept.
    std::string old = read_text(clip_path());
    // gone belongs to no list, so the writer must refuse the whole selection, along with the valid
    // entries before it, and leave the old file unchanged to the byte.
    CAD gone = make_cad(1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0);
    select(SEL_CAD, &gone);
    EXPECT_EQ(WriteClipFile(), 0);
    EXPECT_EQ(read_text(clip_path()), old);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].title, "Dravik ERROR");
}

TEST_F(DvkClip, CopyThenPasteIsOneUndoStepOnTheCurrentLayer) {
    clear_drawing();
    CAD a = make_cad(1, CAD_LINE, 1, 0xFF0000, 0, 0, 10, 0, 0, 0, 0);
    CAD_LIST *na = cad_list_add_last(&a, &cad_list_info);
    DIMENSION d = sample_dimension();
    CAD_LIST *nd = dimension_list_add_last(&d, &dimension_list_info);
    select(SEL_CAD, na->data);
    select(SEL_DIMENSION, nd->data);
    ASSERT_EQ(WriteClipFile(), 1);
    select_list_all_free();
    // Layer 9 differs from the layers 1 and 3 in the clip file, so the pasted items show that the
    // current layer replaces the stored one.
    NowLayer = 9;
    int step = Undo_index;
    ASSERT_EQ(ReadClipFile(), 1);
    EXPECT_EQ(Undo_index, step + 1);
    ASSERT_EQ(cad_list_num(&cad_list_info), 2);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 2);
    const CAD &pasted = *static_cast<const CAD *>(cad_list_info.head->data);
    EXPECT_EQ(pasted.Layer, 9);
    EXPECT_EQ(pasted.Color, 0xFF0000);
    EXPECT_EQ(pasted.EX, 10);
    const DIMENSION &pd = *static_cast<const DIMENSION *>(dimension_list_info.head->data);
    EXPECT_EQ(pd.Layer, 9);
    EXPECT_EQ(pd.VerticalAlign, 4);
    EXPECT_EQ(pd.HorizontalAlign, 2);
    // The clip record holds no colour for a dimension, so this value is filled in on reading.
    EXPECT_EQ(pd.Color, dravik_color.DimensionColor);
    ASSERT_EQ(pd.index, 1);
    EXPECT_EQ(pd.AssistLine[0].ex, 25);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 1);
}

TEST_F(DvkClip, BrokenOrMissingClipAddsNothing) {
    clear_drawing();
    std::string clip = clip_path();
    // Missing.
    EXPECT_EQ(ReadClipFile(), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].title, "Dravik ERROR");
    EXPECT_EQ(g_boxes[0].line1, "The file could not be opened. [" + clip + "]\n");
    // Where box is null, the read fails without a message. In the "no EOF" case the TRACE section
    // is complete, yet its line is not added, so the entities count only once the EOF line is
    // reached. The dimension announces two assist lines and the polyline five vertices, but one
    // follows in each.
    struct Case {
        const char *name;
        std::string text;
        const char *box;  // null: none
    } cases[] = {
        {"cut in TRACE", "TRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\n", nullptr},
        {"no EOF", "TRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\nTRACE END\n", nullptr},
        {"dimension cut", "TRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\nTRACE END\nDIMENSION\n"
                          "1,2,10,\"\",\"\",\"\",1,3,0,0,0,0,0,2\n  1,0,0,0,0,0,0,0\n",
         "Clip File Read Error.  (Dimension Data)"},
        {"polyline cut", "POLYLINE\n1,8,1,0xff,7,0.05,0,5\n  1,1\n", "Clip File Read Error.  (PolyLine Data)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write_text(clip, c.text);
        g_boxes.clear();
        // The step is taken anew for each case; a failed read must leave Undo_index where it was,
        // or the next Undo would be spent on nothing.
        int step = Undo_index;
        EXPECT_EQ(ReadClipFile(), 0);
        EXPECT_EQ(cad_list_num(&cad_list_info), 0);
        EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
        EXPECT_EQ(Undo_index, step);
        if (c.box) {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0].line1, c.box);
        } else {
            EXPECT_TRUE(g_boxes.empty());
        }
    }
    // An empty paste opens no undo step.
    write_text(clip, "TRACE (x)\nTRACE END\nEOF\n");
    int step = Undo_index;
    EXPECT_EQ(ReadClipFile(), 1);
    EXPECT_EQ(Undo_index, step);
}

TEST_F(DvkClip, PartInsert) {
    clear_drawing();
    // The part names layer 9 as current and puts its entities on 1 and 2; the results must be on
    // 4.
    NowLayer = 4;
    std::string part = file("part.dvk",
                            "TABLES\nCompanyName\n Ver 1.0\nVer\n 4.0\nNow Color,Style,Layer\n 0xff,2,9\n"
                            "LAYER\n0\n0\n0\n0\nTABLES END\n"
                            "TRACE (x)\n1,4,1,0xff,0,0,0,0,1,1,5,0\n2,1,1,0xff0000,1,2,3,4,0,0,0,0\nTRACE END\n"
                            "DIMENSION\n1,2,10,\"a\",\"\",\"\",1,3,0,0,5,6,0,1\n  1,1,2,3,4,5,6,7\nDIMENSION END\n"
                            "ELLIPSE (x)\n1,0,1,0xff,0,0,1,0,1,0,360\nELLIPSE END\n"
                            "POLYLINE\n1,8,1,0xff,7,0.05,0,1\n  1,2\nPOLYLINE END\nEOF\n");
    std::string layers_before = drawing_text().substr(0, drawing_text().find("TABLES END"));
    int step = Undo_index;
    // The offset (10, 20) is added to coordinates and not to lengths: the circle's centre (1,1)
    // goes to (11,21) with R still 5, and the line (1,2)-(3,4) goes to (11,22)-(13,24).
    ASSERT_EQ(ReadPartsFileNameGet(part.c_str(), 10, 20), 1);
    EXPECT_EQ(Undo_index, step + 1);
    // Nothing of the part's tables is applied.
    EXPECT_EQ(drawing_text().substr(0, drawing_text().find("TABLES END")), layers_before);
    // The part holds one ellipse and one polyline in complete sections, so the zeros show that a
    // part insert leaves both kinds out.
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 0);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
    ASSERT_EQ(cad_list_num(&cad_list_info), 2);
    // The last record read stands at the head.
    const CAD &line = *static_cast<const CAD *>(cad_list_info.head->data);
    const CAD &circle = *static_cast<const CAD *>(cad_list_info.tail->data);
    EXPECT_EQ(circle.Code, CAD_CIRCLE);
    EXPECT_EQ(circle.CX, 11);
    EXPECT_EQ(circle.CY, 21);
    EXPECT_EQ(circle.R, 5);
    EXPECT_EQ(circle.Layer, 4);
    EXPECT_EQ(circle.Color, 0xFF0000);
    EXPECT_EQ(line.SX, 11);
    EXPECT_EQ(line.SY, 22);
    EXPECT_EQ(line.EX, 13);
    EXPECT_EQ(line.EY, 24);
    const DIMENSION &d = *static_cast<const DIMENSION *>(dimension_list_info.head->data);
    EXPECT_EQ(d.Layer, 4);
    EXPECT_EQ(d.SearchPointX, 15);
    EXPECT_EQ(d.SearchPointY, 26);
    const ASSISTLINE &a = d.AssistLine[0];
    EXPECT_EQ(a.sx, 11);
    EXPECT_EQ(a.sy, 22);
    EXPECT_EQ(a.ex, 13);
    EXPECT_EQ(a.ey, 24);
    EXPECT_EQ(a.cx, 15);
    EXPECT_EQ(a.cy, 26);
    EXPECT_EQ(a.r, 7);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);

    // Version 0: the 16-colour table.
    std::string v0 = file("v0.dvk", "TRACE (x)\n1,1,1,12,0,0,1,1,0,0,0,0\nTRACE END\nEOF\n");
    ASSERT_EQ(ReadPartsFileNameGet(v0.c_str(), 0, 0), 1);
    // The file has no TABLES section and so no Ver line; its colour 12 is looked up as an index
    // and gives 0xFF0000.
    EXPECT_EQ(static_cast<const CAD *>(cad_list_info.head->data)->Color, 0xFF0000);
}

TEST_F(DvkClip, PartFailuresAddNothing) {
    clear_drawing();
    // EOF is present in four of the five cases, so its presence alone does not make a part valid.
    // The dimension announces three assist lines and meets EOF after the first; the newer file is
    // complete and is refused for its version 6.0 alone.
    struct Case {
        const char *name;
        std::string text;
        const char *box;
    } cases[] = {
        {"no EOF", "TRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\nTRACE END\n",
         "It thinks that a file is broken. ["},
        {"cut in TRACE", "TRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\nEOF\n", nullptr},
        {"cut in TABLES", "TABLES\nVer\n 4.0\nEOF\n", nullptr},
        {"dimension cut", "TABLES\nVer\n 4.0\nTABLES END\nTRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\n"
                          "TRACE END\nDIMENSION\n1,2,10,\"\",\"\",\"\",1,3,0,0,0,0,0,3\n  1,0,0,0,0,0,0,0\nEOF\n",
         "File Read Error.  (Dimension Data)"},
        {"newer", "TABLES\nVer\n 6.0\nTABLES END\nTRACE (x)\n1,1,1,0xff,0,0,1,1,0,0,0,0\nTRACE END\nEOF\n",
         "The file is of a newer format. ["},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = file("bad.dvk", c.text);
        g_boxes.clear();
        int step = Undo_index;
        diag_capture_begin();
        EXPECT_EQ(ReadPartsFileNameGet(p.c_str(), 1, 1), 0);
        diag_capture_end();
        EXPECT_EQ(cad_list_num(&cad_list_info), 0);
        EXPECT_EQ(Undo_index, step);
        if (c.box) {
            ASSERT_EQ(g_boxes.size(), 1u);
            // rfind with position 0 can match only at the start, so this is a prefix test; two of
            // the messages go on after the bracket.
            EXPECT_EQ(g_boxes[0].line1.rfind(c.box, 0), 0u) << g_boxes[0].line1;
        } else {
            EXPECT_TRUE(g_boxes.empty());
        }
    }
}

}  // namespace
