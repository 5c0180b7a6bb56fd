// Dimension calculators.
//
// Each calculator first releases the record's text strokes and its old
// AssistLine array, then works out the whole result in a DimResult and only
// then writes it into the record: a result holding any non-finite number is
// not written at all (index 0, no array, result 0), so no NaN reaches a
// record from overflowing or non-finite picks.
#include "geometry/dimension.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "database/number.h"
#include "database/settings.h"
#include "geometry/geo.h"

double dim_text_width_none(DIMENSION *) {
    return 0;
}

DIM_TEXT_WIDTH_FUNC dim_text_width_func = dim_text_width_none;

namespace {

// Brings a into 0..360 as adding or taking 360 repeatedly would: values
// below 0 end in [0, 360), values above 360 in (0, 360]; non-finite gives 0.
double angle_range(double a) {
    if (!std::isfinite(a)) return 0;
    if (a >= 0 && a <= 360) return a;
    double m = std::fmod(a, 360.0);
    if (a > 360) return m == 0 ? 360 : m;
    m += 360;
    return m >= 360 ? 0 : m;
}

// The content a calculator computes before it is written.
struct DimResult {
    char text[256] = "";
    double angle = 0;
    double ax = 0, ay = 0;  // text anchor
    int start = 0;          // StartPoint
    int halign = 0, valign = 1;
    bool upright = false;        // final step: DimensionAngleCH, alignments from StartPoint
    bool set_placement = true;   // StartPoint and alignments are written
    bool set_text = true;        // false: Text stays the caller's
    int n = 0;
    ASSISTLINE e[4] = {};
    int result = 1;
};

ASSISTLINE entry(int defin, double sx, double sy, double ex, double ey) {
    ASSISTLINE a{};
    a.defin = defin;
    a.sx = sx;
    a.sy = sy;
    a.ex = ex;
    a.ey = ey;
    return a;
}

bool result_finite(const DimResult &r) {
    if (!geo_finite(r.angle, r.ax, r.ay)) return false;
    for (int i = 0; i < r.n; ++i) {
        const ASSISTLINE &a = r.e[i];
        if (!geo_finite(a.sx, a.sy, a.ex, a.ey) || !geo_finite(a.cx, a.cy, a.r)) return false;
    }
    return true;
}

// Common steps 1 and 2: the cached strokes and the old instructions go.
void release_arrays(DIMENSION *dim) {
    std::free(dim->Stroke);
    dim->Stroke = nullptr;
    dim->StrokeNum = 0;
    std::free(dim->AssistLine);
    dim->AssistLine = nullptr;
    dim->index = 0;
}

// Number text with the dimension digits; false for a non-finite value.
bool number_text(char *dst, double v) {
    if (!std::isfinite(v)) return false;
    FloatOut_n(dst, v, dravik_dimension.dimension_figure, 0);
    return true;
}

// Writes r into the record (arrays already released). Returns r.result, or
// 0 when nothing could be written or the array could not be made.
int put_result(DIMENSION *dim, const DimResult &r) {
    if (!result_finite(r)) return 0;
    if (r.set_text) std::snprintf(dim->Text, sizeof dim->Text, "%s", r.text);
    dim->Angle = static_cast<float>(r.angle);
    dim->SearchPointX = r.ax;
    dim->SearchPointY = r.ay;
    if (r.set_placement) {
        dim->StartPoint = r.start;
        if (r.upright) {
            DimensionAngleCH(&dim->Angle, &dim->StartPoint);
            if (dim->StartPoint < 10) {
                dim->HorizontalAlign = dim->StartPoint;
                dim->VerticalAlign = 1;
            } else {
                dim->HorizontalAlign = dim->StartPoint - 10;
                dim->VerticalAlign = 4;
            }
        } else {
            dim->HorizontalAlign = r.halign;
            dim->VerticalAlign = r.valign;
        }
    }
    if (r.n == 0) return r.result;
    auto *p = static_cast<ASSISTLINE *>(std::calloc(static_cast<size_t>(r.n), sizeof(ASSISTLINE)));
    if (p == nullptr) return 0;
    for (int i = 0; i < r.n; ++i) p[i] = r.e[i];
    dim->AssistLine = p;
    dim->index = r.n;
    return r.result;
}

// Both points of pick numbers i and j are finite.
bool picks_finite(const PICPOINT &pic, int i, int j) {
    return geo_finite(pic.x[i], pic.y[i], pic.x[j], pic.y[j]);
}

// Extension line (defin 70) from (x, y) along the axis direction a0 (a0 + 180
// when the place coordinate is below the point's), as long as the gap.
ASSISTLINE extension(double x, double y, double point_c, double place_c, double a0) {
    double a = place_c < point_c ? a0 + 180 : a0;
    double ex, ey;
    polar_point(x, y, a, std::fabs(place_c - point_c), &ex, &ey);
    return entry(70, x, y, ex, ey);
}

// Midpoint by ppp 1:1.
void midpoint(double x1, double y1, double x2, double y2, double *mx, double *my) {
    GEO_DATA g;
    g.sx[1] = x1;
    g.sy[1] = y1;
    g.ex[1] = x2;
    g.ey[1] = y2;
    g.sx[2] = 1;
    g.ex[2] = 1;
    ppp(&g);
    *mx = g.sx[3];
    *my = g.sy[3];
}

// Direction of (x1, y1) -> (x2, y2); *has is false (and 0 returned) when la
// gives none.
double direction(double x1, double y1, double x2, double y2, bool *has) {
    GEO_DATA g;
    g.sx[1] = x1;
    g.sy[1] = y1;
    g.ex[1] = x2;
    g.ey[1] = y2;
    g.angle = 0;
    la(&g);
    *has = g.code == 1;
    return *has ? g.angle : 0;
}

// Crossing of the line (x1, y1) -> (x2, y2) with circle (cx, cy, r): the two
// lcp points in *q (q[0..3] = first x, y, second x, y). Returns the lcp code.
int line_circle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                double q[4]) {
    GEO_DATA g;
    g.sx[1] = x1;
    g.sy[1] = y1;
    g.ex[1] = x2;
    g.ey[1] = y2;
    g.cx[1] = cx;
    g.cy[1] = cy;
    g.r[1] = r;
    lcp(&g);
    if (g.code == 1) {
        q[0] = q[2] = g.sx[2];
        q[1] = q[3] = g.sy[2];
    } else if (g.code == 2) {
        q[0] = g.sx[2];
        q[1] = g.sy[2];
        q[2] = g.sx[3];
        q[3] = g.sy[3];
    }
    return g.code;
}

}  // namespace

