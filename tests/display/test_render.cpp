// Recorded pieces of the styled drawing: dash walks, chord walks, polylines,
// curves and the paper frame.
#include <cmath>
#include <limits>
#include <string>

#include "database/diag.h"
#include "display_fixture.h"
#include "geometry/geo.h"

using Render = DisplayTest;

namespace {
// Equality and printing let EXPECT_EQ compare whole vectors of pieces. Coordinates are integer
// device pixels, so a match is exact, and the two ends are not interchangeable: the same line
// drawn backwards is a different Seg.
struct Seg {
    int x1, y1, x2, y2;
    bool operator==(const Seg &o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Seg;
// otherwise a failure would print raw bytes instead of coordinates.
std::ostream &operator<<(std::ostream &os, const Seg &s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}
// Keeps the order of drawing and drops the colour and every piece that is not a line, so comparing
// two results also compares the order in which pieces were drawn.
std::vector<Seg> segs(const std::vector<DisplayPiece> &v) {
    std::vector<Seg> out;
    for (const DisplayPiece &p : v)
        if (p.kind == DISPLAY_PIECE_LINE) out.push_back({p.x1, p.y1, p.x2, p.y2});
    return out;
}
// Horizontal pieces on the x axis from world x pairs, at Mag 1 or 2.
std::vector<Seg> on_axis(double mag, std::vector<std::pair<double, double>> xs) {
    std::vector<Seg> out;
    for (auto &p : xs)
        out.push_back({(int)(900 + 2 * mag * p.first), 750, (int)(900 + 2 * mag * p.second), 750});
    return out;
}
}  // namespace

TEST_F(Render, DashWalksOfKindsTwoToFour) {
    // Style 2: dash 2 gap 1; style 3: dash 10, gap, dot, gap of 1; style 4
    // with two dots. At Mag 2 every length is halved.
    struct Case {
        // Each pair in pieces is the start and end of one drawn dash or dot in world units. The
        // last one is cut at length, and a line that ends inside a gap adds nothing: 5.5 falls in
        // the gap from 5 to 6, so two dashes remain.
        const char *what;
        double mag;
        int style;
        double length;
        std::vector<std::pair<double, double>> pieces;
    } cases[] = {
        {"dash", 1, 2, 10, {{0, 2}, {3, 5}, {6, 8}, {9, 10}}},
        {"dash ending in a gap", 1, 2, 5.5, {{0, 2}, {3, 5}}},
        {"shorter than a dash", 1, 2, 1.5, {{0, 1.5}}},
        {"dash at Mag 2", 2, 2, 5, {{0, 1}, {1.5, 2.5}, {3, 4}, {4.5, 5}}},
        {"dash-dot", 1, 3, 30, {{0, 10}, {11, 12}, {13, 23}, {24, 25}, {26, 30}}},
        {"dash-dot at Mag 2", 2, 3, 15, {{0, 5}, {5.5, 6}, {6.5, 11.5}, {12, 12.5}, {13, 15}}},
        {"dash-dot-dot", 1, 4, 30, {{0, 10}, {11, 12}, {13, 14}, {15, 25}, {26, 27}, {28, 29}}},
        {"dash-dot-dot at Mag 2", 2, 4, 10, {{0, 5}, {5.5, 6}, {6.5, 7}, {7.5, 10}}},
    };
    for (const Case &c : cases) {
        // Pattern lengths are fixed in pixels: a dash of 2 units at Mag 1 and one of 1 unit at Mag
        // 2 both cover 4 pixels.
        SetMag(c.mag);
        auto rec = record([&] { LineDraw(drawing_area, 0, 0, c.length, 0, c.style, 0xFFFFFF); });
        EXPECT_EQ(segs(rec), on_axis(c.mag, c.pieces)) << c.what;
    }
}

TEST_F(Render, DashPhaseStartsAtTheClippedStart) {
    // Beyond the left edge (-450) the walk starts at the edge.
    auto rec = record([] { LineDraw(drawing_area, -460, 0, -440, 0, 2, 0xFFFFFF); });
    // If the pattern were counted from -460, a dash would run from -451 to -449 and the first
    // visible piece would end at -449. The expected -448 shows a full dash beginning at the edge.
    EXPECT_EQ(segs(rec), on_axis(1, {{-450, -448}, {-447, -445}, {-444, -442}, {-441, -440}}));
}

TEST_F(Render, PatternsThatCannotAdvanceAreSolid) {
    struct Case {
        // Each pair has a max or min of zero or less. A walk that adds such lengths could stand
        // still or go backwards, so the whole pattern is expected to give way to a solid line.
        int kind, max, min;
    } cases[] = {{2, 0, 0}, {2, 5, 0}, {3, 0, 3}, {4, -1, 2}, {2, -3, -4}};
    for (Case c : cases) {
        // Entry 2 is replaced while both draws still ask for style 2, so the kind under test comes
        // from the table and not from the style argument.
        dravik_line_style[2] = {c.kind, c.max, c.min, 1, 1};
        std::vector<DisplayPiece> line, circle;
        within(1.0, [&] {
            line = record([] { LineDraw(drawing_area, 0, 0, 10, 0, 2, 0xFFFFFF); });
            circle = record([] { CircleDraw(drawing_area, 0, 0, 10, 2, 0xFFFFFF); });
        });
        EXPECT_EQ(segs(line), on_axis(1, {{0, 10}})) << c.kind << " " << c.max << " " << c.min;
        // 63 is the count of a solid circle of radius 10 at Mag 1, as in CircleChordCounts; with
        // gaps it would be lower.
        EXPECT_EQ(lines(circle).size(), 63u) << c.kind << " " << c.max << " " << c.min;
    }
}

TEST_F(Render, LongUnclippedDashWalksStartAtTheWindow) {
    SetMag(2000);
    std::vector<DisplayPiece> rec;
    // At 4000 pixels to a unit the line is 8e12 pixels long, far too many dashes to walk one by
    // one, and its ends do not fit in an int. The walk has to be cut to the window before dashes
    // are counted or coordinates converted.
    within(1.0, [&] { rec = record([] { LineK(drawing_area, -1e9, 0, 1e9, 0, 2, 0xFFFFFF); }); });
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec.front().x1, 0);    // the walk starts at the left edge
    // The bound is a little short of the edge because the pattern may reach it inside a gap.
    EXPECT_GE(rec.back().x2, 1790);  // and runs to the right one
}

TEST_F(Render, NonFinitePiecesAreNotDrawn) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    within(1.0, [&] {
        auto rec = record([&] {
            // A NaN fails every ordered comparison and an infinity never gets nearer by adding
            // steps, so loops and clipping tests cannot be relied on to stop for them. The calls
            // put such values in an end point, a radius, an angle and an arc's start point.
            EXPECT_EQ(LineDraw(drawing_area, 0, 0, nan, 0, 1, 0xFFFFFF), 0);
            LineK(drawing_area, 0, 0, nan, 0, 2, 0xFFFFFF);
            LineK(drawing_area, 0, 0, inf, 0, 3, 0xFFFFFF);
            LineDraw(drawing_area, -inf, 0, inf, 0, 3, 0xFFFFFF);
            CircleK(drawing_area, 0, 0, nan, 0, 360, 1, 0xFFFFFF);
            CircleK(drawing_area, 0, 0, inf, 0, 360, 1, 0xFFFFFF);
            CircleK(drawing_area, 0, 0, 10, 0, inf, 1, 0xFFFFFF);
            ArcDraw(drawing_area, 0, 0, 10, nan, 0, 0, 10, 1, 0xFFFFFF);
        });
        // The list may be empty. Whatever was recorded must have x values of ordinary size, not
        // the result of converting a non-finite number to int.
        for (const DisplayPiece &p : rec) {
            EXPECT_LT(std::abs(p.x1), 100000);
            EXPECT_LT(std::abs(p.x2), 100000);
        }
    });
}

