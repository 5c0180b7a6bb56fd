// The dimension commands: press handlers, completion handlers, the leader
// and text dialogs between dimensions, edit dimension, and the starts.
#include "editor/commands/dimension.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/dimension_draw.h"
#include "display/gtk/drawing_area.h"
#include "display/view.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/select_draw.h"
#include "editor/interaction/select_edit.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "geometry/dimension.h"

namespace {

using CALC = int (*)(DIMENSION *, PICPOINT);

// Entries count from 1, and null means the selection has no such entry. The handlers that pass the
// result straight to set_point rely on having just matched select_list_num.
SELECT *pick(int i) {
    CAD_LIST *n = select_search_num(i);
    return n != nullptr ? static_cast<SELECT *>(n->data) : nullptr;
}

void prompt(const char *text) {
    hook_StatusMsg(text);
}

void set_point(int k, const SELECT *s) {
    PicPoint.x[k] = s->x;
    PicPoint.y[k] = s->y;
}

bool preview_shown() {
    // The text of Dim_old doubles as the flag for a preview on the screen; done and take_text
    // reset it by emptying the text.
    return Dim_old.Text[0] != '\0';
}

void mark(GtkWidget *w, const SELECT *s, int color) {
    // The colour is the caller's, so drawing the same spot again in BackColor takes a mark away.
    if (s != nullptr) PointDraw(w, s->x, s->y, 1, color);
}

// The arc or circle of pick 1 (radius and diameter), or null.
CAD *element_of_first() {
    SELECT *s = pick(1);
    if (s == nullptr || s->index != SEL_CAD || s->data == nullptr) return nullptr;
    CAD *c = static_cast<CAD *>(s->data);
    return c->Code == CAD_ARC || c->Code == CAD_CIRCLE ? c : nullptr;
}

// Drops the last pick and runs the handler again: its prompt is shown again.
int drop_last(GtkWidget *w, int event, int x, int y) {
    // The handler chooses its step by the number of picks, so with one pick fewer it repeats the
    // previous step: a failed third pick of linear goes back to case 2.
    if (select_list_info.tail != nullptr) select_list_free(select_list_info.tail);
    if (ReturnFunc != nullptr) ReturnFunc(w, event, x, y);
    return 1;
}

// Refuses pick n lying exactly on point k of PicPoint, as a repeated point.
int refuse_on(GtkWidget *w, int event, int x, int y, int n, int k) {
    SELECT *s = pick(n);
    // Exact equality, so a pick that differs in the last digit is accepted. Point k must already
    // be in PicPoint from an earlier step. A return of 1 means the pick has been cancelled and the
    // handler has been given its turn again, so the caller must leave at once.
    if (s == nullptr || s->x != PicPoint.x[k] || s->y != PicPoint.y[k]) return 0;
    select_last_cansel();
    if (ReturnFunc != nullptr) ReturnFunc(w, event, x, y);
    return 1;
}

bool dimension_finite(const DIMENSION &d) {
    if (!std::isfinite(d.SearchPointX) || !std::isfinite(d.SearchPointY) ||
        !std::isfinite(d.Angle))
        return false;
    // index is the number of AssistLine entries read here, so the array must exist when it is
    // above 0; done tests for null before calling.
    for (int i = 0; i < d.index; i++) {
        const ASSISTLINE &a = d.AssistLine[i];
        if (!std::isfinite(a.sx) || !std::isfinite(a.sy) || !std::isfinite(a.ex) ||
            !std::isfinite(a.ey) || !std::isfinite(a.cx) || !std::isfinite(a.cy) ||
            !std::isfinite(a.r))
            return false;
    }
    return true;
}

// How one dimension is made (the completion steps).
struct DONE {
    CALC calc;        // null: no calculation (the free text)
    int marks;        // picks 1 .. marks carry a mark
    CAD *element;     // radius and diameter: drawn normal again
    int type;         // not 0: Type set again before the add
    bool normal_only; // leader and text: drawn normal, not erased first
};

// The calculation and the completion steps. False when the calculation
// gives nothing to add (result 0, no instructions, a number not finite):
// nothing has been added then.
bool done(GtkWidget *w, const DONE &d) {
    if (d.calc != nullptr) {
        const int r = d.calc(&Dim_now, PicPoint);
        // The order matters: dimension_finite walks AssistLine, so null is ruled out first.
        // Leaving here keeps the selection, the undo index and the list as they were, which lets
        // the caller drop the last pick and carry on.
        if (r == 0 || Dim_now.index == 0 || Dim_now.AssistLine == nullptr ||
            !dimension_finite(Dim_now))
            return false;
    }
    // The marks are painted over in the background colour while the picks are still in the list,
    // and before the dimension is drawn, so that erasing cannot cut into the new lines.
    for (int i = 1; i <= d.marks; i++) mark(w, pick(i), dravik_color.BackColor);
    if (d.element != nullptr) SelectCadDraw(w, d.element, DRAW_NORMAL);
    // Erases first and draws afterwards; the other way round the finished dimension would vanish.
    if (!d.normal_only) DimensionDraw(w, &Dim_now, DRAW_ERASE);
    DimensionDraw(w, &Dim_now, DRAW_NORMAL);
    UpDate();
    // Set after the calculation, which works on Dim_now and could change Type, so that the record
    // added to the list carries the command's own number.
    if (d.type != 0) Dim_now.Type = d.type;
    undo_index_plus();
    dimension_list_add_first_with_undo(&Dim_now, &dimension_list_info);
    // The list holds its own copy with its arrays.
    Dim_old.Text[0] = '\0';
    Dim_old.free_arrays();
    Dim_now.free_arrays();
    // Comes after the marks are removed, because they are found through the selection. The empty
    // list also takes the handler back to its first step.
    select_list_all_free();
    return true;
}

// The text fields of a dialog into Dim_now for the next leader or text.
void take_text(const TEXT_SETTING &ts, int type) {
    // The whole arrays are copied by the size of the destination, so the text fields of
    // TEXT_SETTING must be no smaller than those of DIMENSION.
    std::memcpy(Dim_now.Text, ts.text, sizeof Dim_now.Text);
    std::memcpy(Dim_now.UpperText, ts.upper_text, sizeof Dim_now.UpperText);
    std::memcpy(Dim_now.LowerText, ts.lower_text, sizeof Dim_now.LowerText);
    Dim_now.FontHeight = static_cast<float>(ts.height);
    Dim_now.FontSpace = static_cast<float>(ts.char_space);
    Dim_now.WordSpace = static_cast<float>(ts.word_space);
    Dim_now.SpaceUnder = static_cast<float>(ts.offset);
    Dim_now.Layer = NowLayer;
    Dim_now.Color = Dim_now.Color2 = dravik_color.DimensionColor;
    Dim_now.FontType = dravik_dimension.font_Type;
    Dim_now.BaseStartX = Dim_now.BaseStartY = 0;
    Dim_now.BaseEndX = Dim_now.BaseEndY = 0;
    Dim_now.Type = type;
    Dim_now.DrawType = 2;
    // These arrays belong to whatever Dim_now held before, so they are released with the change of
    // text; emptying Dim_old marks the preview as gone.
    Dim_now.free_arrays();
    Dim_old.Text[0] = '\0';
    Dim_old.free_arrays();
}

// The next text of the leader (type 80) and the free text (90), after a
// dimension was made: 0 when the dialog was cancelled (the command ends).
int next_text(GtkWidget *w, int type, RETURN_FUNC self) {
    prompt(type == 80 ? _(" [Drawer Line Dimension] Setting dialog") : _(" [String] Input string"));
    TEXT_SETTING ts{};
    text_setting_prepare(&ts);
    TextEditDialog(&ts);
    // A height of 0 is taken as Cancel; text_setting_prepare put the height from the settings
    // there before the dialog opened.
    if (ts.height == 0) {
        SelectCancel(w);
        mode = 0;
        return 0;
    }
    take_text(ts, type);
    // The state is set before self runs. The caller's done has emptied the selection, so self
    // takes its case 0, shows the first prompt and does not come back into this function.
    ReturnFunc = self;
    DcObj = 0x71;
    mode = type == 80 ? 580 : 590;
    return self(w, 1, 0, 0);
}

// ---- press handlers ------------------------------------------------------

int pick_at(GtkWidget *w, int x, int y, int mask) {
    MouseSelect(w, ToViewX(x), ToViewY(y), mask, 1);
    return 1;
}

// X, Y, P (snap answer 0x71 on the middle button) and A, PT, HD, AT.
int press_points(GtkWidget *w, int button, int x, int y, bool snap) {
    switch (button) {
        case MOUSE_LEFT:
            return pick_at(w, x, y, DcObj);
        case MOUSE_RIGHT:
            return pick_at(w, x, y, PICK_FREE_POINT);
        case MOUSE_MIDDLE:
            if (snap) snap_set(DcObj, 0x71);
            return 1;
        default:
            return 1;
    }
}

// R and D: the element with mask 0xC first, then the place.
int press_element(GtkWidget *w, int button, int x, int y) {
    // The first pick must be an arc or a circle, because the dimension is measured from it. A free
    // position is closed until one is picked; after that both buttons can give the place.
    const int n = select_list_num();
    if (button == MOUSE_LEFT) {
        if (n == 0) return pick_at(w, x, y, PICK_ARC | PICK_CIRCLE);
        if (n == 1) return pick_at(w, x, y, DcObj);
    } else if (button == MOUSE_RIGHT && n == 1) {
        return pick_at(w, x, y, PICK_FREE_POINT);
    }
    return 1;
}

// ---- X, Y, P ---------------------------------------------------------------

struct LINEAR {
    const char *first, *second, *place;  // prompts (second shown as written for X)
    CALC calc;
    int type;  // Type set again before the add, or 0
};

int linear(GtkWidget *w, int event, int x, int y, const LINEAR &k) {
    // The number of picks is the step: a press that adds an entry moves one case on, while
    // drop_last and refuse_on move back. No separate step counter has to be kept in line with the
    // selection.
    switch (select_list_num()) {
        case 0:
            prompt(k.first);
            return 1;
        case 1:
            prompt(k.second);
            mark(w, pick(1), dravik_color.SelectColor);
            set_point(1, pick(1));
            return 1;
        case 2:
            // Compares pick 2 with the point case 1 stored. It runs before the mark is drawn, so a
            // refused pick leaves no mark behind.
            if (PicPointCheck(w, event, x, y, 2)) return 1;
            // While a preview is shown, a repeat of this step leaves the prompt, the mark and
            // PicPoint as they are.
            if (preview_shown()) return 1;
            prompt(k.place);
            mark(w, pick(2), dravik_color.SelectColor);
            set_point(2, pick(2));
            return 1;
        case 3:
            if (PicPointCheck(w, event, x, y, 3)) return 1;
            set_point(3, pick(3));
            // The marks of picks 1 and 2 are removed; pick 3 was given none. On failure, drop_last
            // returns to the choice of place with both points kept.
            if (!done(w, DONE{k.calc, 2, nullptr, k.type, false})) return drop_last(w, event, x, y);
            prompt(k.first);
            return 1;
        default:
            return 1;
    }
}

}  // namespace

