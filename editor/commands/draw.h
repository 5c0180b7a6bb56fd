// The Draw command (two picks, then a point, a line or a circle built from
// them), its dispatch to the constructions, the three-point and three-line
// circles and the continuation line.
//
// A construction's name gives the picked kinds before the underscore (p
// point, l line, c arc or circle, e ellipse; one letter when one element was
// picked twice or two points lie on one spot) and the result after it.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/plc_dialog.h"

// ---- starters ----
int cmd_draw();
int cmd_3point();
int cmd_3line();
int cmd_cont_line();

// (name ours) Puts modes 200, 230, 240 and 250 into the mode table.
void draw_install();

// ---- Draw (mode 200) ----
int MouseMode_Draw(GtkWidget *widget, int button, int x, int y);
// Prompts by the number of picks; at two it asks "Select Object" and runs
// the construction. 1 after the dialog was shown, else 0.
int MouseRet_Draw(GtkWidget *widget, int event, int x, int y);

// By the kinds of selection entries 1 and 2: 0 when they have no
// construction, else 1.
int CreatePoint(GtkWidget *widget);
int CreateLine(GtkWidget *widget);
int CreateCircle(GtkWidget *widget);

// ---- constructions: 1 when something was added or offered, else 0 ----
int p_p();
int pp_p();
int pl_p();
int pc_p();
int l_p();
int ll_p();
int lc_p();
int c_p();
int cc_p();
int le_p();
int ce_p();
int ee_p();

int p_l();
int pp_l();
int pl_l();
int pc_l();
int l_l();
int ll_l();
int lc_l();
int c_l();
int cc_l();  // 1 also when no tangent was found
int pe_l();
int ce_l();
int ee_l();

int p_c();
int pp_c();
int pl_c();
int pc_c();
int ll_c();
int lc_c();
int c_c();
int cc_c();

// ---- three-point circle (230), three-line circle (240), continuation line (250) ----
int MouseMode_3P_Circle(GtkWidget *widget, int button, int x, int y);
int MouseRet_3P_Circle(GtkWidget *widget, int event, int x, int y);
int MouseMode_3L_Circle(GtkWidget *widget, int button, int x, int y);
int MouseRet_3L_Circle(GtkWidget *widget, int event, int x, int y);
int MouseMode_ContLine(GtkWidget *widget, int button, int x, int y);
int MouseRet_ContLine(GtkWidget *widget, int event, int x, int y);