// The angle step d shrinks with radius and Mag, so chords keep about the same pixel length. At Mag
// 1 d is 5.73 degrees: 62 steps reach 355.2 and a 63rd would pass 360, so a shorter closing chord
// ends the circle.
TEST_F(Render, CircleChordCounts) {
    struct Case {
        double mag;
        int style;
        size_t pieces;
    } cases[] = {
        // d = 360 / (2 pi 10 Mag): 62 chords and the closing one at Mag 1.
        {1, 1, 63},
        {2, 1, 126},
        // Dashes of 2 and gaps of 1 chord: every third chord is skipped.
        {1, 2, 42},
        {2, 2, 84},
    };
    for (const Case &c : cases) {
        SetMag(c.mag);
        auto rec = record([&] { CircleDraw(drawing_area, 0, 0, 10, c.style, 0xFFFFFF); });
        EXPECT_EQ(lines(rec).size(), c.pieces) << c.mag << " " << c.style;
    }
}

// The start point uses up one of the two counts of the first dash, so that dash is a single chord
// long; later dashes have two.
TEST_F(Render, DashedCircleCountsTheFirstPoint) {
    // Dash 2, gap 1: chord 1 drawn, chord 2 skipped, chords 3 and 4 drawn.
    auto rec = record([] { CircleK(drawing_area, 0, 0, 10, 0, 30, 2, 0xFFFFFF); });
    double d = 360 / (10 * 6.28318530717958);
    auto at = [&](double g, int *x, int *y) {
        *x = ToDeviceX(10 * cos(degrad(g)));
        *y = ToDeviceY(10 * sin(degrad(g)));
    };
    std::vector<Seg> want;
    // With d = 5.73 there are five full chords below 30 degrees. Chords 2 and 5 are the gaps.
    for (int i : {1, 3, 4}) {
        Seg s;
        at((i - 1) * d, &s.x1, &s.y1);
        at(i * d, &s.x2, &s.y2);
        want.push_back(s);
    }
    // The closing chord is drawn although chord 5 before it was a gap, so it starts at sample 5
    // (28.65 degrees) and does not join chord 4.
    Seg close;  // sample 5 is the last below 30; the closing chord to 30
    at(5 * d, &close.x1, &close.y1);
    at(30, &close.x2, &close.y2);
    want.push_back(close);
    EXPECT_EQ(segs(rec), want);
}

