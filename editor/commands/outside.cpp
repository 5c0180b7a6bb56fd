// The outside-tool step runner.
#include "editor/commands/outside.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/paths.h"
#include "database/settings.h"
#include "display/font.h"
#include "display/gtk/drawing_area.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/dialogs/dialogs.h"
#include "editor/interaction/choice.h"
#include "editor/interaction/select_edit.h"
#include "editor/interaction/state.h"
#include "editor/main_window.h"
#include "editor/spawn.h"

// Runs the steps of a tool script one at a time from the main loop. os_process loads the script;
// ops_next_go advances pos and performs one step, and schedule_next queues the next. A started
// EXEC and a SELECT step queue nothing themselves: exec_done and ops_select_output resume the run
// later. INPUT, SELECT and OUT_FILE steps share the file at ops_temp_path. ops_stop and
// ops_shutdown drop whatever step or command is pending.
bool ops_force_exdev = false;

namespace {

guint step_idle = 0;    // the scheduled next step
int exec_handle = 0;    // the running EXEC step's command
std::string exec_line;  // its command line, echoed at its end

const char *const box_title = "Outside Process";
const char *const input_title = "Dravik\u3000Outside Process";

// A text for a widget: as it is when UTF-8, else from the double-byte set.
std::string shown(const char *text) {
    // Text that is not UTF-8 and for which conv_iconv gives null is shown as an empty string.
    if (utf8_valid(text, std::strlen(text))) return text;
    const char *from = Get_charset() == 2 ? "SHIFT_JIS" : "EUC-JP";
    char *u = conv_iconv(text, from, "UTF-8");
    std::string s = u != nullptr ? u : "";
    free(u);
    return s;
}

void stop_script() {
    SelectCancel(MainWindow != nullptr ? drawing_area : nullptr);
}

gboolean step_idle_run(gpointer) {
    // Cleared before the step runs, because schedule_next refuses while it is nonzero and the step
    // could not queue its successor. G_SOURCE_REMOVE then drops this source, not the new one.
    step_idle = 0;
    if (outside_process_on == 1) ops_next_go(&outside_process);
    return G_SOURCE_REMOVE;
}

// The next step from the main loop. After a LOOP step it waits a moment,
// so that a loop without a waiting step leaves the program idle between
// its rounds.
void schedule_next(bool after_loop = false) {
    // At most one step is ever queued; a second request while one waits is ignored.
    if (outside_process_on != 1 || step_idle != 0) return;
    step_idle = after_loop ? g_timeout_add(10, step_idle_run, nullptr)
                           : g_idle_add(step_idle_run, nullptr);
}

bool append_line(const std::string &path, const std::string &line) {
    FILE *fp = std::fopen(path.c_str(), "a");
    if (fp == nullptr) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), fp) == line.size();
    ok = std::ferror(fp) == 0 && ok;
    // fclose comes first in the test so the file is closed even after a failed write. Its result
    // counts because buffered data may fail to reach the file only then.
    return std::fclose(fp) == 0 && ok;
}

// INPUT: 1 go on, 0 the script stopped.
int step_input(OPS_STEP *st) {
    char value[256] = "";
    for (;;) {
        value[0] = '\0';
        const std::string prompt = shown(st->text), name = shown(st->arg);
        if (InputBox(input_title, prompt.c_str(), name.c_str(), value) != 1) {
            diag_printf("INPUT error\n");
            stop_script();
            return 0;
        }
        // The value goes between double quotes on a single line, so a quote or line break would
        // end the field or the record early.
        if (std::strpbrk(value, "\"\r\n") == nullptr) break;
        hook_MsgBox(box_title, _("A value cannot hold a double quote or a line break."), nullptr, "OK",
               nullptr, nullptr);
        // The script may have been stopped while the box was open; nothing may be written for it
        // then.
        if (outside_process_on != 1) return 0;
    }
    if (outside_process_on != 1) return 0;
    const std::string path = ops_temp_path();
    // With arg WIDTH and value 20 the line is INPUT,"WIDTH","20".
    const std::string line = std::string("INPUT,\"") + st->arg + "\",\"" + value + "\"\n";
    if (!append_line(path, line)) {
        diag_printf(_("INPUT error : File [%s] could not opened.\n"), path.c_str());
        stop_script();
        return 0;
    }
    return 1;
}

// Copies from to a temporary beside to, renames it over to; 1 or 0.
bool copy_over(const char *from, const char *to) {
    // The temporary lies in the target's folder so that the final rename stays within one file
    // system and replaces the target in one step. Until then an existing target is untouched.
    std::string tmp = std::string(to) + ".XXXXXX";
    int out = mkstemp(tmp.data());
    if (out < 0) return false;
    int in = open(from, O_RDONLY);
    bool ok = in >= 0;
    char buf[65536];
    while (ok) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        // write may take part of the buffer: if 40000 of 65536 bytes go out, the next round offers
        // the remaining 25536.
        for (ssize_t done = 0; done < n && ok;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w <= 0) ok = false;
            else done += w;
        }
    }
    if (in >= 0) close(in);
    // Synced before the rename, so the final name does not point at data still unwritten. fsync
    // and close stand on the left so that both run even after a failed copy.
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
    if (ok) ok = rename(tmp.c_str(), to) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // The source goes last, once the target is in place; a failure here does not change the
    // result.
    unlink(from);
    return true;
}

