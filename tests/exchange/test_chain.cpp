// Selection to CAM list and the single-stroke chaining.
#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/geo.h"
#include "tests/exchange/cam_fixture.h"

namespace {

using Chain = CamTest;

struct Pt {
    double x, y;
};
std::vector<std::pair<Pt, Pt>> ends(const std::vector<CAM> &v) {
    std::vector<std::pair<Pt, Pt>> out;
    for (const CAM &m : v) out.push_back({{m.sx, m.sy}, {m.ex, m.ey}});
    return out;
}
bool same(const std::vector<std::pair<Pt, Pt>> &a, const std::vector<std::pair<Pt, Pt>> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].first.x != b[i].first.x || a[i].first.y != b[i].first.y ||
            a[i].second.x != b[i].second.x || a[i].second.y != b[i].second.y)
            return false;
    return true;
}

TEST_F(Chain, DataReadTakesLinesAndArcsInSelectionOrder) {
    select({A(0, 0, 10, 0, 10, 10, 0), L(1, 2, 3, 4)});
    // A point and a position entry are left out.
    CAD p;
    init_cad(&p);
    p.Code = CAD_POINT;
    CAD_LIST *pn = cad_list_add_last(&p, &cad_list_info);
    SELECT e{SEL_CAD, 0, 0, pn->data};
    // The point is put at the head, so the arc becomes the first CAM element only if the point is
    // skipped before the first element is reversed.
    select_list_add_first(&e);
    SELECT pos{SEL_POSITION, 5, 5, nullptr};
    select_list_add_last(&pos);

    // One selection is read twice: 2 keeps the first element's direction and 4 reverses it. The
    // list holds two elements after the second read as well, so a read replaces the earlier
    // result.
    for (int direction : {2, 4}) {
        SCOPED_TRACE(direction);
        ASSERT_EQ(CamDataRead(direction), 1);
        std::vector<CAM> v = cam_list();
        ASSERT_EQ(v.size(), 2u);
        const CAM &arc = v[0];
        EXPECT_EQ(arc.code, CAD_ARC);
        if (direction == 2) {
            EXPECT_EQ(arc.gcode, 3);
            EXPECT_EQ(arc.sx, 0);
            EXPECT_EQ(arc.sy, 10);
            EXPECT_EQ(arc.sa, 90);
            EXPECT_EQ(arc.ea, 0);
            EXPECT_EQ(arc.sweep, 270);  // from 90 round to 0
        } else {
            EXPECT_EQ(arc.gcode, 2);
            EXPECT_EQ(arc.sx, 10);
            EXPECT_EQ(arc.sy, 0);
            EXPECT_EQ(arc.sa, 0);
            EXPECT_EQ(arc.ea, 90);
            // The reversed arc covers the same 270 degrees, so ends and angles change places,
            // gcode turns from 3 to 2 and the sweep changes sign.
            EXPECT_EQ(arc.sweep, -270);
        }
        EXPECT_EQ(v[1].code, CAD_LINE);
        EXPECT_EQ(v[1].gcode, 1);
        EXPECT_EQ(v[1].sx, 1);  // only the first is reversed
        EXPECT_EQ(v[1].ey, 4);
    }
}

