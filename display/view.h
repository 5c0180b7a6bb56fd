// View state of the display and the primitives every screen drawing routine
// stands on: world <-> back-surface pixel mapping, clip tests, pens, the point
// mark and the redisplay request.
//
// All drawing goes into one cairo image surface (RGB24) three drawing-area
// widths by three heights; the window shows its centre tile. Pieces (device
// lines, pixels, fills) are batched per pen and drawn when the pen changes or
// the surface is read (display_flush): solid pens set the pixels of the
// image surface directly (raster.h), dashed sample pens are stroked as one
// cairo path. A recorder can be installed beside them to log every piece for
// exact tests.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cairo.h>

#include <vector>

// The toolkit's widget type, only passed through here (no GTK is linked).
struct _GtkWidget;
typedef struct _GtkWidget GtkWidget;

// ---- view state ------------------------------------------------------------

extern float Mag;    // magnification, 0.002 .. 2000 after SetMag
extern double MagX;  // view centre; doubles, so the pitch survives far out
extern double MagY;
extern double DC;  // pick aperture in world units

extern double view_port_x1, view_port_y1, view_port_x2, view_port_y2;
extern double view_port_aspect;
extern double world_window_x1, world_window_y1, world_window_x2, world_window_y2;
extern double window_left, window_top, window_right, window_bottom;

// The drawing area (made by the drawing-area code, stored here so the cairo
// half can hand it to the drawing calls); may stay NULL off screen.
extern GtkWidget *drawing_area;

// ---- pen record ------------------------------------------------------------

// Our graphics context: the cairo context of the back surface and the pen.
struct DRAVIK_GC {
    cairo_t *cr;  // context on the back surface (NULL without one)
    int width;    // pen width in pixels, at least 1
    int fg;       // foreground 0xRRGGBB
    int bg;       // background 0xRRGGBB
    int ndash;    // (name ours) dash list length, 0 solid
    double dash[6];
    int double_dash;  // (name ours) 1: gaps painted in bg first
};

extern DRAVIK_GC *gc;            // the drawing area's pen, made once
extern cairo_surface_t *pixmap;  // the back surface, 3w x 3h

// ---- view mapping ----------------------------------------------------------

int view_port_set(double x1, double y1, double x2, double y2);
int world_window_set_center(double mag, double cx, double cy, double base);
// Pixel column / row, computed in extended precision and truncated toward
// zero after clamping to +-DISPLAY_DEVICE_LIMIT. The double result is used
// when it lies far enough from a whole number to truncate the same way.
constexpr double DISPLAY_DEVICE_LIMIT = 4.0e6;  // (name ours)
int display_device_x_exact(double x);           // (name ours)
int display_device_y_exact(double y);           // (name ours)
inline int display_device_quick(double v) {     // (name ours) 0x7fffffff: not sure
    if (!(v < DISPLAY_DEVICE_LIMIT && v > -DISPLAY_DEVICE_LIMIT)) return 0x7fffffff;
    int t = (int)v;
    double f = v - t;
    if (f < 0) f = -f;
    if (f < 1e-6 || f > 1 - 1e-6) return 0x7fffffff;
    return t;
}
// (name ours) Scale of the view mapping, kept with the values it came from.
struct DisplayScale {
    double wx1, wx2, vx1, vx2, kx;
    double wy1, wy2, vy1, vy2, ky;
};
extern DisplayScale display_scale;
void display_scale_update();
inline int ToDeviceX(double x) {
    const DisplayScale &s = display_scale;
    if (s.wx1 != world_window_x1 || s.wx2 != world_window_x2 || s.vx1 != view_port_x1 ||
        s.vx2 != view_port_x2)
        display_scale_update();
    int q = display_device_quick(s.vx1 + (x - s.wx1) * s.kx);
    return q != 0x7fffffff ? q : display_device_x_exact(x);
}
inline int ToDeviceY(double y) {
    const DisplayScale &s = display_scale;
    if (s.wy1 != world_window_y1 || s.wy2 != world_window_y2 || s.vy1 != view_port_y1 ||
        s.vy2 != view_port_y2)
        display_scale_update();
    int q = display_device_quick(s.vy1 - (y - s.wy1) * s.ky);
    return q != 0x7fffffff ? q : display_device_y_exact(y);
}
double ToViewX(int px);
double ToViewY(int py);

