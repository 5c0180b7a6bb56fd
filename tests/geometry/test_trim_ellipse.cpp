/*
 * Trims ellipses and elliptic arcs against points, lines, circles and ellipses, and checks both
 * the record left behind and the diagnostic text. A test starts from a marker-filled record, puts
 * elements with their picks into slots 1 to 3 and calls the trim or one of its steps. A copy taken
 * before the call serves as the expected record: where a trim succeeds, the angles it may write
 * are patched in first, so expect_same reports a change anywhere else.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/diag.h"
#include "geometry/ellipse.h"
#include "geometry/trim.h"
#include "tests/geometry/geo_fixture.h"
#include "tests/geometry/trim_fixture.h"

namespace {

const std::string kNo = "There is not a point of intersection.";

// TrimMain must return 1 even when it refuses the trim, so a refusal shows in the returned text,
// if any, and in the unchanged record.
std::string trim(TRIM_DATA *t) {
    diag_capture_begin();
    EXPECT_EQ(TrimMain(t), 1);
    return diag_capture_end();
}

double polar(const ELLIPSE &e, double x, double y) {
    return get_ellipse_angle_from_point(e, V(x, y));
}

// A point limit in the direction of polar angle `deg` of e (own frame).
CAD toward(const ELLIPSE &e, double deg) {
    // phi turns the own-frame angle into a world angle. The point lies at distance 1 from the
    // centre, well inside the ellipses used here, so only its direction can matter.
    double phi = atan2(e.DY, e.DX), a = deg * M_PI / 180;
    return cad_point(e.CX + cos(a + phi), e.CY + sin(a + phi));
}

// The line x = 10 meets the ellipse with half axes 20 and 10 at y = 10 * sqrt(1 - 0.25) =
// sqrt(75), about 8.66. This is the polar angle of that point, not the ellipse's parameter, which
// would be 60.
const double kTheta = atan2(sqrt(75.0), 10) * 180 / M_PI;  // 40.89...

TEST(TrimEllipse, FullEllipseBecomesTheArcHoldingThePick) {
    struct Case {
        const char *what;
        double pick_y;
        double sa, ea;
    } cases[] = {
        {"picked at the top", 10, kTheta, 180 - kTheta},
        {"picked at the bottom", -10, 180 - kTheta, kTheta},
    };
    // Both lines are picked at y = 8, next to their upper crossings, so the cuts are at 40.89 and
    // 139.11 in both cases. Arcs run counter-clockwise: the top pick keeps 40.89 to 139.11, the
    // bottom pick keeps 139.11 through 270 and 0 to 40.89.
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, ell_make(0, 0, 20, 0, 0.5), 0, c.pick_y);
        put(&t, 2, cad_line(10, -20, 10, 20), 10, 8);
        put(&t, 3, cad_line(-10, -20, -10, 20), -10, 8);
        TRIM_DATA want = t;
        EXPECT_EQ(trim(&t), "") << c.what;
        EXPECT_EQ(t.ell[1].Code, 1) << c.what;
        EXPECT_NEAR(t.ell[1].SA, c.sa, 1e-7) << c.what;
        EXPECT_NEAR(t.ell[1].EA, c.ea, 1e-7) << c.what;
        // The angles are checked within a tolerance above, then copied, because expect_same
        // compares bytes and would reject a rounding difference.
        want.ell[1].Code = 1;
        want.ell[1].SA = t.ell[1].SA;
        want.ell[1].EA = t.ell[1].EA;
        expect_same(t, want, c.what);
    }
}

TEST(TrimEllipse, TurnedEllipseAndOtherLimits) {
    // turned by 90 degrees: polar angles are measured from the major axis
    ELLIPSE e = ell_make(5, 5, 0, 20, 0.5);
    TRIM_DATA t = trim_marked();
    put(&t, 1, e, -5, 5);  // own-frame polar 90
    put(&t, 2, toward(e, 30), 0, 0);
    // the circle's pick near its crossing at own-frame polar 149.4 (world 239.4)
    put(&t, 3, cad_circle(5, 5, 15), 5 + 15 * cos(239.4 * M_PI / 180),
        5 + 15 * sin(239.4 * M_PI / 180));
    EXPECT_EQ(trim(&t), "");
    EXPECT_EQ(t.ell[1].Code, 1);
    EXPECT_NEAR(t.ell[1].SA, 30, 1e-7);
    // The circle crosses this ellipse at four own-frame angles, about 30.6, 149.4, 210.6 and
    // 329.4. The range admits only the one near the circle's pick, and the distance of 15 from the
    // centre below proves it lies on the circle.
    EXPECT_GT(t.ell[1].EA, 90);
    EXPECT_LT(t.ell[1].EA, 180);
    VERTEX v{};
    ASSERT_EQ(get_ellipse_point_from_angle(t.ell[1], t.ell[1].EA, &v), 1);
    EXPECT_NEAR(std::hypot(v.x - 5, v.y - 5), 15, 1e-4);

    // the pick on a cut angle, a limit point on the centre, a limit missed:
    // the ellipse stays whole
    struct Case {
        const char *what;
        CAD l2;
        double pick_deg;
        std::string said;
    } cases[] = {
        {"limit point on the centre", cad_point(5, 5), 90, ""},
        {"line missed", cad_line(40, 0, 40, 10), 90, "TrimE-Line : error : " + kNo + "\n"},
        {"circle missed", cad_circle(60, 0, 3), 90, "TrimE-AC() : error : " + kNo + "\n"},
    };
    for (const Case &c : cases) {
        t = trim_marked();
        // In mutual mode the limits may be trimmed as well, so the comparison also proves that a
        // refusal leaves them alone.
        t.mode = TRIM_MUTUAL;
        // The major axis points up, so 90 degrees are added to get the world angle: an own-frame
        // pick of 90 lies at world 180, here (2, 5).
        double a = c.pick_deg * M_PI / 180 + M_PI / 2;
        put(&t, 1, e, 5 + 3 * cos(a), 5 + 3 * sin(a));
        put(&t, 2, c.l2, 0, 0);
        put(&t, 3, toward(e, 200), 0, 0);
        TRIM_DATA want = t;
        EXPECT_EQ(trim(&t), c.said) << c.what;
        expect_same(t, want, c.what);
    }
}

// The decision is 1 for a cut and 2 for an extension. A cut keeps the picked side: 0 to 90 cut at
// 45 and picked at 30 leaves 0 to 45. An extension moves the end nearer the pick: with 300 to 60
// picked at 330, the start is 30 away and the end 90, so the start goes to 200.
TEST(TrimEllipticArc, DecideCutAndExtend) {
    struct Case {
        const char *what;
        double sa, ea, x_deg, pick_deg;
        int decision;
        double new_sa, new_ea;
    } cases[] = {
        {"extend the end nearer the pick", 0, 90, 120, 80, 2, 0, 120},
        {"extend the start nearer the pick", 0, 90, 120, 10, 2, 120, 90},
        {"cut after the pick", 0, 90, 45, 30, 1, 0, 45},
        {"cut before the pick", 0, 90, 45, 60, 1, 45, 90},
        {"through 0: cut at 10", 300, 60, 10, 340, 1, 300, 10},
        {"through 0: extend at 200", 300, 60, 200, 330, 2, 200, 60},
    };
    for (const Case &c : cases) {
        ELLIPSE e = ell_make(0, 0, 20, 0, 0.5, 1, c.sa, c.ea);
        VERTEX p{};
        ASSERT_EQ(get_ellipse_point_from_angle(e, c.pick_deg, &p), 1);
        TRIM_DATA t = trim_marked();
        put(&t, 1, e, p.x, p.y);
        put(&t, 2, toward(e, c.x_deg), 0, 0);
        // TrimEA gets its own copy, so nothing it writes can reach the record trimmed below.
        TRIM_DATA probe = t;
        double x, y;
        EXPECT_EQ(TrimEA(&probe, &x, &y), c.decision) << c.what;
        TRIM_DATA want = t;
        EXPECT_EQ(trim(&t), "") << c.what;
        EXPECT_NEAR(t.ell[1].SA, c.new_sa, 1e-7) << c.what;
        EXPECT_NEAR(t.ell[1].EA, c.new_ea, 1e-7) << c.what;
        want.ell[1].SA = t.ell[1].SA;
        want.ell[1].EA = t.ell[1].EA;
        expect_same(t, want, c.what);
    }
}

// X exactly at SA of an arc through 0: a cut (unlike the circular arc).
TEST(TrimEllipticArc, XOnTheStartOfAnArcThroughZeroCuts) {
    ELLIPSE e = ell_make(0, 0, 20, 0, 0.5, 1, 0, 60);
    TRIM_DATA t = trim_marked();
    put(&t, 2, toward(e, 300), 0, 0);
    double x, y;
    put(&t, 1, e, 20, 0);
    // The first pass only finds where the limit's direction meets the ellipse. Measuring that
    // point gives SA the same rounding as the search, whereas a literal 300 could differ in the
    // last bits and miss the equality under test.
    ASSERT_EQ(TrimE_Point(t, &x, &y, 2), 1);
    e.SA = polar(e, x, y);  // 300 as the search will measure it
    put(&t, 1, e, 20, 0);
    EXPECT_EQ(TrimEA(&t, &x, &y), 1);
}

TEST(TrimEllipticArc, MessagesAndRefusals) {
    ELLIPSE e = ell_make(0, 0, 20, 0, 0.5, 1, 0, 90);
    struct Case {
        const char *what;
        // A CAD cannot hold an ellipse, so this flag selects the other put overload and the row's
        // empty CAD goes unused.
        bool ellipse_limit;
        CAD limit;
        std::string said;
    } cases[] = {
        {"point on the centre", false, cad_point(0, 0),
         "TrimEA : error : " + kNo + " (ELLIPSE & Point)\n"},
        {"line missed", false, cad_line(0, 30, 10, 30),
         "TrimE-Line : error : " + kNo + "\nTrimEA : error : " + kNo + " (ELLIPSE & Line)\n"},
        {"circle missed", false, cad_arc(50, 50, 2, 0, 90),
         "TrimE-AC() : error : " + kNo + "\nTrimEA : error : " + kNo +
             " (ELLIPSE & (ARC or Circle)\n"},
        {"ellipse missed", true, CAD{},
         "TrimE-Ellipse : error : " + kNo + "\nTrimEA : error : " + kNo +
             " (ELLIPSE & (ARC or Circle)\n"},
    };
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        t.mode = TRIM_MUTUAL;
        put(&t, 1, e, 14, 7);
        if (c.ellipse_limit)
            put(&t, 2, ell_make(100, 0, 20, 0, 0.5), 0, 0);
        else
            put(&t, 2, c.limit, 0, 0);
        TRIM_DATA want = t;
        EXPECT_EQ(trim(&t), c.said) << c.what;
        expect_same(t, want, c.what);
    }

    // an end angle without a point: no extension (it used to measure from
    // an unset point)
    TRIM_DATA t = trim_marked();
    put(&t, 1, ell_make(0, 0, 20, 0, 0.5, 1, 0, 400), 14, 7);
    TRIM_DATA want = t;
    EXPECT_EQ(TrimEA_Pull(&t, 0, -10), 0);
    expect_same(t, want, "refused end");

    // the new end on the other end: 0
    t = trim_marked();
    VERTEX p{}, s{};
    get_ellipse_point_from_angle(e, 80, &p);
    get_ellipse_point_from_angle(e, 0, &s);
    put(&t, 1, e, p.x, p.y);
    want = t;
    // The pick at 80 selects the end at 90, and moving it onto the start would leave an arc from 0
    // to 0. The pull must refuse and write nothing.
    EXPECT_EQ(TrimEA_Pull(&t, s.x, s.y), 0);  // pick nearer the end, onto the start
    expect_same(t, want, "pull");
}

TEST(TrimEllipticArc, MutualWithALineElement) {
    TRIM_DATA t = trim_marked();
    t.mode = TRIM_MUTUAL;
    // The line is picked at y = 25, above the crossing at 8.66, and the arc at 80, beyond 40.89,
    // so each keeps its upper part. The ends that stay, EY and EA, are compared exactly.
    put(&t, 1, cad_line(10, -30, 10, 30), 10, 25);
    ELLIPSE e = ell_make(0, 0, 20, 0, 0.5, 1, 0, 90);
    VERTEX p{};
    get_ellipse_point_from_angle(e, 80, &p);
    put(&t, 2, e, p.x, p.y);
    EXPECT_EQ(trim(&t), "");
    // the line now starts on the arc's crossing; the arc starts there
    double h = sqrt(75.0);
    EXPECT_NEAR(t.cad[1].SY, h, 1e-9);
    EXPECT_EQ(t.cad[1].EY, 30);
    EXPECT_NEAR(t.ell[2].SA, kTheta, 1e-7);
    EXPECT_EQ(t.ell[2].EA, 90);
}

}  // namespace
