// Helpers shared by the trim, divide and fillet code (not part of the
// kernel's interface).
#pragma once

#include "database/cad.h"
#include "database/diag.h"
#include "database/i18n.h"
#include "geometry/geo.h"

namespace trim_util {

inline const char *no_point() {
    return _("There is not a point of intersection.");
}

// One failure line: prefix, the sentence, the pair text.
inline void report(const char *prefix, const char *pair = "") {
    diag_printf("%s%s%s\n", prefix, no_point(), pair);
}

inline double dir(double x1, double y1, double x2, double y2, double fallback = 0) {
    return line_angle(x1, y1, x2, y2, fallback);
}

inline double dist(double x1, double y1, double x2, double y2) {
    return point_distance(x1, y1, x2, y2);
}

// Both coordinates equal at compa_digits.
inline bool same_point(double x1, double y1, double x2, double y2) {
    const int cp = compa_digits;
    return sg(x1, cp) == sg(x2, cp) && sg(y1, cp) == sg(y2, cp);
}

// The full circle of an arc or circle as an ellipse with ratio 1.
inline ELLIPSE circle_ellipse(const CAD &c) {
    ELLIPSE e{};
    e.Code = 0;
    e.CX = c.CX;
    e.CY = c.CY;
    e.DX = c.R;
    e.DY = 0;
    e.K = 1;
    e.SA = 0;
    e.EA = 360;
    return e;
}

// Of points 1..n of g (sx, sy), the one nearest (px, py); a later point
// replaces the best only when strictly nearer. False when n < 1.
inline bool nearest_of(const GEO_DATA &g, int n, double px, double py, double *x, double *y) {
    if (n < 1) return false;
    int best = 1;
    double bd = dist(px, py, g.sx[1], g.sy[1]);
    for (int i = 2; i <= n && i <= 4; i++) {
        double d = dist(px, py, g.sx[i], g.sy[i]);
        if (d < bd) {
            bd = d;
            best = i;
        }
    }
    *x = g.sx[best];
    *y = g.sy[best];
    return true;
}

// Kind classes of a limit slot: 0 point, 1 line, 2 arc or circle, 3 ellipse,
// -1 anything else.
inline int limit_class(int code) {
    switch (code) {
        case CAD_POINT: return 0;
        case CAD_LINE: return 1;
        case CAD_ARC:
        case CAD_CIRCLE: return 2;
        case 16: return 3;
        default: return -1;
    }
}

}  // namespace trim_util