TEST_F(Render, ArcThroughZeroIsDrawnInTwoParts) {
    double sx = 10 * cos(degrad(300)), sy = 10 * sin(degrad(300));
    double ex = 10 * cos(degrad(30)), ey = 10 * sin(degrad(30));
    // ArcDraw takes its start and end as points, CircleK as angles. The arc from 300 to 30 degrees
    // has to equal the two CircleK parts laid end to end.
    auto arc = segs(record([&] { ArcDraw(drawing_area, 0, 0, 10, sx, sy, ex, ey, 1, 0xFFFFFF); }));
    auto a = segs(record([&] { CircleK(drawing_area, 0, 0, 10, 300, 360, 1, 0xFFFFFF); }));
    auto b = segs(record([&] { CircleK(drawing_area, 0, 0, 10, 0, 30, 1, 0xFFFFFF); }));
    // 60 / 5.73 gives 10 full chords and a closing one; 30 / 5.73 gives 5 and a closing one. Each
    // part closes on its own, so a sample always lies exactly at 0 degrees.
    ASSERT_EQ(a.size(), 11u);
    ASSERT_EQ(b.size(), 6u);
    std::vector<Seg> both = a;
    both.insert(both.end(), b.begin(), b.end());
    ASSERT_EQ(arc.size(), both.size());
    for (size_t i = 0; i < arc.size(); i++) {
        // The ends of the arc come from la of the rounded end points.
        EXPECT_NEAR(arc[i].x1, both[i].x1, 1) << i;
        EXPECT_NEAR(arc[i].y1, both[i].y1, 1) << i;
    }
    EXPECT_EQ(a.back().x2, 920);  // the first part ends at 360 degrees
    EXPECT_EQ(a.back().y2, 750);
    EXPECT_EQ(b.front().x1, 920);  // the second starts at 0
    // Equal start and end angles mean an empty arc, not a full circle. A radius of 0 is refused as
    // well, since the step d would need a division by it.
    EXPECT_TRUE(record([] { CircleK(drawing_area, 0, 0, 10, 45, 45, 1, 0xFFFFFF); }).empty());
    EXPECT_EQ(CircleK(drawing_area, 0, 0, 0, 0, 360, 1, 0xFFFFFF), 0);
}

