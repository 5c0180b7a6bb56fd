// Command handlers that the toolbars, the keys and the status-row buttons
// call. Each returns an int that nobody reads, unless said otherwise.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

// ---- selection commands (commands/selection.cpp) ----
int cmd_all_cancel();
int cmd_cancel();
int cmd_delete();
int cmd_layer_move();
int cmd_layer_copy();
int cmd_line_style_change();
// The placeholder of an unfinished command: "It is sorry." box.
int not_make();
// (name ours) not_make as a press handler (for the buttons that answer
// presses); TRUE.
gboolean not_make_press(GtkWidget *widget, GdkEventButton *event, gpointer data);

// ---- mode starters, undo (commands/start.cpp) ----
int cmd_select();
int cmd_rect_select();
int cmd_select_chain();
int cmd_select_chain2();
int cmd_select_color();
int cmd_center();
int cmd_point();
int cmd_Undo();
int cmd_Redo();
int cmd_redraw();

// ---- not built yet (stand-ins) ----
// cmd_save: 1 when it wrote the drawing, 0 when it did not.
int cmd_save();
int cmd_LayerSet();
int mag_box_click();
int fillet_box_click();
int length_box_click();
int scroll_pitch_box_click();
