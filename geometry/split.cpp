// Dividing a line, an arc or an elliptic arc where another element meets it.
#include <cmath>

#include "geometry/ellipse.h"
#include "geometry/trim.h"
#include "geometry/trim_util.h"

using namespace trim_util;

namespace {

// Wipes everything slot 3 holds, so that the second piece starts without leftovers from an earlier
// element.
void clear_slot3(TRIM_DATA *t) {
    t->cad[3] = CAD{};
    t->ell[3] = ELLIPSE{};
    t->px[3] = 0;
    t->py[3] = 0;
}

void same_end(const char *prefix, bool start, const char *suffix) {
    const char *s = start ? _("The division point is the same as the start point.")
                          : _("The division point is the same as the end point.");
    diag_printf("%s%s%s\n", prefix, s, suffix);
}

}  // namespace

// Divides element 1 where element 2 meets it: element 1 keeps the part from its start to the
// division point and slot 3 receives the part from there to the old end. Split itself writes to t
// only after every check has passed, and then returns 1.
int Split(TRIM_DATA *t) {
    int family;
    if (t->cad[1].Code == CAD_LINE)
        family = 1;
    else if (t->cad[1].Code == CAD_ARC)
        family = 2;
    else if (t->cad[1].Code == TRIM_ELEMENT_ELLIPSE && t->ell[1].Code == 1)
        family = 3;
    else
        return 0;
    // The class picks the meeting routine below: 0 point, 1 line, 2 the AC routines, anything
    // higher an ellipse. A negative class cannot divide.
    int k = limit_class(t->cad[2].Code);
    if (k < 0) return 0;

    double x = 0, y = 0;
    int ok;
    if (family == 1) {
        ok = k == 0   ? TrimL_Point(*t, &x, &y)
             : k == 1 ? TrimL_Line(*t, &x, &y)
             : k == 2 ? TrimL_AC(*t, &x, &y)
                      : TrimL_E(*t, &x, &y);
    } else if (family == 2) {
        ok = k == 0   ? TrimC_Point(*t, &x, &y, 2)
             : k == 1 ? TrimC_Line(*t, &x, &y, 2)
             : k == 2 ? TrimC_AC(*t, &x, &y, 2)
                      : TrimC_Ellipse(*t, &x, &y, 2);
    } else {
        ok = k == 0   ? TrimE_Point(*t, &x, &y, 2)
             : k == 1 ? TrimE_Line(*t, &x, &y, 2)
             : k == 2 ? TrimE_AC(*t, &x, &y, 2)
                      : TrimE_Ellipse(*t, &x, &y, 2);
    }
    if (!ok) {
        diag_printf("Split-%d%d : error : %s\n", family, k, no_point());
        return 0;
    }

    const int cc = calcu_digits;
    if (family == 1 || family == 2) {
        CAD &c = t->cad[1];
        const char *suffix = family == 1 ? " (LINE)" : " (ARC)";
        if (same_point(x, y, c.SX, c.SY)) {
            same_end("Split : error : ", true, suffix);
            return 0;
        }
        if (same_point(x, y, c.EX, c.EY)) {
            same_end("Split : error : ", false, suffix);
            return 0;
        }
        // The product of start-to-point and point-to-end is negative outside a line. From 0 to 10
        // along x, a point at 4 gives 4 * 6 = 24, one at 12 gives 12 * -2 = -24.
        if (family == 1) {
            // Outside the segment: behind the start or beyond the end.
            if ((x - c.SX) * (c.EX - x) + (y - c.SY) * (c.EY - y) < 0) return 0;
        } else {
            double SA = Arc_SE_Angle(c, 0), EA = Arc_SE_Angle(c, 1);
            double aP = sg(dir(c.CX, c.CY, x, y), cc);
            // With SA below EA the point must lie between them. Otherwise the arc runs through
            // zero: for SA 350 and EA 20, an angle of 100 is refused while 10 and 355 pass.
            if (EA > SA && (aP < SA || aP > EA)) return 0;
            if (SA > EA && aP < SA && aP > EA) return 0;
        }
        double ex = c.EX, ey = c.EY;
        clear_slot3(t);
        CAD &n = t->cad[3];
        n.Code = c.Code;
        n.Layer = c.Layer;
        n.Style = c.Style;
        n.Color = c.Color;
        if (family == 2) {
            n.CX = c.CX;
            n.CY = c.CY;
            n.R = c.R;
        }
        n.SX = sg(x, cc);
        n.SY = sg(y, cc);
        n.EX = ex;
        n.EY = ey;
        // Taken from the new piece, already rounded, so that both pieces meet in exactly the same
        // coordinates.
        c.EX = n.SX;
        c.EY = n.SY;
        return 1;
    }

    ELLIPSE &e = t->ell[1];
    // One unit in the last compared decimal; 3 digits give 0.001.
    const double eps = 1 / pow(10, compa_digits);
    VERTEX S{}, E{};
    if (get_ellipse_point_from_angle(e, e.SA, &S) && fabs(S.x - x) < eps && fabs(S.y - y) < eps) {
        same_end("Split() : error : ", true, " (ELLIPSE)");
        return 0;
    }
    if (get_ellipse_point_from_angle(e, e.EA, &E) && fabs(E.x - x) < eps && fabs(E.y - y) < eps) {
        same_end("Split() : error : ", false, " (ELLIPSE)");
        return 0;
    }
    VERTEX p{};
    p.x = x;
    p.y = y;
    double th = get_ellipse_angle_from_point(e, p);
    if (e.EA > e.SA && (th < e.SA || th > e.EA)) return 0;
    if (e.SA > e.EA && th < e.SA && th > e.EA) return 0;
    diag_printf("split() : SA = %f   EA = %f   PA = %f\n", e.SA, e.EA, th);
    clear_slot3(t);
    t->cad[3].Code = TRIM_ELEMENT_ELLIPSE;
    // The copy must come before e.EA changes below, since it keeps the old end angle for the
    // second piece.
    t->ell[3] = e;
    t->ell[3].Code = 1;
    t->ell[3].SA = th;
    e.EA = th;
    return 1;
}
