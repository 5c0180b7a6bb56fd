// The line style and colour of new entities: the sample box of the status
// row and the "Line Setting" dialog it opens (also used by the line-style
// change of the selection).
//
// Widget names: the style boxes "style-1" to "style-5" (styles 0 to 4), the
// colour boxes "color-<row>-<column>" counted from 1, the sample "sample",
// the button "OK"; the status-row box "line_status".
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

#define COLOR_MENU_NUM 25  // (name ours)
#define LINE_SET_STYLES 5  // (name ours) styles 0 to 4 are offered

// The dialog's fixed palette, 0xRRGGBB, in reading order.
extern int ColorMenu[COLOR_MENU_NUM];

struct LINE_SET {
    int style;
    int color;
    GtkWidget *window;
    GtkWidget *sample;
    DIALOG_LOOP loop;  // (name ours)
};

// The status-row box, 100 x 18; also stored in line_status. Left button
// opens the dialog on NowStyle and NowColor and takes its answer.
GtkWidget *create_line_style_box();
gboolean ls_expose_event(GtkWidget *box, cairo_t *cr, gpointer data);
gboolean ls_button_press_event(GtkWidget *box, GdkEventButton *event, gpointer data);

// Runs the dialog (kind "Line_set_dlg") from *style and *color and writes
// the choice of the moment back (OK, Return and a close alike). 1.
int Line_set_dlg(int *style, int *color);

// Drawing into the widget's cairo context, and the clicks of the boxes.
gboolean style_box_expose_event(GtkWidget *box, cairo_t *cr, gpointer rec);
gboolean color_box_expose_event(GtkWidget *box, cairo_t *cr, gpointer rec);
gboolean draw_area_expose_event(GtkWidget *sample, cairo_t *cr, gpointer rec);
int draw_area_box_draw(GtkWidget *sample, cairo_t *cr, LINE_SET *rec);
gboolean style_box_button_press_event(GtkWidget *box, GdkEventButton *event, gpointer rec);
gboolean color_box_button_press_event(GtkWidget *box, GdkEventButton *event, gpointer rec);
// Return and keypad Enter end the dialog; other keys are spent. TRUE.
gboolean line_set_dlg_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer rec);
