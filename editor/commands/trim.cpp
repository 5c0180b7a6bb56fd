// Trim, Trim two, Divide, Fillet and Chamfer on the mouse state machine.
#include "editor/commands/trim.h"

#include <string>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/gtk/drawing_area.h"
#include "display/render.h"
#include "display/view.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/state.h"
#include "geometry/geo.h"
#include "geometry/trim.h"

namespace {

SELECT *pick(int n) {
    CAD_LIST *p = select_search_num(n);
    return p != nullptr ? static_cast<SELECT *>(p->data) : nullptr;
}

bool cad_pick(const SELECT *s) {
    return s != nullptr && s->data != nullptr &&
           (s->index == SEL_CAD || s->index == SEL_CAD_REVERSED);
}
bool ellipse_pick(const SELECT *s) {
    return s != nullptr && s->data != nullptr && s->index == SEL_ELLIPSE;
}

// An ellipse is full when its angles say so, whatever its stored Code.
bool ellipse_full(const ELLIPSE &e) {
    return sg(e.SA, 3) == 0 && sg(e.EA, 3) == 360;
}

// A circle, or an ellipse whose angles make it full.
bool closed_pick(const SELECT *s) {
    if (ellipse_pick(s)) return ellipse_full(*static_cast<const ELLIPSE *>(s->data));
    return cad_pick(s) && static_cast<const CAD *>(s->data)->Code == CAD_CIRCLE;
}

// Slot i from pick s: an ellipse (when the command takes them) as kind
// TRIM_ELEMENT_ELLIPSE with its Code from its angles, anything else as a
// copy of its CAD record. False for an entry that holds no such entity.
bool fill_slot(TRIM_DATA *t, int i, const SELECT *s, bool ellipses) {
    if (ellipses && ellipse_pick(s)) {
        t->cad[i].Code = TRIM_ELEMENT_ELLIPSE;
        t->ell[i] = *static_cast<const ELLIPSE *>(s->data);
        t->ell[i].Code = ellipse_full(t->ell[i]) ? 0 : 1;
    } else if (cad_pick(s)) {
        t->cad[i] = *static_cast<const CAD *>(s->data);
    } else {
        return false;
    }
    t->px[i] = s->x;
    t->py[i] = s->y;
    return true;
}

// Slots 1 .. n from picks 1 .. n.
bool fill_slots(TRIM_DATA *t, int n, bool ellipses) {
    for (int i = 1; i <= n; i++)
        if (!fill_slot(t, i, pick(i), ellipses)) return false;
    return true;
}

// Slot i written over the record of pick s, journaled.
void write_slot(const TRIM_DATA &t, int i, const SELECT *s) {
    if (ellipse_pick(s)) {
        CAD_LIST *node =
            ellipse_search_ellipse(static_cast<const ELLIPSE *>(s->data), &ellipse_list_info);
        if (node != nullptr) ellipse_list_edit_with_undo(node, &t.ell[i]);
    } else if (cad_pick(s)) {
        CAD_LIST *node = cad_search_cad(static_cast<const CAD *>(s->data), &cad_list_info);
        if (node != nullptr) cad_list_edit_with_undo(node, &t.cad[i]);
    }
}

// Picks 1 .. n drawn in a draw mode, the window refreshed after the last.
void draw_picks(GtkWidget *w, int n, int draw_mode) {
    for (int i = 1; i <= n; i++) SelectDraw(w, pick(i), draw_mode, i == n ? 1 : 0);
}

void pending_clear() {
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
}

// The prompt for the picks listed. some takes the count and the last pick's
// description, after label when one is given.
void prompt(const char *none, const char *some, const char *label) {
    const int n = select_list_num();
    gchar *t = nullptr;
    if (n == 0) {
        t = label != nullptr ? g_strdup_printf(none, label) : g_strdup(none);
    } else {
        std::string info;
        DataInfo(pick(n), &info);
        t = label != nullptr ? g_strdup_printf(some, label, n, info.c_str())
                             : g_strdup_printf(some, n, info.c_str());
    }
    hook_StatusMsg(t);
    g_free(t);
}

const char *trim_label() {
    return mode == 225 ? _("two") : " ";
}

void trim_prompt() {
    prompt(_(" [Trim %s] Trim element (S0) "), _(" [Trim %s] Limit element (S%d)  %s"),
           trim_label());
}

int call_return(GtkWidget *w, int event, int x, int y) {
    return ReturnFunc != nullptr ? ReturnFunc(w, event, x, y) : 0;
}

// The press rules of the family: the left button picks with dup, the
// right one drops the last pick, the middle one opens the snap answer.
int press(GtkWidget *w, int button, int x, int y, int dup, int allowed) {
    switch (button) {
        case MOUSE_LEFT:
            if (dup >= 0) MouseSelect(w, ToViewX(x), ToViewY(y), DcObj, dup);
            break;
        case MOUSE_RIGHT:
            select_last_cansel();
            call_return(w, 2, x, y);
            break;
        case MOUSE_MIDDLE:
            snap_set(DcObj, allowed);
            break;
        default:
            break;
    }
    return 0;
}

// Fillet, and Chamfer when chamfer is true.
void fillet_run(GtkWidget *w, bool chamfer) {
    TRIM_DATA t{};
    SELECT *p1 = pick(1), *p2 = pick(2);
    if (fill_slots(&t, 2, false) && Fillet(&t, static_cast<double>(dravik_system.FilletRC)) == 1) {
        CAD *r1 = static_cast<CAD *>(p1->data), *r2 = static_cast<CAD *>(p2->data);
        SelectCadDraw(w, r1, DRAW_ERASE);
        SelectCadDraw(w, r2, DRAW_ERASE);
        undo_index_plus();
        write_slot(t, 1, p1);
        write_slot(t, 2, p2);
        if (chamfer) {
            t.cad[3].Code = CAD_LINE;
            t.cad[3].CX = 0;
            t.cad[3].CY = 0;
            t.cad[3].R = 0;
        }
        cad_list_add_first_with_undo(&t.cad[3], &cad_list_info);
        pending_clear();
        SelectCadDraw(w, r1, DRAW_NORMAL);
        SelectCadDraw(w, r2, DRAW_NORMAL);
        SelectCadDraw(w, static_cast<CAD *>(cad_list_info.head->data), DRAW_NORMAL);
    }
}

}  // namespace

