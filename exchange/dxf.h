// DXF files: the reader (ASCII DXF of any version, entities exploded into
// the drawing's lists) and the writer (AC1012, no handles, no blocks).
//
// Reading. The file is mapped into memory (or read whole) and one cursor
// hands out its group/value pairs without allocating per line: the section
// and entity readers below keep their names and results but take the
// cursor instead of a stream. Values longer than 254 bytes are consumed
// whole and cut, so pairs stay in step. Every read fills a staging record
// (DXF_READ): lists, blocks, the layer table, DxfLayerIndex, NowLayer, the
// view and DxfVersion are put in place only when the "EOF" keyword is
// reached, so a failed read changes nothing; the records are then handed to
// the lists in bulk. LayerCh answers from a cache per distinct layer name.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/cad.h"
#include "database/settings.h"

// ---- colours, styles, layers --------------------------------------------

#define DXF_COLOR_NUM 257  // (name ours) colour numbers 0 .. 256

// The DXF colour table, 0xRRGGBB by colour number.
extern const std::array<int, DXF_COLOR_NUM> dxf_color_table;

// Colour of a colour number: the table entry of |n| (inverted when it
// equals BackColor); 0 for 0 (BYBLOCK) and 256 (BYLAYER). A number beyond
// +-256 counts as BYLAYER.
int DxfColorCh(int n);
// Style of a line-type name (compared without case); -99 for "BYBLOCK".
int DxfStyleCh(const char *name);

// Index of the last layer filled by the last LAYER table read.
extern int DxfLayerIndex;
// Version of the last file read: "R12J(AC1009)", "R13J(AC1012)",
// "R15(AC1015)", "GXⅢ(AC1006)" (UTF-8) or "Unknown".
extern char DxfVersion[32];

// Layer of a DXF layer name: the layer of 0..DxfLayerIndex whose name
// equals it, else the first of 1..DxfLayerIndex whose name it contains,
// else 0.
int LayerCh(const char *name);

// Appends a report of the last read to the trace file.
int DXF_Info();

// ---- the cursor and the staging record (names ours) ----------------------

#define DXF_VALUE_MAX 254  // longest value kept; longer lines are cut

struct DXF_CURSOR {
    const char *p = nullptr;
    const char *end = nullptr;
    int code = -1;           // group code of the current pair
    std::string_view value;  // its value, CR dropped, cut to DXF_VALUE_MAX
    bool has = false;        // a current pair is held
    DXF_CURSOR(const char *data, std::size_t size) : p(data), end(data + size) {}
    // Reads the next pair into code and value: false at the end of the data.
    bool next();
};

// Entities added by exploding inserts in one read, at most (10,000,000;
// a seam for tests).
extern long dxf_explode_max;

struct DXF_READ {
    LIST_INFO cad, dimension, polyline, ellipse;  // newest first, as added
    LIST_INFO blocks;                             // newest first
    LAYER layer[LAYER_NUM];
    int layer_index;
    int now_layer;
    bool view_set = false;
    double mag = 1, mag_x = 0, mag_y = 0;
    char version[32];
    double dx = 0, dy = 0;
    long exploded = 0;          // entities added by split_insert
    bool too_many = false;      // the explode limit was reached
    bool layers_full = false;   // a LAYER table overflowed (said once)
    long bad_numbers = 0;       // entities dropped for a non-finite value
    std::unordered_map<std::string, int> layer_cache;
    // Block of each insert name looked up; emptied when a block is added.
    std::unordered_map<std::string, const BLOCK *> block_cache;

    DXF_READ();  // starts from the current layers, NowLayer and view
    ~DXF_READ();
    DXF_READ(const DXF_READ &) = delete;
    DXF_READ &operator=(const DXF_READ &) = delete;
    int layer_of(std::string_view name);  // LayerCh on the staged table
    // Adds to the drawing (replace false) or replaces its entity lists and
    // blocks (replace true), and sets layers, NowLayer, view and version.
    void commit(bool replace);
};

// ---- the reader ------------------------------------------------------------

// Reads the file, entities shifted by (dx, dy), added to the drawing. The
// sum of HEADER 1, TABLES 2, BLOCKS 4, ENTITIES 8 read, or 0 (nothing
// changed; a "Dravik ERROR" box names the file unless the user said "NO").
int DxfFileOpen(const char *path, double dx, double dy);
// (name ours) The same with no shift, replacing the drawing's entity lists
// and blocks when the read succeeds (the Open command).
int DxfFileOpenReplace(const char *path);

// Section readers: the cursor stands on the section's "2" name pair; 1 when
// the section was read, 0 when the data ended first (or, for the header,
// the user refused the version).
int header_section_read(DXF_CURSOR *in, DXF_READ *st);
int classes_section_read(DXF_CURSOR *in, DXF_READ *st);
int tables_section_read(DXF_CURSOR *in, DXF_READ *st);
int table_read(DXF_CURSOR *in, DXF_READ *st);
int table_read_layer(DXF_CURSOR *in, DXF_READ *st);
int blocks_section_read(DXF_CURSOR *in, DXF_READ *st);
int blocks_read(DXF_CURSOR *in, DXF_READ *st);
// 1 at "ENDSEC", 2 at "EOF" (said, and the section counts), 0 at the end.
int entities_section_read(DXF_CURSOR *in, DXF_READ *st, double dx, double dy);
int objects_section_read(DXF_CURSOR *in, DXF_READ *st);

