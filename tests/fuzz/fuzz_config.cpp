// Configuration file: any bytes read over the defaults, then written and read
// back twice. Each reading of a written file ends at "EOF", and from the
// second writing on the text stays the same (the first may still round a
// real to the 3 decimals the file keeps). The scratch
// home is in memory: each writing syncs its file.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "database/config.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"

namespace {

std::string home, rc_path;

void remove_home() {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

bool put(const uint8_t *data, size_t size) {
    FILE *fp = std::fopen(rc_path.c_str(), "wb");
    if (fp == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, fp) == size;
    return std::fclose(fp) == 0 && ok;
}

std::string get() {
    std::string text;
    FILE *fp = std::fopen(rc_path.c_str(), "rb");
    if (fp == nullptr) std::abort();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) text.append(buf, n);
    std::fclose(fp);
    return text;
}

// Shows the first line where the two writings part, then stops.
[[noreturn]] void differ(const std::string &a, const std::string &b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    size_t from = a.rfind('\n', i == 0 ? 0 : i - 1);
    from = from == std::string::npos ? 0 : from + 1;
    std::fprintf(stderr, "first writing:  %.80s\nsecond writing: %.80s\n", a.c_str() + from,
                 b.c_str() + from);
    std::abort();
}

void defaults() {
    cad_list_all_free(&cad_list_info);
    dravik_global_init();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char tmpl[] = "/dev/shm/dravik_fuzz_config_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    home = tmpl;
    std::atexit(remove_home);
    setenv("HOME", tmpl, 1);
    std::string dir = home + "/.dravik";
    if (mkdir(dir.c_str(), 0750) != 0) std::abort();
    rc_path = dir + "/dravikrc";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    defaults();
    if (!put(data, size)) return 0;
    ConfigRead();
    std::string text[2];
    for (std::string &t : text) {
        if (!ConfigWrite()) std::abort();
        defaults();
        if (ConfigRead() != 1) std::abort();
        t = get();
    }
    if (!ConfigWrite()) std::abort();
    std::string third = get();
    if (third != text[1]) differ(text[1], third);
    return 0;
}
