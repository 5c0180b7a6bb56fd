// Hooks through which the display reaches the drawing-area widget and the
// editor. Each has a safe headless default; the program installs the real
// ones at start-up and tests install recorders.
#pragma once

#include "database/cad.h"
#include "display/view.h"

// Window refresh: UpDate (the visible rectangle of the drawing area) and
// UpDate_widget (the whole widget). Defaults do nothing.
using UpdateHook = void (*)();
using UpdateWidgetHook = void (*)(GtkWidget *w);
extern UpdateHook update_hook;
extern UpdateWidgetHook update_widget_hook;

// Text of the magnification label ("Mag %s") and of the scroll-pitch label
// ("SP %s"); the result is what SetMag returns. Defaults return 1.
using LabelHook = int (*)(const char *text);
extern LabelHook mag_label_hook;
extern LabelHook scroll_pitch_label_hook;

// Selection overdraw of a full repaint: (widget, entry, draw mode, update).
// Default: display_SelectDraw.
using SelectDrawHook = int (*)(GtkWidget *w, SELECT *entry, int mode, int update);
extern SelectDrawHook select_draw_hook;
// Draws the entity of a selection entry in the draw mode when its layer is
// shown; refreshes when update is 1. 1, or 0 for a missing entity.
int display_SelectDraw(GtkWidget *w, SELECT *entry, int mode, int update);

// Redisplay of an open construction-candidate choice and of an open chain
// choice at the end of a repaint. The hooks decide themselves whether a
// choice is open. Defaults do nothing.
using RedisplayHook = void (*)();
extern RedisplayHook candidate_redisplay_hook;
extern RedisplayHook chain_redisplay_hook;

// Puts every display hook back to its default.
void display_hooks_reset();
