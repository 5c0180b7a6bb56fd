// Circles of a given radius through or touching two elements.
#include <cmath>

#include "geometry/circles.h"

namespace {

// Each solver here turns tangency into a distance condition on the unknown centre: R from a point,
// R from a line, and r + R or the difference of r and R from a circle. Centres are then the
// crossings of such offset lines and circles, found by ccp, lcp and llp on scratch GEO_DATA so
// their side effects stay out of the caller's g. Most solvers append centres through a Sink, whose
// count becomes g->code, while ppc and llc fill their slots directly. The return value is 0 in
// every case, so callers must read g->code.
bool bad_radius(double R) {
    return !(R > 0) || !std::isfinite(R);
}

// Next free solution slot and the count, for appending.
struct Sink {
    GEO_DATA *g;
    int first;  // first solution slot
    int last;   // last solution slot
    double R;
    // Doubles as the solution count that the solvers copy into g->code at the end.
    int n = 0;
    // A rejected point does not advance n, so accepted solutions stay contiguous from first. With
    // first 3 and last 4, a third point is dropped instead of overrunning the range.
    void put(double x, double y) {
        int i = first + n;
        if (i > last || !geo_finite(x, y)) return;
        g->cx[i] = x;
        g->cy[i] = y;
        g->r[i] = R;
        n++;
    }
};

// The points of circle (x1, y1, r1) x (x2, y2, r2) in ccp's order.
void append_ccp(Sink *s, double x1, double y1, double r1, double x2, double y2, double r2) {
    // ccp swaps its two circles in place when the second is larger; the scratch record keeps that
    // swap away from g.
    GEO_DATA c{};
    c.cx[1] = x1;
    c.cy[1] = y1;
    c.r[1] = r1;
    c.cx[2] = x2;
    c.cy[2] = y2;
    c.r[2] = r2;
    ccp(&c);
    // A tangency reports code 1 and clears slot 2 to (0, 0), so the loop must stop at c.code or
    // the origin would pass as a centre.
    for (int k = 1; k <= c.code && k <= 2; k++) s->put(c.sx[k], c.sy[k]);
}

// The points of the line (x1, y1) -> (x2, y2) x circle (cx, cy, r) in lcp's order.
void append_lcp(Sink *s, double x1, double y1, double x2, double y2, double cx, double cy,
                double r) {
    GEO_DATA c{};
    c.sx[1] = x1;
    c.sy[1] = y1;
    c.ex[1] = x2;
    c.ey[1] = y2;
    c.cx[1] = cx;
    c.cy[1] = cy;
    c.r[1] = r;
    lcp(&c);
    // lcp leaves its points in slots 2 and 3, because slot 1 holds the line itself.
    for (int k = 0; k < c.code && k < 2; k++) s->put(c.sx[2 + k], c.sy[2 + k]);
}

// The line i of g moved by l in direction a, into (*o)[0..3].
void moved_line(const GEO_DATA *g, int i, double a, double l, double o[4]) {
    polar_point(g->sx[i], g->sy[i], a, l, &o[0], &o[1]);
    polar_point(g->ex[i], g->ey[i], a, l, &o[2], &o[3]);
}

// Left (o[0]) and right (o[1]) parallels of line i of g at distance l.
void parallels(const GEO_DATA *g, int i, double l, double o[2][4]) {
    GEO_DATA s{};
    s.sx[1] = g->sx[i];
    s.sy[1] = g->sy[i];
    s.ex[1] = g->ex[i];
    s.ey[1] = g->ey[i];
    s.l = l;
    // lo puts the left parallel in slot 2 and the right one in slot 3, which fixes the meaning of
    // o[0] and o[1].
    lo(&s);
    for (int k = 0; k < 2; k++) {
        o[k][0] = s.sx[2 + k];
        o[k][1] = s.sy[2 + k];
        o[k][2] = s.ex[2 + k];
        o[k][3] = s.ey[2 + k];
    }
}

// Degrees; coincident points give 0.
double dir(double x1, double y1, double x2, double y2) {
    return line_angle(x1, y1, x2, y2, 0);
}

void foot(const GEO_DATA *g, int i, double px, double py, double *fx, double *fy) {
    line_foot(g->sx[i], g->sy[i], g->ex[i], g->ey[i], px, py, fx, fy);
}

void write_line(GEO_DATA *g, int i, const double o[4]) {
    g->sx[i] = o[0];
    g->sy[i] = o[1];
    g->ex[i] = o[2];
    g->ey[i] = o[3];
}

}  // namespace

