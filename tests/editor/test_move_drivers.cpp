/*
 * Runs the editor's move, turn, mirror, scale and grid commands on small drawings and compares the
 * outcome as text. The describe functions turn a record into a short string, lists() joins those
 * for the whole drawing and selection() for what the selection entries point to. A test adds
 * records, selects them, calls a driver, then reads both texts and steps through Undo and Redo.
 * The record lists, the selection and the undo journal are global, so tests empty them between
 * cases, and selection entries are dropped before an Undo that may remove the records they point
 * to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "database/undo.h"
#include "display/dimension_draw.h"
#include "editor/commands/move.h"
#include "tests/editor/editor_fixture.h"

namespace {

// Ten significant digits hide ordinary rounding (0.30000000000000004 prints as 0.3), but a tiny
// remainder such as 6e-17 still prints as itself. An expected "0" therefore needs an exact zero,
// of either sign.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v == 0 ? 0.0 : v);  // no "-0"
    return b;
}
std::string pt(double x, double y) {
    return num(x) + "," + num(y);
}

// The leading letter keeps kinds apart, so a point and a circle at one place never give equal
// text. Layer and colour are not part of it.
std::string describe_cad(const CAD *c) {
    switch (c->Code) {
        case CAD_POINT:
            return "P" + pt(c->SX, c->SY);
        case CAD_LINE:
            return "L" + pt(c->SX, c->SY) + ">" + pt(c->EX, c->EY);
        case CAD_ARC:
            return "A" + pt(c->CX, c->CY) + "r" + num(c->R) + ":" + pt(c->SX, c->SY) + ">" +
                   pt(c->EX, c->EY);
        // Circles land here, and so does any code not named above, so a record with an unexpected
        // Code reads as a circle.
        default:
            return "C" + pt(c->CX, c->CY) + "r" + num(c->R);
    }
}
std::string describe_dim(const DIMENSION *d) {
    std::string s = "D" + pt(d->SearchPointX, d->SearchPointY) + "@" + num(d->Angle);
    // index is the number of entries in AssistLine; it has to match the array, as this loop trusts
    // it. The Text and the stroke cache are left out of the string.
    for (int i = 0; i < d->index; i++)
        s += "[" + pt(d->AssistLine[i].sx, d->AssistLine[i].sy) + ">" +
             pt(d->AssistLine[i].ex, d->AssistLine[i].ey) + "]";
    return s;
}
std::string describe_poly(const POLYLINE *p) {
    std::string s = "Y";
    // Only the coordinates are written, in list order. The polyline's code and its closed flag
    // don't show, so two polylines with equal vertices read the same.
    for (CAD_LIST *n = p->vertex_list_info.head; n; n = n->next) {
        const VERTEX *v = static_cast<const VERTEX *>(n->data);
        s += "(" + pt(v->x, v->y) + ")";
    }
    return s;
}
std::string describe_ellipse(const ELLIPSE *e) {
    // DX,DY is the major axis as a vector from the centre, and SA and EA are measured from it. K
    // is not part of the text.
    return "E" + pt(e->CX, e->CY) + "d" + pt(e->DX, e->DY) + ":" + num(e->SA) + ">" + num(e->EA);
}
std::string describe(const SELECT *s) {
    // index alone tells what data points to, so it must be right before the cast. A reversed entry
    // still holds a CAD record; other kinds are read as a bare position and data is not touched.
    switch (s->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED:
            return describe_cad(static_cast<const CAD *>(s->data));
        case SEL_DIMENSION:
            return describe_dim(static_cast<const DIMENSION *>(s->data));
        case SEL_POLYLINE:
            return describe_poly(static_cast<const POLYLINE *>(s->data));
        case SEL_ELLIPSE:
            return describe_ellipse(static_cast<const ELLIPSE *>(s->data));
        default:
            return "pos" + pt(s->x, s->y);
    }
}

// Every list, head to tail, kinds in a fixed order.
std::string lists() {
    std::string s;
    // The space goes in front of every item but the first, so the result has no leading or
    // trailing blank.
    auto add = [&](const std::string &t) { s += (s.empty() ? "" : " ") + t; };
    for (CAD_LIST *n = cad_list_info.head; n; n = n->next)
        add(describe_cad(static_cast<CAD *>(n->data)));
    // Dimensions follow the CAD records whatever was added first. That is why an expected list can
    // read "D.. Y.. E.." while the selection, kept in the order of selecting, reads "Y.. D.. E..".
    for (CAD_LIST *n = dimension_list_info.head; n; n = n->next)
        add(describe_dim(static_cast<DIMENSION *>(n->data)));
    for (CAD_LIST *n = polyline_list_info.head; n; n = n->next)
        add(describe_poly(static_cast<POLYLINE *>(n->data)));
    for (CAD_LIST *n = ellipse_list_info.head; n; n = n->next)
        add(describe_ellipse(static_cast<ELLIPSE *>(n->data)));
    return s;
}
std::string selection() {
    std::string s;
    // Follows each entry to its record, so this may only run while the records still exist.
    for (CAD_LIST *n = select_list_info.head; n; n = n->next)
        s += (s.empty() ? "" : " ") + describe(static_cast<SELECT *>(n->data));
    return s;
}

void select(int kind, void *data) {
    SELECT s{};
    s.index = kind;
    s.data = data;
    select_list_add_last(&s);
}
void select_cad(CAD *c) {
    select(SEL_CAD, c);
}
void select_position(double x, double y) {
    // The braces zero the rest of the entry, so data is null and the position is all it carries.
    SELECT s{};
    s.index = SEL_POSITION;
    s.x = x;
    s.y = y;
    select_list_add_last(&s);
}

class Drivers : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The journal starts empty, so an Undo in a test can only meet what the test itself did.
        undo_list_all_free();
    }
    void TearDown() override {
        // The entries hold plain pointers to records, so they go before the base class tears down.
        select_list_all_free();
        undo_list_all_free();
        EditorTest::TearDown();
    }
    // A dimension with a text (so drawing caches strokes) and two lines.
    static DIMENSION *add_measured(double ax, double ay, float angle) {
        DIMENSION d;
        init_dimension(&d);
        d.Layer = 1;
        d.Type = DIM_X;
        d.Angle = angle;
        std::strcpy(d.Text, "12.5");
        d.SearchPointX = ax;
        d.SearchPointY = ay;
        // The count and the array belong together: two entries are announced and two are
        // allocated.
        d.index = 2;
        d.AssistLine = static_cast<ASSISTLINE *>(calloc(2, sizeof(ASSISTLINE)));
        // Both lines start at the origin whatever the anchor is. A turn by 90 degrees about 0,0
        // thus gives easy numbers: 10,0 becomes 0,10 and 0,5 becomes -5,0.
        d.AssistLine[0] = ASSISTLINE{1, 0, 0, 10, 0, 0, 0, 0};
        d.AssistLine[1] = ASSISTLINE{10, 0, 0, 0, 5, 0, 0, 0};
        return static_cast<DIMENSION *>(dimension_list_add_last(&d, &dimension_list_info)->data);
    }
};

TEST_F(Drivers, TableOfDriverCalls) {
    struct Case {
        const char *what;
        std::function<void()> setup;  // adds and selects
        std::function<void()> call;
        const char *after;     // the lists afterwards
        const char *selected;  // what the selection points to afterwards
        // False only skips the pointer comparison; the text in selected is still checked. It is
        // false where the selection passes on to the last copy.
        bool keeps_records;    // the entries still point to the same records
        bool journaled;        // one action opened
    } cases[] = {
        {"move a line", [] { select_cad(add_line(0, 0, 10, 0)); }, [] { CopyPara(10, 0, 1); },
         "L10,0>20,0", "L10,0>20,0", true, true},
        {"three times: two cumulative copies", [] { select_cad(add_line(0, 0, 10, 0)); },
         [] { CopyPara(10, 0, 3); }, "L20,0>30,0 L10,0>20,0 L0,0>10,0", "L20,0>30,0", false, true},
        {"a reversed entry moves as a line",
         [] { select(SEL_CAD_REVERSED, add_line(0, 0, 10, 0)); }, [] { CopyPara(0, 1, 1); },
         "L0,1>10,1", "L0,1>10,1", true, true},
        {"turn copy of a point", [] { select_cad(add_point(1, 0)); }, [] { CopyRoll(0, 0, 90, 2); },
         "P0,1 P1,0", "P0,1", false, true},
        {"turn copy of a dimension adds to Angle",
         [] { select(SEL_DIMENSION, add_measured(5, 0, 10)); }, [] { CopyRoll(0, 0, 90, 2); },
         "D0,5@100[0,0>0,10][0,0>-5,0] D5,0@10[0,0>10,0][0,0>0,5]", "D0,5@100[0,0>0,10][0,0>-5,0]",
         false, true},
        {"mirror an arc in place",
         [] {
             // Mirroring in the x axis reverses the sense of travel, so start and end change
             // places: 1,0 > 0,1 becomes 0,-1 > 1,0 and the arc stays counterclockwise.
             CAD *a = add_arc(0, 0, 1, 0, 90);
             // The ends are set to exact numbers because cos(90 degrees) in double is about 6e-17,
             // which num would print.
             a->SX = 1, a->SY = 0, a->EX = 0, a->EY = 1;
             select_cad(a);
         },
         [] { CopyMirr(0, 0, 10, 0, 1); }, "A0,0r1:0,-1>1,0", "A0,0r1:0,-1>1,0", true, true},
        {"mirror copy of a dimension keeps Angle",
         [] { select(SEL_DIMENSION, add_measured(5, 5, 30)); }, [] { CopyMirr(0, 0, 10, 0, 2); },
         "D5,-5@30[0,0>10,0][0,0>0,-5] D5,5@30[0,0>10,0][0,0>0,5]", "D5,-5@30[0,0>10,0][0,0>0,-5]",
         false, true},
        {"mirror of another mode", [] { select_cad(add_point(1, 1)); },
         [] { CopyMirr(0, 0, 10, 0, 3); }, "P1,1", "P1,1", true, false},
        {"scale a circle", [] { select_cad(add_circle(4, 0, 2)); }, [] { CopyScaling(0, 0, 0.5); },
         "C2,0r1", "C2,0r1", true, true},
        {"scale by 0", [] { select_cad(add_circle(4, 0, 2)); }, [] { CopyScaling(0, 0, 0); },
         "C4,0r2", "C4,0r2", true, false},
        {"grid of a point", [] { select_cad(add_point(0, 0)); }, [] { CopyKousi(10, 5, 2, 3); },
         "P10,10 P10,5 P10,0 P0,10 P0,5 P0,0", "P10,10", false, true},
        {"grid of 1 x 1", [] { select_cad(add_point(0, 0)); }, [] { CopyKousi(10, 5, 1, 1); },
         "P0,0", "P0,0", true, false},
        {"grid of 0 columns", [] { select_cad(add_point(0, 0)); }, [] { CopyKousi(10, 5, 0, 3); },
         "P0,0", "P0,0", true, false},
        {"count 0", [] { select_cad(add_point(0, 0)); }, [] { CopyPara(1, 1, 0); }, "P0,0", "P0,0",
         true, false},
        {"turn count -1", [] { select_cad(add_point(1, 0)); }, [] { CopyRoll(0, 0, 90, -1); },
         "P1,0", "P1,0", true, false},
        {"only position entries", [] { add_point(0, 0), select_position(3, 3); },
         [] { CopyPara(1, 1, 3); }, "P0,0", "pos3,3", true, false},
        {"empty selection", [] { add_point(0, 0); },
         [] { CopyPara(1, 1, 2), CopyKousi(1, 1, 2, 2); }, "P0,0", "", true, false},
        {"position entries are passed over",
         [] { select_position(3, 3), select_cad(add_point(0, 0)); }, [] { CopyPara(1, 1, 2); },
         "P1,1 P0,0", "pos3,3 P1,1", false, true},
        {"a polyline and an ellipse move",
         [] {
             // The coordinates are the second and third member of a vertex. Turned by 90 degrees
             // about the origin, 1,1 goes to -1,1.
             select(SEL_POLYLINE, add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 0, 0}, {0, 1, 1}}));
             // The turn shows in the axis vector, 2,0 to 0,2. The angles stay 0 and 360 because
             // they are relative to that axis.
             select(SEL_ELLIPSE, add_ellipse(0, 0, 2, 0, 0.5, 0, 360));
         },
         [] { CopyRoll(0, 0, 90, 1); }, "Y(0,0)(-1,1) E0,0d0,2:0>360",
         "Y(0,0)(-1,1) E0,0d0,2:0>360", true, true},
        {"a polyline, a dimension and an ellipse scale",
         [] {
             select(SEL_POLYLINE, add_polyline(POLYLINE_SPLINE, 0, {{0, 1, 1}, {0, 2, 1}}));
             select(SEL_DIMENSION, add_measured(1, 1, 0));
             // Scaling by 2 doubles the centre and the axis vector but leaves the angles at 30 and
             // 60.
             select(SEL_ELLIPSE, add_ellipse(1, 0, 1, 0, 0.5, 30, 60));
         },
         [] { CopyScaling(0, 0, 2); }, "D2,2@0[0,0>20,0][0,0>0,10] Y(2,2)(4,2) E2,0d2,0:30>60",
         "Y(2,2)(4,2) D2,2@0[0,0>20,0][0,0>0,10] E2,0d2,0:30>60", true, true},
        {"an elliptic arc mirrored in place",
         [] { select(SEL_ELLIPSE, add_ellipse(1, 1, 2, 0, 0.5, 30, 120)); },
         [] { CopyMirr(0, 0, 1, 0, 1); }, "E1,-1d2,0:240>330", "E1,-1d2,0:240>330", true, true},
        {"a copy that is not finite is not written", [] { select_cad(add_point(0, 0)); },
         [] { CopyPara(1e308, 0, 3); }, "P1e+308,0 P0,0", "P1e+308,0", false, true},
        {"a move that is not finite writes nothing", [] { select_cad(add_point(1e308, 0)); },
         [] { CopyPara(1e308, 0, 1); }, "P1e+308,0", "P1e+308,0", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The selection goes first, since its entries point into the lists cleared next.
        select_list_all_free();
        editor_clear_lists();
        undo_list_all_free();
        // An undone action waits in the journal: a call that changes
        // nothing must leave it to Redo.
        undo_index_plus();
        // Its -7,-7 occurs in no case, so this line can be recognised when Redo brings it back.
        const CAD waiting{1, CAD_LINE, 1, 0, -7, -7, 0, 0, 0, 0, 0, 0};
        cad_list_add_first_with_undo(&waiting, &cad_list_info);
        // This takes the waiting line out of the drawing again but keeps it in the journal for
        // Redo.
        ASSERT_EQ(Undo(), 1);
        const int index0 = Undo_index, now0 = Undo_Now;

        c.setup();
        // Taken after setup, so the records that setup added belong to the state Undo must return
        // to.
        const std::string before = lists();
        // Equal text can't tell a record changed in place from a replacement with the same values;
        // the addresses can.
        std::vector<void *> records;
        for (CAD_LIST *n = select_list_info.head; n; n = n->next)
            records.push_back(static_cast<SELECT *>(n->data)->data);

        c.call();
        EXPECT_EQ(lists(), c.after);
        EXPECT_EQ(selection(), c.selected);
        std::vector<void *> now;
        for (CAD_LIST *n = select_list_info.head; n; n = n->next)
            now.push_back(static_cast<SELECT *>(n->data)->data);
        if (c.keeps_records) {
            EXPECT_EQ(now, records);
        }
        if (!c.journaled) {
            EXPECT_EQ(Undo_index, index0);
            EXPECT_EQ(Undo_Now, now0);
            ASSERT_EQ(Redo(), 1);  // the waiting action still comes back
            // The waiting line was inserted first, so after Redo it stands at the head, before the
            // records of setup.
            ASSERT_NE(cad_list_info.head, nullptr);
            EXPECT_EQ(describe_cad(static_cast<CAD *>(cad_list_info.head->data)), "L-7,-7>0,0");
            continue;
        }
        EXPECT_EQ(Undo_index, 1);  // the undone action was dropped, this one opened
        EXPECT_EQ(Undo_Now, 2);
        select_list_all_free();  // its entries may point to copies that Undo removes
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(lists(), before);
        // With three cumulative places, both copies must have gone in the single Undo above,
        // leaving nothing for this one.
        EXPECT_EQ(Undo(), 0);  // one action
        ASSERT_EQ(Redo(), 1);
        EXPECT_EQ(lists(), c.after);
    }
}

TEST_F(Drivers, UndoRestoresPolylinesAndDimensionsWhole) {
    // Each call has count 1 or scales, so it changes the records in place. The last one scales by
    // -3 about 1,1, which sends the anchor 2,3 to 1 - 3 = -2 and 1 - 6 = -5.
    const std::function<void()> calls[] = {
        [] { CopyPara(3, 4, 1); },
        [] { CopyRoll(1, 2, 33, 1); },
        [] { CopyMirr(0, 1, 2, 5, 1); },
        [] { CopyScaling(1, 1, -3); },
    };
    for (const auto &call : calls) {
        select_list_all_free();
        editor_clear_lists();
        undo_list_all_free();
        DIMENSION *d = add_measured(2, 3, 15);
        POLYLINE *p = add_polyline(POLYLINE_BSPLINE, POLYLINE_CLOSED,
                                   {{0, 0, 0}, {0, 4, 0}, {0, 4, 4}, {0, 1, 3}});
        DimensionDraw(drawing_area, d, DRAW_NORMAL);  // fills its stroke cache
        // Without strokes the round trip would not cover a dimension that holds a filled cache.
        ASSERT_GT(d->StrokeNum, 0);
        select(SEL_DIMENSION, d);
        select(SEL_POLYLINE, p);
        const std::string before = lists();
        call();
        // Guards the Undo check below, which a call that did nothing would pass as well.
        EXPECT_NE(lists(), before);
        EXPECT_EQ(static_cast<DIMENSION *>(dimension_list_info.head->data), d);
        select_list_all_free();
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(lists(), before);
        // Draws the restored records, including the dimension whose strokes were cached before the
        // change. Nothing is compared; the drawing just has to get through.
        Redraw();
    }
}

TEST_F(Drivers, CopiesOwnTheirArrays) {
    DIMENSION *d = add_measured(2, 3, 0);
    POLYLINE *p = add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 0, 0}, {0, 4, 0}, {0, 4, 4}});
    DimensionDraw(drawing_area, d, DRAW_NORMAL);
    select(SEL_DIMENSION, d);
    select(SEL_POLYLINE, p);
    // A count of 2 means the source and one copy, shifted by 10.
    CopyPara(10, 0, 2);
    // New copies go to the head of the list, so the head is the copy and d follows it.
    DIMENSION *dc = static_cast<DIMENSION *>(dimension_list_info.head->data);
    ASSERT_NE(dc, d);
    // A shared array would be changed or freed through both records.
    EXPECT_NE(dc->AssistLine, d->AssistLine);
    // Its text was laid out anew at its own place when it was drawn.
    ASSERT_GT(dc->StrokeNum, 0);
    // The text is the same, so its layout must have the same number of strokes, held in separate
    // memory.
    ASSERT_EQ(dc->StrokeNum, d->StrokeNum);
    EXPECT_NE(dc->Stroke, d->Stroke);
    EXPECT_NEAR(dc->Stroke[0].sx, d->Stroke[0].sx + 10, 1e-9);
    const std::string copies = "D12,3@0[10,0>20,0][10,0>10,5] Y(10,0)(14,0)(14,4)";

    // The originals go in their own action.
    select_list_all_free();
    // Opens a second action, so the two deletions are undone together and apart from the copying.
    undo_index_plus();
    dimension_list_delete_Undo(dimension_search_dimension(d, &dimension_list_info),
                               &dimension_list_info);
    polyline_list_delete_Undo(polyline_search_polyline(p, &polyline_list_info),
                              &polyline_list_info);
    // The copies must still read correctly once the originals are out of the lists.
    EXPECT_EQ(lists(), copies);
    Redraw();
    // The first Undo brings the originals back, the second removes the copies. Redrawing in
    // between uses the records at each stage.
    ASSERT_EQ(Undo(), 1);
    Redraw();
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(lists(), "D2,3@0[0,0>10,0][0,0>0,5] Y(0,0)(4,0)(4,4)");
    Redraw();
    // Redo runs the other way: first the copies appear, then the originals are deleted again.
    ASSERT_EQ(Redo(), 1);
    ASSERT_EQ(Redo(), 1);
    EXPECT_EQ(lists(), copies);
    Redraw();
}

TEST_F(Drivers, SourcesStayInTheirOwnColourAndCopiesAreSelected) {
    CAD *l = add_line(0, 0, 100, 0);
    select_cad(l);
    Redraw();
    CopyPara(0, 50, 2);
    const int normal = 0x00FF00;
    // The source lies on y 0 and must show its own colour again although it had been selected.
    EXPECT_EQ(display_pixel(px(50), py(0)), normal);
    EXPECT_NE(display_pixel(px(50), py(50)), normal);
    // Nothing lies at y 25, halfway between source and copy, so that pixel gives the background.
    // Differing from both colours shows the copy is there and highlighted.
    EXPECT_NE(display_pixel(px(50), py(50)), display_pixel(px(50), py(25)));  // drawn
}

}  // namespace
