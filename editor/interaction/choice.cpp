/*
 * Turns mouse presses and answers into changes of the selection or into a chosen construction
 * candidate. The mode handlers act on a press, while the completion handler in ReturnFunc
 * refreshes the prompt and, on event 1, may apply an armed chain or colour selection. A candidate
 * choice borrows ReturnFunc: OnlyOne_open keeps the current handler, OnlyOne steps through the
 * slots, and choice_end puts the handler back. While a tool script waits, the _ops handlers take
 * masks and prompt text from its current step. choice_install has to run before the mode table and
 * the repaint can reach this code.
 */
#include "editor/interaction/choice.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/display_hooks.h"
#include "display/gtk/drawing_area.h"
#include "display/render.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/dialogs/settings_dialogs.h"
#include "editor/commands/outside.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_edit.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"

namespace {

int call_return(GtkWidget *w, int event, int x, int y) {
    return ReturnFunc != nullptr ? ReturnFunc(w, event, x, y) : 0;
}

void draw_candidate(GtkWidget *w, const CAD &c) {
    switch (c.Code) {
        case CAD_POINT:
            PointDraw(w, c.SX, c.SY, c.Style, c.Color);
            break;
        case CAD_LINE:
            LineDraw(w, c.SX, c.SY, c.EX, c.EY, c.Style, c.Color);
            break;
        case CAD_ARC:
            ArcDraw(w, c.CX, c.CY, c.R, c.SX, c.SY, c.EX, c.EY, c.Style, c.Color);
            break;
        case CAD_CIRCLE:
            CircleDraw(w, c.CX, c.CY, c.R, c.Style, c.Color);
            break;
        default:
            break;
    }
}

// OnlyOne_mode goes to 0 so that a repaint no longer shows the candidate. The kept handler is
// restored before event 1 is sent, so the event reaches it and not the chooser's own prompt.
void choice_end() {
    select_list_all_free();
    OnlyOne_mode = 0;
    ReturnFunc = OnlyOneKeepReturnFunc != nullptr ? OnlyOneKeepReturnFunc : MouseRet_Non;
    call_return(drawing_area, 1, 0, 0);
}

// The prompt of both select modes with the count and the last entry.
void select_prompt(const char *with, const char *without) {
    // An empty selection has to return early, since the tail entry is read below.
    const int n = select_list_num();
    if (n == 0) {
        hook_StatusMsg(without);
        return;
    }
    std::string info;
    DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
    gchar *t = g_strdup_printf(with, n, info.c_str());
    hook_StatusMsg(t);
    g_free(t);
}

// Right press of the select modes: the last entry goes. OP_SelectList
// moves to the entry before it when it names that entry.
void remove_last(GtkWidget *w, int x, int y) {
    CAD_LIST *last = select_list_info.tail;
    if (last != nullptr && OP_SelectList == last) {
        CAD_LIST *before = nullptr;
        // The list is walked from its head to find the entry before the last; with a single entry
        // this stays null, which select_apply_seed takes as "armed on an empty selection". It must
        // happen before the removal, or OP_SelectList would still name the removed entry.
        for (CAD_LIST *p = select_list_info.head; p != last; p = p->next) before = p;
        OP_SelectList = before;
    }
    select_last_cansel();
    call_return(w, 2, x, y);
}

// Guards the casts of data to CAD in select_apply_seed.
bool is_cad_entry(const SELECT *s) {
    return s != nullptr && s->data != nullptr &&
           (s->index == SEL_CAD || s->index == SEL_CAD_REVERSED);
}

// Answer 3 draws the current candidate again without moving on to the next.
void redisplay_candidate() {
    if (OnlyOne_mode == 210) OnlyOne(3);
}
void redisplay_chain() {
    if (Chain2_OnlyOne_mode == 211) SelectChain2_OnlyOne(3);
}

}  // namespace

// ---- construction candidates -------------------------------------------------

