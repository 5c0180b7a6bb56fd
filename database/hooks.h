// Hooks through which the lower layers reach the editor. Each has a safe
// headless default; the editor installs the real ones at start-up and tests
// install recorders.
#pragma once

// Message box: title, two lines (null left out), up to three buttons (null
// left out). Result 1 for button1, 0 for button2, -1 for button3.
using MsgBoxHook = int (*)(const char *title, const char *line1, const char *line2,
                           const char *button1, const char *button2, const char *button3);
extern MsgBoxHook msgbox_hook;
// Default: prints the lines as a diagnostic and answers with the last button
// given (what closing the box would answer), -1 without buttons.
int hook_MsgBox(const char *title, const char *line1, const char *line2, const char *button1,
                const char *button2, const char *button3);

// One line in the status bar.
using StatusHook = void (*)(const char *msg);
extern StatusHook status_hook;
void hook_StatusMsg(const char *msg);

// Text of the layer label in the status row ("Layer %d"). Default: nothing.
using LayerLabelHook = void (*)(const char *text);
extern LayerLabelHook layer_label_hook;
void hook_LayerLabel(const char *text);

// Sensitivity of the Undo and Redo toolbar buttons.
using ButtonHook = void (*)(int on);
extern ButtonHook undo_button_hook;
extern ButtonHook redo_button_hook;
// 1 sensitive, 0 insensitive: result 1; any other value changes nothing, 0.
int undo_buttun(int on);
int redo_buttun(int on);

// Size of the screen in pixels (the primary monitor). Default 1024 x 768.
using ScreenSizeHook = void (*)(int *width, int *height);
extern ScreenSizeHook screen_size_hook;
void screen_size(int *width, int *height);

// Puts every hook back to its default.
void hooks_reset();
