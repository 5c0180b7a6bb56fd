// The curve command and the CAM profile command in the running program.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/commands/curve.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/spawn.h"
#include "display/render.h"
#include "tests/gui/drawing_fixture.h"

namespace {

// Plays the curve and CAM profile commands as a user would: a command call sets the mode, clicks
// at world coordinates feed it, and the outcome is read from the global selection, the polyline
// list, the status line and the NC file. A dialog's answer must be queued before the click that
// opens the dialog. The fixtures build on each other, Drawing, then Curve, then Profile, so each
// set-up runs its base first and each test starts with a fresh drawing to fill.
std::vector<std::string> labels_of(GtkWidget *w) {
    std::vector<std::string> out;
    if (GTK_IS_LABEL(w)) out.push_back(gtk_label_get_text(GTK_LABEL(w)));
    if (GTK_IS_CONTAINER(w)) {
        GList *kids = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList *k = kids; k != nullptr; k = k->next) {
            std::vector<std::string> more = labels_of(GTK_WIDGET(k->data));
            out.insert(out.end(), more.begin(), more.end());
        }
        g_list_free(kids);
    }
    return out;
}

// Compares whole texts, so a label that is cut short or carries anything extra does not match.
bool has_label(GtkWidget *d, const std::string &text) {
    for (const std::string &l : labels_of(d))
        if (l == text) return true;
    return false;
}

// The next calculator box gets text and OK, or CANCEL for a null text.
void answer_curve(const char *text) {
    // The lambda runs later, when a middle click opens the box, and by then answer_curve has
    // returned; text is therefore captured by value. Only the pointer is copied, so the string
    // must live until then, as a literal does.
    gui_expect_dialog("CulcInputBox", [text](GtkWidget *d) {
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Curve Setting");
        EXPECT_TRUE(has_label(d, "0:broken line (open)  1:broken line (close)"));
        EXPECT_TRUE(has_label(d, "2:open spline  3:close spline  4:B-spline"));
        GtkEntry *e = GTK_ENTRY(gui_find(d, "TextEntry"));
        if (text == nullptr) {
            gui_click(d, "CANCEL");
            return;
        }
        gtk_entry_set_text(e, text);
        gui_click(d, "OK");
    });
}

// Takes the place of a real spawn while spawn_hook points to it: no process is started and the
// result is 1 for whatever arguments it gets.
int spawn_none(char **) {
    return 1;
}

class Curve : public Drawing {
  protected:
    // The colour and style are set to known values to tell which of them a new curve takes over:
    // it gets the colour 0x00FF00, but style 1 and not this 3.
    void SetUp() override {
        Drawing::SetUp();
        spawn_hook = spawn_none;
        NowColor = 0x00FF00;
        NowStyle = 3;
    }
    // The hook is removed first, so it does not stay in force for other fixtures. Leftover answers
    // are reported and dropped before the base takes the drawing down.
    void TearDown() override {
        spawn_hook = nullptr;
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        Drawing::TearDown();
    }
    // The order of the clicks matters, as it becomes the order of the vertices.
    void pick_points(const std::vector<std::pair<double, double>> &pts) {
        for (auto &p : pts) click_world(MOUSE_LEFT, p.first, p.second);
    }
};

TEST_F(Curve, FivePointsClosedBrokenLineIsOneUndoStep) {
    const std::vector<std::pair<double, double>> pts = {{0, 0}, {20, 0}, {30, 20}, {10, 30}, {-10, 20}};
    // The points are drawn first because a left click picks an existing point; a free position
    // takes the right button.
    for (auto &p : pts) add_point(p.first, p.second);
    Redraw();
    ASSERT_EQ(cmd_polyline(), 1);
    EXPECT_EQ(mode, 255);
    EXPECT_EQ(status_text(), " [Polyline] Start point (End : Center Button)");
    pick_points({pts[0]});
    EXPECT_EQ(status_text(), " [Polyline] 2nd point (End : Center Button) (S 1)");
    pick_points({pts[1], pts[2]});
    // The prompt names the point to come and S counts those already chosen, so after three picks
    // it asks for point 4 and shows S 3.
    EXPECT_EQ(status_text(), " [Polyline] 4 point (End : Center Button) (S 3)");
    pick_points({pts[3], pts[4]});
    ASSERT_EQ(select_list_num(), 5);
    answer_curve("1");
    click_world(MOUSE_MIDDLE, 50, 50);
    ASSERT_EQ(polyline_list_num(&polyline_list_info), 1);
    const POLYLINE *pl = static_cast<POLYLINE *>(polyline_list_info.head->data);
    EXPECT_EQ(pl->code, POLYLINE_BROKEN_LINE);
    // Answer 1 gives a broken line with the closed flag. The closing is held in the flag alone:
    // the five picks stay five vertices and the first is not repeated at the end.
    EXPECT_EQ(pl->flags, POLYLINE_CLOSED);
    EXPECT_EQ(pl->style, 1);
    EXPECT_EQ(pl->color, 0x00FF00);
    EXPECT_EQ(pl->split, 7);
    EXPECT_EQ(pl->vertex_num, 5);
    int k = 0;
    for (CAD_LIST *v = pl->vertex_list_info.head; v != nullptr; v = v->next, ++k) {
        EXPECT_EQ(static_cast<VERTEX *>(v->data)->x, pts[k].first);
        EXPECT_EQ(static_cast<VERTEX *>(v->data)->y, pts[k].second);
    }
    EXPECT_EQ(k, 5);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Polyline] Start point (End : Center Button)");
    // One undo must take away the curve with all its vertices.
    ASSERT_EQ(cmd_Undo(), 1);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
}

