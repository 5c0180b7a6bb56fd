/*
 * Works on the selection list as a whole: cancels or deletes it, grows it by connected ends or by
 * colour, and restyles, moves or copies its entities to another layer. The one-way chain keeps its
 * open choice in Chain2, Chain2Data and Chain2index; SelectChain2 fills them and
 * SelectChain2_OnlyOne handles the answers, each calling the other until the chain ends. A
 * finished selection is reported through ReturnFunc with event 1. Most drawing inside loops is
 * done without a refresh, so the function that runs the loop ends with UpDate.
 */
#include "editor/interaction/select_edit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "database/undo.h"
#include "display/dimension_draw.h"
#include "display/render.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/settings_dialogs.h"
#include "editor/interaction/select_draw.h"
#include "editor/commands/outside.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"

// Slot 0 is a filler, so candidates are numbered from 1 and the vector is never empty.
std::vector<SELECT> Chain2(1, SELECT{0, 0, 0, nullptr});
// Number of candidates, which is also the last valid slot; 0 when no choice is open.
int Chain2Data = 0;
int Chain2index = 0;

namespace {

SELECT *entry_of(CAD_LIST *node) {
    return static_cast<SELECT *>(node->data);
}

// The position is passed as 0, 0 because these events come from no click. Without a handler the
// result is 0.
int call_return(int event) {
    return ReturnFunc != nullptr ? ReturnFunc(drawing_area, event, 0, 0) : 0;
}

// The range is tested before the table is read, so a layer number outside it counts as hidden.
bool layer_shown(int layer) {
    return layer >= 0 && layer < LAYER_NUM && Layer[layer].display != 0;
}

// Two points coincide when both differences are below 10^-compa_digits.
struct Coincide {
    // Worked out once per object: with compa_digits 3 it is 0.001. Each axis is compared alone, so
    // the tolerance area is a square.
    double eps = std::pow(10.0, -compa_digits);
    bool operator()(double x1, double y1, double x2, double y2) const {
        return std::fabs(x1 - x2) < eps && std::fabs(y1 - y2) < eps;
    }
};

// The records the selection names now.
std::unordered_set<const void *> selected_set() {
    std::unordered_set<const void *> s;
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        if (entry_of(p) != nullptr) s.insert(entry_of(p)->data);
    return s;
}

void add_selected(void *rec, int kind) {
    SELECT s{kind, 0, 0, rec};
    select_list_add_last(&s);
}

// Does not refresh; the caller has to call UpDate afterwards.
void draw_all(GtkWidget *w, int mode) {
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        SelectDraw(w, entry_of(p), mode, 0);
}

void chain_choice_clear() {
    Chain2_OnlyOne_mode = 0;
    Chain2Data = 0;
    Chain2index = 0;
    Chain2.assign(1, SELECT{0, 0, 0, nullptr});
}

// Hands control back to the handler kept in KeepReturnFunc, or to MouseRet_Non without one, and
// tells it that the selection is done. The choice is cleared before this call, so the handler
// finds none open.
void chain_end() {
    ReturnFunc = KeepReturnFunc != nullptr ? KeepReturnFunc : MouseRet_Non;
    call_return(1);
}

}  // namespace

// ---- ending and deleting --------------------------------------------------------

