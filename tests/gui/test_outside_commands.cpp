// Print, Help and New: the argument vectors they hand to the system, the
// echo, the help language and the boxes of a missing page or browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/spawn.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/file_answer.h"

namespace {

// Each start that capture intercepts adds one argument vector here, so the size tells how often a
// command tried to start something.
std::vector<std::vector<std::string>> spawned;
int spawn_result = 1;
// Stands in for the real start through spawn_hook. The words are copied because the argv array
// belongs to the caller. The return value is spawn_result, and a case sets that to 0 to play a
// program that cannot start.
int capture(char **argv) {
    std::vector<std::string> v;
    for (char **a = argv; *a != nullptr; a++) v.push_back(*a);
    spawned.push_back(v);
    return spawn_result;
}

// Adds to the drawing fixture a recorded start, scripted message boxes and a saved environment.
// The base is set up first and torn down last. Hooks, the help folder and the two language
// variables are process-wide, so TearDown puts them back for the tests that follow.
class Outside : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        spawned.clear();
        spawn_result = 1;
        spawn_hook = capture;
        boxes_seen().clear();
        box_answers().clear();
        msgbox_hook = scripted_msgbox;
        keep_help = help_folder;
        const char *l = std::getenv("LANGUAGE");
        const char *g = std::getenv("LANG");
        // An unset variable and an empty one are different states that the string alone cannot
        // tell apart, so a flag records whether the variable existed.
        had_language = l != nullptr;
        had_lang = g != nullptr;
        // Copied, because a later setenv or unsetenv may invalidate the pointer that getenv
        // returned.
        if (l != nullptr) language = l;
        if (g != nullptr) lang = g;
    }
    void TearDown() override {
        spawn_hook = nullptr;
        help_folder = keep_help;
        restore("LANGUAGE", had_language, language);
        restore("LANG", had_lang, lang);
        // Leftover answers are counted first and cleared afterwards; the other way round the check
        // would always pass.
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        Drawing::TearDown();
    }
    static void restore(const char *name, bool had, const std::string &v) {
        if (had)
            setenv(name, v.c_str(), 1);
        else
            unsetenv(name);
    }
    std::string keep_help, language, lang;
    bool had_language = false, had_lang = false;
};

// A null value removes the variable, while "" sets it to an empty text. HelpLanguage needs both.
void set_env(const char *name, const char *value) {
    if (value == nullptr)
        unsetenv(name);
    else
        setenv(name, value, 1);
}

// The path with a blank, ";", "$(...)", a quote and "&" stays one argument
// wherever the template puts it; a template without "%s" gets no path.
TEST_F(Outside, PrintHandsThePathAsOneArgument) {
    const std::string name = "my plan; $(id) it's & co.ps";
    const std::string path = gui_home() + "/" + name;
    add_line(0, 0, 10, 10);
    struct Case {
        // argv is what must reach the system, word by word. echo is the line printed for the user,
        // and an empty one means that the case does not check it. In the first echo the quote of
        // it's becomes '\'' because the whole path is wrapped in single quotes. The trailing "&"
        // of the second template is not handed on as an argument.
        const char *templ;
        std::vector<std::string> argv;
        std::string echo;
    };
    const Case cases[] = {
        {"lpr %s", {"lpr", path}, "lpr '" + gui_home() + "/my plan; $(id) it'\\''s & co.ps'"},
        {"lpr -P office %s &", {"lpr", "-P", "office", path}, ""},
        {"lpr --file=%s", {"lpr", "--file=" + path}, ""},
        {"lpr", {"lpr"}, "lpr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ);
        std::snprintf(dravik_user.PrintCommand, sizeof dravik_user.PrintCommand, "%s", c.templ);
        // The same path is used in each round, so the old file is removed first. Otherwise the
        // access check below could find the file of the round before.
        std::remove(path.c_str());
        spawned.clear();
        answer_file(path);
        diag_capture_begin();
        EXPECT_EQ(cmd_print(), 1);
        std::string said = diag_capture_end();
        EXPECT_EQ(access(path.c_str(), F_OK), 0);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0], c.argv);
        if (!c.echo.empty()) {
            EXPECT_NE(said.find(c.echo + "\n"), std::string::npos) << said;
        }
    }
}

// The print command runs only when the PostScript file was written.
TEST_F(Outside, NoPrintWithoutAFile) {
    std::snprintf(dravik_user.PrintCommand, sizeof dravik_user.PrintCommand, "%s", "lpr %s");
    std::string proposed;
    // The name ends in .txt instead of .ps, and the command gives up without printing. The second
    // argument receives the name that the selection proposed.
    answer_file(gui_home() + "/plan.txt", &proposed);
    EXPECT_EQ(cmd_print(), 0);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(proposed, "NoName.ps");
    // A cancelled selection has to end the same way: result 0 and nothing started.
    cancel_file();
    EXPECT_EQ(cmd_print(), 0);
    EXPECT_TRUE(spawned.empty());
}

