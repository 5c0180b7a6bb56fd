// The Draw command: two picks, the "Select Object" answer and the dispatch
// to the point, line and circle constructions.
#include "editor/commands/draw.h"

#include <string>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "display/gtk/drawing_area.h"
#include "display/view.h"
#include "editor/commands/construct.h"
#include "editor/commands/start.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"

// Runs the Draw command from its start row through to a finished element. Left presses add picks
// to the selection list, and the completion handler chooses its prompt from the number of picks.
// At two picks it opens a dialog whose answer selects a point, line or circle construction. The
// construction is found by a key made from the kinds of both picks, so the selection must stay
// intact until it has run. Afterwards the picks are redrawn and freed, ready for the next pair.
int cmd_draw() {
    return start_command(start_row("cmd_draw"));
}
int cmd_3point() {
    return start_command(start_row("cmd_3point"));
}
int cmd_3line() {
    return start_command(start_row("cmd_3line"));
}
int cmd_cont_line() {
    return start_command(start_row("cmd_cont_line"));
}

// Registers press handlers only; the completion handlers are not entered here.
void draw_install() {
    mouse_mode_register(200, MouseMode_Draw);
    mouse_mode_register(230, MouseMode_3P_Circle);
    mouse_mode_register(240, MouseMode_3L_Circle);
    mouse_mode_register(250, MouseMode_ContLine);
}

// ---- the two picks --------------------------------------------------------------

int MouseMode_Draw(GtkWidget *widget, int button, int x, int y) {
    switch (button) {
        case MOUSE_LEFT:
            MouseSelect(widget, ToViewX(x), ToViewY(y), DcObj, 1);
            break;
        case MOUSE_RIGHT:
            select_last_cansel();
            // Runs after the last pick is dropped, because a completion handler that counts picks
            // must see the reduced number: going from one pick to none brings back the first
            // prompt.
            if (ReturnFunc != nullptr) ReturnFunc(widget, 2, x, y);
            break;
        case MOUSE_MIDDLE:
            snap_set(DcObj, 0x80F);
            break;
        default:
            break;
    }
    return 0;
}

namespace {

// A prompt with the count and the description of the last pick.
void prompt_with_last(const char *fmt) {
    // Stays empty when nothing is selected, so the format still gets its string. Each format
    // passed in must take %d first and %s second.
    std::string info;
    if (select_list_info.tail != nullptr)
        DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
    gchar *t = g_strdup_printf(fmt, select_list_num(), info.c_str());
    hook_StatusMsg(t);
    g_free(t);
}

}  // namespace

namespace {

// The prompt at no pick: the candidate prompt while a choice is open.
void first_prompt() {
    if (OnlyOne_mode == 210)
        hook_StatusMsg(
            _(" Is it this diagram? [Yes:(Left/RET)] [No:(Right/SPC)] [Center:(Mid/ESC)]"));
    else
        hook_StatusMsg(_(" [Drawing] Select the 1st diagram. (Select 0) "));
}

}  // namespace

int MouseRet_Draw(GtkWidget *widget, int, int, int) {
    const int n = select_list_num();
    if (n == 0) {
        first_prompt();
        return 0;
    }
    if (n == 1) {
        prompt_with_last(_(" [Drawing] Select the 2nd diagram. (Select %d)  %s"));
        return 0;
    }
    // The dialog opens at exactly two picks; a larger selection is left untouched.
    if (n > 2) return 0;
    prompt_with_last(_(" [Drawing] Select the diagram to create. (Select %d)  %s"));
    PLC_DIALOG dlg{0, MainWindow, nullptr};
    switch (plcDialog(&dlg)) {
        case 1:
            CreatePoint(widget);
            break;
        case 2:
            CreateLine(widget);
            break;
        case 3:
            CreateCircle(widget);
            break;
        // Any other answer builds nothing but still goes through the redraw and release below, as
        // does a pair that has no construction.
        default:
            break;
    }
    // Both picks back in their own colours; the entries may be gone when a
    // construction emptied the selection.
    CAD_LIST *first = select_search_num(1), *second = select_search_num(2);
    if (first != nullptr) SelectDraw(widget, static_cast<SELECT *>(first->data), DRAW_NORMAL, 0);
    if (second != nullptr)
        SelectDraw(widget, static_cast<SELECT *>(second->data), DRAW_NORMAL, 1);
    // Must follow the redraws, which read the SELECT entries held by this list.
    select_list_all_free();
    first_prompt();
    return 1;
}

