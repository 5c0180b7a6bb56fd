// Printing speed: 100,000 entities (70% lines up to 20 long, 20% circles and
// 10% arcs of radius 1 to 20, mixed styles, over +-500) on A4 landscape at
// 1:5 with Draw_View 0 at Mag 1: the whole file through the atomic writer
// (fsync included), and the same writing into a plain file without fsync.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/diag.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/postscript.h"
#include "display/view.h"

namespace {

// Both benchmarks call this first; the drawing and printer settings are made once and then shared.
// The list is emptied after the global initialisation, so that only the entities made here are
// printed.
void start() {
    static bool done = false;
    if (done) return;
    done = true;
    dravik_global_init();
    cad_list_all_free(&cad_list_info);
    Mag = 1.0f;
    MagX = MagY = 0;
    printer.Paper = 0x801;
    printer.Orientation = 0;
    printer.Draw_View = 0;
    // At 0.2 the 1000 units across the drawing become 200 on paper.
    printer.scale = 0.2f;
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> pos(-500, 500), len(0, 20), rad(1, 20), ang(0, 360);
    const int n = 100000;
    CAD c{};
    c.Layer = 0;
    for (int i = 0; i < n; i++) {
        // Arcs fall on odd i only, so they take just styles 2 and 4: i = 9 gives 2, i = 19 gives
        // 4.
        c.Style = 1 + i % 4;  // solid, dash, dash-dot, dash-dot-dot
        // The last digit of i picks the kind: 0 to 6 a line, 7 and 8 a circle, 9 an arc, which
        // makes the shares exact.
        if (i % 10 < 7) {
            c.Code = CAD_LINE;
            c.SX = pos(rng);
            c.SY = pos(rng);
            // Drawing length and angle keeps each line at 20 or less; the factor turns degrees
            // into radians.
            double l = len(rng), a = ang(rng) * 0.017453292519943278;
            c.EX = c.SX + l * cos(a);
            c.EY = c.SY + l * sin(a);
        } else {
            c.Code = i % 10 < 9 ? CAD_CIRCLE : CAD_ARC;
            c.CX = pos(rng);
            c.CY = pos(rng);
            c.R = rad(rng);
            double a0 = ang(rng) * 0.017453292519943278, a1 = ang(rng) * 0.017453292519943278;
            c.SX = c.CX + c.R * cos(a0);
            c.SY = c.CY + c.R * sin(a0);
            c.EX = c.CX + c.R * cos(a1);
            c.EY = c.CY + c.R * sin(a1);
        }
        cad_list_add_last(&c, &cad_list_info);
    }
}

std::string target() {
    // An empty TMPDIR counts as unset. The folder chosen decides which disk the fsync is measured
    // on.
    const char *t = std::getenv("TMPDIR");
    return std::string(t && *t ? t : "/tmp") + "/dravik_bench_print.ps";
}

void BM_PrintAtomic(benchmark::State &state) {
    start();
    std::string path = target();
    for (auto _ : state) {
        diag_capture_begin();
        int ok = PostScript(path.c_str());
        // Ends the capture before the result is tested, so it is closed on failure too.
        diag_capture_end();
        if (!ok) state.SkipWithError("PostScript failed");
    }
    struct stat st;
    // The size has to be read before the unlink below; 3,500,000 bytes show as 3.5.
    if (stat(path.c_str(), &st) == 0) state.counters["file_MB"] = st.st_size / 1e6;
    unlink(path.c_str());
}
// Real time is needed because waiting for fsync uses hardly any processor time.
BENCHMARK(BM_PrintAtomic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintNoFsync(benchmark::State &state) {
    start();
    std::string path = target();
    // Declared outside the loop because the stream uses it until fclose; its size equals that of
    // the atomic writer's buffer.
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        FILE *fp = std::fopen(path.c_str(), "w");
        if (fp == nullptr) {
            state.SkipWithError("cannot open");
            break;
        }
        setvbuf(fp, buffer.data(), _IOFBF, buffer.size());
        ps_write_drawing(fp, 1, printer);
        std::fclose(fp);
    }
    unlink(path.c_str());
}
BENCHMARK(BM_PrintNoFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
