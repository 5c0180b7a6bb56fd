// Whole-entity transforms on the point transforms.
#include "geometry/entity_transform.h"

#include <cmath>

#include "geometry/geo.h"
#include "geometry/transform.h"

namespace {

// The classes of a dimension's drawing instructions.
enum DefinClass { DEFIN_POINT, DEFIN_LINE, DEFIN_ARC, DEFIN_CIRCLE, DEFIN_OTHER };

// The class decides which fields of an entry get transformed: a line-like entry has only its two
// ends moved, so its cx, cy and r keep their old values. A code missing from this switch falls
// into DEFIN_OTHER and its entry is not moved, so a new kind of entry has to be listed here.
DefinClass defin_class(int defin) {
    switch (defin) {
        case 0:
            return DEFIN_POINT;
        case 1:
        case 10:
        case 11:
        case 20:
        case 21:
        case 30:
        case 31:
        case 70:
        case 80:
            return DEFIN_LINE;
        case 2:
        case 60:
        case 61:
            return DEFIN_ARC;
        case 4:
            return DEFIN_CIRCLE;
        default:
            return DEFIN_OTHER;
    }
}

// One transform: what it does to a point and to a radius, whether arcs swap
// their ends, and whether an unknown code stops it with 0.
struct Op {
    virtual ~Op() = default;
    virtual void point(double *x, double *y) const = 0;
    // Shifting, turning and mirroring keep lengths, so only the two scaling operations override
    // this.
    virtual void radius(double *) const {}
    virtual bool swaps_arcs() const { return false; }
    // Result for a CAD record of an unknown Code.
    virtual int unknown_cad() const { return 0; }
    // True when an unknown dimension entry ends the walk with 0.
    virtual bool stops_on_unknown_defin() const { return false; }
    // Runs after the walk over the entries, and only if the walk was not stopped.
    virtual void dimension_extra(DIMENSION *) const {}
    virtual void ellipse(ELLIPSE *e) const = 0;
    virtual bool touches_polyline() const { return true; }
};

void swap_ends(double *sx, double *sy, double *ex, double *ey) {
    double tx = *sx, ty = *sy;
    *sx = *ex;
    *sy = *ey;
    *ex = tx;
    *ey = ty;
}

int apply_cad(const Op &op, CAD *c) {
    switch (c->Code) {
        case CAD_POINT:
            op.point(&c->SX, &c->SY);
            return 1;
        case CAD_LINE:
            op.point(&c->SX, &c->SY);
            op.point(&c->EX, &c->EY);
            return 1;
        case CAD_ARC:
            op.point(&c->CX, &c->CY);
            op.point(&c->SX, &c->SY);
            op.point(&c->EX, &c->EY);
            op.radius(&c->R);
            // A mirror reverses the sense of travel, while arcs run counter-clockwise from start
            // to end. Mirrored about the y axis, the quarter from (1, 0) to (0, 1) about the
            // origin gives (-1, 0) and (0, 1). Counter-clockwise in that order would be 270
            // degrees; after the exchange it is the quarter again.
            if (op.swaps_arcs()) swap_ends(&c->SX, &c->SY, &c->EX, &c->EY);
            return 1;
        case CAD_CIRCLE:
            op.point(&c->CX, &c->CY);
            op.radius(&c->R);
            return 1;
        default:
            return op.unknown_cad();
    }
}

int apply_dimension(const Op &op, DIMENSION *d) {
    // The text anchor moves before any entry is looked at, so a walk that stops with 0 leaves a
    // partly transformed record. A caller that needs all or nothing must keep a copy.
    op.point(&d->SearchPointX, &d->SearchPointY);
    int result = 1;
    // A missing array counts as no entries, even when index is above 0, and the result is then
    // still 1.
    for (int i = 0; i < d->index && d->AssistLine != nullptr; i++) {
        ASSISTLINE &a = d->AssistLine[i];
        switch (defin_class(a.defin)) {
            case DEFIN_POINT:
                op.point(&a.sx, &a.sy);
                break;
            case DEFIN_LINE:
                op.point(&a.sx, &a.sy);
                op.point(&a.ex, &a.ey);
                break;
            case DEFIN_ARC:
                op.point(&a.cx, &a.cy);
                op.point(&a.sx, &a.sy);
                op.point(&a.ex, &a.ey);
                op.radius(&a.r);
                if (op.swaps_arcs()) swap_ends(&a.sx, &a.sy, &a.ex, &a.ey);
                break;
            case DEFIN_CIRCLE:
                op.point(&a.cx, &a.cy);
                op.radius(&a.r);
                break;
            case DEFIN_OTHER:
                if (op.stops_on_unknown_defin()) {
                    result = 0;
                    // A break here would leave only the switch, so the counter is pushed to the
                    // end to finish the loop.
                    i = d->index;  // leave the rest
                }
                break;
        }
    }
    if (result) op.dimension_extra(d);
    return result;
}

void apply_polyline(const Op &op, POLYLINE *p) {
    // Vertices are changed in place and the links are only read, so the order of the polyline
    // stays.
    for (CAD_LIST *n = p->vertex_list_info.head; n != nullptr; n = n->next) {
        VERTEX *v = static_cast<VERTEX *>(n->data);
        op.point(&v->x, &v->y);
    }
}

// Ellipse whose centre and major-axis end both go through the point
// transform; the axis is taken back from the new centre.
void turn_or_scale_ellipse(const Op &op, ELLIPSE *e) {
    // DX and DY are an offset from the centre, so the axis end must be made absolute before the
    // centre moves. With centre (10, 0), axis (5, 0) and scale 2 about the origin, the end goes
    // from 15 to 30 and the centre to 20, which leaves DX = 10. K, SA and EA are not written here.
    double ex = e->CX + e->DX, ey = e->CY + e->DY;
    op.point(&e->CX, &e->CY);
    op.point(&ex, &ey);
    e->DX = ex - e->CX;
    e->DY = ey - e->CY;
}

int apply(const Op &op, SELECT *item, int unknown_kind) {
    if (item == nullptr || item->data == nullptr) return 0;
    // The casts below are unchecked, so index must name the type that data really points to.
    switch (item->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED:
            return apply_cad(op, static_cast<CAD *>(item->data));
        case SEL_DIMENSION:
            return apply_dimension(op, static_cast<DIMENSION *>(item->data));
        case SEL_POLYLINE:
            if (op.touches_polyline()) apply_polyline(op, static_cast<POLYLINE *>(item->data));
            return 1;
        case SEL_ELLIPSE:
            op.ellipse(static_cast<ELLIPSE *>(item->data));
            return 1;
        default:
            return unknown_kind;
    }
}

struct ShiftOp : Op {
    double dx, dy;
    ShiftOp(double dx_, double dy_) : dx(dx_), dy(dy_) {}
    void point(double *x, double *y) const override { parallel(x, y, dx, dy); }
    bool stops_on_unknown_defin() const override { return true; }
    // DX and DY are relative to the centre, so a shift must leave them alone.
    void ellipse(ELLIPSE *e) const override { point(&e->CX, &e->CY); }
};

struct TurnOp : Op {
    double cx, cy, angle;
    TurnOp(double cx_, double cy_, double a) : cx(cx_), cy(cy_), angle(a) {}
    void point(double *x, double *y) const override { rotation(x, y, cx, cy, angle); }
    bool stops_on_unknown_defin() const override { return true; }
    void dimension_extra(DIMENSION *d) const override {
        // The sum is formed in double and then narrowed to the float field.
        d->Angle = static_cast<float>(d->Angle + angle);
    }
    void ellipse(ELLIPSE *e) const override { turn_or_scale_ellipse(*this, e); }
};

struct MirrorOp : Op {
    double sx, sy, ex, ey;
    MirrorOp(double a, double b, double c, double d) : sx(a), sy(b), ex(c), ey(d) {}
    void point(double *x, double *y) const override { symmetry(sx, sy, ex, ey, x, y); }
    bool swaps_arcs() const override { return true; }
    void ellipse(ELLIPSE *e) const override {
        // A mirror turns the own frame over: the point at polar angle a lands
        // at 360 - a of the mirrored frame, so the arc from SA to EA becomes
        // the arc from 360 - EA to 360 - SA.
        turn_or_scale_ellipse(*this, e);
        // Each new angle needs the other's old value, so both are computed before either is
        // stored. An arc from 30 to 100 becomes 260 to 330.
        double sa = 360 - e->EA, ea = 360 - e->SA;
        angle_check(&sa);
        angle_check(&ea);
        // A start that rounds to a full turn is written as 0 and an end that rounds to 0 as 360. A
        // full ellipse 0 to 360 thus stays 0 to 360 whichever of the two equal angles angle_check
        // returns, instead of shrinking to an empty range.
        if (sg(sa, compa_digits) == 360) sa = 0;
        if (sg(ea, compa_digits) == 0) ea = 360;
        e->SA = sa;
        e->EA = ea;
    }
};

struct ScaleOp : Op {
    double cx, cy, k;
    ScaleOp(double cx_, double cy_, double k_) : cx(cx_), cy(cy_), k(k_) {}
    void point(double *x, double *y) const override { scaling(x, y, cx, cy, k); }
    // A negative k is a half turn combined with scaling by |k|. The radius must stay positive (k =
    // -2 turns 3 into 6), and arcs keep their sense, so their ends are not exchanged.
    void radius(double *r) const override { *r = sg(std::fabs(k) * *r, calcu_digits); }
    int unknown_cad() const override { return 1; }
    void ellipse(ELLIPSE *e) const override { turn_or_scale_ellipse(*this, e); }
};

struct ScaleXYOp : Op {
    double cx, cy, fx, fy;
    ScaleXYOp(double a, double b, double c, double d) : cx(a), cy(b), fx(c), fy(d) {}
    // The same as cx + fx * (x - cx), so the centre itself stays put. With cx = 10 and fx = 2, x =
    // 13 gives -10 + 26 = 16.
    void point(double *x, double *y) const override {
        *x = sg(cx * (1 - fx) + fx * *x, calcu_digits);
        *y = sg(cy * (1 - fy) + fy * *y, calcu_digits);
    }
    void radius(double *r) const override { *r = sg(std::fabs(fx) * *r, calcu_digits); }
    int unknown_cad() const override { return 1; }
    // apply still answers 1 for an ellipse here, so the result does not tell the caller that the
    // record was left as it was.
    void ellipse(ELLIPSE *) const override {}
};

bool fin(double v) {
    return std::isfinite(v);
}

}  // namespace