int DimensionAngleCH(float *angle, int *start_point) {
    double a = angle_range(*angle);
    if (a > 90 && a <= 270) {
        a -= 180;
        switch (*start_point) {
        case 0: *start_point = 2; break;
        case 2: *start_point = 0; break;
        case 10: *start_point = 12; break;
        case 12: *start_point = 10; break;
        default: break;
        }
    }
    *angle = static_cast<float>(angle_range(a));
    return 1;
}

// ---- horizontal and vertical ------------------------------------------------

// Horizontal (axis 0) and vertical (axis 1) share one rule with the axes
// exchanged: u is the measured coordinate, v the other.
static int dimension_axis(DIMENSION *dim, PICPOINT pic, int axis) {
    release_arrays(dim);
    if (!picks_finite(pic, 1, 2) || !geo_finite(pic.x[3], pic.y[3])) return 0;
    const bool vert = axis == 1;
    double *U = vert ? pic.y : pic.x;
    double *V = vert ? pic.x : pic.y;
    if (U[1] > U[2]) {
        std::swap(pic.x[1], pic.x[2]);
        std::swap(pic.y[1], pic.y[2]);
    }
    // (u, v) -> world point
    auto X = [vert](double u, double v) { return vert ? v : u; };
    auto Y = [vert](double u, double v) { return vert ? u : v; };
    double u1 = U[1], u2 = U[2], u3 = U[3], v3 = V[3];

    DimResult r;
    if (!number_text(r.text, u2 - u1)) return 0;
    r.angle = vert ? 90 : 0;
    r.ax = pic.x[3];
    r.ay = pic.y[3];
    if (u3 > u2) {
        r.n = 4;
        r.e[2] = entry(80, pic.x[3], pic.y[3], X(u1, v3), Y(u1, v3));
        if (vert)
            r.e[3] = entry(30, X(u2, v3), Y(u2, v3), X(u1, v3), Y(u1, v3));
        else
            r.e[3] = entry(30, X(u1, v3), Y(u1, v3), X(u2, v3), Y(u2, v3));
        r.start = 2;
    } else if (u3 >= u1) {
        r.n = 3;
        r.e[2] = entry(21, X(u1, v3), Y(u1, v3), X(u2, v3), Y(u2, v3));
        midpoint(r.e[2].sx, r.e[2].sy, r.e[2].ex, r.e[2].ey, &r.ax, &r.ay);
        r.start = 1;
    } else {
        r.n = 4;
        r.e[2] = entry(80, pic.x[3], pic.y[3], X(u2, v3), Y(u2, v3));
        r.e[3] = entry(30, X(u1, v3), Y(u1, v3), X(u2, v3), Y(u2, v3));
        r.start = 0;
    }
    r.halign = r.start;
    r.valign = 1;
    double place = vert ? r.ax : r.ay;
    double a0 = vert ? 0 : 90;
    for (int i = 1; i <= 2; ++i)
        r.e[i - 1] = extension(pic.x[i], pic.y[i], V[i], place, a0);
    return put_result(dim, r);
}

