/*
 * Runs a modal form for the texts, sizes and position in a TEXT_SETTING. Building the form fills
 * the entries from the record and stores their pointers there, because the button handlers are
 * given only the record. OK writes the entries back, while CANCEL and a window close empty the
 * record; the function returns 0 either way. Entries show UTF-8 but the record may hold bytes of
 * another character set, so each text is remembered both as given and as shown.
 */
#include "editor/dialogs/text_edit_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/i18n.h"
#include "database/number.h"
#include "editor/dialogs/dialog_loop.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/typed_number.h"
#include "editor/main_window.h"

namespace {

// Ties the record to the loop for the handlers that end the dialog. It is on the stack of
// TextEditDialog, which destroys the window before returning.
struct TextEditState {
    TEXT_SETTING *rec;
    DIALOG_LOOP loop;
};

// Bytes for an entry: valid UTF-8 as it is, else from the set of "LANG".
std::string to_entry_text(const char *bytes, size_t room) {
    // strnlen stops at room, so a field filled to its last byte without an end mark is not read
    // beyond its end.
    std::string raw(bytes, strnlen(bytes, room));
    // Tested first, so bytes that would make sense in both sets are taken as UTF-8. Plain ASCII
    // leaves here too.
    if (utf8_valid(raw.c_str(), raw.size())) return raw;
    char *c = conv_iconv(raw.c_str(), Get_charset() == 0 ? "SHIFT_JIS" : "EUC-JP", "UTF-8");
    // A failed conversion shows an empty entry. The bytes are not lost by that: take_text puts
    // them back if the entry is still empty at OK.
    if (c == nullptr) return std::string();
    std::string s = c;
    // The converted buffer belongs to this function, so it is copied into the string and then
    // freed.
    std::free(c);
    return s;
}

GtkWidget *fixed_label(const char *text, int width) {
    GtkWidget *l = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
    gtk_widget_set_size_request(l, width, 20);
    return l;
}

GtkWidget *named_entry(const char *name, const std::string &text, int width) {
    GtkWidget *e = gtk_entry_new();
    gtk_widget_set_name(e, name);
    gtk_widget_set_size_request(e, width, 20);
    gtk_entry_set_text(GTK_ENTRY(e), text.c_str());
    return e;
}

std::string real_text(double v) {
    char b[FLOAT_OUT_SIZE];
    FloatOut_n(b, v, 6, 0);
    return b;
}

// Text i of the record (0 text, 1 upper, 2 lower) shown in a new entry.
GtkWidget *text_entry(TEXT_SETTING *rec, int i, const char *name, int width) {
    char *field[3] = {rec->text, rec->upper_text, rec->lower_text};
    size_t room[3] = {sizeof rec->text, sizeof rec->upper_text, sizeof rec->lower_text};
    // given keeps the raw bytes and shown the text after conversion; take_text needs both to tell
    // whether the user changed anything.
    rec->given[i].assign(field[i], strnlen(field[i], room[i]));
    rec->shown[i] = to_entry_text(field[i], room[i]);
    return named_entry(name, rec->shown[i], width);
}

// Text i back from its entry: the original bytes when it was left as shown,
// else the entry's text cut at a character boundary.
void take_text(TEXT_SETTING *rec, int i, GtkWidget *entry, char *dst, size_t size) {
    const char *t = gtk_entry_get_text(GTK_ENTRY(entry));
    // Opening the form and pressing OK must not turn a Shift JIS text into UTF-8, so an entry that
    // equals what was shown gets its raw bytes back. The size test keeps room for the end mark; a
    // field that came in full without one takes the bounded copy below.
    if (rec->shown[i] == t && rec->given[i].size() < size) {
        // The extra byte is the end mark.
        std::memcpy(dst, rec->given[i].c_str(), rec->given[i].size() + 1);
        return;
    }
    copy_text_bounded(dst, t, size);
}

double entry_real(GtkWidget *entry) {
    double v = 0;
    // Text that is not accepted as a number counts as 0 and does not stop OK. The two readers
    // below do the same.
    if (!typed_real(gtk_entry_get_text(GTK_ENTRY(entry)), &v)) v = 0;
    return v;
}

// Values that go into single-precision fields of a dimension.
double entry_float(GtkWidget *entry) {
    float v = 0;
    if (!typed_float(gtk_entry_get_text(GTK_ENTRY(entry)), &v)) v = 0;
    // Widened to double but already rounded to single precision: 0.1 comes back as about
    // 0.1000000015.
    return v;
}

int entry_int(GtkWidget *entry) {
    int v = 0;
    if (!typed_int(gtk_entry_get_text(GTK_ENTRY(entry)), &v)) v = 0;
    return v;
}

// Puts piece in front of the text entry's text, within 255 bytes.
void prefix_text(TEXT_SETTING *rec, const std::string &piece) {
    // The entry pointer is null once the dialog has ended, so a late call does nothing.
    if (rec == nullptr || rec->text_entry == nullptr) return;
    // Pieces pile up in front: "R" pressed twice on "10" gives "RR10". When the sum is too long,
    // the end of the old text is what gets lost.
    std::string t = piece + gtk_entry_get_text(GTK_ENTRY(rec->text_entry));
    char cut[256];
    copy_text_bounded(cut, t.c_str(), sizeof cut);
    gtk_entry_set_text(GTK_ENTRY(rec->text_entry), cut);
}

// CANCEL does not bring back the old values: a caller who still needs them must keep a copy. An
// end mark in the first byte is enough to make a text empty.
void clear_record(TEXT_SETTING *rec) {
    rec->text[0] = rec->upper_text[0] = rec->lower_text[0] = '\0';
    rec->height = rec->char_space = rec->word_space = rec->offset = 0;
    rec->angle = rec->x = rec->y = 0;
    rec->h_align = rec->v_align = 0;
}

void text_edit_quit(GtkWidget *, gpointer data) {
    dialog_loop_quit(&static_cast<TextEditState *>(data)->loop);
}

// A close by the window manager is CANCEL.
gboolean text_edit_delete(GtkWidget *, GdkEvent *, gpointer data) {
    auto *st = static_cast<TextEditState *>(data);
    // Uses the button's handler so that both ways out leave the same empty record. After OK has
    // left the loop the record holds the answer and must not be wiped.
    if (!st->loop.left) text_edit_dlg_cancel_pushed(nullptr, st->rec);
    dialog_loop_quit(&st->loop);
    return TRUE;
}

// label is what the user reads and may be translated; name identifies the widget and stays the
// same in each language.
GtkWidget *button(GtkWidget *row, const char *label, const char *name, int width) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, name);
    gtk_widget_set_size_request(b, width, 20);
    gtk_box_pack_start(GTK_BOX(row), b, FALSE, FALSE, 0);
    return b;
}

}  // namespace