int SelectCancel(GtkWidget *w) {
    if (SelectChainFrag == 1 || SelectChainFrag == 2) {
        SelectChainFrag = 0;
        OP_SelectList = nullptr;
    }
    // Ending the choice takes its arrow off the screen. It also calls the kept handler, which is
    // why mode and ReturnFunc are reset only at the end of this function.
    if (Chain2_OnlyOne_mode == 211) {
        SelectChain2_OnlyOne(0);
        SelectChainFrag = 0;
    }
    if (SelectColorFrag == 1) {
        SelectColorFrag = 0;
        OP_SelectList = nullptr;
    }
    if (outside_process_on == 1) {
        outside_process_on = 0;
        ops_stop();
    }
    // Two full passes: erasing an entity can wipe parts of others that cross it, so all are erased
    // before the first is drawn again. The list must still be filled here and is freed further
    // down.
    draw_all(w, DRAW_ERASE);
    draw_all(w, DRAW_NORMAL);
    // A dimension preview on screen is erased; both records release their
    // own arrays.
    if (Dim_old.Text[0] != '\0') DimensionDraw(w, &Dim_old, DRAW_ERASE);
    // The empty text marks the preview as not on screen, so a later cancel does not erase it
    // again.
    Dim_old.Text[0] = '\0';
    Dim_old.free_arrays();
    Dim_now.free_arrays();
    select_list_all_free();
    UpDate();
    mode = 0;
    ReturnFunc = MouseRet_Non;
    hook_StatusMsg(_(" A command was canceled."));
    return 1;
}

int SelectDelete(GtkWidget *w) {
    if (select_list_info.head == nullptr) return 0;
    // An open chain choice offers selected entities; it ends first, so that
    // nothing is offered that is deleted.
    if (Chain2_OnlyOne_mode == 211) SelectChain2_OnlyOne(0);
    // Raised once before the loop, so that all the deletions share one undo index.
    undo_index_plus();
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
        SELECT *s = entry_of(p);
        if (s == nullptr || s->data == nullptr) continue;
        // Stays null for a kind without a list of its own, such as SEL_POSITION, and the entry is
        // then passed over, even if it names an entity.
        CAD_LIST *node = nullptr;
        LIST_INFO *list = nullptr;
        switch (s->index) {
            case SEL_CAD:
            case SEL_CAD_REVERSED:
                list = &cad_list_info;
                node = cad_search_cad(static_cast<CAD *>(s->data), list);
                break;
            case SEL_DIMENSION:
                list = &dimension_list_info;
                node = dimension_search_dimension(static_cast<DIMENSION *>(s->data), list);
                break;
            case SEL_POLYLINE:
                list = &polyline_list_info;
                node = polyline_search_polyline(static_cast<POLYLINE *>(s->data), list);
                break;
            case SEL_ELLIPSE:
                list = &ellipse_list_info;
                node = ellipse_search_ellipse(static_cast<ELLIPSE *>(s->data), list);
                break;
            default:
                break;
        }
        // An entity named by an earlier entry is gone already.
        if (node == nullptr) continue;
        // Must come before the deletion, since drawing needs the record.
        SelectDraw(w, s, DRAW_ERASE, 0);
        switch (s->index) {
            case SEL_CAD:
            case SEL_CAD_REVERSED:
                cad_list_delete_Undo(node, list);
                break;
            case SEL_DIMENSION:
                dimension_list_delete_Undo(node, list);
                break;
            case SEL_POLYLINE:
                polyline_list_delete_Undo(node, list);
                break;
            case SEL_ELLIPSE:
                ellipse_list_delete_Undo(node, list);
                break;
        }
    }
    select_list_all_free();
    // These may point to nodes just deleted; with null the next search starts afresh.
    StartData = PolyLineStartData = EllipseStartData = nullptr;
    hook_StatusMsg(_("It deleted a diagram."));
    UpDate();
    return 1;
}

// ---- chain and colour selection -------------------------------------------------

