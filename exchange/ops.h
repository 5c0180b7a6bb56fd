// Outside tools: the step script (ops file), the exchange file written for
// a tool and the reply file read back. No GTK here; the step runner that
// drives the dialogs and the selection lives in the editor.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cstdio>
#include <string>

#include "database/cad.h"

enum OPS_STEP_TYPE {
    OPS_MSGBAR = 1,
    OPS_MSGBOX = 2,
    OPS_INPUT = 4,
    OPS_SELECT_ONE = 8,
    OPS_SELECT_MANY = 16,
    OPS_OUT_FILE = 32,
    OPS_INP_FILE = 64,
    OPS_EXEC = 128,
    OPS_END = 256,
    OPS_LOOP = 512,
};

#define OPS_STEP_MAX 100  // (name ours) steps 1 .. 99; index 0 unused

struct OPS_STEP {
    int type;
    int param;  // SELECT: pick mask; LOOP: the step to go on with
    int flag;   // SELECT: 1 to delete the selection after writing ("CUT")
    char arg[256];
    char text[256];
};

struct OUTSIDE_PROCESS {
    char tool_dir[256];  // (name ours) folder of the script, with its separator
    char script[256];    // (name ours) the ops file
    int version;
    int pos;  // step being performed, from 1; 0 before the first
    int count;
    OPS_STEP steps[OPS_STEP_MAX];
};

extern OUTSIDE_PROCESS outside_process;

// Loads ops->script into the steps: 1 when an END or LOOP line was reached
// and every line was well formed, else 0 after its message.
int ops_read(OUTSIDE_PROCESS *ops);

// (name ours) The exchange file: "osp_temp.txt" in the configuration folder.
std::string ops_temp_path();

// Appends the record of one selection entry: 1, or 0 for an entry without
// its record (after the NULL message).
int ops_select_output_select(FILE *fp, SELECT *entry);
// (name ours) Appends a finished SELECT step: its START line, one record
// per selection entry from the head of the selection list, and its END
// line (with the first entry's pick position for SELECT ONE). False when
// the stream did not take it.
bool ops_select_section_write(FILE *fp, const OPS_STEP *step);
// Appends the layer block of an OUT_FILE step to the exchange file. 1, or 0
// after its message when the file cannot be opened or written.
int ops_select_output_info(OUTSIDE_PROCESS *ops);

// Reads a reply: 1 at its "EOF" line, else 0. Does not close the file.
int ops_select_input(FILE *fp);
// One START section: 1 at its end line, 0 when the file ends first.
int opsStartSectionRead(FILE *fp);
// The record readers: 1 when the entity was added, 0 when it was dropped.
int ops_Point_read(const char *line);
int ops_Line_read(const char *line);
int ops_Arc_read(const char *line);
int ops_Circle_read(const char *line);
int ops_Ellipse_read(const char *line);
int ops_Dimension_read(char *line, FILE *fp);
int ops_PolyLine_read(char *line, FILE *fp);

// (name ours) Replies larger than this are refused whole.
#define OPS_REPLY_MAX (512LL * 1024 * 1024)

