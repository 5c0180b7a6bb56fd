// The configuration file: writer layout, key matching of the reader, the
// first start without a file, round trips, write failures and bad input.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "database/charset.h"
#include "database/config.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "tests/database/scratch_home.h"

namespace {

// Stands in for a real display, so that the results do not depend on the machine that runs the
// tests.
void fake_screen(int *width, int *height) {
    *width = 1024;
    *height = 768;
}

// One recorded message box. For the second and third button only their presence is kept, because
// the tests just check that they were not given.
struct MsgBoxCall {
    std::string title, line1, line2, button1;
    bool button2, button3;
};
// Shared by all tests in this file and filled by record_box. SetUp clears it, and a test that
// counts the boxes of a second step clears it again or counts on.
std::vector<MsgBoxCall> boxes;

// Null texts become empty strings, since building a std::string from null is undefined. It returns
// at once, so no test waits for a user.
int record_box(const char *title, const char *line1, const char *line2, const char *button1,
               const char *button2, const char *button3) {
    boxes.push_back({title ? title : "", line1 ? line1 : "", line2 ? line2 : "",
                     button1 ? button1 : "", button2 != nullptr, button3 != nullptr});
    return 1;
}

// A missing file gives an empty string just as an empty one does. Tests that load fixtures
// therefore check for empty text first, or they would compare against nothing.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A line feed ends a line and does not start a new one, so a final line feed adds no empty entry,
// while blank lines in between are kept: "a\n\nb" gives "a", "" and "b". A last line without a
// line feed is returned too, so the result does not show whether one was there.
std::vector<std::string> split_lines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Every setting that has a key, one per line, for comparing whole states.
// Floats are printed with full precision so that any change shows.
std::string dump_settings() {
    std::ostringstream o;
    o.precision(17);
    const USER_SET &u = dravik_user;
    o << "UserName " << u.UserName << "\nCompanyName " << u.CompanyName << "\nCurrentPath "
      << u.CurrentPath << "\nCadPath " << u.CadPath << "\nNcPath " << u.NcPath << "\nPrint "
      << u.PrintCommand << "\nEditor " << u.EditorCommand << "\nBrowser " << u.BrowserCommand
      << "\n";
    const SYSTEM_SET &s = dravik_system;
    o << "Wait " << s.Wait << " LostCurrent " << s.LostCurrent << " RealTimeLayerSet "
      << s.RealTimeLayerSet << " WinMode " << s.WinMode << " pos " << s.win_x_pos << ","
      << s.win_y_pos << " size " << s.win_width << "," << s.win_height << "\nZoomMag " << s.ZoomMag
      << " Splits " << s.Splits << " Search " << s.Search << " Length " << s.Length << " FilletRC "
      << s.FilletRC << "\n";
    const DIMENSION_SET &d = dravik_dimension;
    o << "Draw_Type " << d.Draw_Type << " font_Type " << d.font_Type << " Font_height "
      << d.Font_height << " Font_space " << d.Font_space << " Font_space_line " << d.Font_space_line
      << " arrow " << d.arrow_length << "," << d.arrow_angle << "," << d.arrow_line_extension
      << " assistance " << d.assistance_line_extension << "," << d.assistance_line_space
      << " figure " << d.dimension_figure << "\nfonts " << d.font_file1 << " " << d.font_file2
      << "\ncolours";
    int colours[32];
    // Treats the colour structure as 32 consecutive ints, so this count must change together with
    // the structure.
    std::memcpy(colours, &dravik_color, sizeof colours);
    // Slot 6 is left out here and in set_non_defaults, so a round trip says nothing about it. The
    // switch back to decimal keeps the numbers that follow from being printed in hex.
    for (int i = 0; i < 32; i++)
        if (i != 6) o << " " << std::hex << colours[i] << std::dec;
    o << "\nstyles";
    for (const LINE_STYLE &l : dravik_line_style)
        o << " " << l.style << "/" << l.max << "/" << l.min << "/" << l.DsplayWidth << "/"
          << l.PrinterWidth;
    const DIGITS_SET &g = dravik_digits;
    // The working copies calcu_digits and compa_digits are printed beside the stored digits, so a
    // read that updates only one of the two shows up.
    o << "\ndigits " << g.calcu_digits << " " << g.compa_digits << " " << g.data_digits << " "
      << g.dimension_digits << " " << g.cam_digits << " working " << calcu_digits << " "
      << compa_digits << "\ncam " << dravik_cam.CamCheck << " " << dravik_cam.AbsInc << " "
      << dravik_cam.Modal << " " << dravik_cam.RIJ << " " << dravik_cam.Heel << "\n";
    // Both printer sets are needed, because ConfigWrite copies printer to keep_printer after a
    // successful write.
    for (const PRINTER_SET *p : {&printer, &keep_printer}) {
        o << (p == &printer ? "printer " : "keep ") << p->Paper << " " << p->Orientation
          << " paper " << p->paper_top << "," << p->paper_bottom << "," << p->paper_left << ","
          << p->paper_right << " blank " << p->blank_top << "," << p->blank_bottom << ","
          << p->blank_left << "," << p->blank_right << " scale " << p->scale << " " << p->up_scale
          << "/" << p->low_scale << " view " << p->Draw_View << " waku " << p->WakuLayer << "\n";
    }
    return o.str();
}

// Every keyed setting away from its default (the blanks and the browser
// path are not read back, so they keep their defaults).
void set_non_defaults() {
    USER_SET &u = dravik_user;
    // One name is UTF-8 and the next is raw EUC-JP bytes, so a conversion anywhere on the way to
    // the file or back would show.
    std::strcpy(u.UserName, "Jürgen 図面");
    std::strcpy(u.CompanyName, "\xB9\xA9\xBE\xEC");  // EUC-JP bytes
    std::strcpy(u.CadPath, "/data/cad drawings");
    // The two paths must be equal here, since reading the file back is expected to leave both at
    // the value of CadPath.
    std::strcpy(u.CurrentPath, u.CadPath);
    std::strcpy(u.NcPath, "/data/nc");
    std::strcpy(u.PrintCommand, "lp -d office %s");
    std::strcpy(u.EditorCommand, "xterm -e nano %s");
    std::strcpy(u.BrowserCommand, "firefox %s");
    SYSTEM_SET &s = dravik_system;
    s.Wait = 250;
    s.LostCurrent = 1;
    s.RealTimeLayerSet = 0;
    s.WinMode = 2;
    s.win_x_pos = -5;
    s.win_y_pos = 30;
    s.win_width = 1280;
    s.win_height = 1024;
    // The fractions below are sums of powers of two with at most three decimals, such as 3.125.
    // They survive the trip through decimal text exactly, so the states can be compared without a
    // tolerance.
    s.ZoomMag = 2.25f;
    s.Splits = 12.5f;
    s.Search = 3.125f;
    s.Length = -120.5f;
    s.FilletRC = 0.375f;
    DIMENSION_SET &d = dravik_dimension;
    d.Draw_Type = 1;
    d.font_Type = 3;
    d.Font_height = 5.5f;
    d.Font_space = 1.25f;
    d.Font_space_line = 0.5f;
    d.arrow_length = 4.0f;
    d.arrow_angle = 15.0f;
    d.arrow_line_extension = 6.5f;
    d.assistance_line_extension = 1.0f;
    d.assistance_line_space = 2.0f;
    d.dimension_figure = 2;
    std::strcpy(d.font_file1, "/usr/share/fonts/a.dvf");
    std::strcpy(d.font_file2, "b.cxf");
    int colours[32];
    std::memcpy(colours, &dravik_color, sizeof colours);
    // Each slot gets its own multiple: 0x010203 for i = 0 up to 0x204060 for i = 31. Two colours
    // swapped between their keys therefore show.
    for (int i = 0; i < 32; i++)
        if (i != 6) colours[i] = 0x010203 * (i + 1) & 0xFFFFFF;
    std::memcpy(&dravik_color, colours, sizeof colours);
    // The style runs 4, 3, 2, 1 and starts over, while the other values grow with i. For i = 5 the
    // row is 3, 25, 8, 7, 10, so neither a shifted row nor a shifted column can pass.
    for (int i = 0; i < LINE_STYLE_NUM; i++)
        dravik_line_style[i] = {4 - i % 4, 20 + i, 3 + i, 2 + i, 5 + i};
    dravik_digits = {6, 2, 5, 1, 4};
    // The working copies have to agree with the first two digits above, because reading the file
    // sets both.
    calcu_digits = 6;
    compa_digits = 2;
    dravik_cam = {1, 0, 2, 3, 4};  // distinct, so a swapped key shows
    PRINTER_SET &p = printer;
    p.Paper = 0x803;
    p.Orientation = 1;
    p.paper_top = 420.0;
    p.paper_bottom = 12.5;
    p.paper_left = -3.25;
    p.paper_right = 297.125;
    p.up_scale = 3.0f;
    p.low_scale = 2.5f;
    p.Draw_View = 0;
    p.WakuLayer = 17;
}

class Config : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("/tmp/dravik_config_XXXXXX"));
        home_ = scratch_.path();
        hooks_reset();
        screen_size_hook = fake_screen;
        msgbox_hook = record_box;
        boxes.clear();
        dravik_global_init();
        dir_ = home_ + "/.dravik";
        file_ = dir_ + "/dravikrc";
    }
    void TearDown() override {
        // Frees the start-up drawing that dravik_global_init put into the list.
        cad_list_all_free(&cad_list_info);
        hooks_reset();
        std::error_code ec = scratch_.leave();
        EXPECT_FALSE(ec) << ec.message();
    }
    // Fails when the directory is already there, so callers that may run twice test for it first.
    void make_dir() { ASSERT_EQ(mkdir(dir_.c_str(), 0750), 0); }
    // Writes a configuration file and reads it over the defaults.
    int read_text(const std::string &text) {
        // Reads over whatever the settings hold at that moment. A test that needs the defaults
        // calls dravik_global_init before this. The result is that of ConfigRead: 1 when an EOF
        // line was met, otherwise 0.
        if (access(dir_.c_str(), F_OK) != 0) make_dir();
        write_file(file_, text);
        return ConfigRead();
    }
    std::vector<std::string> dir_entries() {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code passed in, a missing directory gives an empty list instead of an
        // exception. The list is used to find temporary files that a write left behind.
        for (const auto &e : std::filesystem::directory_iterator(dir_, ec))
            names.push_back(e.path().filename().string());
        return names;
    }
    TempHome scratch_;
    std::string home_, dir_, file_;
};

