// The circle constructions of the Draw command: circles of a typed radius
// through or touching the picks, concentric circles and offsets.
#include "database/i18n.h"
#include "editor/commands/construct.h"
#include "editor/commands/draw.h"
#include "geometry/circles.h"

namespace {

CAD circle_of(const GEO_DATA &g, int i) {
    return new_circle(g.cx[i], g.cy[i], g.r[i]);
}

// Circles first .. last of g: one is added at once (unless always_offer),
// more become candidates. 0 when none is left.
int circles_result(const GEO_DATA &g, int first, int last, bool always_offer = false) {
    std::vector<CAD> cs;
    // A solver code of 0 arrives here as an empty range: pl_c then passes first 3 and last 2, the
    // loop does not run and the caller gets 0.
    for (int i = first; i <= last && i <= 12; i++)
        if (cad_finite(circle_of(g, i))) cs.push_back(circle_of(g, i));
    if (cs.empty()) return 0;
    if (cs.size() == 1 && !always_offer) return add_results(cs) > 0;
    return offer_candidates(cs, true) > 0;
}

// The radius box of a construction; false on Cancel, a text that is no
// number, or a radius that is not above 0 (with its message).
bool ask_radius(const char *title, double *r) {
    if (!ask_value(title, _("Input a radius."), "", r)) return false;
    return radius_positive(*r);
}

void put_point(GEO_DATA *g, int i, const CAD *p) {
    g->sx[i] = p->SX;
    g->sy[i] = p->SY;
}
void put_line(GEO_DATA *g, int i, const CAD *l) {
    g->sx[i] = l->SX;
    g->sy[i] = l->SY;
    g->ex[i] = l->EX;
    g->ey[i] = l->EY;
}
void put_circle(GEO_DATA *g, int i, const CAD *c) {
    g->cx[i] = c->CX;
    g->cy[i] = c->CY;
    g->r[i] = c->R;
}

// An arc's end moved along its ray from the centre to radius r.
void along_ray(const CAD *arc, double x, double y, double r, double *ox, double *oy) {
    GEO_DATA g{};
    g.sx[1] = arc->CX;
    g.sy[1] = arc->CY;
    g.ex[1] = x;
    g.ey[1] = y;
    // la supplies the direction from the centre to the end, then pap sets off from the centre
    // again with the length r, so l is set between the two calls. For centre (0, 0), end (3, 4)
    // and r = 10 the result is (6, 8).
    la(&g);
    g.l = r;
    pap(&g);
    *ox = g.ex[1];
    *oy = g.ey[1];
}

// The element offset to radius r: a circle, or an arc with its ends on the
// rays through its own ends.
CAD offset_of(const CAD *c, double r) {
    if (c->Code != CAD_ARC) return new_circle(c->CX, c->CY, r);
    double sx, sy, ex, ey;
    along_ray(c, c->SX, c->SY, r, &sx, &sy);
    along_ray(c, c->EX, c->EY, r, &ex, &ey);
    return new_arc(c->CX, c->CY, r, sx, sy, ex, ey);
}

}  // namespace

int p_c() {
    const CAD *p = pick_cad('p');
    double r = 0;
    if (!ask_radius(_("Makes a circle by the circle and the radius."), &r)) return 0;
    return add_results({new_circle(p->SX, p->SY, r)}) > 0;
}

int pp_c() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    // The radius is typed straight into slot 1, and the circles are read back from slot 1 on.
    // Points 6 apart and radius 5 leave two centres, each 4 from the chord; when no circle fits,
    // the return is 0 without a message.
    if (!ask_radius(_("The circle with the radius R which passes two points."), &g.r[1]))
        return 0;
    put_point(&g, 1, a);
    put_point(&g, 2, b);
    ppc(&g);
    return circles_result(g, 1, g.code);
}

