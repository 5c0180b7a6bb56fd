// Trimming and extending lines, circles and arcs; the trim driver.
#include "geometry/trim.h"

#include <cmath>

#include "geometry/ellipse.h"
#include "geometry/ellipse_search.h"
#include "geometry/trim_util.h"

using namespace trim_util;

namespace {

void set_line(GEO_DATA *g, int i, const CAD &c) {
    g->sx[i] = c.SX;
    g->sy[i] = c.SY;
    g->ex[i] = c.EX;
    g->ey[i] = c.EY;
}

void set_circle(GEO_DATA *g, int i, const CAD &c) {
    g->cx[i] = c.CX;
    g->cy[i] = c.CY;
    g->r[i] = c.R;
}

// Directions agree after rounding to `digits`; 360 and 0 are one direction.
bool same_direction(double a, double b, int digits) {
    // Directions just either side of zero can round to 360 and 0, which differ by exactly 360
    // although they are the same way.
    double ra = sg(a, digits), rb = sg(b, digits);
    return ra == rb || fabs(ra - rb) == 360;
}

// Of lcp's or lep's points 2 and 3, the one nearer (px, py); the second at
// equal distances.
void nearer_second(const GEO_DATA &g, double px, double py, double *x, double *y) {
    double d2 = dist(px, py, g.sx[2], g.sy[2]), d3 = dist(px, py, g.sx[3], g.sy[3]);
    if (d2 < d3) {
        *x = g.sx[2];
        *y = g.sy[2];
    } else {
        *x = g.sx[3];
        *y = g.sy[3];
    }
}

// Of two points (a, b), the one nearer (px, py); false on a tie.
bool nearer_strict(double ax, double ay, double bx, double by, double px, double py, double *x,
                   double *y) {
    double da = dist(px, py, ax, ay), db = dist(px, py, bx, by);
    if (da < db) {
        *x = ax;
        *y = ay;
        return true;
    }
    if (db < da) {
        *x = bx;
        *y = by;
        return true;
    }
    // On a tie nothing is written, and the circle searches pass the false on as "no point" instead
    // of choosing a side.
    return false;
}

// Writes the outputs only when the point passes geo_finite, so a failed search leaves the caller's
// values alone.
bool finite_out(double x, double y, double *ox, double *oy) {
    if (!geo_finite(x, y)) return false;
    *ox = x;
    *oy = y;
    return true;
}

// Mutual pass: the caller's slot s trimmed against its trimmed element 1 at X.
void mutual_pass(TRIM_DATA *t, int s, double x, double y) {
    TRIM_DATA l{};
    // The roles are swapped in a local record: slot s becomes the element and the already trimmed
    // element 1 its limit. The point X found in the first pass is reused, so both entities end at
    // the same coordinates.
    l.mode = TRIM_SINGLE;
    l.cad[1] = t->cad[s];
    l.ell[1] = t->ell[s];
    l.px[1] = t->px[s];
    l.py[1] = t->py[s];
    l.cad[2] = t->cad[1];
    l.ell[2] = t->ell[1];
    l.px[2] = t->px[1];
    l.py[2] = t->py[1];
    int kind = l.cad[1].Code;
    double ax = 0, ay = 0;
    // Kinds without ends, such as a point or a full ellipse, match no branch and are copied back
    // unchanged.
    if (kind == CAD_LINE) {
        TrimL_Run(&l, x, y);
    } else if (kind == CAD_ARC) {
        int d = TrimA(&l, &ax, &ay);
        if (d == 1)
            TrimA_Run(&l, x, y);
        else if (d == 2)
            TrimA_Pull(&l, x, y);
    } else if (kind == TRIM_ELEMENT_ELLIPSE && l.ell[1].Code == 1) {
        int d = TrimEA(&l, &ax, &ay);
        if (d == 1)
            TrimEA_Run(&l, x, y);
        else if (d == 2)
            TrimEA_Pull(&l, x, y);
    }
    t->cad[s] = l.cad[1];
    t->ell[s] = l.ell[1];
    t->px[s] = l.px[1];
    t->py[s] = l.py[1];
}

}  // namespace