// Entity readers: the cursor stands on the entity's "0" pair; each reads
// the pairs up to the next "0" pair (left current) and returns 1, or 0 when
// the data ends. A record with a non-finite number is marked in *bad.
int DxfPointRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad);
int DxfLineRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad);
int DxfArcRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad);
int DxfCircleRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad);
int DxfTextRead(DXF_CURSOR *in, DXF_READ *st, DIMENSION *rec, bool *bad);
int DxfSolidRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad);
int DxfSplineRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad);
int DxfPolyLineRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad);
int DxfVertexRead(DXF_CURSOR *in, VERTEX *rec, int *flag, bool *bad);
// (name ours) LWPOLYLINE, read as a broken line.
int DxfLwPolyLineRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad);
int DxfEllipseRead(DXF_CURSOR *in, DXF_READ *st, ELLIPSE *rec, bool *bad);
int DxfInsertRead(DXF_CURSOR *in, DXF_READ *st, INSERT *rec, bool *bad);
int DxfEtcRead(DXF_CURSOR *in);

// Explodes one block reference into the lists: the block of exactly the
// insert's name, else the first whose name contains it, searched among the
// staged blocks and then block_list_info. 1, or 0 when the explode limit
// was reached.
int split_insert(DXF_READ *st, INSERT *ins, LIST_INFO *cad, LIST_INFO *dimension,
                 LIST_INFO *polyline, LIST_INFO *ellipse, double dx, double dy);
// The same on block_list_info alone, for callers outside a read.
int split_insert(INSERT *ins, LIST_INFO *cad, LIST_INFO *dimension, LIST_INFO *polyline,
                 LIST_INFO *ellipse, double dx, double dy);

// (name ours) Ellipse angles in degrees: the polar angle of a parametric
// one for an axis ratio k, and back (360 stays 360).
double dxf_polar_of_param(double t, double k);
double dxf_param_of_polar(double a, double k);

// ---- the writer --------------------------------------------------------------

// Writes the drawing at exactly that path through the atomic writer: 1 and
// "The file saved. [%s]\n", or 0 with the open-failure text (old file
// intact).
int DxfFileSave(const char *path);

// Section writers (the output goes through a buffer; 1 each).
struct DXF_OUT;  // (name ours) buffered output
int header_section_write(DXF_OUT *fp);
int classes_section_write(DXF_OUT *fp);
int tables_section_write(DXF_OUT *fp);
int tables_section_LTYPE_write(DXF_OUT *fp);
int tables_section_LAYER_write(DXF_OUT *fp);
int tables_section_STYLE_write(DXF_OUT *fp);
int blocks_section_write(DXF_OUT *fp);
int entities_section_write(DXF_OUT *fp);
int objects_section_write(DXF_OUT *fp);
int eof_section_write(DXF_OUT *fp);

int entities_section_point_write(const CAD *cad, DXF_OUT *fp);
int entities_section_line_write(const CAD *cad, DXF_OUT *fp);
int entities_section_arc_write(const CAD *cad, DXF_OUT *fp);
int entities_section_circle_write(const CAD *cad, DXF_OUT *fp);
int entities_section_polyline_write(const POLYLINE *pl, DXF_OUT *fp);
// 0 (nothing written, a diagnostic) for an axis ratio of 0 or less.
int entities_section_ellipse_write(const ELLIPSE *e, DXF_OUT *fp);
int entities_section_dimension_AssistLine_write(const DIMENSION *dim, DXF_OUT *fp);
int entities_section_dimension_Text_write(const DIMENSION *dim, DXF_OUT *fp);

// Dimension strokes as LINE (and ARC) entities on a layer.
int DXF_LineEndArrow(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                     int shaft, int basis);
int DXF_LineBothArrow(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                      int shaft, int basis);
int DXF_LineBothConverseArrow(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                              int shaft, int basis);
int DXF_ArcBothArrow(DXF_OUT *fp, int layer, double cx, double cy, double r, double sx, double sy,
                     double ex, double ey, int arc, int basis);
int DXF_AssistanceLine(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                       int basis);
int DXF_LineEndExtension(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                         int basis);

// Colour number of a 0xRRGGBB colour: its first table index, else 3.
int DvkToDxf_color(int color);
// Line-type name of a style: 2 "HIDDEN", 3 "DASHDOT", 4 "DIVIDE", else
// "CONTINUOUS".
const char *DrvToDXF_Style(int style);
// Copies every CAD record of from to the head of to. 1.
int copy_cad_list_info(const LIST_INFO *from, LIST_INFO *to);

// (name ours) A real as "%f" writes it, into buf (room for 400 bytes):
// the end of the text.
char *dxf_put_real(char *buf, double v);
