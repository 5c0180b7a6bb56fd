/*
 * Edits a pick mask through check boxes built from one table of labels, bits and columns. The
 * buttons and the window close all end in answer, which copies the boxes into the mask unless the
 * result is 0, stores the result and leaves the loop. A cancelled dialog therefore leaves the mask
 * as it came. The result field carries a request in and the answer out, so SnapDialog reads it
 * before resetting it.
 */
#include "editor/dialogs/snap_dialog.h"

#include "database/i18n.h"
#include "editor/interaction/state.h"

namespace {

SNAP_DIALOG *rec_of(gpointer p) {
    return static_cast<SNAP_DIALOG *>(p);
}

// One check box: the label before translation, its bit in mask and allow, and its column from 0 to
// 2. Its place in the table is also its index in check.
struct SnapBox {
    const char *label;
    int bit;
    int column;
};

// Table order: three columns.
const SnapBox kBoxes[SNAP_BOX_NUM] = {
    {"Point", PICK_POINT, 0},
    {"Line", PICK_LINE, 0},
    {"Arc", PICK_ARC, 0},
    {"Circle", PICK_CIRCLE, 0},
    {"End Point", PICK_END_POINT, 1},
    {"4 half points", PICK_QUADRANT_POINT, 1},
    {"Central Point", PICK_CENTER_POINT, 1},
    {"Optional Point", PICK_FREE_POINT, 1},
    {"Curve", PICK_CURVE, 2},
    {"Dimension", PICK_DIMENSION, 2},
    {"Block", PICK_BLOCK, 2},
    {"Ellipse", PICK_ELLIPSE, 2},
};

// The boxes OK reads, in its order (Block is never allowed).
const int kOkOrder[] = {0, 1, 2, 3, 9, 8, 11, 4, 5, 6, 7};

void take_mask(SNAP_DIALOG *r) {
    // The Block box, index 10, is not in the list, so this loop does not read it. Disabled boxes
    // are read too, but the user cannot have changed them.
    for (int i : kOkOrder) snap_mode_set(r->check[i], r, kBoxes[i].bit);
}

void answer(gpointer record, int result) {
    SNAP_DIALOG *r = rec_of(record);
    // Only the first answer counts: a click or close that comes after the loop was left changes
    // neither mask nor result.
    if (r->loop.left) return;
    // Chain, Chain One Way and Color take over the boxes just as OK does.
    if (result != 0) take_mask(r);
    r->result = result;
    dialog_loop_quit(&r->loop);
}

gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    answer(record, 0);
    return TRUE;  // destroyed once, after the loop
}

GtkWidget *button_new(GtkWidget *row, const char *label, GCallback cb, SNAP_DIALOG *r) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, label);
    gtk_widget_set_size_request(b, 80, 20);
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, FALSE, 0);
    g_signal_connect(b, "clicked", cb, r);
    return b;
}

}  // namespace

int snap_mode_set(GtkWidget *box, SNAP_DIALOG *r, int bit) {
    // With mask 5 and bit 4, an active box leaves 5 and an inactive one gives 1.
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box)))
        r->mask |= bit;
    else
        r->mask &= ~bit;
    return 1;
}

void snap_dlg_ok_pushed(GtkWidget *, gpointer record) {
    answer(record, 1);
}
void snap_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    answer(record, 0);
}
void snap_dlg_chain_pushed(GtkWidget *, gpointer record) {
    answer(record, 2);
}
void snap_dlg_chain2_pushed(GtkWidget *, gpointer record) {
    answer(record, 4);
}
void snap_dlg_color_pushed(GtkWidget *, gpointer record) {
    answer(record, 8);
}

gboolean snap_dlg_key_press(GtkWidget *, GdkEventKey *event, gpointer) {
    // TRUE ends the event here, so Return does not go on to press the focused button.
    return event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
}

int SnapDialog(SNAP_DIALOG *r) {
    // Has to be read before result is reset below. An answer overwrites the 16, so a caller must
    // set it again for each run that needs the extra buttons.
    const bool select_buttons = r->result == 16;
    r->loop = DIALOG_LOOP{};
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("Snap Setting"), &vbox);
    r->window = win;
    if (r->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(r->parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), r);
    g_signal_connect(win, "key-press-event", G_CALLBACK(snap_dlg_key_press), r);

    GtkWidget *columns = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    gtk_box_pack_start(GTK_BOX(vbox), columns, FALSE, FALSE, 0);
    GtkWidget *col[3];
    // Taken by reference so that the new box lands in the array and not in a copy.
    for (GtkWidget *&c : col) {
        c = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        gtk_box_pack_start(GTK_BOX(columns), c, FALSE, FALSE, 0);
    }
    for (int i = 0; i < SNAP_BOX_NUM; i++) {
        const char *label = _(kBoxes[i].label);
        GtkWidget *b = gtk_check_button_new_with_label(label);
        gtk_widget_set_name(b, label);
        gtk_widget_set_size_request(b, 100, 20);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), (r->mask & kBoxes[i].bit) != 0);
        // A box that is not allowed still shows its state; it is just greyed out.
        gtk_widget_set_sensitive(b, (r->allow & kBoxes[i].bit) != 0);
        gtk_box_pack_start(GTK_BOX(col[kBoxes[i].column]), b, FALSE, FALSE, 0);
        r->check[i] = b;
    }
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    if (select_buttons) {
        button_new(row, "Chain", G_CALLBACK(snap_dlg_chain_pushed), r);
        button_new(row, "Chain One Way", G_CALLBACK(snap_dlg_chain2_pushed), r);
        button_new(row, "Color", G_CALLBACK(snap_dlg_color_pushed), r);
    }
    button_new(row, "CANCEL", G_CALLBACK(snap_dlg_cancel_pushed), r);
    button_new(row, "OK", G_CALLBACK(snap_dlg_ok_pushed), r);

    r->result = 0;  // a close before any button is a cancel
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&r->loop, win, "SnapDialog");
    gtk_widget_destroy(win);
    r->window = nullptr;
    // The boxes were destroyed with the window, so their pointers must not stay in the record.
    for (GtkWidget *&b : r->check) b = nullptr;
    return 0;
}
