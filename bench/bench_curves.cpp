// Sampling of curves as a repaint does it: interpolating splines, B-splines
// and ellipses. items/s counts sampled points per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/bspline.h"
#include "geometry/ellipse.h"
#include "geometry/spline.h"

namespace {

std::vector<VERTEX> control_points(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-20, 20);
    std::vector<VERTEX> v(n);
    for (int i = 0; i < n; ++i) {
        v[i] = VERTEX{};
        v[i].x = 30.0 * i + jitter(rng);
        v[i].y = 100 * std::sin(i * 0.7) + jitter(rng);
    }
    return v;
}

// Open or closed spline of n vertices at the default 7 samples per vertex.
template <bool Closed>
void BM_spline_points(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    std::vector<VERTEX> pts = control_points(n, 11), out;
    int64_t points = 0;
    for (auto _ : state) {
        points += Closed ? close_spline_points(n, pts.data(), 7 * n, &out)
                         : open_spline_points(n, pts.data(), 7 * n, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_spline_points<false>)->Name("open_spline_points")->Arg(5)->Arg(50)->Arg(500);
BENCHMARK(BM_spline_points<true>)->Name("close_spline_points")->Arg(5)->Arg(50)->Arg(500);

// One evaluation of a built open table (the inner loop of the drawing code).
void BM_open_spline2(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    std::vector<VERTEX> pts = control_points(n, 12);
    std::vector<double> t(n), x(n), y(n), zx(n), zy(n), h(n), d(n);
    for (int i = 0; i < n; ++i) {
        x[i] = pts[i].x;
        y[i] = pts[i].y;
    }
    open_maketable2(n, t.data(), x.data(), y.data(), zx.data(), zy.data(), h.data(), d.data());
    int i = 0;
    for (auto _ : state) {
        double px, py;
        open_spline2(n, (i++ & 1023) * (1.0 / 1023), &px, &py, t.data(), x.data(), y.data(),
                     zx.data(), zy.data());
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_open_spline2)->Arg(50);

// B-spline of n control points at the default pitch 0.05.
void BM_b_spline_points(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    std::vector<VERTEX> pts = control_points(n, 13), out;
    int64_t points = 0;
    for (auto _ : state) {
        points += b_spline_points(n, pts.data(), 0.05, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_b_spline_points)->Arg(4)->Arg(50)->Arg(500);

// Full inclined ellipse at a chord step of 1 degree (361 points).
void BM_ellipse_points(benchmark::State &state) {
    ELLIPSE e{};
    e.CX = 12;
    e.CY = -7;
    e.DX = 80;
    e.DY = 60;
    e.K = 0.4;
    e.SA = 0;
    e.EA = 360;
    std::vector<VERTEX> out;
    int64_t points = 0;
    for (auto _ : state) {
        points += ellipse_points(e, 1, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_ellipse_points);

// One point at a polar angle (each crosses a line with the ellipse).
void BM_get_ellipse_point_from_angle(benchmark::State &state) {
    ELLIPSE e{};
    e.DX = 80;
    e.DY = 60;
    e.K = 0.4;
    int i = 0;
    for (auto _ : state) {
        VERTEX v{};
        get_ellipse_point_from_angle(e, (i++ % 3600) * 0.1, &v);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_get_ellipse_point_from_angle);

}  // namespace
