/*
 * Turns the selected lines and arcs into one tool path and writes it as G-code. CamDataRead copies
 * the selection into the shared cam_list_info, Hitohude reorders and turns those elements so that
 * each starts where the one before it ends, and NcOut writes the text from nc_program_text and
 * calls the editor hook. The steps belong in that order, because the program text follows the list
 * as it stands and does not test that its elements meet.
 */
#include "exchange/cam.h"

#include <cmath>
#include <cstring>

#include "database/atomic_file.h"
#include "database/cad.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/render.h"
#include "display/view.h"
#include "geometry/geo.h"

CamEditorHook cam_editor_hook = cam_editor_print_only;

void Swap(double *a, double *b) {
    double t = *a;
    *a = *b;
    *b = t;
}

// A G03 arc from 0 to 90 degrees with sweep 90 becomes a G02 arc from 90 to 0 with sweep -90.
// Reversing twice restores the element.
void cam_reverse(CAM *c) {
    Swap(&c->sx, &c->ex);
    Swap(&c->sy, &c->ey);
    if (c->code != CAD_ARC) return;
    c->gcode = c->gcode == 2 ? 3 : 2;
    Swap(&c->sa, &c->ea);
    c->sweep = -c->sweep;
}

// ---- selection to CAM list ---------------------------------------------------

int CamDataRead(int direction) {
    // The test comes before the old list is freed. A selection that holds entries but no line or
    // arc gets past it, so the list ends up empty and the result is still 1.
    if (select_list_info.head == nullptr) return 0;
    cam_list_all_free();
    bool first = true;
    for (CAD_LIST *n = select_list_info.head; n != nullptr; n = n->next) {
        auto *s = static_cast<SELECT *>(n->data);
        if (s == nullptr || (s->index != SEL_CAD && s->index != SEL_CAD_REVERSED)) continue;
        auto *c = static_cast<CAD *>(s->data);
        if (c == nullptr || (c->Code != CAD_LINE && c->Code != CAD_ARC)) continue;
        CAM m{};
        m.code = c->Code;
        m.sx = c->SX;
        m.sy = c->SY;
        m.ex = c->EX;
        m.ey = c->EY;
        m.cx = c->CX;
        m.cy = c->CY;
        m.r = c->R;
        if (c->Code == CAD_LINE) {
            m.gcode = 1;
        } else {
            // An arc is taken as counterclockwise from its S point to its E point, hence G03 and a
            // positive sweep. Only cam_reverse makes it G02.
            m.gcode = 3;
            m.sa = line_angle(c->CX, c->CY, c->SX, c->SY, 0);
            m.ea = line_angle(c->CX, c->CY, c->EX, c->EY, 0);
            // The second form carries the sweep across 0 degrees: from 350 to 10 it gives 10 +
            // (360 - 350) = 20. Equal angles also land there and give 360, a full turn.
            m.sweep = m.ea > m.sa ? m.ea - m.sa : m.ea + (360 - m.sa);
        }
        // Only the first line or arc taken is turned, since Hitohude keeps that element as it is
        // and fits the others to its end.
        if (first && direction == 4) cam_reverse(&m);
        first = false;
        cam_list_add_last(&m);
    }
    return 1;
}

// ---- chaining ----------------------------------------------------------------

namespace {

void cam_draw(GtkWidget *w, const CAM *c, int color) {
    if (c->code == CAD_LINE)
        LineDraw(w, c->sx, c->sy, c->ex, c->ey, 1, color);
    else if (c->gcode == 3)
        ArcDraw(w, c->cx, c->cy, c->r, c->sx, c->sy, c->ex, c->ey, 1, color);
    else
        ArcDraw(w, c->cx, c->cy, c->r, c->ex, c->ey, c->sx, c->sy, 1, color);
}

// Compares each axis by itself, so the tolerance is a square around the point; a difference of
// exactly tol does not count as meeting.
bool meets(double x1, double y1, double x2, double y2, double tol) {
    return std::fabs(x1 - x2) < tol && std::fabs(y1 - y2) < tol;
}

}  // namespace