// Works in two stages for each kind: a search finds the trim point without changing the record,
// then a Run or Pull function moves an end to it. Circles and full ellipses have no ends, so they
// need two points, one from slot 2 and one from slot 3; the other kinds use slot 2 alone. A search
// that gives 0 ends the call before anything is written.
int TrimMain(TRIM_DATA *t) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int kind = t->cad[1].Code;
    bool two = false;
    if (kind == TRIM_ELEMENT_ELLIPSE && t->ell[1].Code == 0) {
        if (!TrimE(t, &x1, &y1, &x2, &y2)) return 1;
        TrimE_Run(t, &x1, &y1, &x2, &y2);
        two = true;
    } else if (kind == CAD_CIRCLE) {
        if (!TrimC(t, &x1, &y1, &x2, &y2)) return 1;
        TrimC_Run(t, &x1, &y1, &x2, &y2);
        two = true;
    } else if (kind == CAD_LINE) {
        if (!TrimL(t, &x1, &y1)) return 1;
        TrimL_Run(t, x1, y1);
    } else if (kind == TRIM_ELEMENT_ELLIPSE && t->ell[1].Code == 1) {
        // The search also tells how to apply the point: 1 means it lies on the arc, which is cut
        // there, and 2 means it lies in the gap, so an end is pulled out to it.
        int d = TrimEA(t, &x1, &y1);
        if (d == 1)
            TrimEA_Run(t, x1, y1);
        else if (d == 2)
            TrimEA_Pull(t, x1, y1);
        else
            return 1;
    } else if (kind == CAD_ARC) {
        int d = TrimA(t, &x1, &y1);
        if (d == 1)
            TrimA_Run(t, x1, y1);
        else if (d == 2)
            TrimA_Pull(t, x1, y1);
        else
            return 1;
    } else {
        return 1;
    }
    // The limits are trimmed only after the element is finished. (x1, y1) belongs to slot 2 and
    // (x2, y2) to slot 3, so the pairs must not be mixed.
    if (t->mode != TRIM_MUTUAL) return 1;
    if (t->cad[2].Code != CAD_CIRCLE) mutual_pass(t, 2, x1, y1);
    // Without `two`, slot 3 took no part in the search and (x2, y2) is still (0, 0), so it must
    // not be used.
    if (two && t->cad[3].Code != CAD_CIRCLE) mutual_pass(t, 3, x2, y2);
    return 1;
}

// ---- line element ----------------------------------------------------------

int TrimL(TRIM_DATA *t, double *x, double *y) {
    const char *pair;
    int ok;
    switch (t->cad[2].Code) {
        case CAD_POINT:
            ok = TrimL_Point(*t, x, y);
            pair = " (Line & Point)";
            break;
        case CAD_LINE:
            ok = TrimL_Line(*t, x, y);
            pair = " (Line & Line)";
            break;
        case CAD_ARC:
        case CAD_CIRCLE:
            ok = TrimL_AC(*t, x, y);
            pair = " (Line & Circle)";
            break;
        case TRIM_ELEMENT_ELLIPSE:
            ok = TrimL_E(*t, x, y);
            pair = " (Line & Ellipse)";
            break;
        default:
            return 0;
    }
    if (ok) return 1;
    report("Trim : error : ", pair);
    return 0;
}

int TrimL_Point(TRIM_DATA t, double *x, double *y) {
    const CAD &l = t.cad[1];
    double fx, fy;
    // A limit point need not lie on the line: its perpendicular foot is the trim point. For the
    // line (0, 0) to (10, 0) and the limit point (4, 3) that is (4, 0).
    line_foot(l.SX, l.SY, l.EX, l.EY, t.cad[2].SX, t.cad[2].SY, &fx, &fy);
    if (finite_out(fx, fy, x, y)) return 1;
    report("Trim : error : ", " (Line & Point)");
    return 0;
}

int TrimL_Line(TRIM_DATA t, double *x, double *y) {
    GEO_DATA g{};
    set_line(&g, 1, t.cad[1]);
    set_line(&g, 2, t.cad[2]);
    llp(&g);
    if (g.code == 1 && finite_out(g.sx[3], g.sy[3], x, y)) return 1;
    report("Trim : error : ", " (Line & Line)");
    return 0;
}

