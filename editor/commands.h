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

// ---- mode starters, undo, clipboard (commands/start.cpp) ----
int cmd_select();
int cmd_rect_select();
int cmd_trim();
int cmd_both_trim();
int cmd_split();
int cmd_fillet();
int cmd_Chamfering();
int cmd_select_chain();
int cmd_select_chain2();
int cmd_select_color();
int cmd_center();
int cmd_point();
int cmd_Undo();
int cmd_Redo();
// Cut and Copy need a selection; Cut deletes it only once the clip file
// was written. Paste adds the clip file as one undo step.
int cmd_cut();
int cmd_copy();
int cmd_paste();
int cmd_redraw();

// ---- setting dialogs and the ellipse input (commands/settings.cpp) ----
int cmd_env_set();
int cmd_print_set();
int cmd_LayerSet();
int cmd_Ellipse_Draw();

// ---- not built yet (stand-ins) ----
// cmd_save: 1 when it wrote the drawing, 0 when it did not.
int cmd_save();
int mag_box_click();
int fillet_box_click();
int length_box_click();
int scroll_pitch_box_click();
