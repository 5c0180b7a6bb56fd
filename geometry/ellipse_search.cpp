// Crossings and common tangents of two ellipses by sampling and narrowing.
#include "geometry/ellipse_search.h"

#include <cmath>

#include "geometry/ellipse.h"

namespace {

// Sizes the bracket arrays; brackets beyond it are dropped. Two distinct ellipses cross in at most
// four points, which MAX_RESULTS allows for.
constexpr int MAX_BRACKETS = 5;
constexpr int MAX_RESULTS = 4;
constexpr int MAX_ROUNDS = 60;  // narrowing rounds before a bracket is given up

// An angle brought into 0 <= a < 360, for evaluating a point only.
double wrap(double a) {
    a = fmod(a, 360);
    if (a < 0) a += 360;
    // A tiny negative remainder such as -1e-20 rounds to exactly 360 when 360 is added, and that
    // has to become 0.
    if (a >= 360) a -= 360;
    return a;
}

// Side of A's point at polar angle th against B: 1 inside or on, 2 outside,
// 0 when there is no point or no decision.
int side_at(const ELLIPSE &A, ELLIPSE B, double th, double t) {
    VERTEX v{};
    if (!get_ellipse_point_from_angle(A, wrap(th), &v)) return 0;
    int s = point_in_ellipse(&B, v.x, v.y, t);
    // On the curve counts as inside, so a mere touch can still show as an inside sample between
    // outside ones.
    return s == 3 ? 1 : s;
}

bool point_at(const ELLIPSE &A, double th, double *x, double *y) {
    VERTEX v{};
    if (!get_ellipse_point_from_angle(A, wrap(th), &v)) return false;
    *x = v.x;
    *y = v.y;
    return true;
}

// Tangent of A at parametric angle th crossed with B at n decimals; the
// tangent line in *t (its start the touching point on A). -1 without a tangent.
int tangent_hits(const ELLIPSE &A, const ELLIPSE &B, double th, int n, GEO_DATA *t) {
    *t = GEO_DATA{};
    if (!ellipse_tangent(t, A, wrap(th))) return -1;
    GEO_DATA c = *t;
    lep(&c, B, n);
    t->code = c.code;
    t->sx[2] = c.sx[2];
    t->sy[2] = c.sy[2];
    t->sx[3] = c.sx[3];
    t->sy[3] = c.sy[3];
    return c.code;
}

}  // namespace

int ellipse_on_ellipse_point(ELLIPSE A, ELLIPSE B, double *low, double *high, double step,
                             double tol) {
    const double t = tol / 5000;
    for (int round = 0; round < MAX_ROUNDS; round++) {
        double lo = *low, hi = *high;
        if (lo == hi || !std::isfinite(lo) || !std::isfinite(hi) || !(step > 0) ||
            !std::isfinite(step))
            return 0;
        double newlow = lo, newhigh = hi;
        int prev = 0;
        bool changed = false;
        auto visit = [&](double th) {
            int s = side_at(A, B, th, t);
            if (s == 0) return false;
            // Samples on one side push the low end forward; the first on the other side becomes
            // the high end and stops the run.
            if (prev == 0 || s == prev) {
                prev = s;
                newlow = th;
                return false;
            }
            newhigh = th;
            changed = true;
            return true;
        };
        // At most a few hundred samples per round: step is a tenth (or a
        // twentieth) of the width, and the runs span the width plus two steps.
        if (lo < hi) {
            for (int k = 0;; k++) {
                double th = lo - step + k * step;
                if (!(th < hi + step) || k > 1000) break;
                if (visit(th)) break;
            }
        } else {
            // A low above high means the bracket passes through 0, so it is walked in two runs;
            // prev and newlow carry over from the first to the second.
            for (int k = 0;; k++) {
                double th = lo - step + k * step;
                if (!(th < 360 + step) || k > 1000) break;
                if (visit(th)) break;
            }
            for (int k = 0; !changed; k++) {
                double th = -step + k * step;
                if (!(th < hi + 2 * step) || k > 1000) break;
                if (visit(th)) break;
            }
        }
        if (!changed) return 0;
        *low = newlow;
        *high = newhigh;
        double width = newhigh < newlow ? (360 - newlow) + newhigh : newhigh - newlow;
        if (width < tol) return 1;
        // Neighbouring samples on different sides leave a bracket one step wide, so a round
        // narrows it tenfold: from a step of 0.2 the width falls below 1e-7 in the eighth round.
        step = width / 10;
    }
    return 0;
}

