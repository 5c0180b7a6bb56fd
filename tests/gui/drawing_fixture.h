// A running program with an empty drawing, helpers to put entities on the
// lists and into the selection, a recorder of message boxes and scripted
// input boxes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/gtk/drawing_area.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "tests/call_record.h"
#include "tests/gui/gui_harness.h"

// Holds its own copies of the texts, so a record stays valid after the caller's buffers are gone.
struct MsgRecord {
    std::string title, line1, line2;
};

// The static inside an inline function gives every source file of the test program the same list.
// SetUp empties it, so a test sees only its own boxes.
inline std::vector<MsgRecord> &msg_records() {
    static std::vector<MsgRecord> r;
    return r;
}

// Stands in for the message box and answers at once, so no test waits for a user. The first button
// wins with 1, a box with only the second gives 0, and one with neither gives -1. Null texts are
// stored as empty strings, since std::string cannot be built from null.
inline int record_msgbox(const char *t, const char *l1, const char *l2, const char *b1,
                         const char *b2, const char *b3) {
    msg_records().push_back(MsgRecord{t ? t : "", l1 ? l1 : "", l2 ? l2 : ""});
    if (b1 != nullptr) return 1;
    if (b2 != nullptr) return 0;
    (void)b3;
    return -1;
}

class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program is started before its lists and buttons are touched. Lists, undo records and
        // interaction state are globals that outlive a test, so each is reset here, or one test's
        // leftovers would reach the next.
        gui_start();
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        undo_buttun(0);
        redo_buttun(0);
        msg_records().clear();
        msgbox_hook = record_msgbox;
        recorded_calls_clear();
        // The interaction state of a fresh process.
        mode = 0;
        ReturnFunc = MouseRet_Non;
        DcObj = 0xF;
        OnlyOne_mode = Chain2_OnlyOne_mode = Center_set_mode = 0;
        SelectChainFrag = SelectColorFrag = 0;
        OP_SelectList = nullptr;
        outside_process_on = 0;
        // Comes last, so the picture is drawn from the emptied lists and the reset state.
        Redraw();
    }
    void TearDown() override {
        gui_stop();
        // Messages are taken after the stop, so those raised while closing down count too. Each
        // one fails the test, even if its own checks passed.
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

inline CAD *add_cad(int code, double sx, double sy, double ex, double ey, double cx = 0,
                    double cy = 0, double r = 0, int color = 0xFFFFFF, int layer = 0) {
    CAD c{};
    c.Code = code;
    c.SX = sx;
    c.SY = sy;
    c.EX = ex;
    c.EY = ey;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    c.Color = color;
    c.Style = 1;
    c.Layer = layer;
    // Returns the data pointer of the new list node. Tests can change the entity through it or
    // hand it to select_entity.
    return static_cast<CAD *>(cad_list_add_last(&c, &cad_list_info)->data);
}
inline CAD *add_line(double sx, double sy, double ex, double ey, int color = 0xFFFFFF) {
    return add_cad(CAD_LINE, sx, sy, ex, ey, 0, 0, 0, color);
}
inline CAD *add_point(double x, double y, int color = 0xFFFFFF) {
    return add_cad(CAD_POINT, x, y, 0, 0, 0, 0, 0, color);
}
inline CAD *add_circle(double cx, double cy, double r, int color = 0xFFFFFF) {
    // A circle also gets start and end points, both at its rightmost point: centre (10, 0) with
    // radius 5 stores (15, 0) twice.
    return add_cad(CAD_CIRCLE, cx + r, cy, cx + r, cy, cx, cy, r, color);
}
// Counter-clockwise arc from angle a0 to a1 (degrees).
inline CAD *add_arc(double cx, double cy, double r, double a0, double a1, int color = 0xFFFFFF) {
    const double k = 3.14159265358979 / 180;
    return add_cad(CAD_ARC, cx + r * std::cos(a0 * k), cy + r * std::sin(a0 * k),
                   cx + r * std::cos(a1 * k), cy + r * std::sin(a1 * k), cx, cy, r, color);
}

// rec is untyped, so kind must match what it points to: the default is for CAD records, and an
// ellipse needs its own kind.
inline void select_entity(void *rec, int kind = SEL_CAD) {
    SELECT s{kind, 0, 0, rec};
    select_list_add_last(&s);
}
// Gives addresses, not copies, in list order from the head, so a test can compare them with the
// pointers the add helpers returned.
inline std::vector<void *> selected_records() {
    std::vector<void *> out;
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        out.push_back(static_cast<SELECT *>(p->data)->data);
    return out;
}
// Walks the list in the same order as selected_records, so entry i of both describes the same
// selection.
inline std::vector<int> selected_kinds() {
    std::vector<int> out;
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        out.push_back(static_cast<SELECT *>(p->data)->index);
    return out;
}

inline std::string status_text() {
    // The text belongs to the entry widget; the returned string is a copy that survives later
    // status changes.
    return gtk_entry_get_text(GTK_ENTRY(statusbar));
}

// Back-surface pixel at a world position.
inline int world_pixel(double x, double y) {
    // The conversion uses the current view, so the same world position can mean another pixel
    // after a zoom or pan.
    return gui_back_pixel(ToDeviceX(x), ToDeviceY(y));
}

// Press and release of a button at a world position.
inline void click_world(int button, double x, double y) {
    // Both events go to the same device position, so the pointer does not move between press and
    // release.
    gui_mouse_down(button, 0, ToDeviceX(x), ToDeviceY(y));
    gui_mouse_up(button, 0, ToDeviceX(x), ToDeviceY(y));
}

// The next input box gets text and OK (or CANCEL when ok is false); what
// it offered goes to *offered when given.
inline void answer_input(const std::string &text, bool ok = true, std::string *offered = nullptr) {
    // Call this before the action that opens the box. The handler runs later, so text and ok are
    // captured by value, while the string behind offered must still exist then.
    gui_expect_dialog("InputBox", [text, ok, offered](GtkWidget *d) {
        GtkWidget *e = gui_find(d, "TextEntry");
        // The offered text is read before the next line replaces it. The new text is entered even
        // for CANCEL, so a test can show that it is ignored.
        if (offered != nullptr) *offered = gtk_entry_get_text(GTK_ENTRY(e));
        gtk_entry_set_text(GTK_ENTRY(e), text.c_str());
        gui_click(d, ok ? "OK" : "CANCEL");
    });
}
