// The three toolbars: their tables, the widgets built from them, the Undo
// and Redo buttons, the press buttons and the placeholder of unbuilt ones.
#include <gtest/gtest.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "editor/commands.h"
#include "editor/commands/draw.h"
#include "editor/commands/move.h"
#include "editor/main_window.h"
#include "editor/toolbar/toolbar.h"
#include "tests/gui/gui_harness.h"

namespace {

// Each test gets a freshly started program. Toolkit messages are collected after the stop, so a
// warning raised while the widgets are torn down fails the test as well.
class Toolbar : public ::testing::Test {
  protected:
    void SetUp() override { gui_start(); }
    void TearDown() override {
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

// Handlers of different signatures share one GCallback field in the tables. Casting the expected
// function the same way lets the two be compared as plain pointers.
GCallback H(int (*f)()) {
    return reinterpret_cast<GCallback>(f);
}
// The same for handlers that get the press event. The view buttons need it because left and right
// do different things.
GCallback P(gboolean (*f)(GtkWidget *, GdkEventButton *, gpointer)) {
    return reinterpret_cast<GCallback>(f);
}

// One expected table entry. A null text means a gap here, whereas in a TOOLBAR_ITEM table a null
// text marks the end and a gap has the text "_SPACE_".
struct Row {
    const char *text;  // null: a gap
    GCallback handler;
    int data;
};

const char *const kView[6] = {
    "View 0 [Left : Recovery] [Right : Save]", "View 1 [Left : Recovery] [Right : Save]",
    "View 2 [Left : Recovery] [Right : Save]", "View 3 [Left : Recovery] [Right : Save]",
    "View 4 [Left : Recovery] [Right : Save]", "View 5 [Left : Recovery] [Right : Save]",
};

// The tables as they stand: a command not built yet is on not_make.
std::vector<Row> out_mode1() {
    // The order matters: a row's index is also the index of its item in the built toolbar. With
    // the rows appended below this makes 24 buttons and 4 gaps.
    std::vector<Row> r = {
        {"New", H(cmd_New), 0},
        {"Open", H(cmd_open), 0},
        {"Save As", H(cmd_rename), 0},
        {"Save", H(cmd_save), 0},
        {"Part Insert", H(cmd_parts_in), 0},
        {"Print", H(cmd_print), 0},
        {"Printer Setting", H(cmd_print_set), 0},
        {"End", H(cmd_end), 0},
        {nullptr, nullptr, 0},
        {"Undo", H(cmd_Undo), 0},
        {"Redo", H(cmd_Redo), 0},
        {nullptr, nullptr, 0},
        {"Cut", H(cmd_cut), 0},
        {"Copy", H(cmd_copy), 0},
        {"Paste", H(cmd_paste), 0},
        {nullptr, nullptr, 0},
        {"Redraw", H(cmd_redraw), 0},
        {"View Center", H(cmd_center), 0},
    };
    // The slots count from 1, so View 0 carries 1 and View 5 carries 6. These are the only rows
    // with data other than 0.
    for (int i = 0; i < 6; i++) r.push_back({kView[i], P(cmd_view), i + 1});
    r.push_back({nullptr, nullptr, 0});
    r.push_back({"Environment Setting", H(cmd_env_set), 0});
    r.push_back({"Version Info", H(cmd_version), 0});
    r.push_back({"Help", H(cmd_help), 0});
    return r;
}

// 19 buttons and 3 gaps, so 22 items in the toolbar and 23 entries in the table.
std::vector<Row> in_mode1() {
    return {
        {"Delete", H(cmd_delete), 0},
        {"Drawing", H(cmd_draw), 0},
        {"Trim", H(cmd_trim), 0},
        {"Fillet", H(cmd_fillet), 0},
        {"Point Input", H(cmd_point), 0},
        {"Circle from three points", H(cmd_3point), 0},
        {"Curve", H(cmd_polyline), 0},
        {nullptr, nullptr, 0},
        {"Select", H(cmd_select), 0},
        {"Mirror", H(cmd_mirr), 0},
        {"Rotate", H(cmd_turn), 0},
        {"Scaling", H(cmd_scaling), 0},
        {"Layer Copy", H(cmd_layer_copy), 0},
        {nullptr, nullptr, 0},
        {"Horizontal Dimension", H(cmd_x_dimension), 0},
        {"Distance Dimension", H(cmd_p_dimension), 0},
        {"Radius Dimansion", H(cmd_r_dimension), 0},
        {"Coordinates Dimension", H(cmd_pt_dimension), 0},
        {"Text", H(cmd_at_dimension), 0},
        {nullptr, nullptr, 0},
        {"CAM", H(cmd_profile), 0},
        {"Outside Process", H(cmd_outside_process), 0},
    };
}

// 18 buttons and 3 gaps, so 21 items in the toolbar and 22 entries in the table.
std::vector<Row> in_mode2() {
    return {
        {"Cancel", H(cmd_all_cancel), 0},
        {"Divide", H(cmd_split), 0},
        {"Trim two", H(cmd_both_trim), 0},
        {"Chamfer", H(cmd_Chamfering), 0},
        {"Continuation Line", H(cmd_cont_line), 0},
        {"Circle from three lines", H(cmd_3line), 0},
        {"Ellipse", H(cmd_Ellipse_Draw), 0},
        {nullptr, nullptr, 0},
        {"Rect Select", H(cmd_rect_select), 0},
        {"Parallel", H(cmd_parallel_copy), 0},
        {"Procession Copy", H(cmd_grid_copy), 0},
        {"Line Style Change", H(cmd_line_style_change), 0},
        {"Layer Move", H(cmd_layer_move), 0},
        {nullptr, nullptr, 0},
        {"Vertical Dimension", H(cmd_y_dimension), 0},
        {"Angle Dimension", H(cmd_a_dimension), 0},
        {"Diameter Dimension", H(cmd_d_dimension), 0},
        {"Drawer Line Dimension", H(cmd_hd_dimension), 0},
        {"Edit Dimension", H(cmd_edt_dimension), 0},
        {nullptr, nullptr, 0},
        {"NC Drawing", H(cmd_NcDraw), 0},
    };
}

// The toolbars of the main window, top first.
std::vector<GtkWidget *> toolbars() {
    std::vector<GtkWidget *> out;
    // Widgets still to visit, the next one at the front. The walk goes depth first and takes a
    // parent before its children.
    std::vector<GtkWidget *> stack = {MainWindow};
    while (!stack.empty()) {
        GtkWidget *w = stack.front();
        stack.erase(stack.begin());
        if (GTK_IS_TOOLBAR(w)) out.push_back(w);
        if (!GTK_IS_CONTAINER(w)) continue;
        GList *children = gtk_container_get_children(GTK_CONTAINER(w));
        // The children go to the front in their own order. With A and B in a box, A and all it
        // contains are visited before B, so the toolbars come out in the order of the layout.
        int i = 0;
        for (GList *c = children; c != nullptr; c = c->next)
            stack.insert(stack.begin() + i++, GTK_WIDGET(c->data));
        // The list belongs to the caller, the widgets in it do not.
        g_list_free(children);
    }
    return out;
}

TEST_F(Toolbar, TablesAndTheirButtons) {
    // The number of buttons is written down apart from the rows, so a row lost from both the table
    // and the expected list is still noticed.
    struct Case {
        const char *name;
        std::vector<TOOLBAR_ITEM> table;
        std::vector<Row> rows;
        int buttons;
        GtkOrientation orientation;
    };
    // The order must match that of toolbars(), since bars[k] is compared with cases[k].
    const Case cases[] = {
        {"OutMode1", toolbar_table_OutMode1(), out_mode1(), 24, GTK_ORIENTATION_HORIZONTAL},
        {"InMode1", toolbar_table_InMode1(), in_mode1(), 19, GTK_ORIENTATION_VERTICAL},
        {"InMode2", toolbar_table_InMode2(), in_mode2(), 18, GTK_ORIENTATION_VERTICAL},
    };
    std::vector<GtkWidget *> bars = toolbars();
    ASSERT_EQ(bars.size(), 3u);
    for (size_t k = 0; k < 3; k++) {
        const Case &c = cases[k];
        SCOPED_TRACE(c.name);
        // The table has one entry more than the rows, its end mark: 29 for the 28 rows of
        // OutMode1. The check must stop the test, because the loop below indexes the table by row.
        ASSERT_EQ(c.table.size(), c.rows.size() + 1);
        EXPECT_EQ(c.table.back().text, nullptr);
        int buttons = 0;
        for (size_t i = 0; i < c.rows.size(); i++) {
            SCOPED_TRACE(i);
            const TOOLBAR_ITEM &t = c.table[i];
            const Row &r = c.rows[i];
            if (r.text == nullptr) {
                EXPECT_STREQ(t.text, "_SPACE_");
                continue;
            }
            buttons++;
            EXPECT_STREQ(t.text, r.text);
            EXPECT_EQ(t.handler, r.handler);
            EXPECT_EQ(t.data, r.data);
            // None of the three toolbars has radio buttons; PressButtonsAndRadioGroups covers
            // those with a table of its own.
            EXPECT_EQ(t.radio, 0);
            ASSERT_NE(t.xpm, nullptr);
        }
        EXPECT_EQ(buttons, c.buttons);

        // The widgets follow the table: gaps, tooltips, icons only.
        GtkToolbar *bar = GTK_TOOLBAR(bars[k]);
        EXPECT_EQ(gtk_orientable_get_orientation(GTK_ORIENTABLE(bar)), c.orientation);
        // With the arrow, GTK would move items that do not fit into an overflow menu.
        EXPECT_FALSE(gtk_toolbar_get_show_arrow(bar));
        EXPECT_EQ(gtk_toolbar_get_style(bar), GTK_TOOLBAR_ICONS);
        // Gaps become items too, the end mark does not, so item i belongs to row i.
        ASSERT_EQ(gtk_toolbar_get_n_items(bar), static_cast<int>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); i++) {
            GtkToolItem *item = gtk_toolbar_get_nth_item(bar, static_cast<int>(i));
            if (c.rows[i].text == nullptr) {
                EXPECT_TRUE(GTK_IS_SEPARATOR_TOOL_ITEM(item)) << i;
                continue;
            }
            // GTK returns a new copy of the text, which has to be freed.
            gchar *tip = gtk_widget_get_tooltip_text(GTK_WIDGET(item));
            EXPECT_STREQ(tip, c.rows[i].text);
            g_free(tip);
        }
    }
}

// Each button has an icon of its own, valid 20 x 20 XPM data.
TEST_F(Toolbar, IconsLoad) {
    // Holds the addresses of the icon data, not the pictures: the insertion fails when two buttons
    // point to the same array.
    std::set<const char **> seen;
    for (auto table : {toolbar_table_OutMode1(), toolbar_table_InMode1(), toolbar_table_InMode2()})
        for (const TOOLBAR_ITEM &t : table) {
            // Skips the end mark and the gaps. The null test must come first, as strcmp cannot
            // take the end mark's null text.
            if (t.text == nullptr || std::strcmp(t.text, "_SPACE_") == 0) continue;
            EXPECT_TRUE(seen.insert(t.xpm).second) << t.text;
            GdkPixbuf *pb = gdk_pixbuf_new_from_xpm_data(t.xpm);
            ASSERT_NE(pb, nullptr) << t.text;
            EXPECT_EQ(gdk_pixbuf_get_width(pb), 20);
            EXPECT_EQ(gdk_pixbuf_get_height(pb), 20);
            g_object_unref(pb);
        }
    // 24 + 19 + 18 buttons, each with its own icon.
    EXPECT_EQ(seen.size(), 61u);
}

TEST_F(Toolbar, EveryButtonInsideTheWindow) {
    int w = 0, h = 0;
    gtk_window_get_size(GTK_WINDOW(MainWindow), &w, &h);
    // The limits below hold for the default size, so another size ends the test here.
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    for (GtkWidget *bar : toolbars()) {
        const int n = gtk_toolbar_get_n_items(GTK_TOOLBAR(bar));
        for (int i = 0; i < n; i++) {
            GtkWidget *item = GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), i));
            SCOPED_TRACE(i);
            // A toolbar keeps an item that does not fit as its child but makes it child-invisible.
            // The number of items would therefore not show that one is cut off.
            EXPECT_TRUE(gtk_widget_get_child_visible(item));
            EXPECT_TRUE(gtk_widget_get_mapped(item));
            int x = 0, y = 0;
            GtkAllocation a;
            gtk_widget_get_allocation(item, &a);
            // Turns the item's top left corner into window coordinates, so that items of all three
            // toolbars can be measured against the same edges.
            ASSERT_TRUE(gtk_widget_translate_coordinates(item, MainWindow, 0, 0, &x, &y));
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LE(x + a.width, w);
            EXPECT_LE(y + a.height, h);
            // A gap may be narrower than an icon, so the minimum of 20 is asked of buttons only.
            if (!GTK_IS_SEPARATOR_TOOL_ITEM(item)) {
                EXPECT_GE(a.width, 20);
                EXPECT_GE(a.height, 20);
            }
        }
    }
    // The drawing area keeps room below and beside the toolbars.
    EXPECT_GE(dravik_system.AreaWidth, 300);
    EXPECT_GE(dravik_system.AreaHeight, 300);
}