// A failed move is reported but does not stop the script: ops_next_go queues the next step either
// way.
void step_out_file(OPS_STEP *st) {
    ops_select_output_info(&outside_process);
    const std::string from = ops_temp_path();
    bool ok = false;
    // rename cannot cross file systems and then sets EXDEV, which selects the copy. Any other
    // error leaves ok false.
    if (!ops_force_exdev && rename(from.c_str(), st->arg) == 0) {
        ok = true;
    } else if (ops_force_exdev || errno == EXDEV) {
        ok = copy_over(from.c_str(), st->arg);
    }
    if (!ok) diag_printf("Outside Process error : Output File [%s] could not be moved.\n", st->arg);
}

// INP_FILE: 1 go on, 0 the script stopped.
int step_inp_file(OPS_STEP *st) {
    FILE *fp = std::fopen(st->arg, "r");
    if (fp == nullptr) {
        diag_printf(_("INPUT error : File [%s] could not opened.\n"), st->arg);
        stop_script();
        return 0;
    }
    ops_select_input(fp);
    std::fclose(fp);
    Redraw();
    // The script may have been stopped during the read or redraw; 0 keeps ops_next_go from queuing
    // another step.
    return outside_process_on == 1;
}

// Callback given to spawn_waited. The step has long returned by then, which is why the handle and
// the command line are kept outside it.
void exec_done(void *) {
    exec_handle = 0;
    diag_printf("Command : %s\n", exec_line.c_str());
    schedule_next();
}

// EXEC: 1 waiting for the command, 0 go on at once (it could not start).
int step_exec(OPS_STEP *st) {
    exec_line = std::string(st->arg) + " " + st->text;
    gint argc = 0;
    gchar **argv = nullptr;
    GError *err = nullptr;
    // Splits by shell quoting rules without a shell: arg tool and text -a "x y" give three
    // arguments. Variables and wildcards are not expanded.
    if (!g_shell_parse_argv(exec_line.c_str(), &argc, &argv, &err)) {
        diag_printf("The command could not be read. [%s] %s\n", exec_line.c_str(),
                    err != nullptr ? err->message : "");
        if (err != nullptr) g_error_free(err);
        diag_printf("Command : %s\n", exec_line.c_str());
        return 0;
    }
    const char *dir = outside_process.tool_dir[0] != '\0' ? outside_process.tool_dir : nullptr;
    exec_handle = spawn_waited(argv, dir, exec_done, nullptr);
    g_strfreev(argv);
    // Handle 0 means nothing was started, so exec_done will not come; returning 0 lets ops_next_go
    // queue the next step itself.
    if (exec_handle == 0) {
        diag_printf("Command : %s\n", exec_line.c_str());
        return 0;
    }
    const std::string status = shown(exec_line.c_str());
    gchar *t = g_strdup_printf(_(" [Outside Process] Running : %s"), status.c_str());
    hook_StatusMsg(t);
    g_free(t);
    return 1;
}

// Leaves empty and absolute paths alone. In /work, the name a/b becomes /work/a/b, so it must run
// before the working folder changes.
void make_absolute(char *path, std::size_t size) {
    if (path[0] == '\0' || path[0] == '/') return;
    gchar *cwd = g_get_current_dir();
    std::string abs = std::string(cwd) + "/" + path;
    g_free(cwd);
    path_copy(path, size, abs.c_str());
}

}  // namespace

int ops_next_go(OUTSIDE_PROCESS *ops) {
    ops->pos++;
    // Steps count from 1 and pos moves before the step is performed, so a run starts with pos 0.
    // Passing the last step stops the script.
    if (ops->pos < 1 || ops->pos > ops->count) {
        stop_script();
        return 0;
    }
    OPS_STEP *st = &ops->steps[ops->pos];
    switch (st->type) {
        case OPS_MSGBAR:
            hook_StatusMsg(shown(st->text).c_str());
            break;
        case OPS_MSGBOX:
            hook_MsgBox(box_title, shown(st->text).c_str(), "", "OK", nullptr, nullptr);
            break;
        case OPS_INPUT:
            if (!step_input(st)) return 0;
            break;
        case OPS_SELECT_ONE:
        case OPS_SELECT_MANY:
            ReturnFunc = MouseRet_Select_ops;
            DcObj = st->param;
            mode = 300;
            SelectChainFrag = 0;
            SelectColorFrag = 0;
            // The handler is called once right away, and nothing is queued: the script waits here
            // until the selection is finished.
            MouseRet_Select_ops(drawing_area, 1, 0, 0);
            return 0;
        case OPS_OUT_FILE:
            step_out_file(st);
            break;
        case OPS_INP_FILE:
            if (!step_inp_file(st)) return 0;
            break;
        case OPS_EXEC:
            if (step_exec(st)) return 0;
            break;
        case OPS_END:
            Redraw();
            SelectCancel(drawing_area);
            hook_StatusMsg(_(" [Outside Process] The processing ended."));
            return 1;
        case OPS_LOOP:
            Redraw();
            // The next call adds 1 first: param 3 stores 2, and step 3 runs next.
            ops->pos = st->param - 1;
            schedule_next(true);
            return 0;
        default:
            return 0;
    }
    schedule_next();
    return 0;
}