// ---- pens ------------------------------------------------------------------

// A pen on the back surface. A pen record may also carry another cairo
// context (a dialog's sample area): pieces for it are batched the same way,
// so call display_flush (or delete_gc) before that context goes away.
DRAVIK_GC *create_gc(GtkWidget *w);
int delete_gc(DRAVIK_GC *g);
int PenSet(DRAVIK_GC *g, int style, int color);
int PenSet_with_back(DRAVIK_GC *g, int index, int fg, int bg);
int PenDelete(DRAVIK_GC *g);

// ---- clip tests (clip rectangle edges count as inside) ---------------------

int PointCheckDraw(double *x, double *y);
int CircleCheckDraw(double *cx, double *cy, double *r);
// 2 wholly inside (unchanged), 1 clipped in place, 0 nothing visible.
int LineCheckDraw(double *sx, double *sy, double *ex, double *ey);

// (name ours) A clip rectangle in world units; the screen's is the window,
// the printer's the printed world rectangle.
struct DisplayClip {
    double left, bottom, right, top;
};
DisplayClip display_screen_clip();  // (name ours) window_left .. window_top
// (name ours) The clip test of LineCheckDraw against any rectangle.
int display_line_clip(const DisplayClip &clip, double *sx, double *sy, double *ex, double *ey);

// ---- drawing ---------------------------------------------------------------

int PointDraw(GtkWidget *w, double x, double y, int style, int color);

// Redisplay requests, through display_hooks.h.
int UpDate();
int UpDate_widget(GtkWidget *w);

// ---- small helpers -----------------------------------------------------------

int Color_RB_Change(int color);  // 0xRRGGBB <-> 0xBBGGRR, bits above 24 dropped
// Sets the clip rectangle to the visible centre tile only. 1.
int window_set();

// ---- device pieces (name ours) ---------------------------------------------

// One device line of the current pen, between pixel positions.
void display_device_line(int x1, int y1, int x2, int y2);
// One pixel of the current pen's colour.
void display_device_point(int x, int y);
// A filled rectangle in the current pen's colour.
void display_device_fill(int x, int y, int w, int h);
// Strokes what is batched; call before reading the surface.
void display_flush();

// ---- back surface and off-screen start (names ours) ------------------------

// What the drawing area's size step does for a w x h window: stores the
// size, sets the view port and world window, makes the pen once, replaces
// the 3w x 3h back surface (keeping the old one, with a diagnostic, when
// cairo fails), fills it and repaints. 1 after a rebuild, 0 when the size
// did not change (or cairo failed). Sizes count from 1 to 10922.
int display_configure(int w, int h);
// The same for tests and benchmarks without a window: always rebuilds.
int display_offscreen_init(int w, int h);
// Releases the pen and the back surface.
void display_release();
// Writes the back surface as PNG; 1 on success.
int display_write_png(const char *path);
// Colour 0xRRGGBB of one back-surface pixel, -1 outside.
int display_pixel(int x, int y);

// ---- recording backend (names ours) ----------------------------------------

enum {
    DISPLAY_PIECE_LINE = 1,
    DISPLAY_PIECE_POINT = 2,
    DISPLAY_PIECE_FILL = 3,
};

struct DisplayPiece {
    int kind;            // DISPLAY_PIECE_...
    int x1, y1, x2, y2;  // line ends; point at x1, y1; fill x1, y1, w x2, h y2
    int color;
    int width;
};

// While a recorder is installed every piece is appended to it (cairo still
// draws when a back surface exists). NULL removes it.
void display_record_set(std::vector<DisplayPiece> *rec);
