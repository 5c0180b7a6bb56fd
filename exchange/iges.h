// IGES output (JAMA-IS 1.0 subset): the points, lines, arcs and circles of
// the CAD list in 80-column S, G, D, P and T records.
#pragma once

#include <cstdio>
#include <ctime>

// Writes the drawing to path with its extension made ".igs" (a name already
// ending in ".igs" or ".IGS" is kept). 1 when written, 0 when the file could
// not be written (the old file stays).
int igesFileSave(const char *path);

// Section writers on the open file; each returns 1. The writer keeps the
// record counts of the last file it wrote for the terminate record.
int start_section_write(FILE *fp);
int global_section_write(const char *path, const char *author, const char *organization, FILE *fp);
int directory_section_write(FILE *fp);
int parameter_section_write(FILE *fp);
int terminate_section_write(FILE *fp);

// n blanks into out (n + 1 bytes).
int spclen(int n, char *out);
// Right-aligns text in place to width with leading blanks (text needs width
// + 1 bytes); a longer text is left as it is and 0 returned.
int lenN(int width, char *text);
int DrvToIges_Style(int style);
int DrvToIges_Color(int color);

// (name ours) Clock of the date fields; tests fix it.
extern time_t (*iges_clock)();