// ---- press handlers ----------------------------------------------------------

int MouseMode_DimensionX(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, true);
}
int MouseMode_DimensionY(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, true);
}
int MouseMode_DimensionP(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, true);
}
int MouseMode_DimensionR(GtkWidget *w, int button, int x, int y) {
    return press_element(w, button, x, y);
}
int MouseMode_DimensionD(GtkWidget *w, int button, int x, int y) {
    return press_element(w, button, x, y);
}
int MouseMode_DimensionA(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, false);
}
int MouseMode_DimensionPT(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, false);
}
int MouseMode_DimensionHD(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, false);
}
int MouseMode_DimensionAT(GtkWidget *w, int button, int x, int y) {
    return press_points(w, button, x, y, false);
}
int MouseMode_DimensionEDT(GtkWidget *w, int button, int x, int y) {
    if (button == MOUSE_LEFT) return pick_at(w, x, y, PICK_DIMENSION);
    return 1;
}

int PicPointCheck(GtkWidget *w, int event, int x, int y, int n) {
    // Pick n is measured against the point stored one step earlier, so the handler must have
    // called set_point for n - 1; for n = 3 that is point 2.
    return refuse_on(w, event, x, y, n, n - 1);
}

// ---- completion handlers ---------------------------------------------------------

int MouseRet_DimensionX(GtkWidget *w, int event, int x, int y) {
    return linear(w, event, x, y,
                  LINEAR{_(" [Horizontal Dimension] 1st point"), " [Horizontal Dimension] 2nd point",
                         _(" [Horizontal Dimension] What place ?"), Dimension_X_Culc, 0});
}

