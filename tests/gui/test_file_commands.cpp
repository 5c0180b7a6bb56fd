// Open, Save, Save As and End: the save question, the choice of writer and
// reader by the file-name part, what a failed read or write leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/atomic_file.h"
#include "database/undo.h"
#include "editor/commands.h"
#include "editor/interaction/choice.h"
#include "editor/toolbar/toolbar.h"
#include "exchange/dvk.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/file_answer.h"

namespace {

class FileCommands : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        ellipse_list_all_free(&ellipse_list_info);
        boxes_seen().clear();
        box_answers().clear();
        msgbox_hook = scripted_msgbox;
        atomic_fail_at = ATOMIC_FAIL_NONE;
    }
    void TearDown() override {
        atomic_fail_at = ATOMIC_FAIL_NONE;
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        Undo_index = 0;
        Drawing::TearDown();
    }
    std::string home(const char *name) const { return gui_home() + "/" + name; }
    void set_now_file(const std::string &path) {
        std::snprintf(NowFile, sizeof NowFile, "%s", path.c_str());
        SetTitle(NowFile);
    }
};

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
bool exists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

ELLIPSE *add_ellipse(double cx, double cy, double a) {
    ELLIPSE e{};
    e.CX = cx;
    e.CY = cy;
    e.DX = a;
    e.K = 0.5;
    e.EA = 360;
    e.Color = 0xFFFFFF;
    e.Style = 1;
    return static_cast<ELLIPSE *>(ellipse_list_add_last(&e, &ellipse_list_info)->data);
}

int list_count(const LIST_INFO &l) {
    int n = 0;
    for (CAD_LIST *p = l.head; p != nullptr; p = p->next) n++;
    return n;
}

std::string title() {
    return gtk_window_get_title(GTK_WINDOW(MainWindow));
}

// A native file holding one line and one ellipse far from the origin.
void write_sample(const std::string &path) {
    add_line(100, 100, 200, 100);
    add_ellipse(300, 300, 40);
    ASSERT_EQ(dvkFileSave(path.c_str()), 1);
    cad_list_all_free(&cad_list_info);
    ellipse_list_all_free(&ellipse_list_info);
}

bool buttons_off() {
    return !gtk_widget_get_sensitive(UndoButton) && !gtk_widget_get_sensitive(RedoButton);
}

// One journalled action: a line added with undo.
void journalled_line() {
    undo_index_plus();
    CAD c{};
    c.Code = CAD_LINE;
    c.EX = 5;
    c.Style = 1;
    cad_list_add_first_with_undo(&c, &cad_list_info);
    undo_buttun(1);
}

TEST_F(FileCommands, ExtensionOfTheFileNamePart) {
    struct Case {
        const char *path;
        FILE_KIND kind;
    };
    const Case cases[] = {
        {"a.dvk", FILE_KIND_DVK},
        {"/x/A.DVK", FILE_KIND_DVK},
        {"b.dxf", FILE_KIND_DXF},
        {"B.DXF", FILE_KIND_DXF},
        {"c.igs", FILE_KIND_IGES},
        {"C.IGS", FILE_KIND_IGES},
        {"old.igs.d/a.dxf", FILE_KIND_DXF},
        {"a.dvk.bak", FILE_KIND_NONE},
        {"x.dvk/plan.txt", FILE_KIND_NONE},
        {"plan.txt", FILE_KIND_NONE},
        {"a.Dvk", FILE_KIND_NONE},
        {"dvk", FILE_KIND_NONE},
        {"", FILE_KIND_NONE},
    };
    for (const Case &c : cases) EXPECT_EQ(file_kind(c.path), c.kind) << c.path;
}

