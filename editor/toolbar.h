// The three toolbars of the main window: the file toolbar across the top and
// the two command toolbars on the left.
#pragma once

#include <gtk/gtk.h>

GtkWidget *create_toolbar_OutMode1(GtkWidget *window);
GtkWidget *create_toolbar_InMode1(GtkWidget *window);
GtkWidget *create_toolbar_InMode2(GtkWidget *window);

// The buttons the undo journal switches; null until the toolbar holds them.
extern GtkWidget *UndoButton;
extern GtkWidget *RedoButton;
