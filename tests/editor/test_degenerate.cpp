// Curves and ellipses that files can bring: picking and rectangle selection
// return at once (no hang, no division by zero), invalid ellipses are never
// hit. Run with a short CTest timeout.
#include <cmath>
#include <limits>

#include "tests/editor/editor_fixture.h"

namespace {

class Degenerate : public EditorTest {};

TEST_F(Degenerate, Curves) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        int code, flags, split;
        double pitch;
        std::vector<VERTEX> v;
        int hit_at_origin;
    };
    // The first three vertices lie on a straight line through the origin, so every case that uses
    // row must be hit there, whatever its split or pitch. The other cases have too few, coinciding
    // or unusable vertices and must not be hit.
    const std::vector<VERTEX> row = {{0, -10, 0}, {0, 0, 0}, {0, 10, 0}, {0, 20, 5}};
    const Case cases[] = {
        {"spline split 0", POLYLINE_SPLINE, 0, 0, 0.05, row, 1},
        {"spline split -5", POLYLINE_SPLINE, 0, -5, 0.05, row, 1},
        {"spline huge split", POLYLINE_SPLINE, POLYLINE_CLOSED, 2147483647, 0.05, row, 1},
        {"spline one vertex", POLYLINE_SPLINE, 0, 7, 0.05, {{0, 0, 0}}, 0},
        {"spline repeated", POLYLINE_SPLINE, POLYLINE_CLOSED, 7, 0.05,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
        {"spline NaN vertex", POLYLINE_SPLINE, 0, 7, 0.05, {{0, 0, 0}, {0, nan, 1}, {0, 5, 5}}, 0},
        {"spline far out", POLYLINE_SPLINE, 0, 7, 0.05, {{0, -1e300, 0}, {0, 1e300, 1}, {0, 0, -1e300}},
         0},
        {"B-spline pitch 0", POLYLINE_BSPLINE, 0, 7, 0, row, 1},
        {"B-spline pitch -1", POLYLINE_BSPLINE, 0, 7, -1, row, 1},
        {"B-spline pitch NaN", POLYLINE_BSPLINE, 0, 7, nan, row, 1},
        {"B-spline pitch tiny", POLYLINE_BSPLINE, 0, 7, 1e-300, row, 1},
        {"B-spline pitch inf", POLYLINE_BSPLINE, 0, 7, inf, row, 1},
        {"B-spline two vertices", POLYLINE_BSPLINE, 0, 7, 0.05, {{0, 0, 0}, {0, 1, 1}}, 0},
        {"B-spline repeated", POLYLINE_BSPLINE, 0, 7, 0.05,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
        {"broken line one vertex", POLYLINE_BROKEN_LINE, POLYLINE_CLOSED, 7, 0.05, {{0, 0, 0}}, 0},
        {"broken line NaN", POLYLINE_BROKEN_LINE, 0, 7, 0.05, {{0, nan, nan}, {0, 1, 1}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // With only this curve in the lists, a hit cannot come from an earlier case.
        editor_clear_lists();
        POLYLINE *pl = add_polyline(c.code, c.flags, c.v);
        // add_polyline fills in usable values, so the bad ones are written to the list entry
        // afterwards.
        pl->split = c.split;
        pl->pitch = c.pitch;
        EXPECT_EQ(PolyLine_search(0, 0) == pl, c.hit_at_origin == 1);
        // The results of these calls do not matter; the point is that they return for far-off and
        // NaN positions.
        PolyLine_search(1e300, -1e300);
        PolyLine_search(nan, nan);
        MouseSelect(nullptr, 0, 0, 0xB0F, 0);
        // MouseSelect gets the mask as an argument, but SqSelect has no such parameter and works
        // from DcObj.
        DcObj = 0xB0F;
        SqSelect(nullptr, -1e308, -1e308, 1e308, 1e308);
        SelectDraw(nullptr, &mouse_select_frag, DRAW_NORMAL, 1);
        std::string info;
        SELECT s{SEL_POLYLINE, 0, 0, pl};
        // Even a curve that cannot be drawn must still yield its description.
        EXPECT_EQ(DataInfo(&s, &info), 1);
        // A pending pick would point at the curve that the next pass frees.
        mouse_select_frag = SELECT{0, 0, 0, nullptr};
    }
}

TEST_F(Degenerate, Ellipses) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        double cx, dx, dy, k, sa, ea;
    };
    // Each case spoils one property of an ellipse with a half axis of 10. In the last one the axis
    // values are finite, but their squares overflow to infinity.
    const Case cases[] = {
        {"K 0", 0, 10, 0, 0, 0, 360},        {"K negative", 0, 10, 0, -0.5, 0, 360},
        {"K above 1", 0, 10, 0, 1.5, 0, 360}, {"K NaN", 0, 10, 0, nan, 0, 360},
        {"no axis", 0, 0, 0, 0.5, 0, 360},    {"axis NaN", 0, nan, 0, 0.5, 0, 360},
        {"centre NaN", nan, 10, 0, 0.5, 0, 360}, {"axis huge", 0, 1e308, 1e308, 0.5, 0, 360},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editor_clear_lists();
        ELLIPSE *e = add_ellipse(c.cx, 0, c.dx, c.dy, c.k, c.sa, c.ea);
        // The grid includes (10, 0), (-10, 0), (0, 5) and (0, -5), which lie on the sound ellipse
        // with axis 10 and K 0.5. Even there the damaged ones must miss.
        for (double x : {-10.0, 10.0, 0.0, 5.0, 1e300})
            for (double y : {0.0, 5.0, -5.0}) EXPECT_EQ(ellipse_search_sub(e, x, y), 0);
        EXPECT_EQ(ellipse_search(-10, 0), nullptr);
        EXPECT_EQ(MouseSelect(nullptr, -10, 0, PICK_ELLIPSE, 0), 0);
        DcObj = PICK_ELLIPSE;
        // The rectangle covers nearly the whole double range, so an ellipse left out was rejected
        // for itself and not for its place.
        EXPECT_EQ(SqSelect(nullptr, -1e308, -1e308, 1e308, 1e308), 0);
        std::string info;
        SELECT s{SEL_ELLIPSE, 0, 0, e};
        EXPECT_EQ(DataInfo(&s, &info), 1);
    }
    // Start equal to end: never hit.
    editor_clear_lists();
    // An empty span must not be taken for a full turn: both points tested below lie on the full
    // ellipse.
    ELLIPSE *same = add_ellipse(0, 0, 10, 0, 0.5, 45, 45);
    EXPECT_EQ(ellipse_search(-10, 0), nullptr);
    EXPECT_EQ(ellipse_search_sub(same, 0, 5), 0);
}

}  // namespace
