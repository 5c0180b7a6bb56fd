#include "editor/spawn.h"

#include <cstring>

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
