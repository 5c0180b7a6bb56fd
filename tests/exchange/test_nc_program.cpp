// NC programs from contours, byte for byte, and how NcOut writes them and
// starts the editor.
#include <sys/stat.h>

#include "database/atomic_file.h"
#include "database/diag.h"
#include "tests/exchange/cam_fixture.h"

namespace {

const std::vector<Seg> kSquare = {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 10),
                                  L(0, 10, 0, 0)};
const std::vector<Seg> kQuarter = {A(0, 0, 10, 10, 0, 0, 10)};
const std::vector<Seg> kCircle = {A(0, 0, 10, 10, 0, 0, 10), A(0, 0, 10, 0, 10, -10, 0),
                                  A(0, 0, 10, -10, 0, 0, -10), A(0, 0, 10, 0, -10, 10, 0)};

NC_CONDITION cond(int abs_inc, int modal, int rij, int heel, const char *start = "",
                  const char *end = "") {
    NC_CONDITION c;
    c.AbsInc = abs_inc;
    c.Modal = modal;
    c.RIJ = rij;
    c.Heel = heel;
    c.StartCode = start;
    c.EndCode = end;
    return c;
}

// 1000 steps of 0.0004: each block moves 0 or 0.001, together 0.4.
std::vector<Seg> fine_chain() {
    std::vector<Seg> v;
    for (int i = 0; i < 1000; i++) v.push_back(L(i * 0.0004, 0, (i + 1) * 0.0004, 0));
    return v;
}

// 499 steps of 0.1 to the right, up 0.3, 499 steps back, down: 1000 lines.
std::vector<Seg> long_chain() {
    std::vector<Seg> v;
    for (int i = 0; i < 499; i++) v.push_back(L(i * 0.1, 0, (i + 1) * 0.1, 0));
    v.push_back(L(499 * 0.1, 0, 499 * 0.1, 0.3));
    for (int i = 498; i >= 0; i--) v.push_back(L((i + 1) * 0.1, 0.3, i * 0.1, 0.3));
    v.push_back(L(0, 0.3, 0, 0));
    return v;
}

using NcProgram = CamTest;

TEST_F(NcProgram, ProgramsMatchTheirFixtures) {
    struct Case {
        const char *fixture;
        std::vector<Seg> contour;
        int direction;
        NC_CONDITION cond;
        int cam_digits;
    };
    const Case cases[] = {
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        select_list_all_free();
        cad_list_all_free(&cad_list_info);
        dravik_digits.cam_digits = c.cam_digits;
        select(c.contour);
        ASSERT_EQ(CamDataRead(c.direction), 1);
        ASSERT_EQ(Hitohude(nullptr), 1);
        EXPECT_EQ(nc_program_text(c.cond), fixture(c.fixture));
    }
}

TEST_F(NcProgram, HeelTwoLeavesTheSweepsNegated) {
    select(kCircle);
    CamDataRead(2);
    nc_program_text(cond(0, 0, 0, 2));
    for (const CAM &m : cam_list()) EXPECT_EQ(m.sweep, -90);
}

TEST_F(NcProgram, ProgramPath) {
    struct Case {
        const char *nc_path;
        std::string expected;
    };
    std::snprintf(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath, "/drawings/now");
    const Case cases[] = {
        {"CADPATH", "/drawings/now/NoName.NC"},
        {"~/CADPATH/x", "/drawings/now/NoName.NC"},
        {"/nc/out", "/nc/out/NoName.NC"},
    };
    for (const Case &c : cases) {
        std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s", c.nc_path);
        EXPECT_EQ(nc_program_path(), c.expected);
    }
}

std::vector<std::pair<std::string, std::string>> launched;
int record_launch(const char *templ, const char *path) {
    launched.emplace_back(templ, path);
    return 1;
}

TEST_F(NcProgram, WritesTheFileAndStartsTheEditor) {
    std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s", dir.c_str());
    std::snprintf(dravik_user.EditorCommand, sizeof dravik_user.EditorCommand, "%s",
                  "kterm -e vi %s &");
    select(kSquare);
    CamDataRead(2);
    Hitohude(nullptr);
    cam_editor_hook = record_launch;
    launched.clear();
    const std::string path = dir + "/NoName.NC";
    diag_capture_begin();
    EXPECT_EQ(NcOut(cond(0, 0, 0, 0)), 1);
    const std::string said = diag_capture_end();
    EXPECT_EQ(read_file(path), fixture("square_abs_modal0.nc"));
    EXPECT_EQ(said, "kterm -e vi " + path + " \n");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].first, "kterm -e vi %s &");
    EXPECT_EQ(launched[0].second, path);
}

TEST_F(NcProgram, FailedWriteStartsNoEditor) {
    select(kSquare);
    CamDataRead(2);
    cam_editor_hook = record_launch;
    struct Case {
        std::string nc_dir;
        int fail_at;
    };
    const Case cases[] = {
        {dir + "/missing", ATOMIC_FAIL_NONE},
        {dir, ATOMIC_FAIL_WRITE},
        {dir, ATOMIC_FAIL_RENAME},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nc_dir + " " + std::to_string(c.fail_at));
        launched.clear();
        std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s", c.nc_dir.c_str());
        const std::string path = c.nc_dir + "/NoName.NC";
        atomic_fail_at = c.fail_at;
        diag_capture_begin();
        EXPECT_EQ(NcOut(cond(0, 0, 0, 0)), 0);
        const std::string said = diag_capture_end();
        atomic_fail_at = ATOMIC_FAIL_NONE;
        EXPECT_EQ(said, "The file could not be opened. [" + path + "]\n");
        EXPECT_TRUE(launched.empty());
        struct stat st;
        EXPECT_NE(stat(path.c_str(), &st), 0);
    }
}

TEST(CamEditorCommand, PrintedForm) {
    struct Case {
        const char *templ;
        const char *path;
        std::string shown;
    };
    const Case cases[] = {
        {"kterm -e vi %s", "/a/NoName.NC", "kterm -e vi /a/NoName.NC"},
        {"emacs %s &", "/a/NoName.NC", "emacs /a/NoName.NC "},
        {"xedit", "/a/NoName.NC", "xedit"},
        {"diff %s %s.old", "/p%s", "diff /p%s /p%s.old"},
    };
    for (const Case &c : cases) EXPECT_EQ(cam_editor_command_text(c.templ, c.path), c.shown);
}

}  // namespace