int MouseRet_DimensionY(GtkWidget *w, int event, int x, int y) {
    // The last value sets Type again before the add: 20 is what start_dimension derives from mode
    // 520. The horizontal dimension passes 0 and keeps the Type it has after its calculation.
    return linear(w, event, x, y,
                  LINEAR{_(" [Vertical Dimension] 1st point"), _(" [Vertical Dimension] 2nd point"),
                         _(" [Vertical Dimension] What place ?"), Dimension_Y_Culc, 20});
}

int MouseRet_DimensionP(GtkWidget *w, int event, int x, int y) {
    return linear(w, event, x, y,
                  LINEAR{_(" [Distance Dimension] 1st point"), _(" [Distance Dimension] 2nd point"),
                         _(" [Distance Dimension] What place ?"), Dimension_P_Culc, 30});
}

int MouseRet_DimensionR(GtkWidget *w, int event, int x, int y) {
    switch (select_list_num()) {
        case 0:
            prompt(_(" [Radius Dimansion] circle or arc"));
            return 1;
        case 1: {
            CAD *c = element_of_first();
            if (c == nullptr) return drop_last(w, event, x, y);
            prompt(_(" [Radius Dimansion] What place ?"));
            SelectCadDraw(w, c, DRAW_SELECTED);
            PicPoint.x[1] = c->CX;
            PicPoint.y[1] = c->CY;
            // PicPoint carries more than points here: x[3] is the radius, and x[4], y[4] are the
            // start and end angles, 0 and 360 for a full circle. Slot 2 stays free for the place.
            PicPoint.x[3] = c->R;
            if (c->Code == CAD_ARC) {
                iSaEa(c, &PicPoint.x[4], &PicPoint.y[4]);
            } else {
                PicPoint.x[4] = 0;
                PicPoint.y[4] = 360;
            }
            return 1;
        }
        case 2: {
            // The place is where the preview last put it; without a preview
            // since the element pick, the pick itself.
            if (!preview_shown()) set_point(2, pick(2));
            // A place on the centre gives the radius line no direction. PicPoint is tested instead
            // of the pick, because with a preview shown the two can differ.
            if (PicPoint.x[2] == PicPoint.x[1] && PicPoint.y[2] == PicPoint.y[1])
                return drop_last(w, event, x, y);
            if (!done(w, DONE{Dimension_R_Culc, 0, element_of_first(), 0, false}))
                return drop_last(w, event, x, y);
            prompt(_(" [Radius Dimansion] circle or arc"));
            return 1;
        }
        default:
            return 1;
    }
}

