// Hit tests, the cyclic searches, MouseSelect's rules and messages, snap
// points, rectangle selection and the description text.
#include <cmath>

#include "database/diag.h"
#include "display/render.h"
#include "tests/editor/editor_fixture.h"

namespace {

class Pick : public EditorTest {};

// The point of an ellipse at polar angle t of its own frame.
VERTEX on(const ELLIPSE &e, double t) {
    // a and b are the half axes and phi is the direction of the major axis. For the axis vector
    // 0,20 with K 0.5 this gives a 20, b 10 and phi 90 degrees.
    const double a = std::hypot(e.DX, e.DY), b = a * e.K, phi = std::atan2(e.DY, e.DX);
    // This is the polar form of the ellipse: t is the true direction from the centre, not the
    // parameter of the usual cosine and sine form. With a 20, b 10 and t 45 the radius is 200 /
    // 15.81 = 12.65.
    const double r = a * b / std::hypot(b * std::cos(t * M_PI / 180), a * std::sin(t * M_PI / 180));
    const double g = phi + t * M_PI / 180;
    return VERTEX{0, e.CX + r * std::cos(g), e.CY + r * std::sin(g)};
}

TEST_F(Pick, HitTestEdges) {
    // DC is the reach of a hit in drawing units; the distances in the table are chosen around this
    // value.
    DC = 0.5;
    CAD *line = add_line(0, 0, 10, 0);
    CAD *slope = add_line(0, 0, 10, 10);
    CAD *circle = add_circle(100, 0, 10);
    // Runs counterclockwise from 350 to 10 degrees, so its end angle is smaller than its start and
    // a plain range test would miss it.
    CAD *wrap = add_arc(0, 100, 10, 350, 10);
    // The complement of the arc above: it takes the long way round and leaves out direction 0.
    CAD *big = add_arc(0, 200, 10, 10, 350);
    struct Case {
        const char *what;
        const CAD *c;
        double x, y;
        int hit;
    };
    // A line counts its start but not its end, and a distance of exactly DC still hits. A circle
    // is stricter: radius 10 is hit at 10.49 but no longer at 10.5.
    const Case cases[] = {
        {"line at its start", line, 0, 0, 1},
        {"line at its end", line, 10, 0, 0},
        {"line inside, DC off", line, 5, 0.5, 1},
        {"line beyond DC", line, 5, 0.5001, 0},
        {"line behind its start", line, -0.2, 0, 0},
        {"line just below the axis", line, 5, -0.3, 1},
        {"slope near its middle", slope, 5, 5.3, 1},
        {"circle 10.49", circle, 110.49, 0, 1},
        {"circle 10.5", circle, 110.5, 0, 0},
        {"circle 9.51", circle, 90.49, 0, 1},
        {"circle centre", circle, 100, 0, 0},
        {"arc through 0 at 0", wrap, 10, 100, 1},
        {"arc through 0 at its start", wrap, wrap->SX, wrap->SY, 1},
        {"arc through 0 at 180", wrap, -10, 100, 0},
        {"arc 10..350 at its start", big, big->SX, big->SY, 0},
        {"arc 10..350 at 180", big, -10, 200, 1},
        {"arc 10..350 at 0", big, 10, 200, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Stays 0 if no test matches the Code, so an unexpected kind can't pass as a hit.
        int got = 0;
        switch (c.c->Code) {
            case CAD_LINE:
                got = LineCheck(c.c, c.x, c.y);
                break;
            case CAD_CIRCLE:
                got = CirCheck(c.c, c.x, c.y);
                break;
            case CAD_ARC:
                got = ArcCheck(c.c, c.x, c.y);
                break;
        }
        EXPECT_EQ(got, c.hit);
    }
    // Each test looks at its own kind only.
    EXPECT_EQ(CirCheck(line, 5, 0), 0);
    // 0,0 is the line's own start and would hit as a line, so only the kind can make this 0.
    EXPECT_EQ(TenCheck(line, 0, 0), 0);
    // A chord of a curve takes 1 degree of direction.
    EXPECT_EQ(LineDataCheck(0, 0, 10, 0, 5, 0.4), 1);
    // As with LineCheck, the end of the piece does not count.
    EXPECT_EQ(LineDataCheck(0, 0, 10, 0, 10, 0), 0);
}

TEST_F(Pick, EllipseOutline) {
    DC = 0.5;
    ELLIPSE *full = add_ellipse(0, 0, 20, 0, 0.5, 0, 360);
    // Its own 0 degrees points up, so the arc runs from 100,20 to 90,0. The point 110,0 lies at
    // its own 270 degrees and is off the arc.
    ELLIPSE *turned = add_ellipse(100, 0, 0, 20, 0.5, 0, 90);  // major axis up
    // From 300 through 0 to 60 degrees: 340 and 20 are on it, 180 and 200 are not.
    ELLIPSE *wrap = add_ellipse(200, 0, 20, 0, 0.5, 300, 60);
    ELLIPSE *flat = add_ellipse(300, 0, 20, 0, 0, 0, 360);  // K 0: invalid
    struct Case {
        const char *what;
        const ELLIPSE *e;
        double x, y;
        int hit;
    };
    // On the full ellipse the point at its own angle 0 is a miss, while the opposite end hits.
    // That is why other tests here click at the negative end of the major axis. The minor half
    // axis is 10, so 10.3 is within DC and 11 is not.
    const Case cases[] = {
        {"full on +major axis", full, 20, 0, 0},
        {"full on -major axis", full, -20, 0, 1},
        {"full on minor axis", full, 0, 10.3, 1},
        {"full off the curve", full, 0, 11, 0},
        {"turned, own 45 degrees", turned, on(*turned, 45).x, on(*turned, 45).y, 1},
        {"turned, at its end", turned, 90, 0, 0},
        {"turned, off its arc", turned, 110, 0, 0},
        {"through 0, at 20 degrees", wrap, on(*wrap, 20).x, on(*wrap, 20).y, 1},
        {"through 0, at 340 degrees", wrap, on(*wrap, 340).x, on(*wrap, 340).y, 1},
        {"through 0, at 200 degrees", wrap, on(*wrap, 200).x, on(*wrap, 200).y, 0},
        {"through 0, at 180", wrap, 180, 0, 0},
        {"invalid", flat, 320, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Tests one given ellipse, without the list or the cursor that ellipse_search uses.
        EXPECT_EQ(ellipse_search_sub(c.e, c.x, c.y), c.hit);
    }
}

// Clicks at one place cycle through what lies there; the three messages.
TEST_F(Pick, CyclingAndDup) {
    mode = 220;
    // The two lines cross at 0,0, so a click there reaches both. The third line is out of reach
    // and must never turn up.
    CAD *a = add_line(-10, -10, 10, 10);
    CAD *b = add_line(-10, 10, 10, -10);
    add_line(50, 50, 60, 50);
    // Each search goes on behind the last hit and wraps at the end of the list, hence a, b and a
    // again. With dup 1 nothing is selected yet and both may be found.
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 1), 1);
    EXPECT_EQ(mouse_select_frag.data, a);
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 1), 1);
    EXPECT_EQ(mouse_select_frag.data, b);
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 1), 1);
    EXPECT_EQ(mouse_select_frag.data, a);
    // rfind with position 0 can only match at the start, so this tests the beginning of the
    // message and ignores the coordinates after it.
    EXPECT_EQ(last_status().rfind("Search  CAD No.1 [LINE", 0), 0u) << last_status();

    // dup 0: the selected one is passed over, then nothing is left.
    SELECT sa{SEL_CAD, 0, 0, a};
    select_list_add_last(&sa);
    // Clearing the cursor restarts the search at the head, where a comes first and has to be
    // passed over to reach b.
    StartData = nullptr;
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 0), 1);
    EXPECT_EQ(mouse_select_frag.data, b);
    SELECT sb{SEL_CAD, 0, 0, b};
    select_list_add_last(&sb);
    // Both lines under the click are selected now. This miss has its own message, unlike a click
    // on an empty place.
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 0), 0);
    // A miss clears the last result, so a caller can't take up the line found before.
    EXPECT_EQ(mouse_select_frag.index, 0);
    EXPECT_EQ(last_status(), "It is already chosen.");

    // dup 2: only selected ones.
    select_list_all_free();
    select_list_add_last(&sb);
    // From the head the search meets a first. It is not selected, so with dup 2 only b may be
    // returned.
    StartData = nullptr;
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 2), 1);
    EXPECT_EQ(mouse_select_frag.data, b);
    select_list_all_free();
    EXPECT_EQ(MouseSelect(nullptr, 0, 0, 0xF, 2), 0);
    EXPECT_EQ(last_status(), " It isn't yet chosen.");

    // 30,30 lies on the extension of a, but 20 beyond its end in each direction, so nothing is
    // there.
    EXPECT_EQ(MouseSelect(nullptr, 30, 30, 0xF, 0), 0);
    EXPECT_EQ(last_status(), " There is not a diagram there. or already chosen.");
    EXPECT_EQ(mouse_select_frag.index, 0);
}

