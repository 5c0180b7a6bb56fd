// Default display hooks.
#include "display/display_hooks.h"

#include "database/hooks.h"
#include "database/settings.h"
#include "display/dimension_draw.h"
#include "display/render.h"

// Holds the function pointers through which drawing code reaches the window and the editor, and
// supplies the default for selection overdraw. A null pointer means nothing is installed and has
// to be tested before a call; select_draw_hook alone starts with a real function. That function,
// display_SelectDraw, picks the drawing routine from the entry's index and can finish with a
// refresh.
UpdateHook update_hook = nullptr;
UpdateWidgetHook update_widget_hook = nullptr;
LabelHook mag_label_hook = nullptr;
LabelHook scroll_pitch_label_hook = nullptr;
SelectDrawHook select_draw_hook = display_SelectDraw;
RedisplayHook candidate_redisplay_hook = nullptr;
RedisplayHook chain_redisplay_hook = nullptr;

int display_SelectDraw(GtkWidget *w, SELECT *entry, int mode, int update) {
    if (entry == nullptr) return 0;
    int kind = entry->index;
    // A position carries no entity to draw, so it counts as success before the data pointer is
    // tested.
    if (kind == SEL_POSITION) return 1;
    if (entry->data == nullptr) {
        const char *what = kind == SEL_CAD || kind == SEL_CAD_REVERSED ? "CAD Data is NULL !"
                           : kind == SEL_DIMENSION                     ? "Dimension Data is NULL !"
                           : kind == SEL_POLYLINE                      ? "PolyLine Data is NULL !"
                           : kind == SEL_ELLIPSE                       ? "ELLIPSE Data is NULL !"
                                                                       : nullptr;
        // Null data in an entry of any other kind is passed over quietly and still returns 1.
        if (what == nullptr) return 1;
        hook_MsgBox("Dravik error", what, "SelectDraw()", "OK", nullptr, nullptr);
        return 0;
    }
    switch (kind) {
        case SEL_CAD:
        case SEL_CAD_REVERSED:
            // Over the background colour first, as the editor's CadDraw.
            display_cad_draw(w, static_cast<CAD *>(entry->data), DRAW_ERASE);
            display_cad_draw(w, static_cast<CAD *>(entry->data), mode);
            break;
        case SEL_POLYLINE:
            PolyLineDraw(w, static_cast<POLYLINE *>(entry->data), mode);
            break;
        case SEL_ELLIPSE:
            EllipseDraw(w, static_cast<ELLIPSE *>(entry->data), mode);
            break;
        case SEL_DIMENSION: {
            DIMENSION *d = static_cast<DIMENSION *>(entry->data);
            // The range test comes first, so a bad layer number never indexes the Layer array. A
            // hidden layer skips the drawing but not the refresh below.
            if (d->Layer >= 0 && d->Layer < LAYER_NUM && Layer[d->Layer].display == 1)
                DimensionDraw(w, d, mode);
            break;
        }
        default:
            break;
    }
    if (update == 1) UpDate();
    return 1;
}

// These values must stay equal to the initialisers above, or a reset would differ from a fresh
// start.
void display_hooks_reset() {
    update_hook = nullptr;
    update_widget_hook = nullptr;
    mag_label_hook = nullptr;
    scroll_pitch_label_hook = nullptr;
    select_draw_hook = display_SelectDraw;
    candidate_redisplay_hook = nullptr;
    chain_redisplay_hook = nullptr;
}
