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
