// Interpolating cubic splines through a row of points.
//
// An open curve is a natural cubic spline (second derivative 0 at both
// ends), a closed one a periodic cubic spline. Both are parametric: x(t) and
// y(t) are two one-dimensional splines over the same knots, the cumulative
// chord length normalised to 0..1.
//
// Table layout (arrays owned by the caller, counted from 0): an open curve of
// n points has t, x, y, zx, zy, h, d of n entries; a closed curve of n spans
// has n + 1 entries in every array (point n repeats point 0, the caller
// appends it) and a third work array w. z[i] is one sixth of the second
// derivative at knot i; h, d and w are work arrays.
//
// Degenerate rows are safe: a run of equal knots (repeated consecutive
// points) is solved as one knot, and a row left with fewer than three
// distinct knots (open) or three spans (closed) gets all z = 0, so that it is
// evaluated as the broken line through its points. Nothing reads past n (open)
// or n + 1 (closed) entries, and no zero-length span is divided by.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <vector>

#include "database/cad.h"

// ---- one-dimensional splines ---------------------------------------------

// Table z of the natural spline of the values v over the knots t. 1, or 0
// when n < 1.
int open_maketable(int n, const double t[], const double v[], double z[], double h[], double d[]);
// Value at parameter t. n < 1 gives 0.
double open_spline(int n, double t, const double tt[], const double v[], const double z[]);

// Table z of the periodic spline of n spans (knots t[0..n], v[n] == v[0]).
// 1, or 0 when n < 1.
int close_maketable(int n, const double t[], const double v[], double z[], double h[], double d[],
                    double w[]);
// Value at parameter t, first brought into the period t[0]..t[n].
// n < 0 gives 0.
double close_spline(int n, double t, const double tt[], const double v[], const double z[]);

// ---- parametric curves ---------------------------------------------------

// Fills t with the chord-length parameter of the n points and the tables zx,
// zy of the open curve. When all points coincide t stays 0 everywhere.
int open_maketable2(int n, double t[], const double x[], const double y[], double zx[], double zy[],
                    double h[], double d[]);
// The point of the open curve at parameter t into *x, *y. 1 (0 when n < 1).
int open_spline2(int n, double t, double *x, double *y, const double tt[], const double xs[],
                 const double ys[], const double zx[], const double zy[]);

// The same for a closed curve of n spans (n + 1 points, the last repeating
// the first; the parameter is divided by t[n], which holds the closing chord).
int close_maketable2(int n, double t[], const double x[], const double y[], double zx[],
                     double zy[], double h[], double d[], double w[]);
int close_spline2(int n, double t, double *x, double *y, const double tt[], const double xs[],
                  const double ys[], const double zx[], const double zy[]);

// ---- sampled curves for drawing and picking --------------------------------
//
// Each fills *out (cleared first) with the points to be joined by straight
// chords and returns their number. Repeated consecutive points are dropped
// first; a curve left with too few points for its method comes back as its
// broken line. A curve with a non-finite coordinate, or one whose samples
// overflow, gives no points (0).

// (name ours) Largest number of samples per curve; more are cut to this.
constexpr int SPLINE_SAMPLES_MAX = 100000;

// (name ours) A sample count brought into 1..SPLINE_SAMPLES_MAX.
int spline_sample_count(long long samples);

// (name ours) open_spline2 or close_spline2.
using SplinePoint = int (*)(int n, double t, double *x, double *y, const double tt[],
                            const double xs[], const double ys[], const double zx[],
                            const double zy[]);

// (name ours) Calls emit(x, y) with the point of the curve `at` at
// t = i / samples, i = 0..samples (samples >= 1); n and the tables as `at`
// takes them.
template <class Emit>
void spline_samples(SplinePoint at, int n, int samples, const double t[], const double x[],
                    const double y[], const double zx[], const double zy[], Emit emit) {
    for (int i = 0; i <= samples; ++i) {
        double px = 0, py = 0;
        at(n, i * (1.0 / samples), &px, &py, t, x, y, zx, zy);
        emit(px, py);
    }
}

// (name ours) The open spline through the n points at t = i / samples,
// i = 0..samples (samples below 1 are taken as 1).
int open_spline_points(int n, const VERTEX *pts, int samples, std::vector<VERTEX> *out);

// (name ours) The closed spline through the n points, closed back to the
// first, at t = i / samples, i = 0..samples; the last point equals the first.
// pts holds the n vertices; a copy of the first at the end is dropped as a
// repeat, so the (n + 1)-point form of the drawing code is accepted as well.
int close_spline_points(int n, const VERTEX *pts, int samples, std::vector<VERTEX> *out);

// (name ours) The curve of a POLYLINE from its vertex list, by its code:
// broken line (closed: the first vertex again at the end), spline (open or
// closed, n * split samples for n vertices; a split below 1 counts as 7) or
// B-spline (see bspline.h; the closed flag is not looked at). Any other code
// gives no points.
int polyline_points(const POLYLINE *pl, std::vector<VERTEX> *out);
