/*
 * Starts the editor inside the test process, feeds it pointer and key input, and reads its pixels
 * back. gui_start prepares a scratch HOME and the log and dialog hooks, runs app_startup and pumps
 * the main loop until the drawing area is ready; gui_stop undoes this and reports unused answers.
 * Modal dialogs run their own loop, so a test queues its answers before triggering a dialog, and
 * test_hook takes them from the front of one shared queue. A watchdog timer closes a dialog that
 * stays open. Failures inside hooks and timers are recorded in the running test rather than
 * returned.
 */
#include "tests/gui/gui_harness.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>

#include "database/diag.h"
#include "database/settings.h"
#include "display/view.h"
#include "editor/dialogs/dialog_loop.h"
#include "editor/main_window.h"
#include "editor/mouse.h"

// After gtest: the X headers define macros (None, Bool) that gtest uses as names.
#include <gdk/gdkx.h>

namespace {

struct Expected {
    std::string kind;
    DialogAnswer answer;
};

// Strictly first in, first out: a dialog is compared with the front entry alone, so answers must
// be queued in the order in which the dialogs open.
std::deque<Expected> answers;
std::string home;
std::string startup_output;
bool running = false;
std::vector<std::string> toolkit_messages;

const int kWatchdogMs = 8000;

// The level is tested by bits because GLib may add flags such as the fatal one. Passing the
// message on to the default handler keeps it visible in the test output.
void log_handler(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        toolkit_messages.push_back(std::string(domain != nullptr ? domain : "") + ": " +
                                   (message != nullptr ? message : ""));
    }
    g_log_default_handler(domain, level, message, nullptr);
}

// Lives on the heap because both the timer and the weak pointer hold its address. GObject sets
// window to null when the dialog is destroyed, which tells the timer that nothing is left to
// close.
struct Watch {
    GtkWidget *window;
    std::string kind;
};

gboolean watchdog(gpointer data) {
    auto *w = static_cast<Watch *>(data);
    if (w->window != nullptr) {
        // The weak pointer must go before w is deleted; otherwise the later destruction of the
        // dialog would write null into freed memory.
        g_object_remove_weak_pointer(G_OBJECT(w->window), reinterpret_cast<gpointer *>(&w->window));
        ADD_FAILURE() << "dialog " << w->kind << " still open after " << kWatchdogMs << " ms";
        gui_wm_close(w->window);
    }
    delete w;
    return G_SOURCE_REMOVE;
}

void arm_watchdog(GtkWidget *dialog, const char *kind) {
    auto *w = new Watch{dialog, kind};
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer *>(&w->window));
    g_timeout_add(kWatchdogMs, watchdog, w);
}

// The watch is armed first, so it also covers an unexpected dialog that ignores the close request.
void test_hook(GtkWidget *dialog, const char *kind) {
    arm_watchdog(dialog, kind);
    if (answers.empty() || answers.front().kind != kind) {
        ADD_FAILURE() << "unexpected dialog " << kind << " ("
                      << gtk_window_get_title(GTK_WINDOW(dialog)) << ")";
        gui_wm_close(dialog);
        return;
    }
    // Taken out of the queue before it runs: an answer may click a button that opens another
    // dialog, and that nested call must find its own answer at the front. The local copy keeps the
    // function alive meanwhile.
    DialogAnswer a = answers.front().answer;
    answers.pop_front();
    a(dialog);
}

// Walks depth first, parent before children, and tests w itself too. With buttons set, name is not
// looked at and may be null. The child list is freed, but the widgets stay with their container.
void find_all(GtkWidget *w, std::vector<GtkWidget *> *out, const char *name, bool buttons) {
    if (buttons ? GTK_IS_BUTTON(w) : std::strcmp(gtk_widget_get_name(w), name) == 0)
        out->push_back(w);
    if (GTK_IS_CONTAINER(w)) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList *c = children; c != nullptr; c = c->next)
            find_all(GTK_WIDGET(c->data), out, name, buttons);
        g_list_free(children);
    }
}

int pixbuf_pixel(GdkPixbuf *pb, int x, int y) {
    // Rows may be padded, so the row offset uses the rowstride, not width times channels. Bytes
    // 0x12, 0x34, 0x56 give 0x123456.
    const guchar *p = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) +
                      x * gdk_pixbuf_get_n_channels(pb);
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

// The caller owns the returned pixbuf and must unref it.
GdkPixbuf *area_pixbuf() {
    if (drawing_area == nullptr) return nullptr;
    GdkWindow *gw = gtk_widget_get_window(drawing_area);
    GtkAllocation a;
    gtk_widget_get_allocation(drawing_area, &a);
    return gdk_pixbuf_get_from_window(gw, 0, 0, a.width, a.height);
}

}  // namespace

