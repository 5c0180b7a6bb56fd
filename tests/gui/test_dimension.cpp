// The dimension commands driven by presses, releases and motions: each kind
// on a worked fixture, refused picks, the radius rules, the leader and text
// dialogs, edit dimension with Undo, and long runs for the leak checker.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/commands/dimension.h"
#include "editor/interaction/select_edit.h"
#include "tests/gui/drawing_fixture.h"

namespace {

// Expected values of one ASSISTLINE, in the order the braces fill them. cx, cy and r default to 0,
// so a straight entry needs five values and just the arc of the angle case gives eight.
struct Entry {
    int defin;
    double sx, sy, ex, ey, cx = 0, cy = 0, r = 0;
};

// One expected DIMENSION, filled by position, so a field added in the middle would shift the
// values in the case table. ax and ay are compared with SearchPointX and SearchPointY, and the
// length of e is the expected index.
struct Expect {
    int type;
    std::string text;
    float angle;
    double ax, ay;
    int start, halign, valign;
    std::vector<Entry> e;
};

class Dim : public Drawing {
  protected:
    // The dimension list, Dim_now, Dim_old and PicPoint are globals that outlive a test, so they
    // are reset here after the base fixture is ready. Without that, a preview or record of one
    // test would count in the next.
    void SetUp() override {
        Drawing::SetUp();
        dimension_list_all_free(&dimension_list_info);
        Dim_now = DIMENSION();
        Dim_old = DIMENSION();
        PicPoint = PICPOINT{};
        // Grid snap with a pitch of 1 puts free places on whole coordinates, so the expected
        // records can be written as plain numbers such as (5, 8).
        dravik_system.SnapFlag |= SNAP_GRID;
        dravik_system.GridPitch = 1;
        MagX = 10;
        MagY = 5;
        SetMag(Mag);
        // cell_x and cell_y aim half a unit into a grid cell. With too few pixels to a unit,
        // rounding to a pixel could land in the neighbouring cell. A fatal failure here keeps the
        // test body from running.
        ASSERT_GE(ToDeviceX(1) - ToDeviceX(0), 3) << "a world unit is a few pixels";
    }
    // The running command is cancelled first, while what the base fixture set up still exists.
    void TearDown() override {
        cmd_all_cancel();
        Drawing::TearDown();
    }
};

int dev_x(double x) {
    return ToDeviceX(x);
}
int dev_y(double y) {
    return ToDeviceY(y);
}

// A pixel inside the grid cell whose corner towards zero is (x, y), so that
// the grid snap gives (x, y) exactly.
int cell_x(double x) {
    // For example x = 5 aims at 5.5 and x = -20 at -20.5. Both lie further from zero than the
    // wanted corner, so the pixel snaps back to 5 and -20. Zero counts as positive and aims at
    // 0.5.
    return ToDeviceX(x + (x < 0 ? -0.5 : 0.5));
}
int cell_y(double y) {
    return ToDeviceY(y + (y < 0 ? -0.5 : 0.5));
}

// A left press and release on a point: a snap pick.
void snap_pick(double x, double y) {
    // The pixel is that of the point itself, without the half unit of cell_x, because the click
    // has to hit an entity. The entity may lie off the grid, as (12.5, 3) does in the coordinates
    // case.
    gui_mouse_down(MOUSE_LEFT, 0, dev_x(x), dev_y(y));
    gui_mouse_up(MOUSE_LEFT, 0, dev_x(x), dev_y(y));
}
// The pointer moved to grid point (x, y), without a button.
void move_to(double x, double y) {
    gui_mouse_move(0, 0, cell_x(x), cell_y(y));
}
// A free point at grid point (x, y): the right button (its release is not
// the editor's).
void place(double x, double y) {
    gui_mouse_down(MOUSE_RIGHT, 0, cell_x(x), cell_y(y));
    gui_mouse_up(MOUSE_RIGHT, 0, cell_x(x), cell_y(y));
}

// New dimensions go in at the head of the list, so this gives the newest one. An empty list gives
// nullptr, which expect_record reports as a failure.
const DIMENSION *first_dimension() {
    return dimension_list_info.head != nullptr
               ? static_cast<const DIMENSION *>(dimension_list_info.head->data)
               : nullptr;
}

// The ASSERT lines leave this helper but not the calling test, which goes on with its next check.
// Coordinates get a tolerance of 1e-9 because some come from roots and projections; the codes and
// the text must match exactly.
void expect_record(const DIMENSION *d, const Expect &x) {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Type, x.type);
    EXPECT_EQ(std::string(d->Text), x.text);
    EXPECT_FLOAT_EQ(d->Angle, x.angle);
    EXPECT_NEAR(d->SearchPointX, x.ax, 1e-9);
    EXPECT_NEAR(d->SearchPointY, x.ay, 1e-9);
    EXPECT_EQ(d->StartPoint, x.start);
    EXPECT_EQ(d->HorizontalAlign, x.halign);
    EXPECT_EQ(d->VerticalAlign, x.valign);
    // Fatal, because the loop below runs to d->index and uses the same i in x.e: a longer record
    // would read past the expected entries.
    ASSERT_EQ(d->index, static_cast<int>(x.e.size()));
    for (int i = 0; i < d->index; i++) {
        const ASSISTLINE &a = d->AssistLine[i];
        const Entry &e = x.e[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(a.defin, e.defin);
        EXPECT_NEAR(a.sx, e.sx, 1e-9);
        EXPECT_NEAR(a.sy, e.sy, 1e-9);
        EXPECT_NEAR(a.ex, e.ex, 1e-9);
        EXPECT_NEAR(a.ey, e.ey, 1e-9);
        EXPECT_NEAR(a.cx, e.cx, 1e-9);
        EXPECT_NEAR(a.cy, e.cy, 1e-9);
        EXPECT_NEAR(a.r, e.r, 1e-9);
    }
}

// After each dimension: nothing selected, no preview, Dim_now without
// arrays, one more undo step.
void expect_clean(int undo_before) {
    // The caller passes the Undo_index read before the dimension was placed. Two steps for one
    // dimension fail here just as none does.
    EXPECT_EQ(Undo_index, undo_before + 1);
    EXPECT_EQ(select_list_num(), 0);
    // An empty Dim_old.Text stands for "no preview on screen"; the tests read the opposite after a
    // motion.
    EXPECT_STREQ(Dim_old.Text, "");
    EXPECT_EQ(Dim_old.AssistLine, nullptr);
    // The finished record has its own instructions by now. Dim_now must hold null and a zero
    // count, so that the next start has nothing of the old dimension to release or draw.
    EXPECT_EQ(Dim_now.AssistLine, nullptr);
    EXPECT_EQ(Dim_now.index, 0);
    EXPECT_EQ(Dim_now.Stroke, nullptr);
    EXPECT_EQ(Dim_now.StrokeNum, 0);
}

// The next Text Setting dialog: the text and OK, or CANCEL.
void answer_text(const char *text, bool ok = true) {
    // The text is copied into the closure because the dialog opens later, when the caller's
    // pointer may no longer be valid. The answer must therefore be queued before the call or click
    // that opens the dialog.
    std::string t = text;
    gui_expect_dialog("TextEditDialog", [t, ok](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Size Value")), t.c_str());
        gui_click(d, ok ? "OK" : "CANCEL");
    });
}

using P = std::vector<std::pair<double, double>>;

// Runs each row through the same steps: empty lists, fixture, command, pointer steps, then the
// whole record. A new kind needs just a new row here.
TEST_F(Dim, EachKind) {
    // The arc of the angle case passes through its place (5, 5), so its radius is the root of 25 +
    // 25, about 7.071.
    const double S2 = std::sqrt(50.0);
    struct Case {
        const char *what;
        int (*start)();
        P points;   // point entities of the fixture
        P circles;  // circles (x, y, r as the pair's second with the centre 0, 0)
        // The letters s and c run the same snap pick and differ for the reader alone. Any letter
        // other than s, c and m is taken as a place.
        std::vector<std::pair<char, std::pair<double, double>>> steps;  // s snap, p place, m move, c circle
        const char *first_prompt;
        Expect x;
    };
    // In the distance case the line through (0, 10) runs at 45 degrees. Its offset from the
    // measured line is (-5, 5), which moves (0, 0) to (-5, 5) and (10, 10) to (5, 15). The angle
    // text stands across the 45 degree ray: 45 - 90 gives 315. The diameter text is split after
    // its two bytes because a hex escape would otherwise swallow the digits 10.
    const Case cases[] = {
        {"horizontal, place between",
         cmd_x_dimension,
         {{0, 0}, {10, 0}},
         {},
         {{'s', {0, 0}}, {'s', {10, 0}}, {'m', {5, 8}}, {'p', {5, 8}}},
         " [Horizontal Dimension] 1st point",
         {10, "10", 0, 5, 8, 1, 1, 1, {{70, 0, 0, 0, 8}, {70, 10, 0, 10, 8}, {21, 0, 8, 10, 8}}}},
        {"horizontal, place beyond both",
         cmd_x_dimension,
         {{0, 0}, {10, 0}},
         {},
         {{'s', {0, 0}}, {'s', {10, 0}}, {'m', {15, 8}}, {'p', {15, 8}}},
         " [Horizontal Dimension] 1st point",
         {10, "10", 0, 15, 8, 2, 2, 1,
          {{70, 0, 0, 0, 8}, {70, 10, 0, 10, 8}, {80, 15, 8, 0, 8}, {30, 0, 8, 10, 8}}}},
        {"vertical",
         cmd_y_dimension,
         {{0, 0}, {0, 10}},
         {},
         {{'s', {0, 0}}, {'s', {0, 10}}, {'m', {8, 5}}, {'p', {8, 5}}},
         " [Vertical Dimension] 1st point",
         {20, "10", 90, 8, 5, 1, 1, 1, {{70, 0, 0, 8, 0}, {70, 0, 10, 8, 10}, {21, 8, 0, 8, 10}}}},
        {"distance",
         cmd_p_dimension,
         {{0, 0}, {10, 10}},
         {},
         {{'s', {0, 0}}, {'s', {10, 10}}, {'m', {0, 10}}, {'p', {0, 10}}},
         " [Distance Dimension] 1st point",
         {30, "14.142", 45, 0, 10, 1, 1, 1,
          {{70, 0, 0, -5, 5}, {70, 10, 10, 5, 15}, {21, -5, 5, 5, 15}}}},
        {"radius of a circle, placed without motion",
         cmd_r_dimension,
         {},
         {{0, 10}},
         {{'c', {-10, 0}}, {'p', {5, 0}}},
         " [Radius Dimansion] circle or arc",
         {40, "R10", 0, 5, 0, 2, 2, 1, {{11, 0, 0, 10, 0}}}},
        {"diameter",
         cmd_d_dimension,
         {},
         {{0, 5}},
         {{'c', {0, 5}}, {'m', {20, 0}}, {'p', {20, 0}}},
         " [Diameter Dimension] circle or arc",
         {50, "\xCF\x86" "10", 0, 20, 0, 2, 2, 1, {{21, 5, 0, -5, 0}, {1, 5, 0, 20, 0}}}},
        {"angle",
         cmd_a_dimension,
         {{0, 0}, {10, 0}, {0, 10}},
         {},
         {{'s', {0, 0}}, {'s', {10, 0}}, {'s', {0, 10}}, {'m', {5, 5}}, {'p', {5, 5}}},
         " [Angle Dimension] Center point",
         {60, "90\xC2\xB0", 315, 5, 5, 1, 1, 1,
          {{70, 0, 0, S2, 0}, {70, 0, 0, 0, S2}, {61, S2, 0, 0, S2, 0, 0, S2}}}},
        {"coordinates",
         cmd_pt_dimension,
         {{12.5, 3}},
         {},
         {{'s', {12.5, 3}}, {'m', {20, 5}}, {'p', {20, 5}}},
         " [Coordinates Dimension] point",
         {70, "(12.5,3)", 0, 20, 5, 1, 1, 1, {{11, 20, 5, 12.5, 3}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, so that the count of 1 and the newest record below belong to this
        // row. The undo steps stay, which is why they are compared relative to a start value.
        cad_list_all_free(&cad_list_info);
        dimension_list_all_free(&dimension_list_info);
        for (auto &p : c.points) add_point(p.first, p.second);
        for (auto &k : c.circles) add_circle(k.first, 0, k.second);
        Redraw();
        c.start();
        EXPECT_EQ(status_text(), c.first_prompt);
        const int undo = Undo_index;
        for (auto &s : c.steps) {
            const double x = s.second.first, y = s.second.second;
            switch (s.first) {
                case 's':
                case 'c':
                    snap_pick(x, y);
                    break;
                case 'm':
                    move_to(x, y);
                    // In the table a motion comes after the last pick, as a preview needs the
                    // measured points complete.
                    EXPECT_STRNE(Dim_old.Text, "") << "a preview is shown";
                    break;
                default:
                    place(x, y);
                    break;
            }
        }
        EXPECT_EQ(dimension_list_num(&dimension_list_info), 1);
        expect_record(first_dimension(), c.x);
        expect_clean(undo);
        // The command stays active after a dimension and asks for its first pick again, so a
        // series needs no new start.
        EXPECT_EQ(status_text(), c.first_prompt);
    }
}

TEST_F(Dim, RepeatedAndEmptyPicks) {
    add_point(0, 0);
    add_point(10, 0);
    Redraw();
    cmd_x_dimension();
    snap_pick(0, 0);
    snap_pick(0, 0);
    // A refused pick costs nothing: the first point stays selected, the prompt stays at the 2nd
    // point, and the click on (10, 0) afterwards still counts as that point.
    EXPECT_EQ(select_list_num(), 1) << "the repeated point is refused";
    EXPECT_EQ(status_text(), " [Horizontal Dimension] 2nd point");
    snap_pick(10, 0);
    move_to(5, 8);
    ASSERT_EQ(select_list_num(), 2);
    // Copied out, because Dim_old is the live preview and the check below has to see whether the
    // click changed it.
    const std::string shown = Dim_old.Text;
    EXPECT_FALSE(shown.empty());
    // A left click on empty space while the preview is shown.
    gui_mouse_down(MOUSE_LEFT, 0, cell_x(30), cell_y(30));
    gui_mouse_up(MOUSE_LEFT, 0, cell_x(30), cell_y(30));
    // With both points picked, a left click that hits no entity is not taken as a place:
    // selection, preview and prompt stay as they were. Free places come from the right button.
    EXPECT_EQ(select_list_num(), 2);
    EXPECT_EQ(std::string(Dim_old.Text), shown);
    EXPECT_EQ(status_text(), " [Horizontal Dimension] What place ?");
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
    // The place on the second point is refused too.
    snap_pick(10, 0);
    EXPECT_EQ(select_list_num(), 2);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);

    // Angle: a second ray point on the vertex.
    cmd_a_dimension();
    snap_pick(0, 0);
    snap_pick(10, 0);
    snap_pick(0, 0);
    // The new command dropped the two points of the horizontal dimension. The two counted here are
    // the vertex (0, 0) and the first ray point (10, 0); the second click on the vertex added
    // nothing.
    EXPECT_EQ(select_list_num(), 2);
    EXPECT_EQ(status_text(), " [Angle Dimension] 2nd point");
}

// An arc accepts a place only in a direction within its span, while a full circle has no such
// limit. A refused place leaves the arc selected, so the user can point again at once.
TEST_F(Dim, Radius) {
    CAD *arc = add_arc(0, 0, 10, 0, 90);
    Redraw();
    cmd_r_dimension();
    // The pick is at 45 degrees on the arc, about (7.071, 7.071), well away from its ends and
    // centre.
    snap_pick(10 * std::cos(M_PI / 4), 10 * std::sin(M_PI / 4));
    ASSERT_EQ(select_list_num(), 1);
    EXPECT_EQ(static_cast<SELECT *>(select_list_info.head->data)->data, arc);
    EXPECT_EQ(status_text(), " [Radius Dimansion] What place ?");
    // Outside the span: nothing added, the place asked again.
    move_to(-20, 0);
    // Seen from the centre, (-20, 0) lies at 180 degrees, outside the span from 0 to 90.
    place(-20, 0);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
    EXPECT_EQ(select_list_num(), 1);
    EXPECT_EQ(status_text(), " [Radius Dimansion] What place ?");
    // Snapped onto the centre without a preview since: refused.
    cmd_r_dimension();
    snap_pick(10 * std::cos(M_PI / 4), 10 * std::sin(M_PI / 4));
    // At the centre the distance to the place is 0, so there is no direction in which to draw the
    // radius.
    snap_pick(0, 0);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
    EXPECT_EQ(select_list_num(), 1);
    EXPECT_EQ(status_text(), " [Radius Dimansion] What place ?");
    // Inside the span, through the preview.
    move_to(5, 5);
    // (5, 5) lies at 45 degrees and so inside the span. It is about 7.071 from the centre, yet the
    // text stays R10: the place sets the position and not the value.
    place(5, 5);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 1);
    EXPECT_EQ(std::string(first_dimension()->Text), "R10");
    EXPECT_NEAR(first_dimension()->SearchPointX, 5, 1e-9);
    EXPECT_NEAR(first_dimension()->SearchPointY, 5, 1e-9);
    EXPECT_EQ(status_text(), " [Radius Dimansion] circle or arc");
    // A full circle takes any place, also one where an earlier dimension
    // left its place.
    add_circle(40, 0, 5);
    Redraw();
    // No new start is needed, as the command went back to its first prompt. The pick is the
    // leftmost point of the circle, 40 - 5 = 35.
    snap_pick(35, 0);
    place(40, -20);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 2);
    EXPECT_NEAR(first_dimension()->SearchPointX, 40, 1e-9);
    EXPECT_NEAR(first_dimension()->SearchPointY, -20, 1e-9);
}

TEST_F(Dim, LeaderAndText) {
    add_point(0, 0);
    Redraw();
    // The starter itself opens the dialog, so the answer has to be waiting before it is called.
    // The same order holds for the answers queued before a placing click further down.
    answer_text("LEAD");
    cmd_hd_dimension();
    EXPECT_EQ(gui_answers_left(), 0u);
    EXPECT_EQ(mode, 580);
    EXPECT_EQ(status_text(), " [Drawer Line Dimension] The tip of the arrow");
    const int undo = Undo_index;
    snap_pick(0, 0);
    EXPECT_EQ(status_text(), " [Drawer Line Dimension] To what place");
    move_to(10, 10);
    // The first place fixes the bend of the leader and adds no record yet; the second one fixes
    // its end.
    place(10, 10);
    EXPECT_EQ(status_text(), " [Drawer Line Dimension] What place ?");
    move_to(30, 25);
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
    // Placing the leader opens the dialog for the next text. Its CANCEL ends the command but keeps
    // the leader just placed.
    answer_text("", false);
    place(30, 25);
    EXPECT_EQ(gui_answers_left(), 0u) << "exactly one dialog";
    // The last stretch runs level from the bend: x = 30 comes from the pointer, while y stays at
    // the 10 of the bend and the pointer's 25 is dropped.
    expect_record(first_dimension(),
                  {80, "LEAD", 0, 30, 10, 2, 2, 1, {{11, 10, 10, 0, 0}, {1, 10, 10, 30, 10}}});
    expect_clean(undo);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ReturnFunc, MouseRet_Non);