// Both centres lie at distance R from both points, so they are the crossings of two circles of
// radius R around the points. For (0, 0), (6, 0) and R = 5 the centres are (3, -4) and (3, 4),
// with code 2.
int ppc(GEO_DATA *g) {
    const int cp = compa_digits;
    double R = g->r[1];
    double x1 = g->sx[1], y1 = g->sy[1], x2 = g->sx[2], y2 = g->sy[2];
    double d = point_distance(x1, y1, x2, y2);
    // Coincident points have no pair of circles; neither has a bad radius.
    if (bad_radius(R) || !geo_finite(x1, y1, x2, y2) || !std::isfinite(d) || sg(d, cp) == 0) {
        g->code = 0;
        return 0;
    }
    // The count comes from comparing the diameter with the distance at compa_digits. When they are
    // equal, ccp gives one midpoint and a cleared second slot, so cx[2] and cy[2] are then not a
    // solution.
    int code;
    if (sg(2 * R, cp) > sg(d, cp))
        code = 2;
    else if (sg(2 * R, cp) == sg(d, cp))
        code = 1;
    else {
        g->code = 0;
        return 0;
    }
    GEO_DATA c{};
    c.cx[1] = x1;
    c.cy[1] = y1;
    c.r[1] = R;
    c.cx[2] = x2;
    c.cy[2] = y2;
    c.r[2] = R;
    ccp(&c);
    if (c.code == 0 || !geo_finite(c.sx[1], c.sy[1], c.sx[2], c.sy[2])) {
        g->code = 0;
        return 0;
    }
    g->cx[1] = c.sx[1];
    g->cy[1] = c.sy[1];
    g->cx[2] = c.sx[2];
    g->cy[2] = c.sy[2];
    // r[1] already holds R as the input.
    g->r[2] = R;
    g->code = code;
    return 0;
}

// Takes the point from slot 1, the line from slot 2 and R from r[3]. R is read first because slot
// 3 is also the first result slot.
int plc(GEO_DATA *g) {
    const int cp = compa_digits;
    double R = g->r[3];
    g->code = 0;
    if (bad_radius(R)) return 0;
    double px = g->sx[1], py = g->sy[1];
    double fx, fy;
    foot(g, 2, px, py, &fx, &fy);
    double d = point_distance(px, py, fx, fy);
    if (!geo_finite(fx, fy, d)) return 0;
    Sink s{g, 3, 4, R};
    // Off the line, a centre must be on the parallel on the point's side, which passes the point
    // at |d - R|. With R = 5, d = 2 gives two centres, d = 10 one and d = 12 none.
    if (sg(d, cp) > 0) {
        double n[4];
        moved_line(g, 2, dir(fx, fy, px, py), R, n);
        append_lcp(&s, n[0], n[1], n[2], n[3], px, py, R);
    } else {
        // With the point on the line, each parallel touches the circle of radius R around it once.
        // Taking just the first lcp point keeps rounding from adding a near duplicate.
        double p[2][4];
        parallels(g, 2, R, p);
        for (int k = 0; k < 2; k++) {
            GEO_DATA c{};
            write_line(&c, 1, p[k]);
            c.cx[1] = px;
            c.cy[1] = py;
            c.r[1] = R;
            lcp(&c);
            if (c.code > 0) s.put(c.sx[2], c.sy[2]);
        }
    }
    g->code = s.n;
    return 0;
}

int llc(GEO_DATA *g) {
    double R = g->r[1];
    g->code = 0;
    if (bad_radius(R)) return 0;
    double p1[2][4], p2[2][4];
    parallels(g, 1, R, p1);
    parallels(g, 2, R, p2);
    double x[4], y[4];
    for (int k = 0; k < 4; k++) {
        GEO_DATA c{};
        write_line(&c, 1, p1[k / 2]);
        write_line(&c, 2, p2[k % 2]);
        llp(&c);
        // Parallel lines end the search with code 0. Crossings are buffered in x and y, so the
        // circles in g are still unchanged here.
        if (c.code == 0) return 0;
        x[k] = c.sx[3];
        y[k] = c.sy[3];
    }
    for (int k = 0; k < 4; k++) {
        g->cx[1 + k] = x[k];
        g->cy[1 + k] = y[k];
        g->r[1 + k] = R;
    }
    g->code = 4;
    return 0;
}

