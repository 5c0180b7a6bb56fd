// Vector text: the three texts of a DIMENSION laid out as stroke-font
// strokes in world coordinates, cached in the record with a base line, and
// drawn from that cache.
//
// Texts are read as UTF-8 when they are valid UTF-8, otherwise converted
// from the double-byte set that "LANG" chooses (EUC-JP, Shift JIS for SJIS
// locales), so the process locale never changes the strokes.
#pragma once

#include "database/cad.h"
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

// (name ours) Installs CulcTextVector as the leader's text width.
void vector_text_install();
