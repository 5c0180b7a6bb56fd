// Commands handed to the system: split into words, the path as one literal
// argument, no shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/diag.h"
#include "editor/spawn.h"

namespace {

// Holds one entry per command started; each case clears it first, so its size tells whether
// anything was started.
std::vector<std::vector<std::string>> spawned;
// Takes the place of the real start through spawn_hook. It walks argv to its null end and copies
// the words, so they can be compared after spawn_command has returned. The 1 it returns is the
// result the starting rows expect.
int capture(char **argv) {
    std::vector<std::string> v;
    for (char **a = argv; *a != nullptr; a++) v.push_back(*a);
    spawned.push_back(v);
    return 1;
}

TEST(Spawn, ArgumentVectors) {
    struct Case {
        const char *templ;
        const char *path;
        int result;
        std::vector<std::string> argv;  // empty: nothing started
    };
    // The template is split before the path goes in, so blanks, quotes or a %s inside the path
    // stay literal: "/a%s" in "%s.bak" gives "/a%s.bak". An & is dropped even between quotes,
    // which leaves two blanks in "A  B". An unclosed quote starts nothing.
    const Case cases[] = {
        {"lpr %s", "/tmp/plan.ps", 1, {"lpr", "/tmp/plan.ps"}},
        {"lpr %s", "/tmp/my plan.ps", 1, {"lpr", "/tmp/my plan.ps"}},
        {"kterm -e vi %s &", "/tmp/a.nc", 1, {"kterm", "-e", "vi", "/tmp/a.nc"}},
        {"netscape '%s'", "/x/it's; rm -rf ~", 1, {"netscape", "/x/it's; rm -rf ~"}},
        {"lpr %s", "$(reboot)`id`", 1, {"lpr", "$(reboot)`id`"}},
        {"view --file=%s -t \"A & B\"", "/p", 1, {"view", "--file=/p", "-t", "A  B"}},
        {"cp %s %s.bak", "/a%s", 1, {"cp", "/a%s", "/a%s.bak"}},
        {"browser", "/doc/index.html", 1, {"browser"}},
        {"", "/p", 0, {}},
        {"   ", "/p", 0, {}},
        {"lpr '%s", "/p", 0, {}},
    };
    spawn_hook = capture;
    for (const Case &c : cases) {
        spawned.clear();
        diag_capture_begin();
        EXPECT_EQ(spawn_command(c.templ, c.path), c.result) << c.templ;
        diag_capture_end();
        if (c.argv.empty()) {
            EXPECT_TRUE(spawned.empty()) << c.templ;
        } else {
            ASSERT_EQ(spawned.size(), 1u) << c.templ;
            EXPECT_EQ(spawned[0], c.argv) << c.templ;
        }
    }
    // The hook is global, and the next test needs it null to start real processes.
    spawn_hook = nullptr;
}

TEST(Spawn, StartsWithoutAShell) {
    ASSERT_EQ(spawn_hook, nullptr);
    EXPECT_EQ(spawn_command("true %s", "x"), 1);
    diag_capture_begin();
    // A program that cannot be started gives 0 to the caller, and the diagnostic names it.
    EXPECT_EQ(spawn_command("/nonexistent/dravik-tool %s", "x"), 0);
    std::string said = diag_capture_end();
    EXPECT_NE(said.find("/nonexistent/dravik-tool"), std::string::npos) << said;
}

}  // namespace
