// The move and copy drivers: every selected entity transformed and written
// back as one user action.
#include <cstdlib>
#include <functional>

#include "database/lists.h"
#include "database/undo.h"
#include "display/view.h"
#include "editor/commands/move.h"
#include "editor/interaction/select_draw.h"
#include "geometry/entity_transform.h"

namespace {

using TRANSFORM = std::function<int(SELECT *)>;

// Opens the user action at the first list change of a driver call.
struct Action {
    bool open = false;
    void touch() {
        // Three entities in two passes call touch six times, yet the undo index goes up once, so a
        // single undo step covers them all.
        if (!open) undo_index_plus();
        open = true;
    }
};

bool is_entity(const SELECT *e) {
    // Everything that passes here has a record and an index that write_back knows, which makes the
    // casts there valid.
    if (e == nullptr || e->data == nullptr) return false;
    switch (e->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED:
        case SEL_DIMENSION:
        case SEL_POLYLINE:
        case SEL_ELLIPSE:
            return true;
        default:
            return false;
    }
}

// Transforms a copy of rec; false when the result is not finite.
template <typename REC>
bool transformed(const REC *rec, int kind, const TRANSFORM &t, REC *out) {
    *out = *rec;
    // The transforms take a SELECT, so the copy is wrapped in a temporary one and the caller's
    // entry is not involved.
    SELECT local{};
    local.index = kind;
    local.data = out;
    t(&local);
    // The return value of t is not used; the finite check alone decides whether the result may be
    // written.
    return entity_is_finite(&local) != 0;
}

// One entry written back: moved in place (copy false) or added as a copy
// that the entry then points to. False when nothing was written.
bool write_back(SELECT *entry, const TRANSFORM &t, bool copy, Action *action) {
    // Each case keeps the same order: transform, find the listed record if moving, touch, then
    // change the list. Every failure comes before touch, so a refused entry opens no undo action.
    switch (entry->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED: {
            const CAD *rec = static_cast<const CAD *>(entry->data);
            CAD c;
            // Reversed entries are transformed as plain SEL_CAD too; the entry keeps its own
            // index, since only its data pointer is ever replaced.
            if (!transformed(rec, SEL_CAD, t, &c)) return false;
            if (copy) {
                action->touch();
                // The entry takes the record held by the new list node, not the local c, which
                // ends with this block. The original stays in the list.
                entry->data = cad_list_add_first_with_undo(&c, &cad_list_info)->data;
                return true;
            }
            CAD_LIST *node = cad_search_cad(rec, &cad_list_info);
            // A record that is no longer in its list cannot be edited, so the entry is passed
            // over.
            if (node == nullptr) return false;
            action->touch();
            cad_list_edit_with_undo(node, &c);
            return true;
        }
        case SEL_DIMENSION: {
            const DIMENSION *rec = static_cast<const DIMENSION *>(entry->data);
            DIMENSION d;
            if (!transformed(rec, SEL_DIMENSION, t, &d)) return false;
            // The text is laid out anew at its next drawing.
            std::free(d.Stroke);
            d.Stroke = nullptr;
            d.StrokeNum = 0;
            if (copy) {
                action->touch();
                entry->data = dimension_list_add_first_with_undo(&d, &dimension_list_info)->data;
                return true;
            }
            CAD_LIST *node = dimension_search_dimension(rec, &dimension_list_info);
            if (node == nullptr) return false;
            action->touch();
            dimension_list_edit_with_undo(node, &d);
            return true;
        }
        case SEL_POLYLINE: {
            const POLYLINE *rec = static_cast<const POLYLINE *>(entry->data);
            POLYLINE p;
            if (!transformed(rec, SEL_POLYLINE, t, &p)) return false;
            if (copy) {
                action->touch();
                entry->data = polyline_list_add_first_with_undo(&p, &polyline_list_info)->data;
                return true;
            }
            CAD_LIST *node = polyline_search_polyline(rec, &polyline_list_info);
            if (node == nullptr) return false;
            action->touch();
            polyline_list_edit_with_undo(node, &p);
            return true;
        }
        case SEL_ELLIPSE: {
            const ELLIPSE *rec = static_cast<const ELLIPSE *>(entry->data);
            ELLIPSE e;
            if (!transformed(rec, SEL_ELLIPSE, t, &e)) return false;
            if (copy) {
                action->touch();
                entry->data = ellipse_list_add_first_with_undo(&e, &ellipse_list_info)->data;
                return true;
            }
            CAD_LIST *node = ellipse_search_ellipse(rec, &ellipse_list_info);
            if (node == nullptr) return false;
            action->touch();
            ellipse_list_edit_with_undo(node, &e);
            return true;
        }
        default:
            return false;
    }
}

// The passes of CopyPara, CopyRoll and CopyMirr: passes 1 moves, more copy
// (each pass from the records the entries point to after the one before).
void run_passes(const TRANSFORM &t, int passes, bool copy) {
    Action action;
    for (int pass = 0; pass < passes; pass++) {
        // Copies go into the entity lists and not into the selection, so this walk never meets its
        // own output.
        for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
            SELECT *entry = static_cast<SELECT *>(p->data);
            if (!is_entity(entry)) continue;
            // The selected look is erased at the old place first, while the entry still points
            // there. A copy then redraws the original in its normal look, because it stays; a move
            // does not.
            SelectDraw(drawing_area, entry, DRAW_ERASE, 0);
            if (copy) SelectDraw(drawing_area, entry, DRAW_NORMAL, 0);
            write_back(entry, t, copy, &action);
            // The entry now points to the moved or new record. If nothing was written it still
            // points to the old one, which gets its selected look back.
            SelectDraw(drawing_area, entry, DRAW_SELECTED, 0);
        }
    }
    UpDate();
}

