// Helpers for answering the setting dialogs through their real widgets.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "tests/gui/gui_harness.h"

// A press of button on a widget (a drawing area: a cell, a colour box), as
// the toolkit hands it to the widget's handlers.
inline void press_widget(GtkWidget *w, guint button, GdkEventType type = GDK_BUTTON_PRESS) {
    GdkEvent *ev = gdk_event_new(type);
    GdkWindow *gw = gtk_widget_get_window(w);
    ev->button.window = gw != nullptr ? GDK_WINDOW(g_object_ref(gw)) : nullptr;
    ev->button.send_event = TRUE;
    ev->button.button = button;
    ev->button.x = 5;
    ev->button.y = 5;
    GdkSeat *seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(ev, gdk_seat_get_pointer(seat));
    gboolean handled = FALSE;
    g_signal_emit_by_name(w, "button-press-event", &ev->button, &handled);
    gdk_event_free(ev);
}

inline void press_named(GtkWidget *dialog, const char *name, guint button = 1) {
    GtkWidget *w = gui_find(dialog, name);
    if (w == nullptr) {
        ADD_FAILURE() << "no widget " << name;
        return;
    }
    press_widget(w, button);
}

// Sets a named check or toggle button.
inline void set_toggle(GtkWidget *dialog, const char *name, bool on) {
    GtkWidget *w = gui_find(dialog, name);
    if (w == nullptr || !GTK_IS_TOGGLE_BUTTON(w)) {
        ADD_FAILURE() << "no toggle " << name;
        return;
    }
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), on);
}

inline bool toggle_on(GtkWidget *dialog, const char *name) {
    GtkWidget *w = gui_find(dialog, name);
    return w != nullptr && GTK_IS_TOGGLE_BUTTON(w) &&
           gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
}

inline std::string entry_text(GtkWidget *dialog, const char *name) {
    GtkWidget *w = gui_find(dialog, name);
    if (w == nullptr || !GTK_IS_ENTRY(w)) {
        ADD_FAILURE() << "no entry " << name;
        return "";
    }
    return gtk_entry_get_text(GTK_ENTRY(w));
}

inline void set_entry(GtkWidget *dialog, const char *name, const std::string &text) {
    GtkWidget *w = gui_find(dialog, name);
    if (w == nullptr || !GTK_IS_ENTRY(w)) {
        ADD_FAILURE() << "no entry " << name;
        return;
    }
    gtk_entry_set_text(GTK_ENTRY(w), text.c_str());
}

// The snap dialog's buttons by result (1 OK, 0 CANCEL, 2, 4, 8).
inline const char *snap_button(int result) {
    switch (result) {
        case 1:
            return "OK";
        case 2:
            return "Chain";
        case 4:
            return "Chain One Way";
        case 8:
            return "Color";
        default:
            return "CANCEL";
    }
}
