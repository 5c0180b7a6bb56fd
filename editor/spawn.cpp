#include "editor/spawn.h"

#include <glib.h>

#include <string>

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

int spawn_command(const char *templ, const char *path) {
    if (templ == nullptr) return 0;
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
        return 0;
    }
    const std::string with = path != nullptr ? path : "";
    GPtrArray *args = g_ptr_array_new_with_free_func(g_free);
    for (gint i = 0; i < argc; i++) {
        std::string w = words[i];
        for (size_t at = w.find("%s"); at != std::string::npos; at = w.find("%s", at + with.size()))
            w.replace(at, 2, with);
        g_ptr_array_add(args, g_strdup(w.c_str()));
    }
    g_ptr_array_add(args, nullptr);
    g_strfreev(words);
    int ok = spawn_argv(reinterpret_cast<char **>(args->pdata));
    g_ptr_array_free(args, TRUE);
    return ok;
}
