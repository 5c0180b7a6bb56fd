/*
 * Runs a modal window that edits the NC output conditions held in a CAM_DIALOG record, which every
 * signal handler receives as its user data. The widgets are filled from the record when the window
 * is built, and while it is open they hold the current choice: a toggle changes only the buttons,
 * and OK or Write copies buttons and texts into the record. Read goes the other way, from a
 * condition file into the record's four values and the widgets. The caller learns the outcome from
 * the record's result once the loop has ended.
 */
#include "editor/dialogs/cam_set_dialog.h"

#include <string>

#include "database/config.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "editor/dialogs/dialogs.h"
#include "exchange/cam.h"

namespace {

CAM_DIALOG *rec(gpointer p) {
    return static_cast<CAM_DIALOG *>(p);
}

bool active(GtkWidget *b) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(b)) != FALSE;
}

// Makes `on` the active button of its pair without running the handlers.
void set_pair(CAM_DIALOG *d, GtkWidget *on, GtkWidget *off) {
    // Setting a button active emits "toggled" at once, so without the guard each change would call
    // pair_toggled again. The old value is put back rather than 0, so a call made while the guard
    // is already set leaves it set.
    int keep = d->guard;
    d->guard = 1;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(on), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(off), FALSE);
    d->guard = keep;
}

// The clicked button always ends up active and its partner inactive. A click on the active button
// first switches it off, and set_pair switches it on again, so a pair is never left with no
// choice.
void pair_toggled(CAM_DIALOG *d, GtkWidget *w, GtkWidget *a, GtkWidget *b) {
    if (d->guard) return;
    set_pair(d, w, w == a ? b : a);
}

// Contents of a text area as a heap copy, null when empty.
char *area_text(GtkWidget *view) {
    GtkTextBuffer *buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds(buf, &s, &e);
    // GTK returns a fresh copy that belongs to the caller, to be released with g_free.
    gchar *t = gtk_text_buffer_get_text(buf, &s, &e, FALSE);
    if (t != nullptr && t[0] == '\0') {
        g_free(t);
        t = nullptr;
    }
    return t;
}

void set_area(GtkWidget *view, const std::string &text) {
    GtkTextBuffer *buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    // A code that is not UTF-8 is shown with its bad bytes replaced.
    gchar *shown = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    gtk_text_buffer_set_text(buf, shown, -1);
    g_free(shown);
}

void free_texts(CAM_DIALOG *d) {
    g_free(d->StartCode);
    g_free(d->EndCode);
    d->StartCode = d->EndCode = nullptr;
}

// The buttons and texts into the record, as OK takes them (Heel 0).
void take_values(CAM_DIALOG *d) {
    // Texts may remain from an earlier Write that failed, so they are released before the pointers
    // are overwritten.
    free_texts(d);
    d->StartCode = area_text(d->start_text);
    d->EndCode = area_text(d->end_text);
    // One button of each pair is enough to read, as exactly one is active. With INC active AbsInc
    // becomes 1; Modal counts the other way round, so the ON button gives 0.
    d->AbsInc = active(d->inc_button) ? 1 : 0;
    d->RIJ = active(d->ij_button) ? 1 : 0;
    d->Modal = active(d->on_button) ? 0 : 1;
    d->Heel = 0;
}

void report(const std::string &why) {
    diag_printf("%s\n", why.c_str());
    // The message may contain a file name in any encoding, while GTK labels need valid UTF-8; the
    // diagnostic output gets the bytes unchanged.
    gchar *shown = g_utf8_make_valid(why.c_str(), -1);
    hook_MsgBox("Dravik ERROR", shown, nullptr, "OK", nullptr, nullptr);
    g_free(shown);
}

std::string proposed_path() {
    char dir[CONFIG_PATH_SIZE];
    // Without a configuration directory the bare file name is proposed.
    if (!GetConfigPath(dir)) return "NoName.NCJ";
    return std::string(dir) + "/NoName.NCJ";
}

void quit(GtkWidget *, gpointer record) {
    dialog_loop_quit(&rec(record)->loop);
}

gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    CAM_DIALOG *d = rec(record);
    // A close request that comes after OK or CANCEL has ended the loop must not overwrite the
    // result already chosen.
    if (!d->loop.left) d->result = 0;
    dialog_loop_quit(&d->loop);
    return TRUE;  // destroyed once, after the loop
}

GtkWidget *named(GtkWidget *w, const char *name) {
    gtk_widget_set_name(w, name);
    return w;
}

void add_separator(GtkWidget *vbox) {
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE,
                       FALSE, 0);
}

