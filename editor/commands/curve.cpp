// The curve command: picked points and free positions become one polyline.
#include <cmath>
#include <cstring>
#include <string>

#include "database/i18n.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/gtk/drawing_area.h"
#include "display/render.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/commands/curve.h"
#include "editor/dialogs/culc_input.h"
#include "editor/dialogs/typed_number.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"

namespace {

// The position an entry contributes to the curve; false for one that gives
// none.
bool entry_point(const SELECT *s, double *x, double *y) {
    if (s->index == SEL_POSITION) {
        *x = s->x;
        *y = s->y;
        return true;
    }
    // A picked record gives SX, SY: the position of a point, the start of a line. Other entries,
    // and a record entry without data, leave *x and *y untouched.
    if ((s->index == SEL_CAD || s->index == SEL_CAD_REVERSED) && s->data != nullptr) {
        const CAD *c = static_cast<const CAD *>(s->data);
        *x = c->SX;
        *y = c->SY;
        return true;
    }
    return false;
}

// The kind asked in "Curve Setting": code and flags, false for an answer
// that names none.
bool curve_kind(const char *answer, int *code, int *flags) {
    double v = 0;
    // The range is checked before the value becomes an index. The cast cuts the fraction, so 2.7
    // means 2, while 4.5 is refused although it would cut to 4.
    if (!typed_real(answer, &v) || v < 0 || v > 4) return false;
    static const int codes[5] = {POLYLINE_BROKEN_LINE, POLYLINE_BROKEN_LINE, POLYLINE_SPLINE,
                                 POLYLINE_SPLINE, POLYLINE_BSPLINE};
    // Read in step with codes: answer 3 gives POLYLINE_SPLINE with POLYLINE_CLOSED, answer 4 gives
    // POLYLINE_BSPLINE with 0.
    static const int closed[5] = {0, POLYLINE_CLOSED, 0, POLYLINE_CLOSED, 0};
    *code = codes[static_cast<int>(v)];
    *flags = closed[static_cast<int>(v)];
    return true;
}

void build_curve(GtkWidget *w) {
    if (select_list_num() < 3) return;
    POLYLINE p;
    init_polyline(&p);
    int n = 0;
    for (CAD_LIST *e = select_list_info.head; e != nullptr; e = e->next) {
        VERTEX v{};
        // Entries without a position are skipped and not counted, so n stays equal to the number
        // of vertices and can serve as vertex_num.
        if (!entry_point(static_cast<SELECT *>(e->data), &v.x, &v.y)) continue;
        vertex_list_add_last(&v, &p.vertex_list_info);
        n++;
    }
    char value[FLOAT_OUT_SIZE] = "";
    if (CulcInputBox(MainWindow, _("Curve Setting"), _("0:broken line (open)  1:broken line (close)"),
                     _("2:open spline  3:close spline  4:B-spline"), value) != 1)
        return;
    int code = 0, flags = 0;
    if (!curve_kind(value, &code, &flags)) return;
    p.layer = NowLayer;
    p.code = code;
    p.style = 1;
    p.color = NowColor;
    p.split = 7;
    p.pitch = 0.05;
    p.flags = flags;
    p.vertex_num = n;
    // Comes after the last early return, so that a cancelled or unreadable answer leaves no empty
    // undo step.
    undo_index_plus();
    CAD_LIST *node = polyline_list_add_first_with_undo(&p, &polyline_list_info);
    // The record drawn is the one in the list, not the local p, which ends with this function.
    if (node != nullptr) PolyLineDraw(w, static_cast<POLYLINE *>(node->data), DRAW_NORMAL);
}

}  // namespace

int MouseMode_PolyLine(GtkWidget *w, int button, int x, int y) {
    switch (button) {
        case MOUSE_LEFT:
            MouseSelect(w, ToViewX(x), ToViewY(y), PICK_POINT, 1);
            break;
        case MOUSE_RIGHT:
            MouseSelect(w, ToViewX(x), ToViewY(y), PICK_FREE_POINT, 0);
            break;
        case MOUSE_MIDDLE:
            build_curve(w);
            // The picks are dropped even when build_curve made nothing, for instance with two
            // picks. With MouseRet_PolyLine as the handler, the empty list brings back the prompt
            // for the start point.
            select_list_all_free();
            if (ReturnFunc != nullptr) ReturnFunc(w, 4, x, y);
            break;
        default:
            break;
    }
    return 0;
}

int MouseRet_PolyLine(GtkWidget *w, int, int, int) {
    const int n = select_list_num();
    // Each branch allocates a new string, so the one g_free below fits them all. With three picks
    // the text asks for point 4 and shows S 3.
    gchar *t;
    if (n == 0)
        t = g_strdup(_(" [Polyline] Start point (End : Center Button)"));
    else if (n == 1)
        t = g_strdup_printf(_(" [Polyline] 2nd point (End : Center Button) (S %d)"), 1);
    else if (n == 2)
        t = g_strdup_printf(_(" [Polyline] 3rd point (End : Center Button) (S %d)"), 2);
    else
        t = g_strdup_printf(_(" [Polyline] %d point (End : Center Button) (S %d)"), n + 1, n);
    hook_StatusMsg(t);
    g_free(t);
    // The tail of the list is read next, and an empty list has none.
    if (n == 0) return 0;
    // The last pick marked, the segment to it shown as a preview.
    const SELECT *last = static_cast<const SELECT *>(select_list_info.tail->data);
    double lx = 0, ly = 0;
    if (!entry_point(last, &lx, &ly)) return 0;
    // A free position has no record to highlight, so a marker is drawn in its place.
    if (last->index == SEL_POSITION)
        PointDraw(w, lx, ly, 1, 0x0000FF);
    else
        SelectCadDraw(w, static_cast<CAD *>(last->data), DRAW_SELECTED);
    if (n >= 2) {
        // Walks from the head to the entry before the tail. Two or more picks guarantee that head
        // and tail differ; with a single pick the loop would run past the end.
        CAD_LIST *prev = select_list_info.head;
        while (prev->next != select_list_info.tail) prev = prev->next;
        double px = 0, py = 0;
        if (entry_point(static_cast<const SELECT *>(prev->data), &px, &py))
            LineDraw(w, px, py, lx, ly, 1, NowColor);
    }
    UpDate();
    return 0;
}
