/*
 * Gives each CAM test a clean global state and holds the contours and conditions that the program
 * fixtures are made from. SetUp empties the lists, loads the defaults, installs the hooks and
 * makes the scratch folder; TearDown undoes this. A test then passes Seg values to select(), which
 * stores them as CAD records and selects them, and reads the result through cam_list(). Message
 * boxes don't open but land in the shared vector boxes.
 */
#include "tests/exchange/cam_fixture.h"

#include <unistd.h>

std::vector<Box> boxes;
int box_answer_first = 0;

namespace {

// Stores the texts, with null as an empty string, and answers in place of the user. The box is
// added before the count is looked at, so the first one sees size 1 and gets box_answer_first;
// later ones get 1.
int record_box(const char *title, const char *line1, const char *line2, const char *, const char *,
               const char *) {
    boxes.push_back(Box{title ? title : "", line1 ? line1 : "", line2 ? line2 : ""});
    return boxes.size() == 1 ? box_answer_first : 1;
}

// The selection is emptied first because its entries point into the CAD records.
void clear_lists() {
    select_list_all_free();
    cam_list_all_free();
    cad_list_all_free(&cad_list_info);
}

}  // namespace

void CamTest::SetUp() {
    clear_lists();
    dravik_global_init();
    cad_list_all_free(&cad_list_info);  // no start-up axes
    hooks_reset();
    display_hooks_reset();
    msgbox_hook = record_box;
    boxes.clear();
    box_answer_first = 0;
    cam_editor_hook = cam_editor_print_only;
    Mag = 1.0f;
    MagX = MagY = 0;
    display_offscreen_init(600, 500);
    SetMag(1.0);
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/dravik_cam_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
}

void CamTest::TearDown() {
    display_release();
    hooks_reset();
    display_hooks_reset();
    cam_editor_hook = cam_editor_print_only;
    clear_lists();
    // With an error code remove_all reports a failure there instead of throwing out of the
    // tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void CamTest::select(const std::vector<Seg> &segs) {
    for (const Seg &s : segs) {
        CAD c;
        init_cad(&c);
        c.Code = s.arc ? CAD_ARC : CAD_LINE;
        c.SX = s.sx;
        c.SY = s.sy;
        c.EX = s.ex;
        c.EY = s.ey;
        c.CX = s.cx;
        c.CY = s.cy;
        c.R = s.r;
        CAD_LIST *n = cad_list_add_last(&c, &cad_list_info);
        // The entry points at the list's own record, not at c, which is gone after this pass of
        // the loop.
        SELECT e{SEL_CAD, 0, 0, n->data};
        select_list_add_last(&e);
    }
}

// Returns copies in list order, so the result can be compared after the list has changed.
std::vector<CAM> CamTest::cam_list() const {
    std::vector<CAM> out;
    for (CAD_LIST *n = cam_list_info.head; n != nullptr; n = n->next)
        out.push_back(*static_cast<CAM *>(n->data));
    return out;
}

// The extern declarations in the header give these constants external linkage; const alone would
// keep them private to one source file.
const std::vector<Seg> kSquare = {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 10),
                                  L(0, 10, 0, 0)};
const std::vector<Seg> kQuarter = {A(0, 0, 10, 10, 0, 0, 10)};
const std::vector<Seg> kCircle = {A(0, 0, 10, 10, 0, 0, 10), A(0, 0, 10, 0, 10, -10, 0),
                                  A(0, 0, 10, -10, 0, 0, -10), A(0, 0, 10, 0, -10, 10, 0)};

NC_CONDITION cond(int abs_inc, int modal, int rij, int heel, const char *start, const char *end) {
    NC_CONDITION c;
    c.AbsInc = abs_inc;
    c.Modal = modal;
    c.RIJ = rij;
    c.Heel = heel;
    c.StartCode = start;
    c.EndCode = end;
    return c;
}

namespace {

// 1000 steps of 0.0004: each block moves 0 or 0.001, together 0.4.
std::vector<Seg> fine_chain() {
    std::vector<Seg> v;
    // Both ends are computed from the index, not summed up, so the end of one step is exactly the
    // same double as the start of the next.
    for (int i = 0; i < 1000; i++) v.push_back(L(i * 0.0004, 0, (i + 1) * 0.0004, 0));
    return v;
}

// 499 steps of 0.1 to the right, up 0.3, 499 steps back, down: 1000 lines.
std::vector<Seg> long_chain() {
    std::vector<Seg> v;
    for (int i = 0; i < 499; i++) v.push_back(L(i * 0.1, 0, (i + 1) * 0.1, 0));
    v.push_back(L(499 * 0.1, 0, 499 * 0.1, 0.3));
    // Counts down so that the way back starts at 499 * 0.1, where the upward line ended.
    for (int i = 498; i >= 0; i--) v.push_back(L((i + 1) * 0.1, 0.3, i * 0.1, 0.3));
    v.push_back(L(0, 0.3, 0, 0));
    return v;
}

}  // namespace

// square_codes.nc stands twice on purpose of the data: start and end codes with and without a
// final newline must give the same program. The digits cases use two decimals, where -0.004 rounds
// to zero and 2.675 lies on a rounding edge.
std::vector<NcFixture> nc_fixtures() {
    return {
        {"square_abs_modal0.nc", kSquare, 2, cond(0, 0, 0, 0), 3},
        {"square_abs_modal1.nc", kSquare, 2, cond(0, 1, 0, 0), 3},
        {"square_inc_modal0.nc", kSquare, 2, cond(1, 0, 0, 0), 3},
        {"square_inc_modal1.nc", kSquare, 2, cond(1, 1, 0, 0), 3},
        {"square_direction4.nc", kSquare, 4, cond(0, 0, 0, 0), 3},
        {"quarter_arc_ij.nc", kQuarter, 2, cond(0, 0, 1, 0), 3},
        {"quarter_arc_r.nc", kQuarter, 2, cond(0, 0, 0, 0), 3},
        {"arc_270_r.nc", {A(0, 0, 10, 10, 0, 0, -10)}, 2, cond(0, 0, 0, 0), 3},
        {"arc_180_r.nc", {A(0, 0, 10, 10, 0, -10, 0)}, 2, cond(0, 0, 0, 0), 3},
        {"arc_reversed_ij.nc", kQuarter, 4, cond(0, 0, 1, 0), 3},
        {"circle_heel1.nc", kCircle, 2, cond(0, 0, 1, 1), 3},
        {"circle_heel2.nc", kCircle, 2, cond(1, 1, 0, 2), 3},
        {"square_codes.nc", kSquare, 2, cond(0, 1, 0, 0, "G00X0Y0", "M05\nM30"), 3},
        {"square_codes.nc", kSquare, 2, cond(0, 1, 0, 0, "G00X0Y0\n", "M05\nM30\n"), 3},
        {"digits_abs.nc", {L(0, 0, 2.675, -0.004)}, 2, cond(0, 0, 0, 0), 2},
        {"digits_inc.nc", {L(0, 0, 2.675, -0.004)}, 2, cond(1, 0, 0, 0), 2},
        {"chain_1000_inc.nc", long_chain(), 2, cond(1, 0, 0, 0), 3},
        {"chain_1000_fine_inc.nc", fine_chain(), 2, cond(1, 0, 0, 0), 3},
    };
}
