// Commands that start a mouse mode, the undo and redo commands and the
// clipboard commands.
#include "editor/commands/start.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/commands/curve.h"
#include "editor/commands/dimension.h"
#include "editor/commands/draw.h"
#include "editor/commands/move.h"
#include "editor/commands/outside.h"
#include "editor/commands/trim.h"
#include "editor/dialogs/dialogs.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/select_edit.h"
#include "editor/main_window.h"
#include "exchange/dvk.h"

namespace {

// The rows of the commands built so far; the other commands add theirs.
const START_ROW start_table[] = {
    {"cmd_select", START_FRESH, 300, 0xB0F, MouseRet_Select},
    {"cmd_rect_select", START_FRESH, 310, 0xB0F, MouseRet_Rect},
    {"cmd_x_dimension", START_DIMENSION, 510, 0x71, MouseRet_DimensionX},
    {"cmd_y_dimension", START_DIMENSION, 520, 0x71, MouseRet_DimensionY},
    {"cmd_p_dimension", START_DIMENSION, 530, 0x71, MouseRet_DimensionP},
    {"cmd_r_dimension", START_DIMENSION, 540, 0x71, MouseRet_DimensionR},
    {"cmd_d_dimension", START_DIMENSION, 550, 0x71, MouseRet_DimensionD},
    {"cmd_a_dimension", START_DIMENSION, 560, 0x71, MouseRet_DimensionA},
    {"cmd_pt_dimension", START_DIMENSION, 570, 0x71, MouseRet_DimensionPT},
    {"cmd_hd_dimension", START_TEXT, 580, 0x71, MouseRet_DimensionHD},
    {"cmd_at_dimension", START_TEXT, 590, 0x71, MouseRet_DimensionAT},
    {"cmd_edt_dimension", START_FRESH, 610, 0x100, MouseRet_DimensionEDT},
    {"cmd_mirr", START_NEEDS_SELECTION, 330, 0xF, MouseRet_Mirror},
    {"cmd_parallel_copy", START_NEEDS_SELECTION, 340, 0xF, MouseRet_Parallel},
    {"cmd_turn", START_NEEDS_SELECTION, 350, 0xF, MouseRet_Turn},
    {"cmd_draw", START_FRESH, 200, 0x80F, MouseRet_Draw},
    {"cmd_3point", START_FRESH, 230, 0x1, MouseRet_3P_Circle},
    {"cmd_3line", START_FRESH, 240, 0x2, MouseRet_3L_Circle},
    {"cmd_cont_line", START_FRESH, 250, 0xF, MouseRet_ContLine},
    {"cmd_polyline", START_FRESH, 255, 0xF, MouseRet_PolyLine},
    {"cmd_profile", START_NEEDS_SELECTION, 900, START_KEEP_MASK, MouseRet_CamProfile},
    {"cmd_trim", START_FRESH, 220, 0x80F, MouseRet_Trim},
    {"cmd_both_trim", START_FRESH, 225, 0x80F, MouseRet_Trim},
    {"cmd_split", START_FRESH, 260, 0x80F, MouseRet_Split},
    {"cmd_fillet", START_FRESH, 270, 0xF, MouseRet_Fillet},
    {"cmd_Chamfering", START_FRESH, 280, 0xF, MouseRet_Chamfering},
};

// Runs the armed handler at once, without a click, so a new mode can prompt. ReturnFunc, DcObj and
// mode must be set before. Gives 0 when no handler is armed.
int first_call() {
    return ReturnFunc != nullptr ? ReturnFunc(drawing_area, 1, 0, 0) : 0;
}

void set_mode(const START_ROW *row) {
    // START_KEEP_MASK leaves DcObj as the previous mode had it; the cmd_profile row uses this.
    if (row->dc_obj != START_KEEP_MASK) DcObj = row->dc_obj;
    mode = row->mode;
}

// Select and Rect Select keep the selection when they switch between each
// other or leave the CAM pick.
int start_select(const START_ROW *row) {
    if (mode != 300 && mode != 310 && mode != 900) SelectCancel(drawing_area);
    // Set after the possible SelectCancel, so the new handler stands whatever the cancel leaves
    // behind.
    ReturnFunc = row->handler;
    set_mode(row);
    SelectChainFrag = 0;
    SelectColorFrag = 0;
    first_call();
    return 1;
}

// Chain and colour picking exclude each other: both flags are written on each call, so the last
// command wins. OP_SelectList marks the end of the selection as it stood when the command was
// given.
void arm(int chain, int color) {
    SelectChainFrag = chain;
    SelectColorFrag = color;
    OP_SelectList = select_list_info.tail;
}

// A typed coordinate: empty or not finite is asked again; text that is no
// number reads as 0. 1, or 0 on CANCEL.
int ask_coordinate(const char *line1, double *out) {
    for (;;) {
        // Declared inside the loop, so each new prompt starts empty.
        char text[256] = "";
        if (InputBox(_("Make Point - Input Coordinates"), line1, "", text) != 1) return 0;
        const char *p = text;
        while (*p == ' ' || *p == '\t') p++;
        if (*p == '\0' || !parse_real(p, out)) continue;
        return 1;
    }
}

// Before an Undo or Redo that acts: no choice open, no pending pick, no
// armed selection, the selection drawn normal and emptied.
void undo_prepare() {
    // Open choices are closed first, while the pick and selection they may refer to still exist.
    if (OnlyOne_mode == 210) OnlyOne(0);
    if (Chain2_OnlyOne_mode == 211) SelectChain2_OnlyOne(0);
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    SelectChainFrag = 0;
    SelectColorFrag = 0;
    OP_SelectList = nullptr;
    // Drawn normal before the list is freed, since afterwards nothing tells which figures were
    // highlighted. Both happen before Undo or Redo changes the drawing.
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        SelectDraw(drawing_area, static_cast<SELECT *>(p->data), DRAW_NORMAL, 0);
    select_list_all_free();
}

// After it: a mode that works on a selection ends, the others prompt again.
void undo_finish() {
    // These are the modes of the START_NEEDS_SELECTION rows, and undo_prepare has just emptied
    // their selection. A new row of that kind needs its mode added here.
    if (mode == 330 || mode == 340 || mode == 350 || mode == 900)
        SelectCancel(drawing_area);
    else
        first_call();
}

}  // namespace

