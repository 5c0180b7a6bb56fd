// NC programs of any bytes: reading and drawing never fail, and every block
// and every drawn entity is finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "database/hooks.h"
#include "database/lists.h"
#include "database/undo.h"
#include "exchange/nc_read.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Unlike assert, this also stops the run in builds that define NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}

// Takes four values at once; callers with three pass 0 for the last.
bool finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    msgbox_hook = fuzz_quiet_box;
    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "r");
    // Whether a zero-length fmemopen succeeds depends on the C library, so the stream is closed
    // here if there is one.
    if (size == 0 || fp == nullptr) {
        if (fp) std::fclose(fp);
        return 0;
    }
    // Each non-empty input must give 1, however malformed it is; any other result aborts.
    check(nc_program_read_stream(fp) == 1);
    std::fclose(fp);
    for (const NC_BLOCK &b : nc) check(finite(b.x, b.y, b.cx, b.cy) && finite(b.r, b.i, b.j, 0));
    // Drawing comes after the blocks were checked, so a bad number is caught in the block before
    // it can reach an entity.
    NcMakeDraw();
    for (CAD_LIST *n = cad_list_info.head; n; n = n->next) {
        const CAD &c = *static_cast<CAD *>(n->data);
        check(finite(c.SX, c.SY, c.EX, c.EY) && finite(c.CX, c.CY, c.R, 0));
    }
    cad_list_all_free(&cad_list_info);
    undo_list_all_free();
    return 0;
}
