// The CAM profile command: the start element of the selected contour, the
// cutting direction, the NC conditions and the NC program.
#include <cstring>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/gtk/drawing_area.h"
#include "display/view.h"
#include "editor/commands/curve.h"
#include "editor/dialogs/cam_set_dialog.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/select_edit.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "exchange/cam.h"

// Cutting direction for the arrow and for CamDataRead: 2 runs a line from its start to its end, 4
// from its end to its start. It goes back to 2 with each newly picked start element.
int CamDirection = 2;

namespace {

// Reads the last entry of the selection, so it gives the start element only while the start pick
// is still at the tail. An empty list or an entry of another kind gives nullptr.
CAD *start_element() {
    if (select_list_info.tail == nullptr) return nullptr;
    const SELECT *s = static_cast<const SELECT *>(select_list_info.tail->data);
    if (s->index != SEL_CAD && s->index != SEL_CAD_REVERSED) return nullptr;
    return static_cast<CAD *>(s->data);
}

// Drawing again in the background colour removes the arrow, which works only with the direction it
// was drawn in. Callers therefore erase before they change CamDirection.
void arrow(const CAD *c, int direction, int color) {
    if (c == nullptr) return;
    if (c->Code == CAD_LINE) {
        if (direction == 2)
            SelectChain2_S_Bow(c->SX, c->SY, c->EX, c->EY, color);
        else
            SelectChain2_S_Bow(c->EX, c->EY, c->SX, c->SY, color);
    } else if (c->Code == CAD_ARC) {
        SelectChain2_ArcBow(c->CX, c->CY, c->R, c->SX, c->SY, c->EX, c->EY, color, direction);
    }
}

// The start pick dropped, the element shown selected again.
void drop_start(CAD *c) {
    select_last_cansel();
    if (c != nullptr) SelectCadDraw(drawing_area, c, DRAW_SELECTED);
    UpDate();
}

void back_to_select() {
    CamDirection = 2;
    ReturnFunc = MouseRet_Select;
    DcObj = 0x10F;
    mode = 300;
    MouseRet_Select(drawing_area, 1, 0, 0);
}

void run_cam(CAD *c) {
    arrow(c, CamDirection, dravik_color.BackColor);
    // The extra start pick goes first, so that the search below can only find the element's entry
    // in the contour itself.
    drop_start(c);
    // The contour begins with the start element.
    CAD_LIST *own = select_search_cad(c);
    // Only the records are swapped, the list links stay: with C as start, A B C D becomes C B A D.
    // The order in between is not rotated.
    if (own != nullptr && own != select_list_info.head) {
        SELECT t = *static_cast<SELECT *>(own->data);
        *static_cast<SELECT *>(own->data) = *static_cast<SELECT *>(select_list_info.head->data);
        *static_cast<SELECT *>(select_list_info.head->data) = t;
    }
    CAM_DIALOG dlg;
    dlg.AbsInc = dravik_cam.AbsInc;
    dlg.Modal = dravik_cam.Modal;
    dlg.RIJ = dravik_cam.RIJ;
    dlg.Heel = dravik_cam.Heel;
    dlg.result = 0;
    dlg.StartCode = nullptr;
    dlg.EndCode = nullptr;
    dlg.parent = MainWindow;
    CamSetDialog(&dlg);
    // With the start pick already dropped the count is CopyFrag again, so this call shows the
    // start point prompt and the user can pick anew.
    if (dlg.result == 0) {
        g_free(dlg.StartCode);
        g_free(dlg.EndCode);
        MouseRet_CamProfile(drawing_area, 0, 0, 0);
        return;
    }
    CamDataRead(CamDirection);
    NC_CONDITION cond;
    cond.enabled = 1;
    cond.AbsInc = dlg.AbsInc;
    cond.Modal = dlg.Modal;
    cond.RIJ = dlg.RIJ;
    cond.Heel = dlg.Heel;
    // At most 511 bytes are taken, and they are copied before the dialog's strings are freed
    // below.
    if (dlg.StartCode != nullptr) cond.StartCode.assign(dlg.StartCode, strnlen(dlg.StartCode, 511));
    if (dlg.EndCode != nullptr) cond.EndCode.assign(dlg.EndCode, strnlen(dlg.EndCode, 511));
    g_free(dlg.StartCode);
    g_free(dlg.EndCode);
    // The NC program is written only when Hitohude succeeds; selection mode returns either way.
    if (Hitohude(drawing_area)) NcOut(cond);
    back_to_select();
}

}  // namespace

int MouseMode_CamProfile(GtkWidget *w, int button, int x, int y) {
    const int n = select_list_num();
    // CopyFrag is the selection count without the start pick. If it is 4, a left click at 4 picks
    // a start element, at 5 the buttons answer the direction question, and other counts are
    // ignored.
    if (button == MOUSE_LEFT && n == CopyFrag) {
        MouseSelect(w, ToViewX(x), ToViewY(y), PICK_LINE | PICK_ARC, 2);
        return 0;
    }
    if (n != CopyFrag + 1) return 0;
    CAD *c = start_element();
    switch (button) {
        case MOUSE_LEFT:
            run_cam(c);
            break;
        case MOUSE_RIGHT:
            arrow(c, CamDirection, dravik_color.BackColor);
            CamDirection = CamDirection == 2 ? 4 : 2;
            arrow(c, CamDirection, dravik_color.CamColor);
            UpDate();
            break;
        case MOUSE_MIDDLE:
            arrow(c, CamDirection, dravik_color.BackColor);
            CamDirection = 2;
            drop_start(c);
            back_to_select();
            break;
        default:
            break;
    }
    return 0;
}

int MouseRet_CamProfile(GtkWidget *, int event, int, int) {
    const int n = select_list_num();
    if (n == CopyFrag) {
        hook_StatusMsg(_(" [CAM] Start point"));
    } else if (n == CopyFrag + 1) {
        hook_StatusMsg(_(" [CAM] Direction [ YES/Left  NO/Right  CANCEL/Mid]"));
        // Event 1 marks a fresh pick; other events only renew the prompt and leave arrow and
        // direction alone.
        if (event == 1) {
            // A new start element cuts forward first.
            CamDirection = 2;
            arrow(start_element(), 2, dravik_color.CamColor);
            UpDate();
        }
    }
    return 0;
}

void curve_install() {
    mouse_mode_register(255, MouseMode_PolyLine);
    mouse_mode_register(900, MouseMode_CamProfile);
}
