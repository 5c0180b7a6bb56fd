// Clamped uniform cubic B-splines: blending weights of one span, the
// densifying of short control polygons, and the sampling of a whole curve.
//
// A curve of N control points (N >= 7 after densifying) has the spans
// i = 0 .. N - 4; span i blends P(i) .. P(i + 3) with spl1 (i = 0), spl2
// (i = 1), spl3 (2 <= i < N - 5), spl4 (i = N - 5) or spl5 (i = N - 4). spl4
// and spl5 are the reversed weights of spl2 and spl1: those two spans are
// traced from their far end back to their near end.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <vector>

#include "database/cad.h"

// mid := the midpoint of a and b (x and y only). 1.
int split2(VERTEX a, VERTEX b, VERTEX *mid);
// p1, p2 := the points one and two thirds of the way from a to b. 1.
int split3(VERTEX a, VERTEX b, VERTEX *p1, VERTEX *p2);

// The four weights at local parameter t (0..1) of the first, second, inner,
// second-to-last and last span. Each returns 1.
int spl1(double t, double *w0, double *w1, double *w2, double *w3);
int spl2(double t, double *w0, double *w1, double *w2, double *w3);
int spl3(double t, double *w0, double *w1, double *w2, double *w3);
int spl4(double t, double *w0, double *w1, double *w2, double *w3);
int spl5(double t, double *w0, double *w1, double *w2, double *w3);
// Reverses the four values in place. 1.
int conv(double *w0, double *w1, double *w2, double *w3);

// (name ours) Pitch of a new curve and the one used for a pitch that is 0 or
// less, or not finite.
constexpr double B_SPLINE_PITCH = 0.05;
// (name ours) Smallest pitch used; a smaller one is raised to it so that a
// span never takes more than 1000 samples.
constexpr double B_SPLINE_PITCH_MIN = 0.001;

// (name ours) The parameter step used for a polyline's pitch.
double b_spline_step(double pitch);

// (name ours) The control polygon that is evaluated: 3 points become 7 (the
// thirds of both legs), 4 to 6 points 2n - 1 (the midpoint of every leg), 7
// or more and fewer than 3 are taken as they are. Returns out's size.
int b_spline_control(int n, const VERTEX *pts, std::vector<VERTEX> *out);

// (name ours) The weights of span i of a polygon of m points (m >= 7) at t.
// 1, or 0 (weights untouched) when i is not a span of it.
int b_spline_weights(int m, int i, double t, double w[4]);

// (name ours) The samples of span i of the (densified) polygon p of m points,
// in the span's own order: t = 0, step, 2 step, ... below 1, and always a
// last sample at t = 1, so that neighbouring spans meet. *out is cleared
// first; returns its size (0 when i is not a span).
int b_spline_span(int m, const VERTEX *p, int i, double pitch, std::vector<VERTEX> *out);

// (name ours) The whole curve of n control points as one run of points from
// the first control point to the last (the two reversed spans are put back
// in order; the shared end of neighbouring spans appears once). Repeated
// control points are kept (they pull the curve harder). Fewer than 3 control
// points, a non-finite coordinate, or samples that overflow give no points.
// *out is cleared first; returns its size.
int b_spline_points(int n, const VERTEX *pts, double pitch, std::vector<VERTEX> *out);
