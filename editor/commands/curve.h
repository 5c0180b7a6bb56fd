// The curve command (mode 255) and the CAM profile command (mode 900).
#pragma once

#include <gtk/gtk.h>

int MouseMode_PolyLine(GtkWidget *w, int button, int x, int y);
int MouseRet_PolyLine(GtkWidget *w, int event, int x, int y);
int MouseMode_CamProfile(GtkWidget *w, int button, int x, int y);
int MouseRet_CamProfile(GtkWidget *w, int event, int x, int y);

// (name ours) The cutting direction of the CAM pick: 2 start to end, 4 end
// to start.
extern int CamDirection;

// (name ours) Puts modes 255 and 900 into the mode table.
void curve_install();