TEST_F(Render, AnglesBeyondATurnAreTheirDirections) {
    // A start beyond 360 or an end below 0 used to split an arc for ever.
    struct Case {
        // same_a0 and same_a1 are the directions of a0 and a1 after whole turns are taken off or
        // added: 730 - 720 = 10 and -370 + 720 = 350.
        double a0, a1, same_a0, same_a1;
    } cases[] = {
        {400, 30, 40, 30},
        {10, -5, 10, 355},
        {730, -370, 10, 350},
        {360, 30, 0, 30},  // a start of 360 is drawn as the part 0 to 30
    };
    ELLIPSE e{};
    e.Layer = 1;
    e.Color = 0x00FF00;
    e.Style = 2;
    e.DX = 20;
    e.K = 0.5;
    for (const Case &c : cases) {
        std::vector<DisplayPiece> got, want, egot, ewant;
        // Only the draws with the raw angles are timed; the reduced angles serve as the reference.
        within(1.0, [&] {
            got = record([&] { CircleK(drawing_area, 0, 0, 10, c.a0, c.a1, 3, 0xFFFFFF); });
            e.SA = c.a0;
            e.EA = c.a1;
            egot = record([&] { EllipseK(drawing_area, e, 2, 0xFFFFFF); });
        });
        want = record([&] { CircleK(drawing_area, 0, 0, 10, c.same_a0, c.same_a1, 3, 0xFFFFFF); });
        e.SA = c.same_a0;
        e.EA = c.same_a1;
        ewant = record([&] { EllipseK(drawing_area, e, 2, 0xFFFFFF); });
        // Without this check two empty drawings would compare as equal and the case would prove
        // nothing.
        EXPECT_FALSE(want.empty()) << c.a0 << " " << c.a1;
        EXPECT_EQ(segs(got), segs(want)) << c.a0 << " " << c.a1;
        EXPECT_EQ(segs(egot), segs(ewant)) << c.a0 << " " << c.a1;
    }
}

// Equal pieces mean more than equal shape: a walk that leaves out chords beyond the window must
// still land on the same sample angles and the same place in the dash pattern as one that visits
// them all.
TEST_F(Render, WindowedWalkDrawsExactlyTheChordsOfTheFullWalk) {
    struct Case {
        double mag, cx, cy, r, a0, a1;
        int style;
    } cases[] = {
        {2000, 1000, 0, 1000, 0, 360, 1},   // through the window at the left
        {2000, 0, -1000, 1000, 0, 360, 3},  // through the window at the top
        {50, 120, 90, 150, 0, 360, 4},      // crossing two edges
        {20, -30, 0, 40, 300, 40, 2},       // an arc through 0 degrees
        {5, 0, 0, 100, 10, 350, 3},         // crossing all four edges
    };
    for (const Case &c : cases) {
        SetMag(c.mag);
        std::vector<DisplayPiece> windowed, full;
        auto draw = [&] { CircleK(drawing_area, c.cx, c.cy, c.r, c.a0, c.a1, c.style, 0xFFFFFF); };
        display_walk_window = 1;
        within(1.0, [&] { windowed = record(draw); });
        // With 0 the walk visits every chord, which is slow, so this draw is left out of the time
        // limit. The switch goes back to 1 before the next case.
        display_walk_window = 0;
        full = record(draw);
        display_walk_window = 1;
        EXPECT_FALSE(windowed.empty()) << c.mag << " r " << c.r;
        EXPECT_EQ(segs(windowed), segs(full)) << c.mag << " r " << c.r;
    }
}

