// The dimension commands: horizontal (mode 510), vertical (520), distance
// (530), radius (540), diameter (550), angle (560), coordinates (570),
// leader (580), free text (590) and edit dimension (610), each a press and a
// completion handler of the mouse state machine, and their starters.
//
// Dim_now is the dimension under construction for the whole run: the
// completion handler fills PicPoint, the calculator fills Dim_now, the list
// takes a copy with its arrays, and Dim_now then releases its own.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/commands/start.h"
#include "editor/dialogs/text_edit_dialog.h"

// Press handlers (widget, button, x, y) -> 1.
int MouseMode_DimensionX(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionY(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionP(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionR(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionD(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionA(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionPT(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionHD(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionAT(GtkWidget *w, int button, int x, int y);
int MouseMode_DimensionEDT(GtkWidget *w, int button, int x, int y);

// Completion handlers: 1, or 0 when a Text Setting dialog was cancelled
// (the command then ended). They decide by the number of picks, not by the
// event, and give the same result when called twice at the same count.
int MouseRet_DimensionX(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionY(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionP(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionR(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionD(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionA(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionPT(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionHD(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionAT(GtkWidget *w, int event, int x, int y);
int MouseRet_DimensionEDT(GtkWidget *w, int event, int x, int y);

// When selection entry n lies exactly on point n - 1 of PicPoint: the last
// entry is dropped, ReturnFunc runs again with the same arguments, and the
// result is 1. Otherwise 0.
int PicPointCheck(GtkWidget *w, int event, int x, int y, int n);

// (names ours) The two starts of the dimension rows of the start table:
// the fresh start with Dim_now prepared from the dimension settings for
// the row's kind (Type = mode - 500), and the leader and text start through
// the Text Setting dialog. 1 when the mode was started, 0 when cancelled.
int start_dimension(const START_ROW *row);
int start_text(const START_ROW *row);

// (name ours) A TEXT_SETTING for a new leader or text from the dimension
// settings: texts empty, height Font_height, spaces in ninths of it, angle
// and insertion point 0, alignments 0 and 1, parent MainWindow.
void text_setting_prepare(TEXT_SETTING *ts);

// (name ours) Puts modes 510 to 610 into the mode table.
void dimension_install();