TEST_F(Config, PathOfTheConfigurationDirectory) {
    char buf[CONFIG_PATH_SIZE];
    ASSERT_EQ(GetConfigPath(buf), 1);
    EXPECT_EQ(std::string(buf), dir_);

    // A home whose configuration path would not fit is refused, not cut.
    std::string long_home = "/" + std::string(250, 'h');
    setenv("HOME", long_home.c_str(), 1);
    // The stale text shows that a refusal also empties the buffer.
    std::strcpy(buf, "stale");
    EXPECT_EQ(GetConfigPath(buf), 0);
    EXPECT_STREQ(buf, "");
}

// The writer's layout under any locale: the header block, then (from line
// 19) the groups byte for byte as in the golden file.
TEST_F(Config, WriteDefaultsMatchesGolden) {
    const std::string golden_path = std::string(DRAVIK_TEST_DATA) + "/config_defaults.golden";
    std::string golden = read_file(golden_path);
    ASSERT_FALSE(golden.empty()) << golden_path;
    // The golden file holds the marker @HOME@, six characters long, wherever the writer puts the
    // home directory, because the scratch folder's name changes from run to run.
    for (std::size_t at; (at = golden.find("@HOME@")) != std::string::npos;)
        golden.replace(at, 6, home_);

    for (const char *loc : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(loc);
        // German writes a decimal comma, so a writer that formats numbers by the locale would
        // differ from the golden file. A locale that is not installed is skipped, not failed.
        if (std::setlocale(LC_ALL, loc) == nullptr) {
            std::printf("locale %s not available, skipped\n", loc);
            continue;
        }
        make_dir();
        ASSERT_EQ(ConfigWrite(), 1);
        std::setlocale(LC_ALL, "C");
        std::vector<std::string> lines = split_lines(read_file(file_));
        ASSERT_GT(lines.size(), 18u);
        // The header has 16 lines, all comments. None may hold "EOF", because the reader stops at
        // that text even inside a longer line or a comment.
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(lines[i].substr(0, 1), "#") << "line " << i + 1;
            EXPECT_EQ(lines[i].find("EOF"), std::string::npos) << "line " << i + 1;
        }
        EXPECT_EQ(lines[16], "");
        EXPECT_EQ(lines[17], "");
        std::string body;
        for (std::size_t i = 18; i < lines.size(); i++) body += lines[i] + "\n";
        EXPECT_EQ(body, golden);
        // No key of the file appears in the header block.
        for (std::size_t i = 18; i < lines.size(); i++) {
            const std::string &key = lines[i];
            // Skips blank lines, comments, indented values and colours, which leaves the keys and
            // any unindented text values. The reader finds a key anywhere in a line, so a header
            // line that held one would make it take the next line as the value.
            if (key.empty() || key[0] == '#' || key[0] == ' ' || key.compare(0, 2, "0x") == 0)
                continue;
            for (int h = 0; h < 16; h++)
                EXPECT_EQ(lines[h].find(key), std::string::npos) << key << " in line " << h + 1;
        }
        EXPECT_TRUE(boxes.empty());
        // The next locale starts with make_dir again, which needs the directory gone.
        std::filesystem::remove_all(dir_);
    }
}