void make_box_text(GtkWidget *box, TEXT_SETTING *rec) {
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_pack_start(GTK_BOX(row), fixed_label(_("Size Value"), 180), FALSE, FALSE, 0);
    rec->text_entry = text_entry(rec, 0, "Size Value", 360);
    gtk_box_pack_start(GTK_BOX(row), rec->text_entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);

    // The first row belongs to box by now, so the variable is free for the second.
    row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_pack_start(GTK_BOX(row), fixed_label(_("Maximum"), 180), FALSE, FALSE, 0);
    rec->upper_entry = text_entry(rec, 1, "Maximum", 100);
    gtk_box_pack_start(GTK_BOX(row), rec->upper_entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), fixed_label(_("Minimum"), 180), FALSE, FALSE, 0);
    rec->lower_entry = text_entry(rec, 2, "Minimum", 100);
    gtk_box_pack_start(GTK_BOX(row), rec->lower_entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
}

void make_box_etc(GtkWidget *box, TEXT_SETTING *rec) {
    // One line of the form: entry points to the field of the record that receives the new widget,
    // and text is its first content.
    struct Row {
        const char *label;
        GtkWidget **entry;
        std::string text;
    };
    // Enough for a 32-bit int: -2147483648 takes 11 characters and the end mark.
    char num[2][16];
    std::snprintf(num[0], sizeof num[0], "%d", rec->h_align);
    std::snprintf(num[1], sizeof num[1], "%d", rec->v_align);
    const Row left[] = {
        {"Height of the character", &rec->height_entry, real_text(rec->height)},
        {"Interval of the character", &rec->char_space_entry, real_text(rec->char_space)},
        {"Interval of the word", &rec->word_space_entry, real_text(rec->word_space)},
        {"The offset from the size line", &rec->offset_entry, real_text(rec->offset)},
    };
    const Row right[] = {
        {"Insertion point X", &rec->x_entry, real_text(rec->x)},
        {"Insertion point Y", &rec->y_entry, real_text(rec->y)},
        {"Angle", &rec->angle_entry, real_text(rec->angle)},
        {"It adjusts in the horizontal.", &rec->h_align_entry, num[0]},
        {"It adjusts in the vertical.", &rec->v_align_entry, num[1]},
    };
    // Labels and entries stand in two boxes side by side, so a label belongs to its entry by order
    // alone. Both boxes use the same spacing and requested height to keep the lines level.
    auto columns = [box](const Row *rows, int n) {
        GtkWidget *labels = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        GtkWidget *entries = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        for (int i = 0; i < n; i++) {
            gtk_box_pack_start(GTK_BOX(labels), fixed_label(_(rows[i].label), 180), FALSE, FALSE,
                               0);
            *rows[i].entry = named_entry(rows[i].label, rows[i].text, 100);
            gtk_box_pack_start(GTK_BOX(entries), *rows[i].entry, FALSE, FALSE, 0);
        }
        gtk_box_pack_start(GTK_BOX(box), labels, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), entries, FALSE, FALSE, 0);
    };
    // The counts must match the lengths of the two arrays: a row added above is not shown until
    // its count is raised.
    columns(left, 4);
    columns(right, 5);
}