int MouseRet_DimensionD(GtkWidget *w, int event, int x, int y) {
    switch (select_list_num()) {
        case 0:
            prompt(_(" [Diameter Dimension] circle or arc"));
            return 1;
        case 1: {
            CAD *c = element_of_first();
            if (c == nullptr) return drop_last(w, event, x, y);
            prompt(_(" [Diameter Dimension] What place ?"));
            SelectCadDraw(w, c, DRAW_SELECTED);
            PicPoint.x[1] = c->CX;
            PicPoint.y[1] = c->CY;
            // The radius goes into x[6] here, not into x[3] as for the radius dimension, so the
            // two commands cannot share this step as it stands.
            PicPoint.x[6] = c->R;
            return 1;
        }
        case 2:
            set_point(2, pick(2));
            if (refuse_on(w, event, x, y, 2, 1)) return 1;
            if (!done(w, DONE{Dimension_D_Culc, 0, element_of_first(), 0, false}))
                return drop_last(w, event, x, y);
            prompt(_(" [Diameter Dimension] circle or arc"));
            return 1;
        default:
            return 1;
    }
}

int MouseRet_DimensionA(GtkWidget *w, int event, int x, int y) {
    switch (select_list_num()) {
        case 0:
            prompt(_(" [Angle Dimension] Center point"));
            return 1;
        case 1:
            prompt(_(" [Angle Dimension] 1st point"));
            mark(w, pick(1), dravik_color.SelectColor);
            set_point(1, pick(1));
            return 1;
        case 2:
            if (PicPointCheck(w, event, x, y, 2)) return 1;
            prompt(_(" [Angle Dimension] 2nd point"));
            mark(w, pick(2), dravik_color.SelectColor);
            set_point(2, pick(2));
            return 1;
        case 3:
            if (PicPointCheck(w, event, x, y, 3)) return 1;
            // PicPointCheck covers point 2; this covers the centre. An arm of no length would have
            // no angle.
            if (refuse_on(w, event, x, y, 3, 1)) return 1;
            if (preview_shown()) return 1;
            prompt(_(" [Angle Dimension] What place ?"));
            mark(w, pick(3), dravik_color.SelectColor);
            set_point(3, pick(3));
            return 1;
        case 4:
            if (PicPointCheck(w, event, x, y, 4)) return 1;
            if (refuse_on(w, event, x, y, 4, 1)) return 1;
            set_point(4, pick(4));
            if (!done(w, DONE{Dimension_A_Culc, 3, nullptr, 0, false}))
                return drop_last(w, event, x, y);
            prompt(_(" [Angle Dimension] Center point"));
            return 1;
        default:
            return 1;
    }
}

