// Helpers shared by the chord walks of arcs, circles and ellipses (names
// ours). A walk samples angles a0 + i d; chord i joins samples i - 1 and i.
// Only the index ranges whose samples can lie near the clip rectangle are
// walked: the chords outside it would be rejected by the clip test anyway,
// so the drawing is that of the full walk.
#pragma once

#include <utility>
#include <vector>

#include "database/cad.h"
#include "display/view.h"

using IndexRange = std::pair<long long, long long>;  // first, last (inclusive)

// 1 (default): walk only the ranges near the clip rectangle; 0: every index.
extern int display_walk_window;

// Most chords one walk visits; a walk that would need more stops there.
constexpr long long DISPLAY_WALK_LIMIT = 1LL << 24;

// Kind of a line style (1 solid .. 4 dash-dot-dot, other: nothing) and its
// dash and gap lengths; a pattern with a dash or gap of 0 or less is solid.
int display_style_kind(int style, int *max, int *min);

// An angle in degrees brought into 0 .. 360 (360 itself becomes 0).
double display_turn_angle(double a);

// Whether chord i of a walk is drawn: the chord counter of sample i is
// i mod cycle + 1 (the first sample counts), the chord at the reset is
// skipped.
bool display_chord_on(int kind, long long i, int max, int min);

// Index ranges of samples 0 .. last whose angle a0 + i d lies in one of the
// angle intervals (degrees, 0 .. 360, taken modulo 360), two samples wider on
// each side, sorted and merged.
void display_walk_ranges(const std::vector<std::pair<double, double>> &angles, double a0, double d,
                         long long last, std::vector<IndexRange> *out);

// ---- walks shared by the screen and the printer (names ours) -----------------
//
// The screen and the PostScript writer draw the same pieces: each walk below
// is given the clip rectangle it works near, the unit length (1 / Mag) and
// the function that draws one piece or chord.

// Draws one piece or chord from (sx, sy) to (ex, ey).
using DisplaySegmentFunc = void (*)(void *ctx, double sx, double sy, double ex, double ey);

struct DisplayChords {
    DisplayClip clip;         // rectangle the walks stay near
    double unit;              // chord length, 1 / Mag
    DisplaySegmentFunc line;  // clips and draws one chord in its style
    void *ctx;
};

// The pattern walk of a styled segment of kind 2 to 4 (display_style_kind):
// dashes and dots as pieces of the segment, without clipping. A segment too
// long to walk in pieces of `unit` starts at the clip rectangle instead.
void display_dash_walk(const DisplayClip &clip, double unit, double sx, double sy, double ex,
                       double ey, int kind, int max, int min, DisplaySegmentFunc piece, void *ctx);

// The arc of CircleK from a0 to a1 (degrees) in a line style: 0 when r <= 0,
// else 1.
int display_circle_k(const DisplayChords &c, double cx, double cy, double r, double a0, double a1,
                     int style);
// Directions (la) from the centre to the arc's start and end.
void display_arc_angles(double cx, double cy, double sx, double sy, double ex, double ey,
                        double *a0, double *a1);
// The ellipse or elliptic arc of EllipseK (polar SA to EA). With solid_to_end
// a solid walk also takes a sample that falls on EA itself, as arcs do.
void display_ellipse_k(const DisplayChords &c, ELLIPSE e, int style, bool solid_to_end);
// Interpolating splines (closed: pts holds n + 1 points) and B-splines as
// chords, sampled as open_spline_Basic, close_spline_Basic, b_spline_Basic.
void display_open_spline(const DisplayChords &c, int n, const VERTEX *pts, int samples);
void display_close_spline(const DisplayChords &c, int n, const VERTEX *pts, int samples);
void display_b_spline(const DisplayChords &c, int n, const VERTEX *pts, double step);
// A polyline by its code (broken line, spline, B-spline) as PolyLineDraw
// draws it, in the style the chords carry.
void display_polyline(const DisplayChords &c, const POLYLINE *pl);

// Where dimension geometry and text strokes go (screen or paper): a
// segment, an arc and a circle in a line style, clipped and drawn as
// LineDraw, ArcDraw and CircleDraw do; point marks where `point` is set.
struct DisplayPen {
    void (*line)(void *ctx, double sx, double sy, double ex, double ey, int style);
    void (*arc)(void *ctx, double cx, double cy, double r, double sx, double sy, double ex,
                double ey, int style);
    void (*circle)(void *ctx, double cx, double cy, double r, int style);
    void (*point)(void *ctx, double x, double y);  // NULL: points are not drawn
    void *ctx;
    int style;  // barbs, shafts, extensions and instruction geometry (1 screen, 5 paper)
};
