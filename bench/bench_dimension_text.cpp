// Dimension texts: a repaint at 600 x 500 of 10,000 dimension texts spread
// over the back surface at Mag 1 with the shipped font, once laying every
// text out and once drawing from the caches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "database/lists.h"
#include "database/settings.h"
#include "display/font.h"
#include "display/repaint.h"
#include "display/vector_text.h"
#include "display/view.h"

#ifndef DRAVIK_SOURCE_DIR
// Times text layout and drawing apart. start() rebuilds the global dimension list and the
// offscreen display for each benchmark, and drop_caches() throws away the strokes kept in the
// records. Dropping them before each pass forces a new layout, drawing once beforehand leaves them
// ready, and BM_LayoutOnly calls CulcTextVector without drawing at all.
#define DRAVIK_SOURCE_DIR "."
#endif

namespace {

void start() {
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    font_list_all_free();
    dravik_global_init();
    cad_list_all_free(&cad_list_info);  // the texts alone
    std::snprintf(dravik_dimension.font_file2, sizeof dravik_dimension.font_file2,
                  "/nonexistent/missing.cxf");
    font_open(DRAVIK_SOURCE_DIR "/data/font/normal.cxf");
    Mag = 1.0f;
    MagX = MagY = 0;
    display_offscreen_init(600, 500);
    SetMag(1.0);
    // The first text is split in two because a hex escape swallows all hex digits after it:
    // unsplit, \x86 would run on into the 1 and 2 of 12.5.
    const char *texts[] = {"\xCF\x86" "12.5", "R3", "45\xC2\xB0", "(120.5,-3)"};
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> x(-450, 420), y(-375, 370), ang(0, 360);
    for (int i = 0; i < 10000; i++) {
        DIMENSION d;
        init_dimension(&d);
        d.Layer = 1;
        std::snprintf(d.Text, sizeof d.Text, "%s", texts[i % 4]);
        d.SearchPointX = x(rng);
        d.SearchPointY = y(rng);
        // Angle and HorizontalAlign both follow i % 3, so the texts at a random angle are exactly
        // those with HorizontalAlign 0.
        d.Angle = (i % 3 == 0) ? (float)ang(rng) : 0.0f;
        d.HorizontalAlign = i % 3;
        d.VerticalAlign = 1;
        dimension_list_add_last(&d, &dimension_list_info);
    }
}

void drop_caches() {
    for (CAD_LIST *p = dimension_list_info.head; p; p = p->next) {
        DIMENSION *d = static_cast<DIMENSION *>(p->data);
        // The pointer and the count are reset together, so that no record claims strokes it has
        // lost. A null Stroke is harmless to free.
        std::free(d->Stroke);
        d->Stroke = nullptr;
        d->StrokeNum = 0;
    }
}

void BM_RepaintLayingOut(benchmark::State &state) {
    start();
    for (auto _ : state) {
        state.PauseTiming();
        drop_caches();
        state.ResumeTiming();
        Draw(drawing_area);
        display_flush();
    }
    display_release();
}
BENCHMARK(BM_RepaintLayingOut)->Unit(benchmark::kMillisecond);

void BM_RepaintFromCaches(benchmark::State &state) {
    start();
    // This untimed pass fills the caches, so that the first measured pass already finds them.
    Draw(drawing_area);
    for (auto _ : state) {
        Draw(drawing_area);
        display_flush();
    }
    display_release();
}
BENCHMARK(BM_RepaintFromCaches)->Unit(benchmark::kMillisecond);

void BM_LayoutOnly(benchmark::State &state) {
    start();
    for (auto _ : state) {
        state.PauseTiming();
        drop_caches();
        state.ResumeTiming();
        for (CAD_LIST *p = dimension_list_info.head; p; p = p->next)
            CulcTextVector(nullptr, static_cast<DIMENSION *>(p->data));
    }
    display_release();
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace
