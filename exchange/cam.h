// CAM: the selected contour becomes one tool path (the CAM list), chained
// into a single stroke and written as a G-code program; the NC condition
// files keep a set of output conditions.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cstdio>
#include <string>

// The toolkit's widget type, only passed through to the drawing calls.
struct _GtkWidget;
typedef struct _GtkWidget GtkWidget;

struct CAM;

// Conditions of one NC output, handed by value to NcOut.
struct NC_CONDITION {
    int enabled = 1;             // always 1
    int AbsInc = 0;              // 0 absolute (G90), 1 incremental (G91)
    int Modal = 0;               // 0 every block carries G word and G90/G91; 1 modal
    int RIJ = 0;                 // arc centre as 0 radius R, 1 offsets I, J
    int Heel = 0;                // 0 profile, 1 heel G03 (FNC), 2 heel G02 (BN)
    std::string StartCode;       // (name ours) written after the header, may be empty
    std::string EndCode;         // (name ours) written at the end, may be empty
};

// Exchanges *a and *b.
void Swap(double *a, double *b);

// (name ours) Reverses one CAM element: a line exchanges its points; an arc
// exchanges points and angles, negates its sweep and turns G03 into G02
// (and G02 into G03).
void cam_reverse(CAM *c);

// Rebuilds cam_list_info from the selection: every SEL_CAD or
// SEL_CAD_REVERSED entry holding a line or an arc, in selection order.
// direction 4 reverses the first element taken. 0 for an empty selection
// (the CAM list is left as it was), else 1.
int CamDataRead(int direction);

// Orders and orients the CAM list into one stroke (greedy: the first later
// element starting at the current end, else the first ending there,
// reversed), asking first whether to check each step on screen. 1 when
// every element connects, 0 otherwise (and for an empty list).
int Hitohude(GtkWidget *widget);

// (name ours) The program text NcOut writes for the CAM list under the
// conditions, using cam_digits. With Heel 2 the sweeps of the list's arcs
// are negated (as NcOut leaves them).
std::string nc_program_text(NC_CONDITION cond);

// (name ours) Path of the program: "<dir>/NoName.NC" in the NC directory,
// or in the current drawing directory when the NC directory setting
// contains "CADPATH".
std::string nc_program_path();

// Writes the program to nc_program_path() and starts the editor command on
// it. 1 when written; 0 when it could not be written (message on standard
// output, no editor).
int NcOut(NC_CONDITION cond);

// (name ours) How NcOut starts the editor: (template, path), 1 when
// started. The editor installs its spawn function; the default starts
// nothing (the command is only printed).
using CamEditorHook = int (*)(const char *templ, const char *path);
extern CamEditorHook cam_editor_hook;
int cam_editor_print_only(const char *templ, const char *path);

// (name ours) The command as NcOut prints it: every "&" removed, each "%s"
// replaced by path.
std::string cam_editor_command_text(const char *templ, const char *path);

// ---- NC condition files ----------------------------------------------------

// (name ours) The conditions an NC condition file holds.
struct NCJ_DATA {
    int AbsInc = 0;
    int RIJ = 0;
    int Heel = 0;
    int Modal = 0;
    std::string StartCode;
    std::string EndCode;
};

// (name ours) The file text: AbsInc, RIJ, Heel, Modal one a line, the
// "NC START {" and "NC END {" blocks (each code followed by one line feed)
// and "END".
std::string ncj_text(const NCJ_DATA &d);

// (name ours) Reads a condition file from fp in one pass into *d. The four
// numbers must be whole numbers that fit an int; a block is closed only by
// a line that is exactly "}"; the file ends at a line containing "END"
// outside a block. 1 with *d filled; 0 with *d untouched and the reason in
// *why (no "END", an unclosed block, a line over LINE_READ_MAX bytes, a NUL
// byte, a bad number).
int ncj_parse(FILE *fp, NCJ_DATA *d, std::string *why);

// (name ours) ncj_parse of the file at path. 0 with the message line (no
// line feed) in *why: "The file could not be opened. [path]" or the reason
// and the path.
int ncj_load(const char *path, NCJ_DATA *d, std::string *why);

// (name ours) Writes ncj_text(d) to path through the atomic writer. 1, or 0
// with "The file could not be opened. [path]" in *why (old file intact).
int ncj_save(const char *path, const NCJ_DATA &d, std::string *why);
