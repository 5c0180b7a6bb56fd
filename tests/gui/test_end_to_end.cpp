// The whole road as a user meets it: first start in a folder laid out as an
// install (./font the shipped font folder, the print and editor commands on
// the PATH), drawing through the toolbar, the input boxes and real pointer
// events on the drawing, the file round trips, the print to PostScript, CAM
// and the close question. Internals are only read. A failed step leaves a
// screenshot in artifacts/end_to_end/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/font.h"
#include "display/gtk/drawing_area.h"
#include "display/view.h"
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

// What a click on the drawing does shows once the X server has handed its
// events over.
#define EVENTUALLY(cond) EXPECT_TRUE(gui_pump_until([&] { return (cond); }, 10000)) << #cond

// A click of the first pointer button through the X server, at a
// drawing-area window position.
void click_at(int x, int y, guint button = 1) {
    gui_real_button(x, y, button, true);
    gui_pump(20);
    gui_real_button(x, y, button, false);
    gui_pump(30);
}

// A press of a button of the window (toolbar, status row) as the toolkit
// delivers it; the dialogs it opens take their queued answers.
void click_widget(GtkWidget *w) {
    ASSERT_TRUE(GTK_IS_BUTTON(w));
    gtk_button_clicked(GTK_BUTTON(w));
    EXPECT_TRUE(gui_pump_until([] { return gui_answers_left() == 0; }, 10000));
    gui_pump(50);
}