int pcc(GEO_DATA *g) {
    const int cp = compa_digits;
    double R = g->r[2];
    g->code = 0;
    if (bad_radius(R)) return 0;
    double px = g->sx[1], py = g->sy[1], cx = g->cx[1], cy = g->cy[1], r = g->r[1];
    double d = point_distance(px, py, cx, cy);
    if (!geo_finite(px, py, cx, cy) || !geo_finite(r, d)) return 0;
    // The first result slot is the one R came from; R is already copied.
    Sink s{g, 2, 5, R};
    double sr = sg(r, cp), sd = sg(d, cp), s2R = sg(2 * R, cp);
    // Outside the circle, r + R finds circles touching externally and R - r those enclosing it.
    // With d = 10, r = 2 and R = 6 the first call gives two centres and the second one, since 6 +
    // 4 equals d.
    if (sr < sd) {
        if (s2R >= sg(d - r, cp)) append_ccp(&s, px, py, R, cx, cy, r + R);
        if (s2R >= sg(r + d, cp)) append_ccp(&s, px, py, R, cx, cy, R - r);
    } else if (sr > sd) {
        // From inside, the new circle must fit within the given one, so its centre is r - R from
        // the given centre and its diameter lies between r - d and r + d.
        if (s2R <= sg(d + r, cp) && s2R >= sg(r - d, cp)) append_ccp(&s, cx, cy, r - R, px, py, R);
    } else {
        // A point on the circle is itself the touching point, so both centres lie on the radial
        // line through it.
        double th = dir(cx, cy, px, py);
        double ax, ay, bx, by;
        polar_point(px, py, th, R, &ax, &ay);
        polar_point(px, py, th + 180, R, &bx, &by);
        s.put(ax, ay);
        s.put(bx, by);
    }
    g->code = s.n;
    return 0;
}

int lcc(GEO_DATA *g) {
    const int cp = compa_digits, cc = calcu_digits;
    double R = g->r[2];
    g->code = 0;
    if (bad_radius(R)) return 0;
    double cx = g->cx[1], cy = g->cy[1], r = g->r[1];
    double fx, fy;
    foot(g, 1, cx, cy, &fx, &fy);
    double d = point_distance(cx, cy, fx, fy);
    if (!geo_finite(fx, fy, d, r)) return 0;
    Sink s{g, 2, 9, R};
    double sd = sg(d, cp), sr = sg(r, cp);
    double n[4];
    if (sd > sr) {
        if (sg(2 * R, cp) >= sg(d - r, cp)) {
            // The angle from centre to foot plus 180 points back to the circle's side, the one
            // side where a centre can be. With d = 5, r = 1 and R = 3 the parallel is 2 from the
            // centre: radius 4 gives two centres, radius 2 gives one.
            moved_line(g, 1, dir(cx, cy, fx, fy) + 180, R, n);
            write_line(g, 2, n);
            append_lcp(&s, n[0], n[1], n[2], n[3], cx, cy, r + R);
            // When R is smaller than r the radius is negative and lcp finds nothing.
            append_lcp(&s, n[0], n[1], n[2], n[3], cx, cy, R - r);
        }
    } else if (sd == sr) {
        double th = dir(cx, cy, fx, fy);
        double ax, ay, bx, by;
        polar_point(fx, fy, th, R, &ax, &ay);
        polar_point(fx, fy, th + 180, R, &bx, &by);
        s.put(ax, ay);
        s.put(bx, by);
        // The far parallel is skipped: it would only touch the r + R circle at a centre already
        // stored.
        moved_line(g, 1, th + 180, R, n);
        write_line(g, 2, n);
        append_lcp(&s, n[0], n[1], n[2], n[3], cx, cy, r + R);
    } else {
        double p[2][4];
        parallels(g, 1, R, p);
        // A line crossing the circle leaves room outside it on both sides, so both parallels are
        // tried with r + R.
        for (int k = 0; k < 2; k++) append_lcp(&s, p[k][0], p[k][1], p[k][2], p[k][3], cx, cy, r + R);
        double toward = dir(fx, fy, cx, cy);
        if (sd != 0) {
            // These two tests only screen; lcp decides whether the parallel reaches the r - R
            // circle. For r = 10, d = 2, R = 4 the near side gives two centres and the far side
            // one.
            if (sg(r + d, cp) > sg(R, cc)) {
                moved_line(g, 1, toward, R, n);
                write_line(g, 2, n);
                append_lcp(&s, n[0], n[1], n[2], n[3], cx, cy, r - R);
            }
            if (sg(r - d, cp) > sg(R, cc)) {
                moved_line(g, 1, toward + 180, R, n);
                write_line(g, 2, n);
                append_lcp(&s, n[0], n[1], n[2], n[3], cx, cy, r - R);
            }
        } else if (sr >= sg(2 * R, cp)) {
            for (int k = 0; k < 2; k++)
                append_lcp(&s, p[k][0], p[k][1], p[k][2], p[k][3], cx, cy, r - R);
        }
    }
    g->code = s.n;
    return 0;
}

