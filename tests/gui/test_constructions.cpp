// The point, line and circle constructions of the Draw command, one table of
// cases per family: fixture, picks, typed values, what is added or offered,
// the undo delta and the message.
#include <cmath>

#include "editor/commands/construct.h"
#include "tests/gui/draw_support.h"

namespace {

using Constructions = Drawing;

// Used for the tangents from (10,0) to a circle of radius 5 at the origin. They touch at x = 25 /
// 10 = 2.5 and y = 5 * sqrt(3) / 2, which is 2.5 * kR3.
const double kR3 = std::sqrt(3.0);

// One row is one Draw action on a fresh drawing. Equal a and b pick the same record twice, which
// is how the constructions on a single figure are reached. A row fills either added or candidates,
// or neither when the action is cancelled or refused. An empty msg1 means that no message at all
// may appear.
struct Case {
    const char *name;
    std::vector<CAD> fixture;
    std::vector<ELLIPSE> ellipses;
    int a, b;  // fixture index of the picks; -1 and -2 name the ellipses
    const char *answer;
    std::vector<const char *> values;  // calculator texts; null is Cancel
    std::vector<CAD> added;            // direct results, in the order added
    std::vector<CAD> candidates;       // offered, in slot order
    bool rounded;                      // candidates at 6 decimals, else as computed
    std::string msg1, msg2;
};

// Plays one row from an empty drawing to the final checks. The rows of a table share one test, so
// whatever a row leaves behind would be counted in the next one; the resets at the start and the
// chooser call near the end prevent that.
void run(const Case &c) {
    SCOPED_TRACE(c.name);
    cmd_draw();
    cad_list_all_free(&cad_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    undo_list_all_free();
    msg_records().clear();
    // The current attributes are set before the draw because every directly added record is
    // checked against these three values further down.
    NowLayer = 3;
    NowColor = 0x00FFFF;
    NowStyle = 4;
    std::vector<void *> recs;
    for (const CAD &f : c.fixture) recs.push_back(put(f));
    std::vector<void *> ells;
    for (const ELLIPSE &e : c.ellipses) ells.push_back(put(e));
    // Maps a pick to its record: 0 and up index the fixture, -1 gives ells[0] and -2 gives
    // ells[1]. The kind lambda must split on the same sign, since the record travels as a void
    // pointer and only the kind tells what it is.
    auto entity = [&](int i) { return i >= 0 ? recs[i] : ells[-i - 1]; };
    auto kind = [](int i) { return i >= 0 ? SEL_CAD : SEL_ELLIPSE; };

    // The answers have to be queued before draw_two, because the dialogs open and are answered
    // inside that call. The calculator texts are used in the order of the row.
    answer_plc(c.answer);
    for (const char *v : c.values) answer_culc(v);
    // Taken after the fixture is in the list, so that n counts only what the construction added.
    const int before = cad_list_num(&cad_list_info);
    draw_two(entity(c.a), kind(c.a), entity(c.b), kind(c.b));
    // A leftover answer means that a dialog the row counted on never opened. The clear that
    // follows keeps such an answer from being used by the next row.
    EXPECT_EQ(gui_answers_left(), 0u);
    gui_answers_clear();

    const int n = cad_list_num(&cad_list_info) - before;
    EXPECT_EQ(n, static_cast<int>(c.added.size()));
    // One step however many records were added: the row with both ends of a line adds two points
    // and still expects 1. It also shows that put() records no undo step.
    EXPECT_EQ(Undo_index, c.added.empty() ? 0 : 1);
    const std::vector<CAD> got = newest(n);
    // Bounded by both sizes, since a wrong count above is only an EXPECT and the loop still runs.
    for (size_t i = 0; i < got.size() && i < c.added.size(); i++) {
        SCOPED_TRACE("added " + std::to_string(i));
        expect_geometry(got[i], c.added[i], 1e-9);
        EXPECT_EQ(got[i].Layer, 3);
        EXPECT_EQ(got[i].Color, 0x00FFFF);
        EXPECT_EQ(got[i].Style, 4);
    }
    if (c.candidates.empty()) {
        EXPECT_EQ(OnlyOne_mode, 0);
    } else {
        EXPECT_EQ(OnlyOne_mode, 210);
        EXPECT_EQ(OnlyOneEntry, static_cast<int>(c.candidates.size()));
        // The chooser's slots count from 1, so OnlyOneCAD[1] is compared with candidates[0]. The
        // second bound protects the row's vector when more are offered than expected.
        for (int i = 1; i <= OnlyOneEntry && i <= static_cast<int>(c.candidates.size()); i++) {
            SCOPED_TRACE("candidate " + std::to_string(i));
            // This is the only use of the rounded flag, so it has no effect in rows without
            // candidates. Just the two rows that offset a circle or an arc by -3 clear it.
            expect_geometry(OnlyOneCAD[i], c.candidates[i - 1], c.rounded ? 0 : 1e-9);
        }
        EXPECT_EQ(select_list_num(), 0);
        // Leaves the chooser before the next row, as a row without candidates expects OnlyOne_mode
        // to be 0.
        OnlyOne(0);
    }
    if (c.msg1.empty()) {
        EXPECT_TRUE(msg_records().empty());
    } else {
        ASSERT_EQ(msg_records().size(), 1u);
        EXPECT_EQ(msg_records()[0].title, "Dravik");
        EXPECT_EQ(msg_records()[0].line1, c.msg1);
        EXPECT_EQ(msg_records()[0].line2, c.msg2);
    }
    // Checked for every row, whatever it added. It matters most for inputs near the limit of a
    // double, such as the midpoint of 1.7e308 and 1.6e308, whose plain sum overflows to infinity.
    EXPECT_TRUE(lists_finite());
    EXPECT_EQ(select_list_num(), 0);
}

// First message line of the crossing rows that find nothing. The second line tells the cases
// apart: parallel lines get a reason, the others a single blank.
const char *const kNoCross = "There is not a point of intersection.";

TEST_F(Constructions, Points) {
    // Coordinate of the point on a circle of radius 5 that lies in the direction of (1,1) from its
    // centre: 5 / sqrt(2), about 3.54, on both axes.
    const double h = 5 / std::sqrt(2.0);
    // Lines and arcs count as their full line or circle. The lines of the extended row meet at
    // (5,0), outside both segments, and the arc from 30 to 150 degrees still gives its crossings
    // at 0 and 180. For the two circles 8 apart the crossings sit at x = 4 and y = 3 or -3, since
    // 25 - 16 = 9.
    const Case cases[] = {
        {"p_p offsets 10, -5", {P(3, 4)}, {}, 0, 0, "POINT", {"10", "-5"}, {P(13, -1)}, {},
         true, "", ""},
        {"p_p two records on one spot", {P(3, 4), P(3, 4)}, {}, 0, 1, "POINT", {"1", "2"},
         {P(4, 6)}, {}, true, "", ""},
        {"p_p Cancel in the first box", {P(3, 4)}, {}, 0, 0, "POINT", {nullptr}, {}, {}, true,
         "", ""},
        {"p_p Cancel in the second box", {P(3, 4)}, {}, 0, 0, "POINT", {"10", nullptr}, {}, {},
         true, "", ""},
        {"pp_p midpoint past the range", {P(1.7e308, 0), P(1.6e308, 0)}, {}, 0, 1, "POINT", {},
         {}, {}, true, "", ""},
        {"pp_p midpoint", {P(0, 0), P(10, 4)}, {}, 0, 1, "POINT", {}, {P(5, 2)}, {}, true, "", ""},
        {"pl_p foot", {P(3, 7), L(0, 0, 10, 0)}, {}, 0, 1, "POINT", {}, {P(3, 0)}, {}, true, "",
         ""},
        {"pl_p foot on the line extended, line first", {P(15, 5), L(0, 0, 10, 0)}, {}, 1, 0,
         "POINT", {}, {P(15, 0)}, {}, true, "", ""},
        {"pc_p outside", {P(20, 0), C(0, 0, 5)}, {}, 0, 1, "POINT", {}, {P(5, 0)}, {}, true, "",
         ""},
        {"pc_p inside", {P(1, 1), C(0, 0, 5)}, {}, 1, 0, "POINT", {}, {P(h, h)}, {}, true, "", ""},
        {"pc_p on the centre", {P(2, 3), C(2, 3, 5)}, {}, 0, 1, "POINT", {}, {}, {}, true,
         "Error !", "The point and the center is the same point."},
        {"l_p both ends", {L(1, 2, 5, 6)}, {}, 0, 0, "POINT", {}, {P(1, 2), P(5, 6)}, {}, true, "",
         ""},
        {"ll_p lines extended", {L(0, 0, 1, 0), L(5, 1, 5, 2)}, {}, 0, 1, "POINT", {}, {P(5, 0)},
         {}, true, "", ""},
        {"ll_p parallel", {L(0, 0, 10, 0), L(0, 5, 10, 5)}, {}, 0, 1, "POINT", {}, {}, {}, true,
         kNoCross, "(2 straight lines are parallel)"},
        {"lc_p two", {L(-10, 0, 10, 0), C(0, 0, 5)}, {}, 0, 1, "POINT", {}, {P(-5, 0), P(5, 0)},
         {}, true, "", ""},
        {"lc_p tangent gives one", {L(-10, 5, 10, 5), C(0, 0, 5)}, {}, 1, 0, "POINT", {},
         {P(0, 5)}, {}, true, "", ""},
        {"lc_p arc crossed outside its span", {L(-10, 0, 10, 0), A(0, 0, 5, 30, 150)}, {}, 0, 1,
         "POINT", {}, {P(-5, 0), P(5, 0)}, {}, true, "", ""},
        {"lc_p none", {L(-10, 6, 10, 6), C(0, 0, 5)}, {}, 0, 1, "POINT", {}, {}, {}, true,
         kNoCross, " "},
        {"c_p centre", {C(2, 3, 4)}, {}, 0, 0, "POINT", {}, {P(2, 3)}, {}, true, "", ""},
        {"cc_p two", {C(0, 0, 5), C(8, 0, 5)}, {}, 0, 1, "POINT", {}, {P(4, -3), P(4, 3)}, {},
         true, "", ""},
        {"cc_p apart", {C(0, 0, 5), C(20, 0, 5)}, {}, 0, 1, "POINT", {}, {}, {}, true, kNoCross,
         " "},
        {"le_p two", {L(0, -10, 0, 10)}, {E(0, 0, 10, 0.5)}, 0, -1, "POINT", {},
         {P(0, 5), P(0, -5)}, {}, true, "", ""},
        {"le_p none", {L(20, -10, 20, 10)}, {E(0, 0, 10, 0.5)}, -1, 0, "POINT", {}, {}, {}, true,
         kNoCross, " "},
        {"ce_p apart", {C(50, 0, 5)}, {E(0, 0, 10, 0.5)}, 0, -1, "POINT", {}, {}, {}, true,
         kNoCross, " "},
        {"ee_p one inside the other", {}, {E(0, 0, 10, 0.5), E(0, 0, 20, 0.5)}, -1, -2, "POINT",
         {}, {}, {}, true, kNoCross, " "},
        {"zero-length line and a circle", {L(1, 1, 1, 1), C(0, 0, 5)}, {}, 0, 1, "POINT", {}, {},
         {}, true, kNoCross, " "},
    };
    for (const Case &c : cases) run(c);
}

// The search constructions: every crossing point in one user action, each
// on both figures.
TEST_F(Constructions, EllipseCrossingsAreOneAction) {
    // The ellipse has half axes 10 and 10 * 0.25 = 2.5. The circle's radius 5 lies between them,
    // so the two cross four times. The ellipse is kept in a list of its own, so the expected 5 is
    // the circle plus four points.
    CAD *c = put(C(0, 0, 5));
    ELLIPSE *e = put(E(0, 0, 10, 0.25));
    answer_plc("POINT");
    draw_two(c, SEL_CAD, e, SEL_ELLIPSE);
    ASSERT_EQ(cad_list_num(&cad_list_info), 5);
    EXPECT_EQ(Undo_index, 1);
    for (const CAD &p : newest(4)) {
        EXPECT_NEAR(std::hypot(p.SX, p.SY), 5, 1e-6);
        // The ellipse equation with the squared half axes, 10 * 10 = 100 and 2.5 * 2.5 = 6.25.
        // Together with the distance check above it puts each point on both figures.
        EXPECT_NEAR(p.SX * p.SX / 100 + p.SY * p.SY / 6.25, 1, 1e-6);
    }
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);

    // The same shape of test for two ellipses with half axes 10 and 5, shifted by 5. They cross at
    // x = 2.5 above and below the axis, so the circle still in the list plus two points make the
    // minimum of 3.
    ELLIPSE *f = put(E(5, 0, 10, 0.5));
    answer_plc("POINT");
    draw_two(e, SEL_ELLIPSE, f, SEL_ELLIPSE);
    EXPECT_GE(cad_list_num(&cad_list_info), 3);
    EXPECT_EQ(Undo_index, 1);
    EXPECT_TRUE(lists_finite());
}

TEST_F(Constructions, Lines) {
    // Degrees to radians, for the expected end points of lines drawn at an angle.
    const double k = 3.14159265358979 / 180;
    // A typed angle is added to the direction of the picked line and folded into one turn: the
    // line from (0,10) to (0,0) points to 270, and 270 + 100 = 370 becomes 10; 0 - 30 becomes 330.
    // These lines are 50 long, the bisector 100. A point inside a circle or nested circles end
    // without a message, while the same situations with an ellipse report an error.
    const Case cases[] = {
        {"p_l angle 90", {P(1, 1)}, {}, 0, 0, "LINE", {"90"}, {L(1, 1, 1, 51)}, {}, true, "", ""},
        {"p_l Cancel", {P(1, 1)}, {}, 0, 0, "LINE", {nullptr}, {}, {}, true, "", ""},
        {"pp_l", {P(0, 0), P(3, 4)}, {}, 1, 0, "LINE", {}, {L(3, 4, 0, 0)}, {}, true, "", ""},
        {"pl_l 90 to the line's left", {P(0, 0), L(0, 5, 10, 5)}, {}, 0, 1, "LINE", {"90"},
         {L(0, 0, 0, 50)}, {}, true, "", ""},
        {"pl_l above 360 folds", {L(0, 10, 0, 0), P(0, 0)}, {}, 0, 1, "LINE", {"100"},
         {L(0, 0, 50 * std::cos(10 * k), 50 * std::sin(10 * k))}, {}, true, "", ""},
        {"pl_l below 0 folds", {P(0, 0), L(0, 5, 10, 5)}, {}, 0, 1, "LINE", {"-30"},
         {L(0, 0, 50 * std::cos(330 * k), 50 * std::sin(330 * k))}, {}, true, "", ""},
        {"pc_l outside", {P(10, 0), C(0, 0, 5)}, {}, 0, 1, "LINE", {}, {},
         {L(10, 0, 2.5, -2.5 * kR3), L(10, 0, 2.5, 2.5 * kR3)}, true, "", ""},
        {"pc_l inside", {P(1, 0), C(0, 0, 5)}, {}, 0, 1, "LINE", {}, {}, {}, true, "", ""},
        {"l_l offset 5", {L(0, 0, 10, 0)}, {}, 0, 0, "LINE", {"5"}, {},
         {L(0, 5, 10, 5), L(0, -5, 10, -5)}, true, "", ""},
        {"l_l Cancel", {L(0, 0, 10, 0)}, {}, 0, 0, "LINE", {nullptr}, {}, {}, true, "", ""},
        {"ll_l bisector", {L(0, 0, 10, 0), L(0, 0, 0, 10)}, {}, 0, 1, "LINE", {},
         {L(0, 0, 100 * std::cos(45 * k), 100 * std::sin(45 * k))}, {}, true, "", ""},
        {"ll_l parallel", {L(0, 0, 10, 0), L(0, 5, 10, 5)}, {}, 0, 1, "LINE", {}, {}, {}, true,
         "Error !", "2 straight lines are parallel."},
        {"lc_l", {L(0, 0, 10, 0), C(0, 20, 5)}, {}, 1, 0, "LINE", {}, {},
         {L(0, 25, 50, 25), L(0, 15, 50, 15)}, true, "", ""},
        {"c_l angle 90", {C(0, 0, 5)}, {}, 0, 0, "LINE", {"90"}, {},
         {L(-5, 0, -5, 50), L(5, 0, 5, 50)}, true, "", ""},
        {"c_l Cancel", {C(0, 0, 5)}, {}, 0, 0, "LINE", {nullptr}, {}, {}, true, "", ""},
        {"cc_l concentric", {C(0, 0, 5), C(0, 0, 8)}, {}, 0, 1, "LINE", {}, {}, {}, true, "", ""},
        {"cc_l nested", {C(0, 0, 10), C(1, 0, 2)}, {}, 0, 1, "LINE", {}, {}, {}, true, "", ""},
        {"pe_l inside", {P(1, 0)}, {E(0, 0, 10, 0.5)}, 0, -1, "LINE", {}, {}, {}, true, "Error !",
         "It thinks that the point is in the ellipse."},
        {"ce_l circle inside", {C(0, 0, 1)}, {E(0, 0, 10, 0.5)}, 0, -1, "LINE", {}, {}, {}, true,
         "Error !", "It thinks that the point is in the ellipse."},
        {"ee_l nested", {}, {E(0, 0, 10, 0.5), E(0, 0, 20, 0.5)}, -1, -2, "LINE", {}, {}, {},
         true, "Error !", "Tangent not found."},
    };
    for (const Case &c : cases) run(c);
}

// Common tangents: four for two circles apart; the ellipse constructions
// give their candidates the current attributes.
TEST_F(Constructions, TangentCandidates) {
    // The centres are 20 apart, more than the radii 5 + 5, so there are two outer and two inner
    // common tangents.
    CAD *a = put(C(0, 0, 5)), *b = put(C(20, 0, 5));
    answer_plc("LINE");
    draw_two(a, SEL_CAD, b, SEL_CAD);
    ASSERT_EQ(OnlyOne_mode, 210);
    EXPECT_EQ(OnlyOneEntry, 4);
    for (int i = 1; i <= 4; i++) {
        const CAD &l = OnlyOneCAD[i];
        EXPECT_EQ(l.Code, CAD_LINE);
        // The start is unchanged by sg at 6 digits, so the candidate is already rounded. That is
        // why the distances below are compared within 1e-5 rather than more tightly.
        EXPECT_EQ(l.SX, sg(l.SX, 6));
        // Touching both circles: each end 5 from its centre.
        EXPECT_NEAR(std::hypot(l.SX, l.SY), 5, 1e-5) << i;
        EXPECT_NEAR(std::hypot(l.EX - 20, l.EY), 5, 1e-5) << i;
    }
    // The chooser of the first pair must be left before the second draw can open its own.
    OnlyOne(0);

    // Set before the draw, because the ellipse constructions copy the current attributes into the
    // candidates when they are offered, not when one is accepted.
    NowLayer = 5;
    NowColor = 0x123456;
    NowStyle = 3;
    CAD *p = put(P(20, 0));
    ELLIPSE *e = put(E(0, 0, 10, 0.5));
    answer_plc("LINE");
    // The ellipse is picked first, yet both candidates must start at the point (20,0): the order
    // of the picks does not decide the direction of the line.
    draw_two(e, SEL_ELLIPSE, p, SEL_CAD);
    ASSERT_EQ(OnlyOne_mode, 210);
    ASSERT_EQ(OnlyOneEntry, 2);
    for (int i = 1; i <= 2; i++) {
        const CAD &l = OnlyOneCAD[i];
        EXPECT_EQ(l.SX, 20);
        EXPECT_EQ(l.SY, 0);
        // The far end lies on the ellipse with half axes 10 and 5. From (20,0) the tangents touch
        // at x = 100 / 20 = 5 and y about 4.33 on either side: 25 / 100 + 18.75 / 25 = 1.
        EXPECT_NEAR(l.EX * l.EX / 100 + l.EY * l.EY / 25, 1, 1e-5);
        EXPECT_EQ(l.Layer, 5);
        // The fields a line does not use must be zero in a candidate, not left over from an
        // earlier one.
        EXPECT_EQ(l.CX, 0);
        EXPECT_EQ(l.R, 0);
    }
    // The one not shown yet keeps the current colour and style.
    EXPECT_EQ(OnlyOneCAD[2].Color, 0x123456);
    EXPECT_EQ(OnlyOneCAD[2].Style, 3);
    OnlyOne(0);
}

// The first text answers a radius that is zero, negative or too small to reach; the second a
// positive radius for which no touching circle exists.
const char *const kSmall = "It thinks that radius R is small.";
const char *const kDifferent = "It thinks that radius R is different.";

TEST_F(Constructions, Circles) {
    // A circle of radius 5 touching y = -4 from above has its centre at y = 1. To pass through
    // (0,0) as well it needs x * x + 1 = 25, so x is sqrt(24) on either side.
    const double r24 = std::sqrt(24.0);
    // Expected results for the arc of radius 10: a typed -3 gives 10 + 3 and 10 - 3, and -12 gives
    // only 22 because 10 - 12 is no radius. The span from 0 to 90 is kept.
    CAD arc13 = A(0, 0, 13, 0, 90), arc7 = A(0, 0, 7, 0, 90), arc22 = A(0, 0, 22, 0, 90);
    // In the c_c rows a positive value is the new radius itself and a negative one an offset to
    // both sides. Rows with one solution sit exactly on the limit: 5 + 2 * 3.5 = 12 is the
    // distance from centre to point in pc_c, and the gap of 10 between the cc_c circles is the
    // diameter for radius 5. A single solution is normally added at once; that pc_c row offers it
    // in the chooser instead.
    const Case cases[] = {
        {"p_c", {P(1, 2)}, {}, 0, 0, "CIRCLE", {"3"}, {C(1, 2, 3)}, {}, true, "", ""},
        {"p_c radius 0", {P(1, 2)}, {}, 0, 0, "CIRCLE", {"0"}, {}, {}, true, "Error !", kSmall},
        {"p_c radius -5", {P(1, 2)}, {}, 0, 0, "CIRCLE", {"-5"}, {}, {}, true, "Error !", kSmall},
        {"p_c Cancel", {P(1, 2)}, {}, 0, 0, "CIRCLE", {nullptr}, {}, {}, true, "", ""},
        {"pp_c two", {P(0, 0), P(6, 0)}, {}, 0, 1, "CIRCLE", {"5"}, {},
         {C(3, -4, 5), C(3, 4, 5)}, true, "", ""},
        {"pp_c one", {P(0, 0), P(6, 0)}, {}, 0, 1, "CIRCLE", {"3"}, {C(3, 0, 3)}, {}, true, "",
         ""},
        {"pp_c points too far apart", {P(0, 0), P(6, 0)}, {}, 0, 1, "CIRCLE", {"2"}, {}, {},
         true, "", ""},
        {"pp_c radius -5", {P(0, 0), P(6, 0)}, {}, 0, 1, "CIRCLE", {"-5"}, {}, {}, true,
         "Error !", kSmall},
        {"pl_c two", {P(0, 0), L(-10, -4, 10, -4)}, {}, 1, 0, "CIRCLE", {"5"}, {},
         {C(-r24, 1, 5), C(r24, 1, 5)}, true, "", ""},
        {"pl_c radius too small", {P(0, 0), L(-10, -4, 10, -4)}, {}, 0, 1, "CIRCLE", {"1"}, {},
         {}, true, "Error !", kSmall},
        {"pl_c radius 0", {P(0, 0), L(-10, -4, 10, -4)}, {}, 0, 1, "CIRCLE", {"0"}, {}, {}, true,
         "Error !", kSmall},
        {"pc_c one solution is still offered", {P(12, 0), C(0, 0, 5)}, {}, 0, 1, "CIRCLE",
         {"3.5"}, {}, {C(8.5, 0, 3.5)}, true, "", ""},
        {"pc_c point on the circle", {C(0, 0, 5), P(5, 0)}, {}, 0, 1, "CIRCLE", {"2"}, {},
         {C(7, 0, 2), C(3, 0, 2)}, true, "", ""},
        {"pc_c none", {P(1, 0), C(0, 0, 5)}, {}, 0, 1, "CIRCLE", {"1"}, {}, {}, true, "Error !",
         kDifferent},
        {"pc_c radius -5", {P(1, 0), C(0, 0, 5)}, {}, 0, 1, "CIRCLE", {"-5"}, {}, {}, true,
         "Error !", kSmall},
        {"ll_c four", {L(-10, 0, 10, 0), L(0, -10, 0, 10)}, {}, 0, 1, "CIRCLE", {"2"}, {},
         {C(-2, 2, 2), C(2, 2, 2), C(-2, -2, 2), C(2, -2, 2)}, true, "", ""},
        {"ll_c parallel", {L(0, 0, 10, 0), L(0, 5, 10, 5)}, {}, 0, 1, "CIRCLE", {"2"}, {}, {},
         true, "Error !", "2 straight lines are parallel."},
        {"ll_c radius 0", {L(-10, 0, 10, 0), L(0, -10, 0, 10)}, {}, 0, 1, "CIRCLE", {"0"}, {},
         {}, true, "Error !", kSmall},
        {"lc_c two", {C(0, 5, 2), L(-10, 0, 10, 0)}, {}, 0, 1, "CIRCLE", {"3"}, {},
         {C(-std::sqrt(21.0), 3, 3), C(std::sqrt(21.0), 3, 3)}, true, "", ""},
        {"lc_c one, added at once", {L(-10, 0, 10, 0), C(0, 4, 1)}, {}, 0, 1, "CIRCLE", {"1.5"},
         {C(0, 1.5, 1.5)}, {}, true, "", ""},
        {"lc_c none", {L(-10, 0, 10, 0), C(0, 20, 3)}, {}, 0, 1, "CIRCLE", {"1"}, {}, {}, true,
         "Eror !", kDifferent},
        {"lc_c radius -5", {L(-10, 0, 10, 0), C(0, 20, 3)}, {}, 0, 1, "CIRCLE", {"-5"}, {}, {},
         true, "Error !", kSmall},
        {"c_c v 4", {C(0, 0, 10)}, {}, 0, 0, "CIRCLE", {"4"}, {C(0, 0, 4)}, {}, true, "", ""},
        {"c_c v -3", {C(0, 0, 10)}, {}, 0, 0, "CIRCLE", {"-3"}, {}, {C(0, 0, 13), C(0, 0, 7)},
         false, "", ""},
        {"c_c v -12", {C(0, 0, 10)}, {}, 0, 0, "CIRCLE", {"-12"}, {C(0, 0, 22)}, {}, true, "", ""},
        {"c_c v 0", {C(0, 0, 10)}, {}, 0, 0, "CIRCLE", {"0"}, {}, {}, true, "Error !", kSmall},
        {"c_c arc v -3", {A(0, 0, 10, 0, 90)}, {}, 0, 0, "CIRCLE", {"-3"}, {}, {arc13, arc7},
         false, "", ""},
        {"c_c arc v -12", {A(0, 0, 10, 0, 90)}, {}, 0, 0, "CIRCLE", {"-12"}, {arc22}, {}, true,
         "", ""},
        {"c_c arc v 4 gives a full circle", {A(0, 0, 10, 0, 90)}, {}, 0, 0, "CIRCLE", {"4"},
         {C(0, 0, 4)}, {}, true, "", ""},
        {"c_c Cancel", {C(0, 0, 10)}, {}, 0, 0, "CIRCLE", {nullptr}, {}, {}, true, "", ""},
        {"cc_c one", {C(0, 0, 5), C(20, 0, 5)}, {}, 0, 1, "CIRCLE", {"5"}, {C(10, 0, 5)}, {},
         true, "", ""},
        {"cc_c none", {C(0, 0, 5), C(40, 0, 5)}, {}, 0, 1, "CIRCLE", {"1"}, {}, {}, true,
         "Error !", kDifferent},
        {"cc_c radius 0", {C(0, 0, 5), C(40, 0, 5)}, {}, 0, 1, "CIRCLE", {"0"}, {}, {}, true,
         "Error !", kSmall},
    };
    for (const Case &c : cases) run(c);
}

// The calculator box refuses "1/0"; a Cancel after it adds nothing. A radius
// too large for the kernel's squares adds nothing and no list holds a
// non-finite number.
TEST_F(Constructions, RefusedAndHugeValues) {
    CAD *c = put(C(0, 0, 10));
    std::string error;
    gui_expect_dialog("plcDialog", [](GtkWidget *d) { gui_click(d, "CIRCLE"); });
    // Written out by hand because this box gets two answers in one visit: a text that is refused,
    // then Cancel.
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), "1/0");
        // Queued from inside the outer handler, before OK is clicked, because that click is what
        // opens the message box.
        gui_expect_dialog("MsgBox", [&](GtkWidget *m) {
            error = gtk_window_get_title(GTK_WINDOW(m));
            gui_click(m, "OK");
        });
        gui_click(d, "OK");
        // Works only because the refused value leaves the calculator box open.
        gui_click(d, "CANCEL");
    });
    draw_two(c, SEL_CAD, c, SEL_CAD);
    EXPECT_EQ(gui_answers_left(), 0u);
    // The title is captured in the innermost handler, so this also proves that the message box did
    // open.
    EXPECT_EQ(error, "Dravik");
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(Undo_index, 0);

    CAD *a = put(P(0, 0)), *b = put(P(6, 0));
    // 1e250 is still a finite double, but its square would be 1e500, past the limit of about
    // 1.8e308, and becomes infinity.
    const std::string huge = "1" + std::string(250, '0');
    answer_plc("CIRCLE");
    answer_culc(huge.c_str());
    draw_two(a, SEL_CAD, b, SEL_CAD);
    EXPECT_EQ(gui_answers_left(), 0u);
    // Either outcome is accepted, candidates or nothing. If the chooser opened, its slots are
    // checked here, as they are not part of the lists that lists_finite() looks at, and then it is
    // left.
    if (OnlyOne_mode == 210) {
        for (int i = 1; i <= OnlyOneEntry; i++) EXPECT_TRUE(cad_finite(OnlyOneCAD[i]));
        OnlyOne(0);
    }
    EXPECT_TRUE(lists_finite());
}

// One Undo removes a multi-point result whole.
TEST_F(Constructions, OneUndoRemovesBothEnds) {
    // Picking the line twice with POINT adds a point at each end, so the list grows from 1 to 3
    // and a single undo must bring it back to 1.
    CAD *l = put(L(0, 0, 10, 0));
    answer_plc("POINT");
    draw_two(l, SEL_CAD, l, SEL_CAD);
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
}

}  // namespace
