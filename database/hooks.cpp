/*
 * Forwards each request to an installed function pointer and falls back to a fixed answer or to
 * nothing while the pointer is null.
 */
#include "hooks.h"

#include "diag.h"

MsgBoxHook msgbox_hook = nullptr;
StatusHook status_hook = nullptr;
LayerLabelHook layer_label_hook = nullptr;
ButtonHook undo_button_hook = nullptr;
ButtonHook redo_button_hook = nullptr;
ScreenSizeHook screen_size_hook = nullptr;

int hook_MsgBox(const char *title, const char *line1, const char *line2, const char *button1,
                const char *button2, const char *button3) {
    if (msgbox_hook != nullptr) return msgbox_hook(title, line1, line2, button1, button2, button3);
    // Null strings become empty ones, since %s needs a valid pointer.
    diag_printf("%s : %s %s\n", title ? title : "", line1 ? line1 : "", line2 ? line2 : "");
    // Tested from the last button back: with button1 and button2 given, the answer is 0.
    if (button3 != nullptr) return -1;
    if (button2 != nullptr) return 0;
    if (button1 != nullptr) return 1;
    return -1;
}

void hook_StatusMsg(const char *msg) {
    if (status_hook != nullptr) status_hook(msg);
}

void hook_LayerLabel(const char *text) {
    if (layer_label_hook != nullptr) layer_label_hook(text);
}

int undo_buttun(int on) {
    // The range check comes before the hook, so a hook sees 0 or 1 only; without a hook a valid
    // value still gives 1.
    if (on != 0 && on != 1) return 0;
    if (undo_button_hook != nullptr) undo_button_hook(on);
    return 1;
}

int redo_buttun(int on) {
    if (on != 0 && on != 1) return 0;
    if (redo_button_hook != nullptr) redo_button_hook(on);
    return 1;
}

void screen_size(int *width, int *height) {
    if (screen_size_hook != nullptr) {
        screen_size_hook(width, height);
        return;
    }
    *width = 1024;
    *height = 768;
}

void hooks_reset() {
    msgbox_hook = nullptr;
    status_hook = nullptr;
    layer_label_hook = nullptr;
    undo_button_hook = nullptr;
    redo_button_hook = nullptr;
    screen_size_hook = nullptr;
}
