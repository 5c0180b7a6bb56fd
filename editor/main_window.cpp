/*
 * Builds the main window and carries the program from start-up to release. app_startup connects
 * the hooks, reads the settings, lays out the window and then reads a drawing named on the command
 * line; after the main loop, app_shutdown frees the entity lists and resets the hooks. The widget
 * pointers are globals shared by the readout functions, null until the layout is built and null
 * again once the window is destroyed. Closing passes through the delete handler, which asks about
 * saving and may store the window's place while the window still exists. Enter, Escape and space
 * go to an open choice before they get their ordinary meaning.
 */
#include "editor/commands/curve.h"
#include "editor/commands/outside.h"
#include "editor/main_window.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/dravik_logo.xpm"
#include "database/charset.h"
#include "database/config.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/paths.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/display_hooks.h"
#include "display/font.h"
#include "display/gtk/drawing_area.h"
#include "display/repaint.h"
#include "display/vector_text.h"
#include "editor/app_css.h"
#include "editor/commands.h"
#include "editor/commands/dimension.h"
#include "editor/commands/draw.h"
#include "editor/commands/move.h"
#include "editor/commands/trim.h"
#include "editor/dialogs/dialog_loop.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/line_set_dialog.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/mouse.h"
#include "editor/spawn.h"
#include "editor/toolbar/toolbar.h"
#include "exchange/cam.h"
#include "exchange/dvk.h"
#include "exchange/dxf.h"

// Must stay a string literal: it is joined to its neighbours at compile time. It also becomes part
// of format strings in starting and SetTitle, so a percent sign in it would be taken as a
// conversion.
#define DRAVIK_VERSION "0.9.6"

GtkWidget *MainWindow = nullptr;
GtkWidget *statusbar = nullptr;
GtkWidget *MouseX = nullptr;
GtkWidget *MouseY = nullptr;
GtkWidget *mag = nullptr;
GtkWidget *layer = nullptr;
GtkWidget *fillet = nullptr;
GtkWidget *length = nullptr;
GtkWidget *scroll_pitch = nullptr;
GtkWidget *line_status = nullptr;
GtkWidget *work_hbox = nullptr;
// Holds a path of at most 255 bytes plus the terminator; take_command_line checks the length
// against this size before it copies.
char NowFile[256] = "NoName.dvk";
char Title[40] = "Dravik";

