// The three toolbars of the main window: the file toolbar across the top and
// the two command toolbars on the left, each built from a table of buttons.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <vector>

// One button of a toolbar table.
struct TOOLBAR_ITEM {
    const char *text;  // tooltip (already translated); "_SPACE_" a gap; null ends the table
    const char **xpm;  // the 20 x 20 icon
    // data 0: an int (*)() run on "clicked"; otherwise a
    // gboolean (*)(GtkWidget *, GdkEventButton *, gpointer) on
    // "button-press-event" with data as its user data.
    GCallback handler;
    int radio;  // not 0: a radio button in a group with the radio buttons just before it
    int data;
};

#define TOOLBAR_SPACE "_SPACE_"

GtkWidget *create_toolbar_OutMode1(GtkWidget *window);
GtkWidget *create_toolbar_InMode1(GtkWidget *window);
GtkWidget *create_toolbar_InMode2(GtkWidget *window);

// (names ours) The tables of the three builders, texts translated now; each
// ends with the null entry.
std::vector<TOOLBAR_ITEM> toolbar_table_OutMode1();
std::vector<TOOLBAR_ITEM> toolbar_table_InMode1();
std::vector<TOOLBAR_ITEM> toolbar_table_InMode2();

// Appends one tool item per table entry up to the null text. The buttons of
// cmd_Undo and cmd_Redo become UndoButton and RedoButton, both insensitive.
void AppendButtons(GtkWidget *window, GtkWidget *toolbar, const TOOLBAR_ITEM *items);

// A shown image widget of XPM data (its transparent parts show the
// background under it).
GtkWidget *pixmap_from_xpm(const char **xpm);

// The buttons the undo journal switches; null until a toolbar holds them.
extern GtkWidget *UndoButton;
extern GtkWidget *RedoButton;
