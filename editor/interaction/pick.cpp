// Picking: MouseSelect and its searches, hit tests, snap points, the blink,
// rectangle selection and the description text.
#include "editor/interaction/pick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/render.h"
#include "display/view.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/pick_index.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "geometry/ellipse.h"
#include "geometry/geo.h"

namespace {

// Points, lines, arcs, circles and dimensions: layer shown (not 0).
bool cad_layer_shown(int layer) {
    // The range test comes first and guards the array access; a record with a layer number outside
    // the table counts as hidden.
    return layer >= 0 && layer < LAYER_NUM && Layer[layer].display != 0;
}
// Polylines and ellipses: shown exactly 1.
bool curve_layer_shown(int layer) {
    return layer >= 0 && layer < LAYER_NUM && Layer[layer].display == 1;
}

double angle_tolerance() {
    // In degrees: compa_digits 3 gives 0.001.
    return std::pow(10.0, -compa_digits);
}

// Two directions (0 .. 360) agree within tol, either side of 0 degrees.
bool same_direction(double a, double b, double tol) {
    double d = std::fabs(a - b);
    // Takes the shorter way round: 359.9 and 0.1 differ by 359.8, which becomes 0.2.
    if (d > 180) d = 360 - d;
    return d < tol;
}

// The line test with a direction tolerance in degrees.
int segment_check(double sx, double sy, double ex, double ey, double px, double py,
                  double tol) {
    // Quick refusal: a hit lies within DC of the segment, so inside its box
    // grown by DC (with room for rounding).
    const double m = DC * (1 + 1e-9) + 1e-9 * (1 + std::fabs(sx) + std::fabs(sy) +
                                               std::fabs(ex) + std::fabs(ey));
    if (px < std::min(sx, ex) - m || px > std::max(sx, ex) + m || py < std::min(sy, ey) - m ||
        py > std::max(sy, ey) + m)
        return 0;
    double fx, fy;
    // The foot of the perpendicular lies on the endless line through both points, so the tests
    // below must still show that it falls within the segment.
    line_foot(sx, sy, ex, ey, px, py, &fx, &fy);
    // Written as a negation so that a NaN distance is refused as well.
    if (!(point_distance(px, py, fx, fy) <= DC)) return 0;
    const double dse = point_distance(sx, sy, ex, ey);
    const double dsf = point_distance(sx, sy, fx, fy);
    // Refuses a foot at or beyond the end point. A foot behind the start can pass this test, since
    // distance has no sign; the direction test below catches it.
    if (!(dsf < dse)) return 0;
    GEO_DATA g;
    g.sx[1] = sx;
    g.sy[1] = sy;
    g.ex[1] = fx;
    g.ey[1] = fy;
    la(&g);
    if (g.code == 0) return 1;  // the foot at the start point
    const double af = g.angle;
    const double ae = line_angle(sx, sy, ex, ey, -1000);
    // For the segment (0,0)-(10,0) with DC 1, the point (-0.5,0) passes the box and distance
    // tests, but its foot lies in direction 180 instead of 0, so it is no hit.
    return same_direction(af, ae, tol) ? 1 : 0;
}

// One step of a cyclic search over list with its cursor: pass(node data)
// decides; skip(data) passes a node over after it became the cursor.
template <class Pass, class Skip>
void *cyclic_search(LIST_INFO *list, CAD_LIST **cursor, Pass pass, Skip skip) {
    CAD_LIST *cur = *cursor;
    // The search resumes after the cursor, or at the head when there is no cursor or it is on the
    // last node. With nodes A, B, C and the cursor on A, the order is B, C, A.
    CAD_LIST *start = (cur == nullptr || cur->next == nullptr) ? list->head : cur->next;
    const bool from_head = start == list->head;
    for (CAD_LIST *p = start; p != nullptr; p = p->next) {
        if (p->data == nullptr || !pass(p->data)) continue;
        *cursor = p;
        // The cursor has already moved onto the skipped node, but the walk goes on from p and the
        // wrap-around ends at cur, the cursor as it was on entry.
        if (skip(p->data)) continue;
        return p->data;
    }
    // Starting from the head has already covered the whole list, so only a start in the middle
    // needs the second part, up to and including the old cursor.
    if (!from_head) {
        for (CAD_LIST *p = list->head; p != nullptr; p = p->next) {
            if (p->data != nullptr && pass(p->data)) {
                *cursor = p;
                if (!skip(p->data)) return p->data;
            }
            if (p == cur) break;
        }
    }
    // Nothing: the cursor moves one node on (none past the end).
    if (*cursor != nullptr) *cursor = (*cursor)->next;
    return nullptr;
}

// The skip test for the point/line/arc/circle list: records already selected are still returned
// there, and MouseSelect decides what to do with them.
bool never(void *) {
    return false;
}

// The last hit of an index search and its list position, while the drawing
// is unchanged (the description text's number).
struct PositionHint {
    const void *rec = nullptr;
    int pos = -1;
    // The value of drawing_change_count when the hint was stored. A different count makes the hint
    // void, since positions may have shifted.
    unsigned long stamp = 0;
};
PositionHint position_hint;

// The cyclic search of the point/line/arc/circle list for a test that can
// only pass within DC of (x, y): over the index's candidates when the list is
// long, with the same result and cursor movement as the walk.
template <class Test>
CAD *cad_search(double x, double y, Test test) {
    auto pass = [&](void *d) {
        const CAD *c = static_cast<const CAD *>(d);
        // The layer is tested first, which spares hidden records the geometry.
        return cad_layer_shown(c->Layer) && test(c);
    };
    static std::vector<PickCandidate> cands;
    int cur = -1;
    // Falls back to the walk when the index cannot answer, or when it does not know the cursor's
    // node, because the starting position would then be unknown.
    if (pick_index_query(x, y, DC, &cands) &&
        (StartData == nullptr || (cur = pick_index_position(StartData)) >= 0)) {
        CAD_LIST *c0 = StartData;
        // The same starting rule as in cyclic_search, expressed as 0-based list positions.
        const int start = (c0 == nullptr || c0->next == nullptr) ? 0 : cur + 1;
        const bool from_head = start == 0;
        const PickCandidate *found = nullptr;
        // Needs the candidates in list order: the first match has to be the one the walk would
        // meet first. With the cursor at 5 and candidates at 2, 5 and 9, they are tried as 9, 2,
        // 5.
        for (const PickCandidate &k : cands)
            if (k.pos >= start && k.node->data != nullptr && pass(k.node->data)) {
                found = &k;
                break;
            }
        if (found == nullptr && !from_head)
            for (const PickCandidate &k : cands) {
                // Past the old cursor everything was covered by the first pass, so the wrap-around
                // ends here.
                if (k.pos > cur) break;
                if (k.node->data != nullptr && pass(k.node->data)) {
                    found = &k;
                    break;
                }
            }
        if (found == nullptr) {
            // A miss moves the cursor one node on, as the walk does; after the last node it
            // becomes null and the next search starts at the head.
            if (c0 != nullptr) StartData = c0->next;
            return nullptr;
        }
        StartData = found->node;
        // Lets cad_number give the record's number without walking the list, as long as the
        // drawing does not change.
        position_hint = PositionHint{found->node->data, found->pos, drawing_change_count};
        return static_cast<CAD *>(found->node->data);
    }
    void *r = cyclic_search(&cad_list_info, &StartData, pass, never);
    return static_cast<CAD *>(r);
}

// 1-based position of a record on the point/line/arc/circle list.
int cad_number(const CAD *c) {
    // The stored position counts from 0 and the number shown from 1. Without a valid hint the list
    // is searched.
    if (position_hint.rec == c && position_hint.stamp == drawing_change_count)
        return position_hint.pos + 1;
    return cad_search_cad_to_num(c, &cad_list_info);
}

// Formats through the catalogue; the translated format keeps one %d.
std::string format_num(const char *fmt, int n) {
    // Only the one %d of the text is filled in, whatever else it holds.
    const char *f = fmt;
    std::string s;
    const char *p = std::strstr(f, "%d");
    // A translation without %d is returned unchanged.
    if (p == nullptr) return f;
    s.assign(f, p);
    s += std::to_string(n);
    // Continues after the two characters of %d: " POLYLINE No.%d [spline(open)]" with 4 becomes "
    // POLYLINE No.4 [spline(open)]".
    s += p + 2;
    return s;
}

std::string num(double v) {
    char b[FLOAT_OUT_SIZE];
    FloatOut(b, v, 0);
    return b;
}

std::string pt(double x, double y) {
    return "(" + num(x) + "," + num(y) + ")";
}

}  // namespace