// Save by extension: what is written, what the user is told, and whether
// the journal, the name and the buttons change.
TEST_F(FileCommands, SaveByExtension) {
    g_mkdir_with_parents(home("old.igs.d").c_str(), 0755);
    std::ofstream(home("file.txt")) << "x";
    struct Case {
        const char *name;
        int result;
        const char *box;  // first line of the box shown, "" none
        bool written;
    };
    const Case cases[] = {
        {"a.dvk", 1, "", true},
        {"A.DVK", 1, "", true},
        {"b.dxf", 1, "", true},
        {"old.igs.d/a.dxf", 1, "", true},
        {"c.igs", 1, "", true},
        {"D.IGS", 1, "", true},
        {"a.dvk.bak", 0, "The file could not be written.", false},
        {"plan.txt", 0, "The file could not be written.", false},
        {"file.txt/a.dvk", 0, "The file could not be written.", false},  // no folder
        {"missing/a.dvk", 0, "The file could not be written.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home(c.name);
        set_now_file(path);
        journalled_line();
        boxes_seen().clear();
        EXPECT_EQ(cmd_save(), c.result);
        EXPECT_EQ(exists(path), c.written);
        if (*c.box == '\0') {
            EXPECT_TRUE(boxes_seen().empty());
        } else {
            ASSERT_EQ(boxes_seen().size(), 1u);
            EXPECT_EQ(boxes_seen()[0].title, "Dravik");
            EXPECT_EQ(boxes_seen()[0].line1, c.box);
            if (c.box[1] == 'h') {
                EXPECT_EQ(boxes_seen()[0].line2, path);
            }
        }
        EXPECT_EQ(Undo_index == 0, c.written);
        EXPECT_EQ(buttons_off(), c.written);
        EXPECT_STREQ(NowFile, path.c_str());
        undo_list_all_free();
        if (c.written) std::remove(path.c_str());
    }
}

// A failed write keeps the old file and the journal.
TEST_F(FileCommands, FailedWriteKeepsTheOldFile) {
    const std::string path = home("keep.dvk");
    write_sample(path);
    const std::string before = slurp(path);
    set_now_file(path);
    add_line(1, 1, 2, 2);
    journalled_line();
    for (int fail : {ATOMIC_FAIL_WRITE, ATOMIC_FAIL_FSYNC, ATOMIC_FAIL_RENAME}) {
        atomic_fail_at = fail;
        boxes_seen().clear();
        diag_capture_begin();
        EXPECT_EQ(cmd_save(), 0) << fail;
        diag_capture_end();
        EXPECT_EQ(slurp(path), before);
        EXPECT_NE(Undo_index, 0);
        ASSERT_EQ(boxes_seen().size(), 1u);
        EXPECT_EQ(boxes_seen()[0].line1, "The file could not be written.");
    }
    atomic_fail_at = ATOMIC_FAIL_NONE;
    EXPECT_EQ(cmd_save(), 1);
    EXPECT_NE(slurp(path), before);
    EXPECT_EQ(Undo_index, 0);
}

// Save As writes under the chosen name, which becomes the current one only
// when it was written.
TEST_F(FileCommands, SaveAs) {
    set_now_file(home("first.dvk"));
    std::string proposed;
    answer_file(home("second.dvk"), &proposed);
    journalled_line();
    box_answers() = {0};  // the save question: No
    EXPECT_EQ(cmd_rename(), 1);
    EXPECT_EQ(proposed, "first.dvk");
    EXPECT_TRUE(exists(home("second.dvk")));
    EXPECT_FALSE(exists(home("first.dvk")));
    EXPECT_STREQ(NowFile, home("second.dvk").c_str());
    EXPECT_NE(title().find(home("second.dvk")), std::string::npos);
    EXPECT_EQ(Undo_index, 0);
    EXPECT_TRUE(buttons_off());

    // Under a name nothing writes: the box, the name and the journal stay.
    journalled_line();
    box_answers() = {0, 1};
    boxes_seen().clear();
    answer_file(home("plan.txt"));
    EXPECT_EQ(cmd_rename(), 0);
    ASSERT_EQ(boxes_seen().size(), 2u);
    EXPECT_EQ(boxes_seen()[1].line1, "The file could not be written.");
    EXPECT_EQ(boxes_seen()[1].line2, home("plan.txt"));
    EXPECT_STREQ(NowFile, home("second.dvk").c_str());
    EXPECT_NE(Undo_index, 0);
}

// The save question of Open and Save As: no action; Cancel; No; Yes with
// the save succeeding and failing.
TEST_F(FileCommands, SaveQuestionOfOpenAndSaveAs) {
    struct Case {
        int actions;
        int answer;  // 1 Yes, 0 No, -1 Cancel
        const char *file;
        bool chooser;  // the command goes on to the file selection
        bool written;
    };
    const Case cases[] = {
        {0, 1, "cur.dvk", true, false},   {2, -1, "cur.dvk", false, false},
        {2, 0, "cur.dvk", true, false},   {2, 1, "cur.dvk", true, true},
        {2, 1, "plan.txt", false, false},
    };
    for (int (*command)() : {cmd_open, cmd_rename}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(command == cmd_open ? "Open " : "Save As ") + c.file + " " +
                         std::to_string(c.actions) + "/" + std::to_string(c.answer));
            const std::string path = home(c.file);
            std::remove(path.c_str());
            set_now_file(path);
            undo_list_all_free();
            for (int i = 0; i < c.actions; i++) journalled_line();
            boxes_seen().clear();
            box_answers() = {c.answer, 1};
            if (c.chooser) cancel_file();
            EXPECT_EQ(command(), 0);
            EXPECT_EQ(gui_answers_left(), 0u);
            gui_answers_clear();
            EXPECT_EQ(exists(path), c.written);
            EXPECT_EQ(Undo_index, c.written ? 0 : c.actions);
            if (c.actions == 0) {
                EXPECT_TRUE(boxes_seen().empty());
            } else {
                ASSERT_FALSE(boxes_seen().empty());
                EXPECT_EQ(boxes_seen()[0].line1, "A drawing is changed!");
                EXPECT_EQ(boxes_seen()[0].line2, "Does it save?");
            }
            EXPECT_STREQ(NowFile, path.c_str());
        }
    }
}

