// Stand-ins until the file and status-row commands are built: they record
// each call.
#include "editor/commands.h"
#include "editor/stub_record.h"

static int record(const char *name) {
    stub_calls.push_back(STUB_CALL{name, 0, 0, 0, 0});
    return 1;
}

int cmd_save() {
    record("cmd_save");
    return stub_save_result;
}
int cmd_LayerSet() {
    return record("cmd_LayerSet");
}
int mag_box_click() {
    return record("mag_box_click");
}
int fillet_box_click() {
    return record("fillet_box_click");
}
int length_box_click() {
    return record("length_box_click");
}
int scroll_pitch_box_click() {
    return record("scroll_pitch_box_click");
}
