/*
 * Turns GTK size, draw, button, motion and wheel signals into display calls and editor hooks. The
 * pointer handlers add one tile to the window position, which gives a back-surface pixel, reduce
 * the state mask to one modifier code and pass both to MouseEvent. MouseEvent shows middle-button
 * events to Pan first and then calls the installed hooks. Pan shares pan_shift_x and pan_shift_y
 * with expose_event, which slides the finished back surface during a drag; the view centre moves
 * on release. create_drawing_area connects the signals and installs the redisplay hooks, so it has
 * to run first.
 */
#include "display/gtk/drawing_area.h"

#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/repaint.h"

MouseHook mouse_down_hook = nullptr;
MouseHook mouse_move_hook = nullptr;
MouseHook mouse_up_hook = nullptr;
OverlayHook draw_overlay_hook = nullptr;

// Back-surface pixels, not window pixels. A press inside a 600 x 500 window is at least (600,
// 500), which is why 0 can stand for no drag.
int pan_start_x = 0, pan_start_y = 0;
int pan_shift_x = 0, pan_shift_y = 0;

namespace {

// Queues a redraw and returns; the painting happens later, when GTK emits "draw" and expose_event
// runs.
void update_area() {
    if (drawing_area == nullptr) return;
    gtk_widget_queue_draw_area(drawing_area, 0, 0, dravik_system.AreaWidth,
                               dravik_system.AreaHeight);
}

void update_widget(GtkWidget *w) {
    if (w != nullptr) gtk_widget_queue_draw(w);
}

// Window position to back-surface pixel: the tile size is added before the
// value is truncated toward zero.
int to_back(double v, int tile) {
    // The order matters left of or above the window: -0.4 with a tile of 600 gives 599, while
    // truncating first would give 600.
    return static_cast<int>(v + tile);
}

// GDK counts left, middle, right as 1, 2, 3, but the editor's codes are 1, 4, 2. Other buttons,
// including 4 and 5 used as a wheel, become 0.
int button_code(guint button) {
    switch (button) {
        case 1:
            return MOUSE_LEFT;
        case 2:
            return MOUSE_MIDDLE;
        case 3:
            return MOUSE_RIGHT;
        default:
            return 0;
    }
}

}  // namespace

int modifier_of_state(guint state) {
    // Assignments, not a bitwise sum: Shift with Control gives 4, never 5, so callers can compare
    // the result with a single MOD_ value.
    int m = 0;
    if (state & GDK_SHIFT_MASK) m = MOD_SHIFT;
    if (state & GDK_MOD1_MASK) m = MOD_ALT;
    if (state & GDK_CONTROL_MASK) m = MOD_CTRL;
    return m;
}

GtkWidget *create_drawing_area() {
    GtkWidget *w = gtk_drawing_area_new();
    gtk_widget_set_size_request(w, 600, 500);
    gtk_widget_set_can_focus(w, FALSE);
    g_signal_connect(w, "configure-event", G_CALLBACK(configure_event), nullptr);
    g_signal_connect(w, "draw", G_CALLBACK(expose_event), nullptr);
    g_signal_connect(w, "motion-notify-event", G_CALLBACK(motion_notify_event), nullptr);
    g_signal_connect(w, "button-press-event", G_CALLBACK(button_press_event), nullptr);
    g_signal_connect(w, "button-release-event", G_CALLBACK(button_release_event), nullptr);
    g_signal_connect(w, "scroll-event", G_CALLBACK(scroll_event), nullptr);
    // A drawing area does not receive button, motion or scroll events unless they are requested
    // here. With the hint mask GDK may hold back further motions until the handler asks for them,
    // as motion_notify_event does.
    gtk_widget_add_events(w, GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK |
                                 GDK_POINTER_MOTION_HINT_MASK | GDK_BUTTON_PRESS_MASK |
                                 GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK);
    update_hook = update_area;
    update_widget_hook = update_widget;
    return w;
}

gboolean configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    return display_configure(a.width, a.height) ? TRUE : FALSE;
}

gboolean expose_event(GtkWidget *, cairo_t *cr, gpointer) {
    if (pixmap == nullptr) return FALSE;
    display_flush();
    const int w = dravik_system.AreaWidth, h = dravik_system.AreaHeight;
    cairo_save(cr);
    // What a long drag uncovers beyond the back surface shows the background.
    const int bg = dravik_color.BackColor;
    // BackColor is packed as 0xRRGGBB: 0xFF8000 is unpacked to 1.0, about 0.502 and 0.0.
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0,
                         (bg & 0xFF) / 255.0);
    cairo_paint(cr);
    // The negative origin brings the centre tile into the window. With a 600 x 500 tile and a
    // shift of (20, 0), window pixel (0, 0) shows surface pixel (620, 500), so the picture moves
    // 20 pixels left.
    cairo_set_source_surface(cr, pixmap, -(w + pan_shift_x), -(h + pan_shift_y));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    if (draw_overlay_hook != nullptr && drawing_area != nullptr) {
        cairo_save(cr);
        draw_overlay_hook(drawing_area, cr);
        cairo_restore(cr);
    }
    return FALSE;
}

gboolean button_press_event(GtkWidget *widget, GdkEventButton *event, gpointer) {
    // GTK sends these in addition to the ordinary presses, so passing them on would report one
    // press twice.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;  // double and triple clicks
    const int modifier = modifier_of_state(event->state);
    int button = button_code(event->button);
    if (event->button == 4) ZoomUp();
    if (event->button == 5) ZoomDown();
    const int x = to_back(event->x, dravik_system.AreaWidth);
    const int y = to_back(event->y, dravik_system.AreaHeight);
    MouseEvent(widget, reinterpret_cast<GdkEvent *>(event), MOUSE_PRESS, button, modifier, x, y);
    return TRUE;
}