int SelectChain(CAD *seed) {
    const Coincide coincide;
    std::unordered_set<const void *> chosen = selected_set();
    // Each frame: a seed and the next node its search looks at.
    struct Frame {
        CAD *seed;
        CAD_LIST *next;
    };
    std::vector<Frame> work;
    if (seed != nullptr && seed->Code != CAD_POINT && seed->Code != CAD_CIRCLE)
        work.push_back(Frame{seed, cad_list_info.head});
    while (!work.empty()) {
        Frame &f = work.back();
        if (f.next == nullptr) {
            work.pop_back();
            continue;
        }
        CAD_LIST *node = f.next;
        // Moved on before anything is pushed, because push_back can move the frames and leave f
        // dangling.
        f.next = node->next;
        CAD *e = static_cast<CAD *>(node->data);
        const CAD *s = f.seed;
        if (e == nullptr || e->Code == CAD_POINT || e->Code == CAD_CIRCLE) continue;
        if (!layer_shown(e->Layer)) continue;
        if (!(coincide(e->SX, e->SY, s->SX, s->SY) || coincide(e->SX, e->SY, s->EX, s->EY) ||
              coincide(e->EX, e->EY, s->SX, s->SY) || coincide(e->EX, e->EY, s->EX, s->EY)))
            continue;
        // Each record is taken once, which ends the search on a closed outline. A record selected
        // beforehand is not followed, so the chain does not pass through it.
        if (!chosen.insert(e).second) continue;
        add_selected(e, SEL_CAD);
        SelectCadDraw(drawing_area, e, DRAW_SELECTED);
        work.push_back(Frame{e, cad_list_info.head});
    }
    SelectChainFrag = 0;
    SelectColorFrag = 0;
    call_return(1);
    return 1;
}

// Goes by colour alone, so points and circles count as well, unlike in SelectChain. The seed
// itself is added by the walk if its layer is shown and it is not yet selected.
int SelectMaskColor(CAD *seed) {
    if (cad_list_info.head == nullptr || seed == nullptr) return 0;
    std::unordered_set<const void *> chosen = selected_set();
    const int color = seed->Color;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        CAD *e = static_cast<CAD *>(p->data);
        if (e == nullptr || !layer_shown(e->Layer) || e->Color != color) continue;
        if (!chosen.insert(e).second) continue;
        add_selected(e, SEL_CAD);
        SelectCadDraw(drawing_area, e, DRAW_SELECTED);
    }
    SelectChainFrag = 0;
    SelectColorFrag = 0;
    call_return(1);
    return 1;
}

// ---- one-way chain ------------------------------------------------------------------

int SelectChain2_Search(double x, double y) {
    const Coincide coincide;
    std::unordered_set<const void *> chosen = selected_set();
    Chain2.assign(1, SELECT{0, 0, 0, nullptr});
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        CAD *e = static_cast<CAD *>(p->data);
        if (e == nullptr || (e->Code != CAD_LINE && e->Code != CAD_ARC)) continue;
        if (!layer_shown(e->Layer) || chosen.count(e) != 0) continue;
        // An entity with both ends at the position is offered once, in its stored direction.
        if (coincide(e->SX, e->SY, x, y))
            Chain2.push_back(SELECT{SEL_CAD, 0, 0, e});
        else if (coincide(e->EX, e->EY, x, y))
            Chain2.push_back(SELECT{SEL_CAD_REVERSED, 0, 0, e});
    }
    Chain2Data = static_cast<int>(Chain2.size()) - 1;
    return Chain2Data;
}

// Direction 0 starts a chain: the same entity is offered in both directions. Otherwise it goes on
// from the end where travel along cad leaves it. It returns 1 while a choice is open and 0 when
// the chain has ended.
int SelectChain2(CAD *cad, int direction) {
    if (cad == nullptr) return 0;
    if (direction == 0) {
        Chain2.assign(1, SELECT{0, 0, 0, nullptr});
        Chain2.push_back(SELECT{SEL_CAD, 0, 0, cad});
        Chain2.push_back(SELECT{SEL_CAD_REVERSED, 0, 0, cad});
        Chain2Data = 2;
        Chain2index = 1;
        Chain2_OnlyOne_mode = 211;
        SelectChain2_OnlyOne(3);
        return 1;
    }
    // A single continuation is taken at once; the loop goes on from its
    // far end until a branch or the end of the chain.
    for (;;) {
        const bool reversed = direction == SEL_CAD_REVERSED;
        // Travel against the stored direction leaves at the start point. Coming from (10, 0), a
        // line stored as (20, 0) to (10, 0) is entered reversed, and the next search is made at
        // (20, 0).
        const int n =
            SelectChain2_Search(reversed ? cad->SX : cad->EX, reversed ? cad->SY : cad->EY);
        if (n == 0) {
            chain_choice_clear();
            hook_MsgBox("Dravik", _(" It ends chain 2."), " ", "OK", nullptr, nullptr);
            chain_end();
            return 0;
        }
        if (n > 1) {
            Chain2index = 1;
            Chain2_OnlyOne_mode = 211;
            SelectChain2_OnlyOne(3);
            return 1;
        }
        SELECT next = Chain2[1];
        // Has to be in the selection before the next search, which would otherwise find this
        // entity again at its far end. This also ends a closed chain.
        select_list_add_last(&next);
        cad = static_cast<CAD *>(next.data);
        direction = next.index;
        SelectCadDraw(drawing_area, cad, DRAW_SELECTED);
    }
}

