// How a command starts its mouse mode, as data: the mode, the pick mask and
// the completion handler, and whether it starts afresh or works on the
// selection there is.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include "editor/interaction/state.h"

enum START_KIND {
    // SelectCancel, then handler, selection emptied, mask, mode, first call.
    START_FRESH = 1,
    // Refused with a message on an empty selection; else the selection is
    // kept, CopyFrag takes its size, then handler, mask, mode, first call.
    START_NEEDS_SELECTION = 2,
};

#define START_KEEP_MASK (-1)  // the row leaves DcObj as it is

struct START_ROW {
    const char *command;  // the toolbar handler the row belongs to
    START_KIND kind;
    int mode;
    int dc_obj;  // or START_KEEP_MASK
    RETURN_FUNC handler;
};

// The row of a command, null for one that is not in the table.
const START_ROW *start_row(const char *command);
// The two ways of starting; 1 when the mode was started, 0 when refused.
int start_fresh(const START_ROW *row);
int start_needs_selection(const START_ROW *row);
// By the row's kind; 0 for a null row.
int start_command(const START_ROW *row);