int ccc(GEO_DATA *g) {
    const int cc = calcu_digits;
    double R = g->r[3];
    g->code = 0;
    if (bad_radius(R)) return 0;
    // The swap happens in g, so the caller sees the circles reordered. The branches below rely on
    // r2 - r1 not being negative.
    if (g->r[1] > g->r[2]) {
        Swap_double(&g->cx[1], &g->cx[2]);
        Swap_double(&g->cy[1], &g->cy[2]);
        Swap_double(&g->r[1], &g->r[2]);
    }
    double x1 = g->cx[1], y1 = g->cy[1], r1 = g->r[1];
    double x2 = g->cx[2], y2 = g->cy[2], r2 = g->r[2];
    double d = point_distance(x1, y1, x2, y2);
    if (!geo_finite(x1, y1, x2, y2) || !geo_finite(r1, r2, d)) return 0;
    Sink s{g, 3, 12, R};
    auto S = [cc](double v) { return sg(v, cc); };
    // ra and rb are the centre's distances from the two circles: R + r touches from outside, R - r
    // encloses the circle, r - R lies inside it.
    auto pair = [&](double ra, double rb) { append_ccp(&s, x1, y1, ra, x2, y2, rb); };
    // The two centres on the line through the touching point T.
    auto through_touch = [&](bool need_touching) {
        GEO_DATA c{};
        c.cx[1] = x1;
        c.cy[1] = y1;
        c.r[1] = r1;
        c.cx[2] = x2;
        c.cy[2] = y2;
        c.r[2] = r2;
        ccp(&c);
        // This function classifies at calcu_digits but ccp at compa_digits, so the touching may
        // not be confirmed there.
        if (c.code == 0 || (need_touching && c.code != 1)) return;
        double tx = c.sx[1], ty = c.sy[1];
        double th = dir(tx, ty, x1, y1);
        double ax, ay, bx, by;
        polar_point(tx, ty, th, R, &ax, &ay);
        polar_point(tx, ty, th + 180, R, &bx, &by);
        s.put(ax, ay);
        s.put(bx, by);
    };
    double s2R = S(2 * R), sd = S(d);
    // Separate circles. For d = 10, r1 = 1, r2 = 2 the four limits are 7, 9, 11 and 13; R = 5
    // passes the first two and gives four centres.
    if (S(r1 + r2) < sd) {
        if (S(d - r1 - r2) <= s2R) pair(R + r1, R + r2);
        if (S(r1 + d - r2) <= s2R) pair(R - r1, R + r2);
        if (S(r2 + d - r1) <= s2R) pair(R + r1, R - r2);
        if (S(r1 + d + r2) <= s2R) pair(R - r1, R - r2);
    } else if (sd == S(r1 + r2)) {
        pair(R + r1, R + r2);
        through_touch(true);
        if (S(r1 + d + r2) <= s2R) pair(R - r1, R - r2);
    } else if (S(r2 - r1) < sd && sd < S(r1 + r2)) {
        pair(R + r1, R + r2);
        if (S(d - r2 + r1) >= s2R) pair(r1 - R, R + r2);
        if (S(d - r1 + r2) >= s2R) pair(R + r1, r2 - R);
        if (S(r1 + r2 - d) >= s2R) pair(r1 - R, r2 - R);
        if (S(r1 + d + r2) <= s2R) pair(R - r1, R - r2);
    } else if (sd == S(r2 - r1) && S(r1) != S(r2)) {
        through_touch(false);
        if (S(2 * r2 - 2 * r1) >= s2R) pair(R + r1, r2 - R);
    } else if (S(r2 - r1) > sd && S(r1) != S(r2)) {
        if (S(r2 - d - r1) <= s2R && S(d + r2 - r1) >= s2R) pair(R + r1, r2 - R);
        if (S(r2 - d + r1) <= s2R && S(d + r2 + r1) >= s2R) pair(R - r1, r2 - R);
    }
    g->code = s.n;
    return 0;
}