TEST_F(Curve, AnswersThatNameNoCurveBuildNothing) {
    add_point(0, 0);
    add_point(20, 0);
    add_point(20, 20);
    Redraw();
    ASSERT_EQ(cmd_polyline(), 1);
    // Two picks: no box, nothing.
    pick_points({{0, 0}, {20, 0}});
    click_world(MOUSE_MIDDLE, 50, 50);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Polyline] Start point (End : Center Button)");
    // Kinds run from 0 to 4: 5 and -1 lie just outside, 4.5 lies between two of them or past the
    // last, and null presses CANCEL. The cast gives nullptr the type of the literals, without
    // which the list has no common element type.
    for (const char *answer : {"5", "-1", "4.5", "1000", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(answer != nullptr ? answer : "CANCEL");
        // Picked anew in each round, since a refused answer empties the selection as well.
        pick_points({{0, 0}, {20, 0}, {20, 20}});
        answer_curve(answer);
        click_world(MOUSE_MIDDLE, 50, 50);
        EXPECT_EQ(polyline_list_num(&polyline_list_info), 0);
        EXPECT_EQ(select_list_num(), 0);
    }
    // A point picked again closes the curve by hand; free points count.
    pick_points({{0, 0}, {20, 0}});
    // No point was added at (40, 40), so the right button puts a free one there. With the two
    // picks before it and the repeated start after it, four are selected.
    click_world(MOUSE_RIGHT, 40, 40);
    pick_points({{0, 0}});
    EXPECT_EQ(select_list_num(), 4);
    answer_curve("2");
    click_world(MOUSE_MIDDLE, 50, 50);
    ASSERT_EQ(polyline_list_num(&polyline_list_info), 1);
    // The repeated start point is kept as a vertex of its own.
    EXPECT_EQ(static_cast<POLYLINE *>(polyline_list_info.head->data)->vertex_num, 4);
}