TEST_F(Render, HugeCirclesReturnQuickly) {
    SetMag(2000);
    within(1.0, [] {
        CircleDraw(drawing_area, 1e9, 0, 1e9, 2, 0xFFFFFF);
        CircleDraw(drawing_area, 0, 0, 1e6, 1, 0xFFFFFF);
        // The leftmost point is near x = -0.1, inside the window, so the circle cannot be
        // dismissed as out of view. Its chords would number over 1e16.
        CircleDraw(drawing_area, 1e12, 0, 1e12 + 0.1, 3, 0xFFFFFF);
        // The opposite extreme: the radius is so small that d comes to about 2.9e7 degrees, more
        // than the whole requested sweep of 1e7.
        CircleK(drawing_area, 0, 0, 1e-9, 0, 1e7, 1, 0xFFFFFF);
    });
}

TEST_F(Render, EllipseWalks) {
    ELLIPSE e{};
    e.Code = 0;
    e.Layer = 1;
    e.Color = 0x00FF00;
    e.Style = 1;
    // DX and DY give the end of the long axis relative to the centre, and K is the ratio of the
    // short axis to it: here radii of 20 and 10.
    e.DX = 20;
    e.K = 0.5;
    e.SA = 0;
    e.EA = 360;
    // d = 360 / (2 pi 20): 125 samples below 360, then the closing chord.
    EXPECT_EQ(lines(record([&] { EllipseDraw(drawing_area, &e, DRAW_NORMAL); })).size(), 126u);
    // Dash 2, gap 1 in chords: chords 2, 5, ..., 125 skipped, the closing one drawn.
    e.Style = 2;
    EXPECT_EQ(lines(record([&] { EllipseDraw(drawing_area, &e, DRAW_NORMAL); })).size(), 84u);
    e.Style = 1;
    // An arc through 0 degrees in two parts, both starting a fresh walk.
    e.SA = 300;
    e.EA = 60;
    auto arc = record([&] { EllipseDraw(drawing_area, &e, DRAW_SELECTED); });
    ASSERT_FALSE(arc.empty());
    // DRAW_SELECTED replaces the entity's own colour with the selection colour.
    EXPECT_EQ(arc[0].color, dravik_color.SelectColor);
    // Samples the lookup refuses (an invalid ratio refuses all) draw nothing.
    e.K = 2;
    EXPECT_TRUE(record([&] { EllipseDraw(drawing_area, &e, DRAW_NORMAL); }).empty());
    // A valid ratio is put back first, so that the next empty result can come only from the layer.
    e.K = 0.5;
    e.Layer = 7;  // hidden
    EXPECT_TRUE(record([&] { EllipseDraw(drawing_area, &e, DRAW_NORMAL); }).empty());
    // A large ellipse through the window at high zoom: windowed as circles.
    e.Layer = 1;
    e.SA = 0;
    e.EA = 360;
    // The long axis is now vertical, 1000 up and 500 across, so with its centre at x = 500 the
    // ellipse passes through the view centre.
    e.CX = 500;
    e.DX = 0;
    e.DY = 1000;
    SetMag(20);
    std::vector<DisplayPiece> windowed, full;
    within(1.0, [&] { windowed = record([&] { EllipseDraw(drawing_area, &e, DRAW_NORMAL); }); });
    display_walk_window = 0;
    full = record([&] { EllipseDraw(drawing_area, &e, DRAW_NORMAL); });
    EXPECT_FALSE(windowed.empty());
    EXPECT_EQ(segs(windowed), segs(full));
}

