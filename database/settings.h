// Settings records, the layer table, the attributes of new entities and the
// saved views. dravik_global_init fills them with the compiled defaults; the
// configuration file (config.h) is read over them afterwards.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

// ---- user settings: texts ----------------------------------------------

struct USER_SET {
    char UserName[64];         // "UserName"
    char CompanyName[64];      // "CompanyName"
    char ConfigPath[256];      // (name ours) configuration directory, no key
    char BrowserPath[256];     // "BrowserPath", written, never read back
    char CurrentPath[256];     // (name ours) current drawing directory
    char NcPath[256];          // "NcPath"; holding "CADPATH" means CurrentPath
    char CadPath[256];         // "CadPath", CAD data directory
    char PrintCommand[256];    // (name ours) "Print command"
    char EditorCommand[256];   // (name ours) "Editor command"
    char BrowserCommand[256];  // (name ours) "Browser command"
};

// ---- system settings ---------------------------------------------------

enum { SNAP_GRID = 2 };  // (name ours) bit of SYSTEM_SET::SnapFlag

struct SYSTEM_SET {
    int Wait;              // blink time of a pending pick, ms
    int LostCurrent;       // display flag of the old active layer
    int RealTimeLayerSet;  // 1: the layer dialog repaints after each click
    int WinMode;           // 0 not placed, 1 placed, 2 placed and stored
    int win_x_pos, win_y_pos;
    int win_width, win_height;
    int SnapFlag;         // (name ours) bit SNAP_GRID: grid snap on
    float GridPitch;      // (name ours) grid of the grid snap
    double ScreenLength;  // (name ours) visible width at magnification 1
    int AreaWidth;        // (name ours) drawing-area width, pixels
    int AreaHeight;       // (name ours) drawing-area height, pixels
    double AreaRatio;     // (name ours) drawing-area height / width
    float ZoomMag;        // factor of one zoom step
    float Splits;         // scroll steps per visible width
    float Search;         // pick aperture in pixels at magnification 1
    float ScrollPitch;    // (name ours) world distance of one scroll step
    float Length;         // basic length
    float FilletRC;       // fillet radius
};

// ---- dimension settings ------------------------------------------------

struct DIMENSION_SET {
    int Draw_Type;
    int font_Type;
    float Font_height;
    float Font_space;       // ninths of the text height
    float Word_space;       // (name ours) ninths of the text height, no key
    float Font_space_line;  // ninths of the text height
    float arrow_length;
    float arrow_angle;
    float arrow_line_extension;
    float assistance_line_extension;
    float assistance_line_space;
    int dimension_figure;
    char font_file1[256];
    char font_file2[256];
};

// ---- colours: 32 ints, 0xRRGGBB ----------------------------------------

struct COLOR_SET {
    int BackColor;
    int SelectColor;
    int DimensionColor;
    int CamColor;
    int PrinterRectColor;
    int FirstCenterLine;
    int Spare;  // (name ours) not used, no key
    int ColorMenu01, ColorMenu02, ColorMenu03, ColorMenu04, ColorMenu05;
    int ColorMenu06, ColorMenu07, ColorMenu08, ColorMenu09, ColorMenu10;
    int ColorMenu11, ColorMenu12, ColorMenu13, ColorMenu14, ColorMenu15;
    int ColorMenu16, ColorMenu17, ColorMenu18, ColorMenu19, ColorMenu20;
    int ColorMenu21, ColorMenu22, ColorMenu23, ColorMenu24, ColorMenu25;
};

// (name ours) ColorMenu01 .. ColorMenu25 of dravik_color by index 0 .. 24;
// NULL outside.
int *color_menu_field(int i);

// ---- line styles ---------------------------------------------------------

struct LINE_STYLE {
    int style;  // 1 solid, 2 dashed, 3 dash-dot, 4 dash-dot-dot
    int max;    // dash length
    int min;    // gap and dot length
    int DsplayWidth;
    int PrinterWidth;
};

#define LINE_STYLE_NUM 7  // (name ours)

// ---- digits, CAM, printer ------------------------------------------------

struct DIGITS_SET {
    int calcu_digits;
    int compa_digits;
    int data_digits;
    int dimension_digits;
    int cam_digits;
};

struct CAM_SET {
    int CamCheck;
    int AbsInc;  // 0 absolute, 1 incremental
    int Modal;
    int RIJ;   // 0 radius R, 1 I and J
    int Heel;  // 0 profile, 1 and 2 the heel modes
};

struct PRINTER_SET {
    int Paper;        // 0x801 A4
    int Orientation;  // 0 landscape, 1 portrait
    double paper_top, paper_bottom, paper_left, paper_right;
    double blank_top, blank_bottom, blank_left, blank_right;  // (names ours)
    float scale;                                              // (name ours) print scale
    float up_scale, low_scale;
    int Draw_View;  // 1 the visible screen area, 0 the paper frame
    int WakuLayer;  // layer of the paper frame
};

// ---- layers --------------------------------------------------------------

#define LAYER_NUM 256  // (name ours)

struct LAYER {
    char name[32];  // default: the number in upper-case hex
    int display;    // 1 shown, 0 hidden
    int style;
    int color;
    int data;  // (name ours) has data, recomputed by the layer dialog
};

#define GAMEN_NUM 7  // (name ours) saved views; entry 0 is never used

// ---- the globals -----------------------------------------------------------

extern USER_SET dravik_user;
extern SYSTEM_SET dravik_system;
extern DIMENSION_SET dravik_dimension;
extern COLOR_SET dravik_color;
extern LINE_STYLE dravik_line_style[LINE_STYLE_NUM];
extern DIGITS_SET dravik_digits;
extern CAM_SET dravik_cam;
extern PRINTER_SET printer;
extern PRINTER_SET keep_printer;  // the printer settings last stored in the file

extern LAYER Layer[LAYER_NUM];

extern int NowLayer;  // attributes of new entities
extern int NowColor;
extern int NowStyle;

extern float GamenMag[GAMEN_NUM];
extern float GamenMagX[GAMEN_NUM];
extern float GamenMagY[GAMEN_NUM];

// Working copies of the computing and comparing decimals that the geometry
// reads; the configuration reader sets them together with dravik_digits.
extern int calcu_digits;  // initially 10
extern int compa_digits;  // initially 3

// Sets every record above to its defaults, the 256 layers, the attributes of
// new entities and the saved views, and puts the start-up drawing (vertical
// axis, horizontal axis, point, from the head) on the CAD list. Returns 1.
int dravik_global_init();