void add_heading(GtkWidget *vbox, const char *label) {
    // The heading is a button with no handler, so a click on it does nothing.
    gtk_box_pack_start(GTK_BOX(vbox), named(gtk_button_new_with_label(label), label), FALSE,
                       FALSE, 0);
}

// A row of two check buttons; the first is active when first_on.
void add_pair(CAM_DIALOG *d, GtkWidget *vbox, const char *l1, const char *l2, bool first_on,
              GtkWidget **b1, GtkWidget **b2, GCallback toggled) {
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    *b1 = named(gtk_check_button_new_with_label(l1), l1);
    *b2 = named(gtk_check_button_new_with_label(l2), l2);
    gtk_box_pack_start(GTK_BOX(row), *b1, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), *b2, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    if (first_on)
        set_pair(d, *b1, *b2);
    else
        set_pair(d, *b2, *b1);
    // The handlers are connected after the starting state is set, so they run for later changes
    // only.
    g_signal_connect(*b1, "toggled", toggled, d);
    g_signal_connect(*b2, "toggled", toggled, d);
}

GtkWidget *add_area(GtkWidget *vbox, const char *name, const char *text) {
    GtkWidget *view = named(gtk_text_view_new(), name);
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), TRUE);
    // A null text leaves the area empty. The text view is returned, not the scrolled window around
    // it, because area_text and set_area need its buffer.
    if (text != nullptr) set_area(view, text);
    GtkWidget *scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_widget_set_size_request(scroll, 280, 70);
    gtk_container_add(GTK_CONTAINER(scroll), view);
    gtk_box_pack_start(GTK_BOX(vbox), scroll, TRUE, TRUE, 0);
    return view;
}

GtkWidget *add_button(GtkWidget *row, const char *label) {
    GtkWidget *b = named(gtk_button_new_with_label(label), label);
    gtk_widget_set_size_request(b, 80, 20);
    gtk_box_pack_start(GTK_BOX(row), b, TRUE, FALSE, 0);
    return b;
}

}  // namespace

// The three toggle handlers differ only in their pair. The record's values stay as they are until
// take_values reads the buttons.
void abs_inc_button_toggled(GtkWidget *widget, gpointer record) {
    CAM_DIALOG *d = rec(record);
    pair_toggled(d, widget, d->abs_button, d->inc_button);
}

void rij_button_toggled(GtkWidget *widget, gpointer record) {
    CAM_DIALOG *d = rec(record);
    pair_toggled(d, widget, d->r_button, d->ij_button);
}

void modal_button_toggled(GtkWidget *widget, gpointer record) {
    CAM_DIALOG *d = rec(record);
    pair_toggled(d, widget, d->on_button, d->off_button);
}

gboolean cam_set_dlg_key_press(GtkWidget *, GdkEventKey *, gpointer) {
    return FALSE;
}

void cam_set_dlg_ok_pushed(GtkWidget *, gpointer record) {
    CAM_DIALOG *d = rec(record);
    // The texts are fresh copies that pass to the caller with the record. This handler leaves the
    // loop running; quit, connected after it, ends it.
    take_values(d);
    d->result = 1;
}

void cam_set_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    // Values that Read or Write has put into the record stay there, so the caller has to go by
    // result and not by the values.
    rec(record)->result = 0;
}

void cam_set_dlg_condition_read_pushed(GtkWidget *, gpointer record) {
    // The code areas are replaced only when a file was loaded.
    NCJ_read(rec(record));
}

void cam_set_dlg_condition_write_pushed(GtkWidget *, gpointer record) {
    CAM_DIALOG *d = rec(record);
    // NCJ_save writes the record and never looks at the widgets, so the buttons and texts have to
    // be copied first.
    take_values(d);
    NCJ_save(d);
}

int NCJ_read(CAM_DIALOG *d) {
    const std::string proposed = proposed_path();
    const char *path = GetFilename(_("Read"), proposed.c_str(), 0);
    if (path == nullptr) return 0;
    // Copied at once, so the later steps do not depend on how long the returned pointer stays
    // valid.
    const std::string chosen = path;
    NCJ_DATA got;
    std::string why;
    // Loading goes into a local structure; the record and the widgets are touched only after it
    // has succeeded.
    if (!ncj_load(chosen.c_str(), &got, &why)) {
        report(why);
        return 0;
    }
    d->AbsInc = got.AbsInc;
    d->RIJ = got.RIJ;
    // Heel has no widget, so the loaded value lives in the record only until take_values sets it
    // to 0.
    d->Heel = got.Heel;
    d->Modal = got.Modal;
    // A nonzero value selects the second button of its pair: a file with AbsInc 1 makes INC active
    // and ABS inactive.
    if (d->AbsInc)
        set_pair(d, d->inc_button, d->abs_button);
    else
        set_pair(d, d->abs_button, d->inc_button);
    if (d->RIJ)
        set_pair(d, d->ij_button, d->r_button);
    else
        set_pair(d, d->r_button, d->ij_button);
    if (d->Modal)
        set_pair(d, d->off_button, d->on_button);
    else
        set_pair(d, d->on_button, d->off_button);
    // The loaded texts go into the areas only; StartCode and EndCode in the record follow at the
    // next OK or Write.
    set_area(d->start_text, got.StartCode);
    set_area(d->end_text, got.EndCode);
    return 1;
}

