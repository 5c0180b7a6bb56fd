// The mouse interaction state machine: press, motion and release routing,
// the idle mode, the view centre, the readouts and the rubber rectangle.
#include <cmath>
#include <map>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/gtk/drawing_area.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/interaction/dimension_preview.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"

// Selects the press handler through the mode table. Value 310 turns a left drag into the rubber
// rectangle, and 0 is idle, where a left drag and a release do nothing further. The states tested
// in override_state() come before it: while one holds, mode is not consulted.
int mode = 0;
RETURN_FUNC ReturnFunc = nullptr;
RETURN_FUNC KeepReturnFunc = nullptr;
RETURN_FUNC OnlyOneKeepReturnFunc = nullptr;
// Bit mask of PICK_ kinds. The left-button view centring, TanTenLook and SqSelect read it
// directly, whereas MouseSelect takes its mask as an argument.
int DcObj = 0xF;
int OnlyOne_mode = 0;
CAD OnlyOneCAD[13];
int OnlyOneEntry = 0;
int OnlyOneIndex = 0;
int Chain2_OnlyOne_mode = 0;
int Center_set_mode = 0;
int SelectChainFrag = 0;
int SelectColorFrag = 0;
CAD_LIST *OP_SelectList = nullptr;
// The pick waiting for the button release; index 0 means none. MouseSelect fills it,
// Dravik_MouseUp confirms or drops it and then resets it, and BrinkEnd reads it when the blink
// ends.
SELECT mouse_select_frag = {0, 0, 0, nullptr};
// Set to 0 when MouseSelect starts and to 1 when a release confirms the pick. BrinkEnd chooses the
// final colour from it, so the blink may end before or after the release.
int Already = 0;
int CopyFrag = 0;
PICPOINT PicPoint = {};
DIMENSION Dim_now;
DIMENSION Dim_old;
// While this is 1 in mode 310, a left drag moves the free corner and the overlay is painted; the
// release sets it back to 0.
int RectStart = 0;
// Back-surface pixels, not window positions: rect_window_corners subtracts AreaWidth and
// AreaHeight before anything is painted.
int StartX = 0, StartY = 0, MoveX = 0, MoveY = 0, EndX = 0, EndY = 0;
int outside_process_on = 0;

namespace {

struct ModeRow {
    MOUSE_MODE_FUNC press;
    MOUSE_MODE_FUNC ops_press;  // tool-script variant, null when the mode has none
};

std::map<int, ModeRow> &mode_table() {
    // Built on the first call, so mouse_mode_register also works from static initialisers in other
    // files, whatever order they run in.
    static std::map<int, ModeRow> table = {{0, {MouseMode_Non, nullptr}}};
    return table;
}

bool override_state() {
    return Center_set_mode == 100 || OnlyOne_mode == 210 || Chain2_OnlyOne_mode == 211;
}

int call_return(GtkWidget *w, int event, int x, int y) {
    return ReturnFunc != nullptr ? ReturnFunc(w, event, x, y) : 0;
}

// Window positions of the rubber rectangle's corners.
void rect_window_corners(double *x0, double *y0, double *x1, double *y1) {
    *x0 = StartX - dravik_system.AreaWidth;
    *y0 = StartY - dravik_system.AreaHeight;
    *x1 = MoveX - dravik_system.AreaWidth;
    *y1 = MoveY - dravik_system.AreaHeight;
}

void queue_redisplay(GtkWidget *w) {
    if (w != nullptr && GTK_IS_WIDGET(w)) gtk_widget_queue_draw(w);
}

}  // namespace

void mouse_mode_register(int m, MOUSE_MODE_FUNC press, MOUSE_MODE_FUNC ops_press) {
    // A null press handler unregisters the mode; Dravik_MouseDown then returns 0 for it.
    if (press == nullptr) {
        mode_table().erase(m);
        return;
    }
    mode_table()[m] = ModeRow{press, ops_press};
}

MOUSE_MODE_FUNC mouse_mode_handler(int m) {
    auto it = mode_table().find(m);
    if (it == mode_table().end()) return nullptr;
    const ModeRow &row = it->second;
    if (row.ops_press == nullptr) return row.press;
    // The select modes: their tool-script variant while a script runs, none
    // for any other script state.
    if (outside_process_on == 0) return row.press;
    if (outside_process_on == 1) return row.ops_press;
    return nullptr;
}