namespace {
// split sets the division of splines and pitch that of B-splines; a broken line takes just its
// vertices.
POLYLINE make_polyline(int code, std::vector<std::pair<double, double>> pts, int flags = 0,
                       int split = 5, double pitch = 0.25) {
    POLYLINE pl;
    pl.layer = 1;
    pl.code = code;
    pl.style = 1;
    pl.color = 0xFFFF00;
    pl.split = split;
    pl.pitch = pitch;
    pl.flags = flags;
    for (auto &p : pts) {
        VERTEX v{0, p.first, p.second};
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    // vertex_num is kept beside the list and has to agree with the number of vertices added above.
    pl.vertex_num = (int)pts.size();
    return pl;
}
}  // namespace

TEST_F(Render, BrokenLines) {
    POLYLINE open = make_polyline(POLYLINE_BROKEN_LINE, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto rec = segs(record([&] { PolyLineDraw(drawing_area, &open, DRAW_NORMAL); }));
    // Device y grows downwards, so world y = 10 is 750 - 20 = 730.
    std::vector<Seg> want = {{900, 750, 920, 750}, {920, 750, 920, 730}, {920, 730, 900, 730}};
    EXPECT_EQ(rec, want);
    POLYLINE closed =
        make_polyline(POLYLINE_BROKEN_LINE, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, POLYLINE_CLOSED);
    rec = segs(record([&] { PolyLineDraw(drawing_area, &closed, DRAW_NORMAL); }));
    // The closing side comes after the others and runs from first to last, against the direction
    // of the rest; the exact comparison depends on both.
    want.push_back({900, 750, 900, 730});  // from the first vertex to the last
    EXPECT_EQ(rec, want);
    closed.layer = 200;
    EXPECT_TRUE(record([&] { PolyLineDraw(drawing_area, &closed, DRAW_NORMAL); }).empty());
}

TEST_F(Render, CurveSpanCounts) {
    struct Case {
        const char *what;
        int code, flags, split;
        double pitch;
        std::vector<std::pair<double, double>> pts;
        size_t pieces;
    } cases[] = {
        {"open spline", POLYLINE_SPLINE, 0, 5, 0, {{0, 0}, {10, 5}, {20, 0}}, 15},
        {"closed spline",
         POLYLINE_SPLINE,
         POLYLINE_CLOSED,
         4,
         0,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         16},
        {"B-spline of 3", POLYLINE_BSPLINE, 0, 0, 0.25, {{0, 0}, {10, 10}, {20, 0}}, 16},
        {"B-spline of 4", POLYLINE_BSPLINE, 0, 0, 0.25, {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, 16},
        {"B-spline of 5",
         POLYLINE_BSPLINE,
         0,
         0,
         0.25,
         {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}},
         24},
        {"closed B-spline drawn open",
         POLYLINE_BSPLINE,
         POLYLINE_CLOSED,
         0,
         0.5,
         {{0, 0}, {10, 10}, {20, 0}},
         8},
        {"B-spline of 2", POLYLINE_BSPLINE, 0, 0, 0.25, {{0, 0}, {10, 10}}, 0},
        {"empty spline", POLYLINE_SPLINE, 0, 5, 0, {}, 0},
    };
    for (const Case &c : cases) {
        POLYLINE pl = make_polyline(c.code, c.pts, c.flags, c.split, c.pitch);
        auto rec = segs(record([&] { PolyLineDraw(drawing_area, &pl, DRAW_NORMAL); }));
        EXPECT_EQ(rec.size(), c.pieces) << c.what;
        // The test for an empty result comes first because front and back of an empty vector are
        // undefined.
        if (c.code == POLYLINE_SPLINE && c.flags && !rec.empty()) {
            EXPECT_EQ(rec.front().x1, rec.back().x2) << c.what;  // back to the first vertex
            EXPECT_EQ(rec.front().y1, rec.back().y2) << c.what;
        }
    }
}

TEST_F(Render, CurveGuards) {
    within(1.0, [&] {
        // A pitch of 0 would never move the curve parameter on and -1 would move it backwards. The
        // other two have coincident vertices with a huge split, and a split of 0. Only a timely
        // return is asked for; the pieces are not compared.
        POLYLINE a = make_polyline(POLYLINE_BSPLINE, {{0, 0}, {10, 10}, {20, 0}}, 0, 0, 0);
        POLYLINE b = make_polyline(POLYLINE_BSPLINE, {{0, 0}, {10, 10}, {20, 0}}, 0, 0, -1);
        POLYLINE c = make_polyline(POLYLINE_SPLINE, {{0, 0}, {0, 0}, {0, 0}}, 0, 2000000000);
        POLYLINE d = make_polyline(POLYLINE_SPLINE, {{0, 0}, {10, 0}}, POLYLINE_CLOSED, 0);
        for (POLYLINE *p : {&a, &b, &c, &d}) PolyLineDraw(drawing_area, p, DRAW_NORMAL);
    });
}

TEST_F(Render, PaperFrameEdges) {
    dravik_line_style[2] = {1, 1, 0, 1, 1};  // solid, so each edge is one piece
    struct Case {
        const char *what;
        int paper, orientation;
        double scale;
        int l, t, r, b;
    } cases[] = {
        // A4 landscape: 297.039 by 209.903, centred on the view centre.
        {"A4 landscape", 0x801, 0, 1, 602, 540, 1197, 959},
        {"A4 portrait", 0x801, 1, 1, 690, 452, 1109, 1047},
        {"A4 landscape at scale 2", 0x801, 0, 2, 751, 645, 1048, 854},
        // The user size is never exchanged: paper_right by paper_top.
        {"user size", 4, 0, 1, 690, 453, 1110, 1046},
        {"A3 landscape", 0x401, 0, 1, 479, 452, 1320, 1047},
    };
    for (const Case &c : cases) {
        printer.Paper = c.paper;
        printer.Orientation = c.orientation;
        printer.scale = (float)c.scale;
        printer.paper_right = 210;
        printer.paper_top = 296.5;
        auto rec = record([] { WakuWakuDraw(drawing_area); });
        // The frame runs from the top left corner along the top, down the right side, back along
        // the bottom and up the left.
        std::vector<Seg> want = {
            {c.l, c.t, c.r, c.t}, {c.r, c.t, c.r, c.b}, {c.r, c.b, c.l, c.b}, {c.l, c.b, c.l, c.t}};
        EXPECT_EQ(segs(rec), want) << c.what;
        for (const DisplayPiece &p : rec) EXPECT_EQ(p.color, dravik_color.PrinterRectColor);
    }
    printer.Paper = 7;
    printer.Orientation = 0;
    printer.scale = 1;
    // Capture has to begin before the draw, since the message for an unknown paper code is issued
    // during it.
    diag_capture_begin();
    auto rec = record([] { WakuWakuDraw(drawing_area); });
    EXPECT_EQ(diag_capture_end(), "Mistaking by the specification of the paper.[7]\n");
    ASSERT_EQ(rec.size(), 4u);
    EXPECT_EQ(rec[0].x1, 690);  // 209.903 wide, not exchanged
    for (float s : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
        // A known paper is set again so that only the scale can stop the frame. The size is
        // divided by the scale: 0 gives no finite size, a negative one turns the frame inside out
        // and infinity shrinks it to a point.
        printer.Paper = 0x801;
        printer.scale = s;
        EXPECT_TRUE(record([] { WakuWakuDraw(drawing_area); }).empty()) << s;
    }
}