void text_edit_dlg_FileName_pushed(GtkWidget *, gpointer data) {
    char name[256];
    // cutExtName works on this local copy, so NowFile keeps its extension. A longer name is cut to
    // 255 bytes.
    std::snprintf(name, sizeof name, "%s", getFileName(static_cast<const char *>(NowFile)));
    cutExtName(name);
    // The file name may not be UTF-8 either, so it takes the same conversion as the texts of the
    // record.
    prefix_text(static_cast<TEXT_SETTING *>(data), to_entry_text(name, sizeof name));
}

void text_edit_dlg_Fai_pushed(GtkWidget *, gpointer data) {
    prefix_text(static_cast<TEXT_SETTING *>(data), "\xCF\x86");  // φ
}

void text_edit_dlg_R_pushed(GtkWidget *, gpointer data) {
    prefix_text(static_cast<TEXT_SETTING *>(data), "R");
}

void text_edit_dlg_ok_pushed(GtkWidget *, gpointer data) {
    auto *rec = static_cast<TEXT_SETTING *>(data);
    // The numbers must be those make_box_text used for the same entries, as they select the
    // remembered bytes to compare with. This handler needs the form to be open, since it reads
    // straight from the widgets.
    take_text(rec, 0, rec->text_entry, rec->text, sizeof rec->text);
    take_text(rec, 1, rec->upper_entry, rec->upper_text, sizeof rec->upper_text);
    take_text(rec, 2, rec->lower_entry, rec->lower_text, sizeof rec->lower_text);
    rec->height = entry_float(rec->height_entry);
    rec->char_space = entry_float(rec->char_space_entry);
    rec->word_space = entry_float(rec->word_space_entry);
    rec->offset = entry_float(rec->offset_entry);
    // The position is read in double precision, the sizes and the angle in single.
    rec->x = entry_real(rec->x_entry);
    rec->y = entry_real(rec->y_entry);
    rec->angle = entry_float(rec->angle_entry);
    rec->h_align = entry_int(rec->h_align_entry);
    rec->v_align = entry_int(rec->v_align_entry);
}

void text_edit_dlg_cancel_pushed(GtkWidget *, gpointer data) {
    clear_record(static_cast<TEXT_SETTING *>(data));
}

gboolean text_edit_dlg_key_press(GtkWidget *, GdkEventKey *, gpointer) {
    // FALSE lets the keys through to the entries; the form has no key of its own for OK or CANCEL.
    return FALSE;
}

int TextEditDialog(TEXT_SETTING *rec) {
    TextEditState st{rec, {}};
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("Text Setting"), &vbox);
    rec->window = win;
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    if (rec->parent != nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(rec->parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(text_edit_delete), &st);
    g_signal_connect(win, "key-press-event", G_CALLBACK(text_edit_dlg_key_press), rec);

    GtkWidget *texts = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    make_box_text(texts, rec);
    gtk_box_pack_start(GTK_BOX(vbox), texts, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE,
                       FALSE, 0);
    GtkWidget *etc = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    make_box_etc(etc, rec);
    gtk_box_pack_start(GTK_BOX(vbox), etc, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE,
                       FALSE, 0);

    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    // The next three buttons only put something in front of the text. They have no quit handler,
    // so the form stays open.
    g_signal_connect(button(row, _("File Name"), "File Name", 80), "clicked",
                     G_CALLBACK(text_edit_dlg_FileName_pushed), rec);
    g_signal_connect(button(row, "\xCF\x86", "\xCF\x86", 30), "clicked",
                     G_CALLBACK(text_edit_dlg_Fai_pushed), rec);
    g_signal_connect(button(row, "R", "R", 30), "clicked", G_CALLBACK(text_edit_dlg_R_pushed),
                     rec);
    GtkWidget *cancel = button(row, "CANCEL", "CANCEL", 80);
    // Connected ahead of text_edit_quit, so the record is emptied before the loop is told to end.
    g_signal_connect(cancel, "clicked", G_CALLBACK(text_edit_dlg_cancel_pushed), rec);
    g_signal_connect(cancel, "clicked", G_CALLBACK(text_edit_quit), &st);
    GtkWidget *ok = button(row, "OK", "OK", 30);
    // Here too the record comes first: the entries are read while the window still exists, then
    // the loop ends.
    g_signal_connect(ok, "clicked", G_CALLBACK(text_edit_dlg_ok_pushed), rec);
    g_signal_connect(ok, "clicked", G_CALLBACK(text_edit_quit), &st);

    gtk_widget_grab_focus(rec->text_entry);
    dialog_loop_run(&st.loop, win, "TextEditDialog");
    gtk_widget_destroy(win);
    rec->window = nullptr;
    // The entries went with the window. Null pointers let prefix_text notice that and return, and
    // leave no stale widget in the caller's record.
    rec->text_entry = rec->upper_entry = rec->lower_entry = nullptr;
    rec->height_entry = rec->char_space_entry = rec->word_space_entry = nullptr;
    rec->offset_entry = rec->x_entry = rec->y_entry = nullptr;
    rec->angle_entry = rec->h_align_entry = rec->v_align_entry = nullptr;
    return 0;
}