const std::string &gui_home() {
    return home;
}
const std::string &gui_startup_output() {
    return startup_output;
}

// May be called again after gui_stop: the environment and log handlers are set once per process,
// while HOME, the hook and the view are set at each start.
void gui_start(const std::vector<std::string> &args, const std::function<void()> &before) {
    static bool once = false;
    if (!once) {
        once = true;
        setenv("GSETTINGS_BACKEND", "memory", 1);  // the file chooser keeps no settings
        // GLib fixes the user folders at their first use, so the toolkit's own
        // files (recently used, settings) go to one scratch folder per program.
        static char xdg[] = "/tmp/dravik_gui_xdg_XXXXXX";
        // mkdtemp fills in the X characters in place. The array is static so that the exit handler
        // can still read the name.
        if (mkdtemp(xdg) != nullptr) {
            for (const char *v :
                 {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
                setenv(v, xdg, 1);
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(xdg, ec);
            });
        }
        g_log_set_default_handler(log_handler, nullptr);
        // A handler set for a domain wins over the default one, so the toolkit's domains are also
        // registered by name.
        for (const char *d : {"Gtk", "Gdk", "GLib", "GLib-GObject", "Pango", "GdkPixbuf"})
            g_log_set_handler(d, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), log_handler,
                              nullptr);
    }
    char tmpl[] = "/tmp/dravik_gui_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    home = tmpl;
    setenv("HOME", home.c_str(), 1);
    dialog_test_hook = test_hook;
    Mag = 1.0f;  // the view of a fresh process
    MagX = MagY = 0;

    std::vector<std::string> all = {"dravik"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // Pointers are taken after all has reached its final size, since growing it could move the
    // strings. One argument gives argc 2 and three argv entries, the last one null.
    for (std::string &s : all) argv.push_back(&s[0]);
    argv.push_back(nullptr);

    // Must run before the check for the configuration file, as it may write one. The extra answer
    // goes to the front, ahead of answers the test has already queued.
    if (before) before();
    // The first start reports the missing configuration file.
    if (!g_file_test((home + "/.dravik/dravikrc").c_str(), G_FILE_TEST_EXISTS))
        answers.push_front(Expected{"MsgBox", [](GtkWidget *d) { gui_click(d, "OK"); }});
    diag_capture_begin();
    app_startup(static_cast<int>(all.size()), argv.data());
    startup_output = diag_capture_end();
    // Set before the assertion below, so gui_stop still shuts the program down when the area does
    // not appear.
    running = true;
    ASSERT_TRUE(gui_pump_until([] {
        return drawing_area != nullptr && gtk_widget_get_mapped(drawing_area) &&
               dravik_system.AreaWidth > 0 && pixmap != nullptr;
    })) << "drawing area never configured";
    gui_pump(100);
}

void gui_stop() {
    if (running) {
        app_shutdown();
        running = false;
    }
    dialog_test_hook = nullptr;
    if (!home.empty() && getenv("DRAVIK_GUI_KEEP") == nullptr) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    // Leftover answers are dropped after being reported, so they cannot answer a dialog of the
    // next test.
    if (!answers.empty()) {
        ADD_FAILURE() << answers.size() << " dialog answers not used";
        answers.clear();
    }
}

void gui_pump(int ms) {
    // The clock counts microseconds: 100 ms becomes 100000.
    gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end) {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        g_usleep(2000);
    }
}

// A condition that already holds returns true without running the loop. cond may be called twice
// per round, so it must bear repetition.
bool gui_pump_until(const std::function<bool()> &cond, int timeout_ms) {
    gint64 end = g_get_monotonic_time() + timeout_ms * 1000;
    while (!cond()) {
        if (g_get_monotonic_time() > end) return false;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        if (!cond()) g_usleep(2000);
    }
    return true;
}

void gui_expect_dialog(const char *kind, DialogAnswer answer) {
    answers.push_back(Expected{kind, std::move(answer)});
}
size_t gui_answers_left() {
    return answers.size();
}
void gui_answers_clear() {
    answers.clear();
}

GtkWidget *gui_find(GtkWidget *root, const char *name) {
    std::vector<GtkWidget *> out;
    find_all(root, &out, name, false);
    return out.empty() ? nullptr : out.front();
}

std::vector<GtkWidget *> gui_buttons(GtkWidget *root) {
    std::vector<GtkWidget *> out;
    find_all(root, &out, nullptr, true);
    return out;
}