// Answer 1 takes the candidate shown, 2 moves on to the next one, 3 only shows the current one and
// 0 gives up the choice.
int SelectChain2_OnlyOne(int answer) {
    hook_StatusMsg(
        _(" Does it go to here? [Yes:(Left/RET)] [No:(Right/SPC)] [Cancel:(Center/ESC)]"));
    if (Chain2Data < 1 || Chain2Data >= static_cast<int>(Chain2.size())) return 0;
    // An index out of range falls back to the first candidate, so the slot read below exists.
    if (Chain2index < 1 || Chain2index > Chain2Data) Chain2index = 1;
    auto draw = [](int slot, int m) {
        const SELECT &c = Chain2[slot];
        SelectChain2_Draw(*static_cast<CAD *>(c.data), c.index, m);
    };
    switch (answer) {
        case 2:
            draw(Chain2index, 0);
            // Wraps round: with three candidates, "no" goes 1, 2, 3 and back to 1.
            Chain2index = Chain2index >= Chain2Data ? 1 : Chain2index + 1;
            draw(Chain2index, 3);
            return 1;
        case 3:
            draw(Chain2index, 3);
            return 1;
        case 1: {
            const SELECT cand = Chain2[Chain2index];
            SELECT *last =
                select_list_info.tail != nullptr ? entry_of(select_list_info.tail) : nullptr;
            // At the start of a chain the entity may already be the last entry. Then only its
            // direction is set, so that it is not selected twice.
            if (last != nullptr && last->data == cand.data)
                last->index = cand.index;
            else
                select_list_add_last(&cand);
            last = entry_of(select_list_info.tail);
            CAD *c = static_cast<CAD *>(last->data);
            const int kind = last->index;
            SelectChain2_Draw(*c, kind, 1);
            // The entity and its direction were copied out before this, since clearing drops the
            // candidates. SelectChain2 may then open a new choice of its own.
            chain_choice_clear();
            return SelectChain2(c, kind);
        }
        case 0:
            draw(Chain2index, 0);
            chain_choice_clear();
            Redraw();
            chain_end();
            return 1;
        default:
            return 0;
    }
}

// ---- arrows -----------------------------------------------------------------------------

namespace {
// Draws the two strokes of an arrow head at the tip (x, y), 3 world units long, each turned by the
// arrow angle from back, the direction from the tip along the shaft. For a tip at (10, 0), back
// 180 degrees and an angle of 15 they end near (7.1, -0.78) and (7.1, 0.78).
void barbs(double x, double y, double back, int color) {
    const double len = 3.0;
    const double a = dravik_dimension.arrow_angle * 3.14159265358979 / 180.0;
    for (double d : {a, -a})
        LineDraw(drawing_area, x, y, x + len * std::cos(back + d), y + len * std::sin(back + d), 1,
                 color);
}
}  // namespace

int SelectChain2_S_Bow(double sx, double sy, double ex, double ey, int color) {
    LineDraw(drawing_area, sx, sy, ex, ey, 1, color);
    barbs(ex, ey, std::atan2(sy - ey, sx - ex), color);
    return 1;
}