    // Free text: the text lands at the clicked place; the next one is asked.
    answer_text("NOTE");
    cmd_at_dimension();
    EXPECT_EQ(mode, 590);
    EXPECT_EQ(status_text(), " [String] What place ?");
    move_to(7, 3);
    EXPECT_STREQ(Dim_old.Text, "NOTE");
    answer_text("NEXT");
    const int undo2 = Undo_index;
    place(7, 3);
    EXPECT_EQ(gui_answers_left(), 0u);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 2);
    const DIMENSION *t = first_dimension();
    EXPECT_EQ(t->Type, 90);
    EXPECT_STREQ(t->Text, "NOTE");
    // Compared exactly, since the grid snap gives whole numbers and nothing is calculated from
    // them.
    EXPECT_EQ(t->SearchPointX, 7);
    EXPECT_EQ(t->SearchPointY, 3);
    EXPECT_EQ(t->index, 0);
    // This holds although the next text is already waiting: expect_clean looks at the text of
    // Dim_old and not at that of Dim_now.
    expect_clean(undo2);
    EXPECT_EQ(mode, 590);
    EXPECT_STREQ(Dim_now.Text, "NEXT");
    EXPECT_EQ(status_text(), " [String] What place ?");

    // Cancel in the starter's dialog ends in the idle mode.
    answer_text("", false);
    cmd_at_dimension();
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ReturnFunc, MouseRet_Non);
}

