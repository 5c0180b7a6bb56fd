// Shared set-up of the headless editor tests: the defaults, a 600 x 500
// drawing area off screen at magnification 1, empty lists, and recorders for
// the status line, the message box and the completion handler.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/state.h"

struct RetCall {
    int event, x, y;
    int selected;  // selection count when the handler ran
};

extern std::vector<std::string> status_lines;
extern std::vector<std::string> msgbox_lines;  // "title|line1|line2"
extern std::vector<RetCall> ret_calls;
int recording_return(GtkWidget *w, int event, int x, int y);
// Probe press handler: left MouseSelect at the world position with DcObj,
// dup 0; right select_last_cansel and ReturnFunc(2); middle nothing.
int probe_press(GtkWidget *w, int button, int x, int y);
extern int probe_presses;

void editor_clear_lists();

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static CAD *add_point(double x, double y, int layer = 1);
    static CAD *add_line(double sx, double sy, double ex, double ey, int layer = 1);
    static CAD *add_circle(double cx, double cy, double r, int layer = 1);
    // Arc from direction a0 to a1 (degrees) of radius r about (cx, cy).
    static CAD *add_arc(double cx, double cy, double r, double a0, double a1, int layer = 1);
    static POLYLINE *add_polyline(int code, int flags, const std::vector<VERTEX> &v,
                                  int layer = 1);
    static ELLIPSE *add_ellipse(double cx, double cy, double dx, double dy, double k, double sa,
                                double ea, int layer = 1);
    static DIMENSION *add_dimension(double ax, double ay, int layer = 1);
    // Back-surface pixel of a world position.
    static int px(double x) { return ToDeviceX(x); }
    static int py(double y) { return ToDeviceY(y); }
    static std::string last_status() { return status_lines.empty() ? "" : status_lines.back(); }
};