int SelectChain2_ArcBow(double cx, double cy, double r, double sx, double sy, double ex, double ey,
                        int color, int direction) {
    ArcDraw(drawing_area, cx, cy, r, sx, sy, ex, ey, 1, color);
    // The arc is taken as running counterclockwise from start to end, so the way back from its end
    // is the radius direction less 90 degrees, and from its start plus 90. For centre (0, 0) and
    // end (0, 5) the radius points to 90 degrees and back is 0, towards +x.
    const double quarter = 3.14159265358979 / 2;
    if (direction == SEL_CAD_REVERSED)
        barbs(sx, sy, std::atan2(sy - cy, sx - cx) + quarter, color);
    else
        barbs(ex, ey, std::atan2(ey - cy, ex - cx) - quarter, color);
    return 1;
}

// Modes 2 and 3 concern the arrow alone: 2 leaves it erased, 3 shows it. Any other mode is passed
// on as the draw mode of the entity once the arrow is gone.
int SelectChain2_Draw(CAD cad, int direction, int mode) {
    if (!layer_shown(cad.Layer) || Layer[cad.Layer].display != 1) return 0;
    auto arrow = [&](int color) {
        if (cad.Code == CAD_ARC)
            SelectChain2_ArcBow(cad.CX, cad.CY, cad.R, cad.SX, cad.SY, cad.EX, cad.EY, color,
                                direction);
        else if (direction == SEL_CAD_REVERSED)
            SelectChain2_S_Bow(cad.EX, cad.EY, cad.SX, cad.SY, color);
        else
            SelectChain2_S_Bow(cad.SX, cad.SY, cad.EX, cad.EY, color);
    };
    // The shaft lies on the entity itself, so this wipes the entity too; the modes other than 2
    // and 3 draw it again below.
    arrow(dravik_color.BackColor);
    if (mode == 2 || mode == 3) {
        arrow(mode == 3 ? dravik_color.CamColor : dravik_color.BackColor);
        UpDate();
        return 1;
    }
    SelectCadDraw(drawing_area, &cad, mode);
    return 1;
}

// ---- line style, colour and layer -------------------------------------------------------

int Change_Line_Style() {
    // The current style and colour are what the dialog starts from.
    int style = NowStyle, color = NowColor;
    Line_set_dlg(&style, &color);
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
        SELECT *s = entry_of(p);
        if (s == nullptr || s->data == nullptr) continue;
        // Erased in the old style, so that no dash of it is left.
        SelectDraw(drawing_area, s, DRAW_ERASE, 0);
        switch (s->index) {
            case SEL_CAD:
            case SEL_CAD_REVERSED: {
                CAD *c = static_cast<CAD *>(s->data);
                c->Style = style;
                c->Color = color;
                break;
            }
            case SEL_POLYLINE: {
                POLYLINE *pl = static_cast<POLYLINE *>(s->data);
                pl->style = style;
                pl->color = color;
                break;
            }
            case SEL_ELLIPSE: {
                ELLIPSE *e = static_cast<ELLIPSE *>(s->data);
                e->Color = color;
                e->Style = style;
                break;
            }
            // A dimension takes only the colour, for both of its colour fields; the chosen style
            // is not used.
            case SEL_DIMENSION: {
                DIMENSION *d = static_cast<DIMENSION *>(s->data);
                d->Color = color;
                d->Color2 = color;
                break;
            }
            default:
                break;
        }
        // Drawn with the new values but still in the selection colour, since the entity stays
        // selected.
        SelectDraw(drawing_area, s, DRAW_SELECTED, 0);
    }
    UpDate();
    return 1;
}

