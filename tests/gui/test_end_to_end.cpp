// The whole road as a user meets it: first start in a folder laid out as an
// install (./font the shipped font folder, the print command on the PATH),
// drawing through the toolbar and the input boxes, the file round trips, the
// print to PostScript, and the close question. Internals are only read. A
// failed step leaves a screenshot in artifacts/end_to_end/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "editor/commands.h"
#include "editor/main_window.h"
#include "editor/toolbar/toolbar.h"
#include "tests/gui/file_answer.h"
#include "tests/gui/gui_harness.h"

namespace {

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

// The toolbar button with this tooltip, below root.
GtkWidget *find_tool(GtkWidget *root, const char *name) {
    if (GTK_IS_TOOL_BUTTON(root)) {
        gchar *tip = gtk_widget_get_tooltip_text(root);
        bool same = tip != nullptr && std::string(tip) == name;
        g_free(tip);
        if (same) return root;
    }
    if (!GTK_IS_CONTAINER(root)) return nullptr;
    GList *kids = gtk_container_get_children(GTK_CONTAINER(root));
    GtkWidget *found = nullptr;
    for (GList *k = kids; k != nullptr && found == nullptr; k = k->next)
        found = find_tool(GTK_WIDGET(k->data), name);
    g_list_free(kids);
    return found;
}

// A press of a toolbar button; its dialogs are answered by what is queued.
void press(const char *name) {
    GtkWidget *b = find_tool(MainWindow, name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(gtk_widget_get_sensitive(b)) << name;
    g_signal_emit_by_name(b, "clicked");
    gui_pump(50);
}

void answer_text(const std::string &text, const char *button = "OK") {
    gui_expect_dialog("InputBox", [text, button](GtkWidget *d) {
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), text.c_str());
        gui_click(d, button);
    });
}

void answer_box(const char *button) {
    gui_expect_dialog("MsgBox", [button](GtkWidget *d) { gui_click(d, button); });
}

// Point Input of the points, then Cancel at the next X.
void point_input(const std::vector<std::pair<double, double>> &points) {
    for (const auto &p : points) {
        answer_text(std::to_string(p.first));
        answer_text(std::to_string(p.second));
    }
    answer_text("", "CANCEL");
    press("Point Input");
    EXPECT_EQ(gui_answers_left(), 0u);
}

using Entity = std::tuple<int, int, int, int, double, double, double, double, double, double,
                          double>;

std::vector<Entity> entities() {
    std::vector<Entity> v;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        const CAD *c = static_cast<const CAD *>(p->data);
        v.emplace_back(c->Code, c->Layer, c->Style, c->Color, c->SX, c->SY, c->EX, c->EY, c->CX,
                       c->CY, c->R);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Code and coordinates only: what a DXF round trip keeps.
std::vector<std::vector<double>> geometry() {
    std::vector<std::vector<double>> v;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        const CAD *c = static_cast<const CAD *>(p->data);
        v.push_back({double(c->Code), c->SX, c->SY, c->EX, c->EY, c->CX, c->CY, c->R});
    }
    std::sort(v.begin(), v.end());
    return v;
}

void expect_same_geometry(const std::vector<std::vector<double>> &a,
                          const std::vector<std::vector<double>> &b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++)
        for (size_t k = 0; k < a[i].size(); k++) EXPECT_NEAR(a[i][k], b[i][k], 1e-6) << i;
}

bool has_point(double x, double y) {
    for (const Entity &e : entities())
        if (std::get<0>(e) == CAD_POINT && std::get<4>(e) == x && std::get<5>(e) == y)
            return true;
    return false;
}

bool undo_sensitive() {
    return gtk_widget_get_sensitive(UndoButton);
}

// End answered No, in a child process: its exit code and what it printed.
// The child must not reach the X server it shares with the parent, so the
// question goes to a scripted message box there; the leak checker is off in
// the child, which holds only one of the parent's threads.
bool in_end_child = false;

}  // namespace

extern "C" int __lsan_is_turned_off() {
    return in_end_child ? 1 : 0;
}

namespace {

struct EndRun {
    int status;
    std::string said;
    std::vector<BoxSeen> boxes;
};

EndRun end_answered_no() {
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) return {-1, "", {}};
    pid_t pid = fork();
    if (pid == 0) {
        in_end_child = true;
        MainWindow = statusbar = nullptr;
        UndoButton = RedoButton = nullptr;
        close(fds[0]);
        dup2(fds[1], 1);
        msgbox_hook = scripted_msgbox;
        box_answers() = {0};
        cmd_end();
        std::fflush(stdout);
        _exit(100);
    }
    close(fds[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, n);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, said, {}};
}