int NCJ_save(CAM_DIALOG *d) {
    const std::string proposed = proposed_path();
    const char *path = GetFilename(_("Save"), proposed.c_str(), 1);
    if (path == nullptr) return 0;
    const std::string chosen = path;
    NCJ_DATA out;
    out.AbsInc = d->AbsInc;
    out.RIJ = d->RIJ;
    out.Heel = d->Heel;
    out.Modal = d->Modal;
    // A std::string must not be assigned from a null pointer, so a missing text leaves the default
    // empty string.
    if (d->StartCode != nullptr) out.StartCode = d->StartCode;
    if (d->EndCode != nullptr) out.EndCode = d->EndCode;
    std::string why;
    if (!ncj_save(chosen.c_str(), out, &why)) {
        report(why);
        return 1;
    }
    // The texts were needed for the file only. A later OK reads them from the areas again, so
    // nothing typed is lost.
    free_texts(d);
    diag_printf("Save As %s\n", chosen.c_str());
    return 1;
}

void CamSetDialog(CAM_DIALOG *d) {
    d->guard = 0;
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("CAM Setting"), &vbox);
    d->dialog = win;
    if (d->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(d->parent));
    g_signal_connect(win, "key_press_event", G_CALLBACK(cam_set_dlg_key_press), d);
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), d);

    add_heading(vbox, _("ABS or INC"));
    // A record value of 0 activates the first button of the pair, any other value the second.
    add_pair(d, vbox, " ABS(G90)", " INC(G91)", d->AbsInc == 0, &d->abs_button, &d->inc_button,
             G_CALLBACK(abs_inc_button_toggled));
    add_separator(vbox);
    add_heading(vbox, _("R or IJ"));
    add_pair(d, vbox, _("R"), _("IJ"), d->RIJ == 0, &d->r_button, &d->ij_button,
             G_CALLBACK(rij_button_toggled));
    add_separator(vbox);
    add_heading(vbox, " Modal");
    add_pair(d, vbox, " ON", " OFF", d->Modal == 0, &d->on_button, &d->off_button,
             G_CALLBACK(modal_button_toggled));
    add_separator(vbox);
    add_heading(vbox, " Start Code");
    d->start_text = add_area(vbox, "Start Code Text", d->StartCode);
    add_separator(vbox);
    add_heading(vbox, " End Code");
    d->end_text = add_area(vbox, "End Code Text", d->EndCode);
    add_separator(vbox);

    GtkWidget *files = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_pack_start(GTK_BOX(vbox), files, FALSE, FALSE, 0);
    g_signal_connect(add_button(files, "Read"), "clicked",
                     G_CALLBACK(cam_set_dlg_condition_read_pushed), d);
    g_signal_connect(add_button(files, "Write"), "clicked",
                     G_CALLBACK(cam_set_dlg_condition_write_pushed), d);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    GtkWidget *cancel = add_button(row, "CANCEL");
    // GTK calls handlers in the order they were connected, so the result is set before quit ends
    // the loop. The OK button relies on the same order.
    g_signal_connect(cancel, "clicked", G_CALLBACK(cam_set_dlg_cancel_pushed), d);
    g_signal_connect(cancel, "clicked", G_CALLBACK(quit), d);
    GtkWidget *ok = add_button(row, "OK");
    g_signal_connect(ok, "clicked", G_CALLBACK(cam_set_dlg_ok_pushed), d);
    g_signal_connect(ok, "clicked", G_CALLBACK(quit), d);

    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&d->loop, win, "CamSetDialog");
    gtk_widget_destroy(win);
    // The widgets are gone with the window but the record lives on with the caller, so no pointer
    // to them is kept.
    d->dialog = nullptr;
    d->abs_button = d->inc_button = d->r_button = d->ij_button = nullptr;
    d->off_button = d->on_button = d->start_text = d->end_text = nullptr;
}
