// The "Environment Setting" dialog through cmd_env_set: its pages, the
// roads out of it, what reaches the settings and the configuration file,
// and the refused entries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

#include "database/atomic_file.h"
#include "database/config.h"
#include "database/settings.h"
#include "display/view.h"
#include "editor/commands.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

// Fixture of the dialog tests. Each test starts with a configuration file just written from the
// settings in memory and with its bytes in before, so a later comparison shows whether the dialog
// touched the file. The tests script the dialog through run_env and compare settings as Keyed
// snapshots, one taken from memory and one read back from the file.
class EnvSet : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        ASSERT_EQ(ConfigWrite(), 1);  // a file to compare with
        before = file_bytes(config_file());
    }
    void TearDown() override {
        // UnwritableFolderKeepsTheOldFile sets one of these two obstacles. Both are undone here
        // and not in the test, because a failed ASSERT leaves the test body early and the next
        // test must be able to write its file.
        atomic_fail_at = ATOMIC_FAIL_NONE;
        chmod((gui_home() + "/.dravik").c_str(), 0750);
        Drawing::TearDown();
    }
    std::string before;
};

// Runs cmd_env_set with answer inside the dialog; the number of times its
// window was destroyed.
int run_env(const std::function<void(GtkWidget *)> &answer) {
    int destroyed = 0;
    // The script has to be queued before cmd_env_set opens the window. It holds destroyed and
    // answer by reference, so it must run before this function returns; the check for zero answers
    // left shows that it was used up.
    gui_expect_dialog("EnvSetDialog", [&](GtkWidget *d) {
        count_destroy(d, &destroyed);
        answer(d);
    });
    cmd_env_set();
    EXPECT_EQ(gui_answers_left(), 0u);
    return destroyed;
}

// The keyed settings, as the configuration file holds them.
struct Keyed {
    // A snapshot by value: later changes to the global settings do not reach it.
    USER_SET user;
    int Wait, win[5], WinMode, LostCurrent, RealTimeLayerSet;
    float ZoomMag, Splits, Search, Length, FilletRC;
    DIMENSION_SET dim;
    COLOR_SET color;
    LINE_STYLE style[LINE_STYLE_NUM];
};

Keyed keyed() {
    Keyed k{};
    k.user = dravik_user;
    const SYSTEM_SET &s = dravik_system;
    k.Wait = s.Wait;
    // The order is x, y, width, height, mode. Two snapshots compare these five with one memcmp, so
    // the order matters only in that it is the same for both.
    int w[5] = {s.win_x_pos, s.win_y_pos, s.win_width, s.win_height, s.WinMode};
    std::memcpy(k.win, w, sizeof w);
    k.WinMode = s.WinMode;
    k.LostCurrent = s.LostCurrent;
    k.RealTimeLayerSet = s.RealTimeLayerSet;
    k.ZoomMag = s.ZoomMag;
    k.Splits = s.Splits;
    k.Search = s.Search;
    k.Length = s.Length;
    k.FilletRC = s.FilletRC;
    k.dim = dravik_dimension;
    k.dim.Word_space = 0;  // no key
    k.color = dravik_color;
    std::memcpy(k.style, dravik_line_style, sizeof k.style);
    return k;
}

// Texts are compared up to their terminating zero, so leftover bytes behind it do not count, while
// colors and line styles are compared byte for byte. The floats must be exactly equal: a value
// that lost digits on its way through the file fails here. Word_space is not compared.
void expect_same(const Keyed &a, const Keyed &b) {
    EXPECT_STREQ(a.user.UserName, b.user.UserName);
    EXPECT_STREQ(a.user.CompanyName, b.user.CompanyName);
    EXPECT_STREQ(a.user.CadPath, b.user.CadPath);
    EXPECT_STREQ(a.user.NcPath, b.user.NcPath);
    EXPECT_STREQ(a.user.PrintCommand, b.user.PrintCommand);
    EXPECT_STREQ(a.user.EditorCommand, b.user.EditorCommand);
    EXPECT_STREQ(a.user.BrowserCommand, b.user.BrowserCommand);
    EXPECT_EQ(a.Wait, b.Wait);
    EXPECT_EQ(0, std::memcmp(a.win, b.win, sizeof a.win));
    EXPECT_EQ(a.ZoomMag, b.ZoomMag);
    EXPECT_EQ(a.Splits, b.Splits);
    EXPECT_EQ(a.Search, b.Search);
    EXPECT_EQ(a.Length, b.Length);
    EXPECT_EQ(a.FilletRC, b.FilletRC);
    EXPECT_EQ(a.dim.Font_height, b.dim.Font_height);
    EXPECT_EQ(a.dim.Font_space, b.dim.Font_space);
    EXPECT_EQ(a.dim.Font_space_line, b.dim.Font_space_line);
    EXPECT_EQ(a.dim.arrow_length, b.dim.arrow_length);
    EXPECT_EQ(a.dim.arrow_angle, b.dim.arrow_angle);
    EXPECT_STREQ(a.dim.font_file1, b.dim.font_file1);
    EXPECT_STREQ(a.dim.font_file2, b.dim.font_file2);
    EXPECT_EQ(0, std::memcmp(&a.color, &b.color, sizeof a.color));
    EXPECT_EQ(0, std::memcmp(a.style, b.style, sizeof a.style));
}