int TrimL_AC(TRIM_DATA t, double *x, double *y) {
    GEO_DATA g{};
    set_line(&g, 1, t.cad[1]);
    set_circle(&g, 1, t.cad[2]);
    lcp(&g);
    if (g.code == 1) {
        *x = g.sx[2];
        *y = g.sy[2];
        return 1;
    }
    // With two crossings the pick on the limit decides, not the pick on the line, so the user
    // chooses the side of the circle by where it was picked.
    if (g.code == 2) {
        nearer_second(g, t.px[2], t.py[2], x, y);
        return 1;
    }
    report("Trim : error : ", " (Line & Circle)");
    return 0;
}

int TrimL_E(TRIM_DATA t, double *x, double *y) {
    GEO_DATA g{};
    set_line(&g, 1, t.cad[1]);
    lep(&g, t.ell[2], 10);
    if (g.code == 1) {
        *x = g.sx[2];
        *y = g.sy[2];
        return 1;
    }
    if (g.code == 2) {
        nearer_second(g, t.px[2], t.py[2], x, y);
        return 1;
    }
    report("Trim : error : ", " (Line & Ellipse)");
    return 0;
}

// Keeps the part of the line that holds the pick and moves the other end to X. For (0, 0) to (10,
// 0) with X at (6, 0), a pick at (2, 0) moves the end to X and a pick at (8, 0) moves the start. X
// at (15, 0) lies beyond the pick, so the end is extended.
int TrimL_Run(TRIM_DATA *t, double x, double y) {
    CAD &l = t->cad[1];
    const int cc = calcu_digits;
    double dP = dist(l.SX, l.SY, t->px[1], t->py[1]);
    double dX = dist(l.SX, l.SY, x, y);
    GEO_DATA s{};
    s.sx[1] = l.SX;
    s.sy[1] = l.SY;
    s.ex[1] = l.EX;
    s.ey[1] = l.EY;
    la(&s);
    double aL = s.angle;
    s.ex[1] = x;
    s.ey[1] = y;
    la(&s);  // X on the start keeps aL
    double aX = s.angle;
    // X behind the start, such as (-3, 0) on a line from (0, 0) to (10, 0), has the opposite
    // direction, and the distances alone can't show that. The start then moves back to X.
    // Comparing two digits coarser than compa_digits keeps small rounding in X from looking like a
    // reversal.
    if (!same_direction(aL, aX, compa_digits - 2)) {
        l.SX = x;
        l.SY = y;
    } else if (dX > dP) {
        l.EX = sg(x, cc);
        l.EY = sg(y, cc);
    } else if (dX < dP) {
        // When X and the pick are equally far from the start, neither branch runs and the line
        // stays as it was.
        l.SX = sg(x, cc);
        l.SY = sg(y, cc);
    }
    return 1;
}

// ---- circle element ----------------------------------------------------------

int TrimC(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2) {
    using Search = int (*)(TRIM_DATA, double *, double *, int);
    // The index is the class from limit_class, so the order of this table must match the numbers
    // that function returns.
    const Search search[4] = {TrimC_Point, TrimC_Line, TrimC_AC, TrimC_Ellipse};
    bool got[4] = {false, false, false, false};
    // Limits are handled by kind first and slot second, so a point in slot 3 is searched before a
    // line in slot 2. The first failure ends the search, and by then one pair of outputs may
    // already be written, so callers must use them only after a 1.
    for (int k = 0; k < 4; k++) {
        for (int s = 2; s <= 3; s++) {
            if (limit_class(t->cad[s].Code) != k) continue;
            double x, y;
            if (!search[k](*t, &x, &y, s)) {
                if (k == 3) report("Trim : error : ", " (Circle & Ellipse)");
                return 0;
            }
            if (s == 2) {
                *x1 = x;
                *y1 = y;
            } else {
                *x2 = x;
                *y2 = y;
            }
            got[s] = true;
        }
    }
    // A slot of an unknown kind matches no k, so its flag stays false and the circle is left
    // whole.
    return got[2] && got[3] ? 1 : 0;
}