// ---- press ------------------------------------------------------------------

int Dravik_MouseDown(GtkWidget *w, int button, int modifier, int x, int y) {
    // Checked before the override states, so a press with a modifier cannot answer a choice or set
    // the centre either.
    if (modifier != 0) return 0;
    // Only the centre handler gets world coordinates; the other handlers are passed raw pixels and
    // convert for themselves.
    if (Center_set_mode == 100) return MouseMode_Center(w, button, ToViewX(x), ToViewY(y));
    if (OnlyOne_mode == 210) {
        // This branch reports the press as handled whatever MouseMode_OnlyOne returns, even for a
        // button that has no answer.
        MouseRet_OnlyOne(w, button, x, y);
        MouseMode_OnlyOne(w, button, x, y);
        UpDate();
        return 1;
    }
    if (Chain2_OnlyOne_mode == 211) return MouseMode_ChainOne(w, button, x, y);
    MOUSE_MODE_FUNC press = mouse_mode_handler(mode);
    if (press == nullptr) return 0;
    return press(w, button, x, y);
}

// ---- release ----------------------------------------------------------------

int Dravik_MouseUp(GtkWidget *w, int button, int, int x, int y) {
    if (button != MOUSE_LEFT || override_state()) return 0;
    if (mode == 310) {
        if (RectStart != 1) return 0;
        MoveX = EndX = x;
        MoveY = EndY = y;
        RectStart = 0;
        queue_redisplay(w);  // the overlay is painted no more
        // SqSelect sorts the corners itself, so the drag may run in any direction.
        SqSelect(w, ToViewX(StartX), ToViewY(StartY), ToViewX(EndX), ToViewY(EndY));
        call_return(w, 1, x, y);
        return 1;
    }
    if (mode == 0) return 0;
    const double rx = sg(ToViewX(x), 3), ry = sg(ToViewY(y), 3);
    // The release confirms the pick only if it lies within DC of the press on each axis
    // separately. With DC 2, an offset of (1.5, 1.5) confirms and (3, 0) drops the pick.
    if (mouse_select_frag.index != 0 && std::fabs(mouse_select_frag.x - rx) < DC &&
        std::fabs(mouse_select_frag.y - ry) < DC) {
        Already = 1;
        select_list_add_last(&mouse_select_frag);
        if (select_list_info.tail != nullptr)
            SelectDraw(w, static_cast<SELECT *>(select_list_info.tail->data), DRAW_SELECTED, 1);
        call_return(w, 1, x, y);
    } else {
        // The callback runs before the pending pick is reset, so it can still read it. It is also
        // called when nothing was pending.
        call_return(w, 1, x, y);
        SelectDraw(w, &mouse_select_frag, DRAW_NORMAL, 1);
    }
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    return 1;
}

// ---- motion -------------------------------------------------------------------

std::string mouse_readout_text(const char *axis, double v) {
    // The digits before the decimal point decide how many follow, six in total: 123.4 has three,
    // so it gets three decimals; from 100000 up there are none. The sign does not count.
    const double t = std::trunc(std::fabs(v));
    int digits = 6;
    if (t < 10)
        digits = 1;
    else if (t < 100)
        digits = 2;
    else if (t < 1000)
        digits = 3;
    else if (t < 10000)
        digits = 4;
    else if (t < 100000)
        digits = 5;
    const int decimals = digits <= 5 ? 6 - digits : 0;
    char num[FLOAT_OUT_SIZE];
    FloatOut_n(num, v, decimals, 0);
    std::string s = axis;
    const int len = static_cast<int>(std::string(num).size());
    // Pads the number to ten characters so that it stays right-aligned as it changes; a longer one
    // is not cut.
    if (len < 10) s.append(10 - len, ' ');
    s += num;
    return s;
}

int Dravik_MouseMove(GtkWidget *w, int button, int, int x, int y) {
    StatusMsg_MouseX(mouse_readout_text("X", ToViewX(x)).c_str());
    StatusMsg_MouseY(mouse_readout_text("Y", ToViewY(y)).c_str());
    // The readouts above are updated in the override states too; only the drag and the dimension
    // preview are held back.
    if (override_state()) return 1;
    if (button == MOUSE_LEFT) {
        if (mode == 0) return 1;
        if (mode == 310 && RectStart == 1) {
            MoveX = x;
            MoveY = y;
            queue_redisplay(w);
        }
    }
    dimension_preview(w, x, y);
    return 1;
}

