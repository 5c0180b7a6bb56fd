// The drawing area of the main window: its size step (back surface and
// view), its "draw" handler (centre tile, pan shift, overlays) and the
// translation of pointer events into the editor's codes and positions.
#pragma once

#include <gtk/gtk.h>

#include "display/view.h"

// Pointer event codes handed to the editor.
enum {
    MOUSE_MOTION = 1,
    MOUSE_PRESS = 2,
    MOUSE_RELEASE = 4,
};
enum {
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 2,
    MOUSE_MIDDLE = 4,
};
enum {
    MOD_SHIFT = 1,
    MOD_ALT = 2,
    MOD_CTRL = 4,
};

// The editor's pointer handlers (widget, button, modifier, x, y), installed
// at start-up; null ones are skipped.
using MouseHook = int (*)(GtkWidget *w, int button, int modifier, int x, int y);
extern MouseHook mouse_down_hook;
extern MouseHook mouse_move_hook;
extern MouseHook mouse_up_hook;

// Painted over the centre tile at every "draw" (the rubber rectangle), in
// window pixels. Null paints nothing.
using OverlayHook = void (*)(GtkWidget *w, cairo_t *cr);
extern OverlayHook draw_overlay_hook;

// A 600 x 500 drawing area with its handlers. Also installs the redisplay
// hooks of the display (UpDate, UpDate_widget).
GtkWidget *create_drawing_area();

// 1 after a rebuild, 0 when the size did not change.
gboolean configure_event(GtkWidget *widget, GdkEventConfigure *event, gpointer data);
// The "draw" handler; 0.
gboolean expose_event(GtkWidget *widget, cairo_t *cr, gpointer data);
gboolean button_press_event(GtkWidget *widget, GdkEventButton *event, gpointer data);
gboolean button_release_event(GtkWidget *widget, GdkEventButton *event, gpointer data);
gboolean motion_notify_event(GtkWidget *widget, GdkEventMotion *event, gpointer data);
// The wheel: up zooms in, down zooms out, then a press and a release with
// button code 0 at the pointer.
gboolean scroll_event(GtkWidget *widget, GdkEventScroll *event, gpointer data);

// Modifier code of a state mask: Shift 1, then Alt 2, then Control 4, each
// later one winning. Other masks (NumLock, CapsLock) never count.
int modifier_of_state(guint state);

// Routes one pointer event (type MOUSE_*); 0.
int MouseEvent(GtkWidget *w, GdkEvent *event, int type, int button, int modifier, int x, int y);
// Middle-button panning; 1 for a middle click (release at the press point).
int Pan(GtkWidget *w, int type, int button, int modifier, int x, int y);

// Pan state (names ours): the middle press position, 0, 0 without a drag,
// and the shift shown while dragging.
extern int pan_start_x, pan_start_y;
extern int pan_shift_x, pan_shift_y;