// The settings that the file gives to a fresh start.
Keyed read_back() {
    Keyed now = keyed();
    // The reading below goes into the same globals that the program uses, so they are copied first
    // and put back at the end.
    SYSTEM_SET sys = dravik_system;
    USER_SET user = dravik_user;
    DIMENSION_SET dim = dravik_dimension;
    COLOR_SET col = dravik_color;
    LINE_STYLE st[LINE_STYLE_NUM];
    std::memcpy(st, dravik_line_style, sizeof st);
    PRINTER_SET pr = printer, kp = keep_printer;
    // Defaults come first: a key absent from the file then shows up as its default, and not as the
    // value that was still in memory.
    dravik_global_init();
    // The drawing list is emptied and not restored, so a test that needs entities must add them
    // after calling read_back.
    cad_list_all_free(&cad_list_info);
    EXPECT_EQ(ConfigRead(), 1);
    // Must be taken before the globals are restored, or it would describe the memory and not the
    // file.
    Keyed got = keyed();
    // Callers write expect_same(read_back(), keyed()), where C++ leaves open which argument is
    // evaluated first. With the globals restored, keyed() gives the same result either way.
    dravik_system = sys;
    dravik_user = user;
    dravik_dimension = dim;
    dravik_color = col;
    std::memcpy(dravik_line_style, st, sizeof st);
    printer = pr;
    keep_printer = kp;
    (void)now;
    return got;
}

TEST_F(EnvSet, PagesShowTheSettings) {
    dravik_system.Search = 2.5f;
    dravik_system.win_width = 800;
    dravik_color.BackColor = 0x0000FF;
    dravik_color.ColorMenu12 = 0xABCDEF;
    dravik_line_style[2].min = 4;
    dravik_dimension.Word_space = 8.125f;
    int destroyed = run_env([](GtkWidget *d) {
        expect_modal(d, "Environment Setting");
        GtkWidget *nb = gui_find(d, "notebook");
        ASSERT_NE(nb, nullptr);
        const char *tabs[] = {"User",      "Path",         "Command", "System",
                              "Dimension", "Syatem Color", "Color",   "Line Style"};
        ASSERT_EQ(gtk_notebook_get_n_pages(GTK_NOTEBOOK(nb)), 8);
        for (int i = 0; i < 8; i++)
            EXPECT_STREQ(gtk_notebook_get_tab_label_text(
                             GTK_NOTEBOOK(nb), gtk_notebook_get_nth_page(GTK_NOTEBOOK(nb), i)),
                         tabs[i]);
        // Numbers appear without trailing zeros, and colors as 0x with six lowercase hex digits,
        // so 0x0000FF keeps its leading zeros.
        EXPECT_EQ(entry_text(d, "Diagram recognition distance"), "2.5");
        EXPECT_EQ(entry_text(d, "Blink Time (ms)"), "100");
        EXPECT_EQ(entry_text(d, "Window width"), "800");
        EXPECT_EQ(entry_text(d, "Word space"), "8.125");
        EXPECT_EQ(entry_text(d, "Background color"), "0x0000ff");
        EXPECT_EQ(entry_text(d, "Color-12"), "0xabcdef");
        EXPECT_EQ(entry_text(d, "2 : DOT Min"), "4");
        EXPECT_EQ(entry_text(d, "Print"), dravik_user.PrintCommand);
        // The count guards the walk itself: if it found only a few entries, the typing before
        // CANCEL would prove little.
        EXPECT_GT(type_into_every_entry(d), 70u);
        gui_click(d, "CANCEL");
    });
    EXPECT_EQ(destroyed, 1);
}

