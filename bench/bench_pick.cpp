// Picking speed off screen on a drawing of 1,000,000 points of the CAD list
// (70 % lines, 20 % circles, 10 % arcs over +-500) plus some thousands of
// polylines, splines, B-splines, ellipses and dimensions: presses at random
// places with the select mask, the draw mode's mask and the snap search of a
// dimension mode, at Mag 1 and 100; and a rectangle around everything.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "database/lists.h"
#include "database/settings.h"
#include "display/repaint.h"
#include "display/view.h"
#include "editor/interaction/pick.h"
#include "editor/interaction/state.h"

namespace {

// Counts the lines, circles and arcs only; the polylines, ellipses and dimensions come on top.
const int ENTITIES = 1000000;

// The selection goes first because its entries point at entities they do not own; freeing the
// lists before it would leave those pointers dangling. The three start pointers are reset for the
// same reason.
void clear_drawing() {
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    StartData = PolyLineStartData = EllipseStartData = nullptr;
}

// Runs once per process: every benchmark here calls it before its timed loop and shares the one
// drawing, so none of them may add or remove entities.
void build_drawing() {
    static bool built = false;
    if (built) return;
    built = true;
    clear_drawing();
    dravik_global_init();
    // The fixed seed repeats the drawing from run to run. The standard fixes the engine's sequence
    // but not that of the distributions, so compare timings made with the same standard library.
    std::mt19937 rng(20261226);
    std::uniform_real_distribution<double> pos(-500, 500), len(-20, 20), rad(0.5, 15),
        ang(0, 360), unit(0, 1);
    CAD c{};
    c.Layer = 1;
    c.Style = 1;
    c.Color = 0x00FF00;
    for (int i = 0; i < ENTITIES; i++) {
        // One draw picks the kind: 0.5 gives a line, 0.85 a circle, 0.95 an arc.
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
            // Start and end are put on the circle itself: R = 10 and a0 = 90 degrees give a start
            // 10 above the centre. Circles get these points too.
            const double a0 = ang(rng) * M_PI / 180, a1 = ang(rng) * M_PI / 180;
            c.SX = c.CX + c.R * std::cos(a0);
            c.SY = c.CY + c.R * std::sin(a0);
            c.EX = c.CX + c.R * std::cos(a1);
            c.EY = c.CY + c.R * std::sin(a1);
        }
        cad_list_add_last(&c, &cad_list_info);
    }
    const int codes[3] = {POLYLINE_BROKEN_LINE, POLYLINE_SPLINE, POLYLINE_BSPLINE};
    for (int i = 0; i < 3000; i++) {
        POLYLINE pl;
        init_polyline(&pl);
        pl.layer = 1;
        // The code changes with every polyline and the closed flag with every third, so i = 0 to 2
        // are open and 3 to 5 closed; the 3000 passes make 500 of each of the six combinations.
        pl.code = codes[i % 3];
        pl.split = 7;
        pl.pitch = 0.05;
        pl.flags = (i / 3) % 2;
        const double x0 = pos(rng), y0 = pos(rng);
        for (int k = 0; k < 8; k++) {
            // Vertices advance 3 in x with up to 2 of scatter, and up to 6 in y, so a polyline
            // stays within about 25 of its start.
            VERTEX v{0, x0 + k * 3 + len(rng) * 0.1, y0 + len(rng) * 0.3};
            vertex_list_add_last(&v, &pl.vertex_list_info);
        }
        // Set by hand; it must match the number of vertices added in the loop above.
        pl.vertex_num = 8;
        polyline_list_add_last(&pl, &polyline_list_info);
    }
    for (int i = 0; i < 2000; i++) {
        ELLIPSE e{};
        e.Layer = 1;
        e.Style = 1;
        e.Color = 0xFFFFFF;
        e.CX = pos(rng);
        e.CY = pos(rng);
        e.DX = rad(rng);
        e.DY = len(rng) * 0.2;
        e.K = 0.2 + 0.7 * unit(rng);
        e.Code = i % 2;
        // Odd records are arcs between two random angles, even ones full ellipses from 0 to 360.
        e.SA = e.Code ? ang(rng) : 0;
        e.EA = e.Code ? ang(rng) : 360;
        ellipse_list_add_last(&e, &ellipse_list_info);
    }
    for (int i = 0; i < 2000; i++) {
        DIMENSION d;
        init_dimension(&d);
        d.Layer = 1;
        d.Type = DIM_X;
        d.SearchPointX = pos(rng);
        d.SearchPointY = pos(rng);
        dimension_list_add_last(&d, &dimension_list_info);
    }
    display_offscreen_init(600, 500);
    // The callback only returns 1, so no command's own work adds to the timings.
    ReturnFunc = [](GtkWidget *, int, int, int) { return 1; };
}

