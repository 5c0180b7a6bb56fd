/*
 * Shows the environment settings of an ENV_SET record as entries on eight notebook pages and
 * writes them back when OK is pressed. Static tables pair each label with member pointers to the
 * value and to its entry widget, so building a page and reading it back mostly loop over the same
 * rows. The page builders store the entries in the record and take_values reads through them, so
 * every page must be built before the loop starts. OK and CANCEL each have two "clicked" handlers:
 * the first settles result and refused, the second ends the loop unless refused is set.
 */
#include "editor/dialogs/env_set_dialog.h"

#include <string>

#include "database/i18n.h"
#include "editor/dialogs/entry_field.h"

namespace {

// The cast is unchecked, so each signal that uses a handler of this dialog must be connected with
// the ENV_SET itself as its data.
ENV_SET *rec_of(gpointer p) {
    return static_cast<ENV_SET *>(p);
}

using Entry = GtkWidget *ENV_SET::*;

// The member pointer fits arrays of exactly 256 chars. The 40-byte UserName and CompanyName
// therefore cannot be rows of such a table and are handled one by one.
struct TextRow {
    const char *label;
    char (ENV_SET::*field)[256];
    Entry entry;
};

// The rule is a FIELD_ constant that goes to field_float when the entry is read back; it plays no
// part in showing the value.
struct RealRow {
    const char *label;
    float ENV_SET::*field;
    Entry entry;
    int rule;
};

// Same shape as RealRow, but a pointer to an int member is a different type from one to a float
// member, so the two kinds need separate tables and loops.
struct IntRow {
    const char *label;
    int ENV_SET::*field;
    Entry entry;
    int rule;
};

// Has no rule, because field_color takes only the entry, its name and the target.
struct ColorRow {
    const char *label;
    int ENV_SET::*field;
    Entry entry;
};

// The order of the rows is both their order on the page and the order in which OK checks them.
const TextRow kPathRows[] = {
    {"CAD Data", &ENV_SET::CadPath, &ENV_SET::CadPathEntry},
    {"NC Data", &ENV_SET::NcPath, &ENV_SET::NcPathEntry},
};

// The frame text titles the box and also names the entry, in make_page_command and in take_values
// alike; the label is only the hint shown above the entry.
struct CommandRow {
    const char *frame;
    const char *label;
    char (ENV_SET::*field)[256];
    Entry entry;
};

// The '%s' in these labels is meant for the user to read. The labels reach GTK as plain text and
// must not be used as a format.
const CommandRow kCommandRows[] = {
    {"Print", "Print command : ('%s' will be replaced with file name)", &ENV_SET::PrintCommand,
     &ENV_SET::PrintCommandEntry},
    {"Editor", "Editor start-up command : ('%s' will be replaced with file name)",
     &ENV_SET::EditorCommand, &ENV_SET::EditorCommandEntry},
    {"Browser", "Browser start-up command : ('%s' will be replaced with file name)",
     &ENV_SET::BrowserCommand, &ENV_SET::BrowserCommandEntry},
};

// These seven rows fill grid rows 0 to 6 of the System page; kSystemInts goes on below them.
const RealRow kSystemReals[] = {
    {"Diagram recognition distance", &ENV_SET::Search, &ENV_SET::SearchEntry, FIELD_POSITIVE},
    {"Blink Time (ms)", &ENV_SET::Wait, &ENV_SET::WaitEntry, FIELD_MILLIS},
    {"Number of the scroll division", &ENV_SET::Splits, &ENV_SET::SplitsEntry, FIELD_ANY},
    {"Zoom coefficient", &ENV_SET::ZoomMag, &ENV_SET::ZoomMagEntry, FIELD_POSITIVE},
    {"Length at the screen side", &ENV_SET::ScreenLength, &ENV_SET::ScreenLengthEntry,
     FIELD_POSITIVE},
    {"Default fillet radius", &ENV_SET::FilletRC, &ENV_SET::FilletRCEntry, FIELD_ANY},
    {"Default basic length", &ENV_SET::Length, &ENV_SET::LengthEntry, FIELD_ANY},
};

const IntRow kSystemInts[] = {
    {"Window mode", &ENV_SET::WinMode, &ENV_SET::WinModeEntry, FIELD_ANY},
    {"X Position of the window", &ENV_SET::win_x_pos, &ENV_SET::win_x_posEntry, FIELD_ANY},
    {"Y Position of the window", &ENV_SET::win_y_pos, &ENV_SET::win_y_posEntry, FIELD_ANY},
    {"Window width", &ENV_SET::win_width, &ENV_SET::win_widthEntry, FIELD_POSITIVE},
    {"Window height", &ENV_SET::win_height, &ENV_SET::win_heightEntry, FIELD_POSITIVE},
};

// The Dimension page needs three tables because its two text rows stand between float rows: 0 to 3
// here, 4 and 5 from kFontRows, 6 to 10 from kDimensionReals2.
const RealRow kDimensionReals1[] = {
    {"Text height", &ENV_SET::Font_height, &ENV_SET::Font_heightEntry, FIELD_ANY},
    {"Character space", &ENV_SET::Font_space, &ENV_SET::Font_spaceEntry, FIELD_ANY},
    {"Word space", &ENV_SET::Word_space, &ENV_SET::Word_spaceEntry, FIELD_ANY},
    {"Space under character", &ENV_SET::Font_space_line, &ENV_SET::Font_space_lineEntry,
     FIELD_ANY},
};

const TextRow kFontRows[] = {
    {"Font 1", &ENV_SET::font_file1, &ENV_SET::font_file1Entry},
    {"Font 2", &ENV_SET::font_file2, &ENV_SET::font_file2Entry},
};

const RealRow kDimensionReals2[] = {
    {"Arrow length", &ENV_SET::arrow_length, &ENV_SET::arrow_lengthEntry, FIELD_ANY},
    {"Arrow angle", &ENV_SET::arrow_angle, &ENV_SET::arrow_angleEntry, FIELD_ANY},
    {"Length of the line of the opposite arrow", &ENV_SET::arrow_line_extension,
     &ENV_SET::arrow_line_extensionEntry, FIELD_ANY},
    {"Over length", &ENV_SET::assistance_line_extension, &ENV_SET::assistance_line_extensionEntry,
     FIELD_ANY},
    {"Under length", &ENV_SET::assistance_line_space, &ENV_SET::assistance_line_spaceEntry,
     FIELD_ANY},
};

const ColorRow kSystemColors[] = {
    {"Background color", &ENV_SET::BackColor, &ENV_SET::BackColorEntry},
    {"Select color", &ENV_SET::SelectColor, &ENV_SET::SelectColorEntry},
    {"Dimension color", &ENV_SET::DimensionColor, &ENV_SET::DimensionColorEntry},
    {"CAM color", &ENV_SET::CamColor, &ENV_SET::CamColorEntry},
    {"Page border", &ENV_SET::PrinterRectColor, &ENV_SET::PrinterRectColorEntry},
    {"Axis color", &ENV_SET::FirstCenterLine, &ENV_SET::FirstCenterLineEntry},
};

// The index is the style number. The strings are stored untranslated because the table is static;
// _() is applied where they are used.
const char *const kStyleNames[ENV_STYLE_NUM] = {
    "0 : Solid 1", "1 : Solid 2",   "2 : DOT",  "3 : DASHDOT",
    "4 : PHANTOM", "5 : Dimension", "6 : Font",
};

// Both members point to whole arrays, one slot for each style. Access needs the parentheses in
// (r->*c.field)[s], since [] binds tighter than ->*.
struct StyleColumn {
    const char *title;
    int (ENV_SET::*field)[ENV_STYLE_NUM];
    GtkWidget *(ENV_SET::*entry)[ENV_STYLE_NUM];
    int width;
};

// The width serves the heading and the entries below it, so a column stays aligned. Titles are
// shown as they stand, without _().
const StyleColumn kStyleColumns[] = {
    {"Max", &ENV_SET::max, &ENV_SET::maxEntry, 70},
    {"Min", &ENV_SET::min, &ENV_SET::minEntry, 70},
    {"DisplayWidth", &ENV_SET::DsplayWidth, &ENV_SET::DsplayWidthEntry, 80},
    {"PrinterWidth", &ENV_SET::PrinterWidth, &ENV_SET::PrinterWidthEntry, 80},
};

// Takes a zero-based index and shows it one-based with two digits: 8 gives "Color-09", 9 gives
// "Color-10". The page builder and take_values both call it, so an entry and its checks use the
// same name.
std::string color_label(int i) {
    char buf[16];
    g_snprintf(buf, sizeof buf, i < 9 ? _("Color-0%d") : _("Color-%d"), i + 1);
    return buf;
}

// Style 2 with column "Min" gives "2 : DOT Min" when no translation applies. Only the style part
// is translated.
std::string style_entry_name(int style, const char *column) {
    return std::string(_(kStyleNames[style])) + " " + column;
}

// A width of -1 leaves the natural width, as the command page asks for its long hints. The
// alignment of 0 keeps the text at the left of the requested width.
GtkWidget *label_new(const char *text, int w, int h) {
    GtkWidget *l = gtk_label_new(text);
    gtk_widget_set_size_request(l, w, h);
    gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
    return l;
}

// A button serves as a heading cell. It has no click handler and refuses focus, so the Tab key
// goes from entry to entry without stopping here.
GtkWidget *caption_new(const char *text, int w, int h) {
    GtkWidget *b = gtk_button_new_with_label(text);
    gtk_widget_set_size_request(b, w, h);
    gtk_widget_set_can_focus(b, FALSE);
    return b;
}

GtkWidget *grid_new() {
    GtkWidget *g = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(g), 2);
    gtk_grid_set_column_spacing(GTK_GRID(g), 2);
    gtk_container_set_border_width(GTK_CONTAINER(g), 5);
    return g;
}