TEST_F(EnvSet, Roads) {
    struct Road {
        const char *how;
        int changed;
    };
    const Road roads[] = {{"OK", 1}, {"CANCEL", 0}, {"close", 0}};
    for (const Road &r : roads) {
        SCOPED_TRACE(r.how);
        // The OK round leaves "new" in memory and in the file, so every round sets the name and
        // writes the file again, and compares with its own old bytes instead of before.
        std::snprintf(dravik_user.UserName, sizeof dravik_user.UserName, "%s", "old");
        ASSERT_EQ(ConfigWrite(), 1);
        const std::string old = file_bytes(config_file());
        std::string how = r.how;
        int destroyed = run_env([how](GtkWidget *d) {
            set_entry(d, "Name", "new");
            set_entry(d, "Zoom coefficient", "3");
            if (how == "close")
                gui_wm_close(d);
            else
                gui_click(d, how.c_str());
        });
        EXPECT_EQ(destroyed, 1);
        EXPECT_STREQ(dravik_user.UserName, r.changed ? "new" : "old");
        EXPECT_EQ(dravik_system.ZoomMag, r.changed ? 3.0f : 1.5f);
        if (r.changed) {
            EXPECT_TRUE(file_bytes(config_file()) != old);
            expect_same(read_back(), keyed());
        } else {
            EXPECT_TRUE(file_bytes(config_file()) == old);
        }
        // OK leaves 3 here. Without the reset the next round would start from 3, and its check for
        // an unchanged 1.5 would fail.
        dravik_system.ZoomMag = 1.5f;
    }
    // The program goes on: another dialog still opens and closes.
    EXPECT_EQ(run_env([](GtkWidget *d) { gui_click(d, "CANCEL"); }), 1);
}

TEST_F(EnvSet, EditedValues) {
    const std::string fifty(50, 'n');
    run_env([&](GtkWidget *d) {
        // Whole-number settings drop the fraction: 150.9 is taken as 150, not rounded to 151.
        set_entry(d, "Blink Time (ms)", "150.9");
        set_entry(d, "Color-01", "0xff0000");
        // Colors may be typed in decimal too: 16711680 is 255 * 65536, the same value as 0xff0000
        // above.
        set_entry(d, "Color-02", "16711680");
        set_entry(d, "Word space", "5");
        // An overlong name is cut, not refused: 39 of the 50 characters stay. Overlong paths are
        // treated differently, see RefusedEntries.
        set_entry(d, "Name", fifty);
        set_entry(d, "Company Name", "line\nbreak");
        set_entry(d, "CAD Data", "/tmp/cad");
        set_entry(d, "Length at the screen side", "250");
        set_entry(d, "Diagram recognition distance", "4");
        gui_click(d, "OK");
    });
    EXPECT_DOUBLE_EQ(DC, 4 / Mag) << "the pick aperture follows at once";
    EXPECT_EQ(dravik_system.Wait, 150);
    EXPECT_EQ(dravik_color.ColorMenu01, 0xFF0000);
    EXPECT_EQ(dravik_color.ColorMenu02, 0xFF0000);
    EXPECT_EQ(dravik_dimension.Word_space, 5.0f);
    EXPECT_EQ(std::string(dravik_user.UserName), fifty.substr(0, 39));
    EXPECT_STREQ(dravik_user.CompanyName, "linebreak");
    EXPECT_STREQ(dravik_user.CadPath, "/tmp/cad");
    EXPECT_EQ(dravik_system.ScreenLength, 250.0);
    const std::string now = file_bytes(config_file());
    EXPECT_NE(now.find("Wait\n  150\n"), std::string::npos);
    // The file holds the key on one line and the value on the next, and a color typed in decimal
    // is still written in hex.
    EXPECT_NE(now.find("ColorMenu02\n0xff0000\n"), std::string::npos);
    // Word space and screen length have no key: a fresh start has the defaults.
    dravik_global_init();
    cad_list_all_free(&cad_list_info);
    EXPECT_EQ(dravik_dimension.Word_space, 8.0f);
    ConfigRead();
    EXPECT_EQ(dravik_dimension.Word_space, 8.0f);
    EXPECT_NE(dravik_system.ScreenLength, 250.0);
    // The result of ConfigRead is not checked above. Wait coming back as 150 shows that the file
    // was read, so the defaults of the other two are not just the effect of a failed read.
    EXPECT_EQ(dravik_system.Wait, 150);
}

TEST_F(EnvSet, OkWithoutEditsKeepsEverything) {
    // A name that is not UTF-8 (EUC-JP) keeps its bytes when left alone.
    std::snprintf(dravik_user.UserName, sizeof dravik_user.UserName, "%s", "\xC0\xA3\xCB\xA1");
    const Keyed k = keyed();
    // Copied into a string because a later setlocale may overwrite the text that the returned
    // pointer refers to.
    const std::string old_locale = std::setlocale(LC_ALL, nullptr);
    std::string first;
    // German writes a decimal comma, so a number formatted or parsed by the locale would turn 1.5
    // into another text or value. Where that locale is not installed, setlocale returns null and
    // only "C" is tested.
    for (const char *loc : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(loc);
        if (std::setlocale(LC_ALL, loc) == nullptr) continue;
        run_env([](GtkWidget *d) { gui_click(d, "OK"); });
        // Restored before the file is read back, so a file written with decimal commas would be
        // read under the usual locale and show up as a difference.
        std::setlocale(LC_ALL, old_locale.c_str());
        expect_same(keyed(), k);
        expect_same(read_back(), k);
        if (first.empty())
            first = file_bytes(config_file());
        else
            EXPECT_TRUE(file_bytes(config_file()) == first);
    }
    std::setlocale(LC_ALL, old_locale.c_str());
}