int MouseRet_DimensionPT(GtkWidget *w, int event, int x, int y) {
    switch (select_list_num()) {
        case 0:
            prompt(_(" [Coordinates Dimension] point"));
            return 1;
        case 1:
            prompt(_(" [Coordinates Dimension] What place ?"));
            mark(w, pick(1), dravik_color.SelectColor);
            set_point(1, pick(1));
            return 1;
        case 2:
            if (PicPointCheck(w, event, x, y, 2)) return 1;
            set_point(2, pick(2));
            // The single mark belongs to the measured point; the place was given none.
            if (!done(w, DONE{Dimension_PT_Culc, 1, nullptr, 0, false}))
                return drop_last(w, event, x, y);
            prompt(_(" [Coordinates Dimension] point"));
            return 1;
        default:
            return 1;
    }
}

int MouseRet_DimensionHD(GtkWidget *w, int event, int x, int y) {
    switch (select_list_num()) {
        case 0:
            prompt(_(" [Drawer Line Dimension] The tip of the arrow"));
            return 1;
        case 1:
            prompt(_(" [Drawer Line Dimension] To what place"));
            set_point(1, pick(1));
            // Slot 3 is cleared so that no place from an earlier dimension remains in it while the
            // later picks are still to come.
            PicPoint.x[3] = PicPoint.y[3] = 0;
            return 1;
        case 2:
            prompt(_(" [Drawer Line Dimension] What place ?"));
            mark(w, pick(1), dravik_color.SelectColor);
            set_point(1, pick(1));
            set_point(2, pick(2));
            return 1;
        case 3:
            // All three points are read again from the picks, so the result rests on what was
            // picked and not on anything PicPoint held in between.
            for (int i = 1; i <= 3; i++) set_point(i, pick(i));
            if (!done(w, DONE{Dimension_HD_Culc, 1, nullptr, 0, true}))
                return drop_last(w, event, x, y);
            prompt(_(" [Drawer Line Dimension] The tip of the arrow"));
            // The leader repeats: the dialog for the next text opens at once, and a Cancel there
            // ends the command with 0.
            return next_text(w, 80, MouseRet_DimensionHD);
        default:
            return 1;
    }
}