// ---- dispatch ---------------------------------------------------------------------------

namespace {

// The two kind letters in a fixed order (p, l, c, e), so that either pick
// order reaches the same row; one letter when the picks are one element (or
// two points on one spot).
std::string pair_key() {
    const DRAW_PICK a = draw_pick(1), b = draw_pick(2);
    if (a.kind == 0 || b.kind == 0) return "";
    // Ellipses are compared by their ellipse pointer, other kinds by cad. An ellipse with another
    // kind meets neither test and keeps two letters.
    const bool one = (a.kind == 'e' && b.kind == 'e' && a.ellipse == b.ellipse) ||
                     (a.kind != 'e' && b.kind != 'e' &&
                      (a.cad == b.cad || (a.kind == 'p' && same_spot(a.cad, b.cad))));
    if (one) return std::string(1, a.kind);
    static const char order[] = "plce";
    std::string k;
    for (const char *o = order; *o != '\0'; o++) {
        // With a line picked first and a point second, 'p' matches b and then 'l' matches a,
        // giving "pl". Two different lines both match at 'l' and give "ll".
        if (a.kind == *o) k += *o;
        if (b.kind == *o) k += *o;
    }
    return k;
}

// A null cell means that the pair has no such construction. Keys must be spelled in the letter
// order of pair_key, since a row named "lp" would never match.
struct DISPATCH {
    const char *key;
    int (*point)();
    int (*line)();
    int (*circle)();  // two circles are judged by CreateCircle itself
};

const DISPATCH dispatch_table[] = {
    {"p", p_p, p_l, p_c},         {"pp", pp_p, pp_l, pp_c},      {"pl", pl_p, pl_l, pl_c},
    {"pc", pc_p, pc_l, pc_c},     {"l", l_p, l_l, nullptr},      {"ll", ll_p, ll_l, ll_c},
    {"lc", lc_p, lc_l, lc_c},     {"c", c_p, c_l, nullptr},      {"cc", cc_p, cc_l, nullptr},
    {"pe", nullptr, pe_l, nullptr}, {"le", le_p, nullptr, nullptr}, {"ce", ce_p, ce_l, nullptr},
    {"e", ee_p, ee_l, nullptr},   {"ee", ee_p, ee_l, nullptr},
};

// An empty key, from a pick without a kind, matches no row and gives null, which the callers turn
// into 0.
const DISPATCH *dispatch_row() {
    const std::string k = pair_key();
    for (const DISPATCH &d : dispatch_table)
        if (k == d.key) return &d;
    return nullptr;
}

// The construction's own result is dropped, so 1 means that one was called, not that it added
// anything.
int run(int (*construction)()) {
    if (construction == nullptr) return 0;
    construction();
    return 1;
}

}  // namespace

int CreatePoint(GtkWidget *) {
    const DISPATCH *d = dispatch_row();
    return d != nullptr ? run(d->point) : 0;
}

int CreateLine(GtkWidget *) {
    const DISPATCH *d = dispatch_row();
    return d != nullptr ? run(d->line) : 0;
}

// Circle pairs are settled before the table lookup because the choice depends on their geometry,
// not just their kinds.
int CreateCircle(GtkWidget *) {
    const std::string k = pair_key();
    if (k == "c" || k == "cc") {
        const CAD *a = draw_pick(1).cad, *b = draw_pick(2).cad;
        // Centres and radii are compared after sg(..., 6), not as raw values. With a shared
        // centre, radii 5 and 5 lead to c_c, while 5 and 8 lead to the message; different centres
        // go to cc_c whatever the radii.
        const bool centre = sg(a->CX, 6) == sg(b->CX, 6) && sg(a->CY, 6) == sg(b->CY, 6);
        if (!centre) return run(cc_c);
        if (sg(a->R, 6) == sg(b->R, 6)) return run(c_c);
        hook_MsgBox("Dravik", _("It is concentric circle but it isn't possible to do "),
                    _("the specification of offset (-) because R is different."), "OK", nullptr,
                    nullptr);
        // The refusal counts as handled, so the result is 1 although nothing was built.
        return 1;
    }
    const DISPATCH *d = dispatch_row();
    return d != nullptr ? run(d->circle) : 0;
}
