// Trimming full ellipses and elliptic arcs (polar angles in the own frame).
#include <cmath>

#include "geometry/ellipse.h"
#include "geometry/ellipse_search.h"
#include "geometry/transform.h"
#include "geometry/trim.h"
#include "geometry/trim_util.h"

using namespace trim_util;

namespace {

double polar(const ELLIPSE &e, double x, double y) {
    VERTEX v{};
    v.x = x;
    v.y = y;
    return get_ellipse_angle_from_point(e, v);
}

// Of two points, the one nearer (px, py); false on a tie.
bool nearer_strict(const GEO_DATA &g, double px, double py, double *x, double *y) {
    double d2 = dist(px, py, g.sx[2], g.sy[2]), d3 = dist(px, py, g.sx[3], g.sy[3]);
    // Equal distances give no answer, so a pick midway between the two crossings leaves the
    // element untrimmed.
    if (d2 == d3) return false;
    int k = d2 < d3 ? 2 : 3;
    *x = g.sx[k];
    *y = g.sy[k];
    return true;
}

// Shared by the limits that are themselves ellipses or can be written as one. The message appears
// only when there is no intersection at all; otherwise the one nearest the limit's pick is taken,
// the earlier one at equal distances.
int search_nearest(const ELLIPSE &a, const ELLIPSE &b, double px, double py, double *x, double *y,
                   const char *prefix) {
    GEO_DATA g{};
    ellipse_on_ellipse(&g, a, b);
    if (g.code == 0) {
        report(prefix);
        return 0;
    }
    return nearest_of(g, g.code, px, py, x, y) ? 1 : 0;
}

}  // namespace