TEST_F(Toolbar, UndoRedoButtons) {
    ASSERT_NE(UndoButton, nullptr);
    ASSERT_NE(RedoButton, nullptr);
    gchar *tip = gtk_widget_get_tooltip_text(UndoButton);
    EXPECT_STREQ(tip, "Undo");
    g_free(tip);
    EXPECT_FALSE(gtk_widget_get_sensitive(UndoButton));
    EXPECT_FALSE(gtk_widget_get_sensitive(RedoButton));
    // Values other than 0 and 1 change nothing.
    EXPECT_EQ(undo_buttun(2), 0);
    EXPECT_EQ(redo_buttun(-1), 0);
    EXPECT_FALSE(gtk_widget_get_sensitive(UndoButton));
    // The return value tells whether the state was applied: 1 for the values 0 and 1, 0 for
    // others.
    EXPECT_EQ(undo_buttun(1), 1);
    EXPECT_TRUE(gtk_widget_get_sensitive(UndoButton));
    // Asked again while the button is on. The first try with 2 found it off and could not tell
    // "ignored" from "switched off".
    EXPECT_EQ(undo_buttun(2), 0);
    EXPECT_TRUE(gtk_widget_get_sensitive(UndoButton));
    // Switched off again, so that it must be the journaled action below that turns it on.
    EXPECT_EQ(undo_buttun(0), 1);

    // A journaled action switches Undo on.
    undo_index_plus();
    CAD c{};
    c.Code = CAD_POINT;
    // The start-up drawing has three elements, so the list now holds four.
    cad_list_add_first_with_undo(&c, &cad_list_info);
    EXPECT_TRUE(gtk_widget_get_sensitive(UndoButton));
    EXPECT_FALSE(gtk_widget_get_sensitive(RedoButton));
    // The buttons run the commands.
    g_signal_emit_by_name(UndoButton, "clicked");
    // Back to the three elements of the start-up drawing. With the only action taken back, Undo
    // goes off and Redo comes on.
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);
    EXPECT_FALSE(gtk_widget_get_sensitive(UndoButton));
    EXPECT_TRUE(gtk_widget_get_sensitive(RedoButton));
    g_signal_emit_by_name(RedoButton, "clicked");
    // The element is there again and the two buttons have changed places.
    EXPECT_EQ(cad_list_num(&cad_list_info), 4);
    EXPECT_TRUE(gtk_widget_get_sensitive(UndoButton));
    EXPECT_FALSE(gtk_widget_get_sensitive(RedoButton));
}

