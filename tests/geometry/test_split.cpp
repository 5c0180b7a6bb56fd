/*
 * Divides a line, arc or elliptic arc in slot 1 of a TRIM_DATA at the limit in slot 2 and checks
 * both parts. On success slot 1 keeps the stretch from its start to the division point and slot 3
 * receives the rest; on refusal the data must stay as it was. The tests copy the input before the
 * call, patch the copy with the expected changes and compare it with the result. Captured messages
 * are compared as full text, so a silent refusal and a reported one are different outcomes.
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

// The number after Split in the expected messages goes with the pair at hand: 11 line by line, 12
// line by circle, 20 arc by point, 21 arc by line, 30 elliptic arc by point, 31 elliptic arc by
// line.
const std::string kNo = "There is not a point of intersection.";
const std::string kAtStart = "The division point is the same as the start point.";
const std::string kAtEnd = "The division point is the same as the end point.";

int split(TRIM_DATA *t, std::string *said) {
    diag_capture_begin();
    int r = Split(t);
    *said = diag_capture_end();
    return r;
}

TEST(SplitLine, DividedAndRefused) {
    // The divided line runs from (0, 0) to (10, 0). Point (7, 3) divides it at its foot, x = 7.
    // The circle of radius 3 crosses at -3 and 3, and the limit's pick (3.5, 0.5) is nearer 3. The
    // oblique line rises 3 per unit of x from (1, -1), so it meets the axis at 4/3. A crossing
    // outside the segment is refused without a word, one on an end or none at all with a message.
    struct Case {
        const char *what;
        CAD limit;
        int result;
        double x;  // the division point on the x axis
        std::string said;
    } cases[] = {
        {"by x = 4", cad_line(4, -5, 4, 5), 1, 4, ""},
        {"by a point: its foot", cad_point(7, 3), 1, 7, ""},
        {"by a circle", cad_circle(0, 0, 3), 1, 3, ""},
        {"by an oblique line: rounded", cad_line(1, -1, 2, 2), 1, 1.3333333333, ""},
        {"outside the segment", cad_line(15, -5, 15, 5), 0, 0, ""},
        {"behind the start", cad_line(-1, -5, -1, 5), 0, 0, ""},
        {"within 10^-3 of the start", cad_line(0.0004, -5, 0.0004, 5), 0, 0,
         "Split : error : " + kAtStart + " (LINE)\n"},
        {"on the end", cad_line(10, -5, 10, 5), 0, 0, "Split : error : " + kAtEnd + " (LINE)\n"},
        {"parallel", cad_line(0, 1, 10, 1), 0, 0,
         "Trim : error : " + kNo + " (Line & Line)\nSplit-11 : error : " + kNo + "\n"},
        {"circle missed", cad_circle(5, 9, 3), 0, 0,
         "Trim : error : " + kNo + " (Line & Circle)\nSplit-12 : error : " + kNo + "\n"},
    };
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        t.mode = 77;
        put(&t, 1, cad_line(0, 0, 10, 0), 5, 0);
        put(&t, 2, c.limit, 3.5, 0.5);
        TRIM_DATA want = t;
        // want still equals the input here, so a refused case needs no patching.
        if (c.result) {
            want.cad[1].EX = c.x;
            want.cad[3] = CAD{};  // every field not named is 0
            want.cad[3].Code = CAD_LINE;
            want.cad[3].Layer = 3;
            want.cad[3].Style = 2;
            want.cad[3].Color = 0x123456;
            want.cad[3].SX = c.x;
            want.cad[3].EX = 10;
            want.ell[3] = ELLIPSE{};
            want.px[3] = want.py[3] = 0;
        }
        std::string said;
        EXPECT_EQ(split(&t, &said), c.result) << c.what;
        EXPECT_EQ(said, c.said) << c.what;
        if (c.result) {
            // rounded to calcu_digits, so compare the stored values closely
            EXPECT_NEAR(t.cad[1].EX, c.x, 1e-10) << c.what;
            t.cad[1].EX = want.cad[1].EX;
            t.cad[3].SX = want.cad[3].SX;
        }
        expect_same(t, want, c.what);
    }
}

TEST(SplitArc, DividedAndRefused) {
    // The limit's pick chooses between two crossings: y = -x meets the circle at 135 and 315
    // degrees, (-3, 3) selects 135, which lies outside 0 to 90, while (3, 3) is equally far from
    // both and yields no point. The arc from 300 to 60 passes through 0, so 10 is on it and 200 is
    // not. The line y = 5 touches the circle at 90 degrees, exactly the arc's end.
    struct Case {
        const char *what;
        double a0, a1;
        CAD limit;
        double pick_x, pick_y;
        int result;
        double at_deg;
        std::string said;
    } cases[] = {
        {"by y = x", 0, 90, cad_line(-10, -10, 10, 10), 3, 3, 1, 45, ""},
        {"by y = -x: outside", 0, 90, cad_line(-10, 10, 10, -10), -3, 3, 0, 0, ""},
        {"by y = -x picked between: a tie", 0, 90, cad_line(-10, 10, 10, -10), 3, 3, 0, 0,
         "Split-21 : error : " + kNo + "\n"},
        {"through 0, at 10", 300, 60, cad_point(cos(M_PI / 18), sin(M_PI / 18)), 0, 0, 1, 10,
         ""},
        {"through 0, at 200: outside", 300, 60, cad_point(-cos(M_PI / 9), -sin(M_PI / 9)), 0, 0,
         0, 0, ""},
        {"at the start", 0, 90, cad_point(1, 0), 0, 0, 0, 0,
         "Split : error : " + kAtStart + " (ARC)\n"},
        {"at the end", 0, 90, cad_line(-1, 5, 1, 5), -0.5, 5, 0, 0,
         "Split : error : " + kAtEnd + " (ARC)\n"},
        {"line missed", 0, 90, cad_line(-1, 9, 1, 9), 0, 0, 0, 0,
         "TrimC-1 : error : " + kNo + "\nSplit-21 : error : " + kNo + "\n"},
        {"point on the centre", 0, 90, cad_point(0, 0), 0, 0, 0, 0,
         "Split-20 : error : " + kNo + "\n"},
    };
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        CAD a = cad_arc(0, 0, 5, c.a0, c.a1);
        put(&t, 1, a, 0, 0);
        put(&t, 2, c.limit, c.pick_x, c.pick_y);
        TRIM_DATA want = t;
        std::string said;
        EXPECT_EQ(split(&t, &said), c.result) << c.what;
        EXPECT_EQ(said, c.said) << c.what;
        if (!c.result) {
            expect_same(t, want, c.what);
            continue;
        }
        EXPECT_NEAR(angle_of(0, 0, t.cad[1].EX, t.cad[1].EY), c.at_deg, 1e-8) << c.what;
        CAD n = t.cad[3];
        EXPECT_EQ(n.Code, CAD_ARC);
        // Exact equality, not a tolerance: both arcs must share the same stored point, or a gap
        // would open between them.
        EXPECT_EQ(n.SX, t.cad[1].EX);
        EXPECT_EQ(n.SY, t.cad[1].EY);
        EXPECT_EQ(n.EX, a.EX);
        EXPECT_EQ(n.EY, a.EY);
        EXPECT_EQ(n.CX, 0);
        EXPECT_EQ(n.R, 5);
        EXPECT_EQ(n.Layer, a.Layer);
        EXPECT_EQ(n.Color, a.Color);
        EXPECT_EQ(n.Style, a.Style);
        EXPECT_EQ(n.reserve, 0);
        EXPECT_TRUE(bytes_equal(t.ell[3], ELLIPSE{}));
        // The division point was checked above, so its computed values go into want and the
        // comparison covers the remaining data.
        want.cad[1].EX = t.cad[1].EX;
        want.cad[1].EY = t.cad[1].EY;
        want.cad[3] = n;
        want.ell[3] = t.ell[3];
        want.px[3] = want.py[3] = 0;
        expect_same(t, want, c.what);
    }
}

TEST(SplitEllipticArc, DividedPrintsTheAngles) {
    ELLIPSE e = ell_make(0, 0, 20, 0, 0.5, 1, 10, 170);
    TRIM_DATA t = trim_marked();
    put(&t, 1, e, 0, 10);
    put(&t, 2, cad_line(-1, -1, 1, 1), 5, 5);
    TRIM_DATA want = t;
    std::string said;
    ASSERT_EQ(split(&t, &said), 1);
    double th = t.ell[1].EA;
    // The angle is the direction seen from the centre, not the ellipse parameter: y = x gives 45
    // although the parameter there is about 63.4 for half axes 20 and 10.
    EXPECT_NEAR(th, 45, 1e-9);
    char line[128];
    // Unlike the line and arc cases above, a successful division here prints a line, with the
    // angles as they were before the change.
    snprintf(line, sizeof line, "split() : SA = %f   EA = %f   PA = %f\n", 10.0, 170.0, th);
    EXPECT_EQ(said, line);
    EXPECT_EQ(t.cad[3].Code, TRIM_ELEMENT_ELLIPSE);
    ELLIPSE n = e;
    n.SA = th;
    n.EA = 170;
    EXPECT_TRUE(bytes_equal(t.ell[3], n));
    CAD rest = t.cad[3];
    // Code is the one field set in this CAD; with it cleared the rest must be all zero.
    rest.Code = 0;
    EXPECT_TRUE(bytes_equal(rest, CAD{}));
    want.ell[1].EA = th;
    want.cad[3] = t.cad[3];
    want.ell[3] = n;
    want.px[3] = want.py[3] = 0;
    expect_same(t, want, "elliptic arc");
}

TEST(SplitEllipticArc, Refusals) {
    VERTEX s{};
    ELLIPSE e = ell_make(0, 0, 20, 0, 0.5, 1, 10, 170);
    // Gives the point at the arc's own start angle, so that the first case falls on the start.
    get_ellipse_point_from_angle(e, 10, &s);
    struct Case {
        const char *what;
        ELLIPSE e;
        CAD limit;
        std::string said;
    } cases[] = {
        {"at the start", e, cad_point(s.x, s.y), "Split() : error : " + kAtStart + " (ELLIPSE)\n"},
        {"outside", e, cad_point(0, -1), ""},
        {"line missed", e, cad_line(-1, 30, 1, 30),
         "TrimE-Line : error : " + kNo + "\nSplit-31 : error : " + kNo + "\n"},
        {"point on the centre", e, cad_point(0, 0), "Split-30 : error : " + kNo + "\n"},
        {"full ellipse", ell_make(0, 0, 20, 0, 0.5, 0), cad_point(0, 1), ""},
    };
    for (const Case &c : cases) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, c.e, 0, 10);
        put(&t, 2, c.limit, 0, 0);
        TRIM_DATA want = t;
        std::string said;
        EXPECT_EQ(split(&t, &said), 0) << c.what;
        EXPECT_EQ(said, c.said) << c.what;
        expect_same(t, want, c.what);
    }

    // an end angle without a point only skips that end's test
    TRIM_DATA t = trim_marked();
    // The division at 90 degrees still succeeds, and the end angle 400 passes to the new part as
    // it is, not reduced to 40.
    put(&t, 1, ell_make(0, 0, 20, 0, 0.5, 1, 10, 400), 0, 10);
    put(&t, 2, cad_point(0, 1), 0, 0);
    std::string said;
    EXPECT_EQ(split(&t, &said), 1);
    EXPECT_NEAR(t.ell[1].EA, 90, 1e-9);
    EXPECT_EQ(t.ell[3].EA, 400);
}

TEST(Split, OtherKindsGiveZeroSilently) {
    for (int kind : {int(CAD_POINT), int(CAD_CIRCLE), 3, 99}) {
        TRIM_DATA t = trim_marked();
        put(&t, 1, cad_circle(0, 0, 5), 0, 0);
        // The geometry stays a circle crossed by the limit line, so the refusal can come from Code
        // alone.
        t.cad[1].Code = kind;
        put(&t, 2, cad_line(-10, 0, 10, 0), 0, 0);
        TRIM_DATA want = t;
        std::string said;
        EXPECT_EQ(split(&t, &said), 0);
        EXPECT_EQ(said, "");
        expect_same(t, want, "kind");
    }
}

}  // namespace