int OnlyOne(int answer) {
    // Answer 1 takes the shown candidate, 2 moves to the next, 3 shows the same one again and 0
    // cancels. Slots count from 1, and an index out of range starts again at 1.
    if (OnlyOneEntry < 1 || OnlyOneEntry > 12) return 0;
    if (OnlyOneIndex < 1 || OnlyOneIndex > OnlyOneEntry) OnlyOneIndex = 1;
    GtkWidget *w = drawing_area;
    if (answer == 2) {
        const int before = OnlyOneIndex;
        // After the last slot the index wraps: with 3 candidates, 3 is followed by 1.
        OnlyOneIndex = OnlyOneIndex >= OnlyOneEntry ? 1 : OnlyOneIndex + 1;
        // The old candidate is erased by drawing a copy in the background colour, so its slot
        // keeps its values for the next round. This comes before the new one is drawn, which would
        // otherwise lose the pixels both share.
        CAD old = OnlyOneCAD[before];
        old.Color = dravik_color.BackColor;
        old.Style = 2;
        draw_candidate(w, old);
    }
    CAD &c = OnlyOneCAD[OnlyOneIndex];
    switch (answer) {
        // The accepted candidate gives up its highlight colour and style for the current layer,
        // colour and style before it is drawn and added to the drawing.
        case 1:
            c.Layer = NowLayer;
            c.Color = NowColor;
            c.Style = NowStyle;
            break;
        case 2:
        case 3:
            c.Color = dravik_color.SelectColor;
            c.Style = 2;
            break;
        case 0:
            c.Color = dravik_color.BackColor;
            c.Style = 2;
            break;
        default:
            return 0;
    }
    draw_candidate(w, c);
    if (answer == 1) {
        undo_index_plus();
        cad_list_add_first_with_undo(&c, &cad_list_info);
        choice_end();
    } else if (answer == 0) {
        choice_end();
    } else {
        MouseRet_OnlyOne(w, 1, 0, 0);
    }
    return 1;
}

int MouseRet_OnlyOne(GtkWidget *, int, int, int) {
    hook_StatusMsg(
        _(" Is it this diagram? [Yes:(Left/RET)] [No:(Right/SPC)] [Cancel:(Center/ESC)]"));
    return 1;
}

int OnlyOne_open(const CAD *candidates, int n) {
    if (n < 1) return 0;
    // OnlyOne refuses a count above 12, so of 15 candidates the last 3 are dropped here.
    if (n > 12) n = 12;
    for (int i = 0; i < n; i++) OnlyOneCAD[i + 1] = candidates[i];
    OnlyOneEntry = n;
    OnlyOneIndex = 1;
    // The handler must be kept before the next line replaces it; choice_end returns to it.
    OnlyOneKeepReturnFunc = ReturnFunc;
    ReturnFunc = MouseRet_OnlyOne;
    OnlyOne_mode = 210;
    OnlyOne(3);
    MouseRet_OnlyOne(drawing_area, 1, 0, 0);
    return 1;
}

int MouseRet_ChainOne(GtkWidget *, int, int, int) {
    hook_StatusMsg(
        _(" Does it go to here? [Yes:(Left/RET)] [No:(Right/SPC)] [Cancel:(Center/ESC)]"));
    return 0;
}

// ---- select mode ----------------------------------------------------------------

int MouseMode_Select(GtkWidget *w, int button, int x, int y) {
    switch (button) {
        case MOUSE_LEFT: {
            int mask = DcObj;
            // An armed selection overrides the mask in DcObj, and chain goes before colour when
            // both flags are set.
            if (SelectChainFrag != 0)
                mask = 6;
            else if (SelectColorFrag != 0)
                mask = 15;
            return MouseSelect(w, ToViewX(x), ToViewY(y), mask, 0);
        }
        case MOUSE_RIGHT:
            remove_last(w, x, y);
            return 1;
        case MOUSE_MIDDLE:
            return snap_set(DcObj, 0x30F);
        default:
            return 0;
    }
}

int MouseRet_Select(GtkWidget *, int event, int, int) {
    select_prompt(_(" [Select] Select a diagram. (Select %d)  %s"),
                  _(" [Select] Select a diagram. (Select 0) "));
    // Other events, such as the 2 sent after a removal, only refresh the prompt.
    if (event != 1 || select_list_info.head == nullptr) return 1;
    return select_apply_seed();
}