// ---- press handlers ------------------------------------------------------------

int MouseMode_Trim(GtkWidget *w, int button, int x, int y) {
    // Below two picks only unselected entities; the second limit of a closed
    // element may be one already picked; three picks take nothing more.
    const int n = select_list_num();
    return press(w, button, x, y, n < 2 ? 0 : n == 2 ? 1 : -1, 0x80F);
}

int MouseMode_Split(GtkWidget *w, int button, int x, int y) {
    return press(w, button, x, y, 0, 0x80F);
}

int MouseMode_Fillet(GtkWidget *w, int button, int x, int y) {
    return press(w, button, x, y, 0, 0xF);
}

int MouseMode_Chamfering(GtkWidget *w, int button, int x, int y) {
    return press(w, button, x, y, 0, 0xF);
}

// ---- completion handlers ---------------------------------------------------------

int MouseRet_Trim(GtkWidget *w, int event, int, int) {
    trim_prompt();
    if (event != 1) return 0;
    const int n = select_list_num();
    if (n == 2) {
        if (closed_pick(pick(1))) return 0;  // a second limit is awaited
    } else if (n != 3) {
        return 0;
    }
    TRIM_DATA t{};
    t.mode = mode == 225 ? TRIM_MUTUAL : TRIM_SINGLE;
    if (fill_slots(&t, n, true) && TrimMain(&t) == 1) {
        draw_picks(w, n, DRAW_ERASE);
        undo_index_plus();
        write_slot(t, 1, pick(1));
        if (mode == 225)
            for (int i = 2; i <= n; i++) write_slot(t, i, pick(i));
        pending_clear();
        draw_picks(w, n, DRAW_NORMAL);
    }
    select_list_all_free();
    trim_prompt();
    return 0;
}

int MouseRet_Split(GtkWidget *w, int event, int x, int y) {
    prompt(_(" [Divide] element"), _(" [Divide] Dividing point (S%d)  %s"), nullptr);
    if (event != 1 || select_list_num() != 2) return 0;
    SELECT *p1 = pick(1);
    if (closed_pick(p1)) return 0;
    TRIM_DATA t{};
    if (fill_slots(&t, 2, true) && Split(&t) == 1) {
        draw_picks(w, 2, DRAW_ERASE);
        undo_index_plus();
        write_slot(t, 1, p1);
        if (ellipse_pick(p1)) {
            ellipse_list_add_first_with_undo(&t.ell[3], &ellipse_list_info);
            pending_clear();
            EllipseDraw(w, static_cast<ELLIPSE *>(ellipse_list_info.head->data), DRAW_NORMAL);
        } else {
            cad_list_add_first_with_undo(&t.cad[3], &cad_list_info);
            pending_clear();
            SelectCadDraw(w, static_cast<CAD *>(cad_list_info.head->data), DRAW_NORMAL);
        }
        draw_picks(w, 2, DRAW_NORMAL);
    } else {
        static const char failed[] =
            "MouseRet_Split() : Split \xB4\xD8\xBF\xF4\xA4\xAC"
            "0\xA4\xF2\xCA\xD6\xA4\xB7\xA4\xDE\xA4\xB7\xA4\xBF\xA1\xA3\n";
        diag_write(failed, sizeof failed - 1);
        draw_picks(w, 2, DRAW_NORMAL);
    }
    select_list_all_free();
    call_return(w, 1, x, y);
    return 0;
}

int MouseRet_Fillet(GtkWidget *w, int event, int x, int y) {
    prompt(_(" [Fillet] Select the 1st element. (Select 0) "),
           _(" [Fillet] Select the 2nd element. (Select %d)  %s"), nullptr);
    if (event != 1 || select_list_num() != 2) return 0;
    fillet_run(w, false);
    select_list_all_free();
    call_return(w, 1, x, y);
    return 0;
}

int MouseRet_Chamfering(GtkWidget *w, int event, int x, int y) {
    prompt(_(" [Chamfer] Select the 1st element. (Select 0) "),
           _(" [Chamfer] Select the 2nd element. (Select %d)  %s"), nullptr);
    if (event != 1 || select_list_num() != 2) return 0;
    fillet_run(w, true);
    select_list_all_free();
    call_return(w, 1, x, y);
    return 0;
}

void trim_install() {
    mouse_mode_register(220, MouseMode_Trim);
    mouse_mode_register(225, MouseMode_Trim);
    mouse_mode_register(260, MouseMode_Split);
    mouse_mode_register(270, MouseMode_Fillet);
    mouse_mode_register(280, MouseMode_Chamfering);
}