int Hitohude(GtkWidget *widget) {
    CAD_LIST *head = cam_list_info.head;
    if (head == nullptr) return 0;
    const int cam = dravik_color.CamColor;
    cam_draw(widget, static_cast<CAM *>(head->data), cam);
    UpDate();
    bool check = hook_MsgBox("Dravik", _("CAM Check"), _("Does it check a movement?"), "Yes", "No",
                             nullptr) == 1;
    if (check) hook_MsgBox("Dravik", "CAM", "Check OK ?", "OK", nullptr, nullptr);
    if (head->next == nullptr) return 1;

    // With compa_digits at 3, ends less than 0.001 apart on both axes count as joined.
    const double tol = std::pow(10.0, -compa_digits);
    CAD_LIST *a = head;
    // Everything up to and including a is already chained; each round looks for the element that
    // belongs right after it.
    for (; a->next != nullptr; a = a->next) {
        auto *ca = static_cast<CAM *>(a->data);
        CAD_LIST *b = nullptr;
        bool by_end = false;
        for (CAD_LIST *n = a->next; n != nullptr && b == nullptr; n = n->next) {
            auto *c = static_cast<CAM *>(n->data);
            if (meets(ca->ex, ca->ey, c->sx, c->sy, tol)) b = n;
        }
        // Runs only when the first search found nothing, because both loops stop once b is set. An
        // element that already points the right way is therefore preferred over one that must be
        // turned.
        for (CAD_LIST *n = a->next; n != nullptr && b == nullptr; n = n->next) {
            auto *c = static_cast<CAM *>(n->data);
            if (meets(ca->ex, ca->ey, c->ex, c->ey, tol)) {
                b = n;
                by_end = true;
            }
        }
        // Pairs joined before this point keep their new order and direction in the list.
        if (b == nullptr) {
            hook_MsgBox("Dravik", _("CAM Check"), _("Can't connect."), "OK", nullptr, nullptr);
            return 0;
        }
        // The contents move, the nodes stay: the list's lookup table holds.
        auto *next = static_cast<CAM *>(a->next->data);
        auto *cb = static_cast<CAM *>(b->data);
        // The displaced element goes to the node the match came from, so it stays among the later
        // ones and is found in a following round.
        if (cb != next) {
            CAM t = *next;
            *next = *cb;
            *cb = t;
        }
        // Must follow the exchange, as only then does next hold the match. Its new end is the
        // point the next round searches from.
        if (by_end) cam_reverse(next);
        cam_draw(widget, next, dravik_color.BackColor);
        cam_draw(widget, next, cam);
        UpDate();
        if (check) hook_MsgBox("Dravik", _("CAM Check"), "Check OK ?", "OK", nullptr, nullptr);
    }
    if (check) {
        auto *first = static_cast<CAM *>(head->data);
        // The loop stopped at the node without a successor, so a is the end of the chain. The text
        // shows its distance from the starting point, near zero for a closed contour.
        auto *last = static_cast<CAM *>(a->data);
        char text[128];
        std::snprintf(text, sizeof text, "DX = %f  DY = %f", sg(last->ex - first->sx, 3),
                      sg(last->ey - first->sy, 3));
        hook_MsgBox("Dravik", _("Connected"), text, "OK", nullptr, nullptr);
    }
    return 1;
}

// ---- the program ---------------------------------------------------------------

namespace {

std::string num(double v) {
    char buf[FLOAT_OUT_SIZE];
    FloatOut_n(buf, v, dravik_digits.cam_digits, 1);
    return buf;
}

void add_code(std::string *out, const std::string &code) {
    if (code.empty()) return;
    *out += code;
    if (code.back() != '\n') *out += '\n';
}

}  // namespace