TEST_F(Dim, EditDimension) {
    add_point(0, 0);
    add_point(10, 0);
    Redraw();
    cmd_x_dimension();
    snap_pick(0, 0);
    snap_pick(10, 0);
    place(5, 8);
    ASSERT_EQ(dimension_list_num(&dimension_list_info), 1);
    // A shallow copy: before.AssistLine points to the record's own array. The memcmp below reads
    // it after the edit, so the edit must leave the old array allocated for Undo.
    const DIMENSION before = *first_dimension();
    const DIMENSION *live = first_dimension();

    cmd_edt_dimension();
    EXPECT_EQ(status_text(), " [Edit Dimension] Dimension element");
    // Nothing picked: only the prompt.
    gui_mouse_down(MOUSE_LEFT, 0, cell_x(-30), cell_y(-30));
    gui_mouse_up(MOUSE_LEFT, 0, cell_x(-30), cell_y(-30));
    EXPECT_EQ(gui_answers_left(), 0u);
    EXPECT_EQ(status_text(), " [Edit Dimension] Dimension element");

    gui_expect_dialog("TextEditDialog", [](GtkWidget *d) {
        // The dialog opens filled with the values of the picked record, so a field left untouched
        // keeps its value, as Text does here.
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(gui_find(d, "Size Value"))), "10");
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Height of the character")), "7");
        gui_click(d, "OK");
    });
    const int undo = Undo_index;
    snap_pick(5, 8);
    EXPECT_EQ(gui_answers_left(), 0u);
    EXPECT_EQ(Undo_index, undo + 1);
    // The edit writes into the same list record, so pointers to it stay valid. Just the
    // instruction array is a new one with equal contents, which leaves the old one to the undo
    // step.
    ASSERT_EQ(first_dimension(), live) << "edited in place";
    EXPECT_EQ(live->FontHeight, 7);
    EXPECT_STREQ(live->Text, "10");
    ASSERT_EQ(live->index, before.index);
    EXPECT_NE(live->AssistLine, before.AssistLine);
    EXPECT_EQ(std::memcmp(live->AssistLine, before.AssistLine,
                          sizeof(ASSISTLINE) * static_cast<size_t>(before.index)),
              0)
        << "the instructions stay";
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(status_text(), " [Edit Dimension] Dimension element");

    cmd_Undo();
    // Read through the list again and not through live, so the check does not depend on Undo
    // keeping the same record.
    EXPECT_EQ(first_dimension()->FontHeight, before.FontHeight);
    // A new action after the Undo, then a full repaint.
    cmd_edt_dimension();
    gui_expect_dialog("TextEditDialog", [](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "Size Value")), "11");
        gui_click(d, "OK");
    });
    snap_pick(5, 8);
    EXPECT_STREQ(first_dimension()->Text, "11");
    // The repaint draws from the record that went through edit, Undo and edit, so its instruction
    // array must still be a valid one.
    Redraw();
    // Cancel ends the command.
    gui_expect_dialog("TextEditDialog", [](GtkWidget *d) { gui_click(d, "CANCEL"); });
    snap_pick(5, 8);
    EXPECT_EQ(mode, 0);
    EXPECT_STREQ(first_dimension()->Text, "11");
}

