// The parallel, turn, scaling and grid-copy setting dialogs.
#include "editor/dialogs/move_dialogs.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/i18n.h"
#include "database/number.h"
#include "editor/dialogs/typed_number.h"

namespace {

using HANDLER = void (*)(GtkWidget *, gpointer);

std::string real_text(double v) {
    char buf[FLOAT_OUT_SIZE];
    // buf must hold FLOAT_OUT_SIZE characters for FloatOut_n. The return copies the text into a
    // string, so the local buffer may go.
    FloatOut_n(buf, v, 6, 0);
    return buf;
}
std::string int_text(int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

// A failed read is 0.
void read_real(GtkWidget *entry, double *out) {
    // Without an entry the record's value is left as it was, not set to 0.
    if (entry == nullptr) return;
    double v = 0;
    // Clears v again, so whatever a failed typed_real may have left in it does not reach the
    // record.
    if (!typed_real(gtk_entry_get_text(GTK_ENTRY(entry)), &v)) v = 0;
    *out = v;
}
void read_int(GtkWidget *entry, int *out) {
    if (entry == nullptr) return;
    int v = 0;
    // Same rule as in read_real: a count that cannot be read becomes 0, and the dialog still
    // closes.
    if (!typed_int(gtk_entry_get_text(GTK_ENTRY(entry)), &v)) v = 0;
    *out = v;
}

GtkWidget *label_new(const char *text, bool sized) {
    GtkWidget *l = gtk_label_new(text);
    if (sized) gtk_widget_set_size_request(l, 100, 20);
    return l;
}

GtkWidget *entry_new(const char *name, const std::string &text, bool sized) {
    GtkWidget *e = gtk_entry_new();
    gtk_widget_set_name(e, name);
    gtk_entry_set_text(GTK_ENTRY(e), text.c_str());
    if (sized) gtk_widget_set_size_request(e, 150, 20);
    return e;
}

void focus_entry(GtkWidget *entry) {
    gtk_widget_grab_focus(entry);
    // The end position -1 means the end of the text, so the first key typed replaces the whole old
    // number.
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
}

template <typename REC>
void quit(GtkWidget *, gpointer record) {
    // A template because each record type keeps its loop member at a different place; the gpointer
    // must really point to a REC.
    dialog_loop_quit(&static_cast<REC *>(record)->loop);
}

// A window-manager close is CANCEL.
template <typename REC, HANDLER CANCEL>
gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    REC *r = static_cast<REC *>(record);
    // CANCEL zeroes the record, so it runs only while the loop is running and not yet left. A
    // close that arrives after OK therefore cannot wipe the values just read.
    if (r->loop.running && !r->loop.left) CANCEL(nullptr, record);
    dialog_loop_quit(&r->loop);
    // TRUE keeps GTK from destroying the window here; run() does that once the loop has returned.
    return TRUE;
}

// Return and keypad Enter walk the entries; OK on the last.
template <typename REC>
gboolean walk(REC *r, GdkEventKey *event, std::initializer_list<GtkWidget *> entries, HANDLER ok) {
    // FALSE hands every other key on to GTK, so typing, Tab and the cursor keys work as usual in
    // the entries.
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return FALSE;
    GtkWidget *focus = r->window != nullptr ? gtk_window_get_focus(GTK_WINDOW(r->window)) : nullptr;
    const GtkWidget *const *list = entries.begin();
    const size_t n = entries.size();
    for (size_t i = 0; i < n; i++) {
        // The null test comes first because focus may be null too, and two nulls would otherwise
        // count as a match.
        if (list[i] == nullptr || list[i] != focus) continue;
        // With the three entries of CopyDialog, Return at index 0 or 1 moves on by one; at index
        // 2, i + 1 equals n and the OK branch is taken.
        if (i + 1 < n) {
            focus_entry(const_cast<GtkWidget *>(list[i + 1]));
        } else if (r->loop.running && !r->loop.left) {
            // Does what a click on OK does, in the same order: read the entries into the record,
            // then end the loop.
            ok(nullptr, r);
            dialog_loop_quit(&r->loop);
        }
        return TRUE;
    }
    return FALSE;  // a button has the focus: it answers Return itself
}

// The frame every dialog shares: a window with the title, the body that
// fill() packs into the vertical box, a separator, CANCEL and OK.
template <typename REC, typename FILL>
void run(REC *r, const char *title, const char *kind, GCallback key, HANDLER ok, HANDLER cancel,
         GCallback close, FILL fill) {
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(title, &vbox);
    r->window = win;
    // Resets the loop state, so a record that has already been through a dialog can be used again.
    r->loop = DIALOG_LOOP{};
    if (r->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(r->parent));
    g_signal_connect(win, "key_press_event", key, r);
    g_signal_connect(win, "delete-event", close, r);

    // fill() creates the entries, stores them in the record and returns the one that gets the
    // first focus. It has to run before the loop, since the key and OK handlers look the entries
    // up in the record.
    GtkWidget *first = fill(vbox);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    const char *labels[2] = {"CANCEL", "OK"};
    // Must stay in the same order as labels, as both are read with the same index.
    const HANDLER handlers[2] = {cancel, ok};
    for (int i = 0; i < 2; i++) {
        GtkWidget *b = gtk_button_new_with_label(labels[i]);
        gtk_widget_set_name(b, labels[i]);
        gtk_widget_set_size_request(b, 80, 20);
        gtk_box_pack_start(GTK_BOX(row), b, TRUE, TRUE, 0);
        // GTK calls handlers in the order they were connected, so the record has its final values
        // before quit ends the loop.
        g_signal_connect(b, "clicked", G_CALLBACK(handlers[i]), r);
        g_signal_connect(b, "clicked", G_CALLBACK(quit<REC>), r);
    }

    // Done after packing, when the entry already belongs to the window whose focus it takes.
    focus_entry(first);
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&r->loop, win, kind);
    gtk_widget_destroy(win);
    // The record outlives the window; null keeps walk() from asking a destroyed window for its
    // focus. The callers clear their entry pointers for the same reason.
    r->window = nullptr;
}

