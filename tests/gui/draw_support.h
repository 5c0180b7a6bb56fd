// Helpers of the Draw command's tests: records by kind, the scripted answers
// of "Select Object" and the calculator box, and running one construction
// from two picks.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/commands/draw.h"
#include "editor/dialogs/culc_input.h"
#include "editor/interaction/choice.h"
#include "tests/gui/drawing_fixture.h"

inline CAD P(double x, double y) {
    CAD c{};
    c.Code = CAD_POINT;
    c.SX = x;
    c.SY = y;
    return c;
}
inline CAD L(double sx, double sy, double ex, double ey) {
    CAD c{};
    c.Code = CAD_LINE;
    c.SX = sx;
    c.SY = sy;
    c.EX = ex;
    c.EY = ey;
    return c;
}
inline CAD C(double cx, double cy, double r) {
    CAD c{};
    c.Code = CAD_CIRCLE;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    return c;
}
// Counter-clockwise arc from angle a0 to a1 (degrees).
inline CAD A(double cx, double cy, double r, double a0, double a1) {
    const double k = 3.14159265358979 / 180;
    CAD c = C(cx, cy, r);
    c.Code = CAD_ARC;
    c.SX = cx + r * std::cos(a0 * k);
    c.SY = cy + r * std::sin(a0 * k);
    c.EX = cx + r * std::cos(a1 * k);
    c.EY = cy + r * std::sin(a1 * k);
    return c;
}
// Full ellipse: centre, semi-major axis a along x, ratio k.
inline ELLIPSE E(double cx, double cy, double a, double k) {
    ELLIPSE e{};
    e.Code = 0;
    e.CX = cx;
    e.CY = cy;
    e.DX = a;
    e.DY = 0;
    e.K = k;
    e.SA = 0;
    e.EA = 360;
    e.Color = 0xFFFFFF;
    e.Style = 1;
    return e;
}

inline CAD *put(const CAD &c) {
    CAD r = c;
    r.Color = 0xFFFFFF;
    r.Style = 1;
    return static_cast<CAD *>(cad_list_add_last(&r, &cad_list_info)->data);
}
inline ELLIPSE *put(const ELLIPSE &e) {
    return static_cast<ELLIPSE *>(ellipse_list_add_last(&e, &ellipse_list_info)->data);
}

// "Select Object" answered with the named button.
inline void answer_plc(const char *button) {
    std::string b = button;
    gui_expect_dialog("plcDialog", [b](GtkWidget *d) { gui_click(d, b.c_str()); });
}

// The next calculator box: text and OK, or CANCEL when text is null. Its
// title goes to *title when given.
inline void answer_culc(const char *text, std::string *title = nullptr) {
    const bool ok = text != nullptr;
    std::string t = ok ? text : "";
    gui_expect_dialog("CulcInputBox", [t, ok, title](GtkWidget *d) {
        if (title != nullptr) *title = gtk_window_get_title(GTK_WINDOW(d));
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), t.c_str());
        gui_click(d, ok ? "OK" : "CANCEL");
    });
}

// The Draw command with the two entries picked, then the completion
// handler as the release of the second pick calls it.
inline void draw_two(void *a, int kind_a, void *b, int kind_b) {
    cmd_draw();
    select_entity(a, kind_a);
    select_entity(b, kind_b);
    MouseRet_Draw(drawing_area, 1, 0, 0);
}

// The n records added last, in the order they were added.
inline std::vector<CAD> newest(int n) {
    std::vector<CAD> out;
    CAD_LIST *p = cad_list_info.head;
    for (int i = 0; i < n && p != nullptr; i++, p = p->next)
        out.insert(out.begin(), *static_cast<CAD *>(p->data));
    return out;
}

inline void expect_geometry(const CAD &got, const CAD &want, double tol) {
    EXPECT_EQ(got.Code, want.Code);
    const double g[7] = {got.SX, got.SY, got.EX, got.EY, got.CX, got.CY, got.R};
    const double w[7] = {want.SX, want.SY, want.EX, want.EY, want.CX, want.CY, want.R};
    static const char *names[7] = {"SX", "SY", "EX", "EY", "CX", "CY", "R"};
    for (int i = 0; i < 7; i++) {
        if (tol == 0)
            EXPECT_EQ(g[i], sg(w[i], 6)) << names[i];
        else
            EXPECT_NEAR(g[i], w[i], tol) << names[i];
    }
}

// Every field of every list holds a finite number.
inline bool lists_finite() {
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        const CAD *c = static_cast<const CAD *>(p->data);
        for (double v : {c->SX, c->SY, c->EX, c->EY, c->CX, c->CY, c->R})
            if (!std::isfinite(v)) return false;
    }
    return true;
}
