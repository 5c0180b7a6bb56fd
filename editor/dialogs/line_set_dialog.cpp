/*
 * Draws the line sample of the status row and runs the modal dialog that changes its style and
 * colour. A click on the status box copies NowStyle and NowColor into Line_set_dlg, which keeps
 * the working choice in a LINE_SET on its stack and hands that record's address to its handlers.
 * Clicks on the style and colour boxes change only the record and queue a redraw of the sample,
 * which paints from it. When the loop ends, the window is destroyed first and the choice is then
 * copied out to the caller. The line samples all go through style_line, so they use the same pens.
 */
#include "editor/dialogs/line_set_dialog.h"

#include "database/settings.h"
#include "display/view.h"
#include "editor/main_window.h"

// The index fixes both place and widget name, five to a row, so reordering the entries moves the
// boxes under the names "color-<row>-<column>".
int ColorMenu[COLOR_MENU_NUM] = {
    0x00FF00, 0xFFFF00, 0xF5DEB3, 0xFFA500, 0xD2B48C,  //
    0xB22222, 0xFF69B4, 0xFFF0F5, 0x00FF7F, 0x98FB98,  //
    0x2E8B57, 0x556B2F, 0x7FFFD4, 0x5F9EA0, 0x00FFFF,  //
    0x40E0D0, 0xB0E0E6, 0x4682B4, 0x87CEEB, 0x0000FF,  //
    0xFFFFF0, 0xDA70D6, 0xD3D3D3, 0xFA8072, 0xBEBEBE,
};

namespace {

LINE_SET *rec_of(gpointer p) {
    return static_cast<LINE_SET *>(p);
}

void source(cairo_t *cr, int c) {
    // Cairo wants each channel from 0 to 1: 0xFFA500 splits into 255, 165 and 0 and becomes 1.0,
    // about 0.647 and 0.
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                         (c & 255) / 255.0);
}

void fill(cairo_t *cr, int c, double x, double y, double w, double h) {
    source(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void outline(cairo_t *cr, int c, int inset, int w, int h) {
    source(cr, c);
    cairo_set_line_width(cr, 1);
    // The half pixel centres the 1-pixel stroke on whole pixels. With w = 20 and inset = 1 the
    // path runs from 1.5 to 18.5 and covers pixel columns 1 and 18.
    cairo_rectangle(cr, inset + 0.5, inset + 0.5, w - 2 * inset - 1, h - 2 * inset - 1);
    cairo_stroke(cr);
}

// A horizontal line in a line style with the display's pens, on cr.
void style_line(cairo_t *cr, int style, int fg, int bg, int x1, int x2, int y) {
    // The GC gets its own reference to cr, so the caller's context outlives delete_gc.
    // display_device_line is passed no GC and depends on the pen set just before it.
    DRAVIK_GC *g = new DRAVIK_GC{cairo_reference(cr), 1, fg, bg, 0, {}, 0};
    PenSet_with_back(g, style, fg, bg);
    display_device_line(x1, y, x2, y);
    delete_gc(g);  // strokes what is batched and drops the reference
}

int width_of(GtkWidget *w) {
    return gtk_widget_get_allocated_width(w);
}
int height_of(GtkWidget *w) {
    return gtk_widget_get_allocated_height(w);
}

// Only ends the loop. The choice is already in the record, and Line_set_dlg copies it out
// afterwards.
void ok(LINE_SET *r) {
    dialog_loop_quit(&r->loop);
}

gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    ok(rec_of(record));  // the choice of the moment stays
    return TRUE;         // destroyed once, after the loop
}

GtkWidget *area(const char *name, int w, int h, int value) {
    GtkWidget *a = gtk_drawing_area_new();
    gtk_widget_set_name(a, name);
    gtk_widget_set_size_request(a, w, h);
    // A drawing area does not ask for button presses by itself; without this mask the click
    // handlers would not be called.
    gtk_widget_add_events(a, GDK_BUTTON_PRESS_MASK);
    // The number is stored in the pointer itself, with nothing to free. Style 0 becomes a null
    // pointer, which reads back as 0.
    g_object_set_data(G_OBJECT(a), "value", GINT_TO_POINTER(value));
    return a;
}

}  // namespace