// A column of labels beside a column of entries; the entries are returned
// in order.
std::vector<GtkWidget *> two_columns(GtkWidget *vbox, std::initializer_list<const char *> labels,
                                     std::initializer_list<std::string> texts) {
    GtkWidget *hbox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), hbox, FALSE, FALSE, 0);
    GtkWidget *left = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget *right = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(hbox), left, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(hbox), right, TRUE, TRUE, 0);
    std::vector<GtkWidget *> entries;
    // Steps along with labels and has no end check, so texts must hold at least as many items as
    // labels.
    const std::string *text = texts.begin();
    for (const char *label : labels) {
        gtk_box_pack_start(GTK_BOX(left), label_new(_(label), true), TRUE, TRUE, 0);
        // The entry is named after the untranslated label, so its widget name is the same in every
        // language, while the label beside it shows the translation.
        GtkWidget *e = entry_new(label, *text++, true);
        gtk_box_pack_start(GTK_BOX(right), e, TRUE, TRUE, 0);
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

// ---- parallel --------------------------------------------------------------

void copy_dlg_ok_pushed(GtkWidget *, gpointer record) {
    // Only fills the record; closing is left to quit() or walk(). Each field is read on its own,
    // so an unreadable pitch X becomes 0 while pitch Y and the count keep what was typed.
    COPY_SET *r = static_cast<COPY_SET *>(record);
    read_real(r->pitch_x_entry, &r->pitch_x);
    read_real(r->pitch_y_entry, &r->pitch_y);
    read_int(r->times_entry, &r->times);
}

void copy_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    COPY_SET *r = static_cast<COPY_SET *>(record);
    // The dialog returns 0 after OK and CANCEL alike, so zeros are the caller's only sign of a
    // cancel. OK with zeros in every entry looks the same.
    r->pitch_x = r->pitch_y = 0;
    r->times = 0;
}

gboolean copy_dlg_key_press(GtkWidget *, GdkEventKey *event, gpointer record) {
    COPY_SET *r = static_cast<COPY_SET *>(record);
    // The order of this list is the order in which Return walks; the last entry in it is the one
    // that acts as OK.
    return walk(r, event, {r->pitch_x_entry, r->pitch_y_entry, r->times_entry}, copy_dlg_ok_pushed);
}

