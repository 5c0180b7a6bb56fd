// The circle through three points (mode 230), the circles touching three
// lines (240) and the continuation line (250).
#include <string>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "display/gtk/drawing_area.h"
#include "display/view.h"
#include "editor/commands/construct.h"
#include "editor/commands/draw.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/state.h"
#include "geometry/circles.h"

namespace {

CAD *entry_cad(int n) {
    CAD_LIST *node = select_search_num(n);
    if (node == nullptr || node->data == nullptr) return nullptr;
    return static_cast<CAD *>(static_cast<SELECT *>(node->data)->data);
}

// The prompt by the number of picks: texts[n] for n picks, the ones after
// the first with the count and the last pick's description.
void prompt(const char *const texts[], int count) {
    const int n = select_list_num();
    if (n >= count) return;
    if (n == 0) {
        hook_StatusMsg(texts[0]);
        return;
    }
    std::string info;
    DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
    gchar *t = g_strdup_printf(texts[n], n, info.c_str());
    hook_StatusMsg(t);
    g_free(t);
}

// The picks back in their own colours.
void redraw_picks(GtkWidget *w, int n) {
    for (int i = 1; i <= n; i++)
        if (CAD *c = entry_cad(i)) SelectCadDraw(w, c, DRAW_NORMAL);
}

// No pending pick, the selection empty, the first prompt again.
int restart(GtkWidget *w, int x, int y) {
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    select_list_all_free();
    if (ReturnFunc != nullptr) ReturnFunc(w, 1, x, y);
    return 0;
}

// Left picks with a fixed mask, not yet selected; right drops the last.
int three_pick_press(GtkWidget *w, int button, int x, int y, int mask) {
    if (button == MOUSE_LEFT) {
        MouseSelect(w, ToViewX(x), ToViewY(y), mask, 0);
    } else if (button == MOUSE_RIGHT) {
        select_last_cansel();
        if (ReturnFunc != nullptr) ReturnFunc(w, 2, x, y);
    }
    return 0;
}

}  // namespace

// ---- three-point circle ------------------------------------------------------------

int MouseMode_3P_Circle(GtkWidget *w, int button, int x, int y) {
    return three_pick_press(w, button, x, y, PICK_POINT);
}

int MouseRet_3P_Circle(GtkWidget *w, int event, int x, int y) {
    const char *const texts[] = {_(" [Circle from three points] 1st point"),
                                 _(" [Circle from three points] 2nd point (S %d)  %s"),
                                 _(" [Circle from three points] 3rd point (S %d)  %s")};
    prompt(texts, 3);
    if (event != 1 || select_list_num() != 3) return 0;
    redraw_picks(w, 3);
    GEO_DATA g{};
    for (int i = 1; i <= 3; i++) {
        const CAD *p = entry_cad(i);
        g.sx[i] = p->SX;
        g.sy[i] = p->SY;
    }
    int added = 0;
    if (pppc(&g) == 1) added = add_results({new_circle(g.cx[1], g.cy[1], g.r[1])});
    restart(w, x, y);
    return added > 0 ? 1 : 0;
}

// ---- three-line circle -------------------------------------------------------------

int MouseMode_3L_Circle(GtkWidget *w, int button, int x, int y) {
    return three_pick_press(w, button, x, y, PICK_LINE);
}

int MouseRet_3L_Circle(GtkWidget *w, int event, int x, int y) {
    const char *const texts[] = {_(" [Circle from three lines] 1st line"),
                                 _(" [Circle from three lines] 2nd line (S %d)  %s"),
                                 _(" [Circle from three lines] 3rd line (S %d)  %s")};
    prompt(texts, 3);
    if (event != 1 || select_list_num() != 3) return 0;
    redraw_picks(w, 3);
    GEO_DATA g{};
    for (int i = 1; i <= 3; i++) {
        const CAD *l = entry_cad(i);
        g.sx[i] = l->SX;
        g.sy[i] = l->SY;
        g.ex[i] = l->EX;
        g.ey[i] = l->EY;
    }
    const int ret = lllc(&g);
    if (g.code == 2 || g.code == 4) {
        std::vector<CAD> cs;
        for (int i = 1; i <= g.code; i++) cs.push_back(new_circle(g.cx[i], g.cy[i], g.r[i]));
        // The selection stays until the choice ends.
        if (offer_candidates(cs, true) > 0) return 1;
    }
    hook_MsgBox("Dravik", "Error",
                ret == -1 ? _("One point of intersection !") : _("Three straight line is Parallel !"),
                "OK", nullptr, nullptr);
    return restart(w, x, y);
}

// ---- continuation line ---------------------------------------------------------------

int MouseMode_ContLine(GtkWidget *w, int button, int x, int y) {
    if (button == MOUSE_LEFT) {
        MouseSelect(w, ToViewX(x), ToViewY(y), PICK_POINT, 0);
    } else if (button == MOUSE_RIGHT) {
        if (CAD *start = entry_cad(1)) SelectCadDraw(w, start, DRAW_NORMAL);
        select_list_all_free();
        if (ReturnFunc != nullptr) ReturnFunc(w, 2, x, y);
    }
    return 0;
}

int MouseRet_ContLine(GtkWidget *w, int event, int x, int y) {
    const char *const texts[] = {_(" [Continuation Line] Start point"),
                                 _(" [Continuation Line] End point (S %d)  %s")};
    prompt(texts, 2);
    if (event != 1 || select_list_num() != 2) return 0;
    const CAD *a = entry_cad(1), *b = entry_cad(2);
    add_results({new_line(a->SX, a->SY, b->SX, b->SY)});
    // The end becomes the next start: entry 1 takes over entry 2 whole, and
    // the old start is shown in its own colour again.
    CAD_LIST *first = select_search_num(1), *second = select_search_num(2);
    SelectCadDraw(w, static_cast<CAD *>(static_cast<SELECT *>(first->data)->data), DRAW_NORMAL);
    *static_cast<SELECT *>(first->data) = *static_cast<SELECT *>(second->data);
    select_list_free(second);
    if (ReturnFunc != nullptr) ReturnFunc(w, 1, x, y);
    return 0;
}
