// Entity records of the drawing, the list node and list head they live on,
// the selection entry and the record initialisers.
//
// Records are plain structures. DIMENSION, POLYLINE and BLOCK own the arrays
// and inner lists they point to and copy them with value semantics: a copy of
// a record is independent of the original, so a journal before-image never
// shares storage with the live record. A DIMENSION's arrays are made with
// malloc (or calloc) and released with free.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cstddef>

// ---- list node and head -------------------------------------------------

struct ListIndex;  // fast node lookup kept beside a list (lists.cpp)

struct CAD_LIST {
    void *data;      // the record, owned by the list
    CAD_LIST *next;  // NULL at the tail
};

struct LIST_INFO {
    CAD_LIST *head = nullptr;
    CAD_LIST *tail = nullptr;
    ListIndex *index = nullptr;  // (name ours) lookup table, built on demand
};

// ---- codes -----------------------------------------------------------------

enum {
    CAD_POINT = 0,
    CAD_LINE = 1,
    CAD_ARC = 2,
    CAD_CIRCLE = 4,
};

enum {
    POLYLINE_BROKEN_LINE = 8,
    POLYLINE_SPLINE = 16,
    POLYLINE_BSPLINE = 32,
};
enum { POLYLINE_CLOSED = 1 };

enum {
    DIM_X = 10,
    DIM_Y = 20,
    DIM_P = 30,
    DIM_R = 40,
    DIM_D = 50,
    DIM_A = 60,
    DIM_PT = 70,
    DIM_HD = 80,
    DIM_AT = 90,
};

enum {
    DIM_SIZE_PRINTER = 0,
    DIM_SIZE_SCREEN = 1,
    DIM_SIZE_DRAWING = 2,
};

enum {
    SEL_POSITION = 1,
    SEL_CAD = 2,
    SEL_DIMENSION = 3,
    SEL_CAD_REVERSED = 4,
    SEL_POLYLINE = 8,
    SEL_ELLIPSE = 16,
};

enum {
    DRAW_NORMAL = 0,
    DRAW_SELECTED = 1,
    DRAW_ERASE = 2,
};

// ---- records -------------------------------------------------------------

struct CAD {
    int Layer;
    int Code;
    int Style;
    int Color;
    double SX, SY;
    double EX, EY;
    double CX, CY;
    double R;
    int reserve;
};

struct ELLIPSE {
    int Code;  // 0 full ellipse, 1 elliptic arc
    int Layer;
    int Color;
    int Style;
    double CX, CY;
    double DX, DY;  // major semi-axis end, relative to the centre
    double K;       // minor / major
    double SA, EA;  // degrees, polar angles in the ellipse's own frame
};

struct VERTEX {
    int reserved;
    double x, y;
};

struct POLYLINE {
    int layer;
    int code;
    int style;
    int color;
    int split;
    double pitch;
    int flags;
    int vertex_num;              // (name ours) vertex count as stored in files
    LIST_INFO vertex_list_info;  // (name ours) owned VERTEX list

    POLYLINE();
    POLYLINE(const POLYLINE &o);
    POLYLINE &operator=(const POLYLINE &o);
    ~POLYLINE();
};

// One drawing instruction of a dimension; FONT_STROKE has the same layout.
struct ASSISTLINE {
    int defin;
    double sx, sy;
    double ex, ey;
    double cx, cy;
    double r;
};

// One stroke of a stroke-font glyph (code 1 line, 2 arc, 4 circle, 0 point).
struct FONT_STROKE {
    int code;
    double sx, sy;
    double ex, ey;
    double cx, cy;
    double r;
};

struct DIMENSION {
    int Layer;
    int Color;   // (name ours) first colour word
    int Color2;  // (name ours) second colour word
    int Type;
    int DrawType;
    char Text[256];
    char UpperText[20];
    char LowerText[20];
    int FontType;
    float FontHeight;
    float FontSpace;
    float WordSpace;   // (name ours) space width, gap before the small texts
    float SpaceUnder;  // (name ours) gap for vertical alignments 1 and 4
    float Angle;
    double SearchPointX, SearchPointY;
    int StartPoint;
    int HorizontalAlign;            // (name ours) 0-2
    int VerticalAlign;              // (name ours) 0-4
    double BaseStartX, BaseStartY;  // (name ours) text base line start
    double BaseEndX, BaseEndY;      // (name ours) text base line end
    int StrokeNum;                  // (name ours) cached stroke count
    FONT_STROKE *Stroke;            // (name ours) cached strokes, owned
    int index;                      // number of AssistLine entries
    ASSISTLINE *AssistLine;         // owned

    DIMENSION();
    DIMENSION(const DIMENSION &o);
    DIMENSION &operator=(const DIMENSION &o);
    ~DIMENSION();
    // Releases both arrays and sets their counts to 0.
    void free_arrays();
};

struct INSERT {
    char name[256];
    int layer;
    int color;
    int style;
    double x, y;
    double angle;
    double scale_x, scale_y;         // (names ours)
    int column_num, row_num;         // (names ours)
    double column_pitch, row_pitch;  // (names ours)
};

struct BLOCK {
    char name[256];
    int layer;
    LIST_INFO cad_list_info;
    LIST_INFO dimension_list_info;
    LIST_INFO polyline_list_info;
    LIST_INFO insert_list_info;
    LIST_INFO ellipse_list_info;

    BLOCK();
    BLOCK(const BLOCK &o);
    BLOCK &operator=(const BLOCK &o);
    ~BLOCK();
};

struct CAM {
    int code;   // 1 line, 2 arc
    int gcode;  // 1, 2, 3
    double sx, sy;
    double ex, ey;
    double cx, cy;
    double r;
    double sa, ea;  // (names ours) start and end angle, degrees
    double sweep;
};

struct SELECT {
    int index;  // (name ours) kind: SEL_POSITION ... SEL_ELLIPSE
    double x, y;
    void *data;  // the entity on its list, not owned; NULL for SEL_POSITION
};

// ---- initialisers (each returns 1) -------------------------------------

int init_cad(CAD *rec);
int init_ellipse(ELLIPSE *rec);
int init_polyline(POLYLINE *rec);
int init_vertex(VERTEX *rec);
int init_dimension(DIMENSION *rec);  // reads dravik_dimension, dravik_color
int init_insert(INSERT *rec);
int init_block(BLOCK *rec);