void append_page(GtkWidget *notebook, GtkWidget *page, const char *tab) {
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), page, gtk_label_new(tab));
}

// Stores the new entry in the record through d.entry, so callers can ignore the returned widget.
// This differs from text_row, where the caller does the storing.
GtkWidget *real_row(GtkWidget *grid, int row, ENV_SET *r, const RealRow &d, int lw, int ew) {
    const char *label = _(d.label);
    gtk_grid_attach(GTK_GRID(grid), label_new(label, lw, 20), 0, row, 1, 1);
    GtkWidget *e = field_entry_new(label, ew, 20);
    entry_set_real(e, r->*d.field);
    gtk_grid_attach(GTK_GRID(grid), e, 1, row, 1, 1);
    r->*d.entry = e;
    return e;
}

// Takes the value as a plain pointer instead of a TextRow, so that the 40-byte names can use it as
// well as the 256-byte fields.
GtkWidget *text_row(GtkWidget *grid, int row, const char *label, const char *value, int lw, int ew) {
    gtk_grid_attach(GTK_GRID(grid), label_new(label, lw, 20), 0, row, 1, 1);
    GtkWidget *e = field_entry_new(label, ew, 20);
    entry_set_bytes(e, value);
    gtk_grid_attach(GTK_GRID(grid), e, 1, row, 1, 1);
    return e;
}