int ellipse_on_ellipse(GEO_DATA *g, ELLIPSE A, ELLIPSE B) {
    g->code = 0;
    if (!ellipse_check(&A) || !ellipse_check(&B)) return 0;
    // Half a degree of arc on a circle of radius a, about 0.044 for a = 5, which helps samples one
    // degree apart to notice a shallow contact.
    const double t = get_ellipse_a(A) * 2 * GEO_PI / 720;
    int side[360];
    for (int i = 0; i < 360; i++) side[i] = side_at(A, B, i, t);
    bool cB = point_in_ellipse(&A, B.CX, B.CY, 1e-7) == 1;
    bool cA = point_in_ellipse(&B, A.CX, A.CY, 1e-7) == 1;

    // The walk is cyclic: it starts in the state of the last sample that
    // decided, and a first pass finds the entry still open at 0 degrees.
    int last = 0;
    for (int i = 359; i >= 0 && last == 0; i--) last = side[i];
    double blow[MAX_BRACKETS], bhigh[MAX_BRACKETS];
    int nb = 0;
    double open_low = 359;
    // The first pass only finds where a stretch spanning 0 began; brackets are recorded in the
    // second, so none is entered twice.
    for (int pass = 0; pass < 2; pass++) {
        int state = last;
        for (int i = 0; i < 360; i++) {
            int s = side[i];
            if (s == 0) continue;
            if (state == 2 && s == 1) open_low = i == 0 ? 359 : i - 1;
            if (state == 1 && s == 2 && pass == 1 && nb < MAX_BRACKETS) {
                // A bracket holds a whole inside stretch: with samples 31 to 89 inside it is 30 to
                // 90, with 350 to 10 inside it is 349 to 11.
                blow[nb] = open_low;
                bhigh[nb] = i;
                nb++;
            }
            state = s;
        }
    }

    int code = 0;
    auto store = [&](double lo, double hi) {
        if (code >= MAX_RESULTS) return false;
        double width = hi < lo ? (360 - lo) + hi : hi - lo;
        double x, y;
        if (!point_at(A, lo + width / 2, &x, &y)) return false;
        code++;
        g->sx[code] = x;
        g->sy[code] = y;
        return true;
    };
    for (int k = 0; k < nb; k++) {
        double low = blow[k], high = bhigh[k], mid, step;
        if (low < high) {
            mid = low + (high - low) * 0.5;
            step = (high - low) / 10;
        } else {
            double span = (360 - low) + high;
            mid = low + span * 0.5;
            if (mid >= 360) mid -= 360;
            step = span / 20;
        }
        // The first half is searched for the entry into B, the second for the exit. For 349 to 11
        // the span is 22, the middle 360 becomes 0, and the step is 1.1.
        double l1 = low, h1 = mid, l2 = mid, h2 = high;
        bool first = ellipse_on_ellipse_point(A, B, &l1, &h1, step, 1e-7) && store(l1, h1);
        bool second = ellipse_on_ellipse_point(A, B, &l2, &h2, step, 1e-7) && store(l2, h2);
        // At a touch both halves can narrow to the same place; equal to 4 decimals, they become
        // one point, so the classes for a touch apply.
        if (first && second && sg(g->sx[code - 1], 4) == sg(g->sx[code], 4) &&
            sg(g->sy[code - 1], 4) == sg(g->sy[code], 4)) {
            code--;
            g->sx[code] = sg(g->sx[code], 4);
            g->sy[code] = sg(g->sy[code], 4);
        }
    }
    g->code = code;
    // g->code holds the number of points, the return value the class. A centre inside the other
    // ellipse decides between 5 and 1 here, and between 4 and 2 for one point.
    if (code == 0) return cA || cB ? 5 : 1;
    if (code == 1) return !cA && !cB ? 2 : 4;
    return 3;
}

