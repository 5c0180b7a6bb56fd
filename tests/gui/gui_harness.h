// In-process start of the real program under Xvfb, scripted answers for the
// modal dialogs, pointer and pixel helpers.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

// A fresh scratch HOME, app_startup with the arguments (argv[0] added), the
// first-start message of the configuration answered with OK, then the loop is
// pumped until the drawing area is configured and drawn. The banner and
// everything else said on standard output during start-up is kept.
// before runs with the scratch HOME set, before the program starts (to write
// a configuration file, for example); the first-start message is expected
// only when no configuration file exists then.
void gui_start(const std::vector<std::string> &args = {},
               const std::function<void()> &before = nullptr);
// Releases everything (app_shutdown) if the program is still up and removes
// the scratch HOME (kept when DRAVIK_GUI_KEEP is set).
void gui_stop();
const std::string &gui_home();
const std::string &gui_startup_output();

// Runs the main loop for about ms milliseconds.
void gui_pump(int ms);
// Runs the main loop until cond holds; false after timeout_ms.
bool gui_pump_until(const std::function<bool()> &cond, int timeout_ms = 3000);

// Scripted dialog answers, consumed in order. kind: the dialog's kind as
// dialog_loop_run takes it ("MsgBox", "InputBox", "GetFilename", "about",
// "SnapDialog", ...). The answer runs inside the dialog's own loop. A
// dialog that no answer expects fails the test and is closed as cancel; a
// dialog still open after the watchdog time fails the test and is closed.
using DialogAnswer = std::function<void(GtkWidget *dialog)>;
void gui_expect_dialog(const char *kind, DialogAnswer answer);
size_t gui_answers_left();
void gui_answers_clear();

// Widget by its name below root (the dialogs name every button and entry
// after its label).
GtkWidget *gui_find(GtkWidget *root, const char *name);
// Presses the named button of a dialog.
void gui_click(GtkWidget *dialog, const char *name);
// Every button below root, in order.
std::vector<GtkWidget *> gui_buttons(GtkWidget *root);
// The close request of the window manager.
void gui_wm_close(GtkWidget *window);
// A key press delivered to the window as the toolkit would deliver it.
void gui_send_key(GtkWidget *window, guint keyval);

// Critical and warning messages of the toolkit since the last call.
std::vector<std::string> gui_take_toolkit_messages();

// 0xRRGGBB of a back-surface pixel.
int gui_back_pixel(int x, int y);
// 0xRRGGBB of a pixel of the drawing area as it is shown on screen.
int gui_window_pixel(int x, int y);
// Writes the drawing area as shown on screen to a PNG file.
bool gui_window_png(const char *path);

// The editor's pointer entry points on the drawing area.
void gui_mouse_down(int button, int modifier, int x, int y);
void gui_mouse_move(int button, int modifier, int x, int y);
void gui_mouse_up(int button, int modifier, int x, int y);

// Real pointer events through the X server (XTest), at drawing-area window
// positions; toolkit buttons 1 to 5. Available when the X test library can
// be loaded.
bool gui_real_events_available();
void gui_real_button(int x, int y, guint button, bool press);
void gui_real_motion(int x, int y);