// A message catalogue file (.mo) of the pairs, little-endian.
void write_mo(const std::string &path, std::vector<std::pair<std::string, std::string>> pairs) {
    // Gettext looks originals up by binary search, so they must be sorted; "Redo" comes before
    // "Undo".
    std::sort(pairs.begin(), pairs.end());
    const uint32_t n = static_cast<uint32_t>(pairs.size());
    // The header is seven words, 28 bytes. Each string has a table entry of 8 bytes, its length
    // and its offset. For two pairs the originals' table starts at 28, the translations' table at
    // 44 and the strings at 60.
    const uint32_t orig = 28, trans = orig + 8 * n, strings = trans + 8 * n;
    std::string head, tables, data;
    auto word = [](std::string *s, uint32_t v) { s->append(reinterpret_cast<char *>(&v), 4); };
    // Magic number, format revision, number of strings, offsets of the two tables, then size and
    // offset of the hash table. A hash size of 0 means there is none.
    for (uint32_t v : {0x950412deu, 0u, n, orig, trans, 0u, 0u}) word(&head, v);
    std::string orig_t, trans_t;
    // The first pass lays down all originals, the second all translations, each filling its own
    // table while the strings gather in one block.
    for (int pass = 0; pass < 2; pass++)
        for (auto &p : pairs) {
            const std::string &s = pass == 0 ? p.first : p.second;
            std::string *t = pass == 0 ? &orig_t : &trans_t;
            // The length leaves out the terminating null, but the null is stored. "Redo" gets
            // length 4 and offset 60, so "Undo" starts at 65.
            word(t, static_cast<uint32_t>(s.size()));
            word(t, strings + static_cast<uint32_t>(data.size()));
            data += s;
            data.push_back('\0');
        }
    std::ofstream f(path, std::ios::binary);
    // The parts must be written in this order, as the offsets above were computed for it.
    f << head << orig_t << trans_t << data;
}