int select_apply_seed() {
    // The seed: the entry picked after arming (the first one when the
    // selection was empty then). A dimension, or an entry that is no line
    // or arc, keeps the selection armed.
    SELECT *seed = nullptr;
    // The selection must not be empty, as head and tail are read unchecked; both handlers that
    // call this test head first.
    if (OP_SelectList != nullptr) {
        // The tail is still the entry noted in OP_SelectList, so nothing has been added behind it
        // and the selection stays armed.
        if (select_list_info.tail == OP_SelectList) return 1;
        seed = static_cast<SELECT *>(select_list_info.tail->data);
    } else {
        seed = static_cast<SELECT *>(select_list_info.head->data);
    }
    if (seed == nullptr || seed->index == SEL_DIMENSION) return 1;
    if ((SelectChainFrag != 0 || SelectColorFrag != 0) && !is_cad_entry(seed)) return 1;
    if (SelectChainFrag == 1) {
        SelectChain(static_cast<CAD *>(seed->data));
    } else if (SelectColorFrag == 1) {
        SelectMaskColor(static_cast<CAD *>(seed->data));
    }
    // The one-way chain starts at the tail, which need not be the seed: when OP_SelectList is null
    // the seed is the head.
    SELECT *last = static_cast<SELECT *>(select_list_info.tail->data);
    if (SelectChainFrag == 2 && is_cad_entry(last)) {
        // The handler is kept and everything disarmed before SelectChain2 starts, because this
        // branch returns without reaching the disarming below.
        KeepReturnFunc = ReturnFunc;
        ReturnFunc = MouseRet_ChainOne;
        Chain2index = 0;
        SelectChainFrag = 0;
        SelectColorFrag = 0;
        OP_SelectList = nullptr;
        SelectChain2(static_cast<CAD *>(last->data), 0);
        return 1;
    }
    SelectChainFrag = 0;
    SelectColorFrag = 0;
    OP_SelectList = nullptr;
    return 1;
}

// ---- select modes of a tool script ----------------------------------------------------

namespace {

// Steps count from 1; a position outside 1 to count gives null, which callers have to check.
const OPS_STEP *ops_step() {
    const OUTSIDE_PROCESS &o = outside_process;
    return o.pos >= 1 && o.pos <= o.count ? &o.steps[o.pos] : nullptr;
}

std::string step_text() {
    const OPS_STEP *st = ops_step();
    if (st == nullptr) return "";
    // Text that is not valid UTF-8 is converted from Shift_JIS when Get_charset() is 2, otherwise
    // from EUC-JP. A null result becomes an empty text.
    if (utf8_valid(st->text, std::strlen(st->text))) return st->text;
    char *u = conv_iconv(st->text, Get_charset() == 2 ? "SHIFT_JIS" : "EUC-JP", "UTF-8");
    std::string s = u != nullptr ? u : "";
    std::free(u);
    return s;
}

// The flag one matters only while nothing is selected: it leaves out the hint on how to end the
// selection.
void ops_prompt(const char *head, bool one) {
    const std::string text = step_text();
    const int n = select_list_num();
    gchar *t;
    if (n == 0 && one) {
        t = g_strdup_printf(" [Outside Process]%s %s (Select 0)", head, text.c_str());
    } else if (n == 0) {
        t = g_strdup_printf(" [Outside Process]%s %s (選択終了は、Outside process Button) (Select 0)",
                            head, text.c_str());
    } else {
        std::string info;
        DataInfo(static_cast<SELECT *>(select_list_info.tail->data), &info);
        t = g_strdup_printf(" [Outside Process]%s %s (選択終了は、Outside process Button) (Select %d)  %s",
                            head, text.c_str(), n, info.c_str());
    }
    hook_StatusMsg(t);
    g_free(t);
}

int ops_press_right(GtkWidget *w, int x, int y) {
    // A step that allows free points uses the right button to pick one, so there it does not
    // remove the last entry.
    const OPS_STEP *st = ops_step();
    if (st != nullptr && (st->param & PICK_FREE_POINT) != 0)
        return MouseSelect(w, ToViewX(x), ToViewY(y), PICK_FREE_POINT, 0);
    remove_last(w, x, y);
    return 1;
}

}  // namespace