gboolean ls_expose_event(GtkWidget *box, cairo_t *cr, gpointer) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    int w = width_of(box), h = height_of(box);
    fill(cr, 0x000000, 0, 0, w, h);
    style_line(cr, NowStyle, NowColor, dravik_color.BackColor, 0, w, h / 2);
    return TRUE;
}

gboolean ls_button_press_event(GtkWidget *box, GdkEventButton *event, gpointer) {
    // Double and triple clicks also arrive through this signal under their own event types, and
    // are dropped here.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return TRUE;
    // The dialog works on copies, so the globals keep their old values until it has returned.
    int style = NowStyle, color = NowColor;
    Line_set_dlg(&style, &color);
    NowStyle = style;
    NowColor = color;
    gtk_widget_queue_draw(box);
    return TRUE;
}

GtkWidget *create_line_style_box() {
    GtkWidget *box = area("line_status", 100, 18, 0);
    g_signal_connect(box, "draw", G_CALLBACK(ls_expose_event), nullptr);
    g_signal_connect(box, "button-press-event", G_CALLBACK(ls_button_press_event), nullptr);
    line_status = box;
    return box;
}

gboolean style_box_expose_event(GtkWidget *box, cairo_t *cr, gpointer) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    int w = width_of(box), h = height_of(box);
    int style = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box), "value"));
    fill(cr, 0xE0E0E0, 0, 0, w, h);
    // Bevel: white on the top and left, black on the bottom and right.
    fill(cr, 0xFFFFFF, 0, 0, w, 2);
    fill(cr, 0xFFFFFF, 0, 0, 2, h);
    // Painted after the white edges, so the two shared corners, top right and bottom left, end up
    // black.
    fill(cr, 0x000000, 0, h - 2, w, 2);
    fill(cr, 0x000000, w - 2, 0, 2, h);
    // Starts and stops clear of the 2-pixel bevel: in a box 100 wide the line runs from 3 to 97.
    style_line(cr, style, 0x000000, 0xE0E0E0, 3, w - 3, h / 2);
    return TRUE;
}

gboolean color_box_expose_event(GtkWidget *box, cairo_t *cr, gpointer) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    int w = width_of(box), h = height_of(box);
    int color = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box), "value"));
    fill(cr, 0xE0E0E0, 0, 0, w, h);
    fill(cr, color, 1, 1, w - 1, h - 1);
    // Two 1-pixel frames side by side, at insets 1 and 2, make a border 2 pixels thick.
    outline(cr, 0x000000, 1, w, h);
    outline(cr, 0x000000, 2, w, h);
    return TRUE;
}

int draw_area_box_draw(GtkWidget *sample, cairo_t *cr, LINE_SET *r) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    int w = width_of(sample), h = height_of(sample);
    fill(cr, dravik_color.BackColor, 0, 0, w, h);
    outline(cr, 0xFFFFFF, 0, w, h);
    // Reads the record at each draw, so a queued redraw is enough to show a new choice.
    style_line(cr, r->style, r->color, dravik_color.BackColor, 1, w - 1, h / 2);
    return 1;
}

gboolean draw_area_expose_event(GtkWidget *sample, cairo_t *cr, gpointer rec) {
    draw_area_box_draw(sample, cr, rec_of(rec));
    return TRUE;
}

gboolean style_box_button_press_event(GtkWidget *box, GdkEventButton *event, gpointer rec) {
    // Any mouse button chooses here, unlike in the status box, which answers button 1 only.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    LINE_SET *r = rec_of(rec);
    r->style = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box), "value"));
    // The boxes are connected before the sample is created, so it can still be null.
    if (r->sample != nullptr) gtk_widget_queue_draw(r->sample);
    return TRUE;
}

