// NC condition files: the exact text, loading it back, and files that must
// not be loaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/atomic_file.h"
#include "exchange/cam.h"

namespace {

// Gives each test its own temporary folder, so files of one test cannot be seen by another.
class Ncj : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/dravik_ncj_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The form with an error code does not throw, so a failed clean-up cannot end the test
        // run.
        std::filesystem::remove_all(dir, ec);
    }
    // Takes a std::string and writes in binary, so zero bytes and carriage returns reach the file
    // unchanged. The stream is closed before the path is returned.
    std::string write(const std::string &name, const std::string &bytes) {
        std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string dir;
};

// A file that cannot be opened reads as empty.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The four numbers come in the order in which they stand in the file, one per line: data(1, 1, 2,
// 1, ...) is saved as 1, 1, 2, 1.
NCJ_DATA data(int abs_inc, int rij, int heel, int modal, const char *start, const char *end) {
    NCJ_DATA d;
    d.AbsInc = abs_inc;
    d.RIJ = rij;
    d.Heel = heel;
    d.Modal = modal;
    d.StartCode = start;
    d.EndCode = end;
    return d;
}

// The empty end code still takes one blank line between its braces, because the writer puts a line
// feed after the code whatever it holds.
const char kExample[] = "0\n0\n0\n0\nNC START {\nG00X0Y0\n}\nNC END {\n\n}\nEND\n";

// The writer adds its line feed even when the code already ends in one, so "M05\nM30\n" is
// followed by a blank line before the brace. This lets the loader take off exactly one and get the
// same code back.
TEST_F(Ncj, SavesTheExactText) {
    const std::string p = dir + "/NoName.NCJ";
    std::string why;
    ASSERT_EQ(ncj_save(p.c_str(), data(0, 0, 0, 0, "G00X0Y0", ""), &why), 1) << why;
    EXPECT_EQ(read_file(p), kExample);
    ASSERT_EQ(ncj_save(p.c_str(), data(1, 1, 2, 1, "M03\nS1000", "M05\nM30\n"), &why), 1);
    EXPECT_EQ(read_file(p), "1\n1\n2\n1\nNC START {\nM03\nS1000\n}\nNC END {\nM05\nM30\n\n}\nEND\n");
}