int CopyDialog(COPY_SET *r) {
    // The inner parentheses around window_delete hide the comma between its template arguments
    // from the G_CALLBACK macro.
    run(r, _("Parallel [Move/Copy] Setting"), "CopyDialog", G_CALLBACK(copy_dlg_key_press),
        copy_dlg_ok_pushed, copy_dlg_cancel_pushed,
        G_CALLBACK((window_delete<COPY_SET, copy_dlg_cancel_pushed>)), [r](GtkWidget *vbox) {
            auto e =
                two_columns(vbox, {"Pitch X", "Pitch Y", "Number of times"},
                            {real_text(r->pitch_x), real_text(r->pitch_y), int_text(r->times)});
            r->pitch_x_entry = e[0];
            r->pitch_y_entry = e[1];
            r->times_entry = e[2];
            // Tests pitch X alone: with pitches 0 and 5 the focus still starts on pitch X, with 5
            // and 0 on the count.
            return r->pitch_x == 0 ? e[0] : e[2];
        });
    // The entries were destroyed with the window. With null pointers a late OK handler reads
    // nothing and leaves the record alone.
    r->pitch_x_entry = r->pitch_y_entry = r->times_entry = nullptr;
    return 0;
}

// ---- turn --------------------------------------------------------------------

void turn_dlg_ok_pushed(GtkWidget *, gpointer record) {
    TURN_DATA *r = static_cast<TURN_DATA *>(record);
    read_real(r->center_x_entry, &r->center_x);
    read_real(r->center_y_entry, &r->center_y);
    read_real(r->angle_entry, &r->angle);
    read_int(r->times_entry, &r->times);
}

void turn_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    TURN_DATA *r = static_cast<TURN_DATA *>(record);
    // The centre is zeroed too, so a caller that needs its starting point after a cancel must keep
    // its own copy.
    r->center_x = r->center_y = r->angle = 0;
    r->times = 0;
}

gboolean turn_dlg_key_press(GtkWidget *, GdkEventKey *event, gpointer record) {
    TURN_DATA *r = static_cast<TURN_DATA *>(record);
    return walk(r, event, {r->center_x_entry, r->center_y_entry, r->angle_entry, r->times_entry},
                turn_dlg_ok_pushed);
}

int TurnDialog(TURN_DATA *r) {
    run(r, _("Turn [Move/Copy] Setting"), "TurnDialog", G_CALLBACK(turn_dlg_key_press),
        turn_dlg_ok_pushed, turn_dlg_cancel_pushed,
        G_CALLBACK((window_delete<TURN_DATA, turn_dlg_cancel_pushed>)), [r](GtkWidget *vbox) {
            // The angle and count the caller put in the record are not shown, and both are
            // overwritten however the dialog ends: by the typed values on OK, by 0 on CANCEL.
            auto e = two_columns(
                vbox, {"Starting Point X", "Starting Point Y", "Angle", "Number of times"},
                {real_text(r->center_x), real_text(r->center_y), "0", "1"});
            r->center_x_entry = e[0];
            r->center_y_entry = e[1];
            r->angle_entry = e[2];
            r->times_entry = e[3];
            return e[0];
        });
    r->center_x_entry = r->center_y_entry = r->angle_entry = r->times_entry = nullptr;
    return 0;
}

// ---- scaling -------------------------------------------------------------------

void scaling_dlg_ok_pushed(GtkWidget *, gpointer record) {
    SCALING_SET *r = static_cast<SCALING_SET *>(record);
    read_real(r->center_x_entry, &r->center_x);
    read_real(r->center_y_entry, &r->center_y);
    // A coefficient that cannot be read gives k = 0, the same value that CANCEL leaves.
    read_real(r->k_entry, &r->k);
}

void scaling_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    SCALING_SET *r = static_cast<SCALING_SET *>(record);
    r->center_x = r->center_y = r->k = 0;
}

gboolean scaling_dlg_key_press(GtkWidget *, GdkEventKey *event, gpointer record) {
    SCALING_SET *r = static_cast<SCALING_SET *>(record);
    return walk(r, event, {r->center_x_entry, r->center_y_entry, r->k_entry},
                scaling_dlg_ok_pushed);
}

int ScalingDialog(SCALING_SET *r) {
    run(r, _("Scaling Setting"), "ScalingDialog", G_CALLBACK(scaling_dlg_key_press),
        scaling_dlg_ok_pushed, scaling_dlg_cancel_pushed,
        G_CALLBACK((window_delete<SCALING_SET, scaling_dlg_cancel_pushed>)), [r](GtkWidget *vbox) {
            // All three texts are fixed, so nothing the caller put in the centre or k is shown. OK
            // without typing gives centre 0, 0 and k = 1.
            auto e = two_columns(vbox, {"Starting Point X", "Starting Point Y", "Coefficient"},
                                 {"0", "0", "1"});
            r->center_x_entry = e[0];
            r->center_y_entry = e[1];
            r->k_entry = e[2];
            return e[0];
        });
    r->center_x_entry = r->center_y_entry = r->k_entry = nullptr;
    return 0;
}

