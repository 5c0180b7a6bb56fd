/*
 * Trims the element in slot 1 of a TRIM_DATA to the limit in slot 2, or to slots 2 and 3 for a
 * circle, and checks geometry, messages and untouched data. Pick points steer the outcome: the
 * element's pick decides which part survives, the limit's pick which of two crossings counts. In
 * mutual mode a line or arc limit is trimmed at the same crossing. Tables cover the single cases,
 * random line pairs check that picks survive, and a final sweep sends extreme values through
 * trimming, Split and Fillet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include <random>
#include <string>

#include "database/diag.h"
#include "geometry/trim.h"
#include "tests/geometry/geo_fixture.h"
#include "tests/geometry/trim_fixture.h"

namespace {

const std::string kNo = "There is not a point of intersection.";

// Runs TrimMain on t, returning what it printed.
std::string trim(TRIM_DATA *t) {
    // TrimMain is expected to return 1 even when nothing could be trimmed, so a refusal shows only
    // in the text and the unchanged data. A failed EXPECT also lets the capture be closed.
    diag_capture_begin();
    EXPECT_EQ(TrimMain(t), 1);
    return diag_capture_end();
}

TEST(TrimLine, CutExtendAndRefuse) {
    const CAD el = cad_line(0, 0, 10, 0);
    // The element runs from (0, 0) to (10, 0). When cutting, the end beyond the crossing as seen
    // from the pick moves there: with the limit at 5, pick 2 moves the end and pick 8 the start.
    // When extending, the end facing the crossing moves. The limit from (12, -1) rises 3 per unit
    // of x and meets the axis at 12 1/3, stored rounded, while -8/3 behind the start is kept as
    // computed.
    struct Case {
        const char *what;
        double pick;
        CAD limit;
        double sx, sy, ex, ey;
        std::string said;
    } cases[] = {
        {"cut, pick before the limit", 2, cad_line(5, -5, 5, 5), 0, 0, 5, 0, ""},
        {"cut, pick after the limit", 8, cad_line(5, -5, 5, 5), 5, 0, 10, 0, ""},
        {"extend beyond the end (rounded)", 2, cad_line(12, -1, 13, 2), 0, 0, 12.3333333333, 0,
         ""},
        {"extend behind the start (as computed)", 2, cad_line(-3, -1, -2, 2), -8.0 / 3, 0, 10, 0,
         ""},
        {"limit point: its foot", 8, cad_point(3, 7), 3, 0, 10, 0, ""},
        {"circle: the crossing nearer the limit's pick", 8, cad_circle(5, 0, 2), 3, 0, 10, 0, ""},
        {"parallel", 2, cad_line(0, 1, 10, 1), 0, 0, 10, 0,
         "Trim : error : " + kNo + " (Line & Line)\n" + "Trim : error : " + kNo +
             " (Line & Line)\n"},
        {"circle missed", 2, cad_circle(5, 5, 2), 0, 0, 10, 0,
         "Trim : error : " + kNo + " (Line & Circle)\n" + "Trim : error : " + kNo +
             " (Line & Circle)\n"},
    };
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, el, c.pick, 0);
        // Circle crossings lie at 3 and 7. This pick selects 3, and since the element was picked
        // at 8 its start moves to 3.
        put(&t, 2, c.limit, 3, 1);  // limit pick (3, 1): the circle's left crossing
        TRIM_DATA want = t;
        want.cad[1].SX = c.sx;
        want.cad[1].SY = c.sy;
        want.cad[1].EX = c.ex;
        want.cad[1].EY = c.ey;
        std::string said = trim(&t);
        EXPECT_EQ(said, c.said) << c.what;
        expect_same(t, want, c.what);
    }
}

TEST(TrimLine, EllipseLimit) {
    TRIM_DATA t = trim_marked();
    put(&t, 1, cad_line(0, 0, 30, 0), 25, 0);
    put(&t, 2, ell_make(0, 0, 20, 0, 0.5), 19, 1);
    TRIM_DATA want = t;
    // The ellipse crosses the axis at -20 and 20. Its pick (19, 1) selects 20, and the line's pick
    // at 25 lies beyond that, so the start is cut off.
    want.cad[1].SX = 20;
    EXPECT_EQ(trim(&t), "");
    expect_same(t, want, "ellipse limit");

    t = trim_marked();
    put(&t, 1, cad_line(0, 20, 30, 20), 25, 0);
    // The ellipse reaches only to y = 10, so the line at y = 20 misses it.
    put(&t, 2, ell_make(0, 0, 20, 0, 0.5), 19, 1);
    want = t;
    EXPECT_EQ(trim(&t), "Trim : error : " + kNo + " (Line & Ellipse)\nTrim : error : " + kNo +
                            " (Line & Ellipse)\n");
    expect_same(t, want, "ellipse missed");
}

TEST(TrimCircle, TwoLimitsMakeTheArcHoldingThePick) {
    const double h = sqrt(75.0);
    struct Case {
        const char *what;
        double pick_x, pick_y;
        double sx, sy, ex, ey;
    } cases[] = {
        {"picked at 45 degrees", 7.07, 7.07, h, 5, 5, h},
        {"picked at 180 degrees", -10, 0, 5, h, h, 5},
    };
    // The limit picks select (5, h) at 60 degrees and (h, 5) at 30. A pick at 45 keeps the short
    // arc from 30 to 60, a pick at 180 the long one from 60 round to 30. Start and end swap
    // because arcs run counterclockwise.
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, cad_circle(0, 0, 10), c.pick_x, c.pick_y);
        put(&t, 2, cad_line(5, -20, 5, 20), 5, 9);
        put(&t, 3, cad_line(-20, 5, 20, 5), 9, 5);
        TRIM_DATA want = t;
        std::string said = trim(&t);
        EXPECT_EQ(said, "") << c.what;
        EXPECT_EQ(t.cad[1].Code, CAD_ARC) << c.what;
        EXPECT_NEAR(t.cad[1].SX, c.sx, 1e-12) << c.what;
        EXPECT_NEAR(t.cad[1].SY, c.sy, 1e-12) << c.what;
        EXPECT_NEAR(t.cad[1].EX, c.ex, 1e-12) << c.what;
        EXPECT_NEAR(t.cad[1].EY, c.ey, 1e-12) << c.what;
        // The arc was checked above with a tolerance, so it is copied into want and the comparison
        // then guards the limits and picks.
        want.cad[1] = t.cad[1];
        want.cad[1].Code = CAD_ARC;
        expect_same(t, want, c.what);
    }
}

TEST(TrimCircle, PointLimitsAndRefusals) {
    // limits the points (1, 1) and (-1, 0): cut points at 45 and 180 degrees
    TRIM_DATA t = trim_marked();
    // The pick at 90 degrees lies between the cut points, so the arc runs from 45 to 180.
    put(&t, 1, cad_circle(0, 0, 10), 0, 10);
    put(&t, 2, cad_point(1, 1), 0, 0);
    put(&t, 3, cad_point(-1, 0), 0, 0);
    EXPECT_EQ(trim(&t), "");
    EXPECT_EQ(t.cad[1].Code, CAD_ARC);
    EXPECT_NEAR(t.cad[1].SX, 10 / sqrt(2.0), 1e-12);
    EXPECT_NEAR(t.cad[1].EX, -10, 1e-12);

    struct Case {
        const char *what;
        CAD l2, l3;
        double pick_x, pick_y;
        std::string said;
    } cases[] = {
        // the pick on the ray of a cut point: the circle stays a circle
        {"pick at a cut angle", cad_point(1, 1), cad_point(-1, 0), 3, 3, ""},
        // the limit point on the centre has no direction: no cut point
        {"limit point on the centre", cad_point(0, 0), cad_point(-1, 0), 0, 10, ""},
        {"line missed", cad_line(20, -5, 20, 5), cad_point(-1, 0), 0, 10,
         "TrimC-1 : error : " + kNo + "\n"},
        {"line crossing at equal distances from its pick", cad_line(5, -5, 5, 5),
         cad_point(-1, 0), 0, 10, ""},
        {"circle missed", cad_circle(30, 0, 2), cad_point(-1, 0), 0, 10,
         "TrimC-3 : error : " + kNo + "\n"},
        {"ellipse missed", cad_point(1, 1), cad_point(-1, 0), 0, 10, ""},
        {"limit of another kind", cad_point(1, 1), cad_point(-1, 0), 0, 10, ""},
    };
    // Taken by value because the ellipse case changes its expected text below.
    for (Case c : cases) {
        TRIM_DATA t = trim_marked();
        t.mode = TRIM_MUTUAL;
        put(&t, 1, cad_circle(0, 0, 10), c.pick_x, c.pick_y);
        put(&t, 2, c.l2, 5, 0);  // the line's pick is level with the centre: a tie
        put(&t, 3, c.l3, 0, 0);
        // Case holds its limits as CAD, so an ellipse and an unknown code are put in afterwards,
        // recognised by their names. Renaming those cases means changing these comparisons too, or
        // they would run with the placeholder points.
        if (std::string(c.what) == "ellipse missed") {
            put(&t, 3, ell_make(50, 0, 20, 0, 0.5), 0, 0);
            c.said = "TrimC-Ellipse() : error : " + kNo + "\nTrim : error : " + kNo +
                     " (Circle & Ellipse)\n";
        }
        if (std::string(c.what) == "limit of another kind") t.cad[3].Code = 8;
        TRIM_DATA want = t;
        EXPECT_EQ(trim(&t), c.said) << c.what;
        expect_same(t, want, c.what);
    }
}

CAD arc_deg(double a0, double a1) {
    return cad_arc(0, 0, 10, a0, a1);
}

// The point lies 3 from the centre, well off the arc of radius 10, because a limit point acts
// through its direction alone.
CAD point_at(double deg) {
    return cad_point(3 * cos(deg * M_PI / 180), 3 * sin(deg * M_PI / 180));
}

double px_at(double deg) {
    return 10 * cos(deg * M_PI / 180);
}
double py_at(double deg) {
    return 10 * sin(deg * M_PI / 180);
}

TEST(TrimArc, CutExtendAndDecide) {
    struct Case {
        const char *what;
        double a0, a1, x_deg, pick_deg;
        // 1 means the crossing lies on the arc and cuts it, 2 that the arc is extended to it. A
        // crossing on the start counts as 2 here.
        int decision;
        double s_deg, e_deg;  // the arc afterwards
    } cases[] = {
        {"cut, the end moves", 0, 90, 45, 30, 1, 0, 45},
        {"extend, the end nearer the pick", 0, 90, 120, 80, 2, 0, 120},
        {"extend, the start nearer the pick", 0, 90, 120, 30, 2, 120, 90},
        {"through 0: cut at 10", 300, 60, 10, 40, 1, 10, 60},
        {"through 0: cut at 10, picked before", 300, 60, 10, 340, 1, 300, 10},
        {"through 0: X at the start extends", 300, 60, 300, 40, 2, 300, 60},
    };
    // A cut moves the end if the pick comes before X along the arc, otherwise the start: on 300 to
    // 60 with X at 10, pick 40 gives 10 to 60 and pick 340 gives 300 to 10. An extension moves the
    // end nearer the pick: on 0 to 90 with X at 120, pick 30 moves the start, leaving an arc of
    // 330 degrees from 120 to 90.
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, arc_deg(c.a0, c.a1), px_at(c.pick_deg), py_at(c.pick_deg));
        put(&t, 2, point_at(c.x_deg), 0, 0);
        double x, y;
        // TrimA runs on a copy so that the full trim below starts from the unchanged data.
        TRIM_DATA probe = t;
        EXPECT_EQ(TrimA(&probe, &x, &y), c.decision) << c.what;
        EXPECT_NEAR(angle_of(0, 0, x, y), c.x_deg, 1e-9) << c.what;
        EXPECT_EQ(trim(&t), "") << c.what;
        EXPECT_EQ(t.cad[1].Code, CAD_ARC);
        EXPECT_NEAR(angle_of(0, 0, t.cad[1].SX, t.cad[1].SY), c.s_deg, 1e-7) << c.what;
        EXPECT_NEAR(angle_of(0, 0, t.cad[1].EX, t.cad[1].EY), c.e_deg, 1e-7) << c.what;
    }
}

TEST(TrimArc, RefusalsAndMessages) {
    // the new end on the other end: unchanged, 0 (the start's direction
    // rounds below itself, so X on the start counts as lying after the pick)
    CAD a = cad_arc(0, 0, 10, 200.0 / 3, 120);
    TRIM_DATA t = trim_marked();
    put(&t, 1, a, px_at(100), py_at(100));
    TRIM_DATA want = t;
    // The two steps are called directly with the arc's own start as X. Moving the other end there
    // would leave an arc without length, so both must return 0 and write nothing.
    EXPECT_EQ(TrimA_Run(&t, a.SX, a.SY), 0);
    expect_same(t, want, "cut onto the other end");
    // extension with the pick nearer the end, onto the start: 0
    EXPECT_EQ(TrimA_Pull(&t, a.SX, a.SY), 0);
    expect_same(t, want, "pull onto the other end");

    struct Case {
        const char *what;
        CAD limit;
        std::string said;
    } cases[] = {
        {"point on the centre", cad_point(0, 0), "Trim : error : " + kNo + " (ARC & Point)\n"},
        {"line missed", cad_line(20, 0, 20, 5),
         "TrimC-1 : error : " + kNo + "\nTrim : error : " + kNo + " (ARC & Line)\n"},
        {"circle missed", cad_circle(40, 0, 1),
         "TrimC-3 : error : " + kNo + "\nTrim : error : " + kNo + " (ARC & (ARC or Circle))\n"},
        {"arc inside", cad_arc(0, 0, 2, 0, 90),
         "TrimC-3 : error : " + kNo + "\nTrim : error : " + kNo + " (ARC & (ARC or Circle))\n"},
    };
    for (const Case &c : cases) {
        t = trim_marked();
        // Mutual mode makes sure that a refused trim leaves the limit alone as well.
        t.mode = TRIM_MUTUAL;
        put(&t, 1, arc_deg(0, 90), px_at(45), py_at(45));
        put(&t, 2, c.limit, 1, 1);
        want = t;
        EXPECT_EQ(trim(&t), c.said) << c.what;
        expect_same(t, want, c.what);
    }
    t = trim_marked();
    put(&t, 1, arc_deg(0, 90), px_at(45), py_at(45));
    put(&t, 2, ell_make(50, 0, 20, 0, 0.5), 0, 0);
    want = t;
    EXPECT_EQ(trim(&t), "TrimC-Ellipse() : error : " + kNo + "\nTrim : error : " + kNo +
                            " (Circle & Ellipse)\n");
    expect_same(t, want, "ellipse missed");
    // The second argument selects the end: 0 the start angle, 1 the end angle, in degrees. Another
    // value gives 0.
    EXPECT_EQ(Arc_SE_Angle(arc_deg(30, 90), 2), 0.0);
    EXPECT_NEAR(Arc_SE_Angle(arc_deg(30, 90), 0), 30, 1e-9);
    EXPECT_NEAR(Arc_SE_Angle(arc_deg(30, 90), 1), 90, 1e-9);
}

TEST(TrimMutual, BothLinesKeepTheirPickedSides) {
    TRIM_DATA t = trim_marked();
    t.mode = TRIM_MUTUAL;
    put(&t, 1, cad_line(-5, -5, 5, 5), 3, 3);
    put(&t, 2, cad_line(-5, 5, 5, -5), -4, 4);
    TRIM_DATA want = t;
    want.cad[1].SX = want.cad[1].SY = 0;
    want.cad[2].EX = want.cad[2].EY = 0;
    EXPECT_EQ(trim(&t), "");
    expect_same(t, want, "X shape");

    // a circle limit is never trimmed
    t = trim_marked();
    t.mode = TRIM_MUTUAL;
    put(&t, 1, cad_line(0, 0, 10, 0), 1, 0);
    put(&t, 2, cad_circle(5, 0, 2), 3, 1);
    want = t;
    want.cad[1].EX = 3;
    EXPECT_EQ(trim(&t), "");
    expect_same(t, want, "circle limit");

    // an arc limit is cut at the crossing, keeping its picked side
    t = trim_marked();
    t.mode = TRIM_MUTUAL;
    put(&t, 1, cad_line(0, -20, 0, 20), 0, -15);
    // The helpers are centred on the origin, hence the shift by 5. The line x = 0 meets this arc
    // at 120 and 240 degrees. The pick at 150 is nearer 120, and as it comes after that crossing
    // the arc's start moves there while its end at 270 stays.
    put(&t, 2, cad_arc(5, 0, 10, 90, 270), px_at(150) + 5, py_at(150));
    EXPECT_EQ(trim(&t), "");
    EXPECT_NEAR(t.cad[1].EY, sqrt(75.0), 1e-9);  // the crossing nearer the arc's pick
    EXPECT_NEAR(t.cad[2].SX, 0, 1e-9);
    EXPECT_NEAR(t.cad[2].SY, sqrt(75.0), 1e-9);
    EXPECT_NEAR(t.cad[2].EX, 5, 1e-9);
    EXPECT_NEAR(t.cad[2].EY, -10, 1e-9);
}

TEST(TrimMain, OtherKindsChangeNothing) {
    for (int code : {int(CAD_POINT), 3, 8, 99}) {
        TRIM_DATA t = trim_marked();
        t.mode = TRIM_MUTUAL;
        put(&t, 1, cad_line(0, 0, 10, 0), 1, 0);
        // Slot 1 still holds the coordinates of a line that the limit crosses at (5, 0), so only
        // the code can keep it from being cut.
        t.cad[1].Code = code;
        put(&t, 2, cad_line(5, -5, 5, 5), 5, 0);
        TRIM_DATA want = t;
        EXPECT_EQ(trim(&t), "");
        expect_same(t, want, "kind");
    }
    TRIM_DATA t = trim_marked();
    put(&t, 1, ell_make(0, 0, 20, 0, 0.5, 5), 1, 0);
    put(&t, 2, cad_line(5, -5, 5, 5), 5, 0);
    TRIM_DATA want = t;
    EXPECT_EQ(trim(&t), "");
    expect_same(t, want, "ellipse of another code");
}

// A point on segment a-b: the parameter of (x, y) along it.
double param(const CAD &l, double x, double y) {
    // Scalar product over squared length: 0 at the start, 1 at the end. On the line from (0, 0) to
    // (10, 0) the point (3, 7) gives 30 / 100 = 0.3, that of its foot. The line must have a
    // length, or this divides by zero.
    double dx = l.EX - l.SX, dy = l.EY - l.SY;
    return ((x - l.SX) * dx + (y - l.SY) * dy) / (dx * dx + dy * dy);
}

TEST(TrimProperty, TrimmedLinesKeepTheirPicks) {
    std::mt19937 rng(9113);
    std::uniform_real_distribution<double> pos(-100, 100), u(0.05, 0.95), v(-1, 2);
    for (int n = 0; n < 3000; n++) {
        CAD a = cad_line(pos(rng), pos(rng), pos(rng), pos(rng));
        CAD b = cad_line(pos(rng), pos(rng), pos(rng), pos(rng));
        // Very short lines would make the parameter too sensitive to rounding for the limits used
        // below.
        if (std::hypot(a.EX - a.SX, a.EY - a.SY) < 1 || std::hypot(b.EX - b.SX, b.EY - b.SY) < 1)
            continue;
        // Picks stay at least 5 percent of the length away from both ends, so which side was
        // picked is clear.
        double ua = u(rng), ub = u(rng);
        double pax = a.SX + ua * (a.EX - a.SX), pay = a.SY + ua * (a.EY - a.SY);
        double pbx = b.SX + ub * (b.EX - b.SX), pby = b.SY + ub * (b.EY - b.SY);
        TRIM_DATA t = trim_marked();
        t.mode = n % 2 ? TRIM_MUTUAL : TRIM_SINGLE;
        put(&t, 1, a, pax, pay);
        put(&t, 2, b, pbx, pby);
        diag_capture_begin();
        TrimMain(&t);
        diag_capture_end();
        const CAD &na = t.cad[1];
        // the crossing, where it exists, is one end of the trimmed line
        double ka = param(na, pax, pay);
        // Whether the line was cut, extended or left alone, its pick must still lie between its
        // ends.
        EXPECT_GT(ka, -1e-6) << n;
        EXPECT_LT(ka, 1 + 1e-6) << n;
        if (t.mode == TRIM_MUTUAL) {
            double kb = param(t.cad[2], pbx, pby);
            EXPECT_GT(kb, -1e-6) << n;
            EXPECT_LT(kb, 1 + 1e-6) << n;
            // An unchanged first line may mean that there was no crossing, and then there is no
            // common end to look for.
            if (!bytes_equal(na, a)) {
                // Either end of either line may be the one that moved, so the smallest of the four
                // end-to-end distances is taken.
                double d = std::min(std::hypot(t.cad[2].SX - na.SX, t.cad[2].SY - na.SY),
                                    std::hypot(t.cad[2].EX - na.SX, t.cad[2].EY - na.SY));
                d = std::min(d, std::min(std::hypot(t.cad[2].SX - na.EX, t.cad[2].SY - na.EY),
                                         std::hypot(t.cad[2].EX - na.EX, t.cad[2].EY - na.EY)));
                EXPECT_LT(d, 1e-6) << n << ": the two lines meet at their new ends";
            }
        }
    }
}

}  // namespace

namespace {

// Fields that were finite stay finite.
void expect_no_new_nan(const TRIM_DATA &before, const TRIM_DATA &after, const std::string &what) {
    auto check = [&](double b, double a, const char *name, int i) {
        // Values that were already NaN or infinite in the input are passed over: only trouble
        // created by the call counts.
        if (std::isfinite(b)) {
            EXPECT_TRUE(std::isfinite(a)) << what << ": " << name << i;
        }
    };
    for (int i = 1; i <= 3; i++) {
        const CAD &b = before.cad[i], &a = after.cad[i];
        check(b.SX, a.SX, "SX", i), check(b.SY, a.SY, "SY", i);
        check(b.EX, a.EX, "EX", i), check(b.EY, a.EY, "EY", i);
        check(b.CX, a.CX, "CX", i), check(b.CY, a.CY, "CY", i), check(b.R, a.R, "R", i);
        check(before.ell[i].SA, after.ell[i].SA, "SA", i);
        check(before.ell[i].EA, after.ell[i].EA, "EA", i);
        check(before.px[i], after.px[i], "px", i);
    }
}

TEST(TrimBadInput, NothingCrashesOrTurnsNaN) {
    const double bad[] = {kNaN, kInf, 1e300, -1e300, 0};
    // Each maker places the value v at one spot of an otherwise usable element: a coordinate, a
    // radius, an axis, or for the arc its pick. The zero line has equal ends for whatever v is
    // given.
    std::vector<std::pair<const char *, std::function<void(TRIM_DATA *, int, double)>>> makers = {
        {"line", [](TRIM_DATA *t, int i, double v) { put(t, i, cad_line(0, 0, v, 5), 3, 2); }},
        {"zero line", [](TRIM_DATA *t, int i, double v) { put(t, i, cad_line(v, 1, v, 1), 3, 2); }},
        {"arc", [](TRIM_DATA *t, int i, double v) { put(t, i, cad_arc(1, 1, 5, 10, 100), v, 2); }},
        {"circle", [](TRIM_DATA *t, int i, double v) { put(t, i, cad_circle(1, 1, v), 3, 2); }},
        {"point", [](TRIM_DATA *t, int i, double v) { put(t, i, cad_point(v, 1), 3, 2); }},
        {"ellipse", [](TRIM_DATA *t, int i, double v) { put(t, i, ell_make(0, 0, 8, 0, v), 3, 2); }},
        {"elliptic arc",
         [](TRIM_DATA *t, int i, double v) { put(t, i, ell_make(0, 0, 8, v, 0.5, 1, 10, 200), 3, 2); }},
    };
    // The line in slot 2 crosses the circle, so the other slots give the operation real work to
    // do.
    const auto good = [](TRIM_DATA *t, int i) {
        if (i == 2) put(t, i, cad_line(-20, 1, 20, 1.5), 2, 1);
        else put(t, i, cad_circle(2, 0, 4), 5, 0);
    };
    for (double v : bad) {
        for (const auto &m : makers) {
            for (int slot = 1; slot <= 3; slot++) {
                // Operation 0 is a single trim, 1 a mutual trim, 2 a division and 3 a fillet of
                // radius 1.5. With 5 values, 7 makers and 3 slots this makes 420 runs.
                for (int op = 0; op < 4; op++) {
                    TRIM_DATA t{};
                    t.mode = op == 1 ? TRIM_MUTUAL : TRIM_SINGLE;
                    for (int i = 1; i <= 3; i++) {
                        if (i == slot)
                            m.second(&t, i, v);
                        else
                            good(&t, i);
                    }
                    // Replaces the circle that good put into slot 1. When the bad element sits in
                    // another slot, the element worked on is thus a line.
                    if (slot != 1) put(&t, 1, cad_line(-3, -3, 9, 7), 6, 4.5);
                    // Copied after the last put, since this is the state the result is measured
                    // against.
                    TRIM_DATA before = t;
                    std::string what = std::string(m.first) + " in slot " +
                                       std::to_string(slot) + " value " + std::to_string(v) +
                                       " op " + std::to_string(op);
                    diag_capture_begin();
                    // Only the trim has a fixed return value; division and fillet may refuse or
                    // succeed, so their results are not checked.
                    if (op < 2)
                        EXPECT_EQ(TrimMain(&t), 1) << what;
                    else if (op == 2)
                        Split(&t);
                    else
                        Fillet(&t, 1.5);
                    diag_capture_end();
                    // Without this swap a circle with a NaN radius, moved to slot 2 by the fillet,
                    // would be compared with the line's radius field and reported as new damage.
                    // The picks move along with their elements.
                    if (op == 3 && (before.cad[1].Code == CAD_ARC || before.cad[1].Code == CAD_CIRCLE) &&
                        before.cad[2].Code == CAD_LINE) {
                        // the fillet's exchange of an arc or circle picked before a line
                        std::swap(before.cad[1], before.cad[2]);
                        std::swap(before.px[1], before.px[2]);
                        std::swap(before.py[1], before.py[2]);
                    }
                    expect_no_new_nan(before, t, what);
                }
            }
        }
    }
}

}  // namespace
