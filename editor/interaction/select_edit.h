// Ending a selection state, deleting the selection, growing it by
// connectivity, by colour and along a one-way chain, and changing the
// layer, line style and colour of the selected entities.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "database/cad.h"

// One-way chain: the continuations offered at a branch, in slots 1 ..
// Chain2Data (slot 0 stays empty; every continuation is offered, however
// many). A candidate's kind gives the travel: SEL_CAD from start to end,
// SEL_CAD_REVERSED from end to start.
extern std::vector<SELECT> Chain2;
extern int Chain2Data;
extern int Chain2index;  // 1-based slot shown

// Ends any selection state: chain and colour selection disarmed, an open
// chain choice cancelled, a tool script stopped, the selection drawn normal
// and emptied, a dimension preview released, mode 0 and MouseRet_Non,
// " A command was canceled.". Leaves a candidate choice and the view
// centre alone. 1.
int SelectCancel(GtkWidget *w);
// Deletes every selected entity as one undo step; an entity named twice is
// deleted once; an open chain choice is cancelled first. 0 for an empty
// selection, else 1.
int SelectDelete(GtkWidget *w);

// Every line and arc on a shown layer touching the chain grown from seed
// joins the selection (a work list: the order of a depth-first search).
// Clears the chain and colour flags and calls ReturnFunc once. 1.
int SelectChain(CAD *seed);
// Every point, line, arc and circle of the seed's colour joins the
// selection. 1, or 0 for an empty list.
int SelectMaskColor(CAD *seed);

// direction 0: offers the two directions of cad; SEL_CAD goes on from its
// end point, SEL_CAD_REVERSED from its start point, continuing by itself
// while there is exactly one continuation. 0 when the chain ended.
int SelectChain2(CAD *cad, int direction);
// Fills Chain2 with the lines and arcs not yet selected whose start (kind
// SEL_CAD) or else end (SEL_CAD_REVERSED) lies at (x, y); the count.
int SelectChain2_Search(double x, double y);
// The chain choice: 3 show, 2 next, 1 accept, 0 cancel.
int SelectChain2_OnlyOne(int answer);
// A line or arc as an arrow in the travel direction: mode 0 own colour, 1
// selection colour, 2 background colour, 3 CAM colour.
int SelectChain2_Draw(CAD cad, int direction, int mode);
int SelectChain2_S_Bow(double sx, double sy, double ex, double ey, int color);
int SelectChain2_ArcBow(double cx, double cy, double r, double sx, double sy, double ex, double ey,
                        int color, int direction);

// Line style and colour of the selection from the line-style box, not
// journaled. 1.
int Change_Line_Style();
// how 1 moves, 2 copies the selection to the layer typed in hexadecimal.
// 0 when cancelled or refused, else 1.
int Change_Layer(int how);