TEST_F(Pick, PointsFirstInDrawMode) {
    add_line(0, 0, 10, 0);
    CAD *p = add_point(0, 0);
    mode = 200;
    // The click is 0.1 from the point and also on the line. The line comes first in the list, yet
    // in mode 200 the point wins.
    EXPECT_EQ(MouseSelect(nullptr, 0.1, 0, 0xF, 0), 1);
    EXPECT_EQ(mouse_select_frag.data, p);
    mode = 220;
    StartData = nullptr;
    EXPECT_EQ(MouseSelect(nullptr, 0.1, 0, 0xF, 0), 1);
    // In mode 220 points have no precedence, and the list order gives the line.
    EXPECT_NE(mouse_select_frag.data, p);
    // The mask decides too.
    StartData = nullptr;
    // The mode is still 220, so it is the mask alone that leaves only the point.
    EXPECT_EQ(MouseSelect(nullptr, 0.1, 0, PICK_POINT, 0), 1);
    EXPECT_EQ(mouse_select_frag.data, p);
}

// StartData, PolyLineStartData and EllipseStartData are cursors into the lists, left at the last
// hit. Freeing the node under a cursor must set it to null, or the next search would start from
// released memory.
TEST_F(Pick, CursorsAfterAFree) {
    add_line(-10, 0, 10, 0);
    add_line(0, -10, 0, 10);
    EXPECT_TRUE(Look(0, 0, 0xF) != nullptr);
    EXPECT_TRUE(Look(0, 0, 0xF) != nullptr);
    ASSERT_NE(StartData, nullptr);
    // Two hits have moved the cursor, and this frees the very node it stands on. The other line
    // remains to be found.
    cad_list_free(StartData, &cad_list_info);
    EXPECT_EQ(StartData, nullptr);
    EXPECT_TRUE(Look(0, 0, 0xF) != nullptr);

    POLYLINE *pl = add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 0, 0}, {0, 10, 0}});
    EXPECT_EQ(PolyLine_search(5, 0), pl);
    // This was the only polyline, so the search after it must cope with an empty list.
    polyline_list_free(PolyLineStartData, &polyline_list_info);
    EXPECT_EQ(PolyLineStartData, nullptr);
    EXPECT_EQ(PolyLine_search(5, 0), nullptr);
    ELLIPSE *e = add_ellipse(0, 0, 20, 0, 0.5, 0, 360);
    EXPECT_EQ(ellipse_search(-20, 0), e);
    ellipse_list_free(EllipseStartData, &ellipse_list_info);
    EXPECT_EQ(EllipseStartData, nullptr);
}