int Dimension_X_Culc(DIMENSION *dim, PICPOINT pic) {
    return dimension_axis(dim, pic, 0);
}

int Dimension_Y_Culc(DIMENSION *dim, PICPOINT pic) {
    return dimension_axis(dim, pic, 1);
}

// ---- aligned ----------------------------------------------------------------

int Dimension_P_Culc(DIMENSION *dim, PICPOINT pic) {
    release_arrays(dim);
    if (!picks_finite(pic, 1, 2) || !geo_finite(pic.x[3], pic.y[3])) return 0;
    if (pic.x[1] > pic.x[2] || (pic.x[1] == pic.x[2] && pic.y[2] < pic.y[1])) {
        std::swap(pic.x[1], pic.x[2]);
        std::swap(pic.y[1], pic.y[2]);
    }
    const double x1 = pic.x[1], y1 = pic.y[1], x2 = pic.x[2], y2 = pic.y[2];
    const double x3 = pic.x[3], y3 = pic.y[3];

    DimResult r;
    r.upright = true;
    r.ax = x3;
    r.ay = y3;
    double len = point_distance(x1, y1, x2, y2);
    if (!number_text(r.text, len)) return 0;
    bool has;
    double a = direction(x1, y1, x2, y2, &has);
    r.angle = sg(a, 3);

    // Points that count as one: no line to measure along.
    if (len < 1 / std::pow(10.0, compa_digits)) {
        r.start = 1;
        r.result = 0;
        return put_result(dim, r);
    }

    // The dimension line through P3 parallel to P1P2, and the feet on it.
    GEO_DATA g;
    g.sx[1] = x3;
    g.sy[1] = y3;
    g.sx[2] = x1;
    g.sy[2] = y1;
    g.ex[2] = x2;
    g.ey[2] = y2;
    pll(&g);
    const double lx1 = g.sx[3], ly1 = g.sy[3], lx2 = g.ex[3], ly2 = g.ey[3];
    double E[2][2];
    for (int i = 0; i < 2; ++i) {
        double px = pic.x[i + 1], py = pic.y[i + 1], hx, hy;
        polar_point(px, py, a + 90, 50, &hx, &hy);
        GEO_DATA f;
        f.sx[1] = lx1;
        f.sy[1] = ly1;
        f.ex[1] = lx2;
        f.ey[1] = ly2;
        f.sx[2] = px;
        f.sy[2] = py;
        f.ex[2] = hx;
        f.ey[2] = hy;
        llp(&f);
        if (f.code != 1) return 0;
        E[i][0] = sg(f.sx[3], 6);
        E[i][1] = sg(f.sy[3], 6);
    }
    const double e1x = E[0][0], e1y = E[0][1], e2x = E[1][0], e2y = E[1][1];

    // Placement along P1 -> P2: beyond E2, before E1 or between.
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const double t1 = (x3 - e1x) * ux + (y3 - e1y) * uy;
    const double t2 = (x3 - e2x) * ux + (y3 - e2y) * uy;
    if (t2 > 0) {
        r.n = 4;
        r.e[2] = entry(80, x3, y3, e1x, e1y);
        r.e[3] = entry(30, e1x, e1y, e2x, e2y);
        r.start = 2;
    } else if (t1 < 0) {
        r.n = 4;
        r.e[2] = entry(80, x3, y3, e2x, e2y);
        r.e[3] = entry(30, e1x, e1y, e2x, e2y);
        r.start = 0;
    } else {
        r.n = 3;
        r.e[2] = entry(21, e1x, e1y, e2x, e2y);
        double mx, my;
        midpoint(e1x, e1y, e2x, e2y, &mx, &my);
        r.ax = sg(mx, 3);
        r.ay = sg(my, 3);
        r.start = 1;
    }
    r.e[0] = entry(70, x1, y1, e1x, e1y);
    r.e[1] = entry(70, x2, y2, e2x, e2y);
    return put_result(dim, r);
}