TEST_F(Chain, EmptySelectionKeepsTheList) {
    select({L(0, 0, 1, 0)});
    CamDataRead(2);
    select_list_all_free();
    // With nothing selected the read returns 0 and leaves the one line of the earlier read in the
    // list.
    EXPECT_EQ(CamDataRead(2), 0);
    EXPECT_EQ(cam_list_num(), 1);
    // Nothing chainable selected: an empty list, refused without a box.
    CAD p;
    init_cad(&p);
    p.Code = CAD_CIRCLE;
    SELECT e{SEL_CAD, 0, 0, cad_list_add_last(&p, &cad_list_info)->data};
    select_list_add_last(&e);
    // A circle is a selection, so the read returns 1, yet it gives no element; the earlier list is
    // replaced by an empty one.
    EXPECT_EQ(CamDataRead(2), 1);
    EXPECT_EQ(cam_list_num(), 0);
    EXPECT_EQ(Hitohude(nullptr), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Chain, ReordersAndReverses) {
    struct Case {
        const char *name;
        std::vector<Seg> picks;
        std::vector<std::pair<Pt, Pt>> chain;
    };
    const std::vector<std::pair<Pt, Pt>> square = {
        {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};
    // In the second case the chain stands at (10,0) after the first line; no later line starts
    // there, so the last pick, which ends there, is reversed, and the others follow the same way.
    // In the third case the third pick starts at (10,0) and goes ahead of the second, which only
    // ends there.
    const Case cases[] = {
        {"picked 1 3 2 4",
         {L(0, 0, 10, 0), L(10, 10, 0, 10), L(10, 0, 10, 10), L(0, 10, 0, 0)},
         square},
        {"end-matched lines reversed",
         {L(0, 0, 10, 0), L(0, 10, 10, 10), L(0, 0, 0, 10), L(10, 10, 10, 0)},
         square},
        {"start match wins over an earlier end match",
         {L(0, 0, 10, 0), L(5, 5, 10, 0), L(10, 0, 5, 5)},
         {{{0, 0}, {10, 0}}, {{10, 0}, {5, 5}}, {{5, 5}, {10, 0}}}},
        {"zero-length line", {L(0, 0, 10, 0), L(10, 0, 10, 0), L(0, 0, 10, 0)},
         {{{0, 0}, {10, 0}}, {{10, 0}, {10, 0}}, {{10, 0}, {0, 0}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select_list_all_free();
        select(c.picks);
        CamDataRead(2);
        boxes.clear();
        EXPECT_EQ(Hitohude(nullptr), 1);
        EXPECT_TRUE(same(ends(cam_list()), c.chain));
        EXPECT_EQ(boxes.size(), 1u);  // only the question
    }
}

TEST_F(Chain, ReversedArcBecomesClockwise) {
    // The quarter from (0,-10) to (10,0) ends where the line ends.
    select({L(20, 0, 10, 0), A(0, 0, 10, 0, -10, 10, 0), L(0, -10, 0, -20)});
    // The arc runs from 270 to 0 degrees. It meets the line with its end, so it is turned to run
    // from 0 to 270 with gcode 2, and its sweep of 90 becomes -90.
    CamDataRead(2);
    ASSERT_EQ(Hitohude(nullptr), 1);
    std::vector<CAM> v = cam_list();
    EXPECT_EQ(v[1].gcode, 2);
    EXPECT_EQ(v[1].sx, 10);
    EXPECT_EQ(v[1].sy, 0);
    EXPECT_EQ(v[1].ex, 0);
    EXPECT_EQ(v[1].ey, -10);
    EXPECT_EQ(v[1].sa, 0);
    EXPECT_EQ(v[1].ea, 270);
    EXPECT_EQ(v[1].sweep, -90);
    EXPECT_EQ(v[2].sy, -10);  // the line taken as it is
}

TEST_F(Chain, Tolerance) {
    // compa_digits 3: closer than 0.001 connects.
    struct Case {
        double gap;
        int result;
    };
    // The gap is applied to x and y together. At 0.0009 the points lie about 0.00127 apart and
    // still connect, so the limit holds for each axis and not for the distance.
    for (const Case &c : {Case{0.0005, 1}, Case{0.002, 0}, Case{0.0009, 1}, Case{0.0011, 0}}) {
        SCOPED_TRACE(c.gap);
        select_list_all_free();
        select({L(0, 0, 10, 0), L(10 + c.gap, -c.gap, 10, 10)});
        CamDataRead(2);
        boxes.clear();
        EXPECT_EQ(Hitohude(nullptr), c.result);
        if (c.result == 0) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1], (Box{"Dravik", "CAM Check", "Can't connect."}));
        }
    }
}

TEST_F(Chain, CheckModeBoxes) {
    box_answer_first = 1;  // "Yes"
    // The third pick is chained second, and the last line then ends at (0,10.0004) while the chain
    // began at (0,0). The closing box gives that gap as 10.000000, not 10.000400, so it is rounded
    // before printing.
    select({L(0, 0, 10, 0), L(10, 10, 0, 10.0004), L(10, 0, 10, 10)});
    CamDataRead(2);
    EXPECT_EQ(Hitohude(nullptr), 1);
    const Box step{"Dravik", "CAM Check", "Check OK ?"};
    const std::vector<Box> expected = {
        {"Dravik", "CAM Check", "Does it check a movement?"},
        {"Dravik", "CAM", "Check OK ?"},
        step,
        step,
        {"Dravik", "Connected", "DX = 0.000000  DY = 10.000000"},
    };
    EXPECT_EQ(boxes, expected);

    // One element: the question and the first box, nothing else.
    boxes.clear();
    select_list_all_free();
    select({L(0, 0, 10, 0)});
    CamDataRead(2);
    EXPECT_EQ(Hitohude(nullptr), 1);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Chain, DrawsThePathInTheCamColour) {
    dravik_color.CamColor = 0x00FFFF;
    select({L(0, 0, 100, 0), L(100, 50, 100, 0)});
    CamDataRead(2);
    ASSERT_EQ(Hitohude(nullptr), 1);
    display_flush();
    const int y = ToDeviceY(0);
    // One pixel is probed in the middle of each line; the second line was picked from its far end,
    // so a reversed element is covered too.
    EXPECT_EQ(display_pixel(ToDeviceX(50), y), 0x00FFFF);
    EXPECT_EQ(display_pixel(ToDeviceX(100), ToDeviceY(25)), 0x00FFFF);
}

// Random closed contours of lines and arcs, picked in any order and some
// lines the wrong way round, chain into one stroke.
TEST_F(Chain, RandomClosedContoursChain) {
    std::mt19937 rng(20261226);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 200; round++) {
        SCOPED_TRACE(round);
        // Selection entries point at data held by the CAD list, so the selection is freed before
        // that list.
        select_list_all_free();
        cad_list_all_free(&cad_list_info);
        const int n = 2 + static_cast<int>(unit(rng) * 30);
        std::vector<double> angles;
        for (int i = 0; i < n; i++) angles.push_back(unit(rng) * 360);
        std::sort(angles.begin(), angles.end());
        // Neighbours less than 0.5 degrees apart are merged, because very short pieces could fall
        // within the connecting tolerance. At the smallest radius, 5, half a degree is still about
        // 0.044, far above 0.001. unique compares neighbours, so the angles must be sorted first.
        angles.erase(std::unique(angles.begin(), angles.end(),
                                 [](double a, double b) { return b - a < 0.5; }),
                     angles.end());
        if (angles.size() < 2) continue;
        const double r = 5 + unit(rng) * 100;
        std::vector<Pt> p;
        for (double a : angles)
            p.push_back({r * std::cos(a * GEO_PI / 180), r * std::sin(a * GEO_PI / 180)});
        std::vector<Seg> segs;
        for (size_t i = 0; i < p.size(); i++) {
            const Pt &s = p[i], &e = p[(i + 1) % p.size()];
            if (unit(rng) < 0.3)
                segs.push_back(A(0, 0, r, s.x, s.y, e.x, e.y));
            else if (unit(rng) < 0.5)
                segs.push_back(L(e.x, e.y, s.x, s.y));
            else
                segs.push_back(L(s.x, s.y, e.x, e.y));
        }
        std::shuffle(segs.begin(), segs.end(), rng);
        select(segs);
        // A closed contour can be run either way round, so reversing the first element must also
        // give a full chain.
        CamDataRead(unit(rng) < 0.5 ? 2 : 4);
        ASSERT_EQ(Hitohude(nullptr), 1);
        std::vector<CAM> v = cam_list();
        ASSERT_EQ(v.size(), segs.size());
        for (size_t i = 1; i < v.size(); i++) {
            EXPECT_NEAR(v[i].sx, v[i - 1].ex, 1e-9);
            EXPECT_NEAR(v[i].sy, v[i - 1].ey, 1e-9);
        }
        EXPECT_NEAR(v.back().ex, v.front().sx, 1e-9);
        EXPECT_NEAR(v.back().ey, v.front().sy, 1e-9);
    }
}

TEST_F(Chain, LargeAndDegenerateContours) {
    // 10,000 lines in reverse pick order.
    std::vector<Seg> segs;
    for (int i = 9999; i >= 0; i--) segs.push_back(L(i, 0, i + 1, 0));
    // The loop puts the line at x = 9999 first. The swap brings the line at 0 to the front, where
    // the chain starts, and leaves the lines between in falling order.
    std::swap(segs.front(), segs.back());
    select(segs);
    CamDataRead(2);
    ASSERT_EQ(Hitohude(nullptr), 1);
    std::vector<CAM> v = cam_list();
    for (size_t i = 0; i < v.size(); i++) ASSERT_EQ(v[i].sx, static_cast<double>(i));

    // An arc whose ends meet is a whole turn.
    select_list_all_free();
    select({A(0, 0, 10, 10, 0, 10, 0)});
    CamDataRead(2);
    ASSERT_EQ(Hitohude(nullptr), 1);
    // The start and end angles are equal here, and their difference of 0 must be taken as 360, or
    // the arc would vanish.
    EXPECT_EQ(cam_list()[0].sweep, 360);
    NC_CONDITION c;
    c.RIJ = 0;
    EXPECT_NE(nc_program_text(c).find("G03G90X10.Y0.R-10.\n"), std::string::npos);
}

}  // namespace
