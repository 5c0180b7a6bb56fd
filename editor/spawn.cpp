/*
 * Starts outside programs without a shell, either left to themselves or waited for through the
 * GLib main loop. command_argv turns a template into an argument vector and spawn_argv runs it,
 * while spawn_waited keeps one heap record per command in a table keyed by handle. The child
 * watch, the kill timer and spawn_stop share that record, and forget frees it only when the
 * command has ended and no timer is pending. A set spawn_hook replaces the real process in both
 * ways.
 */
#include "editor/spawn.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "database/diag.h"

SpawnHook spawn_hook = nullptr;

int spawn_argv(char **argv) {
    if (argv == nullptr || argv[0] == nullptr) return 0;
    if (spawn_hook != nullptr) return spawn_hook(argv);
    GError *err = nullptr;
    GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH);
    if (!g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, nullptr, &err)) {
        diag_printf("The command could not be started. [%s] %s\n", argv[0],
                    err != nullptr ? err->message : "");
        if (err != nullptr) g_error_free(err);
        return 0;
    }
    return 1;
}

gchar **command_argv(const char *templ, const char *path, bool add_path) {
    if (templ == nullptr) return nullptr;
    std::string t;
    // Each "&" goes before the split, quoted or not. A template of just "&" leaves empty text,
    // which g_shell_parse_argv refuses, so the result is null.
    for (const char *p = templ; *p != '\0'; p++)
        if (*p != '&') t += *p;
    gint argc = 0;
    gchar **words = nullptr;
    GError *err = nullptr;
    if (!g_shell_parse_argv(t.c_str(), &argc, &words, &err)) {
        diag_printf("The command could not be read. [%s] %s\n", templ,
                    err != nullptr ? err->message : "");
        if (err != nullptr) g_error_free(err);
        return nullptr;
    }
    const std::string with = path != nullptr ? path : "";
    GPtrArray *args = g_ptr_array_new();
    bool placed = false;
    for (gint i = 0; i < argc; i++) {
        std::string w = words[i];
        // The path goes in after the split, so its blanks make no new arguments: "view %s &" with
        // "a b.txt" gives two words. The search resumes behind the inserted text, so a "%s" within
        // the path cannot loop.
        for (size_t at = w.find("%s"); at != std::string::npos;
             at = w.find("%s", at + with.size())) {
            w.replace(at, 2, with);
            placed = true;
        }
        g_ptr_array_add(args, g_strdup(w.c_str()));
    }
    if (add_path && !placed) g_ptr_array_add(args, g_strdup(with.c_str()));
    g_ptr_array_add(args, nullptr);
    g_strfreev(words);
    return reinterpret_cast<gchar **>(g_ptr_array_free(args, FALSE));
}

int spawn_command(const char *templ, const char *path) {
    gchar **argv = command_argv(templ, path, false);
    if (argv == nullptr) return 0;
    int ok = spawn_argv(argv);
    g_strfreev(argv);
    return ok;
}

std::string command_echo(char *const *argv) {
    std::string line;
    for (char *const *a = argv; a != nullptr && *a != nullptr; a++) {
        if (!line.empty()) line += ' ';
        // An empty argument is not plain, else it would vanish from the line: cp, "a b" and ""
        // read cp 'a b' ''.
        bool plain = **a != '\0';
        for (const char *c = *a; *c != '\0' && plain; c++)
            plain = g_ascii_isalnum(*c) || std::strchr("-_./=:,+@%", *c) != nullptr;
        if (plain) {
            line += *a;
        } else {
            gchar *q = g_shell_quote(*a);
            line += q;
            g_free(q);
        }
    }
    return line;
}

// ---- waited commands ------------------------------------------------------------