TEST_F(Pick, HiddenLayers) {
    // Layer 2 is off for everything. Each entity below has its own height, so each search can
    // reach only one of them.
    Layer[2].display = 0;
    Layer[3].display = 2;  // shown for points and lines, not for curves
    add_line(0, 0, 10, 0, 2);
    add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 0, 20}, {0, 10, 20}}, 3);
    add_ellipse(0, 40, 10, 0, 0.5, 0, 360, 3);
    CAD *shown = add_line(0, 60, 10, 60, 3);
    add_dimension(0, 80, 2);
    EXPECT_EQ(Look(5, 0, 0xF), nullptr);
    EXPECT_EQ(PolyLine_search(5, 20), nullptr);
    EXPECT_EQ(ellipse_search(-10, 40), nullptr);
    // This line is on the same layer 3 as the polyline and the ellipse that were not found, which
    // shows that display 2 depends on the kind.
    EXPECT_EQ(Look(5, 60, 0xF), shown);
    // The dimension is on layer 2, so a hidden one offers no snap point either.
    EXPECT_EQ(SnpLook(0, 80), nullptr);
}

// Polylines: broken lines with their closing chord, curves hit where a pixel
// of their drawing lies.
TEST_F(Pick, PolylinesAsDrawn) {
    // The closing side from 40,30 back to 0,0 passes through 20,15. That point is a hit on the
    // closed polyline and a miss on the open one.
    const std::vector<VERTEX> tri = {{0, 0, 0}, {0, 40, 0}, {0, 40, 30}};
    POLYLINE *open = add_polyline(POLYLINE_BROKEN_LINE, 0, tri);
    EXPECT_EQ(normal_polyline_search(open, 20, 0), 1);
    EXPECT_EQ(normal_polyline_search(open, 20, 15), 0);
    POLYLINE *closed = add_polyline(POLYLINE_BROKEN_LINE, POLYLINE_CLOSED, tri);
    EXPECT_EQ(normal_polyline_search(closed, 20, 15), 1);
    POLYLINE empty;
    init_polyline(&empty);
    empty.code = POLYLINE_BROKEN_LINE;
    // The message is collected between begin and end, so its exact text can be compared.
    diag_capture_begin();
    EXPECT_EQ(normal_polyline_search(&empty, 0, 0), 0);
    EXPECT_EQ(diag_capture_end(), "Vertex is No Data\n");

    const std::vector<VERTEX> wave = {{0, -100, -50}, {0, -60, 20}, {0, -20, -40},
                                      {0, 20, 30},    {0, 60, -20}, {0, 90, 10}};
    struct Curve {
        const char *what;
        int code, flags;
    };
    const Curve curves[] = {{"open spline", POLYLINE_SPLINE, 0},
                            {"closed spline", POLYLINE_SPLINE, POLYLINE_CLOSED},
                            {"B-spline", POLYLINE_BSPLINE, 0}};
    for (const Curve &c : curves) {
        SCOPED_TRACE(c.what);
        // Each curve is tested alone. The cursor is cleared along with the list, so the search
        // begins at the new polyline.
        polyline_list_all_free(&polyline_list_info);
        PolyLineStartData = nullptr;
        POLYLINE *pl = add_polyline(c.code, c.flags, wave);
        std::vector<DisplayPiece> rec;
        // While this is set, drawing also stores its pieces in rec. It is unset right after the
        // drawing, before rec goes out of scope.
        display_record_set(&rec);
        PolyLineDraw(nullptr, pl, DRAW_NORMAL);
        display_record_set(nullptr);
        // More than 20 pieces also keep the step of the loop below at 1 or more; with fewer than
        // 17 it would be 0 and the loop would not end.
        ASSERT_GT(rec.size(), 20u);
        // Samples the whole curve rather than each piece: 100 pieces give a step of 5 and 20
        // clicks.
        for (size_t i = 0; i < rec.size(); i += rec.size() / 17) {
            const DisplayPiece &p = rec[i];
            // The middle of the piece in whole pixels, turned back into drawing coordinates for
            // the search. A hit has to follow what is drawn, not the straight lines between the
            // vertices.
            const int x = (p.x1 + p.x2) / 2, y = (p.y1 + p.y2) / 2;
            EXPECT_EQ(PolyLine_search(ToViewX(x), ToViewY(y)), pl) << x << "," << y;
        }
        EXPECT_EQ(PolyLine_search(0, 200), nullptr);
    }
}