// ---- hit tests -------------------------------------------------------------------

int TenCheck(const CAD *c, double x, double y) {
    // Like the other checks, refuses records of a different code, so Look can try them one after
    // another on any record.
    if (c == nullptr || c->Code != CAD_POINT) return 0;
    return point_distance(x, y, c->SX, c->SY) <= DC ? 1 : 0;
}

int LineCheck(const CAD *c, double x, double y) {
    if (c == nullptr || c->Code != CAD_LINE) return 0;
    // Uses the narrow tolerance from compa_digits, whereas polyline segments and curve chords go
    // through LineDataCheck with a full degree.
    return segment_check(c->SX, c->SY, c->EX, c->EY, x, y, angle_tolerance());
}

namespace {
bool ring(const CAD *c, double x, double y) {
    // Quick refusal outside the square around the ring.
    const double m = c->R + DC;
    if (std::fabs(x - c->CX) > m * (1 + 1e-9) + 1e-9 ||
        std::fabs(y - c->CY) > m * (1 + 1e-9) + 1e-9)
        return false;
    const double d = point_distance(x, y, c->CX, c->CY);
    // The distance from the centre must lie strictly inside a band of DC to each side of the
    // radius: with R 10 and DC 1, 9.5 hits and 11 does not.
    return c->R - DC < d && d < c->R + DC;
}
}  // namespace

int CirCheck(const CAD *c, double x, double y) {
    if (c == nullptr || c->Code != CAD_CIRCLE) return 0;
    return ring(c, x, y) ? 1 : 0;
}

