// The fillet arc of a given radius between two lines, arcs or circles.
#include <cmath>
#include <utility>

#include "geometry/trim.h"
#include "geometry/trim_util.h"

using namespace trim_util;

namespace {

// Only prints; the caller must still return REPORTED or 0 itself. The text starts with a space
// because it directly follows the no_point() text.
void fillet_error(const char *pair) {
    diag_printf("Fillet : error : %s%s\n", no_point(), _(pair));
}

void set_line(GEO_DATA *g, int i, const CAD &c) {
    g->sx[i] = c.SX;
    g->sy[i] = c.SY;
    g->ex[i] = c.EX;
    g->ey[i] = c.EY;
}

// Side of line c on which (x, y) lies: 2 left, 1 right, 3 on.
int line_side(const CAD &c, double x, double y) {
    GEO_DATA g{};
    set_line(&g, 1, c);
    // Slot 1 already holds the start of the line, so the point to test goes into slot 2.
    g.sx[2] = x;
    g.sy[2] = y;
    ChkPointLineSide(&g);
    return g.code;
}

// Line c moved by R towards `side` (2 left, 1 right), into o.
void offset_line(const CAD &c, double R, int side, double o[4]) {
    GEO_DATA g{};
    set_line(&g, 1, c);
    g.l = R;
    lo(&g);
    // The numbering differs between the primitives: the side test gives 2 for left and 1 for
    // right, while lo puts the left line in slot 2 and the right one in slot 3. Side 3 (on the
    // line) would be taken as right, so callers must rule it out first.
    int i = side == 2 ? 2 : 3;
    o[0] = g.sx[i];
    o[1] = g.sy[i];
    o[2] = g.ex[i];
    o[3] = g.ey[i];
}

// Radius of circle c offset by R by the side of (x, y): 1 inside, 2 outside.
double offset_radius(const CAD &c, double R, double x, double y) {
    GEO_DATA g{};
    g.sx[1] = x;
    g.sy[1] = y;
    g.cx[1] = c.CX;
    g.cy[1] = c.CY;
    g.r[1] = c.R;
    ChkPointCircleSide(&g);
    // A fillet touching the circle from inside has its centre at c.R - R from the circle's centre,
    // one outside at c.R + R: for c.R = 5 and R = 2 that is 3 or 7. The inside value can be zero
    // or negative, which callers must check.
    return g.code == 1 ? c.R - R : g.code == 2 ? c.R + R : c.R;
}

// Of two candidate centres, the one with the smaller sum of distances to
// both picks; the first on a tie.
void choose(const double c[2][2], const TRIM_DATA &w, double *mx, double *my) {
    double s[2];
    for (int k = 0; k < 2; k++)
        s[k] = dist(c[k][0], c[k][1], w.px[1], w.py[1]) + dist(c[k][0], c[k][1], w.px[2], w.py[2]);
    int k = s[1] < s[0] ? 1 : 0;
    *mx = c[k][0];
    *my = c[k][1];
}

// FOUND means both points are set, REPORTED that a message was printed, and REFUSED a silent stop.
// Fillet also treats the last two differently when it hands back exchanged entities.
enum Outcome { FOUND, REPORTED, REFUSED };

// Each line is offset by R towards the pick on the other line, and the offsets cross at the fillet
// centre. For the x and y axes with picks (5, 0) and (0, 5) and R = 1, the offsets are y = 1 and x
// = 1, so the centre is (1, 1) and the corner c0 is (0, 0).
Outcome line_line(const TRIM_DATA &w, double R, double *c0x, double *c0y, double *mx,
                  double *my) {
    GEO_DATA g{};
    set_line(&g, 1, w.cad[1]);
    set_line(&g, 2, w.cad[2]);
    llp(&g);
    if (g.code == 0) {
        fillet_error(" (Two lines is Parallel)");
        return REPORTED;
    }
    *c0x = g.sx[3];
    *c0y = g.sy[3];
    int s1 = line_side(w.cad[1], w.px[2], w.py[2]);
    int s2 = line_side(w.cad[2], w.px[1], w.py[1]);
    // A pick lying on the other line names no side to offset to.
    if (s1 == 3 || s2 == 3) return REFUSED;
    double o1[4], o2[4];
    offset_line(w.cad[1], R, s1, o1);
    offset_line(w.cad[2], R, s2, o2);
    GEO_DATA m{};
    m.sx[1] = o1[0], m.sy[1] = o1[1], m.ex[1] = o1[2], m.ey[1] = o1[3];
    m.sx[2] = o2[0], m.sy[2] = o2[1], m.ex[2] = o2[2], m.ey[2] = o2[3];
    llp(&m);
    if (m.code == 0) {
        fillet_error(" (Two lines is Parallel)");
        return REPORTED;
    }
    *mx = m.sx[3];
    *my = m.sy[3];
    return FOUND;
}

Outcome line_circle(const TRIM_DATA &w, double R, double *c0x, double *c0y, double *mx,
                    double *my) {
    // The line must be in slot 1; Fillet exchanges the entities beforehand to ensure it.
    const CAD &L = w.cad[1], &C = w.cad[2];
    GEO_DATA g{};
    set_line(&g, 1, L);
    g.cx[1] = C.CX;
    g.cy[1] = C.CY;
    g.r[1] = C.R;
    // Point 4 is the reference by which LCP1 chooses between two crossings, here the pick on the
    // line.
    g.sx[4] = w.px[1];
    g.sy[4] = w.py[1];
    LCP1(&g);
    if (g.code >= 1) {
        *c0x = g.sx[2];
        *c0y = g.sy[2];
    } else {
        // Without a crossing, the foot of the circle's centre on the line stands in for the
        // corner. It later only gives a direction from the fillet centre.
        line_foot(L.SX, L.SY, L.EX, L.EY, C.CX, C.CY, c0x, c0y);
    }
    int s = line_side(L, w.px[2], w.py[2]);
    if (s == 3) return REFUSED;
    double o[4];
    offset_line(L, R, s, o);
    double ro = offset_radius(C, R, w.px[1], w.py[1]);
    // Written as a negation so that a NaN radius is caught too. R = 5 inside a circle of radius 3
    // gives -2 and ends here.
    if (!(ro > 0)) {
        fillet_error(" (Radius is small)");
        return REPORTED;
    }
    GEO_DATA x{};
    x.sx[1] = o[0], x.sy[1] = o[1], x.ex[1] = o[2], x.ey[1] = o[3];
    x.cx[1] = C.CX;
    x.cy[1] = C.CY;
    x.r[1] = ro;
    lcp(&x);
    if (x.code == 0) {
        fillet_error(" (Radius is small)");
        return REPORTED;
    }
    // lcp leaves its points in slots 2 and 3, since slot 1 holds the line, whereas ccp in
    // circle_circle uses slots 1 and 2.
    if (x.code == 1) {
        *mx = x.sx[2];
        *my = x.sy[2];
    } else {
        const double c[2][2] = {{x.sx[2], x.sy[2]}, {x.sx[3], x.sy[3]}};
        choose(c, w, mx, my);
    }
    return FOUND;
}

Outcome circle_circle(const TRIM_DATA &w, double R, double *c0x, double *c0y, double *mx,
                      double *my) {
    const CAD &A = w.cad[1], &B = w.cad[2];
    GEO_DATA g{};
    g.cx[1] = A.CX, g.cy[1] = A.CY, g.r[1] = A.R;
    g.cx[2] = B.CX, g.cy[2] = B.CY, g.r[2] = B.R;
    g.sx[1] = w.px[1], g.sy[1] = w.py[1];
    g.sx[2] = w.px[2], g.sy[2] = w.py[2];
    CCP1(&g);
    if (g.code >= 1) {
        *c0x = g.sx[1];
        *c0y = g.sy[1];
    } else {
        // For circles lying apart, this is the middle of the gap on the line of centres. With
        // radii 3 and 2 and distance 9, the gap runs from 3 to 7 and the point lies at 3 + 4 * 0.5
        // = 5.
        double d = dist(A.CX, A.CY, B.CX, B.CY);
        polar_point(A.CX, A.CY, dir(A.CX, A.CY, B.CX, B.CY), A.R + (d - A.R - B.R) * 0.5, c0x,
                    c0y);
    }
    double r1 = offset_radius(A, R, w.px[2], w.py[2]);
    double r2 = offset_radius(B, R, w.px[1], w.py[1]);
    if (!(r1 > 0) || !(r2 > 0)) {
        fillet_error(" (Radius is small)");
        return REPORTED;
    }
    GEO_DATA x{};
    x.cx[1] = A.CX, x.cy[1] = A.CY, x.r[1] = r1;
    x.cx[2] = B.CX, x.cy[2] = B.CY, x.r[2] = r2;
    ccp(&x);
    if (x.code == 0) {
        fillet_error(" (Radius is small)");
        return REPORTED;
    }
    if (x.code == 1) {
        *mx = x.sx[1];
        *my = x.sy[1];
    } else {
        const double c[2][2] = {{x.sx[1], x.sy[1]}, {x.sx[2], x.sy[2]}};
        choose(c, w, mx, my);
    }
    return FOUND;
}

bool curve_kind(int k) {
    return k == CAD_LINE || k == CAD_ARC || k == CAD_CIRCLE;
}

}  // namespace