int TrimC_Point(TRIM_DATA t, double *x, double *y, int slot) {
    const CAD &c = t.cad[1];
    GEO_DATA g{};
    g.sx[1] = c.CX;
    g.sy[1] = c.CY;
    g.ex[1] = t.cad[slot].SX;
    g.ey[1] = t.cad[slot].SY;
    la(&g);
    if (g.code != 1) return 0;  // the limit point on the centre has no direction
    double px, py;
    // The limit point is projected from the centre onto the circle. With centre (0, 0), R = 5 and
    // the limit at (0, 2), the direction is 90 and the result (0, 5).
    polar_point(c.CX, c.CY, g.angle, c.R, &px, &py);
    return finite_out(px, py, x, y) ? 1 : 0;
}

int TrimC_Line(TRIM_DATA t, double *x, double *y, int slot) {
    GEO_DATA g{};
    set_line(&g, 1, t.cad[slot]);
    set_circle(&g, 1, t.cad[1]);
    lcp(&g);
    if (g.code == 1) {
        *x = g.sx[2];
        *y = g.sy[2];
        return 1;
    }
    if (g.code == 2)
        return nearer_strict(g.sx[2], g.sy[2], g.sx[3], g.sy[3], t.px[slot], t.py[slot], x, y);
    report("TrimC-1 : error : ");
    return 0;
}

int TrimC_AC(TRIM_DATA t, double *x, double *y, int slot) {
    GEO_DATA g{};
    set_circle(&g, 1, t.cad[1]);
    set_circle(&g, 2, t.cad[slot]);
    ccp(&g);
    if (g.code == 1) {
        *x = g.sx[1];
        *y = g.sy[1];
        return 1;
    }
    if (g.code == 2)
        return nearer_strict(g.sx[1], g.sy[1], g.sx[2], g.sy[2], t.px[slot], t.py[slot], x, y);
    report("TrimC-3 : error : ");
    return 0;
}

int TrimC_Ellipse(TRIM_DATA t, double *x, double *y, int slot) {
    GEO_DATA g{};
    // The circle is passed as an ellipse of ratio 1, so one intersection routine serves both
    // kinds.
    ellipse_on_ellipse(&g, circle_ellipse(t.cad[1]), t.ell[slot]);
    if (g.code == 0) {
        report("TrimC-Ellipse() : error : ");
        return 0;
    }
    return nearest_of(g, g.code, t.px[slot], t.py[slot], x, y) ? 1 : 0;
}

int TrimC_Run(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2) {
    CAD &c = t->cad[1];
    // NAN as the fallback makes an undefined direction fail all the comparisons below, so `from`
    // stays 0 and the circle is kept. The default fallback 0 would pass for a real direction.
    double a1 = dir(c.CX, c.CY, *x1, *y1, NAN);
    double a2 = dir(c.CX, c.CY, *x2, *y2, NAN);
    double aP = dir(c.CX, c.CY, t->px[1], t->py[1], NAN);
    int from = 0;  // 1: X1 -> X2, 2: X2 -> X1
    // The arc runs counter-clockwise and must contain the pick. With X1 at 30 and X2 at 120, a
    // pick at 60 gives the arc 30 to 120. A pick at 200 lies outside that span, so the arc starts
    // at the larger angle and goes through 0: 120 to 30.
    if (a1 < aP && aP < a2)
        from = 1;
    else if (a2 < aP && aP < a1)
        from = 2;
    else if ((aP > a1 && aP > a2) || (aP < a1 && aP < a2))
        from = a1 > a2 ? 1 : a2 > a1 ? 2 : 0;
    // Reached when the pick has exactly the direction of X1 or X2, or when both points share one
    // direction; no side can be chosen.
    if (from == 0) return 1;
    if (from == 1) {
        c.SX = *x1, c.SY = *y1, c.EX = *x2, c.EY = *y2;
    } else {
        c.SX = *x2, c.SY = *y2, c.EX = *x1, c.EY = *y1;
    }
    c.Code = CAD_ARC;
    return 1;
}