int iSaEa(const CAD *arc, double *sa, double *ea) {
    if (arc == nullptr) return 0;
    *sa = line_angle(arc->CX, arc->CY, arc->SX, arc->SY, 0);
    *ea = line_angle(arc->CX, arc->CY, arc->EX, arc->EY, 0);
    return 1;
}

int ArcCheck(const CAD *c, double x, double y) {
    if (c == nullptr || c->Code != CAD_ARC) return 0;
    if (!ring(c, x, y)) return 0;
    double sa, ea;
    iSaEa(c, &sa, &ea);
    const double t = line_angle(c->CX, c->CY, x, y, 0);
    // The arc runs from the start angle towards increasing angles. If the end angle is smaller, it
    // passes through 0: from 300 to 60, both 350 and 30 lie on it and 180 does not. Equal angles
    // give no hit.
    if (ea > sa) return sa < t && t < ea ? 1 : 0;
    if (ea < sa) return t >= sa || t <= ea ? 1 : 0;
    return 0;
}

int ArcIn(const CAD *arc, double angle) {
    if (arc == nullptr) return 0;
    double sa, ea;
    iSaEa(arc, &sa, &ea);
    // All three angles go through the same sg step before they are compared, and both ends count
    // here, so a quadrant point that coincides with an arc end is accepted.
    sa = sg(sa, 6);
    ea = sg(ea, 6);
    const double t = sg(angle, 6);
    if (ea > sa) return sa <= t && t <= ea ? 1 : 0;
    if (ea < sa) return t >= sa || t <= ea ? 1 : 0;
    return 0;
}

int LineDataCheck(double x1, double y1, double x2, double y2, double px, double py) {
    // The tolerance is one degree: near the start of a short chord, a tiny error in the foot
    // already turns its direction noticeably.
    return segment_check(x1, y1, x2, y2, px, py, 1.0);
}

int ellipse_search_sub(const ELLIPSE *e, double x, double y) {
    if (e == nullptr || !ellipse_check(e)) return 0;
    VERTEX f1, f2;
    if (!get_ellipse_focus(*e, &f1, &f2)) return 0;
    const double a = get_ellipse_a(*e);
    // On an ellipse the distances to the two foci add up to 2a. With a = 5 and foci at -4 and 4,
    // the point (5,0) gives 9 + 1 = 10, while (5.5,0) gives 11 and hits only if DC is above 1.
    const double s = point_distance(x, y, f1.x, f1.y) + point_distance(x, y, f2.x, f2.y);
    if (!(2 * a - DC < s && s < 2 * a + DC)) return 0;
    // SA and EA are measured from the ellipse's own axis, so its rotation is taken off first:
    // direction 10 on an ellipse turned by 30 gives -20, which becomes 340.
    double t = line_angle(e->CX, e->CY, x, y, 0) - get_ellipse_angle(*e);
    t = std::fmod(t, 360.0);
    if (t < 0) t += 360;
    // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0.
    if (t >= 360) t -= 360;
    // Both ends are excluded, and an SA larger than EA means that the arc passes through 0. Equal
    // values give no hit.
    if (e->SA < e->EA) return e->SA < t && t < e->EA ? 1 : 0;
    if (e->SA > e->EA) return t > e->SA || t < e->EA ? 1 : 0;
    return 0;
}

// ---- point, line, arc and circle searches ------------------------------------------

CAD *Look(double x, double y, int mask) {
    // A record matches if its kind is in the mask and its own check hits. Which of several
    // overlapping records is returned depends on list order and the cursor, not on the nearest
    // distance.
    return cad_search(x, y, [&](const CAD *c) {
        return ((mask & PICK_POINT) && TenCheck(c, x, y)) ||
               ((mask & PICK_LINE) && LineCheck(c, x, y)) ||
               ((mask & PICK_ARC) && ArcCheck(c, x, y)) ||
               ((mask & PICK_CIRCLE) && CirCheck(c, x, y));
    });
}

// This search and the three after it move the same StartData cursor as Look, so repeating a search
// at one place steps through the overlapping records.
CAD *TenLook(double x, double y) {
    return cad_search(x, y, [&](const CAD *c) { return TenCheck(c, x, y) != 0; });
}
CAD *LineLook(double x, double y) {
    return cad_search(x, y, [&](const CAD *c) { return LineCheck(c, x, y) != 0; });
}
CAD *ArcLook(double x, double y) {
    return cad_search(x, y, [&](const CAD *c) { return ArcCheck(c, x, y) != 0; });
}
CAD *CirLook(double x, double y) {
    return cad_search(x, y, [&](const CAD *c) { return CirCheck(c, x, y) != 0; });
}

int MouseSelectL(double x, double y, int mask, SELECT *out) {
    CAD *c = nullptr;
    // In mode 200 a point wins over lines, arcs and circles at the same place, whatever their list
    // order; without a point the ordinary search follows.
    if (mode == 200 && (mask & PICK_POINT)) c = TenLook(x, y);
    if (c == nullptr) c = Look(x, y, mask);
    if (c == nullptr) return 0;
    // The position stays 0, so the caller has to fill in the pointer's place. On a miss *out is
    // not touched.
    if (out != nullptr) *out = SELECT{SEL_CAD, 0, 0, c};
    return 1;
}

// ---- polylines, ellipses, dimensions ------------------------------------------------

