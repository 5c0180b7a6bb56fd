// Stand-ins for the snap dialog and the line-style box until they are built:
// they record each call and give the scripted answers of stub_record.h.
#include "editor/dialogs/settings_dialogs.h"
#include "editor/stub_record.h"

std::vector<SNAP_ANSWER> snap_answers;
std::vector<LINE_SET_ANSWER> line_set_answers;

int SnapDialog(SNAP_DIALOG *rec) {
    stub_calls.push_back(STUB_CALL{"SnapDialog", rec->result, rec->allow, rec->mask, 0});
    if (snap_answers.empty()) {
        rec->result = 0;
        return 0;
    }
    SNAP_ANSWER a = snap_answers.front();
    snap_answers.erase(snap_answers.begin());
    rec->result = a.result;
    if (a.result != 0) rec->mask = a.mask;
    return 0;
}

int Line_set_dlg(int *style, int *color) {
    stub_calls.push_back(STUB_CALL{"Line_set_dlg", *style, *color, 0, 0});
    if (line_set_answers.empty()) return 1;
    LINE_SET_ANSWER a = line_set_answers.front();
    line_set_answers.erase(line_set_answers.begin());
    *style = a.style;
    *color = a.color;
    return 1;
}
