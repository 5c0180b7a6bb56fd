// Throughput of the kernel's hot primitives (items/s = calls per second).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/geo.h"
#include "geometry/transform.h"

namespace {

// Times intersection and transform primitives on random records. records() fills a pool before the
// timing, each benchmark with its own fixed seed, so inputs differ between benchmarks but repeat
// from run to run. The loops walk the pool with a mask, which needs a power of two, and work on
// copies, so every pass sees the same input.
constexpr int kCases = 1024;

std::vector<GEO_DATA> records(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-500, 500), rad(1, 300);
    std::vector<GEO_DATA> v(kCases);
    for (GEO_DATA &g : v) {
        // Only slots 1 and 2 are filled, for the two elements a primitive combines; slot 0 stays
        // untouched.
        for (int i = 1; i <= 2; i++) {
            g.sx[i] = pos(rng);
            g.sy[i] = pos(rng);
            g.ex[i] = pos(rng);
            g.ey[i] = pos(rng);
            // Centres stay within +-150 while radii reach 300, so many pairs of circles come close
            // enough to meet.
            g.cx[i] = pos(rng) * 0.3;
            g.cy[i] = pos(rng) * 0.3;
            g.r[i] = rad(rng);
        }
    }
    return v;
}

template <int (*F)(GEO_DATA *)>
void BM_record(benchmark::State &state) {
    const std::vector<GEO_DATA> in = records(7);
    GEO_DATA g;
    size_t i = 0;
    for (auto _ : state) {
        // A fresh copy per call, because F gets a pointer it may write through. The copying is
        // part of the measured time.
        g = in[i++ & (kCases - 1)];
        F(&g);
        benchmark::DoNotOptimize(g);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_record, llp);
BENCHMARK_TEMPLATE(BM_record, lcp);
BENCHMARK_TEMPLATE(BM_record, ccp);

void BM_rotation(benchmark::State &state) {
    const std::vector<GEO_DATA> in = records(8);
    size_t i = 0;
    for (auto _ : state) {
        const GEO_DATA &g = in[i++ & (kCases - 1)];
        // The transforms change the point in place through pointers, so it is taken out of the
        // const record first.
        double x = g.sx[1], y = g.sy[1];
        // The radius field merely supplies a number from 1 to 300 here.
        rotation(&x, &y, g.cx[1], g.cy[1], g.r[1]);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_rotation);

void BM_parallel(benchmark::State &state) {
    const std::vector<GEO_DATA> in = records(9);
    size_t i = 0;
    for (auto _ : state) {
        const GEO_DATA &g = in[i++ & (kCases - 1)];
        double x = g.sx[1], y = g.sy[1];
        parallel(&x, &y, g.ex[1], g.ey[1]);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_parallel);

void BM_symmetry(benchmark::State &state) {
    const std::vector<GEO_DATA> in = records(10);
    size_t i = 0;
    for (auto _ : state) {
        const GEO_DATA &g = in[i++ & (kCases - 1)];
        double x = g.sx[1], y = g.sy[1];
        // The second line of the record is the axis, and the start of the first line is the point
        // to mirror.
        symmetry(g.sx[2], g.sy[2], g.ex[2], g.ey[2], &x, &y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_symmetry);

void BM_scaling(benchmark::State &state) {
    const std::vector<GEO_DATA> in = records(11);
    size_t i = 0;
    for (auto _ : state) {
        const GEO_DATA &g = in[i++ & (kCases - 1)];
        double x = g.sx[1], y = g.sy[1];
        // Turns 1 to 300 into a factor from 0.01 to 3, so points are both drawn in and pushed out.
        scaling(&x, &y, g.cx[1], g.cy[1], g.r[1] * 0.01);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_scaling);

}  // namespace