// A brace inside a code line such as "G01 }" does not close the block, and END inside a block does
// not end the file. Line feeds at the start or end of a code must come back unchanged.
TEST_F(Ncj, LoadsWhatWasSaved) {
    struct Case {
        const char *name;
        NCJ_DATA d;
    };
    const Case cases[] = {
        {"the example", data(0, 0, 0, 0, "G00X0Y0", "")},
        {"two-line code", data(1, 1, 0, 1, "M03\nS1000", "M05")},
        {"heel 2", data(0, 1, 2, 0, "", "")},
        {"END and braces inside code", data(0, 0, 0, 0, "G01 }\n{", "M30 (END)\nEND")},
        {"trailing line feed kept", data(0, 0, 0, 0, "M03\n", "\n\nM30")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = dir + "/a.NCJ";
        std::string why;
        ASSERT_EQ(ncj_save(p.c_str(), c.d, &why), 1);
        // Filled with values that no case uses, so that a field the loader forgot to set shows up.
        NCJ_DATA got = data(9, 9, 9, 9, "old", "old");
        ASSERT_EQ(ncj_load(p.c_str(), &got, &why), 1) << why;
        EXPECT_EQ(got.AbsInc, c.d.AbsInc);
        EXPECT_EQ(got.RIJ, c.d.RIJ);
        EXPECT_EQ(got.Heel, c.d.Heel);
        EXPECT_EQ(got.Modal, c.d.Modal);
        EXPECT_EQ(got.StartCode, c.d.StartCode);
        EXPECT_EQ(got.EndCode, c.d.EndCode);
    }
}

// The first, second and fourth numbers are switches, and any non-zero value loads as 1, even -1.
// The third keeps its value, here 7. Blanks around a number are accepted, both code blocks may be
// left out, and what follows the END line is not read as data.
TEST_F(Ncj, ReadsHandWrittenFiles) {
    struct Case {
        const char *name;
        std::string text;
        NCJ_DATA d;
    };
    const Case cases[] = {
        {"the example", kExample, data(0, 0, 0, 0, "G00X0Y0", "")},
        {"non-zero switches count as 1", "5\n-1\n7\n 3 \nEND\n", data(1, 1, 7, 1, "", "")},
        {"empty blocks", "0\n0\n0\n0\nNC START {\n}\nNC END {\n}\nEND\n",
         data(0, 0, 0, 0, "", "")},
        {"carriage returns", "1\r\n0\r\n0\r\n0\r\nNC START {\r\nG00\r\n}\r\nEND\r\n",
         data(1, 0, 0, 0, "G00", "")},
        {"no line feed after END", "0\n0\n0\n0\nEND", data(0, 0, 0, 0, "", "")},
        {"the end line may say more", "0\n1\n0\n0\nEND OF FILE\ngarbage\n",
         data(0, 1, 0, 0, "", "")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NCJ_DATA got;
        std::string why;
        ASSERT_EQ(ncj_load(write("h.NCJ", c.text).c_str(), &got, &why), 1) << why;
        EXPECT_EQ(got.AbsInc, c.d.AbsInc);
        EXPECT_EQ(got.RIJ, c.d.RIJ);
        EXPECT_EQ(got.Heel, c.d.Heel);
        EXPECT_EQ(got.Modal, c.d.Modal);
        EXPECT_EQ(got.StartCode, c.d.StartCode);
        EXPECT_EQ(got.EndCode, c.d.EndCode);
    }
}

// An array and not a pointer, because the text holds a zero byte and its length must come from
// sizeof, less one for the terminator.
const char kBinary[] = "0\n0\n0\n0\nNC START {\nG0\0\x7f\n}\nEND\n";

// An empty file is reported as lacking END and not as a wrong number. In "too few lines" the END
// line is reached where the third number belongs, so it is the number that is refused. END inside
// an open block counts as code, which leaves the block unclosed.
TEST_F(Ncj, RefusesBadFiles) {
    const std::string head = "0\n0\n0\n0\n";
    struct Case {
        const char *name;
        std::string text;
        const char *reason;
    };
    const Case cases[] = {
        {"empty", "", "There is no END line."},
        {"no END", head + "NC START {\nG00\n}\n", "There is no END line."},
        {"truncated in a block", head + "NC START {\nG00", "A code block is not closed."},
        {"END inside a block only", head + "NC START {\nG00\nEND\n", "A code block is not closed."},
        {"garbage", "hello world\n\x01\x02\x03\nEND\n", "A number is wrong."},
        {"binary", std::string(kBinary, sizeof kBinary - 1),
         "The line is too long or holds binary data."},
        {"huge number", "99999999999\n0\n0\n0\nEND\n", "A number is wrong."},
        {"real number", "0\n0.5\n0\n0\nEND\n", "A number is wrong."},
        {"empty number", "0\n0\n\n0\nEND\n", "A number is wrong."},
        {"too few lines", "0\n0\nEND\n", "A number is wrong."},
        {"1 MB line", head + "NC START {\n" + std::string(1 << 20, 'G') + "\n}\nEND\n",
         "The line is too long or holds binary data."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = write("bad.NCJ", c.text);
        // The old contents must survive a refused file, so a caller's settings are not half
        // replaced.
        NCJ_DATA got = data(1, 1, 1, 1, "keep", "this");
        std::string why;
        EXPECT_EQ(ncj_load(p.c_str(), &got, &why), 0);
        // Looking from position 0 and expecting 0 tests that the message starts with this text;
        // more may follow the reason.
        EXPECT_EQ(why.rfind("This is not an NC condition file. [" + p + "] " + c.reason, 0), 0u)
            << why;
        EXPECT_EQ(got.AbsInc, 1);
        EXPECT_EQ(got.StartCode, "keep");
        EXPECT_EQ(got.EndCode, "this");
    }
}

// got keeps its values through both failed loads and is then used for the saves. For the folder
// only the return value is checked, not the message.
TEST_F(Ncj, FileErrors) {
    NCJ_DATA got = data(1, 1, 1, 1, "keep", "");
    std::string why;
    const std::string missing = dir + "/none.NCJ";
    EXPECT_EQ(ncj_load(missing.c_str(), &got, &why), 0);
    EXPECT_EQ(why, "The file could not be opened. [" + missing + "]");
    EXPECT_EQ(ncj_load(dir.c_str(), &got, &why), 0);  // a folder
    EXPECT_EQ(got.StartCode, "keep");

    const std::string nowhere = dir + "/no/such/dir/a.NCJ";
    EXPECT_EQ(ncj_save(nowhere.c_str(), got, &why), 0);
    EXPECT_EQ(why, "The file could not be opened. [" + nowhere + "]");
    // A failed write leaves the old file as it was.
    const std::string p = write("old.NCJ", kExample);
    // got differs from kExample, so even a partial overwrite of the old file would show. The
    // switch is set back at once so that later tests can write.
    atomic_fail_at = ATOMIC_FAIL_WRITE;
    EXPECT_EQ(ncj_save(p.c_str(), got, &why), 0);
    atomic_fail_at = ATOMIC_FAIL_NONE;
    EXPECT_EQ(read_file(p), kExample);
}

}  // namespace
