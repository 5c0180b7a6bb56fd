// The record of calls that the stand-ins share.
#include "editor/stub_record.h"

std::vector<STUB_CALL> stub_calls;

void stub_calls_clear() {
    stub_calls.clear();
}

int stub_count(const char *name) {
    int n = 0;
    for (const STUB_CALL &c : stub_calls)
        if (c.name == name) n++;
    return n;
}