TEST_F(Config, ReadFollowsKeyMatchingRules) {
    // Both blanks start at values of their own so that the two outcomes can be told apart:
    // blank_bottom must change to the 0.0 from the file, while blank_top must keep its 3.0.
    printer.blank_bottom = 4.0;
    printer.blank_top = 3.0;
    make_dir();
    const std::string fixture = read_file(std::string(DRAVIK_TEST_DATA) + "/config_keys.rc");
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(read_text(fixture), 1);  // ended by the comment holding "EOF"

    EXPECT_STREQ(dravik_user.UserName, "Ann Example");
    EXPECT_STREQ(dravik_user.CompanyName, "ACME");
    EXPECT_STREQ(dravik_user.BrowserPath, "netscape");
    EXPECT_EQ(dravik_system.Wait, 250);
    EXPECT_FLOAT_EQ(dravik_system.Splits, 15.0f);  // "Splits" was the PassWord value
    EXPECT_FLOAT_EQ(dravik_dimension.Font_space_line, 0.75f);
    EXPECT_FLOAT_EQ(dravik_dimension.Font_space, 1.5f);
    EXPECT_FLOAT_EQ(dravik_system.Search, 4.0f);  // "Search" is tested before "Length"
    EXPECT_FLOAT_EQ(dravik_system.Length, 100.0f);
    EXPECT_EQ(dravik_dimension.Draw_Type, 1);
    EXPECT_EQ(dravik_line_style[3].max, 12);
    EXPECT_EQ(dravik_line_style[3].min, 1);
    // The key sets the stored digits and the working copy at once; both must follow.
    EXPECT_EQ(dravik_digits.calcu_digits, 6);
    EXPECT_EQ(calcu_digits, 6);
    EXPECT_EQ(compa_digits, 3);
    EXPECT_EQ(dravik_color.FirstCenterLine, 0x00ff80);
    EXPECT_EQ(printer.blank_top, 3.0);  // "brank_top" is not read back
    EXPECT_EQ(printer.blank_bottom, 0.0);
    EXPECT_EQ(printer.Paper, 3);
    EXPECT_EQ(printer.paper_top, 420.5);
    EXPECT_EQ(dravik_cam.Heel, 0);  // after the end
    // keep_printer takes what was read, so a later write keeps it.
    EXPECT_EQ(keep_printer.Paper, 3);
    EXPECT_EQ(keep_printer.paper_top, 420.5);

    // The start-up drawing was made before: the axes stay at 50.
    const CAD *axis = static_cast<const CAD *>(cad_list_info.head->data);
    // The file has just set Length to 100, yet the axis still ends at the default of 50, so
    // reading does not rebuild the drawing.
    EXPECT_EQ(axis->SY, 50.0);
    EXPECT_EQ(axis->Color, 0xFFFFFF);
}