// Under a catalogue that translates the tooltips, Undo and Redo are still
// found (by their handlers) and start insensitive.
TEST_F(Toolbar, UndoRedoFoundUnderTranslation) {
    const std::string dir = gui_home() + "/locale";
    // Gettext looks for the catalogue under the bound directory as language/LC_MESSAGES/domain.mo.
    std::filesystem::create_directories(dir + "/de/LC_MESSAGES");
    // The literal is split because the c after the escape is a hex digit and would be read as part
    // of it.
    write_mo(dir + "/de/LC_MESSAGES/dravik.mo", {{"Undo",
                                                  "R\xc3\xbc"
                                                  "ckg\xc3\xa4ngig"},
                                                 {"Redo", "Wiederholen"}});
    // The value is copied at once, since setenv below may invalidate the returned pointer.
    // Afterwards the pointer only tells whether the variable was set at all.
    const char *old_language = getenv("LANGUAGE");
    std::string keep_language = old_language != nullptr ? old_language : "";
    // Called with null, setlocale and bindtextdomain only report the current setting. The results
    // are copied because later calls may overwrite them.
    const std::string keep_messages = setlocale(LC_MESSAGES, nullptr);
    const std::string keep_dir = bindtextdomain(DRAVIK_DOMAIN, nullptr);
    // Gettext ignores LANGUAGE in the C locale, so a real locale must be set first. If it is not
    // installed, the test ends before anything has been changed.
    ASSERT_NE(setlocale(LC_MESSAGES, "de_DE.utf8"), nullptr) << "German locale missing";
    setenv("LANGUAGE", "de", 1);
    bindtextdomain(DRAVIK_DOMAIN, dir.c_str());

    // Both buttons are switched on first, so finding them off afterwards is the work of the new
    // toolbar.
    undo_buttun(1);
    redo_buttun(1);
    GtkWidget *bar = create_toolbar_OutMode1(MainWindow);
    // The toolbar is put into no container, so the test takes over its floating reference and
    // gives it back after the destroy.
    g_object_ref_sink(bar);
    // Makes sure that the catalogue is really in use; otherwise the checks below would not test a
    // translation.
    EXPECT_STREQ(_("Undo"),
                 "R\xc3\xbc"
                 "ckg\xc3\xa4ngig");
    ASSERT_NE(UndoButton, nullptr);
    // The global now points into the new toolbar, no longer to the button in the main window.
    EXPECT_EQ(gtk_widget_get_parent(UndoButton), bar);
    gchar *tip = gtk_widget_get_tooltip_text(UndoButton);
    EXPECT_STREQ(tip,
                 "R\xc3\xbc"
                 "ckg\xc3\xa4ngig");
    g_free(tip);
    tip = gtk_widget_get_tooltip_text(RedoButton);
    EXPECT_STREQ(tip, "Wiederholen");
    g_free(tip);
    EXPECT_FALSE(gtk_widget_get_sensitive(UndoButton));
    EXPECT_FALSE(gtk_widget_get_sensitive(RedoButton));
    gtk_widget_destroy(bar);
    g_object_unref(bar);
    // The pointer must not outlive the button, or a later undo_buttun would work on a destroyed
    // widget.
    EXPECT_EQ(UndoButton, nullptr) << "forgotten with its toolbar";

    // Directory, variable and locale belong to the whole process and are put back for the tests
    // that follow. A variable that was not set is removed, not set to empty.
    bindtextdomain(DRAVIK_DOMAIN, keep_dir.c_str());
    if (old_language != nullptr)
        setenv("LANGUAGE", keep_language.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    setlocale(LC_MESSAGES, keep_messages.c_str());
}

// What a press handler was given: the data of its table entry and the mouse button.
struct Press {
    int slot;
    guint button;
};
// Globals, because the handlers are plain functions and cannot capture a test's variables.
std::vector<Press> presses;
gboolean record_press(GtkWidget *, GdkEventButton *event, gpointer data) {
    presses.push_back(Press{GPOINTER_TO_INT(data), event->button});
    // FALSE lets the event go on to the button's own handling.
    return FALSE;
}
int clicks = 0;
int record_click() {
    return ++clicks;
}

// Hands a made-up press straight to the widget and returns after its handlers have run. The target
// must be realized, because the event needs its GDK window.
void press_on(GtkWidget *target, guint button) {
    GdkEvent *ev = gdk_event_new(GDK_BUTTON_PRESS);
    // gdk_event_free drops a reference to the window, so the event needs one of its own.
    ev->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(target)));
    ev->button.button = button;
    ev->button.send_event = TRUE;
    GdkSeat *seat = gdk_display_get_default_seat(gtk_widget_get_display(target));
    gdk_event_set_device(ev, gdk_seat_get_pointer(seat));
    gtk_widget_event(target, ev);
    gdk_event_free(ev);
}

