// The writer: golden files, the locale, the file name rules and failures.
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "database/atomic_file.h"
#include "database/charset.h"
#include "database/diag.h"
#include "dvk_fixture.h"

namespace {

// One record of each kind: a red line, a blue circle, a dimension of font
// height 3.2 with two instructions, an ellipse and a polyline.
void one_of_each() {
    // The order of the calls below fixes the order of the records in the golden file, so it is
    // part of the expected result.
    clear_drawing();
    CAD line = make_cad(1, CAD_LINE, 1, 0xFF0000, 0, 0, 10, 2.5, 0, 0, 0);
    // The value 1.0 / 3.0 has no finite decimal form, so the file shows how the writer rounds.
    CAD circle = make_cad(2, CAD_CIRCLE, 3, 0x0000FF, 0, 0, 0, 0, -1.25, 1.0 / 3.0, 5);
    cad_list_add_last(&line, &cad_list_info);
    cad_list_add_last(&circle, &cad_list_info);
    DIMENSION d;
    init_dimension(&d);
    d.Layer = 1;
    d.Type = DIM_X;
    d.DrawType = 2;
    std::strcpy(d.Text, "10");
    std::strcpy(d.UpperText, "+0.1");
    d.FontHeight = 3.2f;
    d.FontSpace = 0.5f;
    d.Angle = 90;
    d.SearchPointX = 5;
    d.SearchPointY = 7.5;
    d.StartPoint = 10;
    d.index = 2;
    // The array length has to match index; neither is worked out from the other.
    d.AssistLine = static_cast<ASSISTLINE *>(calloc(2, sizeof(ASSISTLINE)));
    d.AssistLine[0] = {1, 0, 0, 0, 7, 0, 0, 0};
    d.AssistLine[1] = {2, 0, 7, 10, 7, 0, 0, 0};
    dimension_list_add_last(&d, &dimension_list_info);
    ELLIPSE e;
    init_ellipse(&e);
    e.Layer = 3;
    e.Code = 1;
    e.Style = 2;
    e.Color = 0x0000FF;
    e.CX = 1;
    e.CY = 2;
    e.DX = 4;
    e.DY = 0;
    e.K = 0.5;
    e.SA = 30;
    e.EA = 270;
    ellipse_list_add_last(&e, &ellipse_list_info);
    POLYLINE p;
    init_polyline(&p);
    p.layer = 4;
    p.code = POLYLINE_SPLINE;
    p.color = 0xFF0000;
    p.flags = POLYLINE_CLOSED;
    VERTEX v;
    init_vertex(&v);
    for (double x : {0.0, 1.5, -2.0}) {
        v.x = x;
        v.y = x * 2;
        vertex_list_add_last(&v, &p.vertex_list_info);
    }
    // Adding to the vertex list does not touch this count, so it is set by hand and must agree
    // with the three vertices above.
    p.vertex_num = 3;
    polyline_list_add_last(&p, &polyline_list_info);
}

class DvkWrite : public DvkTest {};

// Each drawing is made on fresh global settings, and the saved file must match the stored one byte
// for byte. The first case adds nothing to the start state, while the second clears the drawing.
TEST_F(DvkWrite, GoldenFiles) {
    struct Case {
        const char *golden;
        void (*make)();
    } cases[] = {
        {"startup.dvk", [] {}},
        {"empty.dvk", [] { clear_drawing(); }},
        {"one_of_each.dvk", one_of_each},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        dravik_global_init();
        c.make();
        std::string out = dir() + "/out.dvk";
        ASSERT_EQ(dvkFileSave(out.c_str()), 1);
        std::string want = read_text(data_path(c.golden));
        EXPECT_EQ(read_text(out), want);
        // The same bytes under a German locale.
        if (setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
            // With a decimal comma, 2.5 would become 2,5 and split into two fields. Where the
            // locale is not installed, setlocale returns null and this part is skipped.
            ASSERT_EQ(dvkFileSave(out.c_str()), 1);
            EXPECT_EQ(read_text(out), want);
            // The locale belongs to the whole process, so it goes back before the next case runs.
            setlocale(LC_ALL, "C");
        }
    }
}

// Only the last extension counts: e.x.y becomes e.x.dvk, a name without one gets .dvk added, and
// .DVK passes unchanged. The optional buffer returns the path really written.
TEST_F(DvkWrite, FileNames) {
    struct Case {
        const char *given;  // in the scratch folder
        const char *written;
    } cases[] = {
        {"a.dvk", "a.dvk"}, {"b.DVK", "b.DVK"}, {"c.dxf", "c.dvk"},
        {"d", "d.dvk"},     {"e.x.y", "e.x.dvk"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        std::string given = dir() + "/" + c.given;
        char written[256] = "";
        EXPECT_EQ(dvkFileSave(given.c_str(), written, sizeof written), 1);
        EXPECT_EQ(std::string(written), dir() + "/" + c.written);
        EXPECT_TRUE(std::filesystem::exists(written));
    }
    // A path that does not fit is refused, never cut.
    std::string longer = dir() + "/" + std::string(300, 'n') + ".dvk";
    diag_capture_begin();
    EXPECT_EQ(dvkFileSave(longer.c_str()), 0);
    EXPECT_NE(diag_capture_end().find("The file could not be opened."), std::string::npos);
    // The .dvk rule cannot push a fitting name past the room either.
    std::string edge = dir() + "/";
    edge += std::string(255 - edge.size() - 2, 'm') + ".x";  // 255 bytes
    // Replacing .x by .dvk adds two bytes, 255 + 2 = 257, so the length that matters is the one
    // after the change.
    EXPECT_EQ(dvkFileSave(edge.c_str()), 0);
}

TEST_F(DvkWrite, FailuresKeepTheOldFile) {
    std::string target = dir() + "/keep.dvk";
    write_text(target, "old drawing\n");
    // A save can stop while writing, while syncing or while renaming; after each of these the
    // target must still hold the old text.
    for (int step : {ATOMIC_FAIL_WRITE, ATOMIC_FAIL_FSYNC, ATOMIC_FAIL_RENAME}) {
        SCOPED_TRACE(step);
        atomic_fail_at = step;
        diag_capture_begin();
        EXPECT_EQ(dvkFileSave(target.c_str()), 0);
        EXPECT_NE(diag_capture_end().find("The file could not be opened. ["), std::string::npos);
        EXPECT_EQ(read_text(target), "old drawing\n");
        int files = 0;
        for (auto &e : std::filesystem::directory_iterator(dir())) files += e.is_regular_file();
        EXPECT_EQ(files, 1) << "a temporary file was left";
    }
    // The switch is global and would make later saves fail as well.
    atomic_fail_at = ATOMIC_FAIL_NONE;
    // An unwritable folder (a root user can still write there).
    std::string locked = dir() + "/locked";
    mkdir(locked.c_str(), 0755);
    // Written before the folder loses its write permission.
    write_text(locked + "/a.dvk", "old\n");
    chmod(locked.c_str(), 0555);
    // Permission bits do not bind root, so access decides which of the two refusals can be tested.
    if (access(locked.c_str(), W_OK) != 0) {
        diag_capture_begin();
        EXPECT_EQ(dvkFileSave((locked + "/a.dvk").c_str()), 0);
        diag_capture_end();
        EXPECT_EQ(read_text(locked + "/a.dvk"), "old\n");
        int entries = 0;
        for (auto &e : std::filesystem::directory_iterator(locked)) entries += e.exists();
        EXPECT_EQ(entries, 1);
    } else {
        // A root user writes anywhere on a writable file system; /proc takes
        // no new files from anyone.
        diag_capture_begin();
        EXPECT_EQ(dvkFileSave("/proc/dravik_test.dvk"), 0);
        EXPECT_NE(diag_capture_end().find("The file could not be opened. [/proc/dravik_test.dvk]"),
                  std::string::npos);
    }
    // Given back so that the scratch folder can be emptied afterwards.
    chmod(locked.c_str(), 0755);
}

TEST_F(DvkWrite, QuotesAndLineBreaksInTexts) {
    clear_drawing();
    DIMENSION d;
    init_dimension(&d);
    std::strcpy(d.Text, "a\"b\r\nc");
    std::strcpy(d.LowerText, "\"");
    dimension_list_add_last(&d, &dimension_list_info);
    std::string out = dir() + "/q.dvk";
    ASSERT_EQ(dvkFileSave(out.c_str()), 1);
    std::string text = read_text(out);
    // Each double quote becomes a single one, and the carriage return and line feed become one
    // blank each, hence the two blanks between b and c.
    EXPECT_NE(text.find("\"a'b  c\",\"\",\"'\""), std::string::npos) << text;
    char log[512];
    ASSERT_EQ(OneShotLogPath(log, sizeof log), 1);
    EXPECT_NE(read_text(log).find("double quote"), std::string::npos);
    // A polyline without vertices is left out.
    clear_drawing();
    POLYLINE p;
    init_polyline(&p);
    polyline_list_add_last(&p, &polyline_list_info);
    ASSERT_EQ(dvkFileSave(out.c_str()), 1);
    // The section's opening and closing lines stay even with no record between them.
    EXPECT_NE(read_text(out).find("POLYLINE\nPOLYLINE END\nEOF\n"), std::string::npos);
}

}  // namespace
