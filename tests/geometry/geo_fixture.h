// Small helpers shared by the geometry tests: special numbers, vertices,
// filling GEO_DATA lines and circles, and distances from them.
#pragma once

#include <cmath>
#include <limits>

#include "database/cad.h"
#include "geometry/geo.h"

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

inline VERTEX V(double x, double y) {
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// Line i of g := (x1, y1) -> (x2, y2).
inline void line(GEO_DATA *g, int i, double x1, double y1, double x2, double y2) {
    g->sx[i] = x1;
    g->sy[i] = y1;
    g->ex[i] = x2;
    g->ey[i] = y2;
}

// Circle i of g := centre (x, y), radius r.
inline void circle(GEO_DATA *g, int i, double x, double y, double r) {
    g->cx[i] = x;
    g->cy[i] = y;
    g->r[i] = r;
}

// Distance of (x, y) from the infinite line i of g (line 1 when i is left out).
inline double off_line(const GEO_DATA &g, int i, double x, double y) {
    double dx = g.ex[i] - g.sx[i], dy = g.ey[i] - g.sy[i];
    return std::fabs((x - g.sx[i]) * dy - (y - g.sy[i]) * dx) / std::hypot(dx, dy);
}
inline double off_line(const GEO_DATA &g, double x, double y) {
    return off_line(g, 1, x, y);
}

// Distance of (x, y) from circle i of g.
inline double off_circle(const GEO_DATA &g, int i, double x, double y) {
    return std::fabs(std::hypot(x - g.cx[i], y - g.cy[i]) - g.r[i]);
}
