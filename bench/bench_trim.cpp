// The ellipse searches behind trimming against ellipses, and one trim and
// one fillet of lines, as a trim or fillet command runs them.
#include <benchmark/benchmark.h>

#include "geometry/ellipse_search.h"
#include "geometry/trim.h"

namespace {

// Makes a full ellipse: the zeroed record leaves Code and SA at 0, and EA closes the turn.
ELLIPSE ellipse(double cx, double cy, double dx, double dy, double k) {
    ELLIPSE e{};
    e.CX = cx;
    e.CY = cy;
    e.DX = dx;
    e.DY = dy;
    e.K = k;
    e.EA = 360;
    return e;
}

void BM_ellipse_on_ellipse(benchmark::State &state) {
    // With K = 1 the first is a circle of radius 10. The second has semi-axes of about 19 and 5.7
    // and nearly the same centre, so the two cross.
    ELLIPSE a = ellipse(0, 0, 10, 0, 1), b = ellipse(1, 0.5, 18, 6, 0.3);
    for (auto _ : state) {
        GEO_DATA g{};
        benchmark::DoNotOptimize(ellipse_on_ellipse(&g, a, b));
    }
}
BENCHMARK(BM_ellipse_on_ellipse);

void BM_ellipse_to_ellipse(benchmark::State &state) {
    // These stay apart: the first ends at x = 10, the second begins beyond x = 28.
    ELLIPSE a = ellipse(0, 0, 10, 0, 0.6), b = ellipse(40, 5, 8, 8, 0.5);
    for (auto _ : state) {
        GEO_DATA g{};
        benchmark::DoNotOptimize(ellipse_to_ellipse(&g, a, b));
    }
}
BENCHMARK(BM_ellipse_to_ellipse);

CAD line(double x1, double y1, double x2, double y2) {
    CAD c{};
    c.Code = CAD_LINE;
    c.SX = x1;
    c.SY = y1;
    c.EX = x2;
    c.EY = y2;
    return c;
}

void BM_trim_mutual_lines(benchmark::State &state) {
    for (auto _ : state) {
        // Filled anew in each pass, since TrimMain gets a pointer and may change the record. The
        // lines cross at the origin.
        TRIM_DATA t{};
        t.mode = TRIM_MUTUAL;
        t.cad[1] = line(-5, -5, 5, 5);
        t.px[1] = t.py[1] = 3;
        t.cad[2] = line(-5, 5, 5, -5);
        t.px[2] = -4;
        t.py[2] = 4;
        benchmark::DoNotOptimize(TrimMain(&t));
    }
}
BENCHMARK(BM_trim_mutual_lines);

void BM_fillet_lines(benchmark::State &state) {
    for (auto _ : state) {
        TRIM_DATA t{};
        t.cad[1] = line(0, 0, 10, 0);
        // py[1] stays 0, so the first pick is (5, 0).
        t.px[1] = 5;
        t.cad[2] = line(0, 0, 3, 10);
        t.px[2] = 1;
        t.py[2] = 5;
        benchmark::DoNotOptimize(Fillet(&t, 1));
    }
}
BENCHMARK(BM_fillet_lines);

}  // namespace
