// Single entities and selection entries drawn in a draw mode.
#include "editor/interaction/select_draw.h"

#include "database/hooks.h"
#include "display/display_hooks.h"
#include "display/render.h"

// The null test comes before both draws, so a missing record leaves the drawing as it was and
// skips the refresh.
int CadDraw(GtkWidget *w, CAD *c, int mode, int update) {
    if (c == nullptr) {
        hook_MsgBox("Dravik error", "CAD Data is NULL !", "SelectCadDraw error", "OK", nullptr,
                    nullptr);
        return 0;
    }
    display_cad_draw(w, c, DRAW_ERASE);
    display_cad_draw(w, c, mode);
    if (update == 1) UpDate();
    return 1;
}

// Refreshes on each call; for many entities CadDraw with update 0 and one UpDate at the end does
// less work.
int SelectCadDraw(GtkWidget *w, CAD *c, int mode) {
    return CadDraw(w, c, mode, 1);
}

int SelectDraw(GtkWidget *w, SELECT *entry, int mode, int update) {
    return display_SelectDraw(w, entry, mode, update);
}
