/*
 * Lets the user edit the print settings in the caller's PRINT_SET and reports through result how
 * the dialog ended. Toggle handlers keep one button active in a group, and the settings are
 * written only once take_values has accepted both scales. A click runs several handlers in
 * connection order: reading the entries sets or clears refused, the later ones look at that flag,
 * and quit leaves the loop only when it is 0. The return value is 0 whatever the answer.
 */
#include "editor/dialogs/print_set_dialog.h"

#include <cfloat>
#include <cmath>

#include "database/i18n.h"
#include "editor/dialogs/entry_field.h"

namespace {

PRINT_SET *rec_of(gpointer p) {
    return static_cast<PRINT_SET *>(p);
}

// In the order of paper_button and of the labels in PrintSetDialog, so the index of the active
// button picks the code: index 2, B5, gives PAPER_B5. The three lists must change together.
const int kPaperCodes[4] = {PAPER_A4, PAPER_A3, PAPER_B5, PAPER_B4};

bool active(GtkWidget *b) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(b)) != FALSE;
}

// Makes on the only active button of the group.
void radio(PRINT_SET *r, GtkWidget *on, GtkWidget **group, int n) {
    // Setting a button emits "toggled" and comes back here; the guard ends that recursion. A click
    // on the active button switches it off, and the loop below switches it on again, so clicks
    // cannot empty a group.
    if (r->guard) return;
    r->guard = 1;
    for (int i = 0; i < n; i++)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(group[i]), group[i] == on);
    r->guard = 0;
}

// The index of the active button, -1 with none.
int active_index(GtkWidget **group, int n) {
    for (int i = 0; i < n; i++)
        if (active(group[i])) return i;
    return -1;
}

bool take_values(PRINT_SET *r) {
    // The entries are read into locals, and the record is written only after the last test, so a
    // refusal leaves the old settings whole.
    double up = r->up_scale, low = r->low_scale;
    const char *label = _("Scale");
    if (!field_real(r->up_entry, label, FIELD_POSITIVE, &up)) return false;
    if (!field_real(r->low_entry, label, FIELD_POSITIVE, &low)) return false;
    // The settings hold single precision; the quotient is the print scale.
    float fu = static_cast<float>(up), fl = static_cast<float>(low);
    float q = fu / fl;
    // The negated comparison also catches NaN. A positive double can become 0 in single precision,
    // 1e-50 for one. Two good values can still give a bad quotient: 1e30 / 1e-30 overflows to
    // infinity and 1e-30 / 1e30 becomes 0.
    if (!(up <= FLT_MAX) || !(low <= FLT_MAX) || fu <= 0 || fl <= 0 || !std::isfinite(q) ||
        q <= 0) {
        // The numerator is marked only when it fails by itself; a bad quotient of two good values
        // is put down to the denominator.
        field_refuse(!(up <= FLT_MAX) || fu <= 0 ? r->up_entry : r->low_entry, label);
        return false;
    }
    // The record gets the double values; the single-precision ones serve the tests only.
    r->up_scale = up;
    r->low_scale = low;
    int v = active_index(r->view_button, 2);
    // The index runs against the value: the first button, index 0, stands for 1 and the second for
    // 0. The orientation below works the same way.
    if (v >= 0) r->range = v == 0 ? 1 : 0;
    int o = active_index(r->orient_button, 2);
    if (o >= 0) r->orientation = o == 0 ? 1 : 0;
    int p = active_index(r->paper_button, 4);
    if (p >= 0) r->paper = kPaperCodes[p];
    return true;
}

void quit(GtkWidget *, gpointer record) {
    PRINT_SET *r = rec_of(record);
    // A refused entry keeps the window open for correction. The next OK or save click works the
    // flag out anew.
    if (r->refused) return;
    dialog_loop_quit(&r->loop);
}

gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    PRINT_SET *r = rec_of(record);
    // Does not go through quit, which would hold the window open after a refusal. An answer given
    // before the loop was left is kept.
    if (!r->loop.left) r->result = 0;
    dialog_loop_quit(&r->loop);
    return TRUE;  // destroyed once, after the loop
}

GtkWidget *named(GtkWidget *w, const char *name) {
    gtk_widget_set_name(w, name);
    return w;
}

GtkWidget *toggle(const char *label, bool on, GCallback cb, PRINT_SET *r) {
    GtkWidget *b = named(gtk_toggle_button_new_with_label(label), label);
    // Set before the handler is connected, so the starting state does not call it.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), on);
    g_signal_connect(b, "toggled", cb, r);
    return b;
}

GtkWidget *button_new(GtkWidget *row, const char *label, int w) {
    GtkWidget *b = named(gtk_button_new_with_label(label), label);
    gtk_widget_set_size_request(b, w, 20);
    // Expand without fill spreads the spare width around the button instead of stretching it.
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, FALSE, 0);
    return b;
}

}  // namespace

void view_button_toggled(GtkWidget *w, gpointer record) {
    PRINT_SET *r = rec_of(record);
    radio(r, w, r->view_button, 2);
}

void paper_button_toggled(GtkWidget *w, gpointer record) {
    PRINT_SET *r = rec_of(record);
    radio(r, w, r->paper_button, 4);
}

void orientation_button_toggled(GtkWidget *w, gpointer record) {
    PRINT_SET *r = rec_of(record);
    radio(r, w, r->orient_button, 2);
}

void printset_dlg_ok_pushed(GtkWidget *, gpointer record) {
    PRINT_SET *r = rec_of(record);
    // Shared by OK, the save button and the Return key. On a refusal result keeps its earlier
    // value and the quit that follows does nothing.
    r->refused = take_values(r) ? 0 : 1;
    if (!r->refused) r->result = 1;
}

void printset_dlg_default_set_pushed(GtkWidget *, gpointer record) {
    PRINT_SET *r = rec_of(record);
    // Runs after printset_dlg_ok_pushed in the same click and turns its 1 into 2.
    if (!r->refused) r->result = 2;
}

void printset_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    PRINT_SET *r = rec_of(record);
    // A refused OK leaves the flag at 1, and quit would then ignore CANCEL.
    r->refused = 0;
    r->result = 0;
}

gboolean printset_dlg_key_press(GtkWidget *, GdkEventKey *event, gpointer record) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return FALSE;
    PRINT_SET *r = rec_of(record);
    // A key that arrives after the loop was left is spent without reading the entries again.
    if (r->loop.left) return TRUE;
    // The same two steps in the same order as a click on OK, since quit depends on the flag set by
    // the first.
    printset_dlg_ok_pushed(nullptr, r);
    quit(nullptr, r);
    return TRUE;
}

