// The mouse interaction state machine: the state every command plugs into,
// the pick mask, the table from mode number to press handler, the pointer
// entry points, the idle and view-centre handlers and the readouts.
//
// Positions handed to the press and completion handlers are back-surface
// pixels; ToViewX / ToViewY give world coordinates.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "database/cad.h"
#include "geometry/picpoint.h"

// Completion handler of a mode: widget, event (MOUSE_LEFT 1, MOUSE_RIGHT 2,
// MOUSE_MIDDLE 4), x, y. The result is not read.
using RETURN_FUNC = int (*)(GtkWidget *w, int event, int x, int y);
// (name ours) Press handler of a mode: widget, button code, x, y.
using MOUSE_MODE_FUNC = int (*)(GtkWidget *w, int button, int x, int y);

// ---- pick mask (DcObj and the mask of MouseSelect) -------------------------

enum {
    PICK_POINT = 0x1,
    PICK_LINE = 0x2,
    PICK_ARC = 0x4,
    PICK_CIRCLE = 0x8,
    PICK_END_POINT = 0x10,
    PICK_QUADRANT_POINT = 0x20,
    PICK_CENTER_POINT = 0x40,
    PICK_FREE_POINT = 0x80,
    PICK_DIMENSION = 0x100,
    PICK_CURVE = 0x200,
    PICK_BLOCK = 0x400,
    PICK_ELLIPSE = 0x800,
};

// ---- interaction state -------------------------------------------------------

extern int mode;  // current mode, 0 idle
extern RETURN_FUNC ReturnFunc;
extern RETURN_FUNC KeepReturnFunc;         // saved while a chain continuation is chosen
extern RETURN_FUNC OnlyOneKeepReturnFunc;  // saved before construction candidates are offered
extern int DcObj;                          // pick mask of the mode, initially 0xF
extern int OnlyOne_mode;                   // 210 while a construction candidate is chosen
extern CAD OnlyOneCAD[13];                 // candidates in slots 1 .. OnlyOneEntry
extern int OnlyOneEntry;
extern int OnlyOneIndex;          // 1-based slot shown
extern int Chain2_OnlyOne_mode;   // 211 while a chain continuation is chosen
extern int Center_set_mode;       // 100 while the view centre waits for a click
extern int SelectChainFrag;       // 1 chain, 2 one-way chain armed
extern int SelectColorFrag;       // 1 same-colour selection armed
extern CAD_LIST *OP_SelectList;   // last selection node when chain/colour was armed
extern SELECT mouse_select_frag;  // pending pick, kind 0 none
extern int Already;               // 1 once the release confirmed the pending pick
extern int CopyFrag;
extern PICPOINT PicPoint;  // points of a dimension command, from 1
extern DIMENSION Dim_now;  // dimension under construction
extern DIMENSION Dim_old;  // last preview drawn; a non-empty Text: on screen
extern int RectStart;      // 1 while a rubber rectangle is dragged
extern int StartX, StartY, MoveX, MoveY, EndX, EndY;
// The running tool script's state (0 none, 1 running); stays 0 until the
// tool protocol is built.
extern int outside_process_on;

// ---- mode table ----------------------------------------------------------------

// (name ours) Puts the row of mode number m into the table: its press
// handler and, for the select modes, the variant used while a tool script
// runs (null for modes that have none). A null press removes the row. Mode 0
// (MouseMode_Non) is in the table from the start.
void mouse_mode_register(int m, MOUSE_MODE_FUNC press, MOUSE_MODE_FUNC ops_press = nullptr);
// (name ours) The press handler a press in mode m goes to now, or null.
MOUSE_MODE_FUNC mouse_mode_handler(int m);

// ---- pointer entry points (widget, button, modifier, x, y) -------------------

int Dravik_MouseDown(GtkWidget *w, int button, int modifier, int x, int y);
int Dravik_MouseMove(GtkWidget *w, int button, int modifier, int x, int y);
int Dravik_MouseUp(GtkWidget *w, int button, int modifier, int x, int y);

// ---- idle, view centre, choices ----------------------------------------------

int MouseMode_Non(GtkWidget *w, int button, int x, int y);
int MouseRet_Non(GtkWidget *w, int event, int x, int y);  // "Select a command."
// The view-centre click at world position x, y.
int MouseMode_Center(GtkWidget *w, int button, double x, double y);
int MouseRet_CenterL(GtkWidget *w, double x, double y);
int MouseRet_CenterR(GtkWidget *w, double x, double y);
// Candidate choice and chain-continuation choice presses: left 1, right 2,
// middle 0 as the answer.
int MouseMode_OnlyOne(GtkWidget *w, int button, int x, int y);
int MouseMode_ChainOne(GtkWidget *w, int button, int x, int y);
int MouseRet_OnlyOne(GtkWidget *w, int event, int x, int y);  // shows its prompt
int OnlyOne(int answer);               // 1 accept, 0 cancel, 2 next, 3 show again
int SelectChain2_OnlyOne(int answer);  // the same answers

// Removes the last selection entry after drawing its entity in its own
// colour. 1, or 0 when the selection is empty.
int select_last_cansel();

// ---- readouts and rubber rectangle (names ours) ------------------------------

// "X" (or the axis letter given), blanks up to column 11, then the value with
// 5 decimals for one integer digit down to 1 for five and none for six or
// more.
std::string mouse_readout_text(const char *axis, double v);
// Paints the rubber rectangle while one is dragged in mode 310, at window
// positions (the drawing area's overlay hook).
void rubber_rect_overlay(GtkWidget *w, cairo_t *cr);