int MouseMode_Select_ops(GtkWidget *w, int button, int x, int y) {
    const OPS_STEP *st = ops_step();
    switch (button) {
        case MOUSE_LEFT: {
            if (st == nullptr) return 0;
            // A single pick ignores armed selections, and the free-point bit is masked out because
            // the right button serves it.
            if (st->type == OPS_SELECT_ONE)
                return MouseSelect(w, ToViewX(x), ToViewY(y), st->param & ~PICK_FREE_POINT, 0);
            int mask = st->param;
            if (SelectChainFrag != 0)
                mask = 6;
            else if (SelectColorFrag != 0)
                mask = 15;
            return MouseSelect(w, ToViewX(x), ToViewY(y), mask, 0);
        }
        case MOUSE_RIGHT:
            return ops_press_right(w, x, y);
        case MOUSE_MIDDLE:
            return snap_set(DcObj, 0x30F);
        default:
            return 0;
    }
}

int MouseRet_Select_ops(GtkWidget *, int event, int, int) {
    const OPS_STEP *st = ops_step();
    if (st == nullptr) return 0;
    const bool one = st->type == OPS_SELECT_ONE;
    ops_prompt("［選択］", one);
    if (select_list_info.head == nullptr) return 0;
    // Event 2 completes a single pick as well as event 1. The mode and handler are reset before
    // the output call, so anything it sets up for a following step is not overwritten.
    if (one && (event == 1 || event == 2)) {
        mode = 0;
        ReturnFunc = MouseRet_Non;
        ops_select_output(&outside_process);
        return 0;
    }
    if (st->type == OPS_SELECT_MANY && event == 1) select_apply_seed();
    return 0;
}

int MouseMode_Rect_ops(GtkWidget *w, int button, int x, int y) {
    return MouseMode_Rect(w, button, x, y);
}

// The event is ignored, so an armed chain or colour selection is not applied from here.
int MouseRet_Rect_ops(GtkWidget *, int, int, int) {
    ops_prompt("［範囲選択］", false);
    return 0;
}

// ---- rectangle select mode ----------------------------------------------------------

int MouseMode_Rect(GtkWidget *w, int button, int x, int y) {
    switch (button) {
        case MOUSE_LEFT:
            // Both corners start at the press, giving a rectangle of no size. They stay in the
            // coordinates of the press, without the view conversion used for picks.
            RectStart = 1;
            StartX = MoveX = x;
            StartY = MoveY = y;
            return 1;
        case MOUSE_RIGHT:
            remove_last(w, x, y);
            return 1;
        case MOUSE_MIDDLE:
            return snap_set(DcObj, 0x30F);
        default:
            return 0;
    }
}

int MouseRet_Rect(GtkWidget *, int, int, int) {
    select_prompt(_(" [Rect Select] Select a diagram. (Select %d)  %s"),
                  _(" [Rect Select] Select a diagram. (Select 0) "));
    return 0;
}

// ---- snap answer ------------------------------------------------------------------------

int snap_set(int mask, int allowed) {
    SNAP_DIALOG rec{};
    // The result field carries a value in as well as the answer out: 16 in mode 300, 0 in others.
    rec.result = mode == 300 ? 16 : 0;
    rec.allow = allowed;
    rec.mask = mask;
    rec.parent = MainWindow;
    SnapDialog(&rec);
    if (rec.result == 0) return 0;
    // The mask is stored before a command arms its selection; answers other than 2, 4 and 8 change
    // the mask alone.
    DcObj = rec.mask;
    switch (rec.result) {
        case 2:
            cmd_select_chain();
            break;
        case 4:
            cmd_select_chain2();
            break;
        case 8:
            cmd_select_color();
            break;
        default:
            break;
    }
    return 1;
}

void choice_install() {
    // Each mode gets its normal handler first and its tool script handler second.
    mouse_mode_register(300, MouseMode_Select, MouseMode_Select_ops);
    mouse_mode_register(310, MouseMode_Rect, MouseMode_Rect_ops);
    candidate_redisplay_hook = redisplay_candidate;
    chain_redisplay_hook = redisplay_chain;
}
