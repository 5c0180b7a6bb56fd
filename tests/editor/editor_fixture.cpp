/*
 * Gives each headless editor test the same starting state and a way to see what the editor
 * reports. SetUp empties the entity lists, restores defaults and hooks and opens the off-screen
 * area; the hooks and ReturnFunc then append to the global vectors here, which the tests read
 * back. The add_ helpers put one entity into the matching global list and hand back its data
 * pointer. TearDown cancels the blink timers before it releases the display and frees the lists,
 * because a pending timer refers to both.
 */
#include "tests/editor/editor_fixture.h"

#include <cmath>

std::vector<std::string> status_lines;
std::vector<std::string> msgbox_lines;
std::vector<RetCall> ret_calls;
int probe_presses = 0;

// Stores the selection count at the moment of the call, so a test can tell whether the pick had
// joined the selection before the handler ran.
int recording_return(GtkWidget *, int event, int x, int y) {
    ret_calls.push_back(RetCall{event, x, y, select_list_num()});
    return 1;
}

int probe_press(GtkWidget *w, int button, int x, int y) {
    probe_presses++;
    if (button == 1) return MouseSelect(w, ToViewX(x), ToViewY(y), DcObj, 0);
    if (button == 2) {
        select_last_cansel();
        if (ReturnFunc != nullptr) ReturnFunc(w, 2, x, y);
    }
    return 1;
}

void editor_clear_lists() {
    // Selection entries hold pointers to entities in the lists below, so they go first. Pointers
    // handed out by the add_ helpers are dead after this call.
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    StartData = PolyLineStartData = EllipseStartData = nullptr;
}

void EditorTest::SetUp() {
    editor_clear_lists();
    dravik_global_init();
    cad_list_all_free(&cad_list_info);  // without the start-up drawing
    display_hooks_reset();
    hooks_reset();
    // Installed after the two resets so that these cannot undo it. A null message is stored as an
    // empty string, since std::string must not be built from null.
    status_hook = [](const char *m) { status_lines.push_back(m ? m : ""); };
    msgbox_hook = [](const char *t, const char *l1, const char *l2, const char *, const char *,
                     const char *) {
        msgbox_lines.push_back(std::string(t ? t : "") + "|" + (l1 ? l1 : "") + "|" +
                               (l2 ? l2 : ""));
        return 1;
    };
    status_lines.clear();
    msgbox_lines.clear();
    ret_calls.clear();
    probe_presses = 0;
    Mag = 1.0f;
    MagX = MagY = 0;
    display_offscreen_init(600, 500);
    SetMag(1.0);
    mode = 0;
    ReturnFunc = recording_return;
    DcObj = 0xF;
    Center_set_mode = OnlyOne_mode = Chain2_OnlyOne_mode = 0;
    RectStart = 0;
    Already = 0;
    // Index 0 means that no pick is pending.
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
}

void EditorTest::TearDown() {
    brink_cancel_all();
    // Handlers are registered globally, so they would carry over into the next test. A test that
    // registers another mode has to unregister it itself.
    for (int m : {200, 220, 310, 510, 777}) mouse_mode_register(m, nullptr);
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    mode = 0;
    display_release();
    display_hooks_reset();
    hooks_reset();
    editor_clear_lists();
}

CAD *EditorTest::add_point(double x, double y, int layer) {
    CAD c{};
    c.Layer = layer;
    c.Code = CAD_POINT;
    c.Style = 1;
    c.Color = 0x00FF00;
    c.SX = x;
    c.SY = y;
    return static_cast<CAD *>(cad_list_add_last(&c, &cad_list_info)->data);
}

CAD *EditorTest::add_line(double sx, double sy, double ex, double ey, int layer) {
    CAD c{};
    c.Layer = layer;
    c.Code = CAD_LINE;
    c.Style = 1;
    c.Color = 0x00FF00;
    c.SX = sx;
    c.SY = sy;
    c.EX = ex;
    c.EY = ey;
    return static_cast<CAD *>(cad_list_add_last(&c, &cad_list_info)->data);
}

CAD *EditorTest::add_circle(double cx, double cy, double r, int layer) {
    CAD c{};
    c.Layer = layer;
    c.Code = CAD_CIRCLE;
    c.Style = 1;
    c.Color = 0x00FFFF;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    return static_cast<CAD *>(cad_list_add_last(&c, &cad_list_info)->data);
}

CAD *EditorTest::add_arc(double cx, double cy, double r, double a0, double a1, int layer) {
    CAD c{};
    c.Layer = layer;
    c.Code = CAD_ARC;
    c.Style = 1;
    c.Color = 0xFFFF00;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    // The angles become points on the circle: centre (0, 0), r 10, a0 0 and a1 90 give the start
    // (10, 0) and the end (0, 10), up to rounding.
    c.SX = cx + r * std::cos(a0 * M_PI / 180);
    c.SY = cy + r * std::sin(a0 * M_PI / 180);
    c.EX = cx + r * std::cos(a1 * M_PI / 180);
    c.EY = cy + r * std::sin(a1 * M_PI / 180);
    return static_cast<CAD *>(cad_list_add_last(&c, &cad_list_info)->data);
}

POLYLINE *EditorTest::add_polyline(int code, int flags, const std::vector<VERTEX> &v, int layer) {
    POLYLINE pl;
    init_polyline(&pl);
    pl.layer = layer;
    pl.code = code;
    pl.style = 1;
    pl.color = 0xFF00FF;
    pl.split = 7;
    pl.pitch = 0.05;
    pl.flags = flags;
    for (const VERTEX &q : v) vertex_list_add_last(&q, &pl.vertex_list_info);
    pl.vertex_num = static_cast<int>(v.size());
    return static_cast<POLYLINE *>(polyline_list_add_last(&pl, &polyline_list_info)->data);
}

ELLIPSE *EditorTest::add_ellipse(double cx, double cy, double dx, double dy, double k, double sa,
                                 double ea, int layer) {
    ELLIPSE e{};
    // Only the exact pair 0 and 360 counts as a full ellipse; 45 to 45 gets Code 1.
    e.Code = (sa == 0 && ea == 360) ? 0 : 1;
    e.Layer = layer;
    e.Color = 0x8080FF;
    e.Style = 1;
    e.CX = cx;
    e.CY = cy;
    e.DX = dx;
    e.DY = dy;
    e.K = k;
    e.SA = sa;
    e.EA = ea;
    return static_cast<ELLIPSE *>(ellipse_list_add_last(&e, &ellipse_list_info)->data);
}

DIMENSION *EditorTest::add_dimension(double ax, double ay, int layer) {
    DIMENSION d;
    init_dimension(&d);
    d.Layer = layer;
    d.Type = DIM_X;
    d.SearchPointX = ax;
    d.SearchPointY = ay;
    return static_cast<DIMENSION *>(dimension_list_add_last(&d, &dimension_list_info)->data);
}
