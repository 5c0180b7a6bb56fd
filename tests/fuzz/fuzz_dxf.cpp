// The DXF reader on any bytes. The first byte chooses a plain read, a read
// as a part (shifted) or the Open read that replaces the drawing; a read
// that fails must leave the drawing exactly as it was.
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
#include "display/view.h"
#include "exchange/dvk.h"
#include "exchange/dxf.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The initializer makes this scratch directory once per process. It also serves as HOME and holds
// in.dxf, which each run overwrites.
std::string g_dir;

// Joins entity text, layer names and colors, block count, current layer, DXF state and view into
// one string, so a single comparison covers them all. State left out of this string can change
// without being noticed.
std::string drawing() {
    std::string s = fuzz_drawing_text();
    for (int i = 0; i < LAYER_NUM; ++i) s += std::string(Layer[i].name) + std::to_string(Layer[i].color);
    return s + std::to_string(block_list_num(&block_list_info)) + " " + std::to_string(NowLayer) +
           " " + std::to_string(DxfLayerIndex) + " " + DxfVersion + " " + std::to_string(Mag) +
           " " + std::to_string(MagX) + " " + std::to_string(MagY);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // mkdtemp fills in the X characters in place, so the template must be a writable array and not
    // a string literal.
    char tmpl[] = "/tmp/dravik_fuzz_dxf_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) abort();
    g_dir = tmpl;
    setenv("HOME", tmpl, 1);
    std::string conf = g_dir + "/.dravik";
    mkdir(conf.c_str(), 0750);
    msgbox_hook = fuzz_quiet_box;
    dxf_explode_max = 2000;  // keeps a blow-up small and fast
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    // Globals outlive a call, so lists, settings, DXF state and view are put back first. Otherwise
    // an input's result would depend on the inputs before it.
    select_list_all_free();
    undo_list_all_free();
    block_list_all_free(&block_list_info);
    dravik_global_init();
    DxfLayerIndex = 0;
    std::strcpy(DxfVersion, "Unknown");
    Mag = 1;
    MagX = MagY = 0;
    // Taken after the reset and before the read, so any difference later comes from the reader.
    const std::string before = drawing();
    // For example, a first byte of 7 gives 1, the read with offsets 2.5 and -1.5.
    const int route = data[0] % 3;
    std::string path = g_dir + "/in.dxf";
    FILE *fp = fopen(path.c_str(), "wb");
    if (fp == nullptr) abort();
    // A one-byte input skips the write and leaves an empty file, which is still read.
    if (size > 1 && fwrite(data + 1, 1, size - 1, fp) != size - 1) abort();
    fclose(fp);
    diag_capture_begin();
    int r = route == 0   ? DxfFileOpen(path.c_str(), 0, 0)
            : route == 1 ? DxfFileOpen(path.c_str(), 2.5, -1.5)
                         : DxfFileOpenReplace(path.c_str());
    diag_capture_end();
    // Only a result of 0 counts as failure; after other results the drawing may differ.
    if (r == 0 && drawing() != before) abort();
    DeleteOneShotLog();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    block_list_all_free(&block_list_info);
    undo_list_all_free();
    return 0;
}
