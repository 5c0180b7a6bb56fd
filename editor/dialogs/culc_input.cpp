/*
 * Runs a modal calculator: an entry for an expression with a grid of keys under it, whose value is
 * returned as a number and as text. Keys and keyboard both edit the entry, which holds the only
 * copy of the expression; "=" and OK evaluate it through calculate, and a failure keeps the window
 * open with the text unchanged. CulcInputBox wraps the caller's strings in a CULC_INPUT record,
 * CulcInputDialog builds the window on it, and OK or CANCEL writes the outcome there before ending
 * the loop. The last accepted result stays in def_str for later calls.
 */
#include "editor/dialogs/culc_input.h"

#include <cmath>
#include <cstring>

#include "database/i18n.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/string_culc.h"

// Text of the last result accepted with OK, proposed when a later call brings an empty text.
char def_str[256] = "";

namespace {

// One less than the 256 bytes of def_str, which leaves room for the closing zero.
const size_t kMaxText = 255;

CULC_INPUT *record_of(gpointer rec) {
    return static_cast<CULC_INPUT *>(rec);
}

void append(gpointer data, char c) {
    CULC_INPUT *rec = record_of(data);
    const char *text = gtk_entry_get_text(GTK_ENTRY(rec->entry));
    if (std::strlen(text) + 1 <= kMaxText) {
        char add[2] = {c, '\0'};
        gint end = -1;
        // The character goes to the end wherever the cursor stood. Position -1 means the end, and
        // reading it back gives the real offset that the insertion needs.
        gtk_editable_set_position(GTK_EDITABLE(rec->entry), -1);
        end = gtk_editable_get_position(GTK_EDITABLE(rec->entry));
        gtk_editable_insert_text(GTK_EDITABLE(rec->entry), add, 1, &end);
    }
    def_focus(rec);
}

// The value of the entry's text, or false (after the error box) when it
// cannot be calculated.
bool calculate(CULC_INPUT *rec, double *out) {
    const char *text = gtk_entry_get_text(GTK_ENTRY(rec->entry));
    // Starting from NAN sends a text that is too long down the same error path as a failed
    // calculation. The entry limits characters but this test counts bytes: 200 two-byte characters
    // fit the entry, yet make 400 bytes and are refused.
    double v = NAN;
    if (std::strlen(text) <= kMaxText) v = StringCulc(text);
    if (!std::isfinite(v)) {
        MsgBox("Dravik", "Error", _("The expression cannot be calculated."), "OK", nullptr,
               nullptr);
        def_focus(rec);
        return false;
    }
    *out = v;
    return true;
}

gboolean culc_delete(GtkWidget *widget, GdkEvent *, gpointer data) {
    // Closing the window counts as CANCEL. TRUE keeps GTK from destroying it, which
    // CulcInputDialog does itself after the loop.
    culcinput_dlg_cancel_pushed(widget, data);
    return TRUE;
}

// One key of the grid; the label is also the widget's name, and width is the number of columns it
// covers.
struct KEY {
    const char *label;
    void (*pushed)(GtkWidget *, gpointer);
    int column, row, width;
};

// Five columns by four rows. The "0" key covers columns 0 and 1, so "." follows in column 2.
const KEY kKeys[] = {
    {"7", button_pushed_7, 0, 0, 1},
    {"8", button_pushed_8, 1, 0, 1},
    {"9", button_pushed_9, 2, 0, 1},
    {"/", button_pushed_division, 3, 0, 1},
    {"(", button_pushed_open_brackets, 4, 0, 1},
    {"4", button_pushed_4, 0, 1, 1},
    {"5", button_pushed_5, 1, 1, 1},
    {"6", button_pushed_6, 2, 1, 1},
    {"X", button_pushed_multiplication, 3, 1, 1},
    {")", button_pushed_closed_brackets, 4, 1, 1},
    {"1", button_pushed_1, 0, 2, 1},
    {"2", button_pushed_2, 1, 2, 1},
    {"3", button_pushed_3, 2, 2, 1},
    {"-", button_pushed_subtraction, 3, 2, 1},
    {"C", button_pushed_C, 4, 2, 1},
    {"0", button_pushed_0, 0, 3, 2},
    {".", button_pushed_pt, 2, 3, 1},
    {"+", button_pushed_addition, 3, 3, 1},
    {"=", button_pushed_eq, 4, 3, 1},
};

}  // namespace

