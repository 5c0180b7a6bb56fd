/*
 * Shows the layers as a grid of small cells and edits the global Layer array and NowLayer directly
 * on each click, so there is no copy to return to. A left click switches a layer on or off, a
 * right click makes it the active one. A single entry holds the name of the active layer, so its
 * text is stored whenever the active layer changes and once more in finish, which OK and a window
 * close share. Cell colours combine this state with data flags gathered once at opening.
 */
#include "editor/dialogs/layer_set_dialog.h"

#include <cstring>
#include <string>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "display/repaint.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/entry_field.h"

namespace {

LAYER_SET *rec_of(gpointer p) {
    return static_cast<LAYER_SET *>(p);
}

// Layer flags from the four drawing lists.
template <typename T, int T::*field>
void mark_layers(const LIST_INFO &list) {
    // The list holds untyped pointers, so T must be the type stored in that list. The member is a
    // template argument because the types spell it differently, Layer or layer.
    for (CAD_LIST *p = list.head; p != nullptr; p = p->next) {
        const T *e = static_cast<const T *>(p->data);
        if (e == nullptr) continue;
        int l = e->*field;
        // An element with a layer number outside the array is skipped, as it would write out of
        // bounds. Flags are only set here, so the passes over several lists add up.
        if (l >= 0 && l < LAYER_NUM) Layer[l].data = 1;
    }
}

void set_data_flags() {
    // Clearing first lets a layer whose last element was deleted since the previous opening lose
    // its mark.
    for (LAYER &l : Layer) l.data = 0;
    mark_layers<CAD, &CAD::Layer>(cad_list_info);
    mark_layers<DIMENSION, &DIMENSION::Layer>(dimension_list_info);
    mark_layers<POLYLINE, &POLYLINE::layer>(polyline_list_info);
    mark_layers<ELLIPSE, &ELLIPSE::Layer>(ellipse_list_info);
}

void colours(int n, int *bg, int *fg) {
    *fg = 0xFFFFFF;
    // The active layer comes first, so its colour hides whether it is on or has data. Text is
    // white except on a visible layer with data, where it is black.
    if (n == NowLayer) {
        *bg = LAYER_ACTIVE_BG;
    } else if (Layer[n].display == 1) {
        *bg = Layer[n].data ? LAYER_ON_DATA_BG : LAYER_ON_EMPTY_BG;
        if (Layer[n].data) *fg = 0x000000;
    } else {
        *bg = Layer[n].data ? LAYER_OFF_DATA_BG : LAYER_OFF_EMPTY_BG;
    }
}

// Splits a 0xRRGGBB number into the 0 to 1 range that cairo takes: 0xE0 is 224, giving about 0.88.
void source(cairo_t *cr, int c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                         (c & 255) / 255.0);
}

// Filled with bg, a light frame along the edge and a black one inside it.
void framed_cell(cairo_t *cr, int w, int h, int bg) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    source(cr, bg);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    source(cr, 0xE0E0E0);
    // A line one unit wide covers half a unit on each side of its path, so the offset of 0.5 puts
    // it exactly on the edge pixels. In a cell of 20 the light frame runs from 0.5 to 19.5 and the
    // black one from 1.5 to 18.5.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    source(cr, 0x000000);
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    cairo_stroke(cr);
}

void layer_label_update() {
    // Layer names are raw bytes and may not be valid UTF-8, so the label gets a repaired copy. The
    // number is in hexadecimal: layer 31 reads "Layer-1F".
    gchar *name = g_utf8_make_valid(Layer[NowLayer].name, -1);
    gchar *t = g_strdup_printf("Layer-%X [ %s ]", static_cast<unsigned>(NowLayer), name);
    hook_LayerLabel(t);
    g_free(t);
    g_free(name);
}

// The entry's text as the name of layer n (31 bytes at most).
void take_name(LAYER_SET *r, int n) {
    // The local buffer keeps the old name in Layer[n] intact while field_text reads it; the result
    // replaces it afterwards.
    char name[sizeof Layer[0].name];
    field_text(r->entry, _("Active Layer Name"), Layer[n].name, name, sizeof name, false);
    std::memcpy(Layer[n].name, name, sizeof name);
}

void redraw_cells(LAYER_SET *r) {
    for (GtkWidget *c : r->cell)
        if (c != nullptr) gtk_widget_queue_draw(c);
}

void repaint_if_live() {
    if (dravik_system.RealTimeLayerSet == 1) Redraw();
}

// Does its work once: after the loop has been left, a further call returns at the top. The name
// must be taken here, while the entry still exists.
void finish(LAYER_SET *r) {
    if (r->loop.left) return;
    r->result = 1;
    take_name(r, NowLayer);
    layer_label_update();
    dialog_loop_quit(&r->loop);
}

gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    finish(rec_of(record));  // the choice of the moment stays
    return TRUE;             // destroyed once, after the loop
}

// Adapts the untyped data pointer of the signal to the typed handler, which can then also be
// called directly with a record.
gboolean cell_press(GtkWidget *cell, GdkEventButton *event, gpointer record) {
    return layer_area_button_press_event(cell, event, rec_of(record));
}

GtkWidget *button_new(GtkWidget *row, const char *label) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, label);
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, TRUE, 2);
    return b;
}

void add_separator(GtkWidget *vbox) {
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
}

}  // namespace

// Returns 1 after drawing and 0 when the number attached to the cell is no valid layer.
int layer_area_draw(GtkWidget *cell, cairo_t *cr, LAYER_SET *) {
    int n = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), "value"));
    if (n < 0 || n >= LAYER_NUM) return 0;
    int w = gtk_widget_get_allocated_width(cell), h = gtk_widget_get_allocated_height(cell);
    // A widget that has not been laid out yet reports a size of 1, so the requested 20 is used
    // instead.
    if (w <= 1 || h <= 1) w = h = 20;
    int bg = 0, fg = 0;
    colours(n, &bg, &fg);
    framed_cell(cr, w, h, bg);
    char num[8];
    // Pads to two hexadecimal digits: 5 becomes "05" and 26 becomes "1A".
    g_snprintf(num, sizeof num, n < 16 ? "0%X" : "%X", static_cast<unsigned>(n));
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    source(cr, fg);
    cairo_move_to(cr, 3, 15);
    cairo_show_text(cr, num);
    return 1;
}

gboolean layer_area_expose_event(GtkWidget *cell, cairo_t *cr, gpointer rec) {
    layer_area_draw(cell, cr, rec_of(rec));
    return TRUE;
}

gboolean layer_area_button_press_event(GtkWidget *cell, GdkEventButton *event, LAYER_SET *r) {
    // GTK adds an extra double-click event after the second press. Ignoring it makes a double
    // click count as two presses, which switch the layer and switch it back.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    int n = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), "value"));
    if (n < 0 || n >= LAYER_NUM) return TRUE;
    if (event->button == 1) {
        // The active layer cannot be switched off by a left click.
        if (n != NowLayer) Layer[n].display = Layer[n].display == 1 ? 0 : 1;
    } else if (event->button == 3) {
        int old = NowLayer;
        // The layer being left stays visible only if LostCurrent is not 0. On a right click on the
        // active layer itself, old equals n and the line that sets display to 1 below overrides
        // this.
        Layer[old].display = dravik_system.LostCurrent != 0 ? 1 : 0;
        // Must run before the entry is refilled, since it still shows the name typed for the old
        // layer.
        take_name(r, old);
        NowLayer = n;
        Layer[n].display = 1;
        entry_set_bytes(r->entry, Layer[n].name);
        layer_label_update();
        // Two cells change colour: the old active one is queued here, the clicked one below.
        if (r->cell[old] != nullptr) gtk_widget_queue_draw(r->cell[old]);
    }
    gtk_widget_queue_draw(cell);
    repaint_if_live();
    return TRUE;
}

gboolean sample_table_expose_event(GtkWidget *swatch, cairo_t *cr, gpointer) {
    // The order must match the legend labels in LayerSetDialog, since both are picked by the same
    // index from 0 to 4.
    static const int kColours[5] = {LAYER_ACTIVE_BG, LAYER_ON_DATA_BG, LAYER_ON_EMPTY_BG,
                                    LAYER_OFF_DATA_BG, LAYER_OFF_EMPTY_BG};
    int v = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(swatch), "value"));
    framed_cell(cr, gtk_widget_get_allocated_width(swatch),
                gtk_widget_get_allocated_height(swatch),
                v >= 0 && v < 5 ? kColours[v] : 0xFFFFFF);
    return TRUE;
}

void layerset_dlg_on_pushed(GtkWidget *, gpointer record) {
    for (LAYER &l : Layer) l.display = 1;
    redraw_cells(rec_of(record));
    repaint_if_live();
}

// Leaves the active layer as it is, so it is not hidden along with the others.
void layerset_dlg_off_pushed(GtkWidget *, gpointer record) {
    for (int i = 0; i < LAYER_NUM; i++)
        if (i != NowLayer) Layer[i].display = 0;
    redraw_cells(rec_of(record));
    repaint_if_live();
}