// Click handlers run before this returns, so the dialog may already be destroyed afterwards. A
// missing button closes the dialog, which spares the wait for the watchdog.
void gui_click(GtkWidget *dialog, const char *name) {
    GtkWidget *b = gui_find(dialog, name);
    if (b == nullptr || !GTK_IS_BUTTON(b)) {
        ADD_FAILURE() << "no button " << name;
        gui_wm_close(dialog);
        return;
    }
    gtk_button_clicked(GTK_BUTTON(b));
}

void gui_wm_close(GtkWidget *window) {
    gtk_window_close(GTK_WINDOW(window));
}

void gui_send_key(GtkWidget *window, guint keyval) {
    GdkWindow *gw = gtk_widget_get_window(window);
    GdkEvent *ev = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the window, so the event needs one of its own.
    ev->key.window = GDK_WINDOW(g_object_ref(gw));
    ev->key.send_event = TRUE;
    ev->key.time = GDK_CURRENT_TIME;
    ev->key.keyval = keyval;
    // A keyval can sit on several keys; the first is used, and with none the hardware code stays
    // 0.
    GdkKeymapKey *keys = nullptr;
    gint n = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(gw)),
                                          keyval, &keys, &n) &&
        n > 0)
        ev->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    GdkSeat *seat = gdk_display_get_default_seat(gdk_window_get_display(gw));
    gdk_event_set_device(ev, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(ev);
    gdk_event_free(ev);
}

std::vector<std::string> gui_take_toolkit_messages() {
    std::vector<std::string> out;
    out.swap(toolkit_messages);
    return out;
}

int gui_back_pixel(int x, int y) {
    return display_pixel(x, y);
}

// Returns -1 outside the area or without one, which no colour can equal, as colours end at
// 0xFFFFFF.
int gui_window_pixel(int x, int y) {
    GdkPixbuf *pb = area_pixbuf();
    if (pb == nullptr) return -1;
    int v = -1;
    if (x >= 0 && y >= 0 && x < gdk_pixbuf_get_width(pb) && y < gdk_pixbuf_get_height(pb))
        v = pixbuf_pixel(pb, x, y);
    g_object_unref(pb);
    return v;
}

bool gui_window_png(const char *path) {
    GdkPixbuf *pb = area_pixbuf();
    if (pb == nullptr) return false;
    bool ok = gdk_pixbuf_save(pb, path, "png", nullptr, nullptr);
    g_object_unref(pb);
    return ok;
}

void gui_mouse_down(int button, int modifier, int x, int y) {
    Dravik_MouseDown(drawing_area, button, modifier, x, y);
}
void gui_mouse_move(int button, int modifier, int x, int y) {
    Dravik_MouseMove(drawing_area, button, modifier, x, y);
}
void gui_mouse_up(int button, int modifier, int x, int y) {
    Dravik_MouseUp(drawing_area, button, modifier, x, y);
}

namespace {

// XTest of the X server, loaded at run time (the toolkit's own test events
// are sent events, which its input extension ignores).
using FakeButton = int (*)(Display *, unsigned int, int, unsigned long);
using FakeMotion = int (*)(Display *, int, int, int, unsigned long);
FakeButton fake_button = nullptr;
FakeMotion fake_motion = nullptr;

// Tried once per process, and a failure is remembered. The library stays open because the two
// function pointers lead into it.
bool load_xtest() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        void *lib = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (lib != nullptr) {
            fake_button = reinterpret_cast<FakeButton>(dlsym(lib, "XTestFakeButtonEvent"));
            fake_motion = reinterpret_cast<FakeMotion>(dlsym(lib, "XTestFakeMotionEvent"));
        }
    }
    return fake_button != nullptr && fake_motion != nullptr;
}

Display *xdisplay() {
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

}  // namespace

bool gui_real_events_available() {
    return load_xtest();
}

void gui_real_motion(int x, int y) {
    if (!load_xtest()) return;
    GdkWindow *gw = gtk_widget_get_window(drawing_area);
    // X wants screen positions: with the area's origin at (200, 100), point (5, 7) becomes (205,
    // 107). Screen -1 means the one the pointer is on.
    int ox = 0, oy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    fake_motion(xdisplay(), -1, ox + x, oy + y, 0);
    gdk_display_flush(gdk_display_get_default());
}

void gui_real_button(int x, int y, guint button, bool press) {
    if (!load_xtest()) return;
    // A fake button event carries no position, so the pointer is moved there first.
    gui_real_motion(x, y);
    fake_button(xdisplay(), button, press ? 1 : 0, 0);
    gdk_display_flush(gdk_display_get_default());
}
