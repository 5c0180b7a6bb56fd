// The circle through three points, the circles touching three lines and the
// continuation line, driven by clicks.
#include <cmath>

#include "database/diag.h"
#include "editor/interaction/pick.h"
#include "tests/gui/draw_support.h"

namespace {

using DrawModes = Drawing;

// Gives the DataInfo text of the entry at the tail of the selection list, which the status line
// shows after a pick. The selection must not be empty, because the tail is dereferenced without a
// check. Call it after the click under test, so that it describes the state the status line was
// written for.
std::string describe_last() {
    std::string info;
    DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
    return info;
}

TEST_F(DrawModes, ThreePointCircle) {
    put(P(0, 0));
    put(P(10, 0));
    put(P(0, 10));
    cmd_3point();
    EXPECT_EQ(mode, 230);
    EXPECT_EQ(DcObj, 0x1);
    EXPECT_EQ(status_text(), " [Circle from three points] 1st point");
    click_world(MOUSE_LEFT, 0, 0);
    EXPECT_EQ(status_text(), " [Circle from three points] 2nd point (S 1)  " + describe_last());
    click_world(MOUSE_LEFT, 10, 0);
    EXPECT_EQ(status_text(), " [Circle from three points] 3rd point (S 2)  " + describe_last());
    // The right button takes back only the latest pick: the count falls from 2 to 1, the prompt
    // returns to the 2nd point, and the description is that of the first point again.
    click_world(MOUSE_RIGHT, 0, 0);
    EXPECT_EQ(select_list_num(), 1);
    EXPECT_EQ(status_text(), " [Circle from three points] 2nd point (S 1)  " + describe_last());
    click_world(MOUSE_LEFT, 10, 0);
    click_world(MOUSE_LEFT, 0, 10);
    // Three points and the new circle make four entries, and the circle is a single undo step.
    ASSERT_EQ(cad_list_num(&cad_list_info), 4);
    EXPECT_EQ(Undo_index, 1);
    const CAD c = newest(1)[0];
    // The angle at (0, 0) is a right angle, so the side from (10, 0) to (0, 10) is the diameter:
    // centre (5, 5), radius half of sqrt(200), which is sqrt(50).
    expect_geometry(c, C(5, 5, std::sqrt(50.0)), 1e-9);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(mouse_select_frag.index, 0);
    EXPECT_EQ(status_text(), " [Circle from three points] 1st point");
    // The picks are back in their own colour.
    EXPECT_EQ(world_pixel(10, 0), 0xFFFFFF);
}

// Points on one spot and points on one line add nothing.
TEST_F(DrawModes, ThreePointCircleDegenerate) {
    struct Case {
        const char *name;
        CAD a, b, c;
        // Null where the case checks no diagnostic text; the counts below are still checked.
        const char *said;
    };
    const Case cases[] = {
        {"two on one spot", P(0, 0), P(0, 0), P(10, 0),
         "Circle from three points : Error : Identical Point"},
        {"three on one spot", P(5, 5), P(5, 5), P(5, 5),
         "Circle from three points : Error : Identical Point"},
        {"on one line", P(0, 0), P(5, 0), P(10, 0), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The points of the case before are removed first, so that the count of 3 and the undo
        // index of 0 below belong to this case alone.
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        for (const CAD &p : {c.a, c.b, c.c}) put(p);
        cmd_3point();
        for (const CAD &p : {c.a, c.b}) click_world(MOUSE_LEFT, p.SX, p.SY);
        // Where a and b share a spot, the second click there must still select the other point, as
        // the degenerate input is only turned down at the third pick.
        ASSERT_EQ(select_list_num(), 2);
        // The capture starts after the first two picks, so the text can only come from the click
        // that completes the three points.
        diag_capture_begin();
        click_world(MOUSE_LEFT, c.c.SX, c.c.SY);
        const std::string said = diag_capture_end();
        if (c.said != nullptr) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        EXPECT_EQ(cad_list_num(&cad_list_info), 3);
        EXPECT_EQ(Undo_index, 0);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_TRUE(lists_finite());
    }
}

TEST_F(DrawModes, ThreeLineCircle) {
    struct Case {
        const char *name;
        std::vector<CAD> lines;
        int candidates;
        const char *message;
    };
    // Parallels at y = 0 and y = 10 force R = 5 and a centre at y = 5; the crossing line x = 0
    // then leaves centres at x = -5 and x = 5, two circles. A triangle has one inscribed circle
    // and three outside it, four in all. Three parallels, or three lines through one point, have
    // no such circle.
    const Case cases[] = {
        {"two parallel", {L(-20, 0, 20, 0), L(-20, 10, 20, 10), L(0, -20, 0, 20)}, 2, nullptr},
        {"a triangle", {L(-20, 0, 20, 0), L(0, -20, 0, 20), L(-20, 10, 10, -20)},
         4, nullptr},
        {"three parallel", {L(-20, 0, 20, 0), L(-20, 10, 20, 10), L(-20, -10, 20, -10)}, 0,
         "Three straight line is Parallel !"},
        {"through one point", {L(-20, 0, 20, 0), L(0, -20, 0, 20), L(-20, -20, 20, 20)}, 0,
         "One point of intersection !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        msg_records().clear();
        for (const CAD &l : c.lines) put(l);
        cmd_3line();
        EXPECT_EQ(mode, 240);
        EXPECT_EQ(DcObj, 0x2);
        EXPECT_EQ(status_text(), " [Circle from three lines] 1st line");
        // Each line clicked at a point of its own.
        const double picks[3][2] = {{15, c.lines[0].SY},
                                    {c.lines[1].SX + 0.75 * (c.lines[1].EX - c.lines[1].SX),
                                     c.lines[1].SY + 0.75 * (c.lines[1].EY - c.lines[1].SY)},
                                    {c.lines[2].SX + 0.9 * (c.lines[2].EX - c.lines[2].SX),
                                     c.lines[2].SY + 0.9 * (c.lines[2].EY - c.lines[2].SY)}};
        click_world(MOUSE_LEFT, picks[0][0], picks[0][1]);
        EXPECT_EQ(status_text(), " [Circle from three lines] 2nd line (S 1)  " + describe_last());
        click_world(MOUSE_LEFT, picks[1][0], picks[1][1]);
        EXPECT_EQ(status_text(), " [Circle from three lines] 3rd line (S 2)  " + describe_last());
        click_world(MOUSE_LEFT, picks[2][0], picks[2][1]);
        // Without a circle the command reports once, drops the picks and waits for a 1st line
        // again; no choice is opened, so the candidate checks are skipped.
        if (c.candidates == 0) {
            ASSERT_EQ(msg_records().size(), 1u);
            EXPECT_EQ(msg_records()[0].title, "Dravik");
            EXPECT_EQ(msg_records()[0].line1, "Error");
            EXPECT_EQ(msg_records()[0].line2, c.message);
            EXPECT_EQ(OnlyOne_mode, 0);
            EXPECT_EQ(select_list_num(), 0);
            EXPECT_EQ(status_text(), " [Circle from three lines] 1st line");
            continue;
        }
        EXPECT_TRUE(msg_records().empty());
        ASSERT_EQ(OnlyOne_mode, 210);
        EXPECT_EQ(OnlyOneEntry, c.candidates);
        // The three lines stay selected while the choice is open; they are released once a
        // candidate is taken.
        EXPECT_EQ(select_list_num(), 3);
        for (int i = 1; i <= OnlyOneEntry; i++) {
            const CAD &k = OnlyOneCAD[i];
            EXPECT_EQ(k.Code, CAD_CIRCLE);
            EXPECT_EQ(k.CX, sg(k.CX, 6));
            EXPECT_EQ(k.R, sg(k.R, 6));
            // Touching each line: the distance from the centre is R.
            for (const CAD &l : c.lines) {
                const double dx = l.EX - l.SX, dy = l.EY - l.SY;
                // The cross product divided by the length of the line is the distance of the
                // centre from it. For the line x = 0 from -20 to 20 and a centre at (-5, 5) that
                // is |0 - 40 * (-5)| / 40 = 5.
                const double d = std::fabs(dx * (k.CY - l.SY) - dy * (k.CX - l.SX)) /
                                 std::hypot(dx, dy);
                EXPECT_NEAR(d, k.R, 1e-5) << i;
            }
        }
        // Copied before the click, so that the comparison does not depend on what the table holds
        // once the choice has ended.
        const CAD chosen = OnlyOneCAD[1];
        click_world(MOUSE_LEFT, 100, 100);
        EXPECT_EQ(OnlyOne_mode, 0);
        ASSERT_EQ(cad_list_num(&cad_list_info), 4);
        EXPECT_EQ(Undo_index, 1);
        expect_geometry(newest(1)[0], chosen, 1e-12);
        // Taking a candidate hands the mouse back to the three-line command, ready for another
        // circle without starting it anew.
        EXPECT_EQ(ReturnFunc, MouseRet_3L_Circle);
        EXPECT_EQ(mode, 240);
        EXPECT_EQ(select_list_num(), 0);
        EXPECT_EQ(status_text(), " [Circle from three lines] 1st line");
    }
}

TEST_F(DrawModes, ContinuationLine) {
    CAD *a = put(P(0, 0)), *b = put(P(20, 0)), *c = put(P(20, 20));
    cmd_cont_line();
    EXPECT_EQ(mode, 250);
    EXPECT_EQ(DcObj, 0xF);
    EXPECT_EQ(status_text(), " [Continuation Line] Start point");
    // The path returns to its first point, so three passes draw a closed triangle of lines.
    const CAD *path[4] = {a, b, c, a};
    click_world(MOUSE_LEFT, 0, 0);
    EXPECT_EQ(status_text(), " [Continuation Line] End point (S 1)  " + describe_last());
    for (int i = 1; i < 4; i++) {
        SCOPED_TRACE(i);
        // The current start cannot be the end.
        click_world(MOUSE_LEFT, path[i - 1]->SX, path[i - 1]->SY);
        // Three points and i - 1 lines so far, that is 2 + i: clicking the current start added
        // nothing. The next click adds one line and makes it 3 + i.
        EXPECT_EQ(cad_list_num(&cad_list_info), 2 + i);
        click_world(MOUSE_LEFT, path[i]->SX, path[i]->SY);
        ASSERT_EQ(cad_list_num(&cad_list_info), 3 + i);
        EXPECT_EQ(Undo_index, i);
        expect_geometry(newest(1)[0], L(path[i - 1]->SX, path[i - 1]->SY, path[i]->SX, path[i]->SY),
                        1e-12);
        ASSERT_EQ(select_list_num(), 1);
        const SELECT *start = static_cast<SELECT *>(select_list_info.head->data);
        // The end of the line just drawn becomes the start of the next one; comparing pointers
        // shows that it is the point itself and not something else at that spot.
        EXPECT_EQ(start->data, path[i]);
        EXPECT_EQ(status_text(), " [Continuation Line] End point (S 1)  " + describe_last());
    }
    // The right button ends the chain; the next pick starts a new one.
    click_world(MOUSE_RIGHT, 50, 50);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Continuation Line] Start point");
    EXPECT_EQ(world_pixel(20, 20), 0xFFFFFF);
    click_world(MOUSE_LEFT, 20, 20);
    click_world(MOUSE_LEFT, 0, 0);
    // Three points, the three lines of the triangle and the one line of the new chain.
    EXPECT_EQ(cad_list_num(&cad_list_info), 7);
    // Each line is an undo step of its own, so four undos remove the four lines and leave the
    // points.
    for (int i = 0; i < 4; i++) cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);
}

}  // namespace