// ---- coordinate -------------------------------------------------------------

int Dimension_PT_Culc(DIMENSION *dim, PICPOINT pic) {
    release_arrays(dim);
    if (!picks_finite(pic, 1, 2)) return 0;
    const double x1 = pic.x[1], y1 = pic.y[1], x2 = pic.x[2], y2 = pic.y[2];
    DimResult r;
    char tx[FLOAT_OUT_SIZE], ty[FLOAT_OUT_SIZE];
    number_text(tx, x1);
    number_text(ty, y1);
    std::snprintf(r.text, sizeof r.text, "(%s,%s)", tx, ty);
    r.ax = x2;
    r.ay = y2;
    r.angle = 0;
    bool has;
    double t = direction(x1, y1, x2, y2, &has);
    if (has && t > 180 && t < 360) {
        r.start = 11;
        r.valign = 4;
    } else {
        r.start = 1;
        r.valign = 1;
    }
    r.halign = 1;
    r.n = 1;
    r.e[0] = entry(11, x2, y2, x1, y1);
    return put_result(dim, r);
}

// ---- radius and diameter ----------------------------------------------------

int Dimension_R_Culc(DIMENSION *dim, PICPOINT pic) {
    release_arrays(dim);
    const double r0 = pic.x[3], sa = pic.x[4], ea = pic.y[4];
    if (!picks_finite(pic, 1, 2) || !geo_finite(r0, sa, ea)) return 0;
    const double cx = pic.x[1], cy = pic.y[1], px = pic.x[2], py = pic.y[2];

    DimResult r;
    r.ax = px;
    r.ay = py;
    bool has;
    const double th = direction(cx, cy, px, py, &has);
    bool inside_span = true;
    if (ea > sa)
        inside_span = th >= sa && th <= ea;
    else if (ea < sa)
        inside_span = !(th > ea && th < sa);
    if (!inside_span) {
        std::snprintf(r.text, sizeof r.text, "NOT DRAW");
        r.angle = 0;
        r.set_placement = false;
        r.result = 0;
        return put_result(dim, r);
    }
    char num[FLOAT_OUT_SIZE];
    number_text(num, r0);
    std::snprintf(r.text, sizeof r.text, "R%s", num);
    r.angle = th;
    r.start = 2;
    r.upright = true;

    double q[4] = {};
    if (!has || line_circle(cx, cy, px, py, cx, cy, r0, q) == 0) {
        // The place on the centre, or no circle point to point at.
        r.result = 0;
        return put_result(dim, r);
    }
    // The circle point on the ray from C through P.
    double qx = q[2], qy = q[3];
    if (point_distance(q[0], q[1], px, py) < point_distance(q[2], q[3], px, py)) {
        qx = q[0];
        qy = q[1];
    }
    const double d = point_distance(cx, cy, px, py);
    if (r0 >= d) {
        r.n = 1;
        r.e[0] = entry(11, cx, cy, qx, qy);
    } else {
        r.n = 2;
        r.e[0] = entry(1, cx, cy, px, py);
        r.e[1] = entry(10, px, py, qx, qy);
    }
    return put_result(dim, r);
}

int Dimension_D_Culc(DIMENSION *dim, PICPOINT pic) {
    release_arrays(dim);
    const double r0 = pic.x[6];
    if (!picks_finite(pic, 1, 2) || !std::isfinite(r0)) return 0;
    const double cx = pic.x[1], cy = pic.y[1], px = pic.x[2], py = pic.y[2];

    DimResult r;
    r.ax = px;
    r.ay = py;
    char num[FLOAT_OUT_SIZE];
    if (!number_text(num, 2 * r0)) return 0;
    std::snprintf(r.text, sizeof r.text, "\xCF\x86%s", num);  // φ
    bool has;
    r.angle = direction(cx, cy, px, py, &has);
    r.start = 2;
    r.upright = true;

    double q[4] = {};
    if (!has || line_circle(cx, cy, px, py, cx, cy, r0, q) == 0) {
        r.result = 0;
        return put_result(dim, r);
    }
    // Q1 the point nearer to P (the first on a tie), Q2 the other.
    double q1x = q[0], q1y = q[1], q2x = q[2], q2y = q[3];
    if (point_distance(q[2], q[3], px, py) < point_distance(q[0], q[1], px, py)) {
        std::swap(q1x, q2x);
        std::swap(q1y, q2y);
    }
    const double d = point_distance(cx, cy, px, py);
    r.e[0] = entry(21, q1x, q1y, q2x, q2y);
    if (r0 >= d) {
        r.n = 1;
    } else {
        r.n = 2;
        r.e[1] = entry(1, q1x, q1y, px, py);
    }
    return put_result(dim, r);
}