namespace {

// ---- hooks installed at start-up ------------------------------------------

void status_hook_gtk(const char *msg) {
    StatusMsg(msg);
}

// A null button is accepted, so the undo and redo hooks may be called before the toolbar has
// created its buttons.
void set_button(GtkWidget *b, int on) {
    if (b != nullptr) gtk_widget_set_sensitive(b, on ? TRUE : FALSE);
}
void undo_hook_gtk(int on) {
    set_button(UndoButton, on);
}
void redo_hook_gtk(int on) {
    set_button(RedoButton, on);
}

// Every label readout in this program part goes through here; the null check lets the hooks run
// before the layout exists and after forget_widgets has cleared the pointers.
int set_label(GtkWidget *label, const char *text) {
    if (label != nullptr) gtk_label_set_text(GTK_LABEL(label), text);
    return 1;
}
int mag_label_gtk(const char *text) {
    return set_label(mag, text);
}
int scroll_pitch_label_gtk(const char *text) {
    return set_label(scroll_pitch, text);
}
void layer_label_gtk(const char *text) {
    set_label(layer, text);
}

// Points the hooks of the database and display code at the GTK functions here, so that code needs
// no knowledge of the widgets. app_startup calls this before it reads the settings and before any
// widget exists, so the functions installed must cope with null widgets. A hook added here needs
// its reset in app_shutdown.
void install_hooks() {
    msgbox_hook = MsgBox;
    status_hook = status_hook_gtk;
    undo_button_hook = undo_hook_gtk;
    redo_button_hook = redo_hook_gtk;
    screen_size_hook = gtk_screen_size;
    mag_label_hook = mag_label_gtk;
    scroll_pitch_label_hook = scroll_pitch_label_gtk;
    layer_label_hook = layer_label_gtk;
    mouse_down_hook = Dravik_MouseDown;
    mouse_move_hook = Dravik_MouseMove;
    mouse_up_hook = Dravik_MouseUp;
    cam_editor_hook = spawn_command;
    draw_overlay_hook = rubber_rect_overlay;
    choice_install();
    dimension_install();
    move_install();
    curve_install();
    draw_install();
    trim_install();
}

// ---- layout -----------------------------------------------------------------

GtkWidget *value_label(const char *fmt, double v) {
    // The number is turned into text first and then put into fmt, so fmt must hold exactly one %s
    // and no numeric conversion. The label keeps its own copy of the text, which is why t can be
    // freed at once.
    char num[FLOAT_OUT_SIZE];
    FloatOut6(num, v, 0);
    gchar *t = g_strdup_printf(fmt, num);
    GtkWidget *l = gtk_label_new(t);
    g_free(t);
    return l;
}

// Adds a button that runs cmd when clicked. The command travels as the signal's user data, and the
// swapped connection hands that data over as the first argument, where the lambda casts it back to
// the same function type before calling it. The result of cmd is dropped.
GtkWidget *row_button(GtkWidget *row, const char *name, GtkWidget *label, int width, int (*cmd)()) {
    GtkWidget *b = gtk_button_new();
    gtk_widget_set_name(b, name);
    gtk_widget_set_can_focus(b, FALSE);
    gtk_container_add(GTK_CONTAINER(b), label);
    gtk_widget_set_size_request(b, width, 18);
    g_signal_connect_swapped(b, "clicked",
                             G_CALLBACK(+[](gpointer f) { reinterpret_cast<int (*)()>(f)(); }),
                             reinterpret_cast<gpointer>(cmd));
    gtk_box_pack_start(GTK_BOX(row), b, FALSE, FALSE, 0);
    return b;
}

GtkWidget *readout(const char *text) {
    GtkWidget *l = gtk_label_new(text);
    gtk_widget_set_size_request(l, 80, 18);
    return l;
}

GtkWidget *build_status_row() {
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_widget_set_name(row, "status-row");
    gtk_container_set_border_width(GTK_CONTAINER(row), 2);
    // line_status has to be set by create_line_style_box before this runs; when it is null the row
    // is built without it.
    if (line_status != nullptr) gtk_box_pack_start(GTK_BOX(row), line_status, FALSE, FALSE, 0);
    mag = gtk_label_new(" Mag 1 ");
    row_button(row, "mag", mag, 80, mag_box_click);
    layer = gtk_label_new("Layer-1 [ 1 ]");
    row_button(row, "layer", layer, 160, cmd_LayerSet);
    fillet = value_label(" R %s ", dravik_system.FilletRC);
    row_button(row, "fillet", fillet, 80, fillet_box_click);
    length = value_label(" L %s ", dravik_system.Length);
    row_button(row, "length", length, 80, length_box_click);
    scroll_pitch = value_label(" SP %s ", dravik_system.ScrollPitch);
    row_button(row, "scroll_pitch", scroll_pitch, 80, scroll_pitch_box_click);
    // Widgets packed from the end fill the row from the right, so packing y first puts it at the
    // right edge with x to its left.
    MouseY = readout("y 0.000");
    gtk_widget_set_name(MouseY, "MouseY");
    gtk_box_pack_end(GTK_BOX(row), MouseY, FALSE, FALSE, 0);
    MouseX = readout("x 0.000");
    gtk_widget_set_name(MouseX, "MouseX");
    gtk_box_pack_end(GTK_BOX(row), MouseX, FALSE, FALSE, 0);
    return row;
}

// Clears the global when the widget goes, so later code finds null and not a pointer to a
// destroyed widget.
void forget_drawing_area(GtkWidget *, gpointer) {
    drawing_area = nullptr;
}

void build_layout(GtkWidget *window) {
    GtkWidget *vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), vbox);
    gtk_box_pack_start(GTK_BOX(vbox), create_toolbar_OutMode1(window), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    create_line_style_box();  // sets line_status, which the status row packs
    gtk_box_pack_start(GTK_BOX(vbox), build_status_row(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);

    work_hbox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_container_set_border_width(GTK_CONTAINER(work_hbox), 2);
    // This row is the only one in the column packed to expand, so it takes all spare height when
    // the window grows; the drawing area does the same for the width inside it.
    gtk_box_pack_start(GTK_BOX(vbox), work_hbox, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(work_hbox), create_toolbar_InMode1(window), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(work_hbox), create_toolbar_InMode2(window), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(work_hbox), gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE,
                       FALSE, 2);
    drawing_area = create_drawing_area();
    g_signal_connect(drawing_area, "destroy", G_CALLBACK(forget_drawing_area), nullptr);
    gtk_box_pack_start(GTK_BOX(work_hbox), drawing_area, TRUE, TRUE, 0);

    // The message line is an entry used for display only: it cannot be edited and takes no focus,
    // and StatusMsg replaces its text.
    statusbar = gtk_entry_new();
    gtk_widget_set_name(statusbar, "statusbar");
    gtk_editable_set_editable(GTK_EDITABLE(statusbar), FALSE);
    gtk_widget_set_can_focus(statusbar, FALSE);
    gtk_box_pack_start(GTK_BOX(vbox), statusbar, FALSE, FALSE, 0);
}

// Runs on the window's destroy signal. Afterwards SetTitle, StatusMsg and set_label return without
// touching a widget, and app_shutdown can tell from the null MainWindow that the window is already
// gone.
void forget_widgets(GtkWidget *, gpointer) {
    MainWindow = nullptr;
    statusbar = MouseX = MouseY = nullptr;
    mag = layer = fillet = length = scroll_pitch = nullptr;
    line_status = work_hbox = nullptr;
}

// The current file name of the command line: exactly one argument names
// it; a path that does not fit NowFile is refused and the drawing stays
// untitled.
void take_command_line(int argc, char **argv) {
    // The count is taken after gtk_init has removed the options it knows, so a toolkit option
    // beside the file name does not turn one argument into two.
    if (argc == 2) {
        if (std::strlen(argv[1]) <= 255) {
            std::strcpy(NowFile, argv[1]);
            return;
        }
        // After the refusal control falls through to the untitled name below, so NowFile is set on
        // every path.
        diag_printf("The file name is too long. [%s]\n", argv[1]);
        hook_MsgBox("Dravik ERROR", _("The file name is too long."), nullptr, "OK", nullptr,
                    nullptr);
    }
    gchar *name = g_strdup_printf("%s/NoName.dxf", dravik_user.CurrentPath);
    if (std::strlen(name) <= 255)
        std::strcpy(NowFile, name);
    else
        std::strcpy(NowFile, "NoName.dxf");
    g_free(name);
}

// A drawing named on the command line is read by the reader of its
// file-name part's extension. A file that exists but cannot be read leaves
// the program untitled, so that Save cannot overwrite it; a missing file
// keeps its name (a new drawing).
void read_command_line_file(int argc, char **argv) {
    // take_command_line must have run first: NowFile equals the argument only if that function
    // accepted it.
    if (argc != 2 || std::strcmp(NowFile, argv[1]) != 0) return;  // no name, or one refused
    int read = 0;
    switch (file_kind(NowFile)) {
        case FILE_KIND_DVK:
            StatusMsg("Reading DVK       ■□□□□□□");
            // The two readers are tested differently: the DVK reader has succeeded only when it
            // returns 1, the DXF reader with any value but 0.
            read = dvkFileOpen(NowFile) == 1;
            break;
        case FILE_KIND_DXF:
            StatusMsg("Reading DXF       ■□□□□□□");
            read = DxfFileOpen(NowFile, 0, 0) != 0;
            break;
        default:
            // A name of any other kind is not read, but it stays in NowFile.
            return;
    }
    // Example: plan.dxf that exists but fails to read becomes NoName.dxf in the current path,
    // while a plan.dxf that does not exist keeps its name.
    if (read || access(NowFile, F_OK) != 0) return;
    gchar *untitled = g_strdup_printf("%s/NoName.dxf", dravik_user.CurrentPath);
    // A result of 0 from path_copy selects the short relative name, so NowFile is replaced in
    // either case.
    if (path_copy(NowFile, sizeof NowFile, untitled) == 0) std::strcpy(NowFile, "NoName.dxf");
    g_free(untitled);
}

// Keeps gtk_init to one call per process, even if app_startup runs again after app_shutdown.
bool toolkit_ready = false;

}  // namespace