// This function and the four after it only choose the operation; apply does the work. The last
// argument is the result for an entry kind that apply does not know.
int Parallel(SELECT *item, double dx, double dy) {
    return apply(ShiftOp(dx, dy), item, 0);
}

int Rotation(SELECT *item, double cx, double cy, double angle) {
    return apply(TurnOp(cx, cy, angle), item, 0);
}

int Mirror(SELECT *item, double sx, double sy, double ex, double ey) {
    return apply(MirrorOp(sx, sy, ex, ey), item, 0);
}

int Scaling(SELECT *item, double cx, double cy, double k) {
    return apply(ScaleOp(cx, cy, k), item, 0);
}

int ScalingXY(SELECT *item, double cx, double cy, double fx, double fy) {
    return apply(ScaleXYOp(cx, cy, fx, fy), item, 0);
}

int AssistLineCopy(DIMENSION *dst, const DIMENSION *src) {
    if (dst == nullptr || src == nullptr) return 0;
    // Tested before the arrays, so an empty source succeeds even when both pointers are null.
    // dst->index is not written here or below; setting it is up to the caller.
    if (src->index <= 0) return 1;
    if (dst->AssistLine == nullptr || src->AssistLine == nullptr) return 0;
    for (int i = 0; i < src->index; i++) {
        const ASSISTLINE &s = src->AssistLine[i];
        ASSISTLINE &d = dst->AssistLine[i];
        // Fields are copied one by one, so a field added to ASSISTLINE must be added here as well.
        d.defin = s.defin;
        d.sx = s.sx;
        d.sy = s.sy;
        d.ex = s.ex;
        d.ey = s.ey;
        d.cx = s.cx;
        d.cy = s.cy;
        d.r = s.r;
    }
    return 1;
}