namespace {

std::vector<VERTEX> vertices_of(const POLYLINE *pl) {
    std::vector<VERTEX> v;
    // Nodes without data are left out, so neighbours in the vector are joined by a segment even if
    // an empty node lies between them in the list.
    for (CAD_LIST *p = pl->vertex_list_info.head; p != nullptr; p = p->next)
        if (p->data != nullptr) v.push_back(*static_cast<const VERTEX *>(p->data));
    return v;
}

// Also true for a list that has nodes but no data in them.
bool no_vertex(const POLYLINE *pl) {
    for (CAD_LIST *p = pl->vertex_list_info.head; p != nullptr; p = p->next)
        if (p->data != nullptr) return false;
    diag_printf("Vertex is No Data\n");
    return true;
}

// Carries the pointer position through the void pointer that polyline_curve_chords hands to
// chord_probe.
struct ChordProbe {
    double x, y;
};

int chord_probe(void *ctx, double x1, double y1, double x2, double y2) {
    const ChordProbe *p = static_cast<const ChordProbe *>(ctx);
    // Each chord is tested as a straight segment, so a curve is hit where its chord approximation
    // runs.
    return LineDataCheck(x1, y1, x2, y2, p->x, p->y);
}

int curve_search(const POLYLINE *pl, double x, double y, int code, bool closed) {
    // The caller states the code and whether the curve is closed; a polyline that differs in
    // either is no hit.
    if (pl == nullptr || pl->code != code || ((pl->flags & POLYLINE_CLOSED) != 0) != closed)
        return 0;
    if (no_vertex(pl)) return 0;
    ChordProbe probe{x, y};
    return polyline_curve_chords(pl, chord_probe, &probe);
}

}  // namespace

int normal_polyline_search(const POLYLINE *pl, double x, double y) {
    if (pl == nullptr || no_vertex(pl)) return 0;
    const std::vector<VERTEX> v = vertices_of(pl);
    const size_t n = v.size();
    // Starts at 1 and looks back, so zero or one vertex gives no segment and the unsigned index
    // never drops below 0.
    for (size_t i = 1; i < n; i++)
        if (LineDataCheck(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, x, y)) return 1;
    // The closing segment is not stored but follows from the flag: three vertices of a closed
    // polyline give 0-1, 1-2 and then 2-0.
    if ((pl->flags & POLYLINE_CLOSED) && n > 0 &&
        LineDataCheck(v[n - 1].x, v[n - 1].y, v[0].x, v[0].y, x, y))
        return 1;
    return 0;
}

int open_spline_search(const POLYLINE *pl, double x, double y) {
    return curve_search(pl, x, y, POLYLINE_SPLINE, false);
}
int close_spline_search(const POLYLINE *pl, double x, double y) {
    return curve_search(pl, x, y, POLYLINE_SPLINE, true);
}
int b_spline_search(const POLYLINE *pl, double x, double y) {
    // Unlike the spline searches, this one does not test the closed flag.
    if (pl == nullptr || pl->code != POLYLINE_BSPLINE) return 0;
    if (no_vertex(pl)) return 0;
    ChordProbe probe{x, y};
    return polyline_curve_chords(pl, chord_probe, &probe);
}

POLYLINE *PolyLine_search(double x, double y) {
    // The second function skips polylines that are already selected, so the search goes on to the
    // next one under the pointer. MouseSelect's dup therefore has no influence on polylines.
    void *r = cyclic_search(
        &polyline_list_info, &PolyLineStartData,
        [&](void *d) {
            const POLYLINE *pl = static_cast<const POLYLINE *>(d);
            if (!curve_layer_shown(pl->layer)) return false;
            switch (pl->code) {
                case POLYLINE_BROKEN_LINE:
                    return normal_polyline_search(pl, x, y) != 0;
                case POLYLINE_SPLINE:
                    return (pl->flags & POLYLINE_CLOSED) ? close_spline_search(pl, x, y) != 0
                                                         : open_spline_search(pl, x, y) != 0;
                case POLYLINE_BSPLINE:
                    return b_spline_search(pl, x, y) != 0;
                default:
                    return false;
            }
        },
        [](void *d) { return SelectPolyLineCheck(static_cast<const POLYLINE *>(d)) != 0; });
    return static_cast<POLYLINE *>(r);
}

ELLIPSE *ellipse_search(double x, double y) {
    // Works as PolyLine_search does, with its own cursor and with selected ellipses passed over.
    void *r = cyclic_search(
        &ellipse_list_info, &EllipseStartData,
        [&](void *d) {
            const ELLIPSE *e = static_cast<const ELLIPSE *>(d);
            return curve_layer_shown(e->Layer) && ellipse_search_sub(e, x, y) != 0;
        },
        [](void *d) { return SelectEllipseCheck(static_cast<const ELLIPSE *>(d)) != 0; });
    return static_cast<ELLIPSE *>(r);
}