int PrintSetDialog(PRINT_SET *r) {
    // A record that is used again starts with cleared flags and a fresh loop.
    r->guard = 0;
    r->refused = 0;
    r->loop = DIALOG_LOOP{};
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("Print Setting"), &vbox);
    r->window = win;
    if (r->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(r->parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), r);
    g_signal_connect(win, "key-press-event", G_CALLBACK(printset_dlg_key_press), r);

    // Built with the guard set: the handlers only act on the user's clicks.
    r->guard = 1;
    GtkWidget *views = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), views, FALSE, FALSE, 0);
    const char *view_labels[2] = {_("The range which is displayed in the screen"),
                                  _("Drawing Setting")};
    for (int i = 0; i < 2; i++) {
        GtkWidget *b = named(gtk_check_button_new_with_label(view_labels[i]), view_labels[i]);
        // A range that is neither 1 nor 0 turns no box on; active_index then gives -1 and
        // take_values leaves the range alone.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), r->range == (i == 0 ? 1 : 0));
        g_signal_connect(b, "toggled", G_CALLBACK(view_button_toggled), r);
        gtk_box_pack_start(GTK_BOX(views), b, FALSE, FALSE, 0);
        r->view_button[i] = b;
    }

    GtkWidget *scale = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), scale, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(scale), gtk_label_new(_("Scale")), FALSE, FALSE, 0);
    r->up_entry = field_entry_new(_("Scale"), 80, 20);
    entry_set_real(r->up_entry, r->up_scale);
    gtk_box_pack_start(GTK_BOX(scale), r->up_entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(scale), gtk_label_new(" / "), FALSE, FALSE, 0);
    r->low_entry = field_entry_new(" / ", 80, 20);
    entry_set_real(r->low_entry, r->low_scale);
    gtk_box_pack_start(GTK_BOX(scale), r->low_entry, FALSE, FALSE, 0);

    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_homogeneous(GTK_GRID(grid), TRUE);
    gtk_grid_set_column_homogeneous(GTK_GRID(grid), TRUE);
    gtk_box_pack_start(GTK_BOX(vbox), grid, FALSE, FALSE, 0);
    GtkWidget *paper_caption = gtk_button_new_with_label(_("Paper Size"));
    // The captions are buttons with no click handler; without focus the Tab key passes them by.
    gtk_widget_set_can_focus(paper_caption, FALSE);
    gtk_grid_attach(GTK_GRID(grid), paper_caption, 0, 0, 2, 1);
    GtkWidget *dir_caption = gtk_button_new_with_label(_("Direction"));
    gtk_widget_set_can_focus(dir_caption, FALSE);
    gtk_grid_attach(GTK_GRID(grid), dir_caption, 2, 0, 1, 1);
    const char *papers[4] = {"A4", "A3", "B5", "B4"};
    // Row 0 holds the captions. A4 and A3 stand below each other in column 0, B5 and B4 in column
    // 1, and the directions take column 2.
    const int paper_col[4] = {0, 0, 1, 1}, paper_row[4] = {1, 2, 1, 2};
    for (int i = 0; i < 4; i++) {
        r->paper_button[i] =
            toggle(papers[i], r->paper == kPaperCodes[i], G_CALLBACK(paper_button_toggled), r);
        gtk_grid_attach(GTK_GRID(grid), r->paper_button[i], paper_col[i], paper_row[i], 1, 1);
    }
    r->orient_button[0] =
        toggle(_("Portrait"), r->orientation == 1, G_CALLBACK(orientation_button_toggled), r);
    r->orient_button[1] =
        toggle(_("Landscape"), r->orientation == 0, G_CALLBACK(orientation_button_toggled), r);
    gtk_grid_attach(GTK_GRID(grid), r->orient_button[0], 2, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), r->orient_button[1], 2, 2, 1, 1);
    r->guard = 0;

    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    GtkWidget *save = button_new(row, _("EnvSet Save & End"), 150);
    // The order of these three connections matters: the entries are read and result becomes 1,
    // then 2, and only then is the loop left.
    g_signal_connect(save, "clicked", G_CALLBACK(printset_dlg_ok_pushed), r);
    g_signal_connect(save, "clicked", G_CALLBACK(printset_dlg_default_set_pushed), r);
    g_signal_connect(save, "clicked", G_CALLBACK(quit), r);
    GtkWidget *cancel = button_new(row, "CANCEL", 80);
    g_signal_connect(cancel, "clicked", G_CALLBACK(printset_dlg_cancel_pushed), r);
    g_signal_connect(cancel, "clicked", G_CALLBACK(quit), r);
    GtkWidget *ok = button_new(row, "OK", 80);
    g_signal_connect(ok, "clicked", G_CALLBACK(printset_dlg_ok_pushed), r);
    g_signal_connect(ok, "clicked", G_CALLBACK(quit), r);

    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&r->loop, win, "PrintSetDialog");
    gtk_widget_destroy(win);
    r->window = nullptr;
    return 0;
}
