// The outside-tool script loader and reply reader on any bytes. The first
// byte routes the rest; whatever a reply holds, nothing that is not finite
// or out of its field's range enters the lists.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "exchange/ops.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Made once by the initializer and also used as HOME. Both routes write their input file here,
// overwriting the one from an earlier run.
std::string g_dir;

// Replaces the file at path with exactly these bytes. A failed open or short write aborts, so the
// reader never works on half an input. Size 0 leaves an empty file.
void put(const std::string &path, const uint8_t *data, size_t size) {
    FILE *fp = fopen(path.c_str(), "wb");
    if (fp == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, fp) != size) abort();
    fclose(fp);
}

// Bounds are inclusive: layer 0 to 255, color 0 to 0xFFFFFF, style 0 to 6. Layer 256 or style 7
// fails.
bool attr_ok(int layer, int color, int style) {
    return layer >= 0 && layer <= 255 && color >= 0 && color <= 0xFFFFFF && style >= 0 && style <= 6;
}

// Walks the four global lists and aborts at the first bad entity. It must run before the lists are
// freed, and empty lists pass.
void check_lists() {
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        const CAD *c = static_cast<CAD *>(p->data);
        if (!attr_ok(c->Layer, c->Color, c->Style)) abort();
        for (double v : {c->SX, c->SY, c->EX, c->EY, c->CX, c->CY, c->R})
            if (!std::isfinite(v)) abort();
        // Only arcs and circles need a positive radius; for other codes R just has to be finite.
        if ((c->Code == CAD_ARC || c->Code == CAD_CIRCLE) && !(c->R > 0)) abort();
    }
    for (CAD_LIST *p = ellipse_list_info.head; p != nullptr; p = p->next) {
        const ELLIPSE *e = static_cast<ELLIPSE *>(p->data);
        // The range test is negated as a whole because comparisons with NaN are false, so a NaN K
        // aborts too. K of exactly 1 passes, 0 does not.
        if (!attr_ok(e->Layer, e->Color, e->Style) || !(e->K > 0 && e->K <= 1)) abort();
        // One of the two may be 0, but not both.
        if (e->DX == 0 && e->DY == 0) abort();
    }
    for (CAD_LIST *p = polyline_list_info.head; p != nullptr; p = p->next) {
        const POLYLINE *pl = static_cast<POLYLINE *>(p->data);
        if (!attr_ok(pl->layer, pl->color, pl->style) || pl->split < 1 || pl->split > 1000) abort();
        // Written like the test of K above, so NaN fails here as well.
        if (!(pl->pitch > 0 && pl->pitch <= 1)) abort();
        // Each polyline owns a vertex list of its own, so its points need this inner walk. An
        // empty one passes.
        for (CAD_LIST *v = pl->vertex_list_info.head; v != nullptr; v = v->next) {
            const VERTEX *x = static_cast<VERTEX *>(v->data);
            if (!std::isfinite(x->x) || !std::isfinite(x->y)) abort();
        }
    }
    for (CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next) {
        const DIMENSION *d = static_cast<DIMENSION *>(p->data);
        if (d->Layer < 0 || d->Layer > 255 || d->index < 0) abort();
        if (!std::isfinite(d->FontHeight) || !std::isfinite(d->SearchPointX)) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char tmpl[] = "/tmp/dravik_fuzz_ops_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) abort();
    g_dir = tmpl;
    setenv("HOME", tmpl, 1);
    mkdir((g_dir + "/.dravik").c_str(), 0750);
    msgbox_hook = fuzz_quiet_box;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    diag_capture_begin();
    // An even first byte tests the script loader and an odd one the reply reader: 4 goes here, 5
    // to the else branch.
    if (data[0] % 2 == 0) {
        const std::string path = g_dir + "/tool.ops";
        put(path, data + 1, size - 1);
        // The loader takes its path from the global record, so this must be set before ops_read.
        // snprintf cuts an overlong path but still ends it with a null.
        snprintf(outside_process.script, sizeof outside_process.script, "%s", path.c_str());
        // Only an accepted script is checked; after any other result the record is not looked at.
        if (ops_read(&outside_process) == 1) {
            const OUTSIDE_PROCESS &o = outside_process;
            if (o.count < 1 || o.count > 99) abort();
            // Steps are counted from 1, so the last one is at steps[count]: a count of 3 reads
            // steps[3], and the largest count reads steps[99].
            const OPS_STEP &last = o.steps[o.count];
            if (last.type != OPS_END && last.type != OPS_LOOP) abort();
            // A loop must jump to a step that exists. With a count of 3, targets 1 to 3 pass while
            // 0 and 4 abort.
            if (last.type == OPS_LOOP && (last.param < 1 || last.param > o.count)) abort();
        }
    } else {
        const std::string path = g_dir + "/reply.txt";
        put(path, data + 1, size - 1);
        FILE *fp = fopen(path.c_str(), "r");
        if (fp == nullptr) abort();
        ops_select_input(fp);
        fclose(fp);
        check_lists();
        // The lists are global, so entities left here would be checked again in the next run and
        // blamed on the wrong input.
        cad_list_all_free(&cad_list_info);
        dimension_list_all_free(&dimension_list_info);
        polyline_list_all_free(&polyline_list_info);
        ellipse_list_all_free(&ellipse_list_info);
        undo_list_all_free();
    }
    diag_capture_end();
    return 0;
}
