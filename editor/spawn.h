// The one place where commands are handed to the system.
#pragma once

#include <glib.h>

#include <string>

// Splits a command template from the settings into words (shell quoting
// rules, no shell is run), drops every "&", replaces each "%s" inside a word
// by path (the word stays one argument) and starts it in the background.
// 1 when it was started, 0 when the template is empty or cannot be split or
// the program cannot be started (a diagnostic is printed).
int spawn_command(const char *templ, const char *path);

// (name ours) The argument vector spawn_command starts: null (after a
// diagnostic) when the template is empty or cannot be split. With add_path
// a template without "%s" gets path as one more argument. Freed with
// g_strfreev.
gchar **command_argv(const char *templ, const char *path, bool add_path);

// (name ours) The argument vector as one line for the user: the arguments
// joined by blanks, each that is not a plain word quoted for the shell.
std::string command_echo(char *const *argv);

// Starts argv (argv[0] searched in PATH) in the background; 1 or 0.
int spawn_argv(char **argv);

// Tests capture the argument vector here: when set, spawn_argv calls it
// instead of starting anything and returns its result.
using SpawnHook = int (*)(char **argv);
extern SpawnHook spawn_hook;

// ---- waited commands (the outside tools' EXEC steps) -------------------------

// (name ours) Called once when a waited command has ended, never after
// spawn_stop.
using SpawnDone = void (*)(void *data);

// (name ours) Starts argv (argv[0] searched in PATH) in folder dir, in its
// own process group, without a shell, and returns at once; done(data) runs
// from the main loop when it has ended. With spawn_hook set, the hook is
// called instead and done follows from the main loop. A handle (> 0), or 0
// when it could not be started (a diagnostic is printed, done never runs).
int spawn_waited(char **argv, const char *dir, SpawnDone done, void *data);
// (name ours) Ends a waited command: its group gets SIGTERM, SIGKILL after
// 2 s when it is still there; done does not run. wait true (closing the
// program) waits up to those 2 s here instead of in the main loop.
void spawn_stop(int handle, bool wait = false);
// (name ours) The process id of a running waited command, 0 when none.
GPid spawn_pid(int handle);