// Presses at random places; what a press does up to the release (the
// pending pick is dropped again so that the selection stays empty).
void presses(benchmark::State &state, int m, int mask, int dc_obj) {
    build_drawing();
    // View, mode and DcObj are globals that the other benchmarks change as well, so each run sets
    // them anew.
    MagX = MagY = 0;
    SetMag(state.range(0));
    mode = m;
    DcObj = dc_obj;
    // Seeded anew for each run, so a run with more iterations starts with the same presses as a
    // shorter one.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-500, 500);
    long hits = 0, n = 0;
    for (auto _ : state) {
        hits += MouseSelect(nullptr, pos(rng), pos(rng), mask, 0);
        n++;
        // The clean-up is kept off the clock; only MouseSelect and the drawing of the random place
        // are timed.
        state.PauseTiming();
        mouse_select_frag = SELECT{0, 0, 0, nullptr};
        select_list_all_free();
        brink_cancel_all();
        state.ResumeTiming();
    }
    // The test on n avoids dividing by zero when the loop has not run.
    state.counters["hit_ratio"] = n ? static_cast<double>(hits) / n : 0;
    mode = 0;
}

// The one mask serves twice, as DcObj and as the argument of MouseSelect; the two benchmarks below
// do the same.
void BM_PressSelectMask(benchmark::State &state) {
    presses(state, 300, 0xB0F, 0xB0F);
}
void BM_PressDrawMode(benchmark::State &state) {
    presses(state, 200, 0xF, 0xF);
}
void BM_PressSnapPoints(benchmark::State &state) {
    presses(state, 510, 0x71, 0x71);
}
BENCHMARK(BM_PressSelectMask)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressDrawMode)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressSnapPoints)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// A press on the last entity of the list, whose description counts its
// position.
void BM_PressOnLastEntity(benchmark::State &state) {
    build_drawing();
    MagX = MagY = 0;
    SetMag(100);
    mode = 220;
    // The tail exists because build_drawing has filled the list.
    const CAD *c = static_cast<const CAD *>(cad_list_info.tail->data);
    // Takes a place from the record itself: a line's start, else the centre moved by R along x, so
    // CX = 10 and R = 5 give x = 15.
    const double x = c->Code == CAD_LINE ? c->SX : c->CX + c->R;
    const double y = c->Code == CAD_LINE ? c->SY : c->CY;
    long hits = 0;
    for (auto _ : state) {
        StartData = nullptr;
        hits += MouseSelect(nullptr, x, y, 0xF, 0);
        state.PauseTiming();
        mouse_select_frag = SELECT{0, 0, 0, nullptr};
        brink_cancel_all();
        state.ResumeTiming();
    }
    // A count of 0 would show that the presses found nothing and that the time is that of a miss.
    state.counters["hits"] = static_cast<double>(hits);
    mode = 0;
}
BENCHMARK(BM_PressOnLastEntity)->Unit(benchmark::kMillisecond);

// The first press after a change of the drawing makes the index again.
void BM_IndexRebuild(benchmark::State &state) {
    build_drawing();
    SetMag(100);
    for (auto _ : state) {
        // Stands inside the timed loop, so each Look has to pay for a new index.
        drawing_changed();
        benchmark::DoNotOptimize(Look(0, 0, 0xF));
    }
}
BENCHMARK(BM_IndexRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RectangleAroundAll(benchmark::State &state) {
    build_drawing();
    MagX = MagY = 0;
    SetMag(1);
    DcObj = 0xB0F;
    int n = 0;
    for (auto _ : state) {
        // The rectangle reaches well past the drawing: places end at 500, and lines add at most
        // 20, radii 15 and polylines about 23 to that.
        SqSelect(nullptr, -1000, -1000, 1000, 1000);
        state.PauseTiming();
        // The count must be read before the list is freed; the last pass's number is reported.
        n = select_list_num();
        select_list_all_free();
        state.ResumeTiming();
    }
    state.counters["selected"] = n;
}
BENCHMARK(BM_RectangleAroundAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
