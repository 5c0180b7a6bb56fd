// Helpers shared by the chord walks of arcs, circles and ellipses (names
// ours). A walk samples angles a0 + i d; chord i joins samples i - 1 and i.
// Only the index ranges whose samples can lie near the clip rectangle are
// walked: the chords outside it would be rejected by the clip test anyway,
// so the drawing is that of the full walk.
#pragma once

#include <utility>
#include <vector>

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