// Null for an unknown name. start_command accepts that, but start_select reads the row unchecked,
// so the cmd_select and cmd_rect_select rows must stay in the table.
const START_ROW *start_row(const char *command) {
    for (const START_ROW &r : start_table)
        if (std::strcmp(r.command, command) == 0) return &r;
    return nullptr;
}

// The old mode is cancelled before the new handler and mode are set, and first_call comes last
// because it already runs the new handler.
int start_fresh(const START_ROW *row) {
    SelectCancel(drawing_area);
    ReturnFunc = row->handler;
    select_list_all_free();
    set_mode(row);
    first_call();
    return 1;
}

int start_needs_selection(const START_ROW *row) {
    if (select_list_info.head == nullptr) {
        hook_MsgBox("Dravik", _("Execute after selecting a diagram."), "", "OK", nullptr, nullptr);
        return 0;
    }
    // Holds the size of the selection at the start. Unlike start_fresh, nothing is cancelled or
    // emptied here, because the handler works on that selection.
    CopyFrag = select_list_num();
    ReturnFunc = row->handler;
    set_mode(row);
    first_call();
    return 1;
}

int start_command(const START_ROW *row) {
    if (row == nullptr) return 0;
    switch (row->kind) {
        case START_NEEDS_SELECTION:
            return start_needs_selection(row);
        case START_DIMENSION:
            return start_dimension(row);
        case START_TEXT:
            return start_text(row);
        // Takes START_FRESH, which empties the selection. The two select rows are also of this
        // kind, so their commands go to start_select instead.
        default:
            return start_fresh(row);
    }
}

int cmd_all_cancel() {
    SelectCancel(drawing_area);
    // Forced to 0 after the cancel, whatever state it left; this also ends a view centre request
    // from cmd_center.
    mode = 0;
    OnlyOne_mode = 0;
    Center_set_mode = 0;
    return 1;
}

// While a tool script runs, Select and Rect Select serve its SELECT step.
static int start_select_ops(bool rect) {
    const OUTSIDE_PROCESS &o = outside_process;
    // pos can lie outside 1 to count, for instance 0 before the first step, so the step is looked
    // up only within that range.
    const OPS_STEP *st = o.pos >= 1 && o.pos <= o.count ? &o.steps[o.pos] : nullptr;
    if (st == nullptr || (st->type != OPS_SELECT_ONE && st->type != OPS_SELECT_MANY)) return 0;
    // A rectangle can take in several figures, so it is refused while the script wants one.
    if (rect && st->type == OPS_SELECT_ONE) {
        hook_MsgBox("Dravik\u3000Outside Process", _("Now SELECT ONE Mode"),
                    _("So this feature Can't use Now."), "OK", nullptr, nullptr);
        return 0;
    }
    // The mask comes from the script's step instead of the start table.
    DcObj = st->param;
    ReturnFunc = rect ? MouseRet_Rect_ops : MouseRet_Select_ops;
    mode = rect ? 310 : 300;
    first_call();
    return 1;
}

int cmd_select() {
    if (outside_process_on == 1) return start_select_ops(false);
    return start_select(start_row("cmd_select"));
}

int cmd_rect_select() {
    if (outside_process_on == 1) return start_select_ops(true);
    return start_select(start_row("cmd_rect_select"));
}

int cmd_polyline() {
    return start_command(start_row("cmd_polyline"));
}

int cmd_profile() {
    return start_command(start_row("cmd_profile"));
}

