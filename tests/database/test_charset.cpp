/*
 * Checks the character-set, file-name, copying, conversion, log and allocator helpers by comparing
 * their results with exact bytes. The tables that depend on LANG set it through an EnvScope for
 * one case at a time, so every case starts from its own character set. Tests on the ScratchHome
 * fixture run with HOME pointing at a scratch folder, so paths derived from HOME can be compared
 * whole and the files written there read back. The allocator test also moves the working directory
 * there and takes one shared list of records through allocation, release and dump, so its steps
 * depend on each other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "tests/database/scratch_home.h"

namespace {

// A scratch folder that HOME points at.
class ScratchHome : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("/tmp/dravik-charset-XXXXXX"));
        dir_ = scratch_.path();
    }
    // A true result from leave() means that an error occurred, hence the inverted check.
    void TearDown() override { ASSERT_FALSE(scratch_.leave()); }
    TempHome scratch_;
    std::string dir_;
};

// Reads in binary so that log contents compare byte for byte. A file that cannot be opened gives
// the same empty string as an empty file, so absence is checked with exists() instead.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An unset LANG gives -1, while an empty one gives 1 like "C" and UTF-8, so callers can tell
// "unset" from "not Shift JIS". Only the Shift JIS spellings give 0, in either letter case.
TEST(Charset, FromLang) {
    struct Case {
        const char *lang;
        int want;
    } cases[] = {
        {nullptr, -1},          {"ja_JP.eucJP", 1},
        {"ja_JP.EUC-JP", 1},    {"ja_JP.ujis", 1},
        {"ja_JP.SJIS", 0},      {"ja_JP.sjis", 0},
        {"ja_JP.shift_jis", 0}, {"C", 1},
        {"en_US.UTF-8", 1},     {"", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        EnvScope lang("LANG", c.lang);
        EXPECT_EQ(Get_charset(), c.want);
    }
}

// The testers return bit values, not counts: 2 stands for a two-byte Shift JIS reading and 8 for
// EUC-JP. WhatKanji can combine several of them, and 0 means that nothing fitted.
TEST(Charset, ByteTesters) {
    EXPECT_EQ(whatKanji_sjis("\x81\x40"), 2);
    // 0xEF is still taken as a lead byte and 0xF0 no longer is, so these two lines pin the upper
    // edge of the lead range.
    EXPECT_EQ(whatKanji_sjis("\xEF\x40"), 2);
    EXPECT_EQ(whatKanji_sjis("\xF0\x40"), 0);
    EXPECT_EQ(whatKanji_sjis("\xB1"), 0);  // half-width katakana is single
    EXPECT_EQ(whatKanji_euc("\xA4\xA2"), 8);
    EXPECT_EQ(whatKanji_euc("\x8E\xB1"), 8);
    // After 0x8E the second byte must lie in the high range; 0x41 is plain ASCII, so no pair is
    // formed.
    EXPECT_EQ(whatKanji_euc("\x8E\x41"), 0);
    EXPECT_EQ(whatKanji_euc("a"), 0);

    EXPECT_EQ(WhatKanji("\xB1"), 1);
    EXPECT_EQ(WhatKanji("\x83\x5C"), 2);
    EXPECT_EQ(WhatKanji("\x83\x7F"), 0);
    EXPECT_EQ(WhatKanji("\x8E\xB1"), 2 | 4);  // both readings fit
    // Only bit 8 is checked, because the same two bytes can also be read as Shift JIS half-width
    // katakana and other bits may be set.
    EXPECT_EQ(WhatKanji("\xA4\xA2") & 8, 8);
    EXPECT_EQ(WhatKanji("\x1B$B"), 16);
    EXPECT_EQ(WhatKanji("\x1B$@"), 32);
    EXPECT_EQ(WhatKanji("\x1B(J"), 64);
    EXPECT_EQ(WhatKanji("\x1B(B"), 128);
    // An escape sequence is recognised only when its third byte is there; cut short it gives 0,
    // not a guess.
    EXPECT_EQ(WhatKanji("\x1B("), 0);
    EXPECT_EQ(WhatKanji("a"), 0);

    // The length follows from the lead byte alone: 0xE3 is 1110 0011 in binary and gives 3. The
    // continuation bytes 0x81 and 0xBF give 0, so a caller that advances by the result must handle
    // 0 itself. 0xFF counts as 4 although it starts no valid sequence.
    struct Case {
        int c, want;
    } lens[] = {{0xE3, 3}, {0x81, 0}, {'a', 1}, {0xC3, 2}, {0xF0, 4}, {0xFF, 4}, {0xBF, 0}};
    for (const Case &c : lens) EXPECT_EQ(utf8_bite_num(c.c), c.want) << c.c;
}

// Slash, backslash and colon all end the folder part. Without any of them cutFileName leaves the
// text whole, so "a.dvk" stays "a.dvk". cutExtName cuts at the last dot of the last component
// only, and not at a leading dot: "/home/u.d/a" and ".profile" stay as they are. In a double-byte
// name the second byte must not be taken for a separator.
TEST(FileNames, Table) {
    struct Case {
        const char *lang;
        const char *path;
        const char *folder;  // cutFileName
        const char *no_ext;  // cutExtName
        const char *name;    // getFileName
    } cases[] = {
        {"C", "/home/u/a.dvk", "/home/u/", "/home/u/a", "a.dvk"},
        {"C", "a.dvk", "a.dvk", "a", "a.dvk"},
        {"C", "C:x.dvk", "C:", "C:x", "x.dvk"},
        {"C", "C:\\d\\x.dvk", "C:\\d\\", "C:\\d\\x", "x.dvk"},
        {"C", "/home/u/a.b.dvk", "/home/u/", "/home/u/a.b", "a.b.dvk"},
        {"C", "/home/u.d/a", "/home/u.d/", "/home/u.d/a", "a"},
        {"C", ".profile", ".profile", ".profile", ".profile"},
        {"C", "/home/u/", "/home/u/", "/home/u/", ""},
        {"C", "", "", "", ""},
        {nullptr, "/home/u/a.dvk", "/home/u/", "/home/u/a", "a.dvk"},
        // UTF-8 names, also where LANG names a double-byte set
        {"ja_JP.eucJP", "/home/u/図面/a.dvk", "/home/u/図面/", "/home/u/図面/a", "a.dvk"},
        {"ja_JP.eucJP", "図.dxf", "図.dxf", "図", "図.dxf"},
        {"ja_JP.SJIS", "/home/u/図面/a.dvk", "/home/u/図面/", "/home/u/図面/a", "a.dvk"},
        {"ja_JP.UTF-8", "/家/図.面.dxf", "/家/", "/家/図.面", "図.面.dxf"},
        {nullptr, "/home/u/図面/a.dvk", "/home/u/図面/", "/home/u/図面/a", "a.dvk"},
        // EUC-JP names (図面 = BF DE CC CC)
        {"ja_JP.eucJP", "/home/u/\xBF\xDE\xCC\xCC/a.dvk", "/home/u/\xBF\xDE\xCC\xCC/",
         "/home/u/\xBF\xDE\xCC\xCC/a", "a.dvk"},
        {"ja_JP.eucJP", "\xBF\xDE.dxf", "\xBF\xDE.dxf", "\xBF\xDE", "\xBF\xDE.dxf"},
        {"ja_JP.eucJP", "d/\x8E\xB1.dvk", "d/", "d/\x8E\xB1", "\x8E\xB1.dvk"},
        {"ja_JP.eucJP", "d/\xA4", "d/", "d/\xA4", "\xA4"},  // lead byte before the end
        // Shift JIS names: 表 = 95 5C and ソ = 83 5C end in the byte of "\"
        {"ja_JP.SJIS", "C:\\\x95\x5C\\a.dvk", "C:\\\x95\x5C\\", "C:\\\x95\x5C\\a", "a.dvk"},
        {"ja_JP.SJIS", "\x83\x5C.dxf", "\x83\x5C.dxf", "\x83\x5C", "\x83\x5C.dxf"},
        {"ja_JP.SJIS", "d\\\x83\x5C", "d\\", "d\\\x83\x5C", "\x83\x5C"},
        {"ja_JP.SJIS", "d\\\x95", "d\\", "d\\\x95", "\x95"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lang ? c.lang : "(unset)") << " " << c.path);
        EnvScope lang("LANG", c.lang);
        char buf[256];
        // The cutting functions edit the buffer in place, so the path is copied in afresh before
        // each call.
        std::strcpy(buf, c.path);
        cutFileName(buf);
        EXPECT_STREQ(buf, c.folder);
        std::strcpy(buf, c.path);
        cutExtName(buf);
        EXPECT_STREQ(buf, c.no_ext);
        std::strcpy(buf, c.path);
        EXPECT_STREQ(getFileName(buf), c.name);
        // The result must point into the caller's buffer, not at a copy. For "/home/u/a.dvk" the
        // path has 13 bytes and the name 5, so the pointer must be buf + 8.
        EXPECT_EQ(getFileName(buf), buf + (std::strlen(c.path) - std::strlen(c.name)));
        EXPECT_STREQ(buf, c.path);  // unchanged
    }
}

// LANG names EUC-JP here but the name is UTF-8. Reading its bytes as EUC-JP pairs could swallow
// the slash or the dot, and the new extension would then land in the wrong place.
TEST(FileNames, ExtensionChangeKeepsUtf8Name) {
    EnvScope lang("LANG", "ja_JP.eucJP");
    char buf[256] = "/home/u/図面/図.dxf";
    cutExtName(buf);
    std::strcat(buf, ".dvk");
    EXPECT_STREQ(buf, "/home/u/図面/図.dvk");
}

// GetFileName is a different function from getFileName, despite the near-identical name. It
// accepts null and returns an empty string for it.
TEST(FileNames, SourceNamesOfTheAllocator) {
    EXPECT_STREQ(GetFileName("src/database/lists.cpp"), "lists.cpp");
    EXPECT_STREQ(GetFileName("lists.cpp"), "lists.cpp");
    EXPECT_STREQ(GetFileName(nullptr), "");
}

// The size includes the terminating zero. "あいう" takes 9 bytes in UTF-8; with size 8 there is room
// for 7, so two characters (6 bytes) are kept, and with size 6 only one. The return value is 1
// only when the whole text fitted.
TEST(Copies, CutAtCharacterBoundaries) {
    struct Case {
        const char *lang;
        const char *text;
        std::size_t size;
        int whole;
        const char *want;
    } cases[] = {
        {"C", "abcdef", 4, 0, "abc"},
        {"C", "abc", 4, 1, "abc"},
        {"ja_JP.eucJP", "あいう", 8, 0, "あい"},
        {"ja_JP.eucJP", "あいう", 6, 0, "あ"},
        {"ja_JP.eucJP", "\xA4\xA2\xA4\xA4", 4, 0, "\xA4\xA2"},
        {"ja_JP.eucJP", "a\x8F\xB0\xA1z", 4, 0, "a"},  // three-byte EUC-JP
        {"ja_JP.SJIS", "\x83\x5C\x83\x5C", 4, 0, "\x83\x5C"},
        {"ja_JP.SJIS", "a\x83\x5C", 3, 0, "a"},
        {nullptr, "\xA4\xA2\xA4\xA4", 4, 0, "\xA4\xA2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lang ? c.lang : "(unset)") << " " << c.text);
        EnvScope lang("LANG", c.lang);
        char buf[16];
        EXPECT_EQ(text_copy(buf, c.size, c.text), c.whole);
        EXPECT_STREQ(buf, c.want);
    }
    char buf[8] = "old";
    // "/a/b/c/d" needs 9 bytes with its terminator and the buffer has 8. A refused copy leaves the
    // old content in place, unlike home_of_user, which empties its buffer.
    EXPECT_EQ(path_copy(buf, sizeof buf, "/a/b/c/d"), 0);  // refused, never cut
    EXPECT_STREQ(buf, "old");
    EXPECT_EQ(path_copy(buf, sizeof buf, "/a/b/c"), 1);
    EXPECT_STREQ(buf, "/a/b/c");
}

TEST_F(ScratchHome, HomeOfUser) {
    char buf[HOME_BUF_SIZE];
    EXPECT_EQ(home_of_user(buf), 1);
    EXPECT_EQ(buf, dir_);
    {
        // An empty HOME is treated like a missing one, so the fallback must give some other,
        // non-empty path.
        EnvScope empty("HOME", "");
        EXPECT_EQ(home_of_user(buf), 1);  // from the password database
        EXPECT_NE(buf, dir_);
        EXPECT_NE(buf[0], '\0');
    }
    {
        std::string longer(300, 'h');
        longer[0] = '/';
        EnvScope big("HOME", longer.c_str());
        // The stale text proves that a refusal empties the buffer, so a caller that ignores the
        // result does not go on with an old path.
        std::strcpy(buf, "old");
        EXPECT_EQ(home_of_user(buf), 0);  // refused, not cut
        EXPECT_STREQ(buf, "");
        std::string room(400, 'x');
        EXPECT_EQ(home_of_user(&room[0], room.size()), 1);
        // Compared through c_str() because room keeps its length of 400, with filler after the
        // terminator.
        EXPECT_EQ(std::string(room.c_str()), longer);
    }
    char small[4];
    EXPECT_EQ(home_of_user(small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(name_of_user(buf), 1);
    EXPECT_NE(buf[0], '\0');
}

// Each invalid byte becomes one underscore, and a character left incomplete at the end is dropped
// without a mark. The result is on the heap and the caller frees it. The literal "a\xFF" "b" is
// split because a hex escape would otherwise take the b as another digit.
TEST(Conversion, ConvIconv) {
    struct Case {
        const char *text, *from, *to, *want;
    } cases[] = {
        {"\xA4\xA2", "EUC-JP", "UTF-8", "あ"},
        {"a\xFF"
         "b",
         "EUC-JP", "UTF-8", "a_b"},  // invalid byte
        {"\xFF\xFF", "EUC-JP", "UTF-8", "__"},
        {"a\xA4", "EUC-JP", "UTF-8", "a"},  // incomplete at the end
        {"あ", "UTF-8", "EUC-JP", "\xA4\xA2"},
        {"", "UTF-8", "EUC-JP", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char *r = conv_iconv(c.text, c.from, c.to);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r, c.want);
        std::free(r);
    }
    EXPECT_EQ(conv_iconv("a", "NO-SUCH-SET", "UTF-8"), nullptr);

    // Output three times the input: the room grows.
    std::string euro(1000, '\x80');
    // 0x80 is the euro sign in CP1252 and takes three bytes in UTF-8, so 1000 input bytes become
    // 3000.
    char *r = conv_iconv(euro.c_str(), "CP1252", "UTF-8");
    ASSERT_NE(r, nullptr);
    std::string want;
    for (int i = 0; i < 1000; ++i) want += "€";
    EXPECT_EQ(std::string(r), want);
    std::free(r);
    // Invalid bytes after the room has grown.
    std::string mixed = euro + std::string(5000, '\x81');  // 0x81 is undefined in CP1252
    r = conv_iconv(mixed.c_str(), "CP1252", "UTF-8");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r), want + std::string(5000, '_'));
    std::free(r);
}

// These two are stricter than conv_iconv: an invalid byte makes the whole conversion fail instead
// of being replaced.
TEST(Conversion, DrvIconv) {
    char *r = p_drv_iconv("\xA4\xA2", "EUC-JP", "UTF-8");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r, "あ");
    std::free(r);
    char dst[8];
    EXPECT_EQ(drv_iconv("\xA4\xA2", dst, sizeof dst, "EUC-JP", "UTF-8"), 1);
    EXPECT_STREQ(dst, "あ");
    diag_capture_begin();
    // Three characters need 9 bytes of UTF-8 plus the terminator, more than the 8 in dst, so the
    // call reports 0.
    EXPECT_EQ(drv_iconv("\xA4\xA2\xA4\xA2\xA4\xA2", dst, sizeof dst, "EUC-JP", "UTF-8"), 0);
    EXPECT_EQ(p_drv_iconv("a", "NO-SUCH-SET", "UTF-8"), nullptr);
    EXPECT_EQ(p_drv_iconv("a\xFF", "EUC-JP", "UTF-8"), nullptr);
    std::string said = diag_capture_end();
    EXPECT_NE(said.find("error in iconv_open"), std::string::npos);
}

TEST_F(ScratchHome, TraceFile) {
    // The double slash is part of the path that OneShotLogPath builds, and the comparison is
    // literal.
    std::string path = dir_ + "/.dravik//OneShotLog";
    EXPECT_EQ(OneShotLog("lost"), 0);  // no configuration directory yet
    ASSERT_EQ(mkdir((dir_ + "/.dravik").c_str(), 0750), 0);
    char where[512];
    ASSERT_EQ(OneShotLogPath(where, sizeof where), 1);
    EXPECT_EQ(std::string(where), path);
    EXPECT_EQ(OneShotLog("first"), 1);
    EXPECT_EQ(OneShotLog(" line\n"), 1);  // continues the last line
    // The bytes are written as they are, with no conversion to another character set.
    EXPECT_EQ(OneShotLog("\xBC\xA1\n"), 1);
    EXPECT_EQ(slurp(path), "first line\n\xBC\xA1\n");
    DeleteOneShotLog();
    EXPECT_FALSE(exists(path));
}

// Opening and closing each write a line of their own. LogFileWrite adds a line feed only when the
// text lacks one, so "two\n" does not leave a blank line.
TEST_F(ScratchHome, RunLog) {
    std::string path = dir_ + "/run.log";
    EXPECT_EQ(LogFileOpen((dir_ + "/no/such/dir").c_str()), 0);
    ASSERT_EQ(LogFileOpen(path.c_str()), 1);
    EXPECT_EQ(LogFileWrite("one"), 1);
    EXPECT_EQ(LogFileWrite("two\n"), 1);
    EXPECT_EQ(LogFileClose(), 1);
    EXPECT_EQ(slurp(path), "Dravik run\none\ntwo\nDravik stop\n");
}

// Formats an address the way the allocator's messages show it, in lower-case hex with a 0x prefix,
// so that whole messages can be compared.
std::string hex_address(const void *p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p)));
    return buf;
}

TEST_F(ScratchHome, MemoryDebugAllocator) {
    char log[HOME_BUF_SIZE];
    ASSERT_EQ(MemoryDebugLogPath(log), 1);
    EXPECT_EQ(std::string(log), dir_ + "/MemoryDebug");
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The error log goes to HOME but the dump goes to "./MemoryDebugLog", so the working directory
    // must be the scratch folder before the first dump.
    ASSERT_EQ(chdir(dir_.c_str()), 0);

    // A negative size is refused with null and leaves no record, while a size of 0 below gives a
    // real block that is tracked and later reported as a leak.
    EXPECT_EQ(_xmalloc(-1, 1, "x.cpp"), nullptr);
    void *a = _xmalloc(16, 10, "src/a.cpp");
    void *b = _xmalloc(0, 20, "src/b.cpp");
    void *c = _xmalloc(8, 25, "src\\d.cpp");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(_top->block, c);  // newest first
    EXPECT_STREQ(_top->file, "d.cpp");

    int local = 0;
    diag_capture_begin();
    // The message goes both to the diagnostics and to the log file in HOME. The correct release of
    // a adds nothing to either.
    _xfree(&local, 30, "src/c.cpp");  // not tracked: reported, not released
    _xfree(a, 31, "src/c.cpp");
    std::string said = diag_capture_end();
    const std::string illegal =
        "c.cpp(30) : XFREE : illegal pointer(" + hex_address(&local) + ")\n";
    EXPECT_EQ(said, illegal);
    EXPECT_EQ(slurp(log), illegal);

    diag_capture_begin();
    // Reports the records newest first and numbers them from 1, so c comes before b. The "Save"
    // line is only in the diagnostics, not in the file. Afterwards the list is empty, which is why
    // the test must keep b and c to free them itself.
    _xdump();  // b and c are still tracked
    said = diag_capture_end();
    const std::string leaks =
        "XDUMP : memory leaks detected [start]\n"
        "d.cpp(25) : memory leak(" +
        hex_address(c) +
        ") : memory leaks [1]\n"
        "b.cpp(20) : memory leak(" +
        hex_address(b) +
        ") : memory leaks [2]\n"
        "XDUMP : memory leaks detected [end]\n";
    EXPECT_EQ(said, "XDUMP : Save [./MemoryDebugLog]\n" + leaks);
    EXPECT_EQ(slurp(dir_ + "/MemoryDebugLog"), leaks);
    EXPECT_EQ(_top, nullptr);
    std::free(b);  // the dump releases only its records
    std::free(c);

    diag_capture_begin();
    _xdump();
    said = diag_capture_end();
    EXPECT_EQ(said, "XDUMP : Save [./MemoryDebugLog]\nXDUMP : all memory blocks deallcated\n");
    // The second dump is appended, so the earlier leak report is still in the file.
    EXPECT_EQ(slurp(dir_ + "/MemoryDebugLog"), leaks + "XDUMP : all memory blocks deallcated\n");

    // A dump file that cannot be opened (a folder in its place).
    ASSERT_EQ(std::remove((dir_ + "/MemoryDebugLog").c_str()), 0);
    // A folder of the same name makes the open fail whatever rights the user has, which removing
    // write permission would not do for root.
    ASSERT_EQ(mkdir((dir_ + "/MemoryDebugLog").c_str(), 0750), 0);
    void *d = _xmalloc(4, 40, "e.cpp");
    diag_capture_begin();
    _xdump();
    said = diag_capture_end();
    EXPECT_EQ(said, "XDUMP : Not Open MemoryDebugLog [./MemoryDebugLog]\n");
    EXPECT_EQ(_top->block, d);  // nothing dumped, nothing released
    _xfree(d, 41, "e.cpp");
    EXPECT_EQ(_top, nullptr);

    EXPECT_EQ(DeleteMemoryDebugLog(), 1);
    EXPECT_FALSE(exists(log));
    // Go back to the starting directory, so that later tests do not run from inside the scratch
    // folder.
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