// ---- angle ------------------------------------------------------------------

int Dimension_A_Culc(DIMENSION *dim, PICPOINT pic) {
    release_arrays(dim);
    if (!picks_finite(pic, 1, 2) || !picks_finite(pic, 3, 4)) return 0;
    const double cx = pic.x[1], cy = pic.y[1];
    const double x4 = pic.x[4], y4 = pic.y[4];

    DimResult r;
    const double R = point_distance(cx, cy, x4, y4);
    bool has4, has2, has3;
    const double phi = direction(cx, cy, x4, y4, &has4);
    double a2 = direction(cx, cy, pic.x[2], pic.y[2], &has2);
    double a3 = direction(cx, cy, pic.x[3], pic.y[3], &has3);
    if (a3 < a2) std::swap(a2, a3);

    double measured, bisector, s, e;
    if (a2 <= phi && phi <= a3) {  // inside, a ray itself included
        measured = a3 - a2;
        bisector = a2 + (a3 - a2) / 2;
        s = a2;
        e = a3;
    } else {
        measured = sg(a2 + 360 - a3, 3);
        bisector = a3 + measured / 2;
        s = a3;
        e = a2;
    }
    char num[FLOAT_OUT_SIZE];
    number_text(num, measured);
    std::snprintf(r.text, sizeof r.text, "%s\xC2\xB0", num);  // °
    polar_point(cx, cy, bisector, R, &r.ax, &r.ay);
    double a1x, a1y, a2x, a2y;
    polar_point(cx, cy, s, R, &a1x, &a1y);
    polar_point(cx, cy, e, R, &a2x, &a2y);
    bool has;
    r.angle = direction(cx, cy, r.ax, r.ay, &has) + 90;
    r.start = 1;
    r.upright = true;
    if (!has4 || !has2 || !has3) {
        // A ray or the place without a direction from the vertex.
        r.result = 0;
        return put_result(dim, r);
    }
    r.n = 3;
    r.e[0] = entry(70, cx, cy, a1x, a1y);
    r.e[1] = entry(70, cx, cy, a2x, a2y);
    r.e[2] = entry(61, a1x, a1y, a2x, a2y);
    r.e[2].cx = cx;
    r.e[2].cy = cy;
    r.e[2].r = R;
    return put_result(dim, r);
}

// ---- leader -----------------------------------------------------------------

int Dimension_HD_Culc(DIMENSION *dim, PICPOINT pic) {
    release_arrays(dim);
    if (!picks_finite(pic, 1, 2) || !geo_finite(pic.x[3], pic.y[3])) return 0;
    const double x1 = pic.x[1], y1 = pic.y[1], x2 = pic.x[2], y2 = pic.y[2];
    const double x3 = pic.x[3], y3 = pic.y[3];

    DimResult r;
    r.set_text = false;
    r.n = 2;
    r.angle = 0;
    r.valign = 1;
    r.e[0] = entry(11, x2, y2, x1, y1);
    if (x3 != 0 || y3 != 0) {
        r.start = x3 >= x2 ? 2 : 0;
        r.e[1] = entry(1, x2, y2, x3, y2);
        r.ax = x3;
        r.ay = y2;
    } else {
        // The text is measured laid out at the knee.
        dim->SearchPointX = x2;
        dim->SearchPointY = y2;
        double w = dim_text_width_func ? dim_text_width_func(dim) : 0;
        if (!std::isfinite(w)) w = 0;
        double hx, hy;
        if (x1 <= x2) {
            polar_point(x2, y2, 0, w, &hx, &hy);
            r.start = 2;
        } else {
            polar_point(x2, y2, 180, w, &hx, &hy);
            r.start = 0;
        }
        r.e[1] = entry(1, x2, y2, hx, hy);
        r.ax = hx;
        r.ay = hy;
    }
    r.halign = r.start;
    return put_result(dim, r);
}
