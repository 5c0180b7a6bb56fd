/*
 * Checks that atomic_write_text and the open, commit and abort calls under it either replace the
 * target completely or leave it as it was. Each test works in its own scratch folder and counts
 * the entries there, so a leftover temporary file shows up as a wrong count. Failures are forced
 * through the global atomic_fail_at, which a test must set just before the write it is meant for.
 */
#include "database/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/database/scratch_home.h"

namespace fs = std::filesystem;

namespace {

class AtomicFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(home_.enter("/tmp/dravik-atomic-XXXXXX")); }
    // The failure switch is global, so it is reset here in case a test stops before its write uses
    // it up. The folder is removed by home_'s destructor.
    void TearDown() override { atomic_fail_at = ATOMIC_FAIL_NONE; }

    std::string path(const char *name) const { return home_.path() + "/" + name; }
    static std::string read(const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string &p, const std::string &text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Files in the folder, so a test sees any temporary file left behind.
    int entries() const {
        int n = 0;
        for (auto &e : fs::directory_iterator(home_.path())) (void)e, n++;
        return n;
    }

    TempHome home_;
};

TEST_F(AtomicFile, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
    std::string p = path("a.txt");
    EXPECT_EQ(atomic_write_text(p.c_str(), "one\n"), 1);
    EXPECT_EQ(read(p), "one\n");
    // 0640 is neither the 0644 a new file usually gets nor the 0600 of mkstemp, so finding it
    // again means the mode was carried over.
    chmod(p.c_str(), 0640);
    EXPECT_EQ(atomic_write_text(p.c_str(), "two\n"), 1);
    EXPECT_EQ(read(p), "two\n");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFile, WritesThroughASymbolicLink) {
    std::string real = path("real.txt"), link = path("link.txt");
    write(real, "old");
    // The relative target is resolved from the link's own folder, not from the working directory.
    ASSERT_EQ(symlink("real.txt", link.c_str()), 0);
    EXPECT_EQ(atomic_write_text(link.c_str(), "new"), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

TEST_F(AtomicFile, EveryFailingStepKeepsTheOldFileAndLeavesNoTemporary) {
    for (int step : {ATOMIC_FAIL_WRITE, ATOMIC_FAIL_FSYNC, ATOMIC_FAIL_RENAME}) {
        SCOPED_TRACE(step);
        std::string p = path("keep.txt");
        write(p, "old contents");
        atomic_fail_at = step;
        EXPECT_EQ(atomic_write_text(p.c_str(), "new"), 0);
        EXPECT_EQ(read(p), "old contents");
        EXPECT_EQ(entries(), 1);
        // The switch fires once and clears itself, so each round has to set it again.
        EXPECT_EQ(atomic_fail_at, ATOMIC_FAIL_NONE);
    }
}

TEST_F(AtomicFile, MissingFolderAndAbortLeaveNothing) {
    ATOMIC_FILE af;
    EXPECT_EQ(atomic_open(&af, path("no/such/x.txt").c_str()), nullptr);
    // After a failed open, a commit must report failure too.
    EXPECT_EQ(atomic_commit(&af), 0);
    {
        ATOMIC_FILE dropped;
        FILE *fp = atomic_open(&dropped, path("x.txt").c_str());
        ASSERT_NE(fp, nullptr);
        std::fputs("never", fp);
        // The uncommitted data already occupies one file in the target's folder.
        EXPECT_EQ(entries(), 1);
    }  // going out of scope drops it
    EXPECT_EQ(entries(), 0);
    FILE *fp = atomic_open(&af, path("y.txt").c_str());
    ASSERT_NE(fp, nullptr);
    atomic_abort(&af);
    // A second abort must do no harm.
    atomic_abort(&af);
    EXPECT_EQ(entries(), 0);
}

TEST_F(AtomicFile, LargeStreamsArriveWhole) {
    ATOMIC_FILE af;
    FILE *fp = atomic_open(&af, path("big.txt").c_str());
    ASSERT_NE(fp, nullptr);
    std::string line(99, 'x');
    line += '\n';
    // 99 letters and a newline make 100 bytes, and 50000 of them make the 5000000 expected below.
    for (int i = 0; i < 50000; i++) std::fwrite(line.data(), 1, line.size(), fp);
    ASSERT_EQ(atomic_commit(&af), 1);
    EXPECT_EQ(fs::file_size(path("big.txt")), 5000000u);
}

}  // namespace