gboolean color_box_button_press_event(GtkWidget *box, GdkEventButton *event, gpointer rec) {
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    LINE_SET *r = rec_of(rec);
    r->color = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box), "value"));
    if (r->sample != nullptr) gtk_widget_queue_draw(r->sample);
    return TRUE;
}

gboolean line_set_dlg_key_press_event(GtkWidget *, GdkEventKey *event, gpointer rec) {
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) ok(rec_of(rec));
    // TRUE stops the window's own key handling, so Tab does not move the focus and Space does not
    // press OK.
    return TRUE;
}

int Line_set_dlg(int *style, int *color) {
    // The handlers hold the address of this local, so the window must be gone before the function
    // returns.
    LINE_SET r{};
    r.style = *style;
    r.color = *color;
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new("Line Setting", &vbox);
    r.window = win;
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), &r);
    g_signal_connect(win, "key-press-event", G_CALLBACK(line_set_dlg_key_press_event), &r);

    GtkWidget *top = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    gtk_box_pack_start(GTK_BOX(vbox), top, FALSE, FALSE, 0);
    GtkWidget *styles = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_box_pack_start(GTK_BOX(top), styles, FALSE, FALSE, 0);
    for (int s = 0; s < LINE_SET_STYLES; s++) {
        char name[16];
        g_snprintf(name, sizeof name, "style-%d", s + 1);
        GtkWidget *b = area(name, 100, 18, s);
        g_signal_connect(b, "draw", G_CALLBACK(style_box_expose_event), &r);
        g_signal_connect(b, "button-press-event", G_CALLBACK(style_box_button_press_event), &r);
        gtk_box_pack_start(GTK_BOX(styles), b, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(top), gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE, FALSE, 0);
    GtkWidget *grid = gtk_grid_new();
    gtk_box_pack_start(GTK_BOX(top), grid, FALSE, FALSE, 0);
    for (int i = 0; i < COLOR_MENU_NUM; i++) {
        char name[16];
        // For i = 7 the name is "color-2-3", while the grid, counting from 0, places the box at
        // column 2, row 1.
        g_snprintf(name, sizeof name, "color-%d-%d", i / 5 + 1, i % 5 + 1);
        GtkWidget *b = area(name, 20, 20, ColorMenu[i]);
        g_signal_connect(b, "draw", G_CALLBACK(color_box_expose_event), &r);
        g_signal_connect(b, "button-press-event", G_CALLBACK(color_box_button_press_event), &r);
        gtk_grid_attach(GTK_GRID(grid), b, i % 5, i / 5, 1, 1);
    }

    GtkWidget *bottom = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    gtk_box_pack_start(GTK_BOX(vbox), bottom, FALSE, FALSE, 0);
    r.sample = area("sample", 100, 18, 0);
    g_signal_connect(r.sample, "draw", G_CALLBACK(draw_area_expose_event), &r);
    gtk_widget_set_valign(r.sample, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(bottom), r.sample, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bottom), gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE, FALSE,
                       0);
    GtkWidget *okb = gtk_button_new_with_label("OK");
    gtk_widget_set_name(okb, "OK");
    gtk_box_pack_start(GTK_BOX(bottom), okb, TRUE, TRUE, 0);
    // The swapped connection passes &r as the first argument, and the plus turns the lambda into
    // the plain function pointer that G_CALLBACK can cast.
    g_signal_connect_swapped(okb, "clicked", G_CALLBACK(+[](gpointer p) { ok(rec_of(p)); }), &r);
    gtk_widget_set_can_default(okb, TRUE);
    gtk_widget_grab_focus(okb);

    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&r.loop, win, "Line_set_dlg");
    gtk_widget_destroy(win);
    *style = r.style;
    *color = r.color;
    return 1;
}
