// The "Layer Setting" dialog: the 256 layers as a 16 x 16 grid of cells;
// clicks show and hide layers and choose the active layer at once. It has
// no CANCEL: OK and a window-manager close keep what is chosen.
//
// Widget names: the cells "00" to "FF" (the layer number in two upper-case
// hexadecimal digits), the name entry "Active Layer Name", the buttons
// "All on", "All off" and "OK".
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include "database/settings.h"
#include "editor/dialogs/dialog_loop.h"

struct LAYER_SET {
    int result;  // 1 after OK (also after a close)
    int scratch;
    GtkWidget *entry;  // name of the active layer
    GtkWidget *cell[LAYER_NUM];
    GtkWidget *parent;
    GtkWidget *window;
    DIALOG_LOOP loop;  // (name ours)
};

// (names ours) Cell colours, 0xRRGGBB.
enum {
    LAYER_ACTIVE_BG = 0xFF0000,
    LAYER_ON_DATA_BG = 0xFFFF00,
    LAYER_ON_EMPTY_BG = 0x808000,
    LAYER_OFF_DATA_BG = 0x0000FF,
    LAYER_OFF_EMPTY_BG = 0x000080,
};

// Builds and runs the dialog at the pointer (kind "LayerSetDialog"). 0.
int LayerSetDialog(LAYER_SET *rec);
// Draws the cell of the layer in its "value" data into cr (the cell's size):
// background, frames, the number through cairo. 1.
int layer_area_draw(GtkWidget *cell, cairo_t *cr, LAYER_SET *rec);
gboolean layer_area_expose_event(GtkWidget *cell, cairo_t *cr, gpointer rec);
// Button 1 toggles a layer's display (not the active one's), button 3 makes
// it the active layer. TRUE.
gboolean layer_area_button_press_event(GtkWidget *cell, GdkEventButton *event, LAYER_SET *rec);
// A legend swatch by its "value" data: 0 red, 1 yellow, 2 olive, 3 blue,
// 4 navy, else white.
gboolean sample_table_expose_event(GtkWidget *swatch, cairo_t *cr, gpointer data);
void layerset_dlg_on_pushed(GtkWidget *widget, gpointer record);
void layerset_dlg_off_pushed(GtkWidget *widget, gpointer record);
void layerset_dlg_ok_pushed(GtkWidget *widget, gpointer record);
