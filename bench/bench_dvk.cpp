// The native file of a million entities (lines, arcs, circles, some
// polylines and dimensions, full-precision coordinates within +-500):
// dvkFileSave with its fsync, and dvkFileOpen. Peak RSS is reported too.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "exchange/dvk.h"

namespace {

// Times saving and opening one large native file, and formatting single numbers. make_drawing()
// fills the global lists, BM_dvkFileSave writes them to the path from bench_path(), and
// BM_dvkFileOpen reads that file back and then deletes it. The save benchmark is registered first
// so that the open benchmark normally finds the file ready; run alone, the latter makes it itself.
constexpr int kEntities = 1000000;

std::string bench_path() {
    // Made on the first call and kept, so both benchmarks get the same path within a process.
    // mkdtemp writes the final name over the X's, which is why tmpl is an array and not a pointer
    // to a literal.
    static std::string p = [] {
        char tmpl[] = "/tmp/dravik_bench_dvk_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        return std::string(tmpl) + "/big.dvk";
    }();
    return p;
}

void clear_lists() {
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
}

void make_drawing() {
    clear_lists();
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-500, 500);
    CAD c;
    init_cad(&c);
    for (int i = 0; i < kEntities; ++i) {
        // Each hundred entities hold 70 lines, 12 arcs, 12 circles, 3 polylines and 3 dimensions;
        // a million thus give 30,000 polylines.
        int kind = i % 100;
        if (kind < 94) {
            c.Code = kind < 70 ? CAD_LINE : kind < 82 ? CAD_ARC : CAD_CIRCLE;
            c.SX = u(rng);
            c.SY = u(rng);
            c.EX = u(rng);
            c.EY = u(rng);
            // c is reused for all entities, so fields a kind does not need are zeroed, or they
            // would carry values over from the record before.
            c.CX = c.Code == CAD_LINE ? 0 : u(rng);
            c.CY = c.Code == CAD_LINE ? 0 : u(rng);
            c.R = c.Code == CAD_LINE ? 0 : std::fabs(u(rng));
            if (c.Code == CAD_CIRCLE) c.SX = c.SY = c.EX = c.EY = 0;
            cad_list_add_last(&c, &cad_list_info);
        } else if (kind < 97) {
            POLYLINE p;
            init_polyline(&p);
            VERTEX v;
            init_vertex(&v);
            for (int k = 0; k < 5; ++k) {
                v.x = u(rng);
                v.y = u(rng);
                // The vertices hang on p's own list before p is added, and nothing here frees them
                // afterwards.
                vertex_list_add_last(&v, &p.vertex_list_info);
            }
            polyline_list_add_last(&p, &polyline_list_info);
        } else {
            DIMENSION d;
            init_dimension(&d);
            d.Type = DIM_X;
            std::snprintf(d.Text, sizeof d.Text, "%d", i % 1000);
            d.SearchPointX = u(rng);
            d.SearchPointY = u(rng);
            // Must equal the number of elements allocated for AssistLine just below.
            d.index = 5;
            d.AssistLine = static_cast<ASSISTLINE *>(calloc(5, sizeof(ASSISTLINE)));
            for (int k = 0; k < 5; ++k)
                d.AssistLine[k] = {1, u(rng), u(rng), u(rng), u(rng), 0, 0, 0};
            dimension_list_add_last(&d, &dimension_list_info);
        }
    }
}

void peak_rss(benchmark::State &state) {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and
    // does not fall, so it also covers building the drawing and any benchmark run earlier.
    state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void BM_dvkFileSave(benchmark::State &state) {
    dravik_global_init();
    make_drawing();
    for (auto _ : state) {
        if (dvkFileSave(bench_path().c_str()) != 1) state.SkipWithError("save failed");
    }
    peak_rss(state);
}
BENCHMARK(BM_dvkFileSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_dvkFileOpen(benchmark::State &state) {
    // The directory is new in each process, so the file can only come from a save benchmark run
    // before this one.
    if (access(bench_path().c_str(), R_OK) != 0) {
        dravik_global_init();
        make_drawing();
        dvkFileSave(bench_path().c_str());
    }
    for (auto _ : state) {
        if (dvkFileOpen(bench_path().c_str()) != 1) state.SkipWithError("open failed");
    }
    peak_rss(state);
    clear_lists();
    // Removed only after the loop, since each iteration reads the same file.
    std::remove(bench_path().c_str());
}
BENCHMARK(BM_dvkFileOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloatOut_n(benchmark::State &state) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(-500, 500);
    double v[1024];
    // The numbers are drawn beforehand, so the loop times the formatting and not the generator;
    // the mask 1023 cycles through them.
    for (double &x : v) x = u(rng);
    char buf[FLOAT_OUT_SIZE];
    size_t i = 0;
    for (auto _ : state) {
        FloatOut_n(buf, v[i++ & 1023], 8, 0);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_FloatOut_n);

}  // namespace
