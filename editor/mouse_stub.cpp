// Stand-ins until the candidate and chain choices are built: they record
// each call. Also the record of calls that the other stand-ins share.
#include "editor/interaction/state.h"
#include "editor/stub_record.h"

std::vector<STUB_CALL> stub_calls;
int stub_save_result = 1;

void stub_calls_clear() {
    stub_calls.clear();
}

int stub_count(const char *name) {
    int n = 0;
    for (const STUB_CALL &c : stub_calls)
        if (c.name == name) n++;
    return n;
}

static int record(const char *name, int button, int modifier, int x, int y) {
    stub_calls.push_back(STUB_CALL{name, button, modifier, x, y});
    return 1;
}

int MouseRet_OnlyOne(GtkWidget *, int event, int x, int y) {
    return record("MouseRet_OnlyOne", event, 0, x, y);
}
int OnlyOne(int answer) {
    return record("OnlyOne", answer, 0, 0, 0);
}
int SelectChain2_OnlyOne(int answer) {
    return record("SelectChain2_OnlyOne", answer, 0, 0, 0);
}