gboolean button_release_event(GtkWidget *widget, GdkEventButton *event, gpointer) {
    const int modifier = modifier_of_state(event->state);
    const int x = to_back(event->x, dravik_system.AreaWidth);
    const int y = to_back(event->y, dravik_system.AreaHeight);
    MouseEvent(widget, reinterpret_cast<GdkEvent *>(event), MOUSE_RELEASE,
               button_code(event->button), modifier, x, y);
    return TRUE;
}

gboolean motion_notify_event(GtkWidget *widget, GdkEventMotion *event, gpointer) {
    int x, y;
    guint state;
    // A hint only says that the pointer moved, so position and state are read from the device. The
    // request afterwards lets GDK send the next motion.
    if (event->is_hint) {
        int px = 0, py = 0;
        GdkModifierType st = static_cast<GdkModifierType>(0);
        gdk_window_get_device_position(event->window, event->device, &px, &py, &st);
        x = px + dravik_system.AreaWidth;
        y = py + dravik_system.AreaHeight;
        state = st;
        gdk_event_request_motions(event);
    } else {
        x = to_back(event->x, dravik_system.AreaWidth);
        y = to_back(event->y, dravik_system.AreaHeight);
        state = event->state;
    }
    // The last match wins: with middle and right both held the code is MOUSE_RIGHT, and the motion
    // does not reach Pan.
    int button = 0;
    if (state & GDK_BUTTON1_MASK) button = MOUSE_LEFT;
    if (state & GDK_BUTTON2_MASK) button = MOUSE_MIDDLE;
    if (state & GDK_BUTTON3_MASK) button = MOUSE_RIGHT;
    MouseEvent(widget, reinterpret_cast<GdkEvent *>(event), MOUSE_MOTION, button,
               modifier_of_state(state), x, y);
    return TRUE;
}

gboolean scroll_event(GtkWidget *widget, GdkEventScroll *event, gpointer) {
    // Up and down steps zoom; a sideways step does not, but still sends the press and release pair
    // below.
    if (event->direction == GDK_SCROLL_SMOOTH) return TRUE;
    if (event->direction == GDK_SCROLL_UP) ZoomUp();
    if (event->direction == GDK_SCROLL_DOWN) ZoomDown();
    const int modifier = modifier_of_state(event->state);
    const int x = to_back(event->x, dravik_system.AreaWidth);
    const int y = to_back(event->y, dravik_system.AreaHeight);
    GdkEvent *e = reinterpret_cast<GdkEvent *>(event);
    MouseEvent(widget, e, MOUSE_PRESS, 0, modifier, x, y);
    MouseEvent(widget, e, MOUSE_RELEASE, 0, modifier, x, y);
    return TRUE;
}

// A middle press reaches no down hook, since it may become a drag. On release at the press point
// Pan returns 1, and the down hook runs then, directly before the up hook. Move and up hooks are
// called for middle drags too.
int MouseEvent(GtkWidget *w, GdkEvent *, int type, int button, int modifier, int x, int y) {
    if (button == MOUSE_MIDDLE) {
        if (Pan(w, type, button, modifier, x, y) == 1 && mouse_down_hook != nullptr)
            mouse_down_hook(w, MOUSE_MIDDLE, modifier, x, y);
    }
    switch (type) {
        case MOUSE_PRESS:
            if (button != MOUSE_MIDDLE && mouse_down_hook != nullptr)
                mouse_down_hook(w, button, modifier, x, y);
            break;
        case MOUSE_MOTION:
            if (mouse_move_hook != nullptr) mouse_move_hook(w, button, modifier, x, y);
            break;
        case MOUSE_RELEASE:
            if (mouse_up_hook != nullptr) mouse_up_hook(w, button, modifier, x, y);
            break;
        default:
            break;
    }
    return 0;
}

int Pan(GtkWidget *w, int type, int, int, int x, int y) {
    switch (type) {
        case MOUSE_PRESS:
            pan_start_x = x;
            pan_start_y = y;
            pan_shift_x = pan_shift_y = 0;
            return 0;
        case MOUSE_MOTION:
            if (pan_start_x != 0 && pan_start_y != 0) {
                // Show the back surface shifted by the drag; no repaint.
                pan_shift_x = pan_start_x - x;
                pan_shift_y = pan_start_y - y;
                if (w != nullptr) gtk_widget_queue_draw(w);
            }
            return 0;
        case MOUSE_RELEASE:
            if (x == pan_start_x && y == pan_start_y) {
                // A click, or a drag back to the press point: nothing moves, but
                // a shift left over from the last motion is taken back.
                if ((pan_shift_x != 0 || pan_shift_y != 0) && w != nullptr)
                    gtk_widget_queue_draw(w);
                pan_shift_x = pan_shift_y = 0;
                return 1;
            }
            if (pan_start_x == 0 && pan_start_y == 0) return 0;  // no press seen here
            // Subtracting the view position of pixel 0 leaves the length of the drag in drawing
            // units, without the view's origin. Both lines use the old centre's scale, so they
            // come before SetMag.
            MagX = MagX - (ToViewX(x - pan_start_x) - ToViewX(0));
            MagY = MagY - (ToViewY(y - pan_start_y) - ToViewY(0));
            // Cleared before SetMag, so that a draw with the new centre does not add the drag
            // shift a second time. Mag itself is unchanged.
            pan_shift_x = pan_shift_y = 0;
            pan_start_x = pan_start_y = 0;
            SetMag(Mag);
            return 0;
        default:
            return 0;
    }
}