// The loop holds no expectations. It passes when Redraw and both picks return for each of the 5
// kinds with each of the 3 shapes, 15 runs in all.
TEST_F(Curve, RepeatedPointsDrawAndPickInEveryKind) {
    struct Kind {
        int code, flags;
    };
    const Kind kinds[] = {{POLYLINE_BROKEN_LINE, 0}, {POLYLINE_BROKEN_LINE, 1}, {POLYLINE_SPLINE, 0},
                          {POLYLINE_SPLINE, 1}, {POLYLINE_BSPLINE, 0}};
    // The repeats stand in different places: two neighbours in the middle, the first point again
    // at the end, and one point three times, which gives a curve without any length.
    const std::vector<std::vector<std::pair<double, double>>> shapes = {
        {{0, 0}, {10, 0}, {10, 0}, {20, 10}},
        {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
        {{5, 5}, {5, 5}, {5, 5}},
    };
    for (const Kind &k : kinds) {
        for (const auto &shape : shapes) {
            // Empties the list so that each round draws and picks just the curve it builds.
            polyline_list_all_free(&polyline_list_info);
            POLYLINE p;
            init_polyline(&p);
            p.code = k.code;
            p.flags = k.flags;
            p.split = 7;
            p.pitch = 0.05;
            p.style = 1;
            p.color = 0xFFFFFF;
            for (auto &pt : shape) {
                VERTEX v{0, pt.first, pt.second};
                vertex_list_add_last(&v, &p.vertex_list_info);
            }
            p.vertex_num = static_cast<int>(shape.size());
            polyline_list_add_first(&p, &polyline_list_info);
            Redraw();
            select_list_all_free();
            // The first pick aims at a vertex of the curve, the second far away from it.
            MouseSelect(drawing_area, shape[0].first, shape[0].second, PICK_CURVE, 0);
            MouseSelect(drawing_area, 100, 100, PICK_CURVE, 0);
            // Reset before the next round frees the curve, so that no picked element is left
            // pointing to it.
            mouse_select_frag = SELECT{0, 0, 0, nullptr};
        }
    }
    polyline_list_all_free(&polyline_list_info);
}

class Profile : public Curve {
  protected:
    // The four edges form a closed square of side 40, each starting where the one before ends, and
    // all are selected for the command. The line at y = 80 is drawn but not selected, which makes
    // it a wrong start element. NcPath points to the scratch home so that the program file is
    // written there.
    void SetUp() override {
        Curve::SetUp();
        std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s", gui_home().c_str());
        edges[0] = add_line(0, 0, 40, 0);
        edges[1] = add_line(40, 0, 40, 40);
        edges[2] = add_line(40, 40, 0, 40);
        edges[3] = add_line(0, 40, 0, 0);
        outside = add_line(0, 80, 40, 80);
        Redraw();
        for (CAD *e : edges) select_entity(e);
    }
    // Kept to compare by address: the tests check which very element stands at the head of the
    // selection.
    CAD *edges[4];
    CAD *outside;
};

TEST_F(Profile, DirectionFlipsAndCancelReturnsToSelect) {
    ASSERT_EQ(cmd_profile(), 1);
    EXPECT_EQ(mode, 900);
    EXPECT_EQ(CopyFrag, 4);
    EXPECT_EQ(status_text(), " [CAM] Start point");
    // Outside the contour: refused by the pick.
    click_world(MOUSE_LEFT, 20, 80);
    EXPECT_EQ(select_list_num(), 4);
    // The middle of edges[1]. The start element is added to the selection on top of the four
    // edges, hence 5.
    click_world(MOUSE_LEFT, 40, 20);
    ASSERT_EQ(select_list_num(), 5);
    EXPECT_EQ(status_text(), " [CAM] Direction [ YES/Left  NO/Right  CANCEL/Mid]");
    EXPECT_EQ(CamDirection, 2);
    click_world(MOUSE_RIGHT, 40, 20);
    EXPECT_EQ(CamDirection, 4);
    click_world(MOUSE_RIGHT, 40, 20);
    EXPECT_EQ(CamDirection, 2);
    // Leaves the direction at 4, so that the 2 seen after the middle button proves a reset and not
    // just an unchanged value.
    click_world(MOUSE_RIGHT, 40, 20);
    click_world(MOUSE_MIDDLE, 40, 20);
    EXPECT_EQ(CamDirection, 2);
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(DcObj, 0x10F);
    EXPECT_EQ(ReturnFunc, MouseRet_Select);
    EXPECT_EQ(select_list_num(), 4);
}

TEST_F(Profile, CancelledDialogWaitsThenOkWritesTheProgram) {
    ASSERT_EQ(cmd_profile(), 1);
    click_world(MOUSE_LEFT, 40, 20);
    gui_expect_dialog("CamSetDialog", [](GtkWidget *d) { gui_click(d, "CANCEL"); });
    // Press and release are sent apart because the dialog opens on the press; the state is checked
    // before the release can act on it.
    gui_mouse_down(MOUSE_LEFT, 0, ToDeviceX(40), ToDeviceY(20));
    EXPECT_EQ(mode, 900);
    // Cancelling takes the extra start element out again, and the command waits for another start
    // point.
    EXPECT_EQ(select_list_num(), 4);
    EXPECT_EQ(status_text(), " [CAM] Start point");
    gui_mouse_up(MOUSE_LEFT, 0, ToDeviceX(40), ToDeviceY(20));
    // The start element now heads the selection.
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.head->data)->data, edges[1]);

    // The same run goes on with the middle of edges[2], which must now take over the head of the
    // selection from edges[1].
    click_world(MOUSE_LEFT, 20, 40);
    ASSERT_EQ(select_list_num(), 5);
    gui_expect_dialog("CamSetDialog", [](GtkWidget *d) { gui_click(d, "OK"); });
    gui_mouse_down(MOUSE_LEFT, 0, ToDeviceX(20), ToDeviceY(40));
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(select_list_num(), 4);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.head->data)->data, edges[2]);
    std::ifstream nc(gui_home() + "/NoName.NC");
    EXPECT_TRUE(nc.good());
    const std::string text((std::istreambuf_iterator<char>(nc)), std::istreambuf_iterator<char>());
    // G01 is the linear cutting move, so finding it shows that the file holds real cuts and not
    // only a frame.
    EXPECT_NE(text.find("G01"), std::string::npos) << text;
}

TEST_F(Profile, NextRunCutsForwardAfterNoAndEscape) {
    ASSERT_EQ(cmd_profile(), 1);
    click_world(MOUSE_LEFT, 40, 20);
    click_world(MOUSE_RIGHT, 40, 20);
    EXPECT_EQ(CamDirection, 4);
    // Leaves the command while the direction is still 4, the value that must not carry over.
    gui_send_key(MainWindow, GDK_KEY_Escape);
    EXPECT_EQ(mode, 0);
    // The command works on the selection, so the contour is selected again before the second run.
    for (CAD *e : edges) select_entity(e);
    ASSERT_EQ(cmd_profile(), 1);
    click_world(MOUSE_LEFT, 40, 20);
    EXPECT_EQ(CamDirection, 2);
}

}  // namespace