// Every entry into a copy of the record; false at the first refusal.
bool take_values(ENV_SET *r) {
    // The copy also holds the entry pointers, so c reaches the same widgets as r. New values go
    // only into c, which keeps r whole if a later entry is refused: a bad style width on the last
    // page must not leave a changed name from the first.
    ENV_SET c = *r;
    // The text call gets the present value from r as well as the target in c. The size must be
    // that of the target, 40 here against 256 for the table rows.
    if (!field_text(c.UserNameEntry, _("Name"), r->UserName, c.UserName, sizeof c.UserName, false))
        return false;
    if (!field_text(c.CompanyNameEntry, _("Company Name"), r->CompanyName, c.CompanyName,
                    sizeof c.CompanyName, false))
        return false;
    for (const TextRow &d : kPathRows)
        if (!field_text(c.*d.entry, _(d.label), r->*d.field, c.*d.field, 256, true)) return false;
    // Passes the frame text and not the label, as the entry was created under that name.
    for (const CommandRow &d : kCommandRows)
        if (!field_text(c.*d.entry, _(d.frame), r->*d.field, c.*d.field, 256, true)) return false;
    for (const RealRow &d : kSystemReals)
        if (!field_float(c.*d.entry, _(d.label), d.rule, &(c.*d.field))) return false;
    for (const IntRow &d : kSystemInts)
        if (!field_int(c.*d.entry, _(d.label), d.rule, &(c.*d.field))) return false;
    for (const RealRow &d : kDimensionReals1)
        if (!field_float(c.*d.entry, _(d.label), d.rule, &(c.*d.field))) return false;
    for (const TextRow &d : kFontRows)
        if (!field_text(c.*d.entry, _(d.label), r->*d.field, c.*d.field, 256, true)) return false;
    for (const RealRow &d : kDimensionReals2)
        if (!field_float(c.*d.entry, _(d.label), d.rule, &(c.*d.field))) return false;
    for (const ColorRow &d : kSystemColors)
        if (!field_color(c.*d.entry, _(d.label), &(c.*d.field))) return false;
    for (int i = 0; i < ENV_COLOR_NUM; i++)
        if (!field_color(c.ColorMenuEntry[i], color_label(i).c_str(), &c.ColorMenu[i]))
            return false;
    // Goes style by style across the columns, while make_page_style builds column by column. The
    // order only decides which refused entry is met first.
    for (int s = 0; s < ENV_STYLE_NUM; s++)
        for (const StyleColumn &col : kStyleColumns) {
            // The string must stay alive until field_int returns, since only its c_str() is passed
            // on.
            std::string name = style_entry_name(s, col.title);
            if (!field_int((c.*col.entry)[s], name.c_str(), FIELD_ANY, &(c.*col.field)[s]))
                return false;
        }
    *r = c;
    // The assignment above also puts back result, refused and loop as they were when the copy was
    // made. That is why the OK handler sets its flags after this function returns and not before.
    return true;
}