// A click on a toolbar button.
void press(const char *name) {
    GtkWidget *b = find_tool(MainWindow, name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(gtk_widget_get_sensitive(b)) << name;
    click_widget(gtk_bin_get_child(GTK_BIN(b)));
}

// A click at a world position of the drawing.
void click_world_at(double wx, double wy, guint button = 1) {
    click_at(ToDeviceX(wx) - dravik_system.AreaWidth, ToDeviceY(wy) - dravik_system.AreaHeight,
             button);
    gui_pump(dravik_system.Wait + 50);  // the blink of the pick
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

// Every shape of before is among those of after.
void expect_all_kept(const std::vector<std::vector<double>> &after,
                     const std::vector<std::vector<double>> &before) {
    for (const std::vector<double> &b : before) {
        bool found = false;
        for (const std::vector<double> &a : after) {
            bool same = true;
            for (size_t k = 0; k < b.size() && same; k++) same = std::fabs(a[k] - b[k]) < 1e-6;
            found = found || same;
        }
        EXPECT_TRUE(found) << "code " << b[0] << " at " << b[1] << ", " << b[2];
    }
}

// The dimension records, field by field as the file keeps them.
std::vector<std::string> dimensions() {
    std::vector<std::string> v;
    for (CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next) {
        const DIMENSION *d = static_cast<const DIMENSION *>(p->data);
        std::ostringstream o;
        o << d->Type << " " << d->Text << " " << d->Angle << " " << d->SearchPointX << " "
          << d->SearchPointY << " " << d->StartPoint << " " << d->HorizontalAlign << " "
          << d->VerticalAlign << " " << d->Layer << " " << d->Color << " " << d->Color2 << " "
          << d->index;
        for (int i = 0; i < d->index; i++) {
            const ASSISTLINE &a = d->AssistLine[i];
            o << " | " << a.defin << " " << a.sx << " " << a.sy << " " << a.ex << " " << a.ey
              << " " << a.cx << " " << a.cy << " " << a.r;
        }
        v.push_back(o.str());
    }
    return v;
}

bool has_point(double x, double y) {
    for (const Entity &e : entities())
        if (std::get<0>(e) == CAD_POINT && std::get<4>(e) == x && std::get<5>(e) == y)
            return true;
    return false;
}

int count(int code) {
    int n = 0;
    for (const Entity &e : entities()) n += std::get<0>(e) == code;
    return n;
}

// A line between the two points, either way round.
bool has_line(double x0, double y0, double x1, double y1) {
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    for (const Entity &e : entities()) {
        if (std::get<0>(e) != CAD_LINE) continue;
        const double sx = std::get<4>(e), sy = std::get<5>(e), ex = std::get<6>(e),
                     ey = std::get<7>(e);
        if ((near(sx, x0) && near(sy, y0) && near(ex, x1) && near(ey, y1)) ||
            (near(sx, x1) && near(sy, y1) && near(ex, x0) && near(ey, y0)))
            return true;
    }
    return false;
}

bool has_arc(double cx, double cy, double r) {
    for (const Entity &e : entities())
        if (std::get<0>(e) == CAD_ARC && std::fabs(std::get<8>(e) - cx) < 1e-9 &&
            std::fabs(std::get<9>(e) - cy) < 1e-9 && std::fabs(std::get<10>(e) - r) < 1e-9)
            return true;
    return false;
}

// The glyph of c is on the font list and is not the "?" box drawn for a
// character no font file holds.
bool glyph_from_file(const char *c) {
    for (FONT_LIST *p = font_list_info.head; p != nullptr; p = p->next) {
        const FONT *f = p->data;
        if (std::strcmp(f->CHAR, c) == 0) return !(f->index == 15 && f->width == 4.8);
    }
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
            // The default editor command, "kterm -e vi %s", shows the NC
            // program; this one notes it.
            const std::string kterm = bin + "/kterm";
            std::ofstream(kterm) << "#!/bin/sh\necho \"$3\" > \"" << gui_home() << "/edited\"\n";
            ASSERT_EQ(chmod(kterm.c_str(), 0755), 0);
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

    ASSERT_TRUE(gui_real_events_available()) << "no XTest library";

    // Points by Point Input: the corners of a frame and the ends of a bar
    // across it.
    point_input({{20, 20}, {60, 20}, {60, 50}, {20, 50}, {40, 10}, {40, 60}});
    EXPECT_EQ(count(CAD_POINT), 7);  // with the start-up point
    EXPECT_TRUE(undo_sensitive());
    shot("points");

    // Lines by Continuation Line, picking the points: the frame, then the bar.
    press("Continuation Line");
    for (auto p : std::vector<std::pair<double, double>>{
             {20, 20}, {60, 20}, {60, 50}, {20, 50}, {20, 20}})
        click_world_at(p.first, p.second);
    click_world_at(80, 80, 3);  // ends the chain
    click_world_at(40, 10);
    click_world_at(40, 60);
    click_world_at(80, 80, 3);
    EVENTUALLY(count(CAD_LINE) == 7);  // with the two axes
    EVENTUALLY(has_line(20, 20, 60, 20) && has_line(60, 20, 60, 50) &&
                has_line(60, 50, 20, 50) && has_line(20, 50, 20, 20));
    EVENTUALLY(has_line(40, 10, 40, 60));
    shot("lines");

    // A trim of the bar at the top of the frame, undone and redone.
    press("Trim");
    click_world_at(40, 35);
    click_world_at(30, 50);
    EVENTUALLY(has_line(40, 10, 40, 50));
    press("Undo");
    EVENTUALLY(has_line(40, 10, 40, 60));
    press("Redo");
    EVENTUALLY(has_line(40, 10, 40, 50));
    shot("trim");

    // A fillet of radius 5 typed into the R box, at the lower right corner.
    answer_text("5");
    GtkWidget *r_box = gui_find(MainWindow, "fillet");
    ASSERT_NE(r_box, nullptr);
    click_widget(r_box);
    EVENTUALLY(dravik_system.FilletRC == 5);
    press("Fillet");
    click_world_at(50, 20);
    click_world_at(60, 35);
    EVENTUALLY(has_arc(55, 25, 5));
    EVENTUALLY(has_line(20, 20, 55, 20));
    EVENTUALLY(has_line(60, 25, 60, 50));
    press("Cancel");
    shot("fillet");

    // A horizontal dimension between two corners of the frame, placed above
    // it; its text is drawn with the shipped font, not with placeholders.
    press("Horizontal Dimension");
    click_world_at(20, 50);
    click_world_at(60, 50);
    {
        const int x = ToDeviceX(40) - dravik_system.AreaWidth,
                  y = ToDeviceY(70) - dravik_system.AreaHeight;
        gui_real_motion(x, y);
        gui_pump(50);
        click_at(x, y, 3);
    }
    EVENTUALLY(dimension_list_info.head != nullptr);
    if (dimension_list_info.head != nullptr) {
        const DIMENSION *d = static_cast<const DIMENSION *>(dimension_list_info.head->data);
        EXPECT_STREQ(d->Text, "40");
        EXPECT_GT(d->StrokeNum, 0);
    }
    EXPECT_TRUE(glyph_from_file("4") && glyph_from_file("0"));
    press("Cancel");
    shot("dimension");
    const std::vector<Entity> drawn = entities();
    const std::vector<std::string> dims = dimensions();

    // Save As a native file; Open of it: the same entities, the journal empty.
    const std::string dvk = home("road.dvk");
    answer_box("No");  // the save question of Save As
    answer_file(dvk);
    press("Save As");
    ASSERT_TRUE(exists(dvk));
    EXPECT_FALSE(undo_sensitive());
    point_input({{-70, 80}});  // a change that the Open drops
    answer_box("No");
    answer_file(dvk);
    press("Open");
    EXPECT_EQ(entities(), drawn);
    EXPECT_EQ(dimensions(), dims);
    EXPECT_EQ(Undo_index, 0);
    EXPECT_FALSE(undo_sensitive());
    EXPECT_NE(std::string(gtk_window_get_title(GTK_WINDOW(MainWindow))).find(dvk),
              std::string::npos);
    shot("native_open");

    // Save As DXF and Open of it: the same geometry (the dimension comes back
    // as the lines it is drawn with).
    const std::vector<std::vector<double>> shapes = geometry();
    const std::string dxf = home("road.dxf");
    answer_file(dxf);
    press("Save As");
    ASSERT_TRUE(exists(dxf));
    EXPECT_EQ(slurp(dxf).compare(0, 11, "  0\nSECTION"), 0);
    answer_file(dxf);
    press("Open");
    expect_all_kept(geometry(), shapes);
    EXPECT_GT(geometry().size(), shapes.size());
    EXPECT_EQ(Undo_index, 0);
    shot("dxf_open");

    // Save As IGES: fixed records of 80 columns, the section letter in
    // column 73, Start to Terminate.
    const std::string igs = home("road.igs");
    answer_file(igs);
    press("Save As");
    ASSERT_TRUE(exists(igs));
    {
        std::istringstream in(slurp(igs));
        std::string line, sections;
        while (std::getline(in, line)) {
            ASSERT_EQ(line.size(), 80u) << line;
            if (sections.empty() || sections.back() != line[72]) sections += line[72];
        }
        EXPECT_EQ(sections, "SGDPT");
    }
    shot("iges");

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

    // CAM: the closed frame selected, the program written from its left
    // edge, and read back as a drawing.
    press("Select");
    for (auto p : std::vector<std::pair<double, double>>{
             {20, 35}, {30, 20}, {55 + 5 * std::cos(-M_PI / 4), 25 + 5 * std::sin(-M_PI / 4)},
             {60, 40}, {30, 50}})
        click_world_at(p.first, p.second);
    EVENTUALLY(select_list_num() == 5);
    press("CAM");
    click_world_at(20, 35);  // the start element
    EVENTUALLY(select_list_num() == 6);
    gui_expect_dialog("CamSetDialog", [](GtkWidget *d) { gui_click(d, "OK"); });
    answer_box("No");        // no check of the movement
    click_world_at(20, 35);  // the direction: Yes
    EVENTUALLY(gui_answers_left() == 0);
    const std::string nc = std::string(dravik_user.CurrentPath) + "/NoName.NC";
    EVENTUALLY(exists(nc));
    EXPECT_NE(slurp(nc).find("G01"), std::string::npos) << slurp(nc);
    EVENTUALLY(exists(home("edited")));  // shown in the editor of the settings
    press("Cancel");
    const int lines_before = count(CAD_LINE), arcs_before = count(CAD_ARC);
    answer_file(nc);
    press("NC Drawing");
    EXPECT_GE(count(CAD_LINE), lines_before + 4);  // the tool path's lines
    EXPECT_GE(count(CAD_ARC), arcs_before + 1);     // and its arc
    shot("cam");

    // The close question after a change: Cancel keeps the program running;
    // End answered No exits 0 after the credits, writing nothing.
    point_input({{-70, -70}});
    answer_box("Cancel");
    gui_wm_close(MainWindow);
    gui_pump(100);
    EXPECT_TRUE(gtk_widget_get_visible(MainWindow));
    EXPECT_TRUE(has_point(-70, -70));
    const std::string before = slurp(igs);  // the current file
    EndRun r = end_answered_no();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.said.find("Thanks to..."), std::string::npos) << r.said;
    EXPECT_EQ(slurp(igs), before);
    shot("close");
}

}  // namespace
