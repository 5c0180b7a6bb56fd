/*
 * Redraws the dimension being placed each time it is called with a pointer position. The mode
 * chooses the layout function, the number of selected entries it needs and the slot of PicPoint
 * that follows the pointer. The previous preview in Dim_old is erased, Dim_now is laid out and
 * drawn, and then becomes the next Dim_old.
 */
#include "editor/interaction/dimension_preview.h"

#include <cmath>
#include <cstdlib>

#include "database/lists.h"
#include "database/settings.h"
#include "display/dimension_draw.h"
#include "display/view.h"
#include "editor/interaction/state.h"
#include "geometry/dimension.h"

namespace {

// Pitch times the quotient truncated towards zero, when grid snap is on; a
// pitch of 0 or one that is not finite keeps the value.
double grid(double v) {
    if (!(dravik_system.SnapFlag & SNAP_GRID)) return v;
    const double pitch = dravik_system.GridPitch;
    if (!std::isfinite(pitch) || pitch == 0) return v;
    // Truncation goes towards zero: with a pitch of 5, 12.7 becomes 10 and -12.7 becomes -10.
    const double r = pitch * std::trunc(v / pitch);
    return std::isfinite(r) ? r : v;
}

}  // namespace

int dimension_preview(GtkWidget *w, int x, int y) {
    const int n = select_list_num();
    int (*calc)(DIMENSION *, PICPOINT) = nullptr;
    int point = 0;  // the point of PicPoint the pointer goes to, 0 none
    switch (mode) {
        case 510:
        case 520:
        case 530:
            if (n != 2) return 0;
            calc = mode == 510 ? Dimension_X_Culc
                               : mode == 520 ? Dimension_Y_Culc : Dimension_P_Culc;
            point = 3;
            break;
        case 540:
        case 550:
        case 570:
            if (n != 1) return 0;
            calc = mode == 540 ? Dimension_R_Culc
                               : mode == 550 ? Dimension_D_Culc : Dimension_PT_Culc;
            point = 2;
            break;
        case 560:
            if (n != 3) return 0;
            calc = Dimension_A_Culc;
            point = 4;
            break;
        case 580:
            if (n < 1) return 0;
            calc = Dimension_HD_Culc;
            // One entry puts the pointer in slot 2 and two put it in slot 3; with three or more,
            // PicPoint is used unchanged.
            point = n == 1 ? 2 : n == 2 ? 3 : 0;
            break;
        case 590:
            break;
        default:
            return 0;
    }
    // The type follows from the mode, so mode 560 gives 60.
    Dim_now.Type = mode - 500;
    // Erasing comes before Dim_now's strokes are freed below, since Dim_old was assigned from it
    // and may hold the same pointer. An empty text means there is nothing to erase.
    if (Dim_old.Text[0] != '\0') DimensionDraw(w, &Dim_old, DRAW_ERASE);
    const double wx = grid(ToViewX(x)), wy = grid(ToViewY(y));
    if (mode == 590) {
        Dim_now.SearchPointX = wx;
        Dim_now.SearchPointY = wy;
        // Laid out again where it is drawn.
        std::free(Dim_now.Stroke);
        Dim_now.Stroke = nullptr;
        Dim_now.StrokeNum = 0;
    } else {
        if (point != 0) {
            PicPoint.x[point] = wx;
            PicPoint.y[point] = wy;
        }
        calc(&Dim_now, PicPoint);
    }
    DimensionDraw(w, &Dim_now, DRAW_NORMAL);
    Dim_old = Dim_now;
    UpDate();
    return 1;
}
