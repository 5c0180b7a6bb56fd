// Outside tools in the running program: scripts chosen through the file
// selection, their steps, the selection steps served by the pointer and the
// select commands, the tool's command and its reply.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "editor/commands.h"
#include "editor/commands/outside.h"
#include "editor/interaction/choice.h"
#include "exchange/ops.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/file_answer.h"

namespace {

// A file that cannot be opened gives an empty text, the same as an empty file. Use exists() where
// the difference matters.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so a command started afterwards sees the whole text.
void write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Runs scripts from a tool folder below the test home. A script changes the working folder of the
// whole process, so the fixture remembers the first one and returns to it. It also fixes the
// layer, colour and style, since these values are written into the exchange file.
class Tool : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        // With a null buffer getcwd allocates the text itself, so the caller has to free it.
        char *cwd = getcwd(nullptr, 0);
        start_dir = cwd;
        std::free(cwd);
        folder = gui_home() + "/tools";
        mkdir(folder.c_str(), 0755);
        NowLayer = 0;
        // 0xFFFFFF appears as 16777215 in the exchange file, which writes colours in decimal.
        NowColor = 0xFFFFFF;
        NowStyle = 1;
    }
    void TearDown() override {
        ops_force_exdev = false;
        // A failed ASSERT leaves the test early with its script still on. It is cancelled here,
        // before the drawing it works on is torn down.
        if (outside_process_on == 1) cmd_all_cancel();
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        EXPECT_EQ(chdir(start_dir.c_str()), 0);
        Drawing::TearDown();
    }
    // Writes the script and starts it through the command.
    int run(const std::string &script) {
        prepare(script);
        return cmd_outside_process();
    }
    // Writes the script and queues its choice in the file selection.
    void prepare(const std::string &script) {
        const std::string p = folder + "/tool.ops";
        write_file(p, script);
        answer_file(p);
    }
    // Keeps the main loop turning until the script is over, and returns false when ms milliseconds
    // pass first.
    bool wait_end(int ms = 5000) {
        return gui_pump_until([] { return outside_process_on == 0; }, ms);
    }
    std::string out(const char *name = "out.txt") { return read_file(folder + "/" + name); }
    std::string start_dir, folder;
};

TEST_F(Tool, MessageBoxThenEnd) {
    ASSERT_EQ(run("MSGBOX,Hello\nEND\n"), 1);
    ASSERT_TRUE(wait_end());
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].title, "Outside Process");
    EXPECT_EQ(msg_records()[0].line1, "Hello");
    EXPECT_EQ(msg_records()[0].line2, "");
    EXPECT_EQ(status_text(), " [Outside Process] The processing ended.");
    // The tool folder is the working folder now.
    char *cwd = getcwd(nullptr, 0);
    EXPECT_EQ(std::string(cwd) + "/", folder + "/");
    std::free(cwd);
}

TEST_F(Tool, BrokenScriptRunsNothing) {
    // An old exchange file is laid out beforehand; the last check shows that a refused script does
    // not touch it.
    write_file(gui_home() + "/.dravik/osp_temp.txt", "old\n");
    diag_capture_begin();
    // The SELECT line lacks its last field, COPY or CUT. The MSGBOX before it must not appear
    // either, because the whole script is read before its first step runs.
    EXPECT_EQ(run("MSGBOX,Hello\nSELECT,ONE,2,EDGE,Pick a line\nEND\n"), 0);
    const std::string said = diag_capture_end();
    EXPECT_NE(said.find("SELECT ONE Format Error !\nops Read Error !!\n"), std::string::npos);
    EXPECT_EQ(outside_process_on, 0);
    EXPECT_TRUE(msg_records().empty());
    EXPECT_EQ(read_file(ops_temp_path()), "old\n");
}

