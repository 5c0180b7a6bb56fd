// The parallel, rotate, mirror and part-insert commands, and the scaling and
// grid-copy starters.
#include "editor/commands/move.h"

#include <cmath>

#include "database/charset.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/commands/start.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/move_dialogs.h"
#include "editor/dialogs/typed_number.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/select_edit.h"
#include "editor/main_window.h"
#include "exchange/dvk.h"
#include "exchange/dxf.h"

// Runs the interactive side of moving, rotating, mirroring, scaling and copying the selection, and
// of inserting a part file. A starter sets up a command; its MouseMode function then turns button
// presses into picks, and its MouseRet function reads the number of selection entries to know
// which step has been reached. CopyFrag is the count before the command's own picks, so those are
// entries CopyFrag + 1 and up. They must leave the selection before a Copy driver runs, since the
// drivers transform every entity entry. Afterwards control goes back to the select command.
// PartsFile carries the chosen part from cmd_parts_in to the later pick.
char PartsFile[256] = "NoName.dvk";

namespace {

// The select command takes over: its prompt with the event given.
int to_select(GtkWidget *w, int event, int x, int y) {
    // The globals are switched before MouseRet_Select is called, so it already runs with the
    // select command in charge.
    ReturnFunc = MouseRet_Select;
    DcObj = 0xF;
    mode = 300;
    MouseRet_Select(w, event, x, y);
    return 1;
}

// The CAD record of selection entry n (from 1), or null.
CAD *picked_cad(int n) {
    CAD_LIST *node = select_search_num(n);
    if (node == nullptr) return nullptr;
    SELECT *s = static_cast<SELECT *>(node->data);
    // What data points to depends on index, so the index is checked before the cast; a position or
    // dimension entry gives null.
    if (s == nullptr || (s->index != SEL_CAD && s->index != SEL_CAD_REVERSED)) return nullptr;
    return static_cast<CAD *>(s->data);
}

// Accepts null, so a result of picked_cad can be passed on unchecked.
void draw_normal(GtkWidget *w, CAD *c) {
    if (c != nullptr) SelectCadDraw(w, c, DRAW_NORMAL);
}

// Removes the newest entry without drawing; callers redraw the picked entity first, while they
// still hold its record.
void drop_last_pick() {
    select_list_free(select_list_info.tail);
}

int have_selection() {
    if (select_list_info.head != nullptr) return 1;
    hook_MsgBox("Dravik", _("Execute after selecting a diagram."), "", "OK", nullptr, nullptr);
    return 0;
}

// Starters that act through a dialog end in the select mode with the
// result selected.
void select_mode_first_call() {
    // Does the same as to_select for callers that have no mouse event: event 1 at (0, 0) on the
    // drawing area.
    ReturnFunc = MouseRet_Select;
    DcObj = 0xF;
    mode = 300;
    ReturnFunc(drawing_area, 1, 0, 0);
}

// The mode box of the mirror: 1 or 2, or 0 for CANCEL.
int ask_mirror_mode() {
    for (;;) {
        char text[256] = "";
        if (InputBox(_("Mirror mode setting"), _("1 : Move"), _("2 : Copy"), text) != 1) return 0;
        int v = 0;
        // Only a whole valid answer leaves the loop. Typing 3 or a word shows the error box and
        // asks again with an empty field.
        if (typed_int(text, &v) && (v == 1 || v == 2)) return v;
        hook_MsgBox("Dravik", "Error", _("1 or 2"), nullptr, nullptr, "OK");
    }
}

}  // namespace

// ---- starters ------------------------------------------------------------------

int cmd_mirr() {
    // The row is chosen by this string, so it has to stay in step with the start table if the
    // function is renamed.
    return start_command(start_row("cmd_mirr"));
}

int cmd_parallel_copy() {
    return start_command(start_row("cmd_parallel_copy"));
}

int cmd_turn() {
    return start_command(start_row("cmd_turn"));
}

// Only chooses the file and arms the pick; the part itself is read in MouseRet_PartsRead once the
// insertion point is known.
int cmd_parts_in() {
    gchar *proposed = g_strdup_printf("%s/NoName.dxf", dravik_user.CurrentPath);
    if (path_copy(PartsFile, sizeof PartsFile, proposed) == 0)
        path_copy(PartsFile, sizeof PartsFile, "NoName.dxf");
    g_free(proposed);
    // PartsFile already holds the proposed name here, so leaving at this point does not bring back
    // an earlier choice.
    if (read_file_name_get(PartsFile) != 1) return 0;
    const FILE_KIND kind = file_kind(PartsFile);
    // An IGES name is a known kind but is refused too, because MouseRet_PartsRead has readers for
    // DVK and DXF only.
    if (kind != FILE_KIND_DVK && kind != FILE_KIND_DXF) return 0;
    SelectCancel(drawing_area);
    ReturnFunc = MouseRet_PartsRead;
    hook_StatusMsg(_(" [Part Insert] Select Starting Point"));
    mode = 110;
    // The selection must be empty before the first call: with a count of 0, MouseRet_PartsRead
    // shows its prompt and returns without placing anything.
    select_list_all_free();
    ReturnFunc(drawing_area, 1, 0, 0);
    return 1;
}