std::string nc_program_text(NC_CONDITION cond) {
    const int d = dravik_digits.cam_digits;
    const bool inc = cond.AbsInc == 1;
    std::string out = "(DRAVIK OUTPUT NC FILE)\n";
    out += inc ? "(G91" : "(G90";
    if (cond.Heel == 1)
        out += " HEEL [G03 +] FOR FNC MODE)\n";
    else if (cond.Heel == 2)
        out += " HEEL [G02 +] FOR BN MODE)\n";
    else
        out += " PROFILE MODE)\n";
    add_code(&out, cond.StartCode);

    const char *mode_word = inc ? "G91" : "G90";
    // G number of the block written last, 0 before the first; modal output leaves out a G word
    // that would repeat it.
    int f = 0;
    double xsum = 0, ysum = 0, csum = 0;
    const CAM *first = nullptr, *last = nullptr;
    for (CAD_LIST *n = cam_list_info.head; n != nullptr; n = n->next) {
        auto *c = static_cast<CAM *>(n->data);
        const bool is_first = first == nullptr;
        if (is_first) first = c;
        last = c;
        double x, y;
        if (inc) {
            // Both ends go through sg before the subtraction. When one element's start equals the
            // end before it, the steps then add up to the difference of the outer points, and no
            // rounding error builds up along the path.
            x = sg(sg(c->ex, d) - sg(c->sx, d), d);
            y = sg(sg(c->ey, d) - sg(c->sy, d), d);
            xsum = sg(xsum + x, d);
            ysum = sg(ysum + y, d);
        } else {
            x = sg(c->ex, d);
            y = sg(c->ey, d);
        }
        // The first block is excluded so that the program always states its G word and G90 or G91
        // at least once.
        const bool modal_word = !is_first && cond.Modal == 1;
        std::string block;
        if (c->code != CAD_ARC) {
            if (!(modal_word && f == 1)) block += "G01";
            if (is_first || cond.Modal == 0) block += mode_word;
            block += "X" + num(x) + "Y" + num(y);
            f = 1;
        } else {
            const double sweep = sg(c->sweep, d);
            csum = sg(csum + sweep, d);
            std::string cword;
            if (cond.Heel == 1) {
                cword = "C" + num(c->sweep);
            } else if (cond.Heel == 2) {
                c->sweep = -c->sweep;
                cword = "C" + num(c->sweep);
            }
            if (!(modal_word && f == c->gcode)) block += c->gcode == 2 ? "G02" : "G03";
            if (is_first || cond.Modal == 0) block += mode_word;
            block += "X" + num(x) + "Y" + num(y);
            if (cond.RIJ == 1)
                block += "I" + num(c->cx - c->sx) + "J" + num(c->cy - c->sy);
            else
                block += (sweep > 180 || sweep < -180 ? "R-" : "R") + num(c->r);
            block += cword;
            f = c->gcode;
        }
        out += block + "\n";
    }

    if (!inc) {
        // An empty list yields zeros here, and so the message for a closed path.
        double sx = first != nullptr ? first->sx : 0, sy = first != nullptr ? first->sy : 0;
        double ex = last != nullptr ? last->ex : 0, ey = last != nullptr ? last->ey : 0;
        out += "(START X" + num(sx) + " Y" + num(sy) + ")\n";
        out += "(END X" + num(ex) + " Y" + num(ey) + ")\n";
        if (sg(ex - sx, d) == 0 && sg(ey - sy, d) == 0)
            out += "(START-END 0 RETURN OK)\n";
        else
            out += "(START-END NO RETURN)\n";
    } else {
        // These are the sums of the X and Y words written above, so the check judges the moves in
        // the program and not the unrounded geometry.
        out += "(START-END X" + num(xsum) + " Y" + num(ysum) + ")\n";
        if (sg(xsum, d) == 0 && sg(ysum, d) == 0)
            out += "(X-Y 0 RETURN OK)\n";
        else
            out += "(X-Y NO RETURN)\n";
    }
    if (cond.Heel == 1 || cond.Heel == 2) {
        out += "(1 CYCLE " + num(csum) + ")\n";
        const double c = sg(csum, d);
        out += c == 360 || c == -360 ? "(C-360 RETURN OK)\n" : "(C-NOT 360 RETURN)\n";
    }
    add_code(&out, cond.EndCode);
    return out;
}

std::string nc_program_path() {
    const char *dir = std::strstr(dravik_user.NcPath, "CADPATH") != nullptr
                          ? dravik_user.CurrentPath
                          : dravik_user.NcPath;
    return std::string(dir) + "/NoName.NC";
}

// ---- the editor ------------------------------------------------------------------

int cam_editor_print_only(const char *, const char *) {
    return 0;
}

std::string cam_editor_command_text(const char *templ, const char *path) {
    std::string t;
    for (const char *p = templ; p != nullptr && *p != '\0'; p++)
        if (*p != '&') t += *p;
    const std::string with = path != nullptr ? path : "";
    // The search resumes behind the inserted path, so a "%s" inside the path itself is not
    // replaced again, which could otherwise loop forever.
    for (size_t at = t.find("%s"); at != std::string::npos; at = t.find("%s", at + with.size()))
        t.replace(at, 2, with);
    return t;
}

int NcOut(NC_CONDITION cond) {
    const std::string path = nc_program_path();
    const std::string text = nc_program_text(cond);
    const bool ok = atomic_write_text(path.c_str(), text) == 1;
    if (!ok) {
        diag_printf(_("The file could not be opened. [%s]\n"), path.c_str());
        return 0;
    }
    const char *templ = dravik_user.EditorCommand;
    diag_printf("%s\n", cam_editor_command_text(templ, path.c_str()).c_str());
    // The hook's result is ignored: the 1 returned below says that the file was written, not that
    // an editor started. A null hook is allowed.
    if (cam_editor_hook != nullptr) cam_editor_hook(templ, path.c_str());
    return 1;
}
