// Full repaint of the back surface, magnification, zoom and scrolling.
#pragma once

#include "display/view.h"

int Draw(GtkWidget *w);  // repaints the back surface and requests redisplay
int Redraw();            // Draw of drawing_area and a redisplay request
// Clamps m to 0.002 .. 2000 (a NaN keeps the old Mag), recomputes the view,
// the pick aperture and the scroll pitch, repaints and fills the two labels.
// The result of the last label update.
int SetMag(double m);
int ZoomUp();
int ZoomDown();
int MoveLeft();
int MoveRight();
int MoveDown();
int MoveUp();
