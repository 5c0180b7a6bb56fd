// The steps the constructions share.
#include "editor/commands/construct.h"

#include <cmath>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/view.h"
#include "editor/dialogs/culc_input.h"
#include "editor/dialogs/typed_number.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/select_draw.h"
#include "editor/main_window.h"

// Turns selection entry n into a kind letter with the matching pointer set. A missing entry, one
// without data, or a record of another Code gives kind 0 with both pointers null. The pointer is
// the one the selection holds, not a copy, so callers read the record itself.
DRAW_PICK draw_pick(int n) {
    DRAW_PICK p{0, nullptr, nullptr};
    CAD_LIST *node = select_search_num(n);
    if (node == nullptr || node->data == nullptr) return p;
    const SELECT *s = static_cast<const SELECT *>(node->data);
    if (s->data == nullptr) return p;
    if (s->index == SEL_ELLIPSE) {
        p.kind = 'e';
        p.ellipse = static_cast<ELLIPSE *>(s->data);
    } else if (s->index == SEL_CAD || s->index == SEL_CAD_REVERSED) {
        p.cad = static_cast<CAD *>(s->data);
        switch (p.cad->Code) {
            case CAD_POINT:
                p.kind = 'p';
                break;
            case CAD_LINE:
                p.kind = 'l';
                break;
            case CAD_ARC:
            case CAD_CIRCLE:
                p.kind = 'c';
                break;
            default:
                // The switch needed the pointer to read Code; it is cleared again so that kind 0
                // does not come with a record.
                p.cad = nullptr;
                break;
        }
    }
    return p;
}

// With picks line then point, 'p' fails on the first and takes the second. With two points, first
// = true gives pick 1 and first = false gives pick 2. The last line lets a call with first = false
// fall back to pick 1 when pick 2 is of another kind.
CAD *pick_cad(char k, bool first) {
    const DRAW_PICK a = draw_pick(1), b = draw_pick(2);
    if (first && a.kind == k) return a.cad;
    if (b.kind == k) return b.cad;
    return a.kind == k ? a.cad : nullptr;
}

ELLIPSE *pick_ellipse(bool first) {
    const DRAW_PICK a = draw_pick(1), b = draw_pick(2);
    if (first && a.kind == 'e') return a.ellipse;
    if (b.kind == 'e') return b.ellipse;
    return a.kind == 'e' ? a.ellipse : nullptr;
}

bool same_spot(const CAD *a, const CAD *b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->Code == CAD_POINT && b->Code == CAD_POINT && a->SX == b->SX && a->SY == b->SY;
}

ELLIPSE circle_as_ellipse(const CAD *c) {
    ELLIPSE e{};
    e.Code = 0;
    e.CX = c->CX;
    e.CY = c->CY;
    e.DX = c->R;
    e.DY = 0;
    e.K = 1;
    e.SA = 0;
    e.EA = 360;
    return e;
}

bool ask_value(const char *title, const char *label1, const char *label2, double *v) {
    char text[FLOAT_OUT_SIZE] = "";
    if (CulcInputBox(MainWindow, title, label1, label2, text) == -1) return false;
    return typed_real(text, v);
}

CAD new_point(double x, double y) {
    // The braces zero the fields a point does not use; cad_finite tests all seven numbers whatever
    // the Code, so none may be left undefined.
    CAD c{};
    c.Code = CAD_POINT;
    c.SX = x;
    c.SY = y;
    return c;
}

CAD new_line(double sx, double sy, double ex, double ey) {
    CAD c{};
    c.Code = CAD_LINE;
    c.SX = sx;
    c.SY = sy;
    c.EX = ex;
    c.EY = ey;
    return c;
}

CAD new_circle(double cx, double cy, double r) {
    CAD c{};
    c.Code = CAD_CIRCLE;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    return c;
}

CAD new_arc(double cx, double cy, double r, double sx, double sy, double ex, double ey) {
    CAD c = new_line(sx, sy, ex, ey);
    c.Code = CAD_ARC;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    return c;
}

bool cad_finite(const CAD &c) {
    if (!geo_finite(c.SX, c.SY, c.EX, c.EY) || !geo_finite(c.CX, c.CY, c.R)) return false;
    if (c.Code == CAD_ARC || c.Code == CAD_CIRCLE) return c.R > 0;
    return true;
}

int add_results(const std::vector<CAD> &recs, bool refresh_once) {
    std::vector<CAD> keep;
    for (const CAD &c : recs)
        if (cad_finite(c)) keep.push_back(c);
    if (keep.empty()) return 0;
    // Raised once, after the filter and before the first add, so that the batch shares one undo
    // step and an empty batch opens none. Of three records with one not finite, two are added
    // under one index and 2 is returned.
    undo_index_plus();
    for (CAD c : keep) {
        c.Layer = NowLayer;
        c.Style = NowStyle;
        c.Color = NowColor;
        c.reserve = 0;
        cad_list_add_first_with_undo(&c, &cad_list_info);
        // Drawing takes the record the list now holds, read right after the add, because c is a
        // copy that ends with this pass of the loop.
        CAD *added = static_cast<CAD *>(p_cad_list->data);
        if (refresh_once)
            CadDraw(drawing_area, added, DRAW_NORMAL, 0);
        else
            SelectCadDraw(drawing_area, added, DRAW_NORMAL);
    }
    if (refresh_once) UpDate();
    return static_cast<int>(keep.size());
}

int offer_candidates(std::vector<CAD> recs, bool round, bool attributes) {
    std::vector<CAD> keep;
    for (CAD c : recs) {
        if (!cad_finite(c)) continue;
        if (round) {
            for (double *v : {&c.SX, &c.SY, &c.EX, &c.EY, &c.CX, &c.CY, &c.R}) *v = sg(*v, 6);
            // cad_finite saw the unrounded radius, so it is tested again: 0.0000004 is above 0 but
            // becomes 0 at six decimals, and the circle is dropped.
            if ((c.Code == CAD_ARC || c.Code == CAD_CIRCLE) && !(c.R > 0)) continue;
        }
        if (attributes) {
            c.Layer = NowLayer;
            c.Style = NowStyle;
            c.Color = NowColor;
        }
        c.reserve = 0;
        keep.push_back(c);
        // The limit counts records that passed the tests, so rejected ones take no place; whatever
        // follows the twelfth is left out without a message.
        if (keep.size() == 12) break;
    }
    if (keep.empty()) return 0;
    OnlyOne_open(keep.data(), static_cast<int>(keep.size()));
    return static_cast<int>(keep.size());
}

void construct_fail(const char *line1, const char *line2) {
    hook_MsgBox("Dravik", line1, line2, "OK", nullptr, nullptr);
}

bool radius_positive(double r) {
    if (r > 0) return true;
    construct_fail("Error !", _("It thinks that radius R is small."));
    return false;
}
