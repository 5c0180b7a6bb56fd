// Display speed: a full repaint of a large mixed drawing at 600 x 500, and a
// large circle passing through the window at the highest magnification.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "database/lists.h"
#include "database/settings.h"
#include "display/render.h"
#include "display/repaint.h"
#include "display/view.h"
#include "display/walk.h"

namespace {

// Times drawing on an offscreen surface, with global lists and a global view as the shared state.
// start() empties the lists, fills the CAD list with seeded random entities and sets up the
// display; one benchmark repaints them all, the other draws a single circle directly. After the
// timed loop each draws once more with a recorder attached, to report how many pieces came out.
void clear_drawing() {
    select_list_all_free();
    cad_list_all_free(&cad_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
}

void start(int lines, int circles, int arcs) {
    clear_drawing();
    dravik_global_init();
    Mag = 1.0f;
    MagX = MagY = 0;
    std::mt19937 rng(12345);
    // Spread over the back surface's world window (900 x 750 at Mag 1).
    std::uniform_real_distribution<double> x(-450, 450), y(-375, 375), len(-40, 40), rad(1, 20),
        ang(0, 360);
    CAD c{};
    c.Layer = 1;
    for (int i = 0; i < lines; i++) {
        c.Code = CAD_LINE;
        c.Style = 1 + i % 4;  // solid, dash, dash-dot, dash-dot-dot
        // Three shades in turn: 0x00FF00, 0x00FF40 and 0x00FF80.
        c.Color = 0x00FF00 + (i % 3) * 0x40;
        c.SX = x(rng);
        c.SY = y(rng);
        c.EX = c.SX + len(rng);
        c.EY = c.SY + len(rng);
        cad_list_add_last(&c, &cad_list_info);
    }
    for (int i = 0; i < circles + arcs; i++) {
        // Circles come first, then arcs: with 10000 of each, i = 9999 is the last circle and i =
        // 10000 the first arc.
        c.Code = i < circles ? CAD_CIRCLE : CAD_ARC;
        c.Style = 1 + i % 4;
        c.Color = 0xFFFF00 - (i % 3) * 0x40;
        c.CX = x(rng);
        c.CY = y(rng);
        c.R = rad(rng);
        double a0 = ang(rng) * 0.017453292519943278, a1 = ang(rng) * 0.017453292519943278;
        c.SX = c.CX + c.R * cos(a0);
        c.SY = c.CY + c.R * sin(a0);
        c.EX = c.CX + c.R * cos(a1);
        c.EY = c.CY + c.R * sin(a1);
        cad_list_add_last(&c, &cad_list_info);
    }
    display_offscreen_init(600, 500);
    SetMag(1.0);
}

void BM_FullRepaint(benchmark::State &state) {
    start(100000, 10000, 10000);
    for (auto _ : state) {
        Draw(drawing_area);
        display_flush();
    }
    std::vector<DisplayPiece> rec;
    display_record_set(&rec);
    Draw(drawing_area);
    // Detached before rec goes out of scope, as the recorder holds a pointer to this local vector.
    display_record_set(nullptr);
    state.counters["pieces"] = (double)rec.size();
    display_release();
    clear_drawing();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_LargeCircleAtMag2000(benchmark::State &state) {
    start(0, 0, 0);
    // start() clears the lists before dravik_global_init, so this drops whatever that call may
    // have added.
    cad_list_all_free(&cad_list_info);
    // Must come after start(), which ends by setting the magnification to 1.
    SetMag(2000);
    for (auto _ : state) {
        // Centre (1000, 0) and radius 1000 put the outline through the origin, where the view is
        // centred, so a nearly straight piece of it crosses the window.
        CircleDraw(drawing_area, 1000, 0, 1000, 1, 0xFFFFFF);
        display_flush();
    }
    std::vector<DisplayPiece> rec;
    display_record_set(&rec);
    CircleDraw(drawing_area, 1000, 0, 1000, 1, 0xFFFFFF);
    display_record_set(nullptr);
    state.counters["chords"] = (double)rec.size();
    display_release();
    clear_drawing();
}
BENCHMARK(BM_LargeCircleAtMag2000)->Unit(benchmark::kMillisecond);

}  // namespace