// ---- arc element -------------------------------------------------------------

double Arc_SE_Angle(CAD c, int which) {
    if (which == 0) return dir(c.CX, c.CY, c.SX, c.SY);
    if (which == 1) return dir(c.CX, c.CY, c.EX, c.EY);
    return 0.0;
}

int TrimA(TRIM_DATA *t, double *x, double *y) {
    if (t->cad[1].Code != CAD_ARC) return 0;
    static const char *const pairs[4] = {" (ARC & Point)", " (ARC & Line)",
                                         " (ARC & (ARC or Circle))", " (Circle & Ellipse)"};
    int k = limit_class(t->cad[2].Code);
    if (k < 0) return 0;
    double px, py;
    // The circle searches read only the centre and radius of slot 1, so they also find points in
    // the arc's gap; the angle test below sorts these out.
    int ok = k == 0   ? TrimC_Point(*t, &px, &py, 2)
             : k == 1 ? TrimC_Line(*t, &px, &py, 2)
             : k == 2 ? TrimC_AC(*t, &px, &py, 2)
                      : TrimC_Ellipse(*t, &px, &py, 2);
    if (!ok) {
        report("Trim : error : ", pairs[k]);
        return 0;
    }
    const int cc = calcu_digits;
    const CAD &c = t->cad[1];
    double SA = sg(Arc_SE_Angle(c, 0), cc), EA = sg(Arc_SE_Angle(c, 1), cc);
    double aX = sg(dir(c.CX, c.CY, px, py), cc);
    int d;
    // An arc from 30 to 120 is cut by a point at 60 and extended to one at 200. When the start
    // angle is the larger, the arc passes through 0: from 300 to 40, points at 350 and 20 are on
    // it and 100 is in the gap. Equal angles count as a full turn, where any point is a cut.
    if (EA > SA)
        d = aX < SA || aX > EA ? 2 : 1;
    else if (SA > EA)
        d = aX > SA || aX <= EA ? 1 : 2;
    else
        d = 1;
    *x = px;
    *y = py;
    return d;
}

int TrimA_Run(TRIM_DATA *t, double x, double y) {
    const int cc = calcu_digits;
    CAD &c = t->cad[1];
    double SA = Arc_SE_Angle(c, 0);
    double aX = sg(dir(c.CX, c.CY, x, y), cc);
    double aP = sg(dir(c.CX, c.CY, t->px[1], t->py[1]), cc);
    // Angles are unrolled to count onward from the start, so an arc through 0 can be compared in
    // order. With the start at 300, X at 20 becomes 380 and a pick at 350 stays, so X lies after
    // the pick and the end moves there.
    if (aX < SA) aX += 360;
    if (aP < SA) aP += 360;
    if (aX > aP) {
        // Moving the end onto the start would leave an arc with no length or a full turn, so the
        // record is kept.
        if (same_point(x, y, c.SX, c.SY)) return 0;
        c.EX = sg(x, cc);
        c.EY = sg(y, cc);
        return 1;
    }
    if (aX < aP) {
        if (same_point(x, y, c.EX, c.EY)) return 0;
        c.SX = sg(x, cc);
        c.SY = sg(y, cc);
        return 1;
    }
    return 0;
}

// Extends the arc to a point outside it by moving the end nearer the pick, measured in a straight
// line. Equal distances name no end and change nothing.
int TrimA_Pull(TRIM_DATA *t, double x, double y) {
    const int cc = calcu_digits;
    CAD &c = t->cad[1];
    double dS = dist(t->px[1], t->py[1], c.SX, c.SY);
    double dE = dist(t->px[1], t->py[1], c.EX, c.EY);
    if (dE > dS) {
        // The moved start must not land on the fixed end, since equal start and end directions no
        // longer describe a partial arc.
        if (same_point(x, y, c.EX, c.EY)) return 0;
        c.SX = sg(x, cc);
        c.SY = sg(y, cc);
        return 1;
    }
    if (dS > dE) {
        if (same_point(x, y, c.SX, c.SY)) return 0;
        c.EX = sg(x, cc);
        c.EY = sg(y, cc);
        return 1;
    }
    return 0;
}
