// The outside-tool step runner: the "Outside Process" command, the steps
// one per idle call, the end of a selection step and the stop.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include "exchange/ops.h"

// The "Outside Process" command (also cmd_outside_process).
int os_process();
// Advances to the next step and performs it.
int ops_next_go(OUTSIDE_PROCESS *ops);
// Finishes the waiting SELECT step; 0.
int ops_select_output(OUTSIDE_PROCESS *ops);

// (name ours) Stops the runner: no further step runs, a running command's
// group is ended and its reply not read. SelectCancel calls it.
void ops_stop();
// (name ours) The same when the program closes (waits for the command).
void ops_shutdown();
// (name ours) The running EXEC step's process, 0 when none.
int ops_running_pid();

// (name ours) Makes the current file name and the settings' folders
// absolute, so the change to the tool folder cannot redirect them.
void ops_absolute_paths();

// (name ours) Test seam: the move of the exchange file to an OUT_FILE name
// acts as if the two were on different file systems.
extern bool ops_force_exdev;
