/*
 * Checks that shifting, turning, mirroring and scaling change each kind of drawing entity as they
 * should. An entity is built as a value, handed to the transform as a SELECT that points into it,
 * changed in place, and compared as a flat list of numbers with the expected entity. A table gives
 * exact results for chosen inputs, including unknown codes. Further tests cover entries without a
 * usable entity, copying of dimension instructions and overflow. The last test compares random
 * arcs point by point with the same transform applied to single points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "database/lists.h"
#include "geometry/entity_transform.h"
#include "geometry/geo.h"
#include "geometry/transform.h"

namespace {

// One entity of any kind, with value semantics.
struct Ent {
    // kind decides which of the members below is in use; the others keep their initial values.
    int kind = SEL_CAD;
    CAD cad{};
    DIMENSION dim;
    POLYLINE pol;
    ELLIPSE ell{};

    // The returned SELECT points into this object, so the Ent must stay alive and in place while
    // the SELECT is used.
    SELECT sel() {
        SELECT s{};
        s.index = kind;
        s.data = kind == SEL_CAD         ? static_cast<void *>(&cad)
                 : kind == SEL_DIMENSION ? static_cast<void *>(&dim)
                 : kind == SEL_POLYLINE  ? static_cast<void *>(&pol)
                                         : static_cast<void *>(&ell);
        return s;
    }
    // Every number a transform may touch, in a fixed order.
    std::vector<double> flat() const {
        std::vector<double> v;
        switch (kind) {
            case SEL_CAD:
                // All fields are listed, even those the Code does not use, so a transform that
                // wrongly writes to an unused one is caught too.
                v = {double(cad.Code), cad.SX, cad.SY, cad.EX, cad.EY, cad.CX, cad.CY, cad.R};
                break;
            case SEL_DIMENSION:
                // The number of instructions is part of the list, so a transform that changes it
                // fails the comparison.
                v = {dim.SearchPointX, dim.SearchPointY, dim.Angle, double(dim.index)};
                for (int i = 0; i < dim.index; i++) {
                    const ASSISTLINE &a = dim.AssistLine[i];
                    v.insert(v.end(), {double(a.defin), a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r});
                }
                break;
            case SEL_POLYLINE:
                // Walks the links from the head instead of trusting vertex_num, so lost or added
                // vertices change the length of the result.
                for (CAD_LIST *n = pol.vertex_list_info.head; n; n = n->next) {
                    const VERTEX *x = static_cast<const VERTEX *>(n->data);
                    v.insert(v.end(), {x->x, x->y});
                }
                break;
            default:
                v = {double(ell.Code), ell.CX, ell.CY, ell.DX, ell.DY, ell.K, ell.SA, ell.EA};
        }
        return v;
    }
};

Ent cad(int code, double sx, double sy, double ex, double ey, double cx, double cy, double r) {
    Ent e;
    e.cad.Code = code;
    e.cad.SX = sx;
    e.cad.SY = sy;
    e.cad.EX = ex;
    e.cad.EY = ey;
    e.cad.CX = cx;
    e.cad.CY = cy;
    e.cad.R = r;
    return e;
}
Ent point(double x, double y) {
    return cad(CAD_POINT, x, y, 0, 0, 0, 0, 0);
}
Ent line(double sx, double sy, double ex, double ey) {
    return cad(CAD_LINE, sx, sy, ex, ey, 0, 0, 0);
}
Ent arc(double cx, double cy, double r, double sx, double sy, double ex, double ey) {
    return cad(CAD_ARC, sx, sy, ex, ey, cx, cy, r);
}
Ent circle(double cx, double cy, double r) {
    return cad(CAD_CIRCLE, 0, 0, 0, 0, cx, cy, r);
}

ASSISTLINE al(int defin, double sx, double sy, double ex, double ey, double cx, double cy,
              double r) {
    return ASSISTLINE{defin, sx, sy, ex, ey, cx, cy, r};
}
Ent dim(double ax, double ay, float angle, std::vector<ASSISTLINE> lines) {
    Ent e;
    e.kind = SEL_DIMENSION;
    e.dim.SearchPointX = ax;
    e.dim.SearchPointY = ay;
    e.dim.Angle = angle;
    e.dim.index = int(lines.size());
    // One element more than needed keeps the request above zero, since calloc may return null for
    // a size of 0.
    e.dim.AssistLine = static_cast<ASSISTLINE *>(calloc(lines.size() + 1, sizeof(ASSISTLINE)));
    for (size_t i = 0; i < lines.size(); i++) e.dim.AssistLine[i] = lines[i];
    return e;
}
// A dimension with an instruction of every defin code: a point at p, every
// line-like code on the segment l, every arc-like code on the arc a and a
// circle c.
Ent dim_all(double ax, double ay, float angle, ASSISTLINE p, ASSISTLINE l, ASSISTLINE a,
            ASSISTLINE c) {
    std::vector<ASSISTLINE> v;
    // The parameters are copies, so defin can be overwritten here, and whatever code the caller
    // put in has no effect. The order of the 14 instructions is fixed, which lets input and
    // expected dimension be compared one to one.
    p.defin = 0;
    v.push_back(p);
    for (int d : {1, 10, 11, 20, 21, 30, 31, 70, 80}) {
        l.defin = d;
        v.push_back(l);
    }
    for (int d : {2, 60, 61}) {
        a.defin = d;
        v.push_back(a);
    }
    c.defin = 4;
    v.push_back(c);
    return dim(ax, ay, angle, v);
}
Ent poly(std::vector<std::pair<double, double>> pts) {
    Ent e;
    e.kind = SEL_POLYLINE;
    for (auto [x, y] : pts) {
        VERTEX v{};
        v.x = x;
        v.y = y;
        vertex_list_add_last(&v, &e.pol.vertex_list_info);
    }
    // The vertex count is kept in step with the list by hand.
    e.pol.vertex_num = int(pts.size());
    return e;
}
Ent ellipse(int code, double cx, double cy, double dx, double dy, double k, double sa, double ea) {
    Ent e;
    e.kind = SEL_ELLIPSE;
    // The values follow the field order of ELLIPSE: after Code come three fields left at 0, then
    // centre, axis vector, ratio and the start and end angle.
    e.ell = ELLIPSE{code, 0, 0, 0, cx, cy, dx, dy, k, sa, ea};
    return e;
}

using Fn = std::function<int(SELECT *)>;
Fn par(double dx, double dy) {
    return [=](SELECT *s) { return Parallel(s, dx, dy); };
}
Fn rot(double cx, double cy, double a) {
    return [=](SELECT *s) { return Rotation(s, cx, cy, a); };
}
Fn mir(double sx, double sy, double ex, double ey) {
    return [=](SELECT *s) { return Mirror(s, sx, sy, ex, ey); };
}
Fn scl(double cx, double cy, double k) {
    return [=](SELECT *s) { return Scaling(s, cx, cy, k); };
}
Fn sxy(double cx, double cy, double fx, double fy) {
    return [=](SELECT *s) { return ScalingXY(s, cx, cy, fx, fy); };
}

// Results are compared exactly, so the transforms must round: 0.1 + 0.2 in binary is slightly more
// than 0.3, yet the row expects 0.3. Scaling by x and y works from the base point: (4, 2) about
// (1, 1) by 2 and 3 gives 1 + 3·2 = 7 and 1 + 1·3 = 4.
TEST(EntityTransform, TableOfTransformsByKind) {
    // These four are the inputs of the dimension rows: here a point at (1, 0), next a segment from
    // the origin to (1, 0).
    const ASSISTLINE P = al(0, 1, 0, 0, 0, 0, 0, 0);
    const ASSISTLINE L = al(1, 0, 0, 1, 0, 0, 0, 0);
    // A quarter arc about the origin from (1, 0) to (0, 1). Mirrored in the x axis it must run
    // from (0, -1) to (1, 0): the ends swap so that the arc still goes counterclockwise.
    const ASSISTLINE A = al(2, 1, 0, 0, 1, 0, 0, 1);
    // A circle about (2, 0) with radius 1. When x and y are scaled by different factors, a radius
    // takes the x factor, so 2 and 3 make it 2.
    const ASSISTLINE C = al(4, 0, 0, 0, 0, 2, 0, 1);
    // Unknown codes are treated differently. Shift and turn stop at an unknown defin with result
    // 0, leaving earlier instructions changed and later ones not; a stopped turn also leaves Angle
    // alone. Mirror and the scalings skip it and return 1. For an unknown entity Code the scalings
    // again return 1, the others 0.
    struct Case {
        const char *what;
        // Mirroring an elliptic arc negates its angles and swaps them: 30 to 120 becomes -120 to
        // -30, stored as 240 to 330. A start that lands on 360 is stored as 0 and an end on 0 as
        // 360, so 90 to 0.0002 gives 0 to 270, not 359.9998 to 270.
        Ent in;
        Fn fn;
        int result;
        Ent want;
    } cases[] = {
        // points, lines, arcs, circles
        {"shift point", point(1, 2), par(10, 0), 1, point(11, 2)},
        {"shift rounds", point(0.1, 0.2), par(0.2, 0.1), 1, point(0.3, 0.3)},
        {"turn point", point(1, 0), rot(0, 0, 90), 1, point(0, 1)},
        {"mirror point", point(1, 1), mir(0, 0, 10, 0), 1, point(1, -1)},
        {"scale point", point(4, 2), scl(0, 0, 0.5), 1, point(2, 1)},
        {"scale xy point", point(4, 2), sxy(1, 1, 2, 3), 1, point(7, 4)},
        {"shift line", line(0, 0, 10, 0), par(10, 0), 1, line(10, 0, 20, 0)},
        {"turn line", line(0, 0, 10, 0), rot(0, 0, 180), 1, line(0, 0, -10, 0)},
        {"mirror line", line(1, 0, 2, 0), mir(0, 0, 5, 5), 1, line(0, 1, 0, 2)},
        {"shift arc", arc(0, 0, 1, 1, 0, 0, 1), par(1, 1), 1, arc(1, 1, 1, 2, 1, 1, 2)},
        {"turn arc", arc(0, 0, 1, 1, 0, 0, 1), rot(0, 0, 90), 1, arc(0, 0, 1, 0, 1, -1, 0)},
        {"mirror arc swaps its ends", arc(0, 0, 1, 1, 0, 0, 1), mir(0, 0, 1, 0), 1,
         arc(0, 0, 1, 0, -1, 1, 0)},
        {"scale arc by -2 keeps the radius positive", arc(0, 0, 1, 1, 0, 0, 1), scl(0, 0, -2), 1,
         arc(0, 0, 2, -2, 0, 0, -2)},
        {"scale xy arc", arc(0, 0, 1, 1, 0, 0, 1), sxy(0, 0, 2, 1), 1, arc(0, 0, 2, 2, 0, 0, 1)},
        {"scale circle", circle(4, 0, 2), scl(0, 0, 0.5), 1, circle(2, 0, 1)},
        {"scale xy circle", circle(0, 0, 1), sxy(0, 0, 2, 1), 1, circle(0, 0, 2)},
        {"mirror circle", circle(3, 4, 1), mir(0, 0, 0, 1), 1, circle(-3, 4, 1)},
        // an unknown Code
        {"shift unknown code", cad(3, 1, 1, 1, 1, 1, 1, 1), par(1, 0), 0,
         cad(3, 1, 1, 1, 1, 1, 1, 1)},
        {"turn unknown code", cad(3, 1, 1, 1, 1, 1, 1, 1), rot(0, 0, 9), 0,
         cad(3, 1, 1, 1, 1, 1, 1, 1)},
        {"mirror unknown code", cad(3, 1, 1, 1, 1, 1, 1, 1), mir(0, 0, 1, 0), 0,
         cad(3, 1, 1, 1, 1, 1, 1, 1)},
        {"scale unknown code", cad(3, 1, 1, 1, 1, 1, 1, 1), scl(0, 0, 2), 1,
         cad(3, 1, 1, 1, 1, 1, 1, 1)},
        {"scale xy unknown code", cad(3, 1, 1, 1, 1, 1, 1, 1), sxy(0, 0, 2, 2), 1,
         cad(3, 1, 1, 1, 1, 1, 1, 1)},
        // dimensions with every defin code
        {"shift dimension", dim_all(5, 5, 30, P, L, A, C), par(10, 0), 1,
         dim_all(15, 5, 30, al(0, 11, 0, 0, 0, 0, 0, 0), al(1, 10, 0, 11, 0, 0, 0, 0),
                 al(2, 11, 0, 10, 1, 10, 0, 1), al(4, 0, 0, 0, 0, 12, 0, 1))},
        {"turn dimension adds to Angle", dim_all(5, 0, 30, P, L, A, C), rot(0, 0, 90), 1,
         dim_all(0, 5, 120, al(0, 0, 1, 0, 0, 0, 0, 0), al(1, 0, 0, 0, 1, 0, 0, 0),
                 al(2, 0, 1, -1, 0, 0, 0, 1), al(4, 0, 0, 0, 0, 0, 2, 1))},
        {"turn dimension does not normalise Angle", dim(0, 0, 300, {}), rot(0, 0, 90), 1,
         dim(0, 0, 390, {})},
        {"mirror dimension swaps arc ends, keeps Angle", dim_all(5, 5, 30, P, L, A, C),
         mir(0, 0, 1, 0), 1,
         dim_all(5, -5, 30, al(0, 1, 0, 0, 0, 0, 0, 0), al(1, 0, 0, 1, 0, 0, 0, 0),
                 al(2, 0, -1, 1, 0, 0, 0, 1), al(4, 0, 0, 0, 0, 2, 0, 1))},
        {"scale dimension", dim_all(5, 5, 30, P, L, A, C), scl(0, 0, 2), 1,
         dim_all(10, 10, 30, al(0, 2, 0, 0, 0, 0, 0, 0), al(1, 0, 0, 2, 0, 0, 0, 0),
                 al(2, 2, 0, 0, 2, 0, 0, 2), al(4, 0, 0, 0, 0, 4, 0, 2))},
        {"scale xy dimension", dim_all(5, 5, 30, P, L, A, C), sxy(0, 0, 2, 3), 1,
         dim_all(10, 15, 30, al(0, 2, 0, 0, 0, 0, 0, 0), al(1, 0, 0, 2, 0, 0, 0, 0),
                 al(2, 2, 0, 0, 3, 0, 0, 2), al(4, 0, 0, 0, 0, 4, 0, 2))},
        {"shift stops at an unknown defin",
         dim(0, 0, 0,
             {al(1, 0, 0, 1, 0, 0, 0, 0), al(99, 0, 0, 1, 1, 1, 1, 1), al(1, 0, 0, 1, 0, 0, 0, 0)}),
         par(1, 1), 0,
         dim(1, 1, 0,
             {al(1, 1, 1, 2, 1, 0, 0, 0), al(99, 0, 0, 1, 1, 1, 1, 1),
              al(1, 0, 0, 1, 0, 0, 0, 0)})},
        {"turn stops at an unknown defin and leaves Angle",
         dim(1, 0, 10,
             {al(0, 1, 0, 0, 0, 0, 0, 0), al(5, 1, 0, 0, 0, 0, 0, 0), al(0, 1, 0, 0, 0, 0, 0, 0)}),
         rot(0, 0, 90), 0,
         dim(0, 1, 10,
             {al(0, 0, 1, 0, 0, 0, 0, 0), al(5, 1, 0, 0, 0, 0, 0, 0), al(0, 1, 0, 0, 0, 0, 0, 0)})},
        {"mirror skips an unknown defin",
         dim(0, 1, 0,
             {al(0, 1, 1, 0, 0, 0, 0, 0), al(99, 1, 1, 1, 1, 1, 1, 1), al(0, 2, 2, 0, 0, 0, 0, 0)}),
         mir(0, 0, 1, 0), 1,
         dim(0, -1, 0,
             {al(0, 1, -1, 0, 0, 0, 0, 0), al(99, 1, 1, 1, 1, 1, 1, 1),
              al(0, 2, -2, 0, 0, 0, 0, 0)})},
        {"scale skips an unknown defin",
         dim(1, 1, 0, {al(7, 1, 1, 1, 1, 1, 1, 1), al(4, 0, 0, 0, 0, 1, 1, 1)}), scl(0, 0, 3), 1,
         dim(3, 3, 0, {al(7, 1, 1, 1, 1, 1, 1, 1), al(4, 0, 0, 0, 0, 3, 3, 3)})},
        // polylines
        {"shift polyline", poly({{0, 0}, {1, 0}, {1, 1}}), par(2, 3), 1,
         poly({{2, 3}, {3, 3}, {3, 4}})},
        {"turn polyline", poly({{1, 0}, {0, 1}}), rot(0, 0, 90), 1, poly({{0, 1}, {-1, 0}})},
        {"mirror polyline", poly({{1, 1}, {2, 3}}), mir(0, 0, 0, 1), 1, poly({{-1, 1}, {-2, 3}})},
        {"scale polyline", poly({{1, 1}, {2, 3}}), scl(1, 1, 2), 1, poly({{1, 1}, {3, 5}})},
        {"scale xy polyline", poly({{1, 1}, {2, 3}}), sxy(0, 0, 2, -1), 1,
         poly({{2, -1}, {4, -3}})},
        {"shift empty polyline", poly({}), par(2, 3), 1, poly({})},
        // ellipses
        {"shift ellipse moves the centre only", ellipse(1, 1, 0, 2, 0, 0.5, 30, 120), par(1, 2), 1,
         ellipse(1, 2, 2, 2, 0, 0.5, 30, 120)},
        {"turn ellipse", ellipse(1, 1, 0, 2, 0, 0.5, 30, 120), rot(0, 0, 90), 1,
         ellipse(1, 0, 1, 0, 2, 0.5, 30, 120)},
        {"scale ellipse", ellipse(0, 1, 0, 2, 0, 0.5, 0, 360), scl(0, 0, 2), 1,
         ellipse(0, 2, 0, 4, 0, 0.5, 0, 360)},
        {"scale ellipse by -1", ellipse(1, 1, 0, 2, 0, 0.5, 30, 120), scl(0, 0, -1), 1,
         ellipse(1, -1, 0, -2, 0, 0.5, 30, 120)},
        {"scale xy leaves an ellipse", ellipse(1, 1, 0, 2, 0, 0.5, 30, 120), sxy(0, 0, 2, 3), 1,
         ellipse(1, 1, 0, 2, 0, 0.5, 30, 120)},
        {"mirror full ellipse stays 0..360", ellipse(0, 1, 1, 2, 0, 0.5, 0, 360), mir(0, 0, 1, 0),
         1, ellipse(0, 1, -1, 2, 0, 0.5, 0, 360)},
        {"mirror elliptic arc", ellipse(1, 1, 1, 2, 0, 0.5, 30, 120), mir(0, 0, 1, 0), 1,
         ellipse(1, 1, -1, 2, 0, 0.5, 240, 330)},
        {"mirror elliptic arc in a slanted axis", ellipse(1, 0, 0, 2, 0, 0.5, 0, 90),
         mir(0, 0, 1, 1), 1, ellipse(1, 0, 0, 0, 2, 0.5, 270, 360)},
        {"mirror: a start of 360 becomes 0", ellipse(1, 0, 0, 2, 0, 0.5, 90, 0.0002),
         mir(0, 0, 1, 0), 1, ellipse(1, 0, 0, 2, 0, 0.5, 0, 270)},
        {"mirror: an end of 0 becomes 360", ellipse(1, 0, 0, 2, 0, 0.5, 360, 90), mir(0, 0, 1, 0),
         1, ellipse(1, 0, 0, 2, 0, 0.5, 270, 360)},
    };
    // The rows are not const because the transform changes c.in through the pointer in s.
    for (Case &c : cases) {
        SELECT s = c.in.sel();
        EXPECT_EQ(c.fn(&s), c.result) << c.what;
        // This also runs for rows with result 0, where it shows exactly how much was changed
        // before the transform gave up.
        EXPECT_EQ(c.in.flat(), c.want.flat()) << c.what;
    }
}

TEST(EntityTransform, EntriesWithoutAnEntityOrOfAnotherKindChangeNothing) {
    // The kind is valid but data is null, and the next call has no SELECT at all; both must return
    // 0 without reading an entity.
    SELECT none{};
    none.index = SEL_CAD;
    EXPECT_EQ(Parallel(&none, 1, 1), 0);
    EXPECT_EQ(Parallel(nullptr, 1, 1), 0);
    CAD c{};
    c.SX = 1;
    SELECT pos{};
    // data points to a real CAD, so only the index can make the transform refuse it.
    pos.index = SEL_POSITION;
    pos.data = &c;
    EXPECT_EQ(Rotation(&pos, 0, 0, 90), 0);
    EXPECT_EQ(c.SX, 1);
    SELECT rev{};
    // A reversed CAD entry is moved like a plain one: SX goes from 1 to 2.
    rev.index = SEL_CAD_REVERSED;
    rev.data = &c;
    EXPECT_EQ(Parallel(&rev, 1, 0), 1);
    EXPECT_EQ(c.SX, 2);
}

TEST(EntityTransform, AssistLineCopyFillsTheGivenArray) {
    Ent src = dim(0, 0, 0, {al(1, 1, 2, 3, 4, 5, 6, 7), al(60, 8, 9, 10, 11, 12, 13, 14)});
    DIMENSION dst;
    // The caller provides the array and sets index to its size before the copy.
    dst.AssistLine = static_cast<ASSISTLINE *>(calloc(2, sizeof(ASSISTLINE)));
    dst.index = 2;
    EXPECT_EQ(AssistLineCopy(&dst, &src.dim), 1);
    EXPECT_EQ(dst.AssistLine[1].defin, 60);
    EXPECT_EQ(dst.AssistLine[1].r, 14);
    EXPECT_EQ(dst.AssistLine[0].sy, 2);
    // The contents are copied, not the pointer, so each dimension keeps an array of its own.
    EXPECT_NE(dst.AssistLine, src.dim.AssistLine);

    Ent empty = dim(0, 0, 0, {});
    DIMENSION none;
    EXPECT_EQ(AssistLineCopy(&none, &empty.dim), 1);  // nothing to copy, nothing needed
    EXPECT_EQ(AssistLineCopy(&none, &src.dim), 0);    // no room given
}

TEST(EntityTransform, NonFiniteResultsAreSeen) {
    // 1e308 + 1e308 exceeds the largest double, about 1.8e308, and becomes infinite. The
    // transform's own result is not looked at; the overflow is seen by the separate check
    // afterwards.
    Ent l = line(0, 0, 1e308, 0);
    SELECT s = l.sel();
    EXPECT_EQ(entity_is_finite(&s), 1);
    Parallel(&s, 1e308, 0);
    EXPECT_EQ(entity_is_finite(&s), 0);
    // Here only the radius inside an instruction overflows, so the check has to look into
    // AssistLine as well.
    Ent d = dim(0, 0, 0, {al(4, 0, 0, 0, 0, 0, 0, 1e308)});
    s = d.sel();
    Scaling(&s, 0, 0, 1e10);
    EXPECT_EQ(entity_is_finite(&s), 0);
    // For a polyline the check has to reach the vertices in the list.
    Ent p = poly({{1e308, 0}});
    s = p.sel();
    ScalingXY(&s, 0, 0, 10, 1);
    EXPECT_EQ(entity_is_finite(&s), 0);
}

// ---- points sampled along arcs -------------------------------------------

const double kPi = 3.14159265358979;

struct Pt {
    double x, y;
};

// The point at polar angle a (degrees) of the ellipse's own frame.
Pt on_ellipse(const ELLIPSE &e, double a) {
    // A and B are the semi-axes and phi is the direction of the long one.
    double A = std::hypot(e.DX, e.DY), B = A * e.K, phi = std::atan2(e.DY, e.DX);
    double t = a * kPi / 180, c = std::cos(t), s = std::sin(t);
    // The angle is a true polar angle, not the ellipse parameter. With A = 2 and B = 1 it gives r
    // = 2 / 1 = 2 at 0 degrees and 2 / 2 = 1 at 90.
    double r = A * B / std::sqrt(B * c * B * c + A * s * A * s);
    return {e.CX + r * (c * std::cos(phi) - s * std::sin(phi)),
            e.CY + r * (c * std::sin(phi) + s * std::cos(phi))};
}
// Counterclockwise sweep from sa to ea, above 0 and at most 360 for angles within 0..360. From 330
// to 30 it is -300 + 360 = 60; equal angles count as a full turn.
double span(double sa, double ea) {
    double d = ea - sa;
    return d <= 0 ? d + 360 : d;
}
// atan2 gives -180..180, so negative angles are moved up by 360 to match the 0..360 range used for
// arcs.
double polar(double cx, double cy, double x, double y) {
    double a = std::atan2(y - cy, x - cx) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}
// f runs from 0 at the start to 1 at the end. The angles come from the stored end points but the
// distance from R, so a radius that no longer fits the ends shows up as a wrong point.
Pt on_arc(const CAD &c, double f) {
    double sa = polar(c.CX, c.CY, c.SX, c.SY), ea = polar(c.CX, c.CY, c.EX, c.EY);
    double a = (sa + f * span(sa, ea)) * kPi / 180;
    return {c.CX + c.R * std::cos(a), c.CY + c.R * std::sin(a)};
}

TEST(EntityTransform, ArcsAreMappedPointByPoint) {
    // The fixed seed makes the runs repeatable, so a failure reported for some n can be found
    // again.
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> u(-50, 50), ang(0, 360), kk(0.1, 1), f01(0, 1);
    for (int n = 0; n < 300; n++) {
        ELLIPSE e{1, 0, 0, 0, u(rng), u(rng), u(rng) / 5, u(rng) / 5, kk(rng), ang(rng), ang(rng)};
        // Very short axes are left out, as are mirror lines with ends too close together and
        // factors near 0 further down, where the result would be badly defined.
        if (std::hypot(e.DX, e.DY) < 0.5) continue;
        double r = std::fabs(u(rng)) / 5 + 0.5, a0 = ang(rng) * kPi / 180,
               a1 = ang(rng) * kPi / 180;
        double cx = u(rng), cy = u(rng);
        // Both ends are computed from the centre and radius, so the arc starts out consistent.
        CAD c = arc(cx, cy, r, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                    cy + r * std::sin(a1))
                    .cad;
        double ax = u(rng), ay = u(rng), bx = u(rng), by = u(rng), k = u(rng) / 10;
        double pcx = u(rng), pcy = u(rng), turn = ang(rng) - 180;
        if (std::hypot(bx - ax, by - ay) < 1 || std::fabs(k) < 0.1) continue;
        struct T {
            const char *what;
            Fn fn;
            std::function<void(double *, double *)> pt;
            // Mirroring turns the direction round, so the image of the old start is the new end.
            // Scaling by a negative factor equals a half turn plus a positive scaling and keeps
            // the direction, hence false there.
            bool reverses;
        } ts[] = {
            {"mirror", mir(ax, ay, bx, by),
             [&](double *x, double *y) { symmetry(ax, ay, bx, by, x, y); }, true},
            {"turn", rot(pcx, pcy, turn),
             [&](double *x, double *y) { rotation(x, y, pcx, pcy, turn); }, false},
            {"scale", scl(pcx, pcy, k), [&](double *x, double *y) { scaling(x, y, pcx, pcy, k); },
             false},
        };
        for (T &t : ts) {
            // Each transform starts from fresh copies, so that the three do not build on one
            // another.
            ELLIPSE e2 = e;
            CAD c2 = c;
            SELECT se{SEL_ELLIPSE, 0, 0, &e2}, sc{SEL_CAD, 0, 0, &c2};
            ASSERT_EQ(t.fn(&se), 1);
            ASSERT_EQ(t.fn(&sc), 1);
            // Nine samples cover both ends and seven points between. The inner ones matter: with
            // the ends swapped by mistake, both end points would still lie on the curve, but the
            // middle would fall on the opposite part.
            for (int i = 0; i <= 8; i++) {
                double f = i / 8.0, g = t.reverses ? 1 - f : f;
                // The same point is reached in two ways: sampled first and then moved as a single
                // point, or sampled from the moved entity at the matching fraction g. Both must
                // agree to within 1e-9.
                Pt p = on_ellipse(e, e.SA + f * span(e.SA, e.EA));
                t.pt(&p.x, &p.y);
                Pt q = on_ellipse(e2, e2.SA + g * span(e2.SA, e2.EA));
                EXPECT_NEAR(p.x, q.x, 1e-9) << t.what << " ellipse " << n << " at " << f;
                EXPECT_NEAR(p.y, q.y, 1e-9) << t.what << " ellipse " << n << " at " << f;
                Pt pa = on_arc(c, f);
                t.pt(&pa.x, &pa.y);
                Pt qa = on_arc(c2, g);
                EXPECT_NEAR(pa.x, qa.x, 1e-9) << t.what << " arc " << n << " at " << f;
                EXPECT_NEAR(pa.y, qa.y, 1e-9) << t.what << " arc " << n << " at " << f;
            }
        }
    }
}

}  // namespace
