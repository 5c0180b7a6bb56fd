// Move and copy drivers off screen over 100,000 selected lines, arcs and
// circles (70 % lines, 20 % circles, 10 % arcs over +-500): a move by
// CopyPara as one undo action, a copy (n = 2), a mirror in place, and the
// Undo of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/commands/move.h"

namespace {

// Times the move, copy and mirror drivers and their undo on a fully selected drawing. All six
// benchmarks go through run(), which rebuilds the drawing, selection and empty journal before each
// iteration and then times either the driver or, with time_undo set, only the Undo that follows
// it. The drivers take their input from the global selection, so the lambdas pass nothing but the
// parameters.
const int ENTITIES = 100000;

void build_selection() {
    // The selection goes first, as its entries point at records owned by the CAD list.
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    undo_list_all_free();
    StartData = nullptr;
    // The generator restarts from the same seed on each call, so every iteration and every
    // benchmark works on an identical drawing.
    std::mt19937 rng(20261226);
    std::uniform_real_distribution<double> pos(-500, 500), len(-20, 20), rad(0.5, 15), ang(0, 360),
        unit(0, 1);
    CAD c{};
    c.Layer = 1;
    c.Style = 1;
    c.Color = 0x00FF00;
    for (int i = 0; i < ENTITIES; i++) {
        // The kinds are drawn by chance, so the shares are approximate: u = 0.65 gives a line,
        // 0.85 a circle, 0.95 an arc.
        const double u = unit(rng);
        if (u < 0.7) {
            c.Code = CAD_LINE;
            c.SX = pos(rng);
            c.SY = pos(rng);
            c.EX = c.SX + len(rng);
            c.EY = c.SY + len(rng);
        } else {
            c.Code = u < 0.9 ? CAD_CIRCLE : CAD_ARC;
            c.CX = pos(rng);
            c.CY = pos(rng);
            c.R = rad(rng);
            const double a0 = ang(rng) * M_PI / 180, a1 = ang(rng) * M_PI / 180;
            c.SX = c.CX + c.R * std::cos(a0);
            c.SY = c.CY + c.R * std::sin(a0);
            c.EX = c.CX + c.R * std::cos(a1);
            c.EY = c.CY + c.R * std::sin(a1);
        }
        CAD_LIST *node = cad_list_add_last(&c, &cad_list_info);
        SELECT s{};
        s.index = SEL_CAD;
        // The selection refers to the record, not to the list node that carries it.
        s.data = node->data;
        select_list_add_last(&s);
    }
}

void setup() {
    // The benchmarks share one display, and the library may enter a function more than once, so
    // the preparation runs only the first time.
    static bool ready = false;
    if (ready) return;
    ready = true;
    dravik_global_init();
    display_offscreen_init(600, 500);
    SetMag(1);
}

// Each iteration runs the driver on a fresh drawing, then (untimed or
// timed, as asked) its Undo.
template <typename CALL>
void run(benchmark::State &state, CALL call, bool time_undo) {
    setup();
    for (auto _ : state) {
        state.PauseTiming();
        build_selection();
        // The clock is still paused here, so the driver's own work stays out of the undo time.
        if (time_undo) {
            call();
            // Undo then runs with nothing selected.
            select_list_all_free();
        }
        state.ResumeTiming();
        if (time_undo)
            benchmark::DoNotOptimize(Undo());
        else
            call();
    }
    state.counters["entities"] = ENTITIES;
    // Read after the last iteration, so it shows the list as the driver, or its Undo, left it.
    state.counters["cad_list"] = cad_list_num(&cad_list_info);
}

void BM_CopyParaMove(benchmark::State &state) {
    run(
        state, [] { CopyPara(10, 5, 1); }, false);
}
void BM_CopyParaCopy(benchmark::State &state) {
    run(
        state, [] { CopyPara(10, 5, 2); }, false);
}
void BM_CopyMirrInPlace(benchmark::State &state) {
    run(
        state, [] { CopyMirr(0, 0, 3, 1, 1); }, false);
}
// Makes the same call as BM_CopyParaMove, so the two times compare doing and undoing one action;
// the next two pair up likewise with the copy and the mirror.
void BM_UndoOfMove(benchmark::State &state) {
    run(
        state, [] { CopyPara(10, 5, 1); }, true);
}
void BM_UndoOfCopy(benchmark::State &state) {
    run(
        state, [] { CopyPara(10, 5, 2); }, true);
}
void BM_UndoOfMirror(benchmark::State &state) {
    run(
        state, [] { CopyMirr(0, 0, 3, 1, 1); }, true);
}
BENCHMARK(BM_CopyParaMove)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyParaCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyMirrInPlace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoOfMove)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoOfCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoOfMirror)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
