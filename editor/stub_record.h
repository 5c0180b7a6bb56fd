// Recording stand-ins for the mouse state machine and the commands that are
// not built yet: each call is appended to stub_calls, so tests can check the
// routing of events and keys.
#pragma once

#include <string>
#include <vector>

struct STUB_CALL {
    std::string name;  // "MouseDown", "MouseMove", "MouseUp", "cmd_delete", ...
    int button, modifier, x, y;
};

extern std::vector<STUB_CALL> stub_calls;
void stub_calls_clear();
int stub_count(const char *name);

// Scripted answers of the setting-dialog stand-ins, consumed in order. The
// snap dialog answers cancel when none is queued; the line-style box the
// starting values. Each call is recorded: "SnapDialog" with the flags, the
// allowed mask and the mask given (button, modifier, x); "Line_set_dlg"
// with the starting style and colour (button, modifier).
struct SNAP_ANSWER {
    int result;
    int mask;
};
struct LINE_SET_ANSWER {
    int style;
    int color;
};
extern std::vector<SNAP_ANSWER> snap_answers;
extern std::vector<LINE_SET_ANSWER> line_set_answers;
