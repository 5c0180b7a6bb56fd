// Helpers for answering the setting dialogs through their real widgets.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/main_window.h"
#include "tests/gui/drawing_fixture.h"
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

// The window is titled title, modal and transient for the main window.
inline void expect_modal(GtkWidget *d, const char *title) {
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), title);
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(d)));
    EXPECT_EQ(GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(d))), MainWindow);
}

// Counts the destruction of the dialog window into *n.
inline void count_destroy(GtkWidget *d, int *n) {
    g_signal_connect_swapped(d, "destroy", G_CALLBACK(+[](gpointer p) { ++*static_cast<int *>(p); }),
                             n);
}

inline void collect_entries(GtkWidget *w, std::vector<GtkWidget *> *out) {
    if (GTK_IS_ENTRY(w)) out->push_back(w);
    if (GTK_IS_CONTAINER(w)) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList *c = children; c != nullptr; c = c->next)
            collect_entries(GTK_WIDGET(c->data), out);
        g_list_free(children);
    }
}

// Every entry of the dialog takes a typed key through the window's key
// handling; the texts are put back afterwards. The number of entries.
inline size_t type_into_every_entry(GtkWidget *d) {
    std::vector<GtkWidget *> entries;
    collect_entries(d, &entries);
    for (GtkWidget *e : entries) {
        for (GtkWidget *w = e; w != nullptr; w = gtk_widget_get_parent(w)) {
            GtkWidget *parent = gtk_widget_get_parent(w);
            if (parent != nullptr && GTK_IS_NOTEBOOK(parent))
                gtk_notebook_set_current_page(GTK_NOTEBOOK(parent),
                                              gtk_notebook_page_num(GTK_NOTEBOOK(parent), w));
        }
        std::string before = gtk_entry_get_text(GTK_ENTRY(e));
        gtk_widget_grab_focus(e);
        gtk_editable_set_position(GTK_EDITABLE(e), -1);
        gui_send_key(d, GDK_KEY_7);
        EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(e)), before + "7") << gtk_widget_get_name(e);
        gtk_entry_set_text(GTK_ENTRY(e), before.c_str());
    }
    return entries.size();
}

// One refused value: entry name gets text, the button is pressed; the box
// "Dravik" / "Error" / "<label> : This value cannot be used." comes (from
// the message-box recorder), the dialog stays with the focus on the entry
// and its text selected.
inline void expect_refused(GtkWidget *d, const char *name, const std::string &text,
                           const std::string &label, const char *button = "OK") {
    SCOPED_TRACE(std::string(name) + " = \"" + text.substr(0, 20) + "\"");
    set_entry(d, name, text);
    msg_records().clear();
    gui_click(d, button);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].title, "Dravik");
    EXPECT_EQ(msg_records()[0].line1, "Error");
    EXPECT_EQ(msg_records()[0].line2, label + " : This value cannot be used.");
    GtkWidget *e = gui_find(d, name);
    EXPECT_TRUE(gtk_widget_get_visible(d));
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(d)), e);
    const int len = static_cast<int>(g_utf8_strlen(gtk_entry_get_text(GTK_ENTRY(e)), -1));
    int s = -1, f = -1;
    EXPECT_EQ(gtk_editable_get_selection_bounds(GTK_EDITABLE(e), &s, &f), len > 0);
    if (len > 0) {
        EXPECT_EQ(s, 0);
        EXPECT_EQ(f, len);
    }
}

inline std::string file_bytes(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "(missing)";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

inline std::string config_file() {
    return gui_home() + "/.dravik/dravikrc";
}

// 0xRRGGBB of pixel (x, y) of a widget drawn into an image surface of its
// allocated size (through its own "draw" handlers).
inline int drawn_pixel(GtkWidget *w, int x, int y) {
    const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(s);
    gtk_widget_draw(w, cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int v = -1;
    if (x >= 0 && y >= 0 && x < width && y < height) {
        const unsigned char *p = cairo_image_surface_get_data(s) +
                                 y * cairo_image_surface_get_stride(s) + 4 * x;
        v = static_cast<int>(*reinterpret_cast<const uint32_t *>(p) & 0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return v;
}