DIMENSION *SnpLook(double x, double y) {
    // There is no cursor here: each call starts at the head and returns the first match that is
    // not selected. Overlapping dimensions are reached one by one only as the earlier ones join
    // the selection.
    for (CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next) {
        DIMENSION *d = static_cast<DIMENSION *>(p->data);
        if (d == nullptr) break;
        if (!cad_layer_shown(d->Layer)) continue;
        // A dimension is picked by its single search point, with twice the usual radius, and not
        // by its lines or text.
        if (point_distance(x, y, d->SearchPointX, d->SearchPointY) <= 2 * DC &&
            !SelectDimensionCheck(d))
            return d;
    }
    return nullptr;
}

// ---- snap points ----------------------------------------------------------------------

namespace {
// The first snap point of one record within DC of (x, y), by the mask.
bool snap_of(const CAD *c, int m, double x, double y, double *ox, double *oy) {
    // Room for the largest case: an arc can add two ends, one centre and four quadrant points,
    // seven in all.
    double cand[8][2];
    int n = 0;
    auto add = [&](double px, double py) {
        cand[n][0] = px;
        cand[n][1] = py;
        n++;
    };
    if (c->Code == CAD_POINT && (m & PICK_POINT)) add(c->SX, c->SY);
    // The order of adding sets the priority: the first candidate within DC is returned, so an end
    // point wins over a centre or quadrant point even if that one is nearer.
    if ((c->Code == CAD_LINE || c->Code == CAD_ARC) && (m & PICK_END_POINT)) {
        add(c->SX, c->SY);
        add(c->EX, c->EY);
    }
    if (c->Code == CAD_ARC || c->Code == CAD_CIRCLE) {
        if (m & PICK_CENTER_POINT) add(c->CX, c->CY);
        if (m & PICK_QUADRANT_POINT) {
            // The third column is the quadrant's angle, which ArcIn checks for arcs. An arc from 0
            // to 90 offers only its right and top points; a circle offers all four.
            const double q[4][3] = {{c->CX + c->R, c->CY, 0},
                                    {c->CX, c->CY + c->R, 90},
                                    {c->CX - c->R, c->CY, 180},
                                    {c->CX, c->CY - c->R, 270}};
            for (const auto &k : q)
                if (c->Code == CAD_CIRCLE || ArcIn(c, k[2])) add(k[0], k[1]);
        }
    }
    for (int i = 0; i < n; i++) {
        if (point_distance(x, y, cand[i][0], cand[i][1]) <= DC) {
            *ox = cand[i][0];
            *oy = cand[i][1];
            return true;
        }
    }
    return false;
}
}  // namespace

int TanTenLook(SELECT *rec) {
    if (rec == nullptr) return 0;
    // The record is both input and output: it brings the pointer position and, on a hit, leaves
    // with the snap point and the entity it belongs to.
    const double x = rec->x, y = rec->y;
    const int m = DcObj;
    double ox = 0, oy = 0;
    static std::vector<PickCandidate> cands;
    // Relies on the query finding records by their snap points as well as their outlines: a
    // circle's centre can be far from the ring.
    if (pick_index_query(x, y, DC, &cands)) {
        for (const PickCandidate &k : cands) {
            CAD *c = static_cast<CAD *>(k.node->data);
            if (c == nullptr || !cad_layer_shown(c->Layer)) continue;
            if (snap_of(c, m, x, y, &ox, &oy)) {
                *rec = SELECT{SEL_POSITION, ox, oy, c};
                return 1;
            }
        }
    } else {
        for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
            CAD *c = static_cast<CAD *>(p->data);
            if (c == nullptr || !cad_layer_shown(c->Layer)) continue;
            if (snap_of(c, m, x, y, &ox, &oy)) {
                *rec = SELECT{SEL_POSITION, ox, oy, c};
                return 1;
            }
        }
    }
    *rec = SELECT{0, 0, 0, nullptr};
    // On a miss the record has been cleared, so the position passed in is lost too; MouseSelect
    // hands in a local record for this reason.
    return 0;
}

// ---- selection membership ----------------------------------------------------------------

namespace {
int selected(const void *rec) {
    if (rec == nullptr) return 0;
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
        const SELECT *s = static_cast<const SELECT *>(p->data);
        // Compares addresses only and ignores the entry's kind, so an entity whose snap point was
        // picked (SEL_POSITION) counts as selected too.
        if (s != nullptr && s->data == rec) return 1;
    }
    return 0;
}
}  // namespace

int SelectCheck(const CAD *c) {
    return selected(c);
}
int SelectDimensionCheck(const DIMENSION *d) {
    return selected(d);
}
int SelectPolyLineCheck(const POLYLINE *pl) {
    return selected(pl);
}
int SelectEllipseCheck(const ELLIPSE *e) {
    return selected(e);
}

// ---- the blink ---------------------------------------------------------------------------

namespace {
// Ids of the blink timers still running. BrinkEnd takes its own id out, and brink_cancel_all
// empties the list.
std::vector<guint> brink_timers;

// Whether the entity of a selection entry is still on its list.
bool entity_alive(const SELECT *e) {
    // A free point has no entity, so it is reported as not alive.
    if (e == nullptr || e->data == nullptr) return false;
    // The kind tells which list to search. Only the address is looked up there; the record itself
    // must not be read before this has succeeded, because it may have been deleted.
    switch (e->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED:
        case SEL_POSITION:
            return cad_search_cad(static_cast<const CAD *>(e->data), &cad_list_info) != nullptr;
        case SEL_DIMENSION:
            return dimension_search_dimension(static_cast<const DIMENSION *>(e->data),
                                              &dimension_list_info) != nullptr;
        case SEL_POLYLINE:
            return polyline_search_polyline(static_cast<const POLYLINE *>(e->data),
                                            &polyline_list_info) != nullptr;
        case SEL_ELLIPSE:
            return ellipse_search_ellipse(static_cast<const ELLIPSE *>(e->data),
                                          &ellipse_list_info) != nullptr;
        default:
            return false;
    }
}
}  // namespace