// Passes of a driver's count: n = 1 one move, n >= 2 n - 1 copies.
void by_count(const TRANSFORM &t, int n) {
    // A count of 4 gives three copying passes; a count of 0 returns before any drawing or update.
    if (n <= 0) return;
    if (n == 1)
        run_passes(t, 1, false);
    else
        run_passes(t, n - 1, true);
}

}  // namespace

// Each pass starts from the copy before it: with dx = 10 and n = 3, a point at x = 5 gets copies
// at 15 and 25, and the selection ends on the one at 25.
int CopyPara(double dx, double dy, int n) {
    by_count([=](SELECT *s) { return Parallel(s, dx, dy); }, n);
    return 1;
}

// The centre stays fixed while the turns add up: 30 degrees with n = 4 puts copies at 30, 60 and
// 90 degrees.
int CopyRoll(double cx, double cy, double angle, int n) {
    by_count([=](SELECT *s) { return Rotation(s, cx, cy, angle); }, n);
    return 1;
}

// One pass is enough for both modes; mode 2 only switches that pass from editing to copying.
int CopyMirr(double sx, double sy, double ex, double ey, int mode) {
    if (mode != 1 && mode != 2) return 1;
    run_passes([=](SELECT *s) { return Mirror(s, sx, sy, ex, ey); }, 1, mode == 2);
    return 1;
}

// A factor of 0 would collapse everything onto the centre, so it is refused; any other value,
// negative ones included, goes to Scaling.
int CopyScaling(double cx, double cy, double k) {
    if (k == 0) return 1;
    run_passes([=](SELECT *s) { return Scaling(s, cx, cy, k); }, 1, false);
    return 1;
}

// Does not use run_passes, because each cell is shifted from the original and not from the
// previous copy.
int CopyKousi(double pitch_x, double pitch_y, int nx, int ny) {
    if (nx <= 0 || ny <= 0) return 1;
    // Declared outside the loops so that the whole grid is one undo action.
    Action action;
    for (int i = 0; i < nx; i++) {
        for (int j = 0; j < ny; j++) {
            // With nx = 3, ny = 2 and pitches 20 and 10, the shifts run from (0, 0) to (40, 10),
            // which makes five copies of each entity.
            const double dx = pitch_x * i, dy = pitch_y * j;
            const bool last = i == nx - 1 && j == ny - 1;
            const TRANSFORM shift = [=](SELECT *s) { return Parallel(s, dx, dy); };
            for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
                SELECT *entry = static_cast<SELECT *>(p->data);
                if (!is_entity(entry)) continue;
                // The first cell is the selection itself: nothing is added, and the originals
                // change from the selected to the normal look.
                if (i == 0 && j == 0) {
                    SelectDraw(drawing_area, entry, DRAW_ERASE, 0);
                    SelectDraw(drawing_area, entry, DRAW_NORMAL, 0);
                    continue;
                }
                // write_back redirects only this temporary entry, so the real one keeps pointing
                // to the original as the source for later cells.
                SELECT copy = *entry;
                // An entity that cannot be written is skipped for this cell only; the others go
                // on.
                if (!write_back(&copy, shift, true, &action)) continue;
                SelectDraw(drawing_area, &copy, DRAW_NORMAL, 0);
                if (last) {
                    // Safe to redirect only in the last cell, since no later cell needs the
                    // original as its source.
                    entry->data = copy.data;
                    SelectDraw(drawing_area, entry, DRAW_SELECTED, 0);
                }
            }
        }
    }
    UpDate();
    return 1;
}