// Second handler of both buttons. With refused at 1 the loop goes on and the entries keep their
// text, so the user can correct the value and press OK again.
void quit(GtkWidget *, gpointer record) {
    ENV_SET *r = rec_of(record);
    if (r->refused) return;
    dialog_loop_quit(&r->loop);
}

// Ends the loop without asking refused, so a rejected entry cannot keep the window open. Once
// loop.left is set, a close no longer changes the result. Returning TRUE stops GTK from destroying
// the window by itself.
gboolean window_delete(GtkWidget *, GdkEvent *, gpointer record) {
    ENV_SET *r = rec_of(record);
    if (!r->loop.left) r->result = 0;
    dialog_loop_quit(&r->loop);
    return TRUE;  // destroyed once, after the loop
}

GtkWidget *button_new(const char *label, int w) {
    GtkWidget *b = gtk_button_new_with_label(label);
    gtk_widget_set_name(b, label);
    gtk_widget_set_size_request(b, w, 20);
    return b;
}

}  // namespace

void make_page_user(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    r->UserNameEntry = text_row(g, 0, _("Name"), r->UserName, 120, 310);
    r->CompanyNameEntry = text_row(g, 1, _("Company Name"), r->CompanyName, 120, 310);
    append_page(notebook, g, _("User"));
}

// The text_row result has to be stored here, because take_values finds the entry only through the
// record.
void make_page_path(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    int row = 0;
    for (const TextRow &d : kPathRows) r->*d.entry = text_row(g, row++, _(d.label), r->*d.field, 120, 310);
    append_page(notebook, g, _("Path"));
}