// A table of our own: press buttons hand their slot and the button to the
// handler; radio buttons group with the ones just before them.
TEST_F(Toolbar, PressButtonsAndRadioGroups) {
    // Any valid icon will do; this is the one of the first button.
    const char **xpm = toolbar_table_OutMode1()[0].xpm;
    auto ph = reinterpret_cast<GCallback>(record_press);
    auto ch = reinterpret_cast<GCallback>(record_click);
    // The fields are text, icon, handler, radio and data. The items get the indices a 0, b 1, c 2,
    // d 3, e 4, gap 5 and f 6.
    const TOOLBAR_ITEM table[] = {
        {"a", xpm, ph, 0, 4}, {"b", xpm, ch, 1, 0},
        {"c", xpm, ch, 1, 0}, {"d", xpm, ch, 0, 0},
        {"e", xpm, ch, 1, 0}, {"_SPACE_", nullptr, nullptr, 0, 0},
        {"f", xpm, ch, 1, 0}, {nullptr, nullptr, nullptr, 0, 0},
    };
    GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget *bar = gtk_toolbar_new();
    gtk_container_add(GTK_CONTAINER(win), bar);
    AppendButtons(win, bar, table);
    // Shown and pumped before the presses, since the button has no GDK window until it is
    // realized.
    gtk_widget_show_all(win);
    gui_pump(50);
    ASSERT_EQ(gtk_toolbar_get_n_items(GTK_TOOLBAR(bar)), 7);
    auto item = [&](int i) { return gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), i); };

    presses.clear();
    // A press entry becomes a tool item with an ordinary button inside, and the press has to go to
    // that inner button.
    GtkWidget *a = gtk_bin_get_child(GTK_BIN(item(0)));
    ASSERT_TRUE(GTK_IS_BUTTON(a));
    press_on(a, 1);
    press_on(a, 3);
    ASSERT_EQ(presses.size(), 2u);
    // The 4 is the data of entry "a"; the button number comes from the event.
    EXPECT_EQ(presses[0].slot, 4);
    EXPECT_EQ(presses[0].button, 1u);
    EXPECT_EQ(presses[1].button, 3u);

    for (int i : {1, 2, 4, 6}) EXPECT_TRUE(GTK_IS_RADIO_TOOL_BUTTON(item(i))) << i;
    // Radio tool buttons are toggle tool buttons too, so this rules out both kinds.
    EXPECT_FALSE(GTK_IS_TOGGLE_TOOL_BUTTON(item(3)));
    auto group = [&](int i) {
        return gtk_radio_tool_button_get_group(GTK_RADIO_TOOL_BUTTON(item(i)));
    };
    EXPECT_EQ(g_slist_length(group(1)), 2u);
    // Members of a group share one list, so equal pointers mean the same group.
    EXPECT_EQ(group(1), group(2));
    EXPECT_EQ(g_slist_length(group(4)), 1u) << "a plain button ends the group";
    EXPECT_EQ(g_slist_length(group(6)), 1u) << "so does a gap";
    // Reset so that only the click below is counted.
    clicks = 0;
    g_signal_emit_by_name(item(3), "clicked");
    EXPECT_EQ(clicks, 1);
    gtk_widget_destroy(win);
}