int ops_select_output(OUTSIDE_PROCESS *ops) {
    const std::string path = ops_temp_path();
    OPS_STEP *st = &ops->steps[ops->pos];
    // Opened for appending, so lines written by earlier INPUT or SELECT steps stay in the file.
    FILE *fp = std::fopen(path.c_str(), "a");
    bool ok = fp != nullptr;
    if (ok) {
        ok = ops_select_section_write(fp, st);
        ok = std::fclose(fp) == 0 && ok;
    }
    if (!ok) {
        diag_printf(_("Outside Process error : Temp File [%s] could not opened.\n"), path.c_str());
        SelectCancel(MainWindow != nullptr ? drawing_area : nullptr);
        return 0;
    }
    // Flag 1 deletes the selected figures, but only after they were written and the file closed
    // without error.
    if (st->flag == 1) SelectDelete(drawing_area);
    select_list_all_free();
    UpDate();
    // The selection handler is taken off before the next step is queued, so a click in between
    // does not reach it.
    mode = 0;
    ReturnFunc = MouseRet_Non;
    schedule_next();
    return 0;
}

int os_process() {
    // Given again during a run, the command finishes a waiting SELECT_MANY step; at any other step
    // it does nothing and returns 0.
    if (outside_process_on == 1) {
        const OUTSIDE_PROCESS &o = outside_process;
        if (o.pos >= 1 && o.pos <= o.count && o.steps[o.pos].type == OPS_SELECT_MANY) {
            ops_select_output(&outside_process);
            return 1;
        }
        return 0;
    }
    char path[256] = DRAVIK_TOOL_DIR "/";
    diag_printf("Tool path ---> [%s]\n", path);
    if (read_file_name_get(path) != 1) return 0;
    char dir[256];
    path_copy(dir, sizeof dir, path);
    cutFileName(dir);
    std::memcpy(outside_process.tool_dir, dir, sizeof dir);
    // The folder changes for the rest of the run: relative names that
    // point elsewhere are made absolute first.
    ops_absolute_paths();
    if (dir[0] != '\0' && chdir(dir) != 0) {
        // not reported
    }
    std::memcpy(outside_process.script, path, sizeof path);
    outside_process.pos = 0;
    outside_process.count = 0;
    if (ops_read(&outside_process) == 0) {
        diag_printf("ops Read Error !!\n");
        return 0;
    }
    // Steps append to this file, so one left from an earlier run would mix its lines into the new
    // one.
    unlink(ops_temp_path().c_str());
    // Must be on before the first step: schedule_next and step_input give up without it.
    outside_process_on = 1;
    ops_next_go(&outside_process);
    return 1;
}

int cmd_outside_process() {
    return os_process();
}

// Zeroing both ids makes a second call harmless. outside_process_on is left alone here, unlike in
// ops_shutdown.
void ops_stop() {
    if (step_idle != 0) {
        g_source_remove(step_idle);
        step_idle = 0;
    }
    if (exec_handle != 0) {
        spawn_stop(exec_handle);
        exec_handle = 0;
    }
}

void ops_shutdown() {
    if (step_idle != 0) {
        g_source_remove(step_idle);
        step_idle = 0;
    }
    if (exec_handle != 0) {
        spawn_stop(exec_handle, true);
        exec_handle = 0;
    }
    outside_process_on = 0;
}

int ops_running_pid() {
    return exec_handle != 0 ? static_cast<int>(spawn_pid(exec_handle)) : 0;
}

void ops_absolute_paths() {
    make_absolute(NowFile, sizeof NowFile);
    make_absolute(dravik_user.ConfigPath, sizeof dravik_user.ConfigPath);
    make_absolute(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath);
    // A path with CADPATH is a placeholder that NcFileRead replaces with CurrentPath; a folder put
    // in front would not change that, so it is kept as written.
    if (std::strstr(dravik_user.NcPath, "CADPATH") == nullptr)
        make_absolute(dravik_user.NcPath, sizeof dravik_user.NcPath);
    make_absolute(dravik_user.CadPath, sizeof dravik_user.CadPath);
}
