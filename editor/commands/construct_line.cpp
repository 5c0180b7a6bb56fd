// The line constructions of the Draw command. A line without a natural
// length is the basic length long; alternatives become candidates.
#include "database/i18n.h"
#include "database/settings.h"
#include "editor/commands/construct.h"
#include "editor/commands/draw.h"
#include "geometry/ellipse.h"
#include "geometry/ellipse_search.h"
#include "geometry/tangent.h"

namespace {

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

CAD line_of(const GEO_DATA &g, int i) {
    return new_line(g.sx[i], g.sy[i], g.ex[i], g.ey[i]);
}

// Lines 1 .. n of g as candidates.
int offer_lines(const GEO_DATA &g, int n, bool attributes = false) {
    std::vector<CAD> lines;
    // Stops at 4 lines whatever n says. With n = 0 the list stays empty and offer_candidates
    // returns 0.
    for (int i = 1; i <= n && i <= 4; i++) lines.push_back(line_of(g, i));
    return offer_candidates(lines, true, attributes);
}

// The line of the basic length from (x, y) in direction a.
int line_at_angle(double x, double y, double a) {
    GEO_DATA g{};
    g.sx[1] = x;
    g.sy[1] = y;
    g.angle = a;
    g.l = dravik_system.Length;
    // pap turns start, angle and length into the end point in ex[1], ey[1], so all three must be
    // set first. From (10, 0) at 90 degrees with Length 100 the line ends at (10, 100).
    pap(&g);
    return add_results({line_of(g, 1)}) > 0;
}

// The two tangents of the circle in direction a as candidates.
int tangents_in_direction(const CAD *c, double a) {
    GEO_DATA g{};
    put_circle(&g, 1, c);
    g.angle = a;
    g.l = dravik_system.Length;
    cal(&g);
    return offer_lines(g, g.code) > 0;
}

}  // namespace

int p_l() {
    const CAD *p = pick_cad('p');
    double a = 0;
    if (!ask_value(_("It makes a line with point and angle."), "Angle (DEG)", "", &a)) return 0;
    return line_at_angle(p->SX, p->SY, a);
}

int pp_l() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    return add_results({new_line(a->SX, a->SY, b->SX, b->SY)}) > 0;
}

int pl_l() {
    const CAD *p = pick_cad('p'), *l = pick_cad('l');
    double b = 0;
    if (!ask_value(_("Makes a line with point and line."), _("Input an angle (DEG)"), "", &b))
        return 0;
    GEO_DATA g{};
    put_line(&g, 1, l);
    la(&g);
    double a = g.angle + b;
    // Brings the sum back by one turn: 350 + 20 = 370 becomes 10, and 30 - 45 = -15 becomes 345.
    // An angle of exactly 360 stays as it is.
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    return line_at_angle(p->SX, p->SY, a);
}

int pc_l() {
    const CAD *p = pick_cad('p'), *c = pick_cad('c');
    GEO_DATA g{};
    g.sx[1] = p->SX;
    g.sy[1] = p->SY;
    put_circle(&g, 1, c);
    pcl(&g);
    if (g.code == 1) return add_results({line_of(g, 1)}) > 0;
    if (g.code == 2) {
        // Both tangents start at the picked point. offer_lines reads a slot's start as well as its
        // end, so slot 2 gets its start here; slot 1 had it as input.
        g.sx[2] = p->SX;
        g.sy[2] = p->SY;
        return offer_lines(g, 2) > 0;
    }
    return 0;
}

int l_l() {
    const CAD *l = pick_cad('l');
    GEO_DATA g{};
    if (!ask_value(_("Makes an offset line by the line and the offset."), _("Input an offset."),
                   "", &g.l))
        return 0;
    put_line(&g, 1, l);
    lo(&g);
    // Slot 1 keeps the picked line, so the two offset lines are read from 2 and 3 and offered as
    // alternatives.
    return offer_candidates({line_of(g, 2), line_of(g, 3)}, true) > 0;
}

int ll_l() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    put_line(&g, 1, a);
    put_line(&g, 2, b);
    lll(&g);
    // A code of 0 must stop here: a slot 3 left at its zeros is finite, so cad_finite would accept
    // it and a line of no length would appear at the origin.
    if (g.code == 0 || add_results({line_of(g, 3)}) == 0) {
        construct_fail("Error !", _("2 straight lines are parallel."));
        return 0;
    }
    return 1;
}

int lc_l() {
    const CAD *l = pick_cad('l'), *c = pick_cad('c');
    GEO_DATA g{};
    put_line(&g, 1, l);
    // Just the line's angle is used; the tangents run in that direction wherever the line lies.
    la(&g);
    return tangents_in_direction(c, g.angle);
}

int c_l() {
    const CAD *c = pick_cad('c');
    double a = 0;
    if (!ask_value(_("Makes a tangent by the circle and the angle."), _("Input an angle (DEG)"),
                   "", &a))
        return 0;
    return tangents_in_direction(c, a);
}

int cc_l() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    put_circle(&g, 1, a);
    put_circle(&g, 2, b);
    ccl(&g);
    // This construction returns 1 whatever offer_lines gives, and shows no failure box.
    offer_lines(g, g.code);
    return 1;
}

int pe_l() {
    const CAD *p = pick_cad('p');
    const ELLIPSE *e = pick_ellipse();
    GEO_DATA g{};
    g.sx[1] = p->SX;
    g.sy[1] = p->SY;
    pel(&g, *e);
    std::vector<CAD> lines;
    for (int i = 1; i <= g.code && i <= 2; i++)
        lines.push_back(new_line(p->SX, p->SY, g.ex[i], g.ey[i]));
    if (offer_candidates(lines, true, true) == 0) {
        construct_fail("Error !", _("It thinks that the point is in the ellipse."));
        return 0;
    }
    return 1;
}

int ce_l() {
    const CAD *c = pick_cad('c');
    const ELLIPSE *e = pick_ellipse();
    GEO_DATA g{};
    // The circle goes in as an ellipse, so the same search serves this construction and ee_l.
    ellipse_to_ellipse(&g, circle_as_ellipse(c), *e);
    if (offer_lines(g, g.code, true) == 0) {
        construct_fail("Error !", _("It thinks that the point is in the ellipse."));
        return 0;
    }
    return 1;
}

int ee_l() {
    const ELLIPSE *a = draw_pick(1).ellipse, *b = draw_pick(2).ellipse;
    GEO_DATA g{};
    ellipse_to_ellipse(&g, *a, *b);
    if (offer_lines(g, g.code, true) == 0) {
        construct_fail("Error !", _("Tangent not found."));
        return 0;
    }
    return 1;
}