int pl_c() {
    const CAD *p = pick_cad('p'), *l = pick_cad('l');
    GEO_DATA g{};
    if (!ask_radius(
            _("Circle with the radius R which comes in touch with a straight line through the "
              "point"),
            &g.r[3]))
        return 0;
    put_point(&g, 1, p);
    put_line(&g, 2, l);
    plc(&g);
    // Slots 1 and 2 hold the point and the line, so the results begin at 3: a code of 2 means
    // slots 3 and 4.
    if (circles_result(g, 3, g.code + 2) == 0) {
        construct_fail("Error !", _("It thinks that radius R is small."));
        return 0;
    }
    return 1;
}

int pc_c() {
    const CAD *p = pick_cad('p'), *c = pick_cad('c');
    GEO_DATA g{};
    if (!ask_radius(
            _("Circle with the radius R which comes in touch with a circle through the point"),
            &g.r[2]))
        return 0;
    put_point(&g, 1, p);
    put_circle(&g, 1, c);
    pcc(&g);
    // The picked circle fills r[1], so the typed radius went to r[2] and the results start there.
    // The point can share index 1 because it uses sx and sy. Even a lone circle is offered, not
    // added.
    if (circles_result(g, 2, g.code + 1, true) == 0) {
        construct_fail("Error !", _("It thinks that radius R is different."));
        return 0;
    }
    return 1;
}

int ll_c() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    if (!ask_radius(_("Circle with the radius R which comes in touch with 2 straight lines"),
                    &g.r[1]))
        return 0;
    put_line(&g, 1, a);
    put_line(&g, 2, b);
    llc(&g);
    // The code is tested first because r[1] already holds the typed radius: with no solution, slot
    // 1 could pass cad_finite as a circle round the origin. Otherwise all four slots are tried and
    // unusable ones drop out.
    if (g.code == 0 || circles_result(g, 1, 4, true) == 0) {
        construct_fail("Error !", _("2 straight lines are parallel."));
        return 0;
    }
    return 1;
}

int lc_c() {
    const CAD *l = pick_cad('l'), *c = pick_cad('c');
    GEO_DATA g{};
    if (!ask_radius(_("The circle of the radius R which touches a straight line and a circle"),
                    &g.r[2]))
        return 0;
    put_line(&g, 1, l);
    put_circle(&g, 1, c);
    lcc(&g);
    if (circles_result(g, 2, g.code + 1) == 0) {
        construct_fail("Eror !", _("It thinks that radius R is different."));
        return 0;
    }
    return 1;
}

int c_c() {
    const CAD *c = pick_cad('c');
    double v = 0;
    if (!ask_value(_("Concentric circle"), _("Input a radius."), "", &v)) return 0;
    // The sign picks the meaning. 0 or more is the radius of a new full circle, with 0 refused by
    // radius_positive; a negative value is an offset from the picked element, and an arc then
    // stays an arc.
    if (v >= 0) {
        if (!radius_positive(v)) return 0;
        return add_results({new_circle(c->CX, c->CY, v)}) > 0;
    }
    const double e = -v;
    // For R = 5, typing -2 offers radii 7 and 3. With -5 or beyond, the inner radius would be 0 or
    // less, so just the outer one is added.
    if (e < c->R) return offer_candidates({offset_of(c, c->R + e), offset_of(c, c->R - e)}, false) > 0;
    return add_results({offset_of(c, c->R + e)}) > 0;
}

int cc_c() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    // Centres are compared at six decimals, so 10.0000001 and 10.0000002 count as equal, and this
    // is settled before a radius is asked for.
    if (sg(a->CX, 6) == sg(b->CX, 6) && sg(a->CY, 6) == sg(b->CY, 6)) {
        construct_fail("Error !", "In spite of being different data, center of circle is the same.");
        return 0;
    }
    GEO_DATA g{};
    if (!ask_radius(_("Circle which touches 2 circle"), &g.r[3])) return 0;
    put_circle(&g, 1, a);
    put_circle(&g, 2, b);
    ccc(&g);
    if (circles_result(g, 3, g.code + 2) == 0) {
        construct_fail("Error !", _("It thinks that radius R is different."));
        return 0;
    }
    return 1;
}