TEST_F(Dim, PreviewThenCancelAndNewCommand) {
    add_point(0, 0);
    add_point(10, 0);
    Redraw();
    cmd_p_dimension();
    snap_pick(0, 0);
    snap_pick(10, 0);
    move_to(3, 6);
    // The second motion has to replace the preview of the first one, not add to it.
    move_to(4, 7);
    EXPECT_STRNE(Dim_old.Text, "");
    gui_send_key(MainWindow, GDK_KEY_Escape);
    EXPECT_EQ(mode, 0);
    EXPECT_STREQ(Dim_old.Text, "");
    EXPECT_EQ(Dim_old.AssistLine, nullptr);
    cmd_y_dimension();
    snap_pick(0, 0);
    snap_pick(10, 0);
    move_to(12, 3);
    cmd_x_dimension();  // a new command while the preview is shown
    // Starting a command clears the preview of the one before, just as Escape does, and adds no
    // record for it.
    EXPECT_STREQ(Dim_old.Text, "");
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 0);
}

TEST_F(Dim, ManyInARow) {
    add_point(0, 0);
    add_point(10, 0);
    Redraw();
    cmd_x_dimension();
    const int undo = Undo_index;
    // A round makes two previews and one record. The remainder moves the place through y = 8 to
    // 14, so neighbouring rounds differ in height.
    for (int i = 0; i < 500; i++) {
        snap_pick(0, 0);
        snap_pick(10, 0);
        move_to(3, 4 + i % 7);
        move_to(5, 8 + i % 7);
        place(5, 8 + i % 7);
    }
    EXPECT_EQ(dimension_list_num(&dimension_list_info), 500);
    EXPECT_EQ(Undo_index, undo + 500);
    // expect_clean adds one itself: 499 + 1 gives the 500 steps of the loop.
    expect_clean(undo + 499);
}