// End in a child process: exit code and what it said, and the file. The
// forked child holds only one of the parent's threads, so the leak checker
// would take what the others hold for leaks; it is off in the child.
bool in_end_child = false;
}  // namespace
extern "C" int __lsan_is_turned_off() {
    return in_end_child ? 1 : 0;
}
namespace {

struct EndRun {
    int status;  // exit code, 100 when cmd_end returned
    std::string said;
};
EndRun run_end(int answer) {
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        in_end_child = true;
        // Nothing of the child may reach the X server it shares.
        MainWindow = statusbar = nullptr;
        UndoButton = RedoButton = nullptr;
        close(fds[0]);
        dup2(fds[1], 1);
        box_answers() = {answer, 1};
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
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, said};
}

TEST_F(FileCommands, EndExitsAfterTheCredits) {
    struct Case {
        int actions, answer;
        const char *file;
        int status;
        bool written;
    };
    const Case cases[] = {
        {0, 1, "end.dvk", 0, false}, {2, -1, "end.dvk", 100, false}, {2, 0, "end.dvk", 0, false},
        {2, 1, "end.dvk", 0, true},  {2, 1, "plan.txt", 100, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.actions) + "/" + std::to_string(c.answer) + " " + c.file);
        const std::string path = home(c.file);
        std::remove(path.c_str());
        set_now_file(path);
        Undo_index = c.actions;
        EndRun r = run_end(c.answer);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.said.find("Thanks to...") != std::string::npos, c.status == 0) << r.said;
        EXPECT_EQ(exists(path), c.written);
    }
    Undo_index = 0;
}

// Open of a native file after ellipses were drawn, with a selection and a
// candidate choice open: the old drawing, selection and journal are gone.
TEST_F(FileCommands, OpenReplacesTheDrawing) {
    const std::string path = home("sample.dvk");
    write_sample(path);
    CAD *old_line = add_line(0, 0, 10, 10);
    add_ellipse(0, 0, 5);
    add_ellipse(20, 0, 5);
    select_entity(old_line);
    journalled_line();
    CAD cands[2] = {*old_line, *old_line};
    cands[1].EX = 30;
    ASSERT_EQ(OnlyOne_open(cands, 2), 1);
    ASSERT_EQ(OnlyOne_mode, 210);

    box_answers() = {0};  // do not save
    answer_file(path);
    EXPECT_EQ(cmd_open(), 1);
    EXPECT_EQ(OnlyOne_mode, 0);
    EXPECT_EQ(select_list_info.head, nullptr);
    EXPECT_EQ(mouse_select_frag.index, 0);
    EXPECT_EQ(undo_list_info.head, nullptr);
    EXPECT_EQ(Undo_index, 0);
    EXPECT_TRUE(buttons_off());
    ASSERT_EQ(list_count(cad_list_info), 1);
    EXPECT_DOUBLE_EQ(static_cast<CAD *>(cad_list_info.head->data)->SX, 100);
    ASSERT_EQ(list_count(ellipse_list_info), 1);
    EXPECT_DOUBLE_EQ(static_cast<ELLIPSE *>(ellipse_list_info.head->data)->CX, 300);
    EXPECT_STREQ(NowFile, path.c_str());
    EXPECT_NE(title().find(path), std::string::npos);
    EXPECT_EQ(status_text(), "display OK!");
}

