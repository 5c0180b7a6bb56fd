// Command handlers that the toolbars, the keys and the status-row buttons
// call. Each returns an int that nobody reads, unless said otherwise.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <string>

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
int cmd_polyline();
int cmd_profile();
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
// The dimension commands (modes 510 to 610; their handlers are in
// commands/dimension.cpp).
int cmd_x_dimension();
int cmd_y_dimension();
int cmd_p_dimension();
int cmd_r_dimension();
int cmd_d_dimension();
int cmd_a_dimension();
int cmd_pt_dimension();
int cmd_hd_dimension();
int cmd_at_dimension();
int cmd_edt_dimension();

// ---- setting dialogs and the ellipse input (commands/settings.cpp) ----
int cmd_env_set();
int cmd_print_set();
int cmd_LayerSet();
int cmd_Ellipse_Draw();

// ---- file, print, window commands (commands/file.cpp) ----
// The save question (open, save as, end, the window close): asked only
// when the journal holds an action. 1 to go on (No, or Yes and the save
// succeeded), 0 to stop (Cancel, or the save failed).
int save_question();
int cmd_open();
// 1 when NowFile was written (then the journal is cleared), else 0.
int cmd_save();
int cmd_rename();
int cmd_end();
// The PostScript file, then the print command when it was written.
int cmd_print();
int cmd_help();
int cmd_New();
int cmd_version();
int cmd_outside_process();

// (name ours) The folder of the help pages ("<folder>/<ja|de>/index.html").
extern std::string help_folder;
// (name ours) "de" or "ja" from LANGUAGE, else LANG.
const char *help_language();
// (name ours) The running executable that New starts, found once at
// start-up (find_executable).
extern std::string dravik_executable;
void find_executable(const char *argv0);

// (name ours) Writers and readers by the extension of the file-name part.
enum FILE_KIND { FILE_KIND_NONE, FILE_KIND_DVK, FILE_KIND_DXF, FILE_KIND_IGES };
FILE_KIND file_kind(const char *path);

// ---- saved views and the status-row buttons (commands/view.cpp) ----
// Press handler of "View 0" to "View 5" (slot 1 to 6): the left button
// restores, the right one stores; TRUE.
gboolean cmd_view(GtkWidget *widget, GdkEventButton *event, gpointer slot);
// restore 1: the view of the slot is shown; 0: the slot takes the current
// view, nothing is drawn. 0 for a slot outside 1 to 6.
int view_func(int restore, int slot);
int mag_box_click();
int fillet_box_click();
int length_box_click();
int scroll_pitch_box_click();

// NC Drawing: asks for an NC program and draws it (1), 0 when cancelled or
// unreadable.
int NcFileRead();
int cmd_NcDraw();
