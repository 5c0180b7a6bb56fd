// Reading NC programs (G-code) back as drawings: the program's lines go into
// a table of blocks, which become lines, arcs and circles on the current
// layer as one undo step.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct NC_BLOCK {
    int mode = 90;    // 90 absolute, 91 incremental (modal)
    int motion = 0;   // 0 G00, 1 G01, 2 G02, 3 G03 (modal)
    double x = 0, y = 0;    // absolute end point
    double cx = 0, cy = 0;  // arc centre
    double r = 0;           // arc radius
    double i = 0, j = 0;    // the block's I and J words
    int draw = 0;           // 1 when the block moves
};

// The program's lines (slot 0 unused) and the block table (entry 0 is the
// start state); NcData counts the blocks after entry 0.
extern std::vector<std::string> NcCode;
extern std::vector<NC_BLOCK> nc;
extern int NcData;

// (name ours) Reads the program at path into the tables: 1, or 0 with the
// tables empty when it cannot be opened. Lines longer than the line limit
// are skipped with a message naming them. An R block whose centre cannot be
// found draws nothing; one "NC Drawing" box tells of them.
int nc_program_read(const char *path);
// (name ours) The same from an open stream (not closed); 1.
int nc_program_read_stream(FILE *fp);

// Adds the drawing of the blocks as one user action: 1, or 0 when there is
// nothing to draw.
int NcMakeDraw();

// Removes comments "(" to ")" (an unclosed "(" ends the line) and every
// blank and tab, in place.
int atension_cut(char *line);

// word holds a one-letter address ("X"); it is replaced by the characters
// after the letter's first occurrence that are '-', '.' or digits (at most
// size - 1 of them; a longer run gives an empty word). 1 when the letter was
// found, else 0 with word emptied. The short form assumes 256 bytes.
int ValueData(const char *line, char *word, std::size_t size);
int ValueData(const char *line, char *word);