int ellipse_to_ellipse_search(ELLIPSE A, ELLIPSE B, double *low, double *high, VERTEX *r,
                              double step, double tol) {
    for (int round = 0; round < MAX_ROUNDS; round++) {
        double lo = *low, hi = *high;
        if (!std::isfinite(lo) || !std::isfinite(hi) || !(step > 0) || !std::isfinite(step))
            return 0;
        // 1 stands for no sample yet, 2 for a tangent that meets B, 0 for one that misses it or
        // does not exist.
        int state = 1;
        bool changed = false;
        for (int k = 0; k < 2000; k++) {
            // Samples count from the saved lo because *low moves inside the loop; the end test
            // reads the moving *high, and the last change found wins.
            double th = lo + k * step;
            if (!(th < *high + step)) break;
            GEO_DATA c{};
            int n = tangent_hits(A, B, th, 10, &c);
            int now;
            if (n == 1) {
                r->reserved = 1;
                r->x = c.sx[2];
                r->y = c.sy[2];
                now = 2;
            } else {
                now = n == 2 ? 2 : 0;
            }
            if (state != 1 && now != state) {
                *low = th - step;
                *high = th + step;
                changed = true;
            }
            state = now;
        }
        if (!changed) return 0;
        // The new bracket is two steps wide, so a round cuts the width to a fifth: 0.2, 0.04,
        // 0.008 and on until it is below tol.
        if (*high - *low >= tol) {
            step = (*high - *low) / 10;
            continue;
        }
        // Without a single-point contact so far, the bracket is scanned ten times finer, then its
        // middle is tried at the looser 4 decimals. The result is 1 even if r stays unset.
        if (r->reserved != 1) {
            double s = step / 10;
            for (int k = 0; k < 200; k++) {
                double th = *low + k * s;
                if (!(th < *high + s)) break;
                GEO_DATA c{};
                if (tangent_hits(A, B, th, 10, &c) == 1) {
                    r->reserved = 1;
                    r->x = c.sx[2];
                    r->y = c.sy[2];
                }
            }
            GEO_DATA c{};
            if (r->reserved != 1 && tangent_hits(A, B, (*low + *high) / 2, 4, &c) == 1) {
                r->reserved = 1;
                r->x = c.sx[2];
                r->y = c.sy[2];
            }
        }
        return 1;
    }
    return 0;
}

int ellipse_to_ellipse(GEO_DATA *g, ELLIPSE A, ELLIPSE B) {
    g->code = 0;
    if (!ellipse_check(&A) || !ellipse_check(&B)) return 0;
    int hit[361];
    for (int i = 0; i < 360; i++) {
        GEO_DATA c{};
        int n = tangent_hits(A, B, i, 4, &c);
        hit[i] = n == 1 || n == 2 ? 2 : 0;
    }
    hit[360] = hit[0];  // the run from 359 back to 0
    double blow[MAX_BRACKETS], bhigh[MAX_BRACKETS];
    int nb = 0;
    int state = 1;
    for (int i = 0; i <= 360; i++) {
        if (state != 1 && hit[i] != state && nb < MAX_BRACKETS) {
            // The change lies between i - 1 and i; the extra degree below is slack. At i = 1 the
            // low end is -1, which tangent_hits wraps to 359.
            blow[nb] = i - 2;
            bhigh[nb] = i;
            nb++;
        }
        state = hit[i];
    }
    int code = 0;
    for (int k = 0; k < nb && code < MAX_RESULTS; k++) {
        double low = blow[k], high = bhigh[k];
        VERTEX r{};
        r.reserved = 0;
        if (!ellipse_to_ellipse_search(A, B, &low, &high, &r, 0.1, 1e-7)) continue;
        GEO_DATA t{};
        if (tangent_hits(A, B, (low + high) / 2, 10, &t) < 0) continue;
        double ex, ey;
        // The bracket's middle may fall just to either side of contact: one crossing is taken as
        // it is, two are averaged, and with none the contact kept by the search is used.
        if (t.code == 1) {
            ex = t.sx[2];
            ey = t.sy[2];
        } else if (t.code == 2) {
            ex = (t.sx[2] + t.sx[3]) / 2;
            ey = (t.sy[2] + t.sy[3]) / 2;
        } else if (r.reserved == 1) {
            ex = r.x;
            ey = r.y;
        } else {
            continue;  // the tangent is dropped
        }
        if (!geo_finite(t.sx[1], t.sy[1], ex, ey)) continue;
        code++;
        // The stored line runs from the touching point on A to the contact on B.
        g->sx[code] = t.sx[1];
        g->sy[code] = t.sy[1];
        g->ex[code] = ex;
        g->ey[code] = ey;
    }
    g->code = code;
    return code;
}
