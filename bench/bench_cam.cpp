// The CAM path of a closed contour of lines picked in random order:
// chaining it into one stroke, and writing its program text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/repaint.h"
#include "display/view.h"
#include "exchange/cam.h"

namespace {

// The check question answered "No", silently.
int answer_no(const char *, const char *, const char *, const char *, const char *, const char *) {
    return 0;
}

// A polygon of n vertices on a circle, its sides shuffled into the CAM list.
void shuffled_contour(int n) {
    cam_list_all_free();
    std::vector<CAM> sides;
    for (int i = 0; i < n; i++) {
        double a0 = 2 * 3.14159265358979 * i / n, a1 = 2 * 3.14159265358979 * (i + 1) / n;
        CAM c{};
        c.code = 1;
        c.gcode = 1;
        c.sx = 100 * std::cos(a0);
        c.sy = 100 * std::sin(a0);
        c.ex = 100 * std::cos(a1);
        c.ey = 100 * std::sin(a1);
        sides.push_back(c);
    }
    std::mt19937 rng(7);
    std::shuffle(sides.begin() + 1, sides.end(), rng);
    for (const CAM &c : sides) cam_list_add_last(&c);
}

void BM_Hitohude(benchmark::State &state) {
    dravik_global_init();
    msgbox_hook = answer_no;
    display_offscreen_init(600, 500);
    SetMag(1.0);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        shuffled_contour(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Hitohude(nullptr));
    }
    cam_list_all_free();
    display_release();
}
BENCHMARK(BM_Hitohude)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProgramText(benchmark::State &state) {
    dravik_global_init();
    msgbox_hook = answer_no;
    shuffled_contour(static_cast<int>(state.range(0)));
    display_offscreen_init(600, 500);
    Hitohude(nullptr);
    NC_CONDITION cond;
    cond.AbsInc = 1;
    for (auto _ : state) benchmark::DoNotOptimize(nc_program_text(cond));
    cam_list_all_free();
    display_release();
}
BENCHMARK(BM_ProgramText)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