TEST_F(Pick, FreePointAndGridSnap) {
    struct Case {
        int snap;
        float pitch;
        double x, y, ex, ey;
    };
    // With pitch 0.5, 1.7 is 3.4 steps and goes to 3 steps, 1.5. A pitch of zero, NaN or infinity
    // leaves the point as it is. With the tiny pitch, 1e300 / 1e-44 would overflow a double, so x
    // must come back unchanged, while y comes back with six decimals.
    const Case cases[] = {
        {0, 0.5f, 1.7, -1.7, 1.7, -1.7},
        {SNAP_GRID, 0.5f, 1.7, -1.7, 1.5, -1.5},
        {SNAP_GRID, 0.0f, 1.7, -1.7, 1.7, -1.7},
        {SNAP_GRID, NAN, 1.7, -1.7, 1.7, -1.7},
        {SNAP_GRID, INFINITY, 1.7, -1.7, 1.7, -1.7},
        {SNAP_GRID, 1e-44f, 1e300, 1.23456789, 1e300, 1.234568},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pitch);
        select_list_all_free();
        ret_calls.clear();
        dravik_system.SnapFlag = c.snap;
        dravik_system.GridPitch = c.pitch;
        // Nothing has been drawn, so with this mask the click itself becomes the selected
        // position. With 0xF, a click on an empty place returns 0.
        EXPECT_EQ(MouseSelect(nullptr, c.x, c.y, 0x8F, 0), 1);
        ASSERT_EQ(select_list_num(), 1);
        const SELECT *s = static_cast<SELECT *>(select_list_info.head->data);
        EXPECT_EQ(s->index, SEL_POSITION);
        EXPECT_EQ(s->data, nullptr);
        EXPECT_DOUBLE_EQ(s->x, c.ex);
        EXPECT_DOUBLE_EQ(s->y, c.ey);
        ASSERT_EQ(ret_calls.size(), 1u);
        // A free point reports event 2; a snap point found on an entity reports 1, as SnapPoints
        // checks.
        EXPECT_EQ(ret_calls[0].event, 2);
        // No entity was hit, so the last result stays empty although the call returned 1.
        EXPECT_EQ(mouse_select_frag.index, 0);
    }
}