int cmd_scaling() {
    if (!have_selection()) return 0;
    hook_StatusMsg(_("Scaling Setting"));
    SCALING_SET rec{};
    rec.center_x = rec.center_y = 0;
    // A factor of 1 keeps all sizes, so the dialog starts from a neutral value.
    rec.k = 1.0;
    rec.parent = MainWindow;
    ScalingDialog(&rec);
    CopyScaling(rec.center_x, rec.center_y, rec.k);
    select_mode_first_call();
    return 1;
}

int cmd_grid_copy() {
    if (!have_selection()) return 0;
    hook_StatusMsg(_("Procession Copy Setting"));
    GRID_COPY_SET rec{};
    // A grid of 1 by 1 is just the selection itself, so these starting values add no copy.
    rec.times_x = rec.times_y = 1;
    rec.parent = MainWindow;
    GridCopyDialog(&rec);
    CopyKousi(rec.pitch_x, rec.pitch_y, rec.times_x, rec.times_y);
    select_mode_first_call();
    return 1;
}

// ---- parallel ------------------------------------------------------------------

int MouseMode_Parallel(GtkWidget *w, int button, int x, int y) {
    if (button == 1) {
        MouseSelect(w, ToViewX(x), ToViewY(y), PICK_POINT, 1);
    } else if (button == 2 && select_list_num() == CopyFrag) {
        hook_StatusMsg(_(" [Parallel] Move/Copy Setting Dialog"));
        COPY_SET rec{};
        // A count of 1 means a move to CopyPara; 2 or more means copies.
        rec.times = 1;
        rec.parent = MainWindow;
        CopyDialog(&rec);
        CopyPara(rec.pitch_x, rec.pitch_y, rec.times);
        to_select(w, 2, x, y);
    }
    return 0;
}

// Goes by the count: CopyFrag asks for the start, one more shows the next prompt, and two more
// measures the shift and runs the driver.
int MouseRet_Parallel(GtkWidget *w, int event, int x, int y) {
    if (event != 1) return 0;
    const int n = select_list_num();
    if (n == CopyFrag) {
        hook_StatusMsg(_(" [Parallel] Left:Start point / Right:Show setting dialog."));
        return 1;
    }
    if (n == CopyFrag + 1) {
        hook_StatusMsg(_(" [Parallel] Start point"));
        return 1;
    }
    if (n != CopyFrag + 2) return 0;
    CAD *start = picked_cad(CopyFrag + 1), *end = picked_cad(CopyFrag + 2);
    draw_normal(w, start);
    draw_normal(w, end);
    COPY_SET rec{};
    if (start != nullptr && end != nullptr) {
        // The shift is end minus start: from (10, 5) to (40, 25) gives pitches 30 and 20. If
        // either pick is not a CAD record, both stay 0.
        rec.pitch_x = end->SX - start->SX;
        rec.pitch_y = end->SY - start->SY;
    }
    rec.times = 1;
    rec.parent = MainWindow;
    // Drops the end, then the start, so that CopyPara does not move the two reference points along
    // with the selection.
    drop_last_pick();
    drop_last_pick();
    CopyDialog(&rec);
    CopyPara(rec.pitch_x, rec.pitch_y, rec.times);
    to_select(w, 1, x, y);
    return 1;
}

// ---- rotate --------------------------------------------------------------------

int MouseMode_Turn(GtkWidget *w, int button, int x, int y) {
    if (button == 1) {
        MouseSelect(w, ToViewX(x), ToViewY(y), PICK_POINT, 1);
    } else if (button == 2 && select_list_num() == CopyFrag) {
        hook_StatusMsg(_(" [Rotate] Move/Copy Setting Dialog"));
        TURN_DATA rec{};
        rec.times = 1;
        rec.parent = MainWindow;
        TurnDialog(&rec);
        CopyRoll(rec.center_x, rec.center_y, rec.angle, rec.times);
        to_select(w, 2, x, y);
    }
    return 0;
}