// A broken native file changes nothing: drawing, journal, name, title.
TEST_F(FileCommands, BrokenFileChangesNothing) {
    const std::string good = home("good.dvk"), broken = home("broken.dvk");
    write_sample(good);
    std::string text = slurp(good);
    text.resize(text.find("EOF"));
    std::ofstream(broken, std::ios::binary) << text;

    set_now_file(good);
    CAD *line = add_line(0, 0, 10, 10);
    ELLIPSE *ell = add_ellipse(0, 0, 5);
    journalled_line();
    const std::string title_before = title();
    const int undo_before = Undo_index;
    UNDO_LIST *journal = undo_list_info.head;

    box_answers() = {0, 1};
    answer_file(broken);
    diag_capture_begin();
    EXPECT_EQ(cmd_open(), 0);
    diag_capture_end();
    EXPECT_EQ(list_count(cad_list_info), 2);
    EXPECT_NE(cad_list_info.tail, nullptr);
    EXPECT_EQ(static_cast<CAD *>(cad_list_info.tail->data), line);
    ASSERT_EQ(list_count(ellipse_list_info), 1);
    EXPECT_EQ(static_cast<ELLIPSE *>(ellipse_list_info.head->data), ell);
    EXPECT_EQ(Undo_index, undo_before);
    EXPECT_EQ(undo_list_info.head, journal);
    EXPECT_STREQ(NowFile, good.c_str());
    EXPECT_EQ(title(), title_before);
    // The reader told the user.
    EXPECT_GE(boxes_seen().size(), 2u);

    // A later Save writes the current drawing to its own name.
    EXPECT_EQ(cmd_save(), 1);
    EXPECT_EQ(slurp(broken), text);
}

// Open by extension: a broken DXF file touches nothing; a name of no known
// kind is taken as the name without reading anything.
TEST_F(FileCommands, OpenByExtension) {
    const std::string sample = home("sample.dvk");
    write_sample(sample);
    for (const char *name : {"a.dxf", "a.dvk.txt"}) {
        const std::string path = home(name);
        std::ofstream(path, std::ios::binary) << slurp(sample);
    }
    add_line(0, 0, 10, 10);
    set_now_file(home("now.dvk"));

    boxes_seen().clear();
    answer_file(home("a.dxf"));
    EXPECT_EQ(cmd_open(), 0);
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].title, "Dravik ERROR");
    EXPECT_NE(boxes_seen()[0].line1.find(home("a.dxf")), std::string::npos);
    EXPECT_EQ(list_count(cad_list_info), 1);
    EXPECT_STREQ(NowFile, home("now.dvk").c_str());

    boxes_seen().clear();
    answer_file(home("a.dvk.txt"));
    EXPECT_EQ(cmd_open(), 1);
    EXPECT_TRUE(boxes_seen().empty());
    ASSERT_EQ(list_count(cad_list_info), 1);
    EXPECT_DOUBLE_EQ(static_cast<CAD *>(cad_list_info.head->data)->SX, 0);  // not read
    EXPECT_STREQ(NowFile, home("a.dvk.txt").c_str());
}

// Open of a DXF file replaces the drawing and the journal; Save writes it
// back as DXF.
TEST_F(FileCommands, OpenAndSaveDxf) {
    const std::string path = home("plan.dxf");
    std::ofstream(path, std::ios::binary)
        << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
           "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n5\n  0\nENDSEC\n  0\nEOF\n";
    add_line(0, 0, 10, 10);
    journalled_line();
    set_now_file(home("now.dvk"));
    answer_file(path);
    EXPECT_EQ(cmd_open(), 1);
    EXPECT_EQ(list_count(cad_list_info), 2);
    EXPECT_EQ(Undo_index, 0);
    EXPECT_STREQ(NowFile, path.c_str());
    EXPECT_EQ(cmd_save(), 1);
    const std::string text = slurp(path);
    EXPECT_EQ(text.compare(0, 35, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER"), 0);
    EXPECT_NE(text.find("CIRCLE"), std::string::npos);
}

// The proposal of Open: the folder of an untitled drawing, else the file.
TEST_F(FileCommands, OpenProposal) {
    g_mkdir_with_parents(home("drawings").c_str(), 0755);
    std::snprintf(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath, "%s",
                  home("drawings").c_str());
    set_now_file(home("drawings/NoName.dxf"));
    std::string folder;
    gui_expect_dialog("GetFilename", [&](GtkWidget *d) {
        gui_pump_until([&] {
            gchar *f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(d));
            folder = f != nullptr ? f : "";
            g_free(f);
            return !folder.empty();
        });
        gui_click(d, "Cancel");
    });
    EXPECT_EQ(cmd_open(), 0);
    EXPECT_EQ(folder, home("drawings"));
}

}  // namespace