// Snap points in a dimension mode: order per entity, quarter points only on
// the arc, and a miss that says nothing.
TEST_F(Pick, SnapPoints) {
    mode = 510;
    // The upper half has its quarter point at 0,10 and the lower one at 100,-10. The lower arc's
    // full circle would also have one at 100,10, where a click must find nothing.
    CAD *up = add_arc(0, 0, 10, 0, 180);
    CAD *down = add_arc(100, 0, 10, 180, 360);
    CAD *line = add_line(200, 0, 210, 0);
    CAD *circle = add_circle(300, 0, 5);
    CAD *point = add_point(400, 0);
    struct Case {
        const char *what;
        int mask;
        double x, y;
        int found;
        double ex, ey;
        const CAD *c;
    };
    const Case cases[] = {
        {"quarter of the upper arc", 0x20, 0.5, 9.5, 1, 0, 10, up},
        {"quarter below the lower arc", 0x20, 100, 9.5, 0, 0, 0, nullptr},
        {"quarter on the lower arc", 0x20, 100, -9.5, 1, 100, -10, down},
        {"end of the upper arc", 0x10, 10, 0.5, 1, 10, 0, up},
        {"centre", 0x40, 300.5, 0, 1, 300, 0, circle},
        {"centre not in the mask", 0x10, 300.5, 0, 0, 0, 0, nullptr},
        {"line end", 0x10, 209.5, 0, 1, 210, 0, line},
        {"point", 0x1, 400, 1, 1, 400, 0, point},
        {"circle quarter", 0x20, 305, 0.5, 1, 305, 0, circle},
        {"nothing", 0x71, 500, 500, 0, 0, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select_list_all_free();
        ret_calls.clear();
        status_lines.clear();
        // TanTenLook has no mask argument and reads DcObj, so this must be set before the call.
        // MouseSelect gets the same mask directly.
        DcObj = c.mask;
        // The record carries the click in and the snap point out, so it is built anew for each
        // case.
        SELECT rec{0, c.x, c.y, nullptr};
        EXPECT_EQ(TanTenLook(&rec), c.found);
        EXPECT_EQ(MouseSelect(nullptr, c.x, c.y, c.mask, 0), c.found);
        if (c.found) {
            EXPECT_EQ(rec.index, SEL_POSITION);
            EXPECT_DOUBLE_EQ(rec.x, c.ex);
            EXPECT_NEAR(rec.y, c.ey, 1e-9);
            // The entry is a position, yet data names the entity the point came from.
            EXPECT_EQ(rec.data, c.c);
            ASSERT_EQ(select_list_num(), 1);
            ASSERT_EQ(ret_calls.size(), 1u);
            EXPECT_EQ(ret_calls[0].event, 1);
        } else {
            // A miss leaves the record without kind or entity.
            EXPECT_EQ(rec.index, 0);
            EXPECT_EQ(rec.data, nullptr);
            EXPECT_EQ(select_list_num(), 0);
            EXPECT_TRUE(ret_calls.empty());
            EXPECT_TRUE(status_lines.empty());
        }
    }
    // The arc's end comes before its centre, the centre before the quarters.
    DcObj = 0x71;
    SELECT rec{0, 0, 0, nullptr};
    // The start is at 501,0 and the centre at 500,0. The click at 500.6,0.2 is about 0.45 from the
    // start and 0.63 from the centre.
    CAD *small = add_arc(500, 0, 1, 0, 90);
    rec.x = 500.6;
    rec.y = 0.2;
    ASSERT_EQ(TanTenLook(&rec), 1);
    EXPECT_EQ(rec.data, small);
    // 501 and not 500 shows that the end was taken, as both points belong to the same arc and data
    // can't tell them apart.
    EXPECT_DOUBLE_EQ(rec.x, small->SX);
}

TEST_F(Pick, RectangleSelection) {
    DcObj = 0xB0F;
    CAD *p = add_point(5, 5);
    // Both ends are strictly inside the rectangle from 0,0 to 10,10. One end outside or on the
    // edge is enough to leave a line out, as the next two show.
    CAD *in = add_line(1, 1, 9, 9);
    add_line(1, 1, 12, 9);  // one end outside
    add_line(0, 1, 9, 9);   // one end on the edge
    // The ends are near 9.2,8 and 9.2,2, inside, while the arc reaches x = 4 - 6 = -2. It is
    // expected in the result, so its ends decide.
    CAD *arc = add_arc(4, 5, 6, 30, 330);  // ends inside, bulge beyond
    add_circle(5, 5, 5);                    // touches the edges
    // Spans 0.1 to 9.9 and so stays clear of all edges, unlike the circle of radius 5.
    CAD *circle = add_circle(5, 5, 4.9);
    add_point(50, 50, 0);
    Layer[2].display = 0;
    // Lies inside but on the layer switched off above, so it must not be selected.
    add_point(5, 5, 2);
    DIMENSION *dim = add_dimension(3, 3);
    POLYLINE *pl = add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 2, 2}, {0, 8, 2}});
    add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 2, 2}, {0, 18, 2}});
    // The other major end is at -25,5, far outside; one end within is enough for an ellipse.
    ELLIPSE *e = add_ellipse(-10, 5, 15, 0, 0.5, 0, 360);  // major end at (5, 5)
    add_ellipse(5, 5, 2, 0, 0, 0, 360);                    // invalid
    // p is selected beforehand and must not get a second entry.
    SELECT already{SEL_CAD, 0, 0, p};
    select_list_add_last(&already);
    // The corners are given top right first, so their order must not matter.
    EXPECT_EQ(SqSelect(nullptr, 10, 10, 0, 0), 1);
    std::vector<void *> got;
    for (CAD_LIST *n = select_list_info.head; n; n = n->next)
        got.push_back(static_cast<SELECT *>(n->data)->data);
    // p leads because it was there already. The rest follow by kind, CAD records, dimension,
    // polyline and ellipse, and within a kind in the order of their list.
    const std::vector<void *> want = {p, in, arc, circle, dim, pl, e};
    EXPECT_EQ(got, want);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.tail->data)->index, SEL_ELLIPSE);

    // The mask is DcObj's.
    select_list_all_free();
    DcObj = PICK_LINE;
    // Of all the entities inside, only one line lies wholly within, so the mask leaves a single
    // entry.
    EXPECT_EQ(SqSelect(nullptr, 0, 0, 10, 10), 1);
    EXPECT_EQ(select_list_num(), 1);
    select_list_all_free();
    EXPECT_EQ(SqSelect(nullptr, 100, 100, 110, 110), 0);
}

