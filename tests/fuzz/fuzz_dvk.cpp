// The native readers on any bytes. The first byte routes the rest to the
// drawing reader, the clip reader or the part insert; a read that fails must
// leave the drawing exactly as it was.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "exchange/dvk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Feeds arbitrary bytes to three native readers through files in a scratch home folder and aborts
// if a failed read changed the drawing. Each run resets the global state, takes a text snapshot,
// reads by the route that the first byte picks, compares and then frees the lists.
std::string g_dir;

// Scale and undo index are added so that a failed read which touches only those is caught too.
std::string drawing() {
    std::string s = fuzz_drawing_text();
    return s + std::to_string(printer.scale) + " " + std::to_string(Undo_index);
}

void put(const std::string &path, const uint8_t *data, size_t size) {
    FILE *fp = fopen(path.c_str(), "wb");
    if (fp == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, fp) != size) abort();
    fclose(fp);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char tmpl[] = "/tmp/dravik_fuzz_dvk_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) abort();
    g_dir = tmpl;
    setenv("HOME", tmpl, 1);
    std::string conf = g_dir + "/.dravik";
    mkdir(conf.c_str(), 0750);
    msgbox_hook = fuzz_quiet_box;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    select_list_all_free();
    undo_list_all_free();
    dravik_global_init();
    // One dimension is put in first, so a failed read that empties the drawing shows up as a
    // difference.
    DIMENSION d;
    init_dimension(&d);
    dimension_list_add_last(&d, &dimension_list_info);
    const std::string before = drawing();
    // The remainder picks the route: byte 7 gives 1, the clip reader.
    const int route = data[0] % 3;
    diag_capture_begin();
    int r;
    if (route == 0) {
        std::string path = g_dir + "/in.dvk";
        put(path, data + 1, size - 1);
        r = dvkFileOpen(path.c_str());
    } else if (route == 1) {
        char clip[512];
        if (ClipFilePath(clip, sizeof clip) == 0) abort();
        put(clip, data + 1, size - 1);
        r = ReadClipFile();
    } else {
        std::string path = g_dir + "/part.dvk";
        put(path, data + 1, size - 1);
        r = ReadPartsFileNameGet(path.c_str(), 1.5, -2.5);
    }
    diag_capture_end();
    // Only a result of 0 is compared, since a successful read may change the drawing.
    if (r == 0 && drawing() != before) abort();
    DeleteOneShotLog();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    undo_list_all_free();
    return 0;
}