// The result is 1 only when an EOF line was met. Without it the result is 0, but the values read
// up to then stay in force, so 0 does not mean that nothing was read.
TEST_F(Config, ReadEndsAndLineCases) {
    const std::string huge(70000, 'x');
    struct Case {
        const char *name;
        std::string text;
        int result;
        int wait;          // expected Wait
        float length;      // expected Length
        const char *user;  // expected UserName
    };
    // In the over-long key line the text ends in "Wait", yet the 6 after it must not be taken;
    // only the second "Wait" counts and gives 11. Text that is no number reads as 0, whereas
    // numbers outside the range are ignored: 99999999999 exceeds a 32-bit int and 1e300 a float,
    // so Wait stays at 100 and Length at 50.
    const Case cases[] = {
        {"value line at the end of the file", "Wait\n  7\nLength\n", 0, 7, 50.0f, "Your Name"},
        {"last line without line feed", "Length\n  12", 0, 100, 12.0f, "Your Name"},
        {"text cut in the middle", "Wait\n  8\nUserName\nAl", 0, 8, 50.0f, "Al"},
        {"no EOF", "Wait\n  9\n", 0, 9, 50.0f, "Your Name"},
        {"EOF inside a line", "Wait\n  3\nxxEOFxx\nLength\n  2\n", 1, 3, 50.0f, "Your Name"},
        {"CR LF lines", "Wait\r\n  4\r\nUserName\r\nBea\r\nEOF\r\n", 1, 4, 50.0f, "Bea"},
        {"over-long value is passed over", "UserName\n" + huge + "\nWait\n  5\nEOF\n", 1, 5, 50.0f,
         "Your Name"},
        {"over-long key line is passed over", huge + "Wait\n  6\nWait\n  11\nEOF\n", 1, 11, 50.0f,
         "Your Name"},
        {"not a number reads 0", "Wait\n  abc\nLength\n  x\nEOF\n", 1, 0, 0.0f, "Your Name"},
        {"non-finite and out of range are not taken",
         "Length\n  nan\nWait\n  99999999999\nLength\n  1e300\nLength\n  inf\nEOF\n", 1, 100, 50.0f,
         "Your Name"},
        {"plus sign and exponent", "Length\n  +2.5e1\nEOF\n", 1, 100, 25.0f, "Your Name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults for every case, since a read changes only the settings it finds and
        // values of the case before would remain.
        dravik_global_init();
        EXPECT_EQ(read_text(c.text), c.result);
        EXPECT_EQ(dravik_system.Wait, c.wait);
        EXPECT_FLOAT_EQ(dravik_system.Length, c.length);
        EXPECT_STREQ(dravik_user.UserName, c.user);
    }
}

TEST_F(Config, NumbersIgnoreLocale) {
    // A reader that follows the locale would stop at the point, because German uses a comma, and
    // would read 12.5 as 12 and 0.250000 as 0.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8";
    int r = read_text("Length\n  12.5\nup_scale\n  0.250000\nEOF\n");
    // The locale is put back before the checks, so a failed check cannot leave it changed for
    // later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(r, 1);
    EXPECT_FLOAT_EQ(dravik_system.Length, 12.5f);
    EXPECT_FLOAT_EQ(printer.up_scale, 0.25f);
}

TEST_F(Config, FirstStartCreatesTheFile) {
    const std::string defaults = dump_settings();
    // Returns 0 because there was nothing to read, although it makes the directory and a file with
    // the defaults on the way. The user is told once.
    EXPECT_EQ(ConfigRead(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Dravik ERROR");
    EXPECT_EQ(boxes[0].line1, "An initial setting file wasn't found out.");
    EXPECT_EQ(boxes[0].line2, "Set environment immediately after start-up.");
    EXPECT_EQ(boxes[0].button1, "OK");
    EXPECT_FALSE(boxes[0].button2);
    EXPECT_FALSE(boxes[0].button3);

    struct stat st;
    ASSERT_EQ(stat(dir_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask can only be read by setting it, so it is set to 0 and put back at once. The
    // directory is made with 0750 less the mask: a mask of 022 leaves 0750, and 077 leaves 0700.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0750u & ~mask);
    ASSERT_EQ(stat(file_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The single entry also shows that no temporary file was left behind.
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"dravikrc"});
    EXPECT_EQ(dump_settings(), defaults);

    // Second start: the file is read back and every setting is the default,
    // the dimension heading is the EUC-JP text.
    boxes.clear();
    dravik_global_init();
    // The result is now 1, so the file made at the first start is complete up to its EOF line.
    EXPECT_EQ(ConfigRead(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dump_settings(), defaults);
    EXPECT_NE(read_file(file_).find("\n# \xC0\xA3\xCB\xA1\xC0\xDF\xC4\xEA\n"), std::string::npos);
}

TEST_F(Config, FirstStartWhenTheFileCannotBeMade) {
    // The home directory is a plain file: no directory can be made below it.
    std::string plain = home_ + "/plain";
    // A plain file in place of the home directory makes the creation fail for every user, root
    // included.
    write_file(plain, "x");
    setenv("HOME", plain.c_str(), 1);
    diag_capture_begin();
    int r = ConfigRead();
    std::string said = diag_capture_end();
    EXPECT_EQ(r, 0);
    // First comes the notice that the file is missing, then the one that it could not be made. The
    // full path appears only in the diagnostics.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].line1, "An initial setting file wasn't found out.");
    EXPECT_EQ(boxes[1].title, "Dravik ERROR");
    EXPECT_EQ(boxes[1].line1, "初期設定ファイルを");
    EXPECT_EQ(boxes[1].line2, "作成できませんでした。");
    EXPECT_EQ(boxes[1].button1, "OK");
    EXPECT_EQ(said, "The initial setting file [" + plain +
                        "/.dravik/dravikrc] It wasn't possible to create.\n");
}

TEST_F(Config, RoundTripOfEveryGroup) {
    for (const char *loc : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(loc);
        if (std::setlocale(LC_ALL, loc) == nullptr) {
            std::printf("locale %s not available, skipped\n", loc);
            continue;
        }
        dravik_global_init();
        set_non_defaults();
        // The writer takes the printer group from keep_printer, not from printer. Without this
        // line the file would hold the default printer and the comparison below would fail.
        keep_printer = printer;  // as the print dialog's "Save & End" does
        const std::string written = dump_settings();
        if (access(dir_.c_str(), F_OK) != 0) make_dir();
        ASSERT_EQ(ConfigWrite(), 1);
        const std::string bytes = read_file(file_);

        // The defaults are restored first, so every value that matches afterwards must have come
        // from the file.
        dravik_global_init();
        EXPECT_EQ(ConfigRead(), 1);
        EXPECT_EQ(dump_settings(), written);
        // Written again, the file is byte-identical.
        ASSERT_EQ(ConfigWrite(), 1);
        // Equal bytes show that reading and writing lose nothing, so the file does not drift when
        // it is saved again and again.
        EXPECT_EQ(read_file(file_), bytes);
        std::setlocale(LC_ALL, "C");
    }
}

// Names are written only up to their first line break. Written whole, the second line of the user
// name would be an EOF line and end the reading early. Wait is set to 42, away from its default of
// 100, to show that the reading went on past the names.
TEST_F(Config, TextWithLineBreakStaysOneLine) {
    make_dir();
    std::strcpy(dravik_user.UserName, "Ann\nEOF\nWait");
    std::strcpy(dravik_user.CompanyName, "Firm\r\nLength");
    dravik_system.Wait = 42;
    ASSERT_EQ(ConfigWrite(), 1);
    dravik_global_init();
    EXPECT_EQ(ConfigRead(), 1);
    EXPECT_STREQ(dravik_user.UserName, "Ann");
    EXPECT_STREQ(dravik_user.CompanyName, "Firm");
    EXPECT_EQ(dravik_system.Wait, 42);
}

// A write stores keep_printer and only then copies printer into it, so a change to printer reaches
// the file one write late. The first file holds 2049 (0x801, the default) and the second 2050
// (0x802).
TEST_F(Config, WriteTakesKeepPrinterThenPrinter) {
    make_dir();
    printer.Paper = 0x802;
    ASSERT_EQ(ConfigWrite(), 1);
    EXPECT_NE(read_file(file_).find("Paper\n  2049\n"), std::string::npos);
    EXPECT_EQ(keep_printer.Paper, 0x802);
    ASSERT_EQ(ConfigWrite(), 1);
    EXPECT_NE(read_file(file_).find("Paper\n  2050\n"), std::string::npos);
}

TEST_F(Config, FailedWriteKeepsTheOldFile) {
    // Without the directory nothing can be written.
    EXPECT_EQ(ConfigWrite(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Dravik ERROR");
    EXPECT_EQ(boxes[0].line1, "初期設定ファイルを");
    EXPECT_EQ(boxes[0].line2, "作成できませんでした。");
    EXPECT_EQ(boxes[0].button1, "OK");

    // A write cut short by the file size limit leaves the old file, its
    // mode and keep_printer as they were, and no temporary file behind.
    make_dir();
    write_file(file_, "old settings\nEOF\n");
    // A mode unlike the usual one, so that a replacement file which does not take over the old
    // mode is noticed.
    ASSERT_EQ(chmod(file_.c_str(), 0600), 0);
    // Differs from keep_printer, so a copy made before the write had succeeded would show.
    printer.Paper = 0x805;
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    // 1000 bytes is less than the writer needs, so the write fails partway. Only the soft limit is
    // lowered, since an unprivileged process could not raise the hard limit again.
    small.rlim_cur = 1000;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error that ConfigWrite can handle.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int r = ConfigWrite();
    // The limit and the handler are restored before any check, so that the test's own output is
    // not cut by the limit.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(r, 0);
    // One box from the attempt without a directory and one from this failure.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(read_file(file_), "old settings\nEOF\n");
    EXPECT_EQ(keep_printer.Paper, 0x801);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"dravikrc"});

    // A good write replaces it and keeps its mode.
    ASSERT_EQ(ConfigWrite(), 1);
    struct stat st;
    ASSERT_EQ(stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"dravikrc"});
}

TEST_F(Config, LongValuesAreBounded) {
    // 300 bytes of text: cut to the field at a character boundary.
    std::string name = "a";
    // The name has 301 bytes, while the field takes 63 and a terminator. The a and 20 characters
    // make 61 bytes and one more would make 64, so the cut falls at 61. The ASCII company name
    // fills all 63.
    for (int i = 0; i < 100; i++) name += "図";  // three bytes each
    std::string user_company = "UserName\n" + name + "\nCompanyName\n" + std::string(300, 'c');
    // A path that does not fit is refused and reported; the default stays.
    std::string long_path = "/" + std::string(299, 'p');
    diag_capture_begin();
    int r = read_text(user_company + "\nCadPath\n" + long_path + "\nfont_file1\n" + long_path +
                      "\nNcPath\n/ok\nEOF\n");
    std::string said = diag_capture_end();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(std::string(dravik_user.UserName), name.substr(0, 61));
    EXPECT_EQ(std::string(dravik_user.CompanyName), std::string(63, 'c'));
    // The refused path leaves the default, which is the home directory. NcPath comes after both
    // refused paths and is still read, so a refusal does not stop the reading.
    EXPECT_EQ(std::string(dravik_user.CadPath), home_);
    EXPECT_EQ(std::string(dravik_user.CurrentPath), home_);
    EXPECT_STREQ(dravik_dimension.font_file1, "normal.cxf");
    EXPECT_STREQ(dravik_user.NcPath, "/ok");
    // The message must name the key, so the user can tell which path was refused.
    EXPECT_NE(said.find("CadPath"), std::string::npos) << said;
    EXPECT_NE(said.find("font_file1"), std::string::npos) << said;
}

TEST_F(Config, LongHomeReadsNothing) {
    std::string long_home = home_ + "/" + std::string(290, 'h');
    setenv("HOME", long_home.c_str(), 1);
    // Run again because the default paths depend on HOME, which has just changed.
    dravik_global_init();
    const std::string defaults = dump_settings();
    diag_capture_begin();
    EXPECT_EQ(ConfigRead(), 0);
    diag_capture_end();
    EXPECT_EQ(ConfigWrite(), 0);
    EXPECT_EQ(dump_settings(), defaults);
    // Looks in the first scratch home: neither call may have fallen back to another directory and
    // made a file there.
    EXPECT_EQ(dir_entries().size(), 0u);
}

TEST_F(Config, GarbageKeepsDefaults) {
    const std::string defaults = dump_settings();
    // 10,000 lines of bytes without letters (so no key can occur), some of
    // them longer than any line the reader takes.
    std::mt19937 rng(12345);
    // Digits and signs but no letters, so neither a key nor EOF can come up by chance. The line
    // feed is missing on purpose, as the loop below adds it and so controls the line lengths.
    const std::string alphabet = " \t\r0123456789.,;:-+#!\"'()[]{}/\\|~^_@$%&*=<>?\x01\x7f";
    std::string text;
    for (int i = 0; i < 10000; i++) {
        int len = i % 1000 == 999 ? 70000 : static_cast<int>(rng() % 120);
        for (int k = 0; k < len; k++) {
            // About one byte in four lies between 0x80 and 0xFF, which covers stray lead bytes of
            // the double-byte sets.
            if (rng() % 4 == 0)
                text += static_cast<char>(0x80 + rng() % 128);
            else
                text += alphabet[rng() % alphabet.size()];
        }
        text += '\n';
    }
    // The result is 0 because no EOF line is met, and not one setting may have moved.
    EXPECT_EQ(read_text(text), 0);
    EXPECT_EQ(dump_settings(), defaults);
}

}  // namespace
