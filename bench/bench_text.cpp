// Number texts of the file writers and line reading with field splitting of
// the file readers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/number.h"
#include "database/textutil.h"

namespace {

// Every fourth value is cut to a whole number (-12.7 becomes -12), so the writers also meet
// numbers without decimals. The fixed seed gives the three writer benchmarks the same values.
std::vector<double> coordinates(int n) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-1000.0, 1000.0);
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = i % 4 == 0 ? static_cast<int>(d(gen)) : d(gen);
    return v;
}

void BM_FloatOut(benchmark::State &state) {
    std::vector<double> v = coordinates(4096);
    char buf[FLOAT_OUT_SIZE];
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index, 4096 becoming 0 again. It works only while the count is a
        // power of two and the mask one less, so change both together.
        FloatOut(buf, v[i++ & 4095], 0);
        benchmark::DoNotOptimize(buf);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatOut);

void BM_FloatOut6(benchmark::State &state) {
    std::vector<double> v = coordinates(4096);
    char buf[FLOAT_OUT_SIZE];
    std::size_t i = 0;
    for (auto _ : state) {
        FloatOut6(buf, v[i++ & 4095], 0);
        benchmark::DoNotOptimize(buf);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatOut6);

// The drawing file's reals: 8 decimals.
void BM_FloatOut_n8(benchmark::State &state) {
    std::vector<double> v = coordinates(4096);
    char buf[FLOAT_OUT_SIZE];
    std::size_t i = 0;
    for (auto _ : state) {
        FloatOut_n(buf, v[i++ & 4095], 8, 0);
        benchmark::DoNotOptimize(buf);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatOut_n8);

// 100,000 lines of five comma-separated fields, each split completely.
void BM_LineReadSplit(benchmark::State &state) {
    FILE *fp = std::tmpfile();
    // The fourth field holds a comma inside its quotes: i = 3 writes 1,3.125,-3.5,"layer,
    // 3",0xff00, which bare commas would cut into six pieces.
    for (int i = 0; i < 100000; ++i)
        std::fprintf(fp, "1,%d.125,-%d.5,\"layer, %d\",0xff00\r\n", i, i, i % 256);
    std::vector<char> line(LINE_BUF_SIZE);
    char field[TEXT_BUF_SIZE];
    for (auto _ : state) {
        // Without this the second pass would start at the end of the file and time nothing.
        std::rewind(fp);
        // Each field is asked for by its number, so the whole line is handed over five times.
        while (LineRead(fp, line.data(), line.size()) != 0)
            for (int n = 1; n <= 5; ++n) LineDataSplit(line.data(), ',', n, field);
        benchmark::DoNotOptimize(field);
    }
    // Items are lines, not fields.
    state.SetItemsProcessed(state.iterations() * 100000);
    std::fclose(fp);
}
BENCHMARK(BM_LineReadSplit)->Unit(benchmark::kMillisecond);

}  // namespace