// Uses a frame for each command instead of a grid, so the long hint can stand above its entry.
void make_page_command(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 5);
    gtk_container_set_border_width(GTK_CONTAINER(box), 5);
    for (const CommandRow &d : kCommandRows) {
        GtkWidget *frame = gtk_frame_new(_(d.frame));
        GtkWidget *inner = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        gtk_container_set_border_width(GTK_CONTAINER(inner), 5);
        gtk_container_add(GTK_CONTAINER(frame), inner);
        gtk_box_pack_start(GTK_BOX(inner), label_new(_(d.label), -1, 20), FALSE, FALSE, 0);
        GtkWidget *e = field_entry_new(_(d.frame), 400, 20);
        entry_set_bytes(e, r->*d.field);
        gtk_box_pack_start(GTK_BOX(inner), e, FALSE, FALSE, 0);
        r->*d.entry = e;
        gtk_box_pack_start(GTK_BOX(box), frame, FALSE, FALSE, 0);
    }
    append_page(notebook, box, _("Command"));
}

void make_page_system(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    int row = 0;
    for (const RealRow &d : kSystemReals) real_row(g, row++, r, d, 250, 180);
    // The row counter runs on from the loop above, so these entries take rows 7 to 11.
    for (const IntRow &d : kSystemInts) {
        const char *label = _(d.label);
        gtk_grid_attach(GTK_GRID(g), label_new(label, 250, 20), 0, row, 1, 1);
        GtkWidget *e = field_entry_new(label, 180, 20);
        entry_set_int(e, r->*d.field);
        // The counter advances only here, after both label and entry are attached, so that the two
        // share a row.
        gtk_grid_attach(GTK_GRID(g), e, 1, row++, 1, 1);
        r->*d.entry = e;
    }
    append_page(notebook, g, _("System"));
}

void make_page_dimension(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    int row = 0;
    for (const RealRow &d : kDimensionReals1) real_row(g, row++, r, d, 250, 180);
    for (const TextRow &d : kFontRows) r->*d.entry = text_row(g, row++, _(d.label), r->*d.field, 250, 180);
    for (const RealRow &d : kDimensionReals2) real_row(g, row++, r, d, 250, 180);
    append_page(notebook, g, _("Dimension"));
}

void make_page_system_color(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    int row = 0;
    for (const ColorRow &d : kSystemColors) {
        const char *label = _(d.label);
        gtk_grid_attach(GTK_GRID(g), caption_new(label, 150, 20), 0, row, 1, 1);
        GtkWidget *e = field_entry_new(label, 100, 20);
        entry_set_color(e, r->*d.field);
        gtk_grid_attach(GTK_GRID(g), e, 1, row++, 1, 1);
        r->*d.entry = e;
    }
    append_page(notebook, g, _("Syatem Color"));
}

void make_page_color(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    for (int i = 0; i < ENV_COLOR_NUM; i++) {
        std::string label = color_label(i);
        // Fifteen colours go in the left pair of columns and the other ten in the right pair:
        // index 14 is at column 0, row 14; 15 at column 2, row 0; 24 at column 2, row 9. Each
        // entry stands one column to the right of its caption.
        int col = i < 15 ? 0 : 2, row = i < 15 ? i : i - 15;
        gtk_grid_attach(GTK_GRID(g), caption_new(label.c_str(), 75, 20), col, row, 1, 1);
        GtkWidget *e = field_entry_new(label.c_str(), 80, 20);
        entry_set_color(e, r->ColorMenu[i]);
        gtk_grid_attach(GTK_GRID(g), e, col + 1, row, 1, 1);
        r->ColorMenuEntry[i] = e;
    }
    append_page(notebook, g, _("Color"));
}