// ---- grid copy -------------------------------------------------------------------

void gridcopy_dlg_ok_pushed(GtkWidget *, gpointer record) {
    GRID_COPY_SET *r = static_cast<GRID_COPY_SET *>(record);
    read_real(r->pitch_x_entry, &r->pitch_x);
    read_real(r->pitch_y_entry, &r->pitch_y);
    read_int(r->times_x_entry, &r->times_x);
    read_int(r->times_y_entry, &r->times_y);
}

void gridcopy_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    GRID_COPY_SET *r = static_cast<GRID_COPY_SET *>(record);
    r->pitch_x = r->pitch_y = 0;
    r->times_x = r->times_y = 0;
}

gboolean gridcopy_dlg_key_press_event(GtkWidget *, GdkEventKey *event, gpointer record) {
    GRID_COPY_SET *r = static_cast<GRID_COPY_SET *>(record);
    // Return goes across the rows, both pitches and then both counts, although the entries are
    // packed column by column.
    return walk(r, event, {r->pitch_x_entry, r->pitch_y_entry, r->times_x_entry, r->times_y_entry},
                gridcopy_dlg_ok_pushed);
}

int GridCopyDialog(GRID_COPY_SET *r) {
    run(r, _("Procession Copy Setting"), "GridCopyDialog", G_CALLBACK(gridcopy_dlg_key_press_event),
        gridcopy_dlg_ok_pushed, gridcopy_dlg_cancel_pushed,
        G_CALLBACK((window_delete<GRID_COPY_SET, gridcopy_dlg_cancel_pushed>)),
        [r](GtkWidget *vbox) {
            // Builds its own layout because two_columns() gives one entry to a label, while here
            // each row label serves an X and a Y entry.
            GtkWidget *hbox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
            gtk_box_pack_start(GTK_BOX(vbox), hbox, FALSE, FALSE, 0);
            GtkWidget *col[3];
            // The loop variable is a reference, so each new box is stored in col for the packing
            // below.
            for (GtkWidget *&c : col) {
                c = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
                gtk_box_pack_start(GTK_BOX(hbox), c, TRUE, TRUE, 0);
            }
            // The empty label fills the corner above the row labels. Each column then has three
            // children, which keeps "Pitch" and "Number of times" level with their entries.
            gtk_box_pack_start(GTK_BOX(col[0]), label_new("", false), TRUE, TRUE, 0);
            gtk_box_pack_start(GTK_BOX(col[0]), label_new(_("Pitch"), false), TRUE, TRUE, 0);
            gtk_box_pack_start(GTK_BOX(col[0]), label_new(_("Number of times"), false), TRUE, TRUE,
                               0);
            gtk_box_pack_start(GTK_BOX(col[1]), label_new("X", false), TRUE, TRUE, 0);
            gtk_box_pack_start(GTK_BOX(col[2]), label_new("Y", false), TRUE, TRUE, 0);
            // The names carry the axis because "Pitch" alone would fit two entries.
            r->pitch_x_entry = entry_new("Pitch X", real_text(r->pitch_x), false);
            r->times_x_entry = entry_new("Number of times X", int_text(r->times_x), false);
            r->pitch_y_entry = entry_new("Pitch Y", real_text(r->pitch_y), false);
            r->times_y_entry = entry_new("Number of times Y", int_text(r->times_y), false);
            // Packed under the "X" label from top to bottom, so pitch before count must match the
            // order of the row labels in the first column.
            for (GtkWidget *e : {r->pitch_x_entry, r->times_x_entry})
                gtk_box_pack_start(GTK_BOX(col[1]), e, TRUE, TRUE, 0);
            for (GtkWidget *e : {r->pitch_y_entry, r->times_y_entry})
                gtk_box_pack_start(GTK_BOX(col[2]), e, TRUE, TRUE, 0);
            return r->pitch_x_entry;
        });
    r->pitch_x_entry = r->pitch_y_entry = r->times_x_entry = r->times_y_entry = nullptr;
    return 0;
}
