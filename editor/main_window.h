// The main window, the program's start-up and shutdown, the title, the
// status line and the pointer readouts.
#pragma once

#include <gtk/gtk.h>

extern GtkWidget *MainWindow;
extern GtkWidget *statusbar;     // one-line entry, not editable
extern GtkWidget *MouseX;        // "x 0.000"
extern GtkWidget *MouseY;        // "y 0.000"
extern GtkWidget *mag;           // label of the zoom button
extern GtkWidget *layer;         // label of the layer button
extern GtkWidget *fillet;        // label of the fillet-radius button
extern GtkWidget *length;        // label of the basic-length button
extern GtkWidget *scroll_pitch;  // label of the scroll-pitch button
extern GtkWidget *line_status;   // line-style and colour box (null until it is built)
extern GtkWidget *work_hbox;
extern char NowFile[256];
extern char Title[40];

// Start-up: everything up to the main loop (toolkit, locale, catalogue,
// settings, banner, window, layout, command line, title). Returns 1.
int app_startup(int argc, char **argv);
// After the main loop: releases the pen and every list. Returns 0.
int app_shutdown();

int starting();
int ending();
int SetTitle(const char *name);
int StatusMsg(const char *text);
int StatusMsg_MouseX(const char *text);
int StatusMsg_MouseY(const char *text);

gboolean main_window_key_press(GtkWidget *widget, GdkEventKey *event, gpointer data);
gboolean main_window_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void main_window_destroy(GtkWidget *widget, gpointer data);

int about(GtkWidget *parent);
void about_ok_pushed(GtkWidget *widget, gpointer data);
void file_quit_cmd_callback();

// Screen size of the primary monitor (the screen-size hook).
void gtk_screen_size(int *width, int *height);
