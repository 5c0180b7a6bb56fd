// NC programs from contours, byte for byte, and how NcOut writes them and
// starts the editor.
#include <sys/stat.h>

#include "database/atomic_file.h"
#include "database/diag.h"
#include "tests/exchange/cam_fixture.h"

namespace {

using NcProgram = CamTest;

// The order matters: the selection feeds CamDataRead, Hitohude works on the elements that were
// read, and the text is made last. The old selection and entities are cleared each round so that
// contours do not mix, and cam_digits is set before anything is computed.
TEST_F(NcProgram, ProgramsMatchTheirFixtures) {
    for (const NcFixture &c : nc_fixtures()) {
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

// The program text is thrown away. What counts is the shared cam list afterwards: the sweeps must
// still be -90, so a caller cannot expect the list to be put back after the text is made.
TEST_F(NcProgram, HeelTwoLeavesTheSweepsNegated) {
    select(kCircle);
    CamDataRead(2);
    nc_program_text(cond(0, 0, 0, 2));
    for (const CAM &m : cam_list()) EXPECT_EQ(m.sweep, -90);
}

// A setting that contains CADPATH anywhere is replaced as a whole by the current path: for
// "~/CADPATH/x" both the "~/" and the "/x" are dropped. Other settings are used as they stand,
// with /NoName.NC added.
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

// Global because the hook is a plain function with nowhere else to keep its calls. It outlives a
// test, so users clear it first.
std::vector<std::pair<std::string, std::string>> launched;
int record_launch(const char *templ, const char *path) {
    launched.emplace_back(templ, path);
    return 1;
}

// The hook receives the template and the path separately and not yet joined. The printed form has
// the path filled in and the & taken off, but the blank before the & remains, which is why the
// message ends in a blank and a line feed.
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

// The first case fails for real on a missing folder, the other two are forced at the write and at
// the rename. In each, the hook must not be called and no NoName.NC may exist afterwards.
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
        // Set back in each round so that a forced failure cannot reach the next case or a later
        // test.
        atomic_fail_at = ATOMIC_FAIL_NONE;
        EXPECT_EQ(said, "The file could not be opened. [" + path + "]\n");
        EXPECT_TRUE(launched.empty());
        struct stat st;
        EXPECT_NE(stat(path.c_str(), &st), 0);
    }
}

// Each %s in the template is filled in one pass, and text that was put in is not scanned again:
// the path "/p%s" keeps its own %s. A template without %s is shown unchanged, with no path added.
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
