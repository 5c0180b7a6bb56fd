// Configuration file: any bytes read over the defaults, then written and read
// back: the second reading ends at "EOF" and writing again gives the same
// text, so what one reading takes is what the next start sees. The scratch
// home is in memory: each writing syncs its file.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/config.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"

namespace {

std::string rc_path;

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

void defaults() {
    cad_list_all_free(&cad_list_info);
    dravik_global_init();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char tmpl[] = "/dev/shm/dravik_fuzz_config_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    setenv("HOME", tmpl, 1);
    std::string dir = std::string(tmpl) + "/.dravik";
    if (mkdir(dir.c_str(), 0750) != 0) std::abort();
    rc_path = dir + "/dravikrc";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    defaults();
    if (!put(data, size)) return 0;
    ConfigRead();
    if (!ConfigWrite()) std::abort();
    std::string first = get();
    defaults();
    if (ConfigRead() != 1) std::abort();
    if (!ConfigWrite()) std::abort();
    if (get() != first) std::abort();
    return 0;
}
