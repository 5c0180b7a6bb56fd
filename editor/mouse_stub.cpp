// Stand-ins until the mouse state machine is built: they record each call.
#include "editor/mouse.h"
#include "editor/stub_record.h"

std::vector<STUB_CALL> stub_calls;
int stub_save_result = 1;

RETURN_FUNC ReturnFunc = nullptr;
int OnlyOne_mode = 0;
int Chain2_OnlyOne_mode = 0;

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

int MouseRet_Non(GtkWidget *, int event, int x, int y) {
    return record("MouseRet_Non", event, 0, x, y);
}
int Dravik_MouseDown(GtkWidget *, int button, int modifier, int x, int y) {
    return record("MouseDown", button, modifier, x, y);
}
int Dravik_MouseMove(GtkWidget *, int button, int modifier, int x, int y) {
    return record("MouseMove", button, modifier, x, y);
}
int Dravik_MouseUp(GtkWidget *, int button, int modifier, int x, int y) {
    return record("MouseUp", button, modifier, x, y);
}
int OnlyOne(int answer) {
    return record("OnlyOne", answer, 0, 0, 0);
}
int SelectChain2_OnlyOne(int answer) {
    return record("SelectChain2_OnlyOne", answer, 0, 0, 0);
}
