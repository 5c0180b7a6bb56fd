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