gboolean BrinkEnd(gpointer data) {
    const guint id = GPOINTER_TO_UINT(data);
    // Done before any early return: returning FALSE ends the source, and brink_cancel_all must not
    // try to remove an id that no longer exists.
    brink_timers.erase(std::remove(brink_timers.begin(), brink_timers.end(), id),
                       brink_timers.end());
    // The pending pick as it is now: a release may have confirmed or dropped
    // it, and its entity may be gone.
    SELECT e = mouse_select_frag;
    if (e.index == 0 || !entity_alive(&e)) return FALSE;
    // Ends the blink by drawing the entity again, in the selected colour if the release has
    // already confirmed the pick.
    SelectDraw(drawing_area, &e, Already == 0 ? DRAW_NORMAL : DRAW_SELECTED, 1);
    return FALSE;
}

void brink_start() {
    // A negative wait becomes 0; cast to the unsigned interval it would turn into a delay of
    // weeks.
    const int wait = dravik_system.Wait > 0 ? dravik_system.Wait : 0;
    // The id is known only after the source is made: it is handed over
    // through a small box so that the callback can forget its own id.
    struct Box {
        guint id;
    };
    Box *box = new Box{0};
    // GLib calls the destroy function both when the timer ends by itself and when it is removed,
    // so the box is freed exactly once in either case.
    box->id = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(wait),
        [](gpointer d) -> gboolean { return BrinkEnd(GUINT_TO_POINTER(static_cast<Box *>(d)->id)); },
        box, [](gpointer d) { delete static_cast<Box *>(d); });
    brink_timers.push_back(box->id);
}

void brink_cancel_all() {
    std::vector<guint> ids;
    // Leaves the shared list empty before the sources are removed; the loop works on its own copy.
    ids.swap(brink_timers);
    for (guint id : ids) g_source_remove(id);
}

int brink_pending() {
    return static_cast<int>(brink_timers.size());
}

// ---- MouseSelect ------------------------------------------------------------------------------

namespace {

void pending_clear() {
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
}

// A pick that became pending: drawn in the background colour, then blinks.
int pending_set(GtkWidget *w, int kind, double x, double y, void *rec) {
    // Must be stored before the drawing and the timer, since BrinkEnd is given only a timer id and
    // looks up the pick in this global.
    mouse_select_frag = SELECT{kind, x, y, rec};
    SelectDraw(w, &mouse_select_frag, DRAW_ERASE, 1);
    brink_start();
    return 1;
}

// Grid snap of a free point: pitch times the truncated quotient; a pitch of
// 0 or one that is not finite (or a quotient out of range) keeps it.
double grid_snap(double v) {
    if (!(dravik_system.SnapFlag & SNAP_GRID)) return v;
    const double pitch = dravik_system.GridPitch;
    if (!std::isfinite(pitch) || pitch == 0) return v;
    // Truncation goes towards zero and not to the nearest grid point: with pitch 10, 17 becomes 10
    // and -17 becomes -10.
    const double r = pitch * std::trunc(v / pitch);
    return std::isfinite(r) ? r : v;
}

}  // namespace