// Dim_now is filled with leftovers before each start, to show which fields a starter resets and
// which it keeps.
TEST_F(Dim, StartsPrepareDimNow) {
    struct Case {
        int (*start)();
        int mode, type;
        // True for radius and diameter, whose starters empty the text; the other five leave it as
        // it was.
        bool text_emptied;
    };
    // In each row the mode is 500 plus the type, such as 510 for type 10.
    const Case cases[] = {
        {cmd_x_dimension, 510, 10, false}, {cmd_y_dimension, 520, 20, false},
        {cmd_p_dimension, 530, 30, false}, {cmd_r_dimension, 540, 40, true},
        {cmd_d_dimension, 550, 50, true},  {cmd_a_dimension, 560, 60, false},
        {cmd_pt_dimension, 570, 70, false},
    };
    const DIMENSION_SET &d = dravik_dimension;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        std::strcpy(Dim_now.Text, "old");
        std::strcpy(Dim_now.UpperText, "+1");
        // A real heap block: a starter that merely set the pointer to null would pass the checks
        // below but leave a leak for the checker to report.
        Dim_now.AssistLine = static_cast<ASSISTLINE *>(std::calloc(2, sizeof(ASSISTLINE)));
        Dim_now.index = 2;
        Dim_now.Layer = 77;
        c.start();
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(DcObj, 0x71);
        EXPECT_EQ(Dim_now.Type, c.type);
        EXPECT_EQ(Dim_now.Layer, NowLayer);
        EXPECT_EQ(Dim_now.Color, dravik_color.DimensionColor);
        EXPECT_EQ(Dim_now.Color2, dravik_color.DimensionColor);
        EXPECT_EQ(Dim_now.DrawType, 2);
        EXPECT_EQ(Dim_now.FontHeight, d.Font_height);
        // The spacings scale with the text height, on a base of 9: at height 9 the setting is used
        // as it is, at 18 it counts double.
        EXPECT_FLOAT_EQ(Dim_now.FontSpace, d.Font_height / 9 * d.Font_space);
        EXPECT_FLOAT_EQ(Dim_now.SpaceUnder, d.Font_height / 9 * d.Font_space_line);
        EXPECT_STREQ(Dim_now.UpperText, "");
        EXPECT_STREQ(Dim_now.Text, c.text_emptied ? "" : "old");
        EXPECT_EQ(Dim_now.AssistLine, nullptr) << "released";
        EXPECT_EQ(Dim_now.index, 0);
    }
}

}  // namespace
