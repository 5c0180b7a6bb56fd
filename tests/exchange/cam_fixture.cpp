#include "tests/exchange/cam_fixture.h"

#include <unistd.h>

std::vector<Box> boxes;
int box_answer_first = 0;

namespace {

int record_box(const char *title, const char *line1, const char *line2, const char *, const char *,
               const char *) {
    boxes.push_back(Box{title ? title : "", line1 ? line1 : "", line2 ? line2 : ""});
    return boxes.size() == 1 ? box_answer_first : 1;
}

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
        SELECT e{SEL_CAD, 0, 0, n->data};
        select_list_add_last(&e);
    }
}

std::vector<CAM> CamTest::cam_list() const {
    std::vector<CAM> out;
    for (CAD_LIST *n = cam_list_info.head; n != nullptr; n = n->next)
        out.push_back(*static_cast<CAM *>(n->data));
    return out;
}