void button_pushed_0(GtkWidget *, gpointer rec) {
    append(rec, '0');
}
void button_pushed_1(GtkWidget *, gpointer rec) {
    append(rec, '1');
}
void button_pushed_2(GtkWidget *, gpointer rec) {
    append(rec, '2');
}
void button_pushed_3(GtkWidget *, gpointer rec) {
    append(rec, '3');
}
void button_pushed_4(GtkWidget *, gpointer rec) {
    append(rec, '4');
}
void button_pushed_5(GtkWidget *, gpointer rec) {
    append(rec, '5');
}
void button_pushed_6(GtkWidget *, gpointer rec) {
    append(rec, '6');
}
void button_pushed_7(GtkWidget *, gpointer rec) {
    append(rec, '7');
}
void button_pushed_8(GtkWidget *, gpointer rec) {
    append(rec, '8');
}
void button_pushed_9(GtkWidget *, gpointer rec) {
    append(rec, '9');
}
void button_pushed_pt(GtkWidget *, gpointer rec) {
    append(rec, '.');
}
void button_pushed_addition(GtkWidget *, gpointer rec) {
    append(rec, '+');
}
void button_pushed_subtraction(GtkWidget *, gpointer rec) {
    append(rec, '-');
}
void button_pushed_multiplication(GtkWidget *, gpointer rec) {
    // The key is labelled X, but the expression gets an asterisk.
    append(rec, '*');
}
void button_pushed_division(GtkWidget *, gpointer rec) {
    append(rec, '/');
}
void button_pushed_open_brackets(GtkWidget *, gpointer rec) {
    append(rec, '(');
}
void button_pushed_closed_brackets(GtkWidget *, gpointer rec) {
    append(rec, ')');
}

void button_pushed_C(GtkWidget *, gpointer data) {
    CULC_INPUT *rec = record_of(data);
    // Only the entry is emptied; rec->str and def_str keep their texts.
    gtk_entry_set_text(GTK_ENTRY(rec->entry), "");
    def_focus(rec);
}

void button_pushed_eq(GtkWidget *, gpointer data) {
    CULC_INPUT *rec = record_of(data);
    double v = 0;
    if (!calculate(rec, &v)) return;
    char text[FLOAT_OUT_SIZE];
    FloatOut_n(text, v, 6, 0);
    // The result replaces the expression, so the next key continues from it: "2+3" turns into the
    // text for 5, and pressing "+" then adds to that.
    gtk_entry_set_text(GTK_ENTRY(rec->entry), text);
    def_focus(rec);
}

void culcinput_dlg_ok_pushed(GtkWidget *, gpointer data) {
    CULC_INPUT *rec = record_of(data);
    // OK can arrive by button or by Enter; once the loop has been left, a further call must not
    // change the outcome.
    if (rec->loop.left) return;
    double v = 0;
    if (!calculate(rec, &v)) return;
    rec->value = v;
    // The caller's text is made from the value, not copied from the entry, so an expression comes
    // back as its result.
    FloatOut_n(rec->str, v, 6, 0);
    copy_text_bounded(def_str, rec->str, sizeof def_str);
    rec->result = 1;
    dialog_loop_quit(&rec->loop);
}

void culcinput_dlg_cancel_pushed(GtkWidget *, gpointer data) {
    CULC_INPUT *rec = record_of(data);
    if (rec->loop.left) return;
    // The typed text is dropped and def_str is left alone, so a cancelled input is not proposed
    // next time.
    rec->result = 0;
    rec->value = 0;
    rec->str[0] = '\0';
    dialog_loop_quit(&rec->loop);
}

gboolean culcinput_dlg_key_press(GtkWidget *widget, GdkEventKey *event, gpointer rec) {
    // The window sees the key before the focused widget does. Enter therefore means OK even with
    // the focus on another button, and FALSE lets other keys reach the entry.
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return FALSE;
    culcinput_dlg_ok_pushed(widget, rec);
    return TRUE;
}