// Gives the size of the primary monitor, or of the first one when the display names no primary.
// Without a display or monitor the preset 1024 by 768 stands, so the caller gets a usable size in
// every case.
void gtk_screen_size(int *width, int *height) {
    *width = 1024;
    *height = 768;
    GdkDisplay *d = gdk_display_get_default();
    if (d == nullptr) return;
    GdkMonitor *m = gdk_display_get_primary_monitor(d);
    if (m == nullptr && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
    if (m == nullptr) return;
    GdkRectangle r;
    gdk_monitor_get_geometry(m, &r);
    *width = r.width;
    *height = r.height;
}

// The steps depend on their order: the hooks come before the settings, the settings before the
// window they size, and the layout before the drawing is read, so that progress messages have a
// status bar to appear in. It returns without entering the main loop, which main does next.
int app_startup(int argc, char **argv) {
    // 1. The toolkit sets the locale from the environment itself.
    if (dravik_executable.empty()) find_executable(argc > 0 ? argv[0] : nullptr);
    if (!toolkit_ready) {
        gtk_init(&argc, &argv);
        toolkit_ready = true;
    }
    // 2. No resource file is read: GTK 3 has no gtkrc, and no style is ever
    // loaded from the current directory. Our own compact style is built in.
    app_css_install();
    // 3. Locale and message catalogue; numbers never follow the locale.
    setlocale(LC_ALL, "");
    // Has to follow the LC_ALL call, which would otherwise set the numeric category again. With
    // "C" the C library reads and writes a decimal point and never a comma.
    setlocale(LC_NUMERIC, "C");
    bindtextdomain(DRAVIK_DOMAIN, DRAVIK_LOCALE_DIR);
    // GTK accepts only UTF-8 text, so translations must be delivered in that encoding whatever the
    // user's locale uses.
    bind_textdomain_codeset(DRAVIK_DOMAIN, "UTF-8");
    textdomain(DRAVIK_DOMAIN);

    install_hooks();
    // 4. Settings.
    dravik_global_init();
    ConfigRead();
    // 5.
    starting();
    DeleteMemoryDebugLog();
    DeleteOneShotLog();

    // 6. The main window.
    MainWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(MainWindow, "MainWindow");
    gtk_window_set_resizable(GTK_WINDOW(MainWindow), TRUE);
    gtk_container_set_border_width(GTK_CONTAINER(MainWindow), 2);
    SetTitle("NoName.dvk");
    // Any mode from 1 up restores the stored position, but ending stores a new one only in mode 2;
    // in mode 1 the configured place is used unchanged each time. A negative coordinate is raised
    // to 0, so -20 becomes 0.
    if (dravik_system.WinMode >= 1) {
        int x = dravik_system.win_x_pos, y = dravik_system.win_y_pos;
        gtk_window_move(GTK_WINDOW(MainWindow), x < 0 ? 0 : x, y < 0 ? 0 : y);
    }
    // A size of 0 or less from the configuration file leaves that side to
    // the layout.
    const int ww = dravik_system.win_width, wh = dravik_system.win_height;
    // GTK takes -1 as no default for that side; a stored 800 by 0 gives a width of 800 and a
    // height chosen by the layout.
    gtk_window_set_default_size(GTK_WINDOW(MainWindow), ww > 0 ? ww : -1, wh > 0 ? wh : -1);
    g_signal_connect(MainWindow, "delete-event", G_CALLBACK(main_window_delete_event), nullptr);
    // Handlers run in the order they are connected: the main loop is told to quit first, then the
    // widget pointers are cleared.
    g_signal_connect(MainWindow, "destroy", G_CALLBACK(main_window_destroy), nullptr);
    g_signal_connect(MainWindow, "destroy", G_CALLBACK(forget_widgets), nullptr);
    g_signal_connect(MainWindow, "key-press-event", G_CALLBACK(main_window_key_press), nullptr);
    gtk_widget_show(MainWindow);

    // 7. The first stroke font; the leader measures its text with it.
    font_open(dravik_dimension.font_file1);
    vector_text_install();
    // 8. Layout, shown inside the window.
    build_layout(MainWindow);
    gtk_widget_show_all(MainWindow);

    // 9. Idle completion handler, not called yet.
    ReturnFunc = MouseRet_Non;

    // 10, 11.
    take_command_line(argc, argv);
    read_command_line_file(argc, argv);
    font_local_folder_set();
    // Replaces the title set before the layout, since NowFile has only now reached its final
    // value.
    SetTitle(NowFile);
    return 1;
}

// Called after the main loop has ended. The window goes first and the events this leaves behind
// are handled while the data still exists; only then are the lists freed and the hooks put back.
// The 0 returned becomes the exit status of the program.
int app_shutdown() {
    ops_shutdown();
    // MainWindow is null here when the user closed the window, because forget_widgets cleared it.
    // Otherwise the window is destroyed now, and main_window_destroy then finds no main loop to
    // quit.
    if (MainWindow != nullptr) {
        GtkWidget *w = MainWindow;
        gtk_widget_destroy(w);
    }
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    display_release();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    insert_list_all_free(&insert_list_info);
    block_list_all_free(&block_list_info);
    undo_list_all_free();
    select_list_all_free();
    font_list_all_free();
    cam_list_all_free();
    // From here on the hooks stop leading to GTK functions whose widgets are gone; this undoes
    // what install_hooks set up.
    cam_editor_hook = cam_editor_print_only;
    hooks_reset();
    display_hooks_reset();
    mouse_down_hook = mouse_move_hook = mouse_up_hook = nullptr;
    draw_overlay_hook = nullptr;
    brink_cancel_all();
    return 0;
}

int starting() {
    diag_printf("\nDravik " DRAVIK_VERSION "\n");
    diag_printf("  Copyright (C) the Dravik developers.\n");
    diag_printf("  Dravik comes with ABSOLUTELY NO WARRANTY. It is free software, and you\n");
    diag_printf("  are welcome to redistribute it under the terms of its licence.\n");
    diag_printf("  Please report faults to the Dravik developers' issue tracker.\n\n");
    return 1;
}

// Must be called while the window still exists, since it reads position and size from it. The
// settings are written only in window mode 2 and only if the window has been realized.
int ending() {
    GdkWindow *gw = MainWindow != nullptr ? gtk_widget_get_window(MainWindow) : nullptr;
    if (gw != nullptr && dravik_system.WinMode == 2) {
        // The frame's position on the screen (with or without a window
        // manager's frame) and the window's own size.
        GdkRectangle frame;
        gdk_window_get_frame_extents(gw, &frame);
        int w = 0, h = 0;
        gtk_window_get_size(GTK_WINDOW(MainWindow), &w, &h);
        // A frame within 9 pixels of the left or top edge counts as touching it: 9 is stored as 0,
        // 10 stays 10, and a negative position also becomes 0.
        dravik_system.win_x_pos = frame.x <= 9 ? 0 : frame.x;
        dravik_system.win_y_pos = frame.y <= 9 ? 0 : frame.y;
        dravik_system.win_width = w;
        dravik_system.win_height = h;
        ConfigWrite();
    }
    diag_printf("\nThanks to...\n");
    diag_printf("  everyone who drew with Dravik and told us what went wrong,\n");
    diag_printf("  the GTK and cairo developers for the toolkit,\n");
    diag_printf("  and the translators of the message catalogue.\n\n");
    return 1;
}

int SetTitle(const char *name) {
    if (MainWindow == nullptr) return 1;
    // A file name need not be valid UTF-8, which the window title requires, so a displayable form
    // is made for the title and NowFile itself is left alone. For NoName.dvk the title reads " [
    // NoName.dvk ] - Dravik Version 0.9.6".
    gchar *shown = g_filename_display_name(name != nullptr ? name : "");
    gchar *t = g_strdup_printf(" [ %s ] - %s Version " DRAVIK_VERSION, shown, Title);
    gtk_window_set_title(GTK_WINDOW(MainWindow), t);
    g_free(t);
    g_free(shown);
    return 1;
}

// Shows text in the message line, with null treated as empty. Before the layout is built and after
// the window is destroyed it does nothing and still returns 1.
int StatusMsg(const char *text) {
    if (statusbar == nullptr) return 1;
    gtk_entry_set_text(GTK_ENTRY(statusbar), text != nullptr ? text : "");
    // Drawn now, so a progress text is seen during a long read; no queued
    // input is handled here.
    GdkWindow *gw = gtk_widget_get_window(statusbar);
    // Painting at once needs a window that is on the screen; otherwise the text is only stored in
    // the entry and appears when that is next drawn.
    if (gw != nullptr && gtk_widget_get_mapped(statusbar)) {
        // The order matters: the entry is marked for redrawing, the pending redraw is carried out,
        // and the flush sends the result to the display without waiting for the main loop.
        gtk_widget_queue_draw(statusbar);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gdk_window_process_updates(gw, TRUE);
        G_GNUC_END_IGNORE_DEPRECATIONS
        gdk_display_flush(gdk_window_get_display(gw));
    }
    return 1;
}

int StatusMsg_MouseX(const char *text) {
    return set_label(MouseX, text);
}
int StatusMsg_MouseY(const char *text) {
    return set_label(MouseY, text);
}

// Translates Enter to 1, Escape to 0 and space to 2, the answers of the two choice functions; -1
// marks any other key. An open candidate choice takes the answer first, then an open chain choice.
// Other keys still scroll and zoom during a choice, and Escape means cancel all only when neither
// choice is open.
gboolean main_window_key_press(GtkWidget *, GdkEventKey *event, gpointer) {
    const guint k = event->keyval;
    const bool accept = k == GDK_KEY_Return || k == GDK_KEY_KP_Enter;
    int answer = -1;
    if (accept) answer = 1;
    if (k == GDK_KEY_Escape) answer = 0;
    if (k == GDK_KEY_space) answer = 2;
    if (answer >= 0 && OnlyOne_mode == 210) {
        OnlyOne(answer);
        UpDate();
        return TRUE;
    }
    if (answer >= 0 && Chain2_OnlyOne_mode == 211) {
        SelectChain2_OnlyOne(answer);
        return TRUE;
    }
    switch (k) {
        case GDK_KEY_Up:
            MoveUp();
            break;
        case GDK_KEY_Down:
            MoveDown();
            break;
        case GDK_KEY_Right:
            MoveRight();
            break;
        case GDK_KEY_Left:
            MoveLeft();
            break;
        case GDK_KEY_KP_Add:
            ZoomUp();
            break;
        case GDK_KEY_KP_Subtract:
            ZoomDown();
            break;
        case GDK_KEY_Escape:
            cmd_all_cancel();
            break;
        case GDK_KEY_Delete:
            cmd_delete();
            break;
        // Page Up and Page Down zoom just as the keypad plus and minus do.
        case GDK_KEY_Prior:
            ZoomUp();
            break;
        case GDK_KEY_Next:
            ZoomDown();
            break;
        default:
            break;  // "t" is reserved; it does nothing
    }
    // Returning TRUE for every key keeps GTK's own window handler from running, so no key reaches
    // a focused widget, moves the focus or triggers an accelerator in this window.
    return TRUE;
}

// TRUE keeps the window open, FALSE lets GTK go on to destroy it, which then ends the main loop.
// ending is called in between because the window's geometry can no longer be read after the
// destruction.
gboolean main_window_delete_event(GtkWidget *, GdkEvent *, gpointer) {
    // The window closes only when the drawing was written (or not to be).
    if (!save_question()) return TRUE;
    ending();
    return FALSE;
}

void main_window_destroy(GtkWidget *, gpointer) {
    // app_shutdown can destroy the window after the loop has returned, and gtk_main_quit may not
    // be called with no loop running.
    if (gtk_main_level() > 0) gtk_main_quit();
}

void about_ok_pushed(GtkWidget *, gpointer) {}

namespace {

// Lives on the stack of about and is handed to the signal handlers by address, so the dialog must
// be destroyed before about returns.
struct AboutState {
    DIALOG_LOOP loop;
};

void about_quit(GtkWidget *, gpointer data) {
    dialog_loop_quit(&static_cast<AboutState *>(data)->loop);
}

// Closing by the window frame only ends the loop; TRUE stops GTK from destroying the window, which
// about does itself once the loop has returned.
gboolean about_delete(GtkWidget *, GdkEvent *, gpointer data) {
    dialog_loop_quit(&static_cast<AboutState *>(data)->loop);
    return TRUE;
}

GtkWidget *left_label(const char *text) {
    GtkWidget *l = gtk_label_new(text);
    gtk_widget_set_halign(l, GTK_ALIGN_START);
    gtk_label_set_xalign(GTK_LABEL(l), 0.0);
    return l;
}

}  // namespace

// Builds the dialog, blocks in its own loop until OK or the frame's close button ends it, and then
// destroys the window. A parent, if given, must be a top-level window, because the dialog is kept
// above it.
int about(GtkWidget *parent) {
    AboutState st{};
    GtkWidget *vbox = nullptr;
    GtkWidget *win = dialog_window_new("Dravik", &vbox);
    gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
    if (parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(win), GTK_WINDOW(parent));
    g_signal_connect(win, "delete-event", G_CALLBACK(about_delete), &st);

    GtkWidget *hbox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_box_pack_start(GTK_BOX(vbox), hbox, FALSE, FALSE, 0);
    GdkPixbuf *logo = gdk_pixbuf_new_from_xpm_data(dravik_logo_xpm);
    GtkWidget *image = gtk_image_new_from_pixbuf(logo);
    // The image holds its own reference to the picture, so the one obtained here is given back.
    g_object_unref(logo);
    gtk_widget_set_name(image, "logo");
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(hbox), image, FALSE, FALSE, 0);
    GtkWidget *text = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_box_pack_start(GTK_BOX(hbox), text, FALSE, FALSE, 0);
    for (const char *line :
         {"Dravik", "Version " DRAVIK_VERSION, "Copyright (C) 2025-2026", "The Dravik developers",
          "Written by the Dravik authors", "All rights reserved."})
        gtk_box_pack_start(GTK_BOX(text), left_label(line), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    GtkWidget *ok = gtk_button_new_with_label("OK");
    gtk_widget_set_name(ok, "OK");
    gtk_widget_set_size_request(ok, 80, 20);
    gtk_widget_set_halign(ok, GTK_ALIGN_CENTER);
    g_signal_connect(ok, "clicked", G_CALLBACK(about_ok_pushed), nullptr);
    g_signal_connect(ok, "clicked", G_CALLBACK(about_quit), &st);
    gtk_box_pack_start(GTK_BOX(vbox), ok, FALSE, FALSE, 0);
    // With the focus on OK, Enter or space closes the dialog straight away.
    gtk_widget_grab_focus(ok);

    dialog_loop_run(&st.loop, win, "about");
    gtk_widget_destroy(win);
    return 0;
}

void file_quit_cmd_callback() {
    std::exit(0);
}