TEST_F(Pick, DataInfoTexts) {
    CAD *p = add_point(1.5, -2);
    CAD *l = add_line(0, 0, 10.1234, 1e300);
    CAD *a = add_arc(1, 2, 3, 0, 90);
    CAD *c = add_circle(-1, -2, 2.5);
    ELLIPSE *e = add_ellipse(1, 2, 0, 4, 0.5, 10, 20);
    DIMENSION *d = add_dimension(0, 0);
    add_dimension(0, 0);
    POLYLINE *b8o = add_polyline(POLYLINE_BROKEN_LINE, 0, {});
    POLYLINE *b8c = add_polyline(POLYLINE_BROKEN_LINE, POLYLINE_CLOSED, {});
    POLYLINE *s16o = add_polyline(POLYLINE_SPLINE, 0, {});
    POLYLINE *s16c = add_polyline(POLYLINE_SPLINE, POLYLINE_CLOSED, {});
    POLYLINE *b32 = add_polyline(POLYLINE_BSPLINE, 0, {});
    // A code that is none of the known curve kinds; its text ends after the number.
    POLYLINE *other = add_polyline(64, 0, {});
    struct Case {
        int kind;
        void *rec;
        int result;
        const char *text;
    };
    // Numbers count from 1 within the list of a kind, so points, lines, arcs and circles share one
    // series. Lengths are cut to three decimals, 10.1234 to 10.123. The ellipse with axis 0,4 and
    // K 0.5 gives a = 4, b = 2 and angle 90, and the arc about 1,2 with radius 3 runs from 4,2 to
    // 1,5.
    const Case cases[] = {
        {SEL_CAD, p, 1, " CAD No.1 [POINT］ (1.5,-2)"},
        {SEL_CAD, l, 1, " CAD No.2 [LINE］ (0,0)-(10.123,1e+300)"},
        {SEL_CAD, a, 1, " CAD No.3 [ARC］ (1,2), R3, (4,2)-(1,5)"},
        {SEL_CAD, c, 1, " CAD No.4 [CIRCLE] (-1,-2), R2.5"},
        {SEL_ELLIPSE, e, 1, " ELLIPSE No.1 (1,2), a = 4, b = 2, angle = 90, sa = 10, ea = 20"},
        {SEL_DIMENSION, d, 1, " DIMENSION No.1 "},
        {SEL_POLYLINE, b8o, 1, " POLYLINE No.1 [broken line (open)"},
        {SEL_POLYLINE, b8c, 1, " POLYLINE No.2 [broken line (close)"},
        {SEL_POLYLINE, s16o, 1, " POLYLINE No.3 [spline(open)]"},
        {SEL_POLYLINE, s16c, 1, " POLYLINE No.4 [spline(close)]"},
        {SEL_POLYLINE, b32, 1, " POLYLINE No.5 [Ｂスプライン曲線]"},
        {SEL_POLYLINE, other, 1, " POLYLINE No.6 "},
        {SEL_POSITION, p, 1, ""},
        {SEL_CAD_REVERSED, l, 1, ""},
        {SEL_CAD, nullptr, 0, ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        SELECT s{k.kind, 0, 0, k.rec};
        // Filled beforehand, so an expected empty text shows that DataInfo clears the string, even
        // for a null record where it returns 0.
        std::string out = "junk";
        EXPECT_EQ(DataInfo(&s, &out), k.result);
        EXPECT_EQ(out, k.text);
    }
}

TEST_F(Pick, SelectCheckOneForEachKind) {
    CAD *c = add_point(0, 0);
    DIMENSION *d = add_dimension(0, 0);
    POLYLINE *pl = add_polyline(POLYLINE_BROKEN_LINE, 0, {{0, 0, 0}});
    ELLIPSE *e = add_ellipse(0, 0, 1, 0, 0.5, 0, 360);
    // None is selected yet, so the sum must be 0.
    EXPECT_EQ(SelectCheck(c) + SelectDimensionCheck(d) + SelectPolyLineCheck(pl) +
                  SelectEllipseCheck(e),
              0);
    for (void *r : std::vector<void *>{c, d, pl, e}) {
        // The kind is SEL_POSITION for all four, so the checks can only find them by the record
        // pointer. Snap points need this, as they are stored as positions that name their entity.
        SELECT s{SEL_POSITION, 0, 0, r};
        select_list_add_last(&s);
    }
    EXPECT_EQ(SelectCheck(c) + SelectDimensionCheck(d) + SelectPolyLineCheck(pl) +
                  SelectEllipseCheck(e),
              4);
}

}  // namespace