TEST_F(Tool, InputValuesGoToTheExchangeFile) {
    prepare("INPUT,Len,Give the length\nOUT_FILE,out.txt\nEND\n");
    // Two answers are queued for one INPUT step. The first contains double quotes and is refused
    // with a box, so the step asks again and takes 12.5 from the second.
    gui_expect_dialog("InputBox", [](GtkWidget *d) {
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Dravik\u3000Outside Process");
        gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), "say \"hi\"");
        gui_click(d, "OK");
    });
    answer_input("12.5");
    ASSERT_EQ(cmd_outside_process(), 1);
    ASSERT_TRUE(wait_end());
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].line1, "A value cannot hold a double quote or a line break.");
    const std::string text = out();
    EXPECT_EQ(text.substr(0, text.find("NOW_LAYER")), "INPUT,\"Len\",\"12.5\"\n");
    EXPECT_NE(text.find("NOW_LAYER,0\nNOW_COLOR,16777215\nNOW_STYLE,1\nLAYER_INFO\n"),
              std::string::npos);
    // OUT_FILE moves the temporary file to its target, so nothing stays behind.
    EXPECT_FALSE(exists(ops_temp_path()));
    // CANCEL stops the script.
    prepare("INPUT,Len,Give the length\nMSGBOX,never\nEND\n");
    answer_input("", false);
    diag_capture_begin();
    ASSERT_EQ(cmd_outside_process(), 1);
    EXPECT_TRUE(wait_end());
    EXPECT_NE(diag_capture_end().find("INPUT error\n"), std::string::npos);
    // Still the one box from the first script, so the MSGBOX after the cancelled INPUT did not
    // run.
    EXPECT_EQ(msg_records().size(), 1u);
}

TEST_F(Tool, SelectOneByPickAndByFreePoint) {
    add_line(0, 0, 10, 0);
    Redraw();
    ASSERT_EQ(run("SELECT,ONE,2,EDGE,Pick a line,COPY\nOUT_FILE,out.txt\nEND\n"), 1);
    EXPECT_EQ(mode, 300);
    EXPECT_EQ(status_text(), " [Outside Process]［選択］ Pick a line (Select 0)");
    // The Outside Process command does nothing during SELECT ONE; Rect
    // Select refuses.
    EXPECT_EQ(cmd_outside_process(), 0);
    EXPECT_EQ(cmd_rect_select(), 0);
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].line1, "Now SELECT ONE Mode");
    EXPECT_EQ(mode, 300);
    click_world(MOUSE_LEFT, 5, 0);
    ASSERT_TRUE(wait_end());
    const std::string text = out();
    EXPECT_EQ(text.substr(0, text.find("END,")),
              "START,\"EDGE\"\nLINE,0,16777215,1,0.000000,0.000000,10.000000,0.000000\n");
    // The END line carries the place of the pick. It is compared with a tolerance of 0.5, as a
    // click need not hit the exact world position.
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("END,"), "END,%lf,%lf\n", &x, &y), 2);
    EXPECT_NEAR(x, 5, 0.5);
    EXPECT_NEAR(y, 0, 0.5);
    // COPY leaves the picked line in the drawing.
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);

    // Values unlike the fixture's show that a free point takes the current settings: layer 3,
    // colour 0x00FF00 written as 65280, and style 2.
    NowLayer = 3;
    NowColor = 0x00FF00;
    NowStyle = 2;
    ASSERT_EQ(run("SELECT,ONE,130,SPOT,Pick a place,COPY\nOUT_FILE,out.txt\nEND\n"), 1);
    click_world(MOUSE_RIGHT, 5, 5);
    ASSERT_TRUE(wait_end());
    // The point record and the END line carry the same position.
    const std::string t2 = out();
    double px = 0, py = 0, ex = 0, ey = 0;
    // sscanf returns 4 only when the fixed texts between the numbers match as well, so this also
    // checks the form of both records.
    ASSERT_EQ(std::sscanf(t2.c_str(), "START,\"SPOT\"\nPOINT,3,65280,2,%lf,%lf\nEND,%lf,%lf\n", &px,
                          &py, &ex, &ey),
              4);
    EXPECT_NEAR(px, 5, 0.5);
    EXPECT_NEAR(py, 5, 0.5);
    // Compared exactly, unlike the position above: both lines must hold the same numbers, not two
    // separately found ones.
    EXPECT_EQ(px, ex);
    EXPECT_EQ(py, ey);
}