// An unbuilt command's button shows the placeholder box.
TEST_F(Toolbar, UnbuiltButtonsShowNotMake) {
    std::vector<GtkWidget *> bars = toolbars();
    std::vector<std::string> seen;
    // The first command button still standing on not_make, if any is left,
    // shows the box; Printer Setting opens its own dialog.
    GtkToolItem *unbuilt = nullptr;
    // The two vertical toolbars only. They are bars[1] and bars[2], hence k + 1 below.
    const std::vector<TOOLBAR_ITEM> tables[2] = {toolbar_table_InMode1(), toolbar_table_InMode2()};
    for (int k = 0; k < 2 && unbuilt == nullptr; k++)
        for (size_t i = 0; i < tables[k].size() && unbuilt == nullptr; i++)
            if (tables[k][i].text != nullptr && tables[k][i].handler == H(not_make))
                unbuilt = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bars[k + 1]), static_cast<int>(i));
    // The expected titles are gathered along with the answers, so the comparison holds whether or
    // not a button still stands on not_make.
    std::vector<std::string> want;
    if (unbuilt != nullptr) {
        // Queued before the click, because the handler opens the box and waits for its answer.
        gui_expect_dialog("MsgBox", [&](GtkWidget *d) {
            seen.push_back(gtk_window_get_title(GTK_WINDOW(d)));
            EXPECT_NE(gui_find(d, "OK"), nullptr);
            gui_click(d, "OK");
        });
        want.push_back("Dravik");
        g_signal_emit_by_name(unbuilt, "clicked");
    }
    gui_expect_dialog("PrintSetDialog", [&](GtkWidget *d) {
        seen.push_back(gtk_window_get_title(GTK_WINDOW(d)));
        gui_click(d, "CANCEL");
    });
    want.push_back("Print Setting");
    // Item 6 of OutMode1, counted from 0: New, Open, Save As, Save, Part Insert and Print come
    // before it.
    g_signal_emit_by_name(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bars[0]), 6),
                          "clicked");  // Printer Setting
    EXPECT_EQ(seen, want);
    EXPECT_EQ(gui_answers_left(), 0u);

    // The box itself.
    std::vector<std::string> lines;
    // The hook takes the box's place, so its texts can be checked without a window. It is global
    // and must be put back for later tests.
    MsgBoxHook keep = msgbox_hook;
    msgbox_hook = [](const char *t, const char *l1, const char *l2, const char *b1, const char *b2,
                     const char *b3) {
        EXPECT_STREQ(t, "Dravik");
        EXPECT_STREQ(l1, "It is sorry.");
        EXPECT_STREQ(l2, "It creates from now.");
        EXPECT_STREQ(b1, "OK");
        // Null stands for a button that is not wanted, so the box has OK alone.
        EXPECT_EQ(b2, nullptr);
        EXPECT_EQ(b3, nullptr);
        return 1;
    };
    not_make();
    msgbox_hook = keep;
}

}  // namespace
