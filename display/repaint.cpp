// Full repaint, magnification, zoom and scrolling.
#include "display/repaint.h"

#include <cmath>
#include <cstdio>

#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/dimension_draw.h"
#include "display/display_hooks.h"
#include "display/render.h"

namespace {
// The range test comes before the index, so an entity with a layer number outside 0 to LAYER_NUM -
// 1 counts as hidden instead of reading past the table. A display value other than 1 hides the
// layer too.
bool layer_shown(int layer) {
    return layer >= 0 && layer < LAYER_NUM && Layer[layer].display == 1;
}
}  // namespace

// Paints in a fixed order: background, paper frame, points, lines, arcs and circles, dimensions,
// polylines, ellipses, then the selection. Later pieces cover earlier ones. PenSet must come
// first, because the fill takes its colour from the current pen.
int Draw(GtkWidget *w) {
    PenSet(gc, 1, dravik_color.BackColor);
    display_device_fill(0, 0, 3 * dravik_system.AreaWidth, 3 * dravik_system.AreaHeight);

    if (printer.Draw_View == 0) WakuWakuDraw(w);

    for (CAD_LIST *p = cad_list_info.head; p; p = p->next) {
        CAD *c = static_cast<CAD *>(p->data);
        if (c == nullptr || !layer_shown(c->Layer)) continue;
        switch (c->Code) {
            case CAD_POINT:
                PointDraw(w, c->SX, c->SY, c->Style, c->Color);
                break;
            case CAD_LINE:
                LineDraw(w, c->SX, c->SY, c->EX, c->EY, c->Style, c->Color);
                break;
            case CAD_ARC:
                ArcDraw(w, c->CX, c->CY, c->R, c->SX, c->SY, c->EX, c->EY, c->Style, c->Color);
                break;
            case CAD_CIRCLE:
                CircleDraw(w, c->CX, c->CY, c->R, c->Style, c->Color);
                break;
            default:
                break;
        }
    }

    for (CAD_LIST *p = dimension_list_info.head; p; p = p->next) {
        DIMENSION *d = static_cast<DIMENSION *>(p->data);
        if (d && layer_shown(d->Layer)) DimensionDraw(w, d, DRAW_NORMAL);
    }

    for (CAD_LIST *p = polyline_list_info.head; p; p = p->next) {
        POLYLINE *pl = static_cast<POLYLINE *>(p->data);
        if (pl && layer_shown(pl->layer)) PolyLineDraw(w, pl, DRAW_NORMAL);
    }
    for (CAD_LIST *p = ellipse_list_info.head; p; p = p->next) {
        ELLIPSE *e = static_cast<ELLIPSE *>(p->data);
        if (e && layer_shown(e->Layer)) EllipseDraw(w, e, DRAW_NORMAL);
    }
    // Selected entities were already drawn above in their own colours; they are drawn again here,
    // after the lists, so that the selection look ends up on top.
    if (select_draw_hook)
        for (CAD_LIST *p = select_list_info.head; p; p = p->next)
            if (p->data) select_draw_hook(w, static_cast<SELECT *>(p->data), DRAW_SELECTED, 0);

    if (candidate_redisplay_hook) candidate_redisplay_hook();
    if (chain_redisplay_hook) chain_redisplay_hook();
    UpDate();
    return 1;
}

int Redraw() {
    Draw(drawing_area);
    UpDate();
    return 1;
}

namespace {
// fmt must hold exactly one %s, which receives the number as text. Without a hook the result is 1,
// as for a label that was set.
int set_label(LabelHook hook, const char *fmt, double v) {
    char num[FLOAT_OUT_SIZE];
    FloatOut(num, v, 0);
    char text[FLOAT_OUT_SIZE + 16];
    snprintf(text, sizeof text, fmt, num);
    return hook ? hook(text) : 1;
}
}  // namespace

int SetMag(double m) {
    // A NaN keeps the old magnification.
    if (std::isnan(m)) m = Mag;
    // This is the float nearest to 0.002 written as a double, so m and the float Mag agree at the
    // lower limit.
    if (m < 0.002) m = 0.0020000000949949026;
    if (m > 2000) m = 2000;
    Mag = (float)m;
    world_window_set_center(Mag, MagX, MagY, 3 * dravik_system.ScreenLength);
    // Dividing by Mag keeps the aperture the same size on the screen: a Search of 10 at Mag 4
    // gives 2.5 world units.
    DC = dravik_system.Search / Mag;
    // Scroll steps per visible width: a division between -1 and 1 counts as 1.
    double n = std::trunc(std::fabs((double)dravik_system.Splits));
    if (!(n >= 1)) n = 1;
    // With ScreenLength 400, Splits 3 and Mag 2 this is 400 / 3 / 2, rounded to 66.67 world units.
    double pitch = sg(dravik_system.ScreenLength / n / Mag, 2);
    dravik_system.ScrollPitch = (float)pitch;
    set_label(scroll_pitch_label_hook, "SP %s", dravik_system.ScrollPitch);
    Redraw();
    return set_label(mag_label_hook, "Mag %s", m);
}

int ZoomUp() {
    return SetMag(Mag * dravik_system.ZoomMag);
}

int ZoomDown() {
    return SetMag(Mag / dravik_system.ZoomMag);
}

namespace {
// Moves the view centre by one pitch and lets SetMag rebuild the window and repaint at the same
// Mag. SetMag takes the size of Splits without its sign; a negative value takes effect here and
// reverses the direction.
int scroll(double dx, double dy) {
    double p = dravik_system.ScrollPitch;
    if (dravik_system.Splits < 0) p = -p;
    MagX += dx * p;
    MagY += dy * p;
    return SetMag(Mag);
}
}  // namespace

int MoveLeft() {
    return scroll(-1, 0);
}
int MoveRight() {
    return scroll(1, 0);
}
int MoveDown() {
    return scroll(0, -1);
}
int MoveUp() {
    return scroll(0, 1);
}
