// Direct span drawing of solid lines into an RGB24 / ARGB32 image surface
// (names ours). A line of width w between device pixels p1 and p2 is the
// rectangle of length |p2 - p1| and width w around the segment through pixel
// centres (odd widths) or pixel corners (even widths), butt caps; a pixel is
// set when its centre lies inside, centres exactly on an edge counting when
// the edge is a left or top one. The same pixels come out for the same piece
// every time, so drawing over in the background colour erases exactly.
#pragma once

#include <cstdint>

// data: first row, stride in bytes, surface size w x h pixels.
void raster_line(unsigned char *data, int stride, int w, int h, int x1, int y1, int x2, int y2,
                 int width, uint32_t color);
