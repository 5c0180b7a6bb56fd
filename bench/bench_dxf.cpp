// DXF files of a million entities: reading an R12 file as other programs
// write it (70% lines, 20% circles, 10% arcs on 8 layers, with handles and
// z values, coordinates within +-500 with 9 decimals: about 128 MB), the peak memory of a process that
// only reads it, and writing a million entities.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "exchange/dxf.h"

namespace {

// Times reading and writing large DXF files and measures the memory a read takes. r12_file()
// writes the input once per process, and both read benchmarks share it: one reads in this process,
// the other in a forked child. The save benchmark builds its own drawing in the global lists
// instead. quiet() replaces the message and status hooks, so nothing waits for an answer or prints
// progress during a run.
constexpr int kEntities = 1000000;

std::string scratch() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/dravik_bench_dxf_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        // From here on, code that looks up HOME in this process or its children gets the scratch
        // directory, not the user's own.
        setenv("HOME", tmpl, 1);
        return std::string(tmpl);
    }();
    return dir;
}

// Answers 1 to any question at once, without showing it.
int quiet_box(const char *, const char *, const char *, const char *, const char *, const char *) {
    return 1;
}

void quiet() {
    msgbox_hook = quiet_box;
    status_hook = [](const char *) {};
}

// The R12 file, made once.
const std::string &r12_file() {
    static std::string path = [] {
        std::string p = scratch() + "/million.dxf";
        FILE *f = std::fopen(p.c_str(), "w");
        if (f == nullptr) std::abort();
        std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n", f);
        // The 8 announced here must match the number of LAYER records the loop below writes.
        std::fputs("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n     8\n", f);
        for (int l = 0; l < 8; ++l)
            std::fprintf(f, "  0\nLAYER\n  2\nLAYER_%d\n 70\n     0\n 62\n%6d\n  6\nCONTINUOUS\n", l, l + 1);
        std::fputs("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", f);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> xy(-500, 500), rad(0.1, 50), ang(0, 360);
        for (int i = 0; i < kEntities; ++i) {
            // Of every ten entities, 0 to 6 are lines, 7 and 8 circles, and 9 an arc.
            int kind = i % 10;
            const char *name = kind < 7 ? "LINE" : kind < 9 ? "CIRCLE" : "ARC";
            // The handle is the index plus 0x100 in hex, so each is unique: entity 0 gets 100,
            // entity 1 gets 101.
            std::fprintf(f, "  0\n%s\n  5\n%X\n  8\nLAYER_%d\n", name, 0x100 + i, i % 8);
            if (kind < 7) {
                std::fprintf(f, " 10\n%.9f\n 20\n%.9f\n 30\n0.0\n 11\n%.9f\n 21\n%.9f\n 31\n0.0\n", xy(rng),
                             xy(rng), xy(rng), xy(rng));
            } else {
                std::fprintf(f, " 10\n%.9f\n 20\n%.9f\n 30\n0.0\n 40\n%.9f\n", xy(rng), xy(rng), rad(rng));
                // Only arcs carry the start and end angle, in degrees, hence the range 0 to 360 of
                // ang.
                if (kind == 9) std::fprintf(f, " 50\n%.9f\n 51\n%.9f\n", ang(rng), ang(rng));
            }
        }
        std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
        // Closing flushes the buffered end of the file, which must be on disk before a reader
        // opens it by name.
        std::fclose(f);
        return p;
    }();
    return path;
}

void clear() {
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
}

void BM_DxfFileOpen(benchmark::State &state) {
    // Called before dravik_global_init, so that HOME already points to the scratch directory when
    // that runs.
    const std::string &path = r12_file();
    dravik_global_init();
    quiet();
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the entities of each read would pile up on those of the last, and the
        // counter after the loop would not show a single read.
        clear();
        state.ResumeTiming();
        diag_capture_begin();
        int r = DxfFileOpen(path.c_str(), 0, 0);
        diag_capture_end();
        if (r != 11) state.SkipWithError("read failed");
    }
    state.counters["entities"] = cad_list_num(&cad_list_info);
    clear();
}
BENCHMARK(BM_DxfFileOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident memory of a child process that only reads the file.
void BM_DxfFileOpenPeakRss(benchmark::State &state) {
    // The file is written in the parent, before the fork, so that the child has only the reading
    // to do.
    const std::string &path = r12_file();
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            dravik_global_init();
            quiet();
            diag_capture_begin();
            int r = DxfFileOpen(path.c_str(), 0, 0);
            diag_capture_end();
            // _exit ends the child here: it skips exit handlers and the flushing of stdio buffers
            // copied from the parent, and never returns into the benchmark loop.
            _exit(r == 11 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal has no exit status, so WIFEXITED is tested first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("read failed");
    }
    struct rusage ru;
    // Covers only children already waited for, and gives the largest one, not a sum.
    getrusage(RUSAGE_CHILDREN, &ru);
    state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DxfFileOpenPeakRss)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DxfFileSave(benchmark::State &state) {
    dravik_global_init();
    quiet();
    // Comes after dravik_global_init, so that only the million entities made below are written.
    clear();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> xy(-500, 500);
    CAD c;
    init_cad(&c);
    for (int i = 0; i < kEntities; ++i) {
        c.Code = i % 10 < 7 ? CAD_LINE : i % 10 < 9 ? CAD_CIRCLE : CAD_ARC;
        c.Layer = i % 8;
        c.SX = xy(rng);
        c.SY = xy(rng);
        c.EX = xy(rng);
        c.EY = xy(rng);
        c.CX = xy(rng);
        c.CY = xy(rng);
        c.R = 10;
        cad_list_add_last(&c, &cad_list_info);
    }
    std::string out = scratch() + "/written.dxf";
    for (auto _ : state) {
        diag_capture_begin();
        int r = DxfFileSave(out.c_str());
        diag_capture_end();
        if (r != 1) state.SkipWithError("write failed");
    }
    clear();
}
BENCHMARK(BM_DxfFileSave)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