TEST_F(EnvSet, UnwritableFolderKeepsTheOldFile) {
    const std::string dir = gui_home() + "/.dravik";
    // Root writes into a read-only folder: then the rename is made to fail.
    if (geteuid() == 0)
        atomic_fail_at = ATOMIC_FAIL_RENAME;
    else
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    // OK copies the entries into the settings even though the write then fails, so afterwards
    // memory holds the new name and the file the old one.
    run_env([](GtkWidget *d) {
        set_entry(d, "Name", "unsaved");
        gui_click(d, "OK");
    });
    // Stops the test on an empty list, where back() would be undefined.
    ASSERT_FALSE(msg_records().empty());
    EXPECT_EQ(msg_records().back().title, "Dravik ERROR");
    EXPECT_TRUE(file_bytes(config_file()) == before);
    EXPECT_STREQ(dravik_user.UserName, "unsaved") << "the settings hold until the end";
}

// Each row types a bad text, expects the dialog to stay open with nothing written, then types
// fixed into the same entry and leaves by OK.
TEST_F(EnvSet, RefusedEntries) {
    struct Bad {
        const char *entry;
        std::string text;
        const char *fixed;
    };
    const std::string long_path(256, 'p');
    // Many rows sit just past a limit. -0.5 is refused although cutting the fraction would give
    // the accepted 0, and 2147483647.5 although its whole part fits an int. 1e-50 is above zero as
    // a double but becomes 0 as a float; 1e39 is finite as a double but too large for a float.
    // 0x1000000 and 16777216 are the same number, one above 0xffffff. 4294967296 is 2^32, which
    // would wrap to 0 in 32 bits.
    const Bad bad[] = {
        {"Diagram recognition distance", "", "2"},
        {"Diagram recognition distance", "abc", "2"},
        {"Diagram recognition distance", "0", "2"},
        {"Zoom coefficient", "-1", "1.5"},
        {"Length at the screen side", "0", "100"},
        {"Length at the screen side", "1e-50", "100"},
        {"Blink Time (ms)", "-0.5", "0"},
        {"Blink Time (ms)", "3e9", "100"},
        {"Blink Time (ms)", "2147483647.5", "100"},
        {"Window width", "0", "640"},
        {"Window height", "abc", "480"},
        {"Window mode", "99999999999", "0"},
        {"Text height", "inf", "3"},
        {"Arrow angle", "nan", "10"},
        {"Over length", "1e999", "2"},
        {"Default fillet radius", "1e39", "10"},
        {"Background color", "0x1000000", "0x0"},
        {"Color-03", "-1", "0x0"},
        {"Color-25", "16777216", "0xffffff"},
        {"6 : Font PrinterWidth", "4294967296", "1"},
        {"CAD Data", long_path, "/tmp"},
        {"Print", long_path, "lpr %s"},
        {"Font 2", long_path, "font.cxf"},
    };
    const SYSTEM_SET sys = dravik_system;
    const USER_SET user = dravik_user;
    const DIMENSION_SET dim = dravik_dimension;
    const COLOR_SET col = dravik_color;
    LINE_STYLE st[LINE_STYLE_NUM];
    std::memcpy(st, dravik_line_style, sizeof st);
    for (const Bad &b : bad) {
        int destroyed = run_env([&](GtkWidget *d) {
            expect_refused(d, b.entry, b.text, b.entry);
            EXPECT_TRUE(file_bytes(config_file()) == before) << "nothing written";
            EXPECT_EQ(dravik_system.Search, sys.Search) << "nothing copied back";
            set_entry(d, b.entry, b.fixed);
            gui_click(d, "OK");
        });
        EXPECT_EQ(destroyed, 1) << b.entry;
        // The one message is the refusal; a second would mean that the corrected value was refused
        // as well.
        EXPECT_EQ(msg_records().size(), 1u) << b.entry << ": the corrected value is taken";
        // The accepted correction has changed memory and file. Both go back to the starting
        // values, and before is read anew, so that each row is judged on its own.
        dravik_system = sys;
        dravik_user = user;
        dravik_dimension = dim;
        dravik_color = col;
        std::memcpy(dravik_line_style, st, sizeof st);
        ASSERT_EQ(ConfigWrite(), 1);
        before = file_bytes(config_file());
    }
}

}  // namespace
