// The native drawing file (".dvk"): writer, reader of the format versions 0
// to 4, the clip file of Cut/Copy/Paste and the native part insert.
//
// Files are written through the atomic writer, so a failed save leaves the
// old file as it was. Files are read whole into memory; the section readers
// fill a staging record of their own, and only a read that reaches "EOF"
// puts its lists and values in place, so a failed read changes nothing.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "database/cad.h"
#include "database/settings.h"

// ---- writer --------------------------------------------------------------

// Writes the whole drawing. A name whose file-name part ends in ".dvk" or
// ".DVK" is kept, any other gets its extension replaced by ".dvk". 1 when
// written; 0 (old file untouched, message on standard output) when the path
// does not fit or any step of the write fails.
int dvkFileSave(const char *path);
// (name ours) The same; the path written is copied into written (size
// bytes) when it fits.
int dvkFileSave(const char *path, char *written, std::size_t size);

// Section writers: 1, or 0 when a line writer or the stream failed.
int tables_write(FILE *fp);
int trace_write(FILE *fp);
int dimension_write(FILE *fp);
int ellipse_write(FILE *fp);
int PolyLine_write(FILE *fp);
int eof_write(FILE *fp);

// Entity line writers: the lines of one node's entity. 1, or 0 for a missing
// node or record (a polyline without vertices writes nothing and gives 1).
// A double quote in a dimension text is written as "'", CR and LF as a blank.
int trace_data_write(FILE *fp, CAD_LIST *node);
int dimension_data_write(FILE *fp, CAD_LIST *node);
int ellipse_data_write(FILE *fp, CAD_LIST *node);
int PolyLine_data_write(FILE *fp, CAD_LIST *node);

// ---- reader --------------------------------------------------------------

// (name ours) The lines of a file read whole; next() gives each line
// without its line feed and without carriage returns at its end.
struct DVK_LINES {
    const char *p = nullptr;
    const char *end = nullptr;
    explicit DVK_LINES(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}
    bool next(std::string_view *line);
    // The next line that is not blank (blanks and tabs only).
    bool next_filled(std::string_view *line);
};

// (name ours) What a read collects before it is put in place.
struct DVK_READ {
    LIST_INFO cad, dimension, polyline, ellipse;  // in file order
    int version = 0;
    float mag;
    double mag_x, mag_y;
    bool mag_set = false;  // a zoom key was read
    float gamen_mag[GAMEN_NUM], gamen_mag_x[GAMEN_NUM], gamen_mag_y[GAMEN_NUM];
    int now_color, now_style, now_layer;
    bool layer_set = false;  // a current-layer key was read
    PRINTER_SET print;
    int display[LAYER_NUM];
    long bad_layers = 0;  // layers outside 0-255, read as 0
    long bad_styles = 0;  // styles outside 0-6, read as 1

    DVK_READ();  // starts from the current values
    ~DVK_READ();
    DVK_READ(const DVK_READ &) = delete;
    DVK_READ &operator=(const DVK_READ &) = delete;
    // Replaces the CAD, dimension, polyline and ellipse lists and sets the
    // view, saved views, attributes, print settings and layers.
    void commit();
    // Notes the out-of-range layers and styles in the trace file.
    void log_notes() const;
};

// (name ours) The version of a "Ver" value line that is a number above 4.
#define DVK_VERSION_NEWER 99

// 1 when the file was read up to its "EOF" line, else 0 (nothing changed;
// a broken file is shown in a message box).
int dvkFileOpen(const char *path);
// 1 when the file opens and some line holds "EOF"; else 0 after reporting.
int FileCheck(const char *path);
// (name ours) Reads a whole file into text: 1, or 0.
int dvk_read_file(const char *path, std::string *text);

// Section readers. The table reader returns the version 0-4,
// DVK_VERSION_NEWER, or -1 when the file ends before "TABLES END". The
// others add their records to the staging lists: 1 at the end line, 0 when
// the file ends first or a record fails.
int dvkTableSectionRead(DVK_LINES *in, DVK_READ *st);
int dvkTraceSectionRead(DVK_LINES *in, DVK_READ *st, int version);
int dvkEllipseSectionRead(DVK_LINES *in, DVK_READ *st, int version);
int dvkPolyLineSectionRead(DVK_LINES *in, DVK_READ *st, int version);
int dvkDimensionSectionRead(DVK_LINES *in, DVK_READ *st, int version);

// Line parsers, shared with the clip and part readers. Layers outside 0-255
// read as 0, styles outside 0-6 as 1 (counted in notes when given);
// non-finite or out-of-range numbers and missing fields read as 0.
int TraceLook(std::string_view line, CAD *out, int version, DVK_READ *notes = nullptr);
int EllipseLook(std::string_view line, ELLIPSE *out, int version, DVK_READ *notes = nullptr);
// Reads the vertex lines that follow; 0 when the file ends among them.
int PolyLineLook(std::string_view line, POLYLINE *out, DVK_LINES *in, DVK_READ *notes = nullptr);
// 0 for a version above 4 and when the file ends among a version-4 record's
// instruction lines; 2 for the plain text of version 3, else 1.
int DimensionLook(std::string_view line, DIMENSION *out, DVK_LINES *in, int version,
                  DVK_READ *notes = nullptr);
int DimensionVer1(std::string_view line, DIMENSION *out);
int DimensionVer2(std::string_view line, DIMENSION *out);
int DimensionVer3(std::string_view line, DIMENSION *out);
int DimensionVer4(std::string_view line, DIMENSION *out, DVK_LINES *in);
// (name ours) Alignments, spacing and colours of a dimension read from a
// file, derived from its StartPoint, FontHeight and the settings.
void dvk_dimension_complete(DIMENSION *dim);

// The 16-colour table of version 0 (0xBBGGRR values).
int QBtoRGB(int index);

// ---- clip file and part insert ------------------------------------------

// (name ours) "<config dir>/Dravik_Clip" into buf: 1, or 0.
int ClipFilePath(char *buf, std::size_t size);
// Writes the selection to the clip file: 1, or 0 (the old clip file stays).
int WriteClipFile();
// Adds the clip file's entities on NowLayer as one undo step: 1 at "EOF";
// 0 and nothing added otherwise.
int ReadClipFile();
// Adds the points, lines, arcs, circles and dimensions of a native file
// shifted by (dx, dy) on NowLayer as one undo step: 1 at "EOF"; 0 and
// nothing added otherwise.
int ReadPartsFileNameGet(const char *path, double dx, double dy);