int MouseRet_DimensionAT(GtkWidget *w, int, int, int) {
    switch (select_list_num()) {
        case 0:
            prompt(_(" [String] What place ?"));
            return 1;
        case 1: {
            prompt(_(" [String] What place ?"));
            const SELECT *s = pick(1);
            Dim_now.SearchPointX = s->x;
            Dim_now.SearchPointY = s->y;
            // The strokes the preview cached belong to another place.
            Dim_now.free_arrays();
            // Without a calculation done returns true, so its result needs no test, and the
            // selection is empty when next_text runs the handler again.
            done(w, DONE{nullptr, 0, nullptr, 0, true});
            return next_text(w, 90, MouseRet_DimensionAT);
        }
        default:
            return 1;
    }
}

int MouseRet_DimensionEDT(GtkWidget *w, int, int, int) {
    SELECT *s = pick(1);
    // When no dimension is picked, as on a call with an empty selection, the editing is passed
    // over and just the prompt is shown.
    if (s != nullptr && s->index == SEL_DIMENSION && s->data != nullptr) {
        DIMENSION *old = static_cast<DIMENSION *>(s->data);
        prompt(_(" [Edit Dimension] Edit text"));
        TEXT_SETTING ts{};
        std::memcpy(ts.text, old->Text, sizeof ts.text);
        std::memcpy(ts.upper_text, old->UpperText, sizeof ts.upper_text);
        std::memcpy(ts.lower_text, old->LowerText, sizeof ts.lower_text);
        // The arrays were copied as raw bytes, so the last byte is set to zero to make sure the
        // dialog gets terminated strings.
        ts.text[sizeof ts.text - 1] = '\0';
        ts.upper_text[sizeof ts.upper_text - 1] = '\0';
        ts.lower_text[sizeof ts.lower_text - 1] = '\0';
        ts.height = old->FontHeight;
        ts.char_space = old->FontSpace;
        ts.word_space = old->WordSpace;
        ts.offset = old->SpaceUnder;
        ts.angle = old->Angle;
        ts.x = old->SearchPointX;
        ts.y = old->SearchPointY;
        ts.h_align = old->HorizontalAlign;
        ts.v_align = old->VerticalAlign;
        ts.parent = MainWindow;
        TextEditDialog(&ts);
        if (ts.height == 0) {
            SelectCancel(w);
            mode = 0;
            return 0;
        }
        CAD_LIST *node = dimension_search_dimension(old, &dimension_list_info);
        if (node != nullptr) {
            // Must run while the record still has its old text and position, or the erase would
            // miss what is on the screen.
            SelectDraw(w, s, DRAW_ERASE, 0);
            // The old text's strokes are a cache: they go before the copy,
            // so that the new text is laid out afresh.
            std::free(old->Stroke);
            old->Stroke = nullptr;
            old->StrokeNum = 0;
            DIMENSION nd(*old);  // its own AssistLine array
            std::memcpy(nd.Text, ts.text, sizeof nd.Text);
            std::memcpy(nd.UpperText, ts.upper_text, sizeof nd.UpperText);
            std::memcpy(nd.LowerText, ts.lower_text, sizeof nd.LowerText);
            nd.FontHeight = static_cast<float>(ts.height);
            nd.FontSpace = static_cast<float>(ts.char_space);
            nd.WordSpace = static_cast<float>(ts.word_space);
            nd.SpaceUnder = static_cast<float>(ts.offset);
            nd.Angle = static_cast<float>(ts.angle);
            nd.SearchPointX = ts.x;
            nd.SearchPointY = ts.y;
            nd.HorizontalAlign = ts.h_align;
            nd.VerticalAlign = ts.v_align;
            // The edit forms one undo step, opened once the record has been found in the list. nd
            // keeps from old whatever the dialog does not cover, such as layer, colour and Type.
            undo_index_plus();
            dimension_list_edit_with_undo(node, &nd);
            SelectDraw(w, s, DRAW_NORMAL, 1);
        }
    }
    select_list_all_free();
    prompt(_(" [Edit Dimension] Dimension element"));
    return 1;
}