void layerset_dlg_ok_pushed(GtkWidget *, gpointer record) {
    finish(rec_of(record));
}

// Returns 0 in all cases; finish sets r->result to 1 for OK and for a close alike, because the
// changes are already in force.
int LayerSetDialog(LAYER_SET *r) {
    // NowLayer indexes both Layer and the cells, so a value out of range falls back to layer 0
    // before anything uses it.
    if (NowLayer < 0 || NowLayer >= LAYER_NUM) NowLayer = 0;
    r->loop = DIALOG_LOOP{};
    set_data_flags();
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("Layer Setting"), &vbox);
    gtk_box_set_spacing(GTK_BOX(vbox), 2);
    r->window = win;
    if (r->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(r->parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), r);

    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_homogeneous(GTK_GRID(grid), TRUE);
    gtk_grid_set_column_homogeneous(GTK_GRID(grid), TRUE);
    gtk_box_pack_start(GTK_BOX(vbox), grid, FALSE, FALSE, 0);
    // Sixteen cells to a row, so the two hexadecimal digits give row and column: layer 0x2B, or
    // 43, stands in row 2, column 11.
    for (int n = 0; n < LAYER_NUM; n++) {
        GtkWidget *cell = gtk_drawing_area_new();
        char name[8];
        g_snprintf(name, sizeof name, "%02X", static_cast<unsigned>(n));
        gtk_widget_set_name(cell, name);
        gtk_widget_set_size_request(cell, 20, 20);
        g_object_set_data(G_OBJECT(cell), "value", GINT_TO_POINTER(n));
        // A drawing area does not receive button presses unless they are asked for.
        gtk_widget_add_events(cell, GDK_BUTTON_PRESS_MASK);
        g_signal_connect(cell, "draw", G_CALLBACK(layer_area_expose_event), r);
        g_signal_connect(cell, "button-press-event", G_CALLBACK(cell_press), r);
        gtk_grid_attach(GTK_GRID(grid), cell, n % 16, n / 16, 1, 1);
        r->cell[n] = cell;
    }

    add_separator(vbox);
    GtkWidget *name_row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), name_row, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(name_row), gtk_label_new(_("Active Layer Name")), FALSE, FALSE, 0);
    r->entry = field_entry_new(_("Active Layer Name"), 160, 20);
    entry_set_bytes(r->entry, Layer[NowLayer].name);
    gtk_box_pack_start(GTK_BOX(name_row), r->entry, TRUE, TRUE, 0);

    add_separator(vbox);
    GtkWidget *legend = gtk_grid_new();
    gtk_widget_set_size_request(legend, 320, 60);
    gtk_box_pack_start(GTK_BOX(vbox), legend, FALSE, FALSE, 0);
    const char *labels[5] = {_("Active"), _("display-on Data-O"), _("display-on Data-X"),
                             _("display-off Data-O"), _("display-off Data-X")};
    for (int i = 0; i < 5; i++) {
        GtkWidget *sw = gtk_drawing_area_new();
        gtk_widget_set_size_request(sw, 20, 20);
        g_object_set_data(G_OBJECT(sw), "value", GINT_TO_POINTER(i));
        g_signal_connect(sw, "draw", G_CALLBACK(sample_table_expose_event), nullptr);
        GtkWidget *l = gtk_label_new(labels[i]);
        gtk_widget_set_size_request(l, 140, 20);
        gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
        // Two swatches to a row, each with its label in the next column: index 3 goes to columns 2
        // and 3 of row 1, index 4 to columns 0 and 1 of row 2.
        gtk_grid_attach(GTK_GRID(legend), sw, (i % 2) * 2, i / 2, 1, 1);
        gtk_grid_attach(GTK_GRID(legend), l, (i % 2) * 2 + 1, i / 2, 1, 1);
    }

    add_separator(vbox);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    g_signal_connect(button_new(row, "All on"), "clicked", G_CALLBACK(layerset_dlg_on_pushed), r);
    g_signal_connect(button_new(row, "All off"), "clicked", G_CALLBACK(layerset_dlg_off_pushed),
                     r);
    // One handler is enough here, since finish stores the name and ends the loop itself.
    g_signal_connect(button_new(row, "OK"), "clicked", G_CALLBACK(layerset_dlg_ok_pushed), r);

    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_MOUSE);
    dialog_loop_run(&r->loop, win, "LayerSetDialog");
    gtk_widget_destroy(win);
    r->window = nullptr;
    r->entry = nullptr;
    // The widgets are gone with the window, so the record drops its pointers to them; the code
    // that redraws through r->cell tests for null.
    for (GtkWidget *&c : r->cell) c = nullptr;
    return 0;
}