void def_focus(CULC_INPUT *rec) {
    // A plain focus grab may select the whole text, and the next typed character would then
    // replace it.
    gtk_entry_grab_focus_without_selecting(GTK_ENTRY(rec->entry));
    gtk_editable_set_position(GTK_EDITABLE(rec->entry), -1);
}

int CulcInputDialog(CULC_INPUT *rec) {
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(rec->title.c_str(), &vbox);
    rec->window = win;
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_MOUSE);
    if (rec->parent != nullptr && GTK_IS_WINDOW(rec->parent))
        gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(rec->parent));
    g_signal_connect(win, "key-press-event", G_CALLBACK(culcinput_dlg_key_press), rec);
    g_signal_connect(win, "delete-event", G_CALLBACK(culc_delete), rec);

    GtkWidget *inner = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), inner, FALSE, FALSE, 0);
    for (const std::string *line : {&rec->label1, &rec->label2}) {
        // An empty line gets no label, so it takes up no space.
        if (line->empty()) continue;
        gtk_box_pack_start(GTK_BOX(inner), gtk_label_new(line->c_str()), FALSE, FALSE, 0);
    }
    // A text given by the caller wins; the last accepted result fills in only for an empty one.
    if (rec->str[0] == '\0') copy_text_bounded(rec->str, def_str, sizeof rec->str);
    rec->entry = gtk_entry_new();
    gtk_widget_set_name(rec->entry, "TextEntry");
    gtk_entry_set_max_length(GTK_ENTRY(rec->entry), static_cast<gint>(kMaxText));
    gtk_entry_set_text(GTK_ENTRY(rec->entry), rec->str);
    gtk_box_pack_start(GTK_BOX(inner), rec->entry, FALSE, FALSE, 0);

    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_column_homogeneous(GTK_GRID(grid), TRUE);
    for (const KEY &k : kKeys) {
        GtkWidget *b = gtk_button_new_with_label(k.label);
        gtk_widget_set_name(b, k.label);
        g_signal_connect(b, "clicked", G_CALLBACK(k.pushed), rec);
        gtk_grid_attach(GTK_GRID(grid), b, k.column, k.row, k.width, 1);
    }
    gtk_box_pack_start(GTK_BOX(vbox), grid, FALSE, FALSE, 0);

    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    GtkWidget *cancel = dialog_value_button(row, "CANCEL", 0);
    g_signal_connect(cancel, "clicked", G_CALLBACK(culcinput_dlg_cancel_pushed), rec);
    GtkWidget *ok = dialog_value_button(row, "OK", 1);
    g_signal_connect(ok, "clicked", G_CALLBACK(culcinput_dlg_ok_pushed), rec);

    gtk_widget_grab_focus(rec->entry);
    // The proposed text starts selected, so typing replaces it, while a key button adds to its
    // end: with "12" shown, typing 5 gives "5" but clicking the 5 key gives "125".
    gtk_editable_select_region(GTK_EDITABLE(rec->entry), 0, -1);
    dialog_loop_run(&rec->loop, win, "CulcInputBox");
    gtk_widget_destroy(win);
    rec->window = nullptr;
    rec->entry = nullptr;
    // The return value is the same for OK and CANCEL; the outcome is in rec->result.
    return 0;
}

int CulcInputBox(GtkWidget *parent, const char *title, const char *label1, const char *label2,
                 char *value) {
    CULC_INPUT rec{};
    rec.result = 0;
    // A std::string cannot be built from a null pointer, so a null title or label becomes an empty
    // one.
    rec.title = title != nullptr ? title : "";
    rec.label1 = label1 != nullptr ? label1 : "";
    rec.label2 = label2 != nullptr ? label2 : "";
    copy_text_bounded(rec.str, value != nullptr ? value : "", sizeof rec.str);
    rec.value = 0;
    rec.parent = parent;
    CulcInputDialog(&rec);
    // After CANCEL the caller's text is left untouched.
    if (rec.result == 0) return -1;
    // The caller's buffer must hold at least FLOAT_OUT_SIZE bytes. With a null value the result is
    // not handed back, though OK has still stored it in def_str.
    if (value != nullptr) copy_text_bounded(value, rec.str, FLOAT_OUT_SIZE);
    return 1;
}
