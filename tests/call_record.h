// A record of calls that tests install in place of the editor's handlers
// (the drawing area's mouse hooks and the like), so a test can check how
// events and keys are routed.
#pragma once

#include <string>
#include <vector>

struct CALL_RECORD {
    std::string name;  // "MouseDown", "MouseMove", "MouseUp", ...
    int button, modifier, x, y;
};

inline std::vector<CALL_RECORD> recorded_calls;

inline void recorded_calls_clear() {
    recorded_calls.clear();
}

inline int recorded_count(const char *name) {
    int n = 0;
    for (const CALL_RECORD &c : recorded_calls)
        if (c.name == name) n++;
    return n;
}
