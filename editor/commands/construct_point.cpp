// The point constructions of the Draw command. Every solution found is
// added; none offers candidates.
#include "database/i18n.h"
#include "editor/commands/construct.h"
#include "editor/commands/draw.h"
#include "geometry/ellipse.h"
#include "geometry/ellipse_search.h"

namespace {

void no_intersection() {
    construct_fail(_("There is not a point of intersection."), " ");
}

// Points 1 .. code of an ellipse search, refreshed once; the message when
// there are none.
int search_points(const GEO_DATA &g, int code) {
    std::vector<CAD> pts;
    // Two different ellipses meet in at most four points, which the cap matches. A code of 0
    // leaves pts empty, add_results then adds nothing and the message is shown.
    for (int i = 1; i <= code && i <= 4; i++) pts.push_back(new_point(g.sx[i], g.sy[i]));
    if (add_results(pts, true) == 0) {
        no_intersection();
        return 0;
    }
    return 1;
}

// Points 2 and 3 of lcp and lep.
int points_2_3(const GEO_DATA &g) {
    std::vector<CAD> pts;
    // Slot 1 holds the start of the input line, so the answers begin at 2. The code guards each
    // slot, because one left at zeros would pass as a valid point at the origin.
    if (g.code >= 1) pts.push_back(new_point(g.sx[2], g.sy[2]));
    if (g.code >= 2) pts.push_back(new_point(g.sx[3], g.sy[3]));
    if (add_results(pts) == 0) {
        no_intersection();
        return 0;
    }
    return 1;
}

}  // namespace

int p_p() {
    const CAD *p = pick_cad('p');
    double dx = 0, dy = 0;
    if (!ask_value(_("The relative point"), _("X The coordinates"), _("(Relative)"), &dx))
        return 0;
    // Both values are read before anything is added, so a Cancel in the second box leaves the
    // drawing unchanged. From (10, 20), 5 and -3 give (15, 17).
    if (!ask_value(_("The relative point"), _("Y The coordinates"), _("(Relative)"), &dy))
        return 0;
    return add_results({new_point(p->SX + dx, p->SY + dy)}) > 0;
}

int pp_p() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    g.sx[1] = a->SX;
    g.sy[1] = a->SY;
    g.ex[1] = b->SX;
    g.ey[1] = b->SY;
    g.sx[2] = 1;
    g.ex[2] = 1;
    ppp(&g);
    return add_results({new_point(g.sx[3], g.sy[3])}) > 0;
}

int pl_p() {
    const CAD *p = pick_cad('p'), *l = pick_cad('l');
    GEO_DATA g{};
    g.sx[1] = l->SX;
    g.sy[1] = l->SY;
    g.ex[1] = l->EX;
    g.ey[1] = l->EY;
    g.sx[2] = p->SX;
    g.sy[2] = p->SY;
    plp(&g);
    // Slot 2 went in with just a start, the picked point; the answer is read from the end of the
    // same slot.
    return add_results({new_point(g.ex[2], g.ey[2])}) > 0;
}

int pc_p() {
    const CAD *p = pick_cad('p'), *c = pick_cad('c');
    // A point exactly on the centre gives no direction to measure, so it is refused before the
    // calculation. The comparison has no tolerance.
    if (c->CX == p->SX && c->CY == p->SY) {
        construct_fail("Error !", _("The point and the center is the same point."));
        return 0;
    }
    GEO_DATA g{};
    g.sx[1] = c->CX;
    g.sy[1] = c->CY;
    g.ex[1] = p->SX;
    g.ey[1] = p->SY;
    la(&g);
    // The length is set to the radius once la has given the direction, so pap stops on the circle.
    // With centre (0, 0), R = 5 and the point (6, 8) the result is (3, 4); a point inside the
    // circle is moved outwards the same way.
    g.l = c->R;
    pap(&g);
    return add_results({new_point(g.ex[1], g.ey[1])}) > 0;
}

int l_p() {
    const CAD *l = pick_cad('l');
    // Both ends go in one call, so they form a single undo step.
    return add_results({new_point(l->SX, l->SY), new_point(l->EX, l->EY)}) > 0;
}

int ll_p() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    g.sx[1] = a->SX;
    g.sy[1] = a->SY;
    g.ex[1] = a->EX;
    g.ey[1] = a->EY;
    g.sx[2] = b->SX;
    g.sy[2] = b->SY;
    g.ex[2] = b->EX;
    g.ey[2] = b->EY;
    llp(&g);
    // The code is tested before slot 3 is used, because zeros left there for parallel lines would
    // be added as a point at the origin.
    if (g.code == 0 || add_results({new_point(g.sx[3], g.sy[3])}) == 0) {
        construct_fail(_("There is not a point of intersection."),
                       _("(2 straight lines are parallel)"));
        return 0;
    }
    return 1;
}

int lc_p() {
    const CAD *l = pick_cad('l'), *c = pick_cad('c');
    GEO_DATA g{};
    g.sx[1] = l->SX;
    g.sy[1] = l->SY;
    g.ex[1] = l->EX;
    g.ey[1] = l->EY;
    g.cx[1] = c->CX;
    g.cy[1] = c->CY;
    g.r[1] = c->R;
    lcp(&g);
    return points_2_3(g);
}

int c_p() {
    const CAD *c = pick_cad('c');
    return add_results({new_point(c->CX, c->CY)}) > 0;
}

int cc_p() {
    const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
    GEO_DATA g{};
    g.cx[1] = a->CX;
    g.cy[1] = a->CY;
    g.r[1] = a->R;
    g.cx[2] = b->CX;
    g.cy[2] = b->CY;
    g.r[2] = b->R;
    ccp(&g);
    std::vector<CAD> pts;
    // The circles occupy cx, cy and r, so the answers can start at sx[1]. A code of 1 adds slot 1
    // alone.
    if (g.code >= 1) pts.push_back(new_point(g.sx[1], g.sy[1]));
    if (g.code >= 2) pts.push_back(new_point(g.sx[2], g.sy[2]));
    if (add_results(pts) == 0) {
        no_intersection();
        return 0;
    }
    return 1;
}

int le_p() {
    const CAD *l = pick_cad('l');
    const ELLIPSE *e = pick_ellipse();
    GEO_DATA g{};
    g.sx[1] = l->SX;
    g.sy[1] = l->SY;
    g.ex[1] = l->EX;
    g.ey[1] = l->EY;
    lep(&g, *e, 10);
    return points_2_3(g);
}

int ce_p() {
    const CAD *c = pick_cad('c');
    const ELLIPSE *e = pick_ellipse();
    GEO_DATA g{};
    // An arc is searched as its full circle, because circle_as_ellipse sets SA = 0 and EA = 360,
    // so a point beyond the arc's ends can be added.
    ellipse_on_ellipse(&g, circle_as_ellipse(c), *e);
    return search_points(g, g.code);
}

int ee_p() {
    const ELLIPSE *a = draw_pick(1).ellipse, *b = draw_pick(2).ellipse;
    GEO_DATA g{};
    ellipse_on_ellipse(&g, *a, *b);
    return search_points(g, g.code);
}