int TrimE(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2) {
    using Search = int (*)(TRIM_DATA, double *, double *, int);
    // Indexed by limit_class, like the table in TrimC, and searched in the same order of kinds.
    // Here too a failure can come after one output pair has been filled.
    const Search search[4] = {TrimE_Point, TrimE_Line, TrimE_AC, TrimE_Ellipse};
    bool got[4] = {false, false, false, false};
    for (int k = 0; k < 4; k++) {
        for (int s = 2; s <= 3; s++) {
            if (limit_class(t->cad[s].Code) != k) continue;
            double x, y;
            if (!search[k](*t, &x, &y, s)) return 0;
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
    return got[2] && got[3] ? 1 : 0;
}

int TrimE_Point(TRIM_DATA t, double *x, double *y, int slot) {
    const ELLIPSE &e = t.ell[1];
    double lx = t.cad[slot].SX, ly = t.cad[slot].SY;
    const int cc = calcu_digits;
    // The offset is rounded before the test, so a limit point within rounding of the centre is
    // refused as well, not only an exact match.
    if (sg(lx - e.CX, cc) == 0 && sg(ly - e.CY, cc) == 0) return 0;  // no direction
    VERTEX v{};
    // The limit point gives only a direction; the trim point is where that direction meets the
    // ellipse. If the lookup refuses, the outputs stay unwritten.
    if (!get_ellipse_point_from_angle(e, polar(e, lx, ly), &v)) return 0;
    *x = v.x;
    *y = v.y;
    return 1;
}

int TrimE_Line(TRIM_DATA t, double *x, double *y, int slot) {
    GEO_DATA g{};
    const CAD &l = t.cad[slot];
    g.sx[1] = l.SX;
    g.sy[1] = l.SY;
    g.ex[1] = l.EX;
    g.ey[1] = l.EY;
    lep(&g, t.ell[1], 10);
    if (g.code == 1) {
        *x = g.sx[2];
        *y = g.sy[2];
        return 1;
    }
    if (g.code == 2) return nearer_strict(g, t.px[slot], t.py[slot], x, y) ? 1 : 0;
    report("TrimE-Line : error : ");
    return 0;
}

int TrimE_AC(TRIM_DATA t, double *x, double *y, int slot) {
    return search_nearest(t.ell[1], circle_ellipse(t.cad[slot]), t.px[slot], t.py[slot], x, y,
                          "TrimE-AC() : error : ");
}

int TrimE_Ellipse(TRIM_DATA t, double *x, double *y, int slot) {
    return search_nearest(t.ell[1], t.ell[slot], t.px[slot], t.py[slot], x, y,
                          "TrimE-Ellipse : error : ");
}

// Turns the full ellipse into the arc that holds the pick, running from SA to EA with increasing
// angle. With a1 = 300 and a2 = 40, a pick at 100 lies between them and gives 40 to 300. A pick at
// 350 is above both, so the arc starts at the larger angle and passes through 0: 300 to 40.
int TrimE_Run(TRIM_DATA *t, double *x1, double *y1, double *x2, double *y2) {
    ELLIPSE &e = t->ell[1];
    double a1 = polar(e, *x1, *y1), a2 = polar(e, *x2, *y2), aP = polar(e, t->px[1], t->py[1]);
    double sa, ea;
    if (a1 < aP && aP < a2)
        sa = a1, ea = a2;
    else if (a2 < aP && aP < a1)
        sa = a2, ea = a1;
    else if ((aP > a1 && aP > a2) || (aP < a1 && aP < a2)) {
        if (a1 > a2)
            sa = a1, ea = a2;
        else if (a2 > a1)
            sa = a2, ea = a1;
        else
            return 1;
    } else {
        // The pick lies exactly on one of the trim angles, so neither side is preferred and the
        // ellipse stays full.
        return 1;
    }
    e.SA = sa;
    e.EA = ea;
    e.Code = 1;
    return 1;
}

int TrimEA(TRIM_DATA *t, double *x, double *y) {
    if (t->cad[1].Code != TRIM_ELEMENT_ELLIPSE || t->ell[1].Code != 1) return 0;
    static const char *const pairs[4] = {" (ELLIPSE & Point)", " (ELLIPSE & Line)",
                                         " (ELLIPSE & (ARC or Circle)",
                                         " (ELLIPSE & (ARC or Circle)"};
    int k = limit_class(t->cad[2].Code);
    if (k < 0) return 0;
    double px, py;
    // These searches treat slot 1 as the whole ellipse and ignore SA and EA, so a point in the gap
    // can be found and then used to extend.
    int ok = k == 0   ? TrimE_Point(*t, &px, &py, 2)
             : k == 1 ? TrimE_Line(*t, &px, &py, 2)
             : k == 2 ? TrimE_AC(*t, &px, &py, 2)
                      : TrimE_Ellipse(*t, &px, &py, 2);
    if (!ok) {
        report("TrimEA : error : ", pairs[k]);
        return 0;
    }
    const ELLIPSE &e = t->ell[1];
    double th = polar(e, px, py);
    int d;
    // SA 300 and EA 40 describe an arc through 0: 350 and 20 are on it and give 1, while 100 is in
    // the gap and gives 2. Both ends count as on the arc.
    if (e.EA > e.SA)
        d = th < e.SA || th > e.EA ? 2 : 1;
    else if (e.SA > e.EA)
        d = th >= e.SA || th <= e.EA ? 1 : 2;
    else
        d = 1;
    *x = px;
    *y = py;
    return d;
}

int TrimEA_Run(TRIM_DATA *t, double x, double y) {
    const int cp = compa_digits;
    ELLIPSE &e = t->ell[1];
    double thX = polar(e, x, y), thP = polar(e, t->px[1], t->py[1]);
    angle_check(&thX);
    angle_check(&thP);
    double aX = thX, aP = thP;
    // Only an arc through 0 needs unrolling. With SA = 300, X at 20 becomes 380 and a pick at 310
    // stays, so X correctly comes after the pick.
    if (e.SA > e.EA) {
        if (aX < e.SA) aX += 360;
        if (aP < e.SA) aP += 360;
    }
    if (aX > aP) {
        if (sg(aX, cp) == sg(e.SA, cp)) return 0;
        // The unshifted angle is stored: EA becomes 20 in that case, not 380, so the ends stay
        // within 0 to 360.
        e.EA = thX;
        return 1;
    }
    if (aX < aP) {
        // X on the far end would make both ends equal and the arc would lose its extent, so
        // nothing is changed.
        if (sg(aX, cp) == sg(e.EA, cp)) return 0;
        e.SA = thX;
        return 1;
    }
    return 0;
}

int TrimEA_Pull(TRIM_DATA *t, double x, double y) {
    const int cp = compa_digits;
    ELLIPSE &e = t->ell[1];
    VERTEX S{}, E{};
    // The record holds the ends only as angles, so their points are worked out first to measure
    // how far each is from the pick.
    if (!get_ellipse_point_from_angle(e, e.SA, &S) || !get_ellipse_point_from_angle(e, e.EA, &E))
        return 0;  // an end without a point: nothing to measure from
    double dS = dist(t->px[1], t->py[1], S.x, S.y);
    double dE = dist(t->px[1], t->py[1], E.x, E.y);
    double th = polar(e, x, y);
    // The end nearer the pick is the one pulled to X, and the other stays. At equal distances
    // neither is moved and the result is 0.
    if (dE > dS) {
        if (sg(th, cp) == sg(e.EA, cp)) return 0;
        e.SA = th;
        return 1;
    }
    if (dS > dE) {
        if (sg(th, cp) == sg(e.SA, cp)) return 0;
        e.EA = th;
        return 1;
    }
    return 0;
}