int MouseSelect(GtkWidget *w, double x, double y, int mask, int dup) {
    // Until the release confirms the new pick, a blink that ends draws the entity in its normal
    // colour.
    Already = 0;
    // A free point needs no hit, so it joins the selection at once, without a blink or a
    // confirming release. The other kinds in the mask are then ignored, and the callback gets
    // event 2.
    if (mask & PICK_FREE_POINT) {
        SELECT e{SEL_POSITION, sg(grid_snap(x), 6), sg(grid_snap(y), 6), nullptr};
        select_list_add_last(&e);
        pending_clear();
        if (ReturnFunc != nullptr) ReturnFunc(w, 2, 0, 0);
        return 1;
    }
    // Curves, ellipses and dimensions are tried in this order before points, lines, arcs and
    // circles, so a curve wins where they overlap. A kind without a hit leaves the choice to the
    // next one in the mask.
    if (mask & PICK_CURVE) {
        if (POLYLINE *pl = PolyLine_search(x, y)) return pending_set(w, SEL_POLYLINE, x, y, pl);
        // Drops an older pending pick, so that a later release cannot confirm it.
        pending_clear();
    }
    if (mask & PICK_ELLIPSE) {
        if (ELLIPSE *e = ellipse_search(x, y)) return pending_set(w, SEL_ELLIPSE, x, y, e);
        pending_clear();
    }
    if (mask & PICK_DIMENSION) {
        if (DIMENSION *d = SnpLook(x, y)) return pending_set(w, SEL_DIMENSION, x, y, d);
        pending_clear();
    }
    // In these modes the pointer snaps to a position instead of picking an entity. The hit is
    // added to the selection at once and reported with event 1, with no pending stage.
    if (mode >= 501 && mode <= 599 &&
        (mask & (PICK_END_POINT | PICK_QUADRANT_POINT | PICK_CENTER_POINT | PICK_POINT))) {
        SELECT rec{0, x, y, nullptr};
        if (!TanTenLook(&rec)) return 0;
        pending_clear();
        select_list_add_last(&rec);
        if (ReturnFunc != nullptr) ReturnFunc(w, 1, 0, 0);
        return 1;
    }

    // The cyclic search: each call resumes after the last hit.
    CAD *first = nullptr, *take = nullptr;
    // Records already returned in this call. Meeting one again means that the search has gone
    // round all the hits, which ends the loop.
    std::unordered_set<const CAD *> seen;
    for (;;) {
        SELECT hit;
        if (!MouseSelectL(x, y, mask, &hit)) {
            if (first == nullptr) {
                pending_clear();
                hook_StatusMsg(_(" There is not a diagram there. or already chosen."));
                return 0;
            }
            // Feeding in the first hit again makes it count as seen, so the loop ends with the
            // matching message below.
            hit.data = first;  // nothing more: round again
        }
        CAD *c = static_cast<CAD *>(hit.data);
        const bool again = !seen.insert(c).second;
        // dup 0 accepts only unselected records, dup 2 only selected ones, and any other value the
        // first hit. With A selected and B not, dup 0 passes over A and takes B; with A alone, A
        // comes round again and the pick fails.
        if (dup == 0) {
            if (!again && !SelectCheck(c)) {
                take = c;
                break;
            }
            if (first == nullptr) first = c;
            if (again) {
                pending_clear();
                hook_StatusMsg(_("It is already chosen."));
                return 0;
            }
        } else if (dup == 2) {
            // The reverse of the case above, for picks that work on what is already selected.
            if (!again && SelectCheck(c)) {
                take = c;
                break;
            }
            if (first == nullptr) first = c;
            if (again) {
                pending_clear();
                hook_StatusMsg(_(" It isn't yet chosen."));
                return 0;
            }
        } else {
            take = c;
            break;
        }
    }
    // The press position is kept with the pick because Dravik_MouseUp compares the release
    // position with it.
    mouse_select_frag = SELECT{SEL_CAD, sg(x, 6), sg(y, 6), take};
    std::string info;
    // The search has just stored its position hint, so the number in this text normally needs no
    // walk through the list.
    DataInfo(&mouse_select_frag, &info);
    hook_StatusMsg(("Search " + info).c_str());
    // Erasing starts the blink; the timer started next draws the entity again.
    SelectCadDraw(w, take, DRAW_ERASE);
    brink_start();
    return 1;
}

// ---- rectangle selection ----------------------------------------------------------------------

int SqSelect(GtkWidget *w, double x1, double y1, double x2, double y2) {
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    // Strictly inside: a point on the rectangle's edge does not count, and a rectangle without
    // width or height selects nothing by a point.
    auto inside = [&](double x, double y) { return xmin < x && x < xmax && ymin < y && y < ymax; };
    // Membership through a set of what is selected, never a walk per entity.
    std::unordered_set<const void *> chosen;
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
        const SELECT *s = static_cast<const SELECT *>(p->data);
        if (s != nullptr && s->data != nullptr) chosen.insert(s->data);
    }
    auto add = [&](int kind, void *rec) {
        // The insert both tests and records membership, so an entity selected earlier, or added in
        // this call, is not entered twice.
        if (!chosen.insert(rec).second) return;
        SELECT e{kind, 0, 0, rec};
        select_list_add_last(&e);
    };
    // The kinds to collect come from DcObj, since this function has no mask argument.
    const int m = DcObj;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        CAD *c = static_cast<CAD *>(p->data);
        if (c == nullptr || !cad_layer_shown(c->Layer)) continue;
        bool in = false;
        switch (c->Code) {
            case CAD_POINT:
                in = (m & PICK_POINT) && inside(c->SX, c->SY);
                break;
            // Both ends must be inside; a line that merely crosses the rectangle is not taken.
            case CAD_LINE:
                in = (m & PICK_LINE) && inside(c->SX, c->SY) && inside(c->EX, c->EY);
                break;
            // Only the two ends are tested, so an arc whose middle bulges out of the rectangle is
            // still taken.
            case CAD_ARC:
                in = (m & PICK_ARC) && inside(c->SX, c->SY) && inside(c->EX, c->EY);
                break;
            // The four extreme points lie inside exactly when the whole circle does.
            case CAD_CIRCLE:
                in = (m & PICK_CIRCLE) && inside(c->CX + c->R, c->CY) &&
                     inside(c->CX, c->CY + c->R) && inside(c->CX - c->R, c->CY) &&
                     inside(c->CX, c->CY - c->R);
                break;
            default:
                break;
        }
        if (in) add(SEL_CAD, c);
    }
    if (m & PICK_DIMENSION) {
        for (CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next) {
            DIMENSION *d = static_cast<DIMENSION *>(p->data);
            if (d != nullptr && cad_layer_shown(d->Layer) &&
                inside(d->SearchPointX, d->SearchPointY))
                add(SEL_DIMENSION, d);
        }
    }
    if (m & PICK_CURVE) {
        for (CAD_LIST *p = polyline_list_info.head; p != nullptr; p = p->next) {
            POLYLINE *pl = static_cast<POLYLINE *>(p->data);
            if (pl == nullptr || !curve_layer_shown(pl->layer)) continue;
            bool in = true;
            // Only the vertices are tested, not the curve drawn through them; the first one
            // outside ends the loop.
            for (CAD_LIST *v = pl->vertex_list_info.head; v != nullptr && in; v = v->next) {
                const VERTEX *q = static_cast<const VERTEX *>(v->data);
                if (q != nullptr && !inside(q->x, q->y)) in = false;
            }
            if (in) add(SEL_POLYLINE, pl);
        }
    }
    if (m & PICK_ELLIPSE) {
        for (CAD_LIST *p = ellipse_list_info.head; p != nullptr; p = p->next) {
            ELLIPSE *e = static_cast<ELLIPSE *>(p->data);
            if (e == nullptr || !curve_layer_shown(e->Layer)) continue;
            VERTEX s, t;
            // As with arcs, the start and end points decide and the course between them is not
            // tested.
            if (get_ellipse_se_point(*e, &s, &t) && inside(s.x, s.y) && inside(t.x, t.y))
                add(SEL_ELLIPSE, e);
        }
    }
    // Redraws the whole selection, including entries from before this call, and UpDate then runs
    // once for all of them.
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        SelectDraw(w, static_cast<SELECT *>(p->data), DRAW_SELECTED, 0);
    UpDate();
    // Tells whether anything is selected now, so entries from earlier also give 1 even if the
    // rectangle added none.
    return select_list_info.head != nullptr ? 1 : 0;
}