// Finds the fillet centre, places a full circle there and lets TrimMain cut it and the two
// entities against each other. On success t holds the trimmed entities in slots 1 and 2 and the
// arc in slot 3.
int Fillet(TRIM_DATA *t, double R) {
    int k1 = t->cad[1].Code, k2 = t->cad[2].Code;
    if (!curve_kind(k1) || !curve_kind(k2)) return 0;
    if (!(R > 0) || !std::isfinite(R)) {
        fillet_error(" (Radius is small)");
        return 0;
    }
    TRIM_DATA w = *t;
    bool exchanged = false;
    // Only a curve followed by a line is exchanged, and the picks must travel with their entities.
    if (k1 != CAD_LINE && k2 == CAD_LINE) {
        std::swap(w.cad[1], w.cad[2]);
        std::swap(w.px[1], w.px[2]);
        std::swap(w.py[1], w.py[2]);
        exchanged = true;
    }
    double c0x = 0, c0y = 0, mx = 0, my = 0;
    Outcome o;
    if (w.cad[1].Code == CAD_LINE && w.cad[2].Code == CAD_LINE)
        o = line_line(w, R, &c0x, &c0y, &mx, &my);
    else if (w.cad[1].Code == CAD_LINE)
        o = line_circle(w, R, &c0x, &c0y, &mx, &my);
    else
        o = circle_circle(w, R, &c0x, &c0y, &mx, &my);
    if (o == FOUND && !geo_finite(mx, my, c0x, c0y)) {
        fillet_error(" (Radius is small)");
        o = REPORTED;
    }
    // After a reported failure t gets the entities back untrimmed but in the exchanged order; a
    // silent refusal leaves t as it came.
    auto keep_exchange = [&] {
        if (!exchanged) return;
        for (int i = 1; i <= 2; i++) {
            t->cad[i] = w.cad[i];
            t->px[i] = w.px[i];
            t->py[i] = w.py[i];
        }
    };
    if (o == REPORTED) keep_exchange();
    if (o != FOUND) return 0;

    const int cc = calcu_digits;
    CAD arc{};
    // Starts as a full circle; its Code turning into CAD_ARC is the sign below that the trim
    // worked.
    arc.Code = CAD_CIRCLE;
    arc.Layer = w.cad[1].Layer;
    arc.Style = w.cad[1].Style;
    arc.Color = w.cad[1].Color;
    arc.CX = sg(mx, cc);
    arc.CY = sg(my, cc);
    arc.R = R;
    double qx, qy;
    // The circle's pick is its point facing the corner. With centre (1, 1), R = 1 and corner (0,
    // 0) it is about (0.293, 0.293), on the short arc between the touching points (1, 0) and (0,
    // 1).
    polar_point(arc.CX, arc.CY, dir(arc.CX, arc.CY, c0x, c0y), R, &qx, &qy);

    TRIM_DATA l{};
    l.mode = TRIM_MUTUAL;
    l.cad[1] = arc;
    l.px[1] = qx;
    l.py[1] = qy;
    // The circle takes slot 1, so the entities move up by one here and back down after the trim.
    for (int i = 1; i <= 2; i++) {
        l.cad[1 + i] = w.cad[i];
        l.px[1 + i] = w.px[i];
        l.py[1 + i] = w.py[i];
    }
    TrimMain(&l);
    if (l.cad[1].Code != CAD_ARC) return 0;  // the circle found no cut points
    for (int i = 1; i <= 2; i++) {
        t->cad[i] = l.cad[1 + i];
        t->px[i] = l.px[1 + i];
        t->py[i] = l.py[1 + i];
    }
    t->cad[3] = l.cad[1];
    t->px[3] = l.px[1];
    t->py[3] = l.py[1];
    return 1;
}