// ---- starts ---------------------------------------------------------------------

void text_setting_prepare(TEXT_SETTING *ts) {
    const DIMENSION_SET &d = dravik_dimension;
    ts->text[0] = ts->upper_text[0] = ts->lower_text[0] = '\0';
    ts->height = d.Font_height;
    // The spacings in the settings are scaled by height / 9: at height 9 they apply unchanged, and
    // at height 4.5 k is 0.5, so a Font_space of 2 becomes 1.
    const double k = ts->height / 9;
    ts->char_space = k * d.Font_space;
    ts->word_space = k * d.Word_space;
    ts->offset = k * d.Font_space_line;
    ts->angle = ts->x = ts->y = 0;
    ts->h_align = 0;
    ts->v_align = 1;
    ts->parent = MainWindow;
}

int start_dimension(const START_ROW *row) {
    const DIMENSION_SET &d = dravik_dimension;
    const float ninth = d.Font_height / 9;
    Dim_now.Layer = NowLayer;
    Dim_now.Color = Dim_now.Color2 = dravik_color.DimensionColor;
    Dim_now.FontHeight = d.Font_height;
    Dim_now.FontSpace = ninth * d.Font_space;
    Dim_now.WordSpace = ninth * d.Word_space;
    Dim_now.SpaceUnder = ninth * d.Font_space_line;
    Dim_now.FontType = d.font_Type;
    Dim_now.BaseStartX = Dim_now.BaseStartY = 0;
    Dim_now.BaseEndX = Dim_now.BaseEndY = 0;
    // The mode number yields the type: 510 becomes 10, 560 becomes 60.
    Dim_now.Type = row->mode - 500;
    Dim_now.DrawType = 2;
    Dim_now.UpperText[0] = Dim_now.LowerText[0] = '\0';
    // The radius and diameter dimensions start with an empty main text; the other modes leave Text
    // as it is.
    if (row->mode == 540 || row->mode == 550) Dim_now.Text[0] = '\0';
    // Released, not only forgotten: the list holds copies of its own.
    Dim_now.free_arrays();
    return start_fresh(row);
}

int start_text(const START_ROW *row) {
    const int type = row->mode - 500;
    SelectCancel(drawing_area);
    // For the leader, the handler runs once before the dialog, so that its prompt stands while the
    // text is entered, and again after it. Both calls come before any pick of the new command.
    if (type == 80) {
        ReturnFunc = MouseRet_DimensionHD;
        ReturnFunc(drawing_area, 1, 0, 0);
    } else {
        prompt(_(" [Drawer Line Dimension] Text Setting"));
    }
    TEXT_SETTING ts{};
    text_setting_prepare(&ts);
    TextEditDialog(&ts);
    if (ts.height == 0) {
        SelectCancel(drawing_area);
        mode = 0;
        return 0;
    }
    // The text is in Dim_now before the handler and the mode are switched over, so the first pick
    // already finds the text settings in place.
    take_text(ts, type);
    ReturnFunc = row->handler;
    DcObj = row->dc_obj;
    mode = row->mode;
    ReturnFunc(drawing_area, 1, 0, 0);
    return 1;
}

void dimension_install() {
    // The numbers must agree with those used above: next_text sets 580 and 590, start_dimension
    // tests 540 and 550, and both starts subtract 500 to get the type.
    mouse_mode_register(510, MouseMode_DimensionX);
    mouse_mode_register(520, MouseMode_DimensionY);
    mouse_mode_register(530, MouseMode_DimensionP);
    mouse_mode_register(540, MouseMode_DimensionR);
    mouse_mode_register(550, MouseMode_DimensionD);
    mouse_mode_register(560, MouseMode_DimensionA);
    mouse_mode_register(570, MouseMode_DimensionPT);
    mouse_mode_register(580, MouseMode_DimensionHD);
    mouse_mode_register(590, MouseMode_DimensionAT);
    mouse_mode_register(610, MouseMode_DimensionEDT);
}
