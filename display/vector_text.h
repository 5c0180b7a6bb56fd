// Vector text: the three texts of a DIMENSION laid out as stroke-font
// strokes in world coordinates, cached in the record with a base line, and
// drawn from that cache.
//
// Texts are read as UTF-8 when they are valid UTF-8, otherwise converted
// from the double-byte set that "LANG" chooses (EUC-JP, Shift JIS for SJIS
// locales), so the process locale never changes the strokes.
#pragma once

#include "database/cad.h"
#include "database/number.h"
#include "display/font.h"
#include "display/view.h"
#include "display/walk.h"

// Lays out and caches the text; the text width W, or 0 when nothing could be
// laid out (the record then keeps what it held). An old cache is released.
double CulcTextVector(GtkWidget *w, DIMENSION *dim);
// Draws the cached text (laying it out first when there is none); 1 when
// strokes were drawn, else 0.
int DrawTextVector(GtkWidget *w, DIMENSION *dim, int color);
// (name ours) Every cached stroke in line style 6 through a pen (lines,
// arcs, circles; other codes skipped), for the screen and the paper.
void vector_text_strokes(const DisplayPen &p, const DIMENSION *dim);

// Glyph operations, every result rounded to 6 decimals.
void char_scale(double k, FONT *g);
void char_offset(double dx, double dy, FONT *g);
void char_rolling(double angle, FONT *g);

// (name ours) sg(v, 6) bit for bit, without its library calls (the layout
// rounds every coordinate of every step).
inline double vector_text_round(double v) {
    double m = (v < 0 ? -v : v) * 1e6;
    if (!(m < 4503599627370496.0)) return sg(v, 6);  // whole on the grid, or NaN
    double t = (double)(long long)(m + 0.5);         // floor, as m + 0.5 >= 0
    return t * (v < 0 ? -1.0 : 1.0) / 1e6;
}

// (name ours) Installs CulcTextVector as the leader's text width.
void vector_text_install();