namespace {

struct Waited {
    int handle = 0;
    GPid pid = 0;
    bool running = false;  // not yet reaped
    bool stopped = false;  // done must not run
    SpawnDone done = nullptr;
    void *data = nullptr;
    guint kill_timer = 0;
};

std::map<int, Waited *> &waited() {
    static std::map<int, Waited *> table;
    return table;
}
int next_handle = 1;

void forget(Waited *w) {
    // The end of the process and the timer both lead here, and the later one deletes the record,
    // so neither meets a freed pointer.
    if (w->running || w->kill_timer != 0) return;
    waited().erase(w->handle);
    delete w;
}

void child_ended(GPid pid, gint, gpointer data) {
    auto *w = static_cast<Waited *>(data);
    g_spawn_close_pid(pid);
    w->running = false;
    if (w->kill_timer != 0) {
        g_source_remove(w->kill_timer);
        w->kill_timer = 0;
    }
    // Copied out before forget deletes w; done then runs with its handle already gone from the
    // table.
    const bool call = !w->stopped;
    SpawnDone done = w->done;
    void *d = w->data;
    forget(w);
    if (call && done != nullptr) done(d);
}

gboolean hook_ended(gpointer data) {
    auto *w = static_cast<Waited *>(data);
    w->running = false;
    const bool call = !w->stopped;
    SpawnDone done = w->done;
    void *d = w->data;
    forget(w);
    if (call && done != nullptr) done(d);
    return G_SOURCE_REMOVE;
}

gboolean kill_late(gpointer data) {
    auto *w = static_cast<Waited *>(data);
    // The source ends with this call, and forget keeps the record while a timer id is set. If the
    // process still runs, child_ended frees the record later.
    w->kill_timer = 0;
    if (w->running && w->pid > 0) kill(-w->pid, SIGKILL);
    forget(w);
    return G_SOURCE_REMOVE;
}

void own_group(gpointer) {
    // Runs in the child before the program is loaded. The group id becomes the child's own pid,
    // which kill addresses with a negative number.
    setpgid(0, 0);
}

}  // namespace

int spawn_waited(char **argv, const char *dir, SpawnDone done, void *data) {
    if (argv == nullptr || argv[0] == nullptr) return 0;
    auto *w = new Waited;
    w->handle = next_handle++;
    w->done = done;
    w->data = data;
    w->running = true;
    if (spawn_hook != nullptr) {
        if (spawn_hook(argv) == 0) {
            delete w;
            return 0;
        }
        waited()[w->handle] = w;
        // Put off to the main loop, so the caller has its handle before done can run, just as with
        // a real process.
        g_idle_add(hook_ended, w);
        return w->handle;
    }
    GError *err = nullptr;
    GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    GPid pid = 0;
    if (!g_spawn_async(dir, argv, nullptr, flags, own_group, nullptr, &pid, &err)) {
        diag_printf("The command could not be started. [%s] %s\n", argv[0],
                    err != nullptr ? err->message : "");
        if (err != nullptr) g_error_free(err);
        delete w;
        return 0;
    }
    // The child makes its own group; do it here too so that a stop right
    // away reaches it.
    setpgid(pid, pid);
    w->pid = pid;
    waited()[w->handle] = w;
    g_child_watch_add(pid, child_ended, w);
    return w->handle;
}

GPid spawn_pid(int handle) {
    auto it = waited().find(handle);
    return it != waited().end() && it->second->running ? it->second->pid : 0;
}

void spawn_stop(int handle, bool wait) {
    auto it = waited().find(handle);
    if (it == waited().end()) return;
    Waited *w = it->second;
    w->stopped = true;
    if (!w->running || w->pid <= 0) return;
    kill(-w->pid, SIGTERM);
    if (wait) {
        // Closing: no main loop to come back to.
        for (int k = 0; k < 200; ++k) {
            // 200 polls 10 ms apart give the group about 2 s; waitpid returns 0 while the child
            // still runs.
            if (waitpid(w->pid, nullptr, WNOHANG) == w->pid) return;
            g_usleep(10000);
        }
        kill(-w->pid, SIGKILL);
        waitpid(w->pid, nullptr, 0);
        return;
    }
    // A second stop leaves the first countdown running instead of starting another.
    if (w->kill_timer == 0) w->kill_timer = g_timeout_add(2000, kill_late, w);
}
