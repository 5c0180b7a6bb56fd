// The live preview of a dimension being placed: on every pointer motion in
// the dimension modes, once enough has been picked, Dim_now is computed with
// the pointer as its place, drawn, and copied into Dim_old.
#pragma once

#include <gtk/gtk.h>

// (name ours) The preview for the pointer at back-surface pixel x, y; 1 when
// one was drawn, else 0.
int dimension_preview(GtkWidget *w, int x, int y);