TEST_F(Tool, SelectManyEndedByTheCommandAndCut) {
    add_line(0, 0, 10, 0);
    add_line(0, 20, 10, 20);
    Redraw();
    ASSERT_EQ(run("SELECT,MANY,2,ALL,Pick lines,CUT\nOUT_FILE,out.txt\nEND\n"), 1);
    EXPECT_EQ(status_text(),
              " [Outside Process]［選択］ Pick lines (選択終了は、Outside process Button) (Select 0)");
    click_world(MOUSE_LEFT, 5, 0);
    click_world(MOUSE_LEFT, 5, 20);
    // In a MANY step a pick only adds to the selection, so after two picks the script is still
    // waiting.
    EXPECT_EQ(select_list_num(), 2);
    EXPECT_EQ(outside_process_on, 1);
    // Rect Select serves the step too.
    EXPECT_EQ(cmd_rect_select(), 1);
    EXPECT_EQ(mode, 310);
    // During SELECT MANY the same command that starts a script ends the selection and lets the
    // script go on.
    EXPECT_EQ(cmd_outside_process(), 1);
    ASSERT_TRUE(wait_end());
    const std::string text = out();
    EXPECT_EQ(text.substr(0, text.find("NOW_LAYER")),
              "START,\"ALL\"\nLINE,0,16777215,1,0.000000,0.000000,10.000000,0.000000\n"
              "LINE,0,16777215,1,0.000000,20.000000,10.000000,20.000000\nEND\n");
    // CUT has removed both lines from the drawing, and a single Undo brings them back together.
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    ASSERT_EQ(cmd_Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

TEST_F(Tool, ToolRunsInItsFolderAndItsReplyIsOneUndoStep) {
    add_line(0, 0, 10, 0);
    add_line(0, 20, 10, 20);
    Redraw();
    // Moves every line up by 100 and adds a circle; its arguments are noted.
    write_file(folder + "/tool.sh",
               "printf '%s\\n' \"$@\" > args.txt\n"
               "{ echo START\n"
               "  awk -F, '/^LINE/ { printf \"LINE,%s,%s,%s,%s,%s,%s,%s\\n\", $2,$3,$4,$5,$6+100,$7,$8+100 }' in.txt\n"
               "  echo CIRCLE,2,0xff0000,1,0,0,5\n"
               "  echo END\n  echo EOF; } > reply.txt\n");
    diag_capture_begin();
    // No shell sees the EXEC line: '$(id)' reaches the tool as plain text, and "two words" as one
    // argument. The script reads in.txt and writes args.txt and reply.txt by bare names, which
    // works because it runs in the tool folder.
    ASSERT_EQ(run("SELECT,MANY,2,ALL,Pick lines,COPY\nOUT_FILE,in.txt\n"
                  "EXEC,sh,tool.sh '$(id)' \"two words\"\nINP_FILE,reply.txt\nEND\n"),
              1);
    click_world(MOUSE_LEFT, 5, 0);
    click_world(MOUSE_LEFT, 5, 20);
    EXPECT_EQ(cmd_outside_process(), 1);
    ASSERT_TRUE(wait_end());
    const std::string said = diag_capture_end();
    EXPECT_NE(said.find("Command : sh tool.sh '$(id)' \"two words\"\n"), std::string::npos) << said;
    EXPECT_EQ(out("args.txt"), "$(id)\ntwo words\n");
    // Two lines kept by COPY, two moved lines and the circle make five. The circle comes last in
    // the reply and so stands at the head of the list.
    EXPECT_EQ(cad_list_num(&cad_list_info), 5);
    const CAD *c = static_cast<CAD *>(cad_list_info.head->data);
    EXPECT_EQ(c->Code, CAD_CIRCLE);
    EXPECT_EQ(c->Color, 0xFF0000);
    EXPECT_EQ(c->Layer, 2);
    bool moved = false;
    // The second line starts at y = 20, and the tool adds 100 to its fourth and sixth values after
    // the colour and layer fields, giving 120.
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next)
        moved = moved || static_cast<CAD *>(p->data)->SY == 120;
    EXPECT_TRUE(moved);
    // The whole reply is one step: a single Undo takes away all three new elements.
    ASSERT_EQ(cmd_Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

int ticks = 0;
// Counts the turns the main loop gives to a timer; returning G_SOURCE_CONTINUE keeps the timer
// going until it is removed.
gboolean tick(gpointer) {
    ticks++;
    return G_SOURCE_CONTINUE;
}

TEST_F(Tool, SleepingToolKeepsTheProgramAliveAndEscapeEndsIt) {
    // The reply is already there before the tool starts. If the script went on after Escape,
    // INP_FILE would find it and the circle would appear in the drawing.
    write_file(folder + "/reply.txt", "START\nCIRCLE,2,0xff0000,1,0,0,5\nEND\nEOF\n");
    ASSERT_EQ(run("EXEC,sleep,30\nINP_FILE,reply.txt\nEND\n"), 1);
    // The tool starts from the main loop, so its process number is known only some turns after the
    // command has returned.
    ASSERT_TRUE(gui_pump_until([] { return ops_running_pid() != 0; }));
    const int pid = ops_running_pid();
    EXPECT_EQ(status_text(), " [Outside Process] Running : sleep 30");
    ticks = 0;
    const guint timer = g_timeout_add(10, tick, nullptr);
    gui_pump(200);
    // A 10 ms timer can fire about 20 times in 200 ms. More than 3 is enough to show that the loop
    // is not blocked, and leaves room for a slow machine.
    EXPECT_GT(ticks, 3);
    g_source_remove(timer);
    gui_send_key(MainWindow, GDK_KEY_Escape);
    EXPECT_EQ(outside_process_on, 0);
    // Signal 0 only asks whether the process exists. An ended child that has not been waited for
    // still exists, so this also shows that the program collected it.
    EXPECT_TRUE(gui_pump_until([pid] { return kill(pid, 0) != 0; }, 4000));
    // Gives any remaining step time to run before the drawing is checked for the circle.
    gui_pump(100);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
}

// A tool that ignores SIGTERM gets SIGKILL two seconds later.
TEST_F(Tool, StubbornToolIsKilled) {
    ASSERT_EQ(run("EXEC,sh,-c 'trap \"\" TERM; while :; do sleep 0.05; done'\nEND\n"), 1);
    ASSERT_TRUE(gui_pump_until([] { return ops_running_pid() != 0; }));
    const int pid = ops_running_pid();
    gui_pump(200);  // the trap is set
    cmd_all_cancel();
    gui_pump(1000);
    // One second after the cancel the tool must still live, since it ignored SIGTERM. Only the
    // wait below, which reaches past two seconds, may see it gone.
    EXPECT_EQ(kill(pid, 0), 0);
    EXPECT_TRUE(gui_pump_until([pid] { return kill(pid, 0) != 0; }, 4000));
}

TEST_F(Tool, ClosingTheProgramEndsTheTool) {
    ASSERT_EQ(run("EXEC,sleep,30\nEND\n"), 1);
    ASSERT_TRUE(gui_pump_until([] { return ops_running_pid() != 0; }));
    const int pid = ops_running_pid();
    gui_stop();
    // There is no pumping in between: the tool must be gone by the time gui_stop returns, as no
    // main loop is left to finish the work.
    EXPECT_NE(kill(pid, 0), 0);
}

TEST_F(Tool, LoopOfStatusTextsEndsOnEscape) {
    // LOOP sends the script back, so it never ends by itself. That gui_pump returns at all shows
    // that the steps leave the main loop free.
    ASSERT_EQ(run("MSGBAR,working\nLOOP,1\n"), 1);
    gui_pump(200);
    EXPECT_EQ(outside_process_on, 1);
    EXPECT_EQ(status_text(), "working");
    gui_send_key(MainWindow, GDK_KEY_Escape);
    EXPECT_EQ(outside_process_on, 0);
    // The position is noted after the cancel and must not change while the loop goes on turning,
    // so no step is still scheduled.
    const int pos = outside_process.pos;
    gui_pump(100);
    EXPECT_EQ(outside_process.pos, pos);
}

TEST_F(Tool, RelativeDrawingNameStaysItsOwn) {
    // A name without a folder depends on the working folder, which the script is about to change.
    // It has to become a full path from the old folder, or a later save would land in the tool
    // folder.
    std::snprintf(NowFile, sizeof NowFile, "%s", "plan.dvk");
    ASSERT_EQ(run("MSGBAR,x\nEND\n"), 1);
    ASSERT_TRUE(wait_end());
    EXPECT_EQ(std::string(NowFile), start_dir + "/plan.dvk");
}

TEST_F(Tool, ExchangeFileCopiedAcrossFileSystems) {
    // Makes the move of the exchange file behave as if the target were on another file system,
    // where a plain rename fails. TearDown clears the flag.
    ops_force_exdev = true;
    diag_capture_begin();
    // The first target works and the second lies in a folder that does not exist. The failed move
    // is reported in the diagnostics, and the script still comes to its end.
    ASSERT_EQ(run("OUT_FILE,out.txt\nOUT_FILE,nofolder/out.txt\nEND\n"), 1);
    ASSERT_TRUE(wait_end());
    const std::string said = diag_capture_end();
    EXPECT_NE(out().find("LAYER_INFO\n"), std::string::npos);
    EXPECT_NE(said.find("Outside Process error : Output File [nofolder/out.txt] could not be moved."),
              std::string::npos)
        << said;
}

}  // namespace
