// Records for the trim, divide and fillet tests: entity makers, a TRIM_DATA
// filled with a marker pattern, and a field-by-field byte comparison.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "database/cad.h"
#include "geometry/trim.h"

// A point uses only SX and SY; the other fields stay zero.
inline CAD cad_point(double x, double y) {
    CAD c{};
    c.Code = CAD_POINT;
    c.SX = x;
    c.SY = y;
    return c;
}

inline CAD cad_line(double x1, double y1, double x2, double y2) {
    CAD c{};
    c.Code = CAD_LINE;
    // Layer, style and colour are nonzero and differ from those of the circle and ellipse makers,
    // so an attribute lost or taken from the wrong element shows up.
    c.Layer = 3;
    c.Style = 2;
    c.Color = 0x123456;
    c.SX = x1;
    c.SY = y1;
    c.EX = x2;
    c.EY = y2;
    return c;
}

inline CAD cad_circle(double cx, double cy, double r) {
    CAD c{};
    c.Code = CAD_CIRCLE;
    c.Layer = 5;
    c.Style = 1;
    c.Color = 0xABCDEF;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    return c;
}

// Arc about (cx, cy) of radius r from angle a0 to a1 (degrees, counter-clockwise).
inline CAD cad_arc(double cx, double cy, double r, double a0, double a1) {
    CAD c = cad_circle(cx, cy, r);
    c.Code = CAD_ARC;
    double k = M_PI / 180;
    // An arc stores its ends as points, not angles: centre (50, 50), radius 2, 0 to 90 gives (52,
    // 50) and (50, 52).
    c.SX = cx + r * cos(a0 * k);
    c.SY = cy + r * sin(a0 * k);
    c.EX = cx + r * cos(a1 * k);
    c.EY = cy + r * sin(a1 * k);
    return c;
}

// (dx, dy) is the major half axis as a vector from the centre and k the ratio of minor to major:
// (20, 0) with 0.5 gives half axes 20 and 10. The defaults make a full ellipse; an arc needs code
// 1 and its own angles, in degrees from the major axis.
inline ELLIPSE ell_make(double cx, double cy, double dx, double dy, double k, int code = 0,
                        double sa = 0, double ea = 360) {
    ELLIPSE e{};
    e.Code = code;
    e.Layer = 7;
    e.Color = 0x777777;
    e.Style = 4;
    e.CX = cx;
    e.CY = cy;
    e.DX = dx;
    e.DY = dy;
    e.K = k;
    e.SA = sa;
    e.EA = ea;
    return e;
}

// A record whose every byte is a marker, so untouched fields show.
inline TRIM_DATA trim_marked() {
    TRIM_DATA t;
    std::memset(&t, 0x5A, sizeof t);
    // The mode is set after the fill, which would otherwise overwrite it.
    t.mode = TRIM_SINGLE;
    return t;
}

// Leaves ell[i] as it was, so in a freshly marked record a stray write there is caught.
inline void put(TRIM_DATA *t, int i, const CAD &c, double px, double py) {
    t->cad[i] = c;
    t->px[i] = px;
    t->py[i] = py;
}

inline void put(TRIM_DATA *t, int i, const ELLIPSE &e, double px, double py) {
    // The ellipse itself goes into ell[i]; cad[i] only says so through its Code. Marking the rest
    // again clears an element put in this slot earlier.
    std::memset(&t->cad[i], 0x5A, sizeof t->cad[i]);
    t->cad[i].Code = TRIM_ELEMENT_ELLIPSE;
    t->ell[i] = e;
    t->px[i] = px;
    t->py[i] = py;
}

template <class T>
bool bytes_equal(const T &a, const T &b) {
    // Stricter than == on doubles: 0.0 and -0.0 differ, while a NaN equals its own copy.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of a and b byte-equal (padding aside).
inline void expect_same(const TRIM_DATA &a, const TRIM_DATA &b, const std::string &what = "") {
    EXPECT_EQ(a.mode, b.mode) << what;
    // All four slots are compared, including those a test never filled, where the marker must
    // survive. CAD is compared by named field, so a field added to it must be added here too;
    // ELLIPSE is compared whole.
    for (int i = 0; i < 4; i++) {
        const CAD &x = a.cad[i], &y = b.cad[i];
        EXPECT_TRUE(bytes_equal(x.Layer, y.Layer) && bytes_equal(x.Code, y.Code) &&
                    bytes_equal(x.Style, y.Style) && bytes_equal(x.Color, y.Color) &&
                    bytes_equal(x.SX, y.SX) && bytes_equal(x.SY, y.SY) &&
                    bytes_equal(x.EX, y.EX) && bytes_equal(x.EY, y.EY) &&
                    bytes_equal(x.CX, y.CX) && bytes_equal(x.CY, y.CY) && bytes_equal(x.R, y.R) &&
                    bytes_equal(x.reserve, y.reserve))
            << what << ": cad[" << i << "] " << x.SX << "," << x.SY << " - " << x.EX << ","
            << x.EY << " code " << x.Code << " vs " << y.SX << "," << y.SY << " - " << y.EX
            << "," << y.EY << " code " << y.Code;
        EXPECT_TRUE(bytes_equal(a.ell[i], b.ell[i]))
            << what << ": ell[" << i << "] SA " << a.ell[i].SA << " EA " << a.ell[i].EA
            << " code " << a.ell[i].Code << " vs SA " << b.ell[i].SA << " EA " << b.ell[i].EA
            << " code " << b.ell[i].Code;
        EXPECT_TRUE(bytes_equal(a.px[i], b.px[i]) && bytes_equal(a.py[i], b.py[i]))
            << what << ": pick " << i;
    }
}

inline double angle_of(double cx, double cy, double x, double y) {
    // atan2 gives -180 to 180, and negative angles are moved up by a full turn: straight below the
    // centre, -90 becomes 270.
    double a = atan2(y - cy, x - cx) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}