int entity_is_finite(const SELECT *item) {
    // Unlike the transforms, which give 0 for a missing entity, this gives 1, since there is no
    // value that could be non-finite.
    if (item == nullptr || item->data == nullptr) return 1;
    switch (item->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED: {
            const CAD *c = static_cast<const CAD *>(item->data);
            // All seven values are tested whatever the Code, so a line with a NaN left in its
            // unused centre also gives 0.
            return fin(c->SX) && fin(c->SY) && fin(c->EX) && fin(c->EY) && fin(c->CX) &&
                   fin(c->CY) && fin(c->R);
        }
        case SEL_DIMENSION: {
            const DIMENSION *d = static_cast<const DIMENSION *>(item->data);
            if (!fin(d->SearchPointX) || !fin(d->SearchPointY) || !std::isfinite(d->Angle))
                return 0;
            for (int i = 0; i < d->index && d->AssistLine != nullptr; i++) {
                const ASSISTLINE &a = d->AssistLine[i];
                // Here too every field is tested without looking at defin.
                if (!fin(a.sx) || !fin(a.sy) || !fin(a.ex) || !fin(a.ey) || !fin(a.cx) ||
                    !fin(a.cy) || !fin(a.r))
                    return 0;
            }
            return 1;
        }
        case SEL_POLYLINE: {
            const POLYLINE *p = static_cast<const POLYLINE *>(item->data);
            for (CAD_LIST *n = p->vertex_list_info.head; n != nullptr; n = n->next) {
                const VERTEX *v = static_cast<const VERTEX *>(n->data);
                if (!fin(v->x) || !fin(v->y)) return 0;
            }
            return 1;
        }
        case SEL_ELLIPSE: {
            const ELLIPSE *e = static_cast<const ELLIPSE *>(item->data);
            // K and the two angles are included, although most transforms leave them unchanged.
            return fin(e->CX) && fin(e->CY) && fin(e->DX) && fin(e->DY) && fin(e->K) &&
                   fin(e->SA) && fin(e->EA);
        }
        default:
            return 1;
    }
}