// Row 0 and column 0 hold the headings, so style s sits in row s + 1 and the columns of the table
// start at 1.
void make_page_style(GtkWidget *notebook, ENV_SET *r) {
    GtkWidget *g = grid_new();
    gtk_grid_attach(GTK_GRID(g), caption_new(_("Line Style"), 100, 20), 0, 0, 1, 1);
    for (int s = 0; s < ENV_STYLE_NUM; s++)
        gtk_grid_attach(GTK_GRID(g), caption_new(_(kStyleNames[s]), 100, 20), 0, s + 1, 1, 1);
    int col = 1;
    for (const StyleColumn &c : kStyleColumns) {
        gtk_grid_attach(GTK_GRID(g), caption_new(c.title, c.width, 20), col, 0, 1, 1);
        for (int s = 0; s < ENV_STYLE_NUM; s++) {
            std::string name = style_entry_name(s, c.title);
            GtkWidget *e = field_entry_new(name.c_str(), c.width, 20);
            entry_set_int(e, (r->*c.field)[s]);
            gtk_grid_attach(GTK_GRID(g), e, col, s + 1, 1, 1);
            (r->*c.entry)[s] = e;
        }
        col++;
    }
    append_page(notebook, g, _("Line Style"));
}

// Result becomes 1 only when every entry was accepted. After a refusal it keeps its earlier value
// and the loop stays open.
void envset_dlg_ok_pushed(GtkWidget *, gpointer record) {
    ENV_SET *r = rec_of(record);
    r->refused = take_values(r) ? 0 : 1;
    if (!r->refused) r->result = 1;
}

// Clearing refused matters after a rejected OK: quit runs next and would otherwise keep the dialog
// open. The settings need no restoring, as edits live only in the entries until OK.
void envset_dlg_cancel_pushed(GtkWidget *, gpointer record) {
    ENV_SET *r = rec_of(record);
    r->refused = 0;
    r->result = 0;
}

// Returns 0 however the dialog ends; the outcome is in r->result. The handlers hold r itself, so
// the record must stay in place until the loop ends.
int EnvSetDialog(ENV_SET *r) {
    // A window close after a rejected OK leaves refused at 1, so each run starts by clearing it.
    r->refused = 0;
    r->loop = DIALOG_LOOP{};
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new(_("Environment Setting"), &vbox);
    r->window = win;
    if (r->parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(r->parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(window_delete), r);

    GtkWidget *notebook = gtk_notebook_new();
    gtk_widget_set_name(notebook, "notebook");
    gtk_notebook_set_tab_pos(GTK_NOTEBOOK(notebook), GTK_POS_TOP);
    gtk_box_pack_start(GTK_BOX(vbox), notebook, TRUE, TRUE, 0);
    make_page_user(notebook, r);
    make_page_path(notebook, r);
    make_page_command(notebook, r);
    make_page_system(notebook, r);
    make_page_dimension(notebook, r);
    make_page_system_color(notebook, r);
    make_page_color(notebook, r);
    make_page_style(notebook, r);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
    GtkWidget *cancel = button_new("CANCEL", 80);
    gtk_box_pack_start(GTK_BOX(row), cancel, TRUE, FALSE, 0);
    // GTK calls handlers in the order they were connected, so CANCEL clears refused before quit
    // tests it.
    g_signal_connect(cancel, "clicked", G_CALLBACK(envset_dlg_cancel_pushed), r);
    g_signal_connect(cancel, "clicked", G_CALLBACK(quit), r);
    GtkWidget *ok = button_new("OK", 80);
    gtk_box_pack_start(GTK_BOX(row), ok, TRUE, FALSE, 0);
    // The same order is vital here: the entries must be read before quit looks at refused. The
    // other way round, quit would act on the flag from the previous attempt and could close over a
    // rejected value.
    g_signal_connect(ok, "clicked", G_CALLBACK(envset_dlg_ok_pushed), r);
    g_signal_connect(ok, "clicked", G_CALLBACK(quit), r);

    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    dialog_loop_run(&r->loop, win, "EnvSetDialog");
    // The handlers only end the loop, which leaves this as the one place that destroys the window.
    // The entry pointers in the record are usable only up to here.
    gtk_widget_destroy(win);
    r->window = nullptr;
    return 0;
}