int cmd_trim() {
    return start_command(start_row("cmd_trim"));
}
// Shares MouseRet_Trim with cmd_trim; in their rows only the mode differs, 225 here and 220 there.
int cmd_both_trim() {
    return start_command(start_row("cmd_both_trim"));
}
int cmd_split() {
    return start_command(start_row("cmd_split"));
}
int cmd_fillet() {
    return start_command(start_row("cmd_fillet"));
}
int cmd_Chamfering() {
    return start_command(start_row("cmd_Chamfering"));
}

int cmd_select_chain() {
    arm(1, 0);
    return 1;
}
int cmd_select_chain2() {
    arm(2, 0);
    return 1;
}
int cmd_select_color() {
    arm(0, 1);
    return 1;
}

// Leaves mode and ReturnFunc alone, so the command in progress stays armed while the centre is
// picked.
int cmd_center() {
    hook_StatusMsg(_(" [View Center] (Left Search Point / Right Mouse Point / Center Cencel)"));
    Center_set_mode = 100;
    return 1;
}

// Places points until a prompt is cancelled; a cancel at Y drops the X already typed. Each point
// has its own undo step, so one Undo does not take back the whole series.
int cmd_point() {
    for (;;) {
        double x = 0, y = 0;
        if (!ask_coordinate(_("Input the coordinates of X."), &x)) return 1;
        if (!ask_coordinate(_("Input the coordinates of Y"), &y)) return 1;
        CAD c{};
        c.Code = CAD_POINT;
        c.SX = x;
        c.SY = y;
        c.Layer = NowLayer;
        c.Style = NowStyle;
        c.Color = NowColor;
        undo_index_plus();
        cad_list_add_first_with_undo(&c, &cad_list_info);
        // The point is fetched through p_cad_list, which the add must leave on the new node; no
        // other list change may come between.
        SelectCadDraw(drawing_area, static_cast<CAD *>(p_cad_list->data), DRAW_NORMAL);
    }
}

int cmd_Undo() {
    // The starts of a line, polyline or ellipse in progress are dropped even if there is nothing
    // to undo, as they could point at an element that Undo removes.
    StartData = PolyLineStartData = EllipseStartData = nullptr;
    // Undo_Now is one past the last step in force: with three steps recorded and none undone it is
    // 4 and Undo_index is 3. At 1 nothing is left to undo.
    if (Undo_Now <= 1) return 0;
    undo_prepare();
    if (!Undo()) return 0;
    Redraw();
    if (Undo_Now == 1) undo_buttun(0);
    redo_buttun(1);
    undo_finish();
    return 1;
}

int cmd_Redo() {
    StartData = PolyLineStartData = EllipseStartData = nullptr;
    // Redo is possible while Undo_Now has not passed Undo_index: after one Undo out of three steps
    // both are 3, and Redo brings Undo_Now back to 4.
    if (Undo_Now > Undo_index) return 0;
    undo_prepare();
    if (!Redo()) return 0;
    Redraw();
    if (Undo_index + 1 == Undo_Now) redo_buttun(0);
    undo_buttun(1);
    undo_finish();
    return 1;
}

int cmd_x_dimension() {
    return start_command(start_row("cmd_x_dimension"));
}
int cmd_y_dimension() {
    return start_command(start_row("cmd_y_dimension"));
}
int cmd_p_dimension() {
    return start_command(start_row("cmd_p_dimension"));
}
int cmd_r_dimension() {
    return start_command(start_row("cmd_r_dimension"));
}
int cmd_d_dimension() {
    return start_command(start_row("cmd_d_dimension"));
}
int cmd_a_dimension() {
    return start_command(start_row("cmd_a_dimension"));
}
int cmd_pt_dimension() {
    return start_command(start_row("cmd_pt_dimension"));
}
// This row and that of cmd_at_dimension are START_TEXT, so they begin in start_text, not in
// start_dimension like the seven commands above.
int cmd_hd_dimension() {
    return start_command(start_row("cmd_hd_dimension"));
}
int cmd_at_dimension() {
    return start_command(start_row("cmd_at_dimension"));
}
// A START_FRESH row, unlike the other dimension commands: it goes through start_fresh, which
// cancels the current mode and empties the selection.
int cmd_edt_dimension() {
    return start_command(start_row("cmd_edt_dimension"));
}

int cmd_cut() {
    if (select_list_info.head == nullptr) {
        hook_MsgBox("Dravik", _("Execute after selecting a diagram."), "", "OK", nullptr, nullptr);
        return 0;
    }
    // Deleted only once the clip file holds it.
    if (WriteClipFile() != 1) return 0;
    return SelectDelete(drawing_area);
}

int cmd_copy() {
    if (select_list_info.head == nullptr) {
        hook_MsgBox("Dravik", _("Execute after selecting a diagram."), "", "OK", nullptr, nullptr);
        return 0;
    }
    return WriteClipFile();
}

// Redraws even when the read fails, then hands on the result of ReadClipFile.
int cmd_paste() {
    const int r = ReadClipFile();
    Redraw();
    return r;
}

int cmd_redraw() {
    Redraw();
    return 1;
}