TEST_F(Outside, HelpLanguage) {
    struct Case {
        const char *language, *lang, *want;
    };
    // A language with an ending is cut down, "de_DE.UTF-8" to "de". LANGUAGE wins over LANG when
    // it is not empty, even when its value is of no use: "fr" with "de_DE" gives "ja". A list is
    // not searched, so "de:ja" gives "ja", which is also the result when nothing is set.
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", "de"}, {"de", "ja_JP.eucJP", "de"}, {"de:ja", nullptr, "ja"},
        {nullptr, "ja_JP", "ja"},       {nullptr, nullptr, "ja"},    {"", "de_AT", "de"},
        {"fr", "de_DE", "ja"},
    };
    for (const Case &c : cases) {
        set_env("LANGUAGE", c.language);
        set_env("LANG", c.lang);
        EXPECT_STREQ(help_language(), c.want)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(Outside, HelpOpensThePageInTheBrowser) {
    // The blank in the folder name shows that the page stays one argument, and it forces quotes in
    // the echo.
    help_folder = gui_home() + "/doc dir";
    g_mkdir_with_parents((help_folder + "/de").c_str(), 0755);
    const std::string page = help_folder + "/de/index.html";
    std::ofstream(page) << "<html></html>";
    set_env("LANGUAGE", "de");
    struct Case {
        const char *templ;
        std::vector<std::string> argv;
    };
    // Unlike the print command, a browser template without "%s" gets the page added as its last
    // argument. Quotes around "%s" are removed, and a final "&" is dropped.
    const Case cases[] = {
        {"netscape %s", {"netscape", page}},
        {"firefox --new-window", {"firefox", "--new-window", page}},
        {"browse '%s' &", {"browse", page}},
    };
    for (const Case &c : cases) {
        std::snprintf(dravik_user.BrowserCommand, sizeof dravik_user.BrowserCommand, "%s", c.templ);
        spawned.clear();
        diag_capture_begin();
        EXPECT_EQ(cmd_help(), 1);
        std::string said = diag_capture_end();
        ASSERT_EQ(spawned.size(), 1u) << c.templ;
        EXPECT_EQ(spawned[0], c.argv);
        EXPECT_TRUE(boxes_seen().empty());
        // Only the vectors of a program and the page have their echo checked, since the expected
        // text is built from exactly these two words.
        if (c.argv.size() == 2) {
            EXPECT_NE(said.find(c.argv[0] + " '" + page + "'\n"), std::string::npos) << said;
        }
    }

    // The browser cannot start.
    spawn_result = 0;
    // The page still exists here, so the failure can only come from the start, and the user is
    // told in one box.
    EXPECT_EQ(cmd_help(), 0);
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].line1, "Can't Open Browser.");
    EXPECT_EQ(boxes_seen()[0].line2, "The path setting will be how.");

    // No page in the language's folder.
    boxes_seen().clear();
    spawned.clear();
    // Only the German page was written, so the Japanese one is missing. The empty spawned list
    // shows that the page is looked for before any browser is started.
    set_env("LANGUAGE", "ja");
    EXPECT_EQ(cmd_help(), 0);
    EXPECT_TRUE(spawned.empty());
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].title, "Dravik");
    EXPECT_EQ(boxes_seen()[0].line1, "Can't Find Help File.");
    EXPECT_EQ(boxes_seen()[0].line2, help_folder + "/ja/index.html");
}

// New starts the running executable itself, without arguments.
TEST_F(Outside, NewStartsTheRunningProgram) {
    // Gives a newly allocated text, or null on failure; g_free below releases it.
    gchar *self = g_file_read_link("/proc/self/exe", nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(dravik_executable, self);
    EXPECT_EQ(cmd_New(), 1);
    ASSERT_EQ(spawned.size(), 1u);
    // A vector with the path alone: the new program does not get the current drawing passed to it.
    EXPECT_EQ(spawned[0], std::vector<std::string>{self});
    g_free(self);
}

// Needs no GUI, hence a plain TEST. Words made of letters, digits and signs such as / . - = + @ ,
// : % stay bare. A blank, ";", "$", "&" or a quote puts the word in single quotes, and an empty
// word becomes '' so that it remains visible.
TEST(CommandEcho, QuotesWhatIsNotAPlainWord) {
    struct Case {
        std::vector<const char *> argv;
        const char *echo;
    };
    const Case cases[] = {
        {{"lpr", "/tmp/plan.ps"}, "lpr /tmp/plan.ps"},
        {{"lpr", "/tmp/my plan.ps"}, "lpr '/tmp/my plan.ps'"},
        {{"a", "x;y", "$(id)", "it's", "&", ""}, "a 'x;y' '$(id)' 'it'\\''s' '&' ''"},
        {{"view", "--file=/p", "-t", "a+b@c,d:e%f"}, "view --file=/p -t a+b@c,d:e%f"},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv;
        for (const char *a : c.argv) argv.push_back(const_cast<char *>(a));
        // The vector ends with a null pointer, which is how command_echo finds its end.
        argv.push_back(nullptr);
        EXPECT_EQ(command_echo(argv.data()), c.echo);
    }
}

}  // namespace