// Needs one pick, the centre; the angle and the count come from the dialog.
int MouseRet_Turn(GtkWidget *w, int event, int x, int y) {
    if (event != 1) return 0;
    const int n = select_list_num();
    if (n == CopyFrag) {
        hook_StatusMsg(_(" [Rotate] Left:Rotate center point / Right:Show setting dialog."));
        return 0;
    }
    if (n != CopyFrag + 1) return 0;
    CAD *center = picked_cad(CopyFrag + 1);
    draw_normal(w, center);
    TURN_DATA rec{};
    if (center != nullptr) {
        // The centre is copied into rec before its entry is dropped; without a CAD record it stays
        // at (0, 0).
        rec.center_x = center->SX;
        rec.center_y = center->SY;
    }
    rec.times = 1;
    rec.parent = MainWindow;
    drop_last_pick();
    TurnDialog(&rec);
    CopyRoll(rec.center_x, rec.center_y, rec.angle, rec.times);
    to_select(w, 1, x, y);
    return 0;
}

// ---- mirror ----------------------------------------------------------------------

int MouseMode_Mirror(GtkWidget *w, int button, int x, int y) {
    if (button == 1) MouseSelect(w, ToViewX(x), ToViewY(y), PICK_LINE, 1);
    return 0;
}

// Needs one line as the axis, then asks for move or copy; a cancelled question changes no entity.
int MouseRet_Mirror(GtkWidget *w, int event, int x, int y) {
    if (event != 1) return 0;
    const int n = select_list_num();
    const char *prompt = _(" [Mirror] Mirror axis line");
    if (n == CopyFrag) {
        hook_StatusMsg(prompt);
        return 0;
    }
    if (n != CopyFrag + 1) return 0;
    CAD *axis = picked_cad(CopyFrag + 1);
    // An axis without a direction mirrors nothing: the pick is taken back.
    if (axis == nullptr ||
        !(std::hypot(axis->EX - axis->SX, axis->EY - axis->SY) >= std::pow(10.0, -compa_digits))) {
        // The test is written as a negated >=, so a length that is not a number lands here as
        // well. With compa_digits at 5, the shortest accepted axis is 0.00001.
        select_last_cansel();
        hook_StatusMsg(prompt);
        return 0;
    }
    const int how = ask_mirror_mode();
    if (how == 0) {
        select_last_cansel();
        to_select(w, 1, x, y);
        return 0;
    }
    draw_normal(w, axis);
    // The ends are taken as values so that CopyMirr no longer depends on the pick, which must go
    // or the axis would be mirrored as well.
    const double sx = axis->SX, sy = axis->SY, ex = axis->EX, ey = axis->EY;
    drop_last_pick();
    CopyMirr(sx, sy, ex, ey, how);
    to_select(w, 1, x, y);
    return 0;
}

// ---- part insert -------------------------------------------------------------------

int MouseMode_PartsRead(GtkWidget *w, int button, int x, int y) {
    // Left takes an existing point, right a free position; MouseRet_PartsRead accepts either form.
    if (button == 1)
        MouseSelect(w, ToViewX(x), ToViewY(y), PICK_POINT, 0);
    else if (button == 2)
        MouseSelect(w, ToViewX(x), ToViewY(y), PICK_FREE_POINT, 0);
    return 0;
}

int MouseRet_PartsRead(GtkWidget *w, int event, int x, int y) {
    hook_StatusMsg(_(" [Part Insert] Read point"));
    // This also guards the use of head below, which needs an entry to exist.
    if (select_list_num() != 1) return 0;
    const SELECT *s = static_cast<const SELECT *>(select_list_info.head->data);
    // A separate flag is needed because (0, 0) is a valid insertion point.
    bool place = false;
    double px = 0, py = 0;
    if (s->index == SEL_POSITION) {
        px = s->x;
        py = s->y;
        place = true;
    } else if (s->index == SEL_CAD && s->data != nullptr &&
               static_cast<const CAD *>(s->data)->Code == CAD_POINT) {
        px = static_cast<const CAD *>(s->data)->SX;
        py = static_cast<const CAD *>(s->data)->SY;
        place = true;
    }
    if (place) {
        switch (file_kind(PartsFile)) {
            case FILE_KIND_DVK:
                ReadPartsFileNameGet(PartsFile, px, py);
                break;
            case FILE_KIND_DXF:
                DxfFileOpen(PartsFile, px, py);
                break;
            default:
                break;
        }
    }
    // Reached whether or not a part was placed: the pick is dropped, the select command takes
    // over, and the redraw comes last to show the final state.
    SelectCancel(w);
    to_select(w, event, x, y);
    Redraw();
    return 0;
}

void move_install() {
    // The number 110 must match the mode that cmd_parts_in sets.
    mouse_mode_register(110, MouseMode_PartsRead);
    mouse_mode_register(330, MouseMode_Mirror);
    mouse_mode_register(340, MouseMode_Parallel);
    mouse_mode_register(350, MouseMode_Turn);
}
