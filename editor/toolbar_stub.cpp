// Empty toolbars until their buttons are built.
#include "editor/toolbar.h"

GtkWidget *UndoButton = nullptr;
GtkWidget *RedoButton = nullptr;

// Shared builder for the three creators below, which differ only in orientation. The toolbar is
// returned already shown and with a floating reference, so the container it is added to takes
// ownership.
static GtkWidget *empty_toolbar(GtkOrientation orientation) {
    GtkWidget *t = gtk_toolbar_new();
    gtk_orientable_set_orientation(GTK_ORIENTABLE(t), orientation);
    gtk_toolbar_set_style(GTK_TOOLBAR(t), GTK_TOOLBAR_ICONS);
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(t), FALSE);
    gtk_widget_show(t);
    return t;
}

GtkWidget *create_toolbar_OutMode1(GtkWidget *) {
    return empty_toolbar(GTK_ORIENTATION_HORIZONTAL);
}
GtkWidget *create_toolbar_InMode1(GtkWidget *) {
    return empty_toolbar(GTK_ORIENTATION_VERTICAL);
}
GtkWidget *create_toolbar_InMode2(GtkWidget *) {
    return empty_toolbar(GTK_ORIENTATION_VERTICAL);
}