namespace {

// The layer of the typed text: hexadecimal, "0x" put in front when missing.
// -1 for an empty text or a layer outside 0 .. 255.
int typed_layer(const char *text) {
    std::string t = text;
    if (t.find_first_not_of(" \t") == std::string::npos) return -1;
    if (t.find("0x") == std::string::npos) t = "0x" + t;
    const unsigned v = static_cast<unsigned>(atoi16(t.c_str()));
    return v <= 255 ? static_cast<int>(v) : -1;
}

// Works on a local record with the new layer. A copy is added to the list and the selection entry
// is pointed at it, so later commands act on the copy; a move edits the node found for the entity
// and does nothing when there is none.
void set_layer(SELECT *s, int layer, bool copy) {
    switch (s->index) {
        case SEL_CAD:
        case SEL_CAD_REVERSED: {
            CAD c = *static_cast<CAD *>(s->data);
            c.Layer = layer;
            if (copy) {
                cad_list_add_first_with_undo(&c, &cad_list_info);
                s->data = p_cad_list->data;
            } else if (CAD_LIST *n = cad_search_cad(static_cast<CAD *>(s->data), &cad_list_info)) {
                cad_list_edit_with_undo(n, &c);
            }
            break;
        }
        case SEL_DIMENSION: {
            DIMENSION d = *static_cast<DIMENSION *>(s->data);
            d.Layer = layer;
            if (copy) {
                // A copy lays its text out afresh.
                std::free(d.Stroke);
                d.Stroke = nullptr;
                d.StrokeNum = 0;
                dimension_list_add_first_with_undo(&d, &dimension_list_info);
                s->data = p_dimension_list->data;
            } else if (CAD_LIST *n = dimension_search_dimension(static_cast<DIMENSION *>(s->data),
                                                                &dimension_list_info)) {
                dimension_list_edit_with_undo(n, &d);
            }
            break;
        }
        case SEL_POLYLINE: {
            POLYLINE pl = *static_cast<POLYLINE *>(s->data);
            pl.layer = layer;
            if (copy) {
                polyline_list_add_first_with_undo(&pl, &polyline_list_info);
                s->data = p_polyline_list->data;
            } else if (CAD_LIST *n = polyline_search_polyline(static_cast<POLYLINE *>(s->data),
                                                              &polyline_list_info)) {
                polyline_list_edit_with_undo(n, &pl);
            }
            break;
        }
        case SEL_ELLIPSE: {
            ELLIPSE e = *static_cast<ELLIPSE *>(s->data);
            e.Layer = layer;
            if (copy) {
                ellipse_list_add_first_with_undo(&e, &ellipse_list_info);
                s->data = p_ellipse_list->data;
            } else if (CAD_LIST *n = ellipse_search_ellipse(static_cast<ELLIPSE *>(s->data),
                                                            &ellipse_list_info)) {
                ellipse_list_edit_with_undo(n, &e);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// 2 copies, any other value moves. Returns 0 with nothing changed when the input box is not
// confirmed or the text gives no valid layer.
int Change_Layer(int how) {
    const bool copy = how == 2;
    char text[256] = "";
    if (InputBox(copy ? _("Layer Copy") : _("Layer Move"),
                 copy ? _("The layer in the copy place.") : _("The layer in the movement place."),
                 _("(The hexadecimal number.)"), text) != 1)
        return 0;
    const int layer = typed_layer(text);
    if (layer < 0) return 0;
    // One undo index serves the whole selection, and none is used up when it is empty.
    if (select_list_info.head != nullptr) undo_index_plus();
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
        SELECT *s = entry_of(p);
        // A position entry can name an entity as well, so it has to be told apart by its kind and
        // not by a null pointer.
        if (s == nullptr || s->data == nullptr || s->index == SEL_POSITION) continue;
        SelectDraw(drawing_area, s, DRAW_ERASE, 0);
        // The original stays where it is and leaves the selection, so it goes back to its own
        // colour before the entry is pointed at the copy.
        if (copy) SelectDraw(drawing_area, s, DRAW_NORMAL, 0);
        set_layer(s, layer, copy);
        // Drawn only when the target layer has display 1; otherwise the entity disappears from
        // view but stays selected.
        if (Layer[layer].display == 1) SelectDraw(drawing_area, s, DRAW_SELECTED, 0);
    }
    UpDate();
    return 1;
}