class Road : public ::testing::Test {
  protected:
    void SetUp() override {
        char *cwd = getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        cwd_ = cwd;
        std::free(cwd);
        artifacts_ = cwd_ + "/artifacts/end_to_end";
        keep_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        gui_start({}, [this] {
            const std::string run = gui_home() + "/run", bin = gui_home() + "/bin";
            ASSERT_EQ(mkdir(run.c_str(), 0755), 0);
            ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
            ASSERT_EQ(symlink(DRAVIK_SOURCE_DIR "/data/font", (run + "/font").c_str()), 0);
            // The default print command, "lpr %s", finds this one.
            const std::string lpr = bin + "/lpr";
            std::ofstream(lpr) << "#!/bin/sh\ncp \"$1\" \"" << gui_home() << "/printed.ps\"\n";
            ASSERT_EQ(chmod(lpr.c_str(), 0755), 0);
            setenv("PATH", (bin + ":" + keep_path_).c_str(), 1);
            ASSERT_EQ(chdir(run.c_str()), 0);
        });
    }
    void TearDown() override {
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        gui_stop();
        setenv("PATH", keep_path_.c_str(), 1);
        EXPECT_EQ(chdir(cwd_.c_str()), 0);
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
    // A screenshot of the drawing area when the test has failed so far.
    void shot(const char *step) {
        if (!HasFailure()) return;
        g_mkdir_with_parents(artifacts_.c_str(), 0755);
        gui_window_png((artifacts_ + "/" + step + ".png").c_str());
    }
    std::string home(const char *name) const { return gui_home() + "/" + name; }

    std::string cwd_, artifacts_, keep_path_;
};

TEST_F(Road, AsAUserMeetsIt) {
    // First start: the message box (answered by the harness), the window,
    // the configuration file written, the shipped font found.
    EXPECT_TRUE(gtk_widget_get_visible(MainWindow));
    EXPECT_TRUE(exists(home(".dravik/dravikrc")));
    EXPECT_NE(slurp(home(".dravik/dravikrc")).find("EOF"), std::string::npos);
    EXPECT_EQ(gui_startup_output().find("File Not Found"), std::string::npos)
        << gui_startup_output();
    EXPECT_FALSE(undo_sensitive());
    shot("first_start");

    // Points by Point Input, an undo and a redo.
    point_input({{10, 20}, {-30.5, 40}, {50, -60}});
    EXPECT_TRUE(has_point(10, 20) && has_point(-30.5, 40) && has_point(50, -60));
    EXPECT_TRUE(undo_sensitive());
    press("Undo");
    EXPECT_FALSE(has_point(50, -60));
    EXPECT_TRUE(has_point(-30.5, 40));
    press("Redo");
    EXPECT_TRUE(has_point(50, -60));
    shot("drawn");
    const std::vector<Entity> drawn = entities();

    // Save As a native file; Open of it: the same entities, the journal empty.
    const std::string dvk = home("road.dvk");
    answer_box("No");  // the save question of Save As
    answer_file(dvk);
    press("Save As");
    ASSERT_TRUE(exists(dvk));
    EXPECT_FALSE(undo_sensitive());
    point_input({{70, 80}});  // a change that the Open drops
    answer_box("No");
    answer_file(dvk);
    press("Open");
    EXPECT_EQ(entities(), drawn);
    EXPECT_EQ(Undo_index, 0);
    EXPECT_FALSE(undo_sensitive());
    EXPECT_NE(std::string(gtk_window_get_title(GTK_WINDOW(MainWindow))).find(dvk),
              std::string::npos);
    shot("native_open");

    // Save As DXF and Open of it: the same geometry.
    const std::vector<std::vector<double>> shapes = geometry();
    const std::string dxf = home("road.dxf");
    answer_file(dxf);
    press("Save As");
    ASSERT_TRUE(exists(dxf));
    EXPECT_EQ(slurp(dxf).compare(0, 11, "  0\nSECTION"), 0);
    answer_file(dxf);
    press("Open");
    expect_same_geometry(geometry(), shapes);
    EXPECT_EQ(Undo_index, 0);
    shot("dxf_open");

    // Print to PostScript: the file is written, handed to the print command
    // and accepted by Ghostscript.
    const std::string ps = home("road.ps");
    answer_file(ps);
    press("Print");
    ASSERT_TRUE(exists(ps));
    ASSERT_TRUE(gui_pump_until([&] { return exists(home("printed.ps")); }, 5000));
    EXPECT_EQ(slurp(home("printed.ps")), slurp(ps));
    const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + ps + "'";
    EXPECT_EQ(std::system(gs.c_str()), 0);
    shot("printed");

    // The close question after a change: Cancel keeps the program running;
    // End answered No exits 0 after the credits, writing nothing.
    point_input({{5, 5}});
    answer_box("Cancel");
    gui_wm_close(MainWindow);
    gui_pump(100);
    EXPECT_TRUE(gtk_widget_get_visible(MainWindow));
    EXPECT_TRUE(has_point(5, 5));
    const std::string before = slurp(dxf);
    EndRun r = end_answered_no();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.said.find("Thanks to..."), std::string::npos) << r.said;
    EXPECT_EQ(slurp(dxf), before);
    shot("close");
}

}  // namespace
