// Command handlers that the main window calls (toolbar commands, keys and
// the status-row buttons). Each returns an int; cmd_save 1 when it wrote the
// drawing, 0 when it did not.
#pragma once

int cmd_all_cancel();
int cmd_delete();
int cmd_save();
int cmd_LayerSet();
int mag_box_click();
int fillet_box_click();
int length_box_click();
int scroll_pitch_box_click();

// NC Drawing: asks for an NC program and draws it (1), 0 when cancelled or
// unreadable.
int NcFileRead();
int cmd_NcDraw();