void rubber_rect_overlay(GtkWidget *, cairo_t *cr) {
    if (mode != 310 || RectStart != 1 || cr == nullptr) return;
    double x0, y0, x1, y1;
    rect_window_corners(&x0, &y0, &x1, &y1);
    auto rgb = [cr](int c) {
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 1, green about 0.5 and blue 0.
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                             (c & 0xFF) / 255.0);
    };
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Four lines through pixel centres.
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
        cairo_line_to(cr, x1 + 0.5, y0 + 0.5);
        cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x0 + 0.5, y1 + 0.5);
        cairo_close_path(cr);
    };
    // Line style 2 as PenSet_with_back draws it: gaps in the background
    // colour, dashes in the dimension colour.
    path();
    rgb(dravik_color.BackColor);
    // Clears any dash pattern, so the background line is solid and shows through the gaps of the
    // dashes drawn over it.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    // cairo_stroke consumes the path, so it has to be built again for the second stroke.
    path();
    rgb(dravik_color.DimensionColor);
    static const double dash[] = {6, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
}

// ---- idle ---------------------------------------------------------------------

int MouseMode_Non(GtkWidget *w, int button, int x, int y) {
    if (button == MOUSE_LEFT || button == MOUSE_RIGHT || button == MOUSE_MIDDLE)
        return call_return(w, button, x, y);
    return 0;
}

int MouseRet_Non(GtkWidget *, int, int, int) {
    hook_StatusMsg(_("Select a command."));
    return 1;
}

// ---- view centre ----------------------------------------------------------------

int MouseMode_Center(GtkWidget *w, int button, double x, double y) {
    switch (button) {
        case MOUSE_LEFT:
            diag_printf("Left Button\n");
            return MouseRet_CenterL(w, x, y);
        case MOUSE_RIGHT:
            diag_printf("Right Button\n");
            return MouseRet_CenterR(w, x, y);
        case MOUSE_MIDDLE:
            diag_printf("Mid Button\n");
            // The middle button leaves the centre mode without moving the view, but still notifies
            // ReturnFunc as a finished centring does.
            Center_set_mode = 0;
            call_return(w, 1, 0, 0);
            return 1;
        default:
            return 0;
    }
}

namespace {
// The view centred on (x, y): the world window is recomputed and repainted.
void center_view(double x, double y) {
    MagX = x;
    MagY = y;
    SetMag(Mag);
}
}  // namespace

int MouseRet_CenterL(GtkWidget *w, double x, double y) {
    // Without PICK_POINT in DcObj, or with no point under the pointer, the mode stays on and the
    // user can press again.
    if (!(DcObj & PICK_POINT)) return 0;
    CAD *c = TenLook(x, y);
    if (c == nullptr) return 0;
    center_view(c->SX, c->SY);
    // Cleared before the callback, so a callback that starts the centre mode again is not undone.
    Center_set_mode = 0;
    call_return(w, 1, 0, 0);
    return 1;
}

int MouseRet_CenterR(GtkWidget *w, double x, double y) {
    center_view(x, y);
    Center_set_mode = 0;
    call_return(w, 1, 0, 0);
    return 1;
}

// ---- choices --------------------------------------------------------------------

namespace {
int answer_of(int button) {
    switch (button) {
        case MOUSE_LEFT:
            return 1;
        case MOUSE_RIGHT:
            return 2;
        case MOUSE_MIDDLE:
            return 0;
        default:
            // Not 0, because 0 is the middle button's valid answer; the callers ignore negative
            // values.
            return -1;
    }
}
}  // namespace

int MouseMode_OnlyOne(GtkWidget *, int button, int, int) {
    const int a = answer_of(button);
    if (a < 0) return 0;
    return OnlyOne(a);
}

int MouseMode_ChainOne(GtkWidget *, int button, int, int) {
    const int a = answer_of(button);
    if (a < 0) return 0;
    return SelectChain2_OnlyOne(a);
}

// ---- selection --------------------------------------------------------------------

int select_last_cansel() {
    CAD_LIST *last = select_list_info.tail;
    if (last == nullptr) return 0;
    // Redrawn before the entry is freed, because the drawing reads the entry's data.
    SelectDraw(drawing_area, static_cast<SELECT *>(last->data), DRAW_NORMAL, 1);
    select_list_free(last);
    return 1;
}
