/*
 * Lets the user edit an ellipse or elliptic arc as seven numbers in a modal dialog. One table ties
 * each label to a value and its entry in the record; building the window and reading it back both
 * walk that table. The button and the keys for OK share one path, which checks the entries and
 * then leaves the loop. The outcome is in the record's result, since EllipseSetDialog itself
 * returns 0 either way.
 */
#include "editor/dialogs/ellipse_set_dialog.h"

#include <cmath>

#include "database/i18n.h"
#include "editor/dialogs/entry_field.h"

namespace {

ELLIPSE_SET *rec_of(gpointer p) {
    return static_cast<ELLIPSE_SET *>(p);
}

// The pointers to members name a value and its entry without a record, so one constant table
// serves any ELLIPSE_SET. The table's order is both the order on screen and the order of checking,
// so the topmost bad entry is the one reported.
struct Row {
    const char *label;
    double ELLIPSE_SET::*field;
    GtkWidget *ELLIPSE_SET::*entry;
    int rule;
};

const Row kRows[] = {
    {"Center X", &ELLIPSE_SET::CX, &ELLIPSE_SET::CXEntry, FIELD_ANY},
    {"Center Y", &ELLIPSE_SET::CY, &ELLIPSE_SET::CYEntry, FIELD_ANY},
    {"Long axis length", &ELLIPSE_SET::Length, &ELLIPSE_SET::LengthEntry, FIELD_POSITIVE},
    {"Short axis percentage", &ELLIPSE_SET::K, &ELLIPSE_SET::KEntry, FIELD_RATIO},
    {"Inclination", &ELLIPSE_SET::Inclination, &ELLIPSE_SET::InclinationEntry, FIELD_ANY},
    {"Start Angle", &ELLIPSE_SET::SA, &ELLIPSE_SET::SAEntry, FIELD_ANY},
    {"End Angle", &ELLIPSE_SET::EA, &ELLIPSE_SET::EAEntry, FIELD_ANY},
};

// The entries into a copy; the record takes it when none is refused.
bool take_values(ELLIPSE_SET *r) {
    // The copy carries the same entry pointers, so it reads the live widgets while the caller's
    // numbers stay untouched until every check has passed.
    ELLIPSE_SET c = *r;
    for (const Row &d : kRows)
        if (!field_real(c.*d.entry, _(d.label), d.rule, &(c.*d.field))) return false;
    // The end of the long axis must be a finite point too.
    if (!std::isfinite(std::fabs(c.CX) + c.Length) || !std::isfinite(std::fabs(c.CY) + c.Length)) {
        // Two finite numbers can still overflow when added: 1e308 + 1e308 is infinite. The length
        // is the entry refused, even if the centre is the larger number.
        field_refuse(c.LengthEntry, _("Long axis length"));
        return false;
    }
    *r = c;
    return true;
}

void ok(ELLIPSE_SET *r) {
    // Once the loop has been left, a further OK must neither read the entries again nor change the
    // record.
    if (r->loop.left || !take_values(r)) return;
    r->result = 1;
    dialog_loop_quit(&r->loop);
}

gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    ELLIPSE_SET *r = rec_of(record);
    // A close that arrives after OK has already left the loop keeps the result 1.
    if (!r->loop.left) r->result = 0;
    dialog_loop_quit(&r->loop);
    return TRUE;  // destroyed once, after the loop
}

GtkWidget *button_new(GtkWidget *row, const char *label) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, label);
    gtk_widget_set_size_request(b, 80, 20);
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, FALSE, 0);
    return b;
}

}  // namespace

void ellipse_set_dlg_ok_pushed(GtkWidget *, gpointer record) {
    ok(rec_of(record));
}

void ellipse_set_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    ELLIPSE_SET *r = rec_of(record);
    if (r->loop.left) return;
    r->result = 0;
    dialog_loop_quit(&r->loop);
}

gboolean ellipse_set_dlg_key_press(GtkWidget *, GdkEventKey *event, gpointer record) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return FALSE;
    ok(rec_of(record));
    // TRUE keeps the key from the focused widget, so Return means OK even while CANCEL has the
    // focus.
    return TRUE;
}

int EllipseSetDialog(ELLIPSE_SET *r) {
    r->loop = DIALOG_LOOP{};
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("Ellipse Data Input"), &vbox);
    r->window = win;
    // Set before dialog_loop_run, which falls back to MainWindow only when the window has no
    // transient parent yet.
    if (r->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(r->parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), r);
    g_signal_connect(win, "key-press-event", G_CALLBACK(ellipse_set_dlg_key_press), r);

    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 2);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 5);
    gtk_box_pack_start(GTK_BOX(vbox), grid, FALSE, FALSE, 0);
    int row = 0;
    for (const Row &d : kRows) {
        const char *label = _(d.label);
        GtkWidget *l = gtk_label_new(label);
        gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
        gtk_grid_attach(GTK_GRID(grid), l, 0, row, 1, 1);
        GtkWidget *e = field_entry_new(label, 120, 20);
        entry_set_real(e, r->*d.field);
        gtk_grid_attach(GTK_GRID(grid), e, 1, row++, 1, 1);
        r->*d.entry = e;
    }
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), buttons, FALSE, FALSE, 0);
    g_signal_connect(button_new(buttons, "CANCEL"), "clicked",
                     G_CALLBACK(ellipse_set_dlg_cancel_pushed), r);
    g_signal_connect(button_new(buttons, "OK"), "clicked", G_CALLBACK(ellipse_set_dlg_ok_pushed),
                     r);

    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&r->loop, win, "EllipseSetDialog");
    // The entries are destroyed with the window, so the entry pointers left in the record must not
    // be used after this.
    gtk_widget_destroy(win);
    r->window = nullptr;
    return 0;
}