// ---- description text -----------------------------------------------------------------------

int DataInfo(const SELECT *entry, std::string *out) {
    // Cleared first, so the caller never sees an old text, even when the entry is null or has no
    // data.
    out->clear();
    if (entry == nullptr || entry->data == nullptr) return 0;
    switch (entry->index) {
        case SEL_CAD: {
            const CAD *c = static_cast<const CAD *>(entry->data);
            const int n = cad_number(c);
            const std::string no = " CAD No." + std::to_string(n);
            switch (c->Code) {
                case CAD_POINT:
                    *out = no + " [POINT］ " + pt(c->SX, c->SY);
                    break;
                case CAD_LINE:
                    *out = no + " [LINE］ " + pt(c->SX, c->SY) + "-" + pt(c->EX, c->EY);
                    break;
                case CAD_ARC:
                    *out = no + " [ARC］ " + pt(c->CX, c->CY) + ", R" + num(c->R) +
                           ", " + pt(c->SX, c->SY) + "-" + pt(c->EX, c->EY);
                    break;
                case CAD_CIRCLE:
                    *out = no + " [CIRCLE] " + pt(c->CX, c->CY) + ", R" + num(c->R);
                    break;
                default:
                    break;
            }
            break;
        }
        case SEL_ELLIPSE: {
            const ELLIPSE *e = static_cast<const ELLIPSE *>(entry->data);
            const int n = ellipse_search_ellipse_to_num(e, &ellipse_list_info);
            *out = " ELLIPSE No." + std::to_string(n) + " " + pt(e->CX, e->CY) +
                   ", a = " + num(get_ellipse_a(*e)) + ", b = " + num(get_ellipse_b(*e)) +
                   ", angle = " + num(get_ellipse_angle(*e)) + ", sa = " + num(e->SA) +
                   ", ea = " + num(e->EA);
            break;
        }
        case SEL_DIMENSION: {
            const DIMENSION *d = static_cast<const DIMENSION *>(entry->data);
            const int n = dimension_search_dimension_to_num(d, &dimension_list_info);
            *out = " DIMENSION No." + std::to_string(n) + " ";
            break;
        }
        case SEL_POLYLINE: {
            const POLYLINE *pl = static_cast<const POLYLINE *>(entry->data);
            const int n = polyline_search_polyline_to_num(pl, &polyline_list_info);
            // The flag chooses between two complete texts, so that each can be translated as a
            // whole.
            const bool closed = (pl->flags & POLYLINE_CLOSED) != 0;
            switch (pl->code) {
                case POLYLINE_BROKEN_LINE:
                    *out = format_num(closed ? _(" POLYLINE No.%d [broken line (close)")
                                             : _(" POLYLINE No.%d [broken line (open)"),
                                      n);
                    break;
                case POLYLINE_SPLINE:
                    *out = format_num(closed ? _(" POLYLINE No.%d [spline(close)]")
                                             : _(" POLYLINE No.%d [spline(open)]"),
                                      n);
                    break;
                case POLYLINE_BSPLINE:
                    *out = " POLYLINE No." + std::to_string(n) +
                           " [Ｂスプライン曲線]";
                    break;
                default:
                    *out = " POLYLINE No." + std::to_string(n) + " ";
                    break;
            }
            break;
        }
        // Other kinds, such as a snapped position, leave the text empty although the function
        // still returns 1.
        default:
            break;
    }
    return 1;
}
