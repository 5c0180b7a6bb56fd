// Dimension calculators as the preview runs them: one record, a new place on
// every call (items/s = calls per second).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "database/cad.h"
#include "database/settings.h"
#include "geometry/dimension.h"

namespace {

// Times seven dimension calculators through one template. picks() builds 1024 seeded records
// before timing starts, and BM_calc hands them in turn to the calculator given as template
// argument, with one DIMENSION reused for the whole run. The count must stay a power of two, as
// kCases - 1 is used as a bit mask.
constexpr int kCases = 1024;

std::vector<PICPOINT> picks(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-500, 500), rad(1, 300);
    std::vector<PICPOINT> v(kCases);
    for (PICPOINT &p : v) {
        for (int i = 1; i <= 6; i++) {
            p.x[i] = pos(rng);
            p.y[i] = pos(rng);
        }
        // These must follow the loop, which has just put positions within +-500 into the same
        // slots.
        p.x[3] = rad(rng);  // radius
        p.x[4] = 0;         // a full circle
        p.y[4] = 0;
        p.x[6] = rad(rng);
    }
    return v;
}

template <int (*F)(DIMENSION *, PICPOINT)>
void BM_calc(benchmark::State &state) {
    dravik_dimension.dimension_figure = 3;
    const std::vector<PICPOINT> in = picks(11);
    DIMENSION d;
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index: call 1024 takes record 0 again.
        F(&d, in[i++ & (kCases - 1)]);
        benchmark::DoNotOptimize(d.AssistLine);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_TEMPLATE(BM_calc, Dimension_X_Culc);
BENCHMARK_TEMPLATE(BM_calc, Dimension_P_Culc);
BENCHMARK_TEMPLATE(BM_calc, Dimension_PT_Culc);
BENCHMARK_TEMPLATE(BM_calc, Dimension_R_Culc);
BENCHMARK_TEMPLATE(BM_calc, Dimension_D_Culc);
BENCHMARK_TEMPLATE(BM_calc, Dimension_A_Culc);
BENCHMARK_TEMPLATE(BM_calc, Dimension_HD_Culc);

}  // namespace
