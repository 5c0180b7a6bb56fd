// View state, world/device mapping, clip tests, pens, the point mark and the
// batched cairo backend with its recorder.
#include "display/view.h"

#include <cmath>
#include <cstdint>

#include "database/diag.h"
#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/raster.h"
#include "display/repaint.h"
#include "geometry/geo.h"

// Maps world coordinates to pixels of a back surface three times the drawing area in each
// direction, and puts device pieces on it. PenSet fills the current pen; the device calls then
// record a piece if a recorder is set and queue it in one shared batch. The batch reaches the
// surface when a piece with another pen arrives, before a fill, on display_flush, or before its
// cairo context goes away. Code that reads or shows the surface must therefore flush first. The
// window depends on the port's aspect, so the port has to be set before it.
float Mag = 1.0f;
double MagX = 0.0;
double MagY = 0.0;
double DC = 2.0;

double view_port_x1, view_port_y1, view_port_x2, view_port_y2;
double view_port_aspect = 1.0;
// The world window fixes the mapping to pixels. The window_ values below are the clip borders:
// world_window_set_center makes both equal, while window_set changes the clip borders alone.
double world_window_x1, world_window_y1, world_window_x2, world_window_y2;
double window_left, window_top, window_right, window_bottom;

GtkWidget *drawing_area = nullptr;
DRAVIK_GC *gc = nullptr;
cairo_surface_t *pixmap = nullptr;

// ---- batching --------------------------------------------------------------

namespace {

// The pen of the pieces batched so far; a piece of another pen flushes.
struct Batch {
    // Borrowed from a pen record. It must be flushed and cleared before that context is destroyed,
    // as delete_gc, rebuild and display_release do.
    cairo_t *cr = nullptr;
    int color = -1;
    int width = 0;
    int ndash = 0;
    // Six entries hold the longest pattern that PenSet_with_back makes; a longer one needs more
    // room here.
    double dash[6] = {};
    int double_dash = 0;
    int bg = 0;
    std::vector<int> lines;   // line pieces, x1 y1 x2 y2
    std::vector<int> points;  // pixel pieces, x y
};

Batch batch;
// Borrowed from the caller of display_record_set, so the vector must stay alive until another one
// or null is set.
std::vector<DisplayPiece> *recorder = nullptr;

// Pen of the piece being drawn: the last PenSet on any pen record.
DRAVIK_GC current_pen = {nullptr, 1, 0xFFFFFF, 0, 0, {}, 0};

// Colours are 0xRRGGBB: 0xFF8000 gives red 1.0, green 128 / 255 and blue 0.
void set_source(cairo_t *cr, int c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         (c & 0xFF) / 255.0);
}

bool same_pen(const DRAVIK_GC &p) {
    if (batch.cr != p.cr || batch.color != p.fg || batch.width != p.width ||
        batch.ndash != p.ndash || batch.double_dash != p.double_dash)
        return false;
    // The background shows only in the gaps of a double dash, so for other pens a change of it
    // does not force a flush.
    if (p.double_dash && batch.bg != p.bg) return false;
    for (int i = 0; i < p.ndash; i++)
        if (batch.dash[i] != p.dash[i]) return false;
    return true;
}

// The image surface a context draws on, when its pixels can be written.
cairo_surface_t *image_target(cairo_t *cr) {
    // Direct writing needs 4 bytes per pixel with the colour in the low 24 bits, which holds for
    // these two formats. Other targets go through cairo strokes and fills.
    cairo_surface_t *s = cairo_get_target(cr);
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_format_t f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) return nullptr;
    if (cairo_image_surface_get_data(s) == nullptr) return nullptr;
    return s;
}

// Writes the queued pieces with the pen they were queued under and empties both lists. Lines go
// first and points after them, whatever order they arrived in; having one colour, solid pieces
// look the same either way.
void flush_batch() {
    cairo_t *cr = batch.cr;
    if (cr == nullptr) return;
    if (batch.lines.empty() && batch.points.empty()) return;
    cairo_surface_t *img = image_target(cr);
    if (img && batch.ndash == 0) {
        // Solid pieces are set pixel by pixel: far faster than stroking.
        cairo_surface_flush(img);
        // The pointer is fetched after the flush above, which makes cairo finish its own pending
        // drawing before the memory is touched.
        unsigned char *data = cairo_image_surface_get_data(img);
        int stride = cairo_image_surface_get_stride(img);
        int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        // The top byte is set so that the pixel is opaque on an ARGB32 surface; RGB24 ignores it.
        uint32_t c = 0xFF000000u | (uint32_t)(batch.color & 0xFFFFFF);
        const std::vector<int> &l = batch.lines;
        for (std::size_t i = 0; i < l.size(); i += 4)
            raster_line(data, stride, w, h, l[i], l[i + 1], l[i + 2], l[i + 3], batch.width, c);
        // These writes bypass cairo and its clipping, so the range test is what keeps a point
        // outside the surface from writing into foreign memory.
        const std::vector<int> &p = batch.points;
        for (std::size_t i = 0; i < p.size(); i += 2)
            if (p[i] >= 0 && p[i] < w && p[i + 1] >= 0 && p[i + 1] < h)
                *reinterpret_cast<uint32_t *>(data + (std::size_t)p[i + 1] * stride + 4 * p[i]) = c;
        // Tells cairo that the pixels changed behind its back, so that it does not go on using
        // older cached contents.
        cairo_surface_mark_dirty(img);
    } else {
        if (!batch.lines.empty()) {
            // One-pixel lines through pixel centres: +0.5 for odd widths.
            double off = (batch.width & 1) ? 0.5 : 0.0;
            const std::vector<int> &l = batch.lines;
            for (std::size_t i = 0; i < l.size(); i += 4) {
                cairo_move_to(cr, l[i] + off, l[i + 1] + off);
                cairo_line_to(cr, l[i + 2] + off, l[i + 3] + off);
            }
            cairo_set_line_width(cr, batch.width);
            // The whole line is first stroked solid in the background colour, with the path
            // preserved, and the dashes are then laid over it. The gaps so cover what was there
            // before.
            if (batch.ndash > 0 && batch.double_dash) {
                set_source(cr, batch.bg);
                cairo_set_dash(cr, nullptr, 0, 0);
                cairo_stroke_preserve(cr);
            }
            cairo_set_dash(cr, batch.dash, batch.ndash, 0);
            set_source(cr, batch.color);
            cairo_stroke(cr);
            // Back to solid, so the pattern does not stay behind in the context for later strokes.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        if (!batch.points.empty()) {
            set_source(cr, batch.color);
            for (std::size_t i = 0; i < batch.points.size(); i += 2)
                cairo_rectangle(cr, batch.points[i], batch.points[i + 1], 1, 1);
            cairo_fill(cr);
        }
    }
    batch.lines.clear();
    batch.points.clear();
}

// Makes the batch take pieces of the current pen.
bool begin_piece() {
    if (current_pen.cr == nullptr) return false;
    if (!same_pen(current_pen)) {
        flush_batch();
        batch.cr = current_pen.cr;
        batch.color = current_pen.fg;
        batch.width = current_pen.width;
        batch.ndash = current_pen.ndash;
        for (int i = 0; i < current_pen.ndash; i++) batch.dash[i] = current_pen.dash[i];
        batch.double_dash = current_pen.double_dash;
        batch.bg = current_pen.bg;
    }
    return true;
}

void record(int kind, int x1, int y1, int x2, int y2) {
    // The colour and width are those of the current pen at this moment, so a recorded piece can be
    // read without the pen changes around it.
    if (recorder) recorder->push_back({kind, x1, y1, x2, y2, current_pen.fg, current_pen.width});
}

}  // namespace

void display_device_line(int x1, int y1, int x2, int y2) {
    record(DISPLAY_PIECE_LINE, x1, y1, x2, y2);
    if (!begin_piece()) return;
    batch.lines.insert(batch.lines.end(), {x1, y1, x2, y2});
}

void display_device_point(int x, int y) {
    record(DISPLAY_PIECE_POINT, x, y, x, y);
    if (!begin_piece()) return;
    batch.points.push_back(x);
    batch.points.push_back(y);
}

void display_device_fill(int x, int y, int w, int h) {
    // For a fill the last two numbers are width and height, not a second corner.
    record(DISPLAY_PIECE_FILL, x, y, w, h);
    if (current_pen.cr == nullptr) return;
    // Earlier pieces must be on the surface before the fill, otherwise they would come out on top
    // of it later.
    flush_batch();
    set_source(current_pen.cr, current_pen.fg);
    cairo_rectangle(current_pen.cr, x, y, w, h);
    cairo_fill(current_pen.cr);
}

void display_flush() {
    flush_batch();
    if (pixmap) cairo_surface_flush(pixmap);
}

void display_record_set(std::vector<DisplayPiece> *rec) {
    recorder = rec;
}

// ---- view mapping ----------------------------------------------------------

int view_port_set(double x1, double y1, double x2, double y2) {
    view_port_x1 = x1;
    view_port_y1 = y1;
    view_port_x2 = x2;
    view_port_y2 = y2;
    view_port_aspect = (x2 - x1) / (y1 - y2);
    return 1;
}

// base is the world width at magnification 1. With base 1200, mag 2 and aspect 1.333 the window is
// 600 wide and 450 high, so it reaches 300 and 225 from the centre. A mag of 0 gives -1 and leaves
// the window as it was.
int world_window_set_center(double mag, double cx, double cy, double base) {
    if (mag == 0) return -1;
    double width = base / mag;
    double hw = width / 2;
    double hh = width / view_port_aspect / 2;
    world_window_x1 = cx - hw;
    world_window_y1 = cy - hh;
    world_window_x2 = cx + hw;
    world_window_y2 = cy + hh;
    window_left = world_window_x1;
    window_bottom = world_window_y1;
    window_right = world_window_x2;
    window_top = world_window_y2;
    return 0;
}

namespace {
// Truncates toward zero after clamping into the int range we draw with.
int to_int_clamped(long double v) {
    if (std::isnan(v)) return 0;
    if (v > DISPLAY_DEVICE_LIMIT) return (int)DISPLAY_DEVICE_LIMIT;
    if (v < -DISPLAY_DEVICE_LIMIT) return -(int)DISPLAY_DEVICE_LIMIT;
    return (int)v;
}
}  // namespace

DisplayScale display_scale = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Takes a copy of the window and port together with the pixels per world unit, so that mapping a
// point needs no division. The copy does not follow later changes and has to be made again after
// them.
void display_scale_update() {
    DisplayScale &s = display_scale;
    s.wx1 = world_window_x1;
    s.wx2 = world_window_x2;
    s.vx1 = view_port_x1;
    s.vx2 = view_port_x2;
    s.kx = (s.vx2 - s.vx1) / (s.wx2 - s.wx1);
    s.wy1 = world_window_y1;
    s.wy2 = world_window_y2;
    s.vy1 = view_port_y1;
    s.vy2 = view_port_y2;
    s.ky = (s.vy1 - s.vy2) / (s.wy2 - s.wy1);
}

// Works in long double from the window and port themselves, not from the factors in display_scale.
// The product is formed before the division, which avoids rounding a scale factor first.
int display_device_x_exact(double x) {
    long double v =
        (long double)view_port_x1 + ((long double)x - world_window_x1) *
                                        ((long double)view_port_x2 - view_port_x1) /
                                        ((long double)world_window_x2 - world_window_x1);
    return to_int_clamped(v);
}

// The offset is subtracted because world y grows upward and device y downward.
int display_device_y_exact(double y) {
    long double v =
        (long double)view_port_y1 - ((long double)y - world_window_y1) *
                                        ((long double)view_port_y1 - view_port_y2) /
                                        ((long double)world_window_y2 - world_window_y1);
    return to_int_clamped(v);
}

// The reverse of the mapping to pixels: with the port 0 to 2400 and the window -300 to 300, pixel
// 1200 gives -300 + 1200 * 600 / 2400 = 0.
double ToViewX(int px) {
    return world_window_x1 + (px - view_port_x1) * (world_window_x2 - world_window_x1) /
                                 (view_port_x2 - view_port_x1);
}

double ToViewY(int py) {
    return world_window_y1 + (view_port_y1 - py) * (world_window_y2 - world_window_y1) /
                                 (view_port_y1 - view_port_y2);
}

// ---- pens ------------------------------------------------------------------

DRAVIK_GC *create_gc(GtkWidget *) {
    DRAVIK_GC *g = new DRAVIK_GC{nullptr, 1, 0xFFFFFF, 0, 0, {}, 0};
    if (pixmap) {
        g->cr = cairo_create(pixmap);
        // Without antialiasing the pixels keep the exact pen colour, in line with the pieces that
        // are set directly.
        cairo_set_antialias(g->cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_cap(g->cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(g->cr, CAIRO_LINE_JOIN_MITER);
    }
    return g;
}

int delete_gc(DRAVIK_GC *g) {
    if (g == nullptr) return 0;
    // The queued pieces still need the context, so they are written before it is destroyed. The
    // current pen also lets go of it, and later pieces are then refused by begin_piece instead of
    // using a dead pointer.
    if (batch.cr == g->cr) {
        flush_batch();
        batch.cr = nullptr;
    }
    if (current_pen.cr == g->cr) current_pen.cr = nullptr;
    if (g->cr) cairo_destroy(g->cr);
    delete g;
    return 1;
}

int PenDelete(DRAVIK_GC *) {
    return 1;
}

// Gives a solid pen; the style supplies the width alone, since patterns are walked in world units
// elsewhere. Widths outside 1 to 1000 are brought to the nearer limit and an unknown style gets 1.
// With a null g the current pen changes but keeps its context.
int PenSet(DRAVIK_GC *g, int style, int color) {
    int width = 1;
    if (style >= 0 && style < LINE_STYLE_NUM) width = dravik_line_style[style].DsplayWidth;
    if (width <= 0) width = 1;
    if (width > 1000) width = 1000;
    DRAVIK_GC &p = g ? *g : current_pen;
    p.width = width;
    p.fg = color & 0xFFFFFF;
    p.bg = dravik_color.BackColor & 0xFFFFFF;
    p.ndash = 0;
    p.double_dash = 0;
    if (g) {
        current_pen.cr = g->cr;
        current_pen.width = width;
        current_pen.fg = p.fg;
        current_pen.bg = p.bg;
        current_pen.ndash = 0;
        current_pen.double_dash = 0;
    }
    return 1;
}

// Patterns are in pixels, alternately on and off: index 3 draws 20, skips 6, draws 6, skips 6.
// Index 0 is solid and 2 pixels wide, other numbers solid and 1 wide. The pen is built in a copy
// and then stored both in g and as the current pen.
int PenSet_with_back(DRAVIK_GC *g, int index, int fg, int bg) {
    DRAVIK_GC p = g ? *g : current_pen;
    p.fg = fg & 0xFFFFFF;
    p.bg = bg & 0xFFFFFF;
    p.width = 1;
    p.ndash = 0;
    p.double_dash = 0;
    static const double d2[] = {6, 6};
    static const double d3[] = {20, 6, 6, 6};
    static const double d4[] = {20, 6, 6, 6, 6, 6};
    const double *d = nullptr;
    switch (index) {
        case 0:
            p.width = 2;
            break;
        case 2:
            d = d2;
            p.ndash = 2;
            break;
        case 3:
            d = d3;
            p.ndash = 4;
            break;
        case 4:
            d = d4;
            p.ndash = 6;
            break;
        default:
            break;
    }
    for (int i = 0; i < p.ndash; i++) p.dash[i] = d[i];
    // A pen with a pattern also paints its gaps in bg, so flush_batch strokes it twice.
    p.double_dash = p.ndash > 0;
    if (g) *g = p;
    current_pen = p;
    return 1;
}

// ---- clip tests --------------------------------------------------------------

int PointCheckDraw(double *x, double *y) {
    return (window_left <= *x && *x <= window_right && window_bottom <= *y && *y <= window_top) ? 1
                                                                                                : 0;
}

// Tests the square around the circle, so 1 does not promise visible pixels: in a window from 0 to
// 10, centre (12, 12) with radius 2.5 passes although the corner is 2.83 away.
int CircleCheckDraw(double *cx, double *cy, double *r) {
    if (*cy > window_top + *r || *cy < window_bottom - *r || *cx > window_right + *r ||
        *cx < window_left - *r)
        return 0;
    return 1;
}

namespace {
// One bit per side: 8 above, 4 below, 2 right, 1 left, so a point beyond the upper right corner
// gives 10. Points on a border give 0.
int outcode(const DisplayClip &w, double x, double y) {
    int c = 0;
    if (y > w.top) c += 8;
    if (y < w.bottom) c += 4;
    if (x > w.right) c += 2;
    if (x < w.left) c += 1;
    return c;
}

// Line 1 = the segment (x1, y1) -> (x2, y2), line 2 = the window edge
// (x1, y1, x2, y2 of `edge`), for llp or Act_llp.
GEO_DATA edge_pair(double x1, double y1, double x2, double y2, const double edge[4]) {
    // Slots 1 and 2 are the input of the intersection calls; the crossing comes back in slot 3.
    GEO_DATA g;
    g.sx[1] = x1;
    g.sy[1] = y1;
    g.ex[1] = x2;
    g.ey[1] = y2;
    g.sx[2] = edge[0];
    g.sy[2] = edge[1];
    g.ex[2] = edge[2];
    g.ey[2] = edge[3];
    g.code = 0;
    g.angle = 0;
    return g;
}
}  // namespace

DisplayClip display_screen_clip() {
    return DisplayClip{window_left, window_bottom, window_right, window_top};
}

// 2 means wholly inside with the ends untouched, 1 means cut to the window, 0 means nothing to
// draw. After a 0 the ends may already have been changed, so callers must not go on using them.
int display_line_clip(const DisplayClip &w, double *sx, double *sy, double *ex, double *ey) {
    int c1 = outcode(w, *sx, *sy);
    int c2 = outcode(w, *ex, *ey);
    if (c1 == 0 && c2 == 0) return 2;
    // A shared bit means that both ends lie beyond the same side, so the segment cannot cross the
    // window.
    if (c1 & c2) return 0;

    // The crossings are computed from the original ends. *sx to *ey are overwritten along the way,
    // and using them would cut a shortened line.
    const double x1 = *sx, y1 = *sy, x2 = *ex, y2 = *ey;
    // Edges in the order top, bottom, right, left: bit and corner to corner.
    const int bits[4] = {8, 4, 2, 1};
    const double edge[4][4] = {
        {w.left, w.top, w.right, w.top},
        {w.left, w.bottom, w.right, w.bottom},
        {w.right, w.top, w.right, w.bottom},
        {w.left, w.top, w.left, w.bottom},
    };

    // One end is inside, or the ends lie straight across from each other. The edges named by the
    // bits are then enough, and a crossing replaces the end that lies beyond that edge.
    if (c1 == 0 || c2 == 0 || (c1 == 8 && c2 == 4) || (c1 == 4 && c2 == 8) ||
        (c1 == 1 && c2 == 2) || (c1 == 2 && c2 == 1)) {
        int changed = 0;
        for (int k = 0; k < 4; k++) {
            int bit = bits[k];
            if (!((c1 | c2) & bit)) continue;
            GEO_DATA g = edge_pair(x1, y1, x2, y2, edge[k]);
            if (llp(&g) == 0 || g.code == 0) continue;
            double px = g.sx[3], py = g.sy[3];
            bool inside =
                (bit & 12) ? (w.left < px && px < w.right) : (w.bottom < py && py < w.top);
            // An end beyond a corner has two bits but one valid crossing. In a window from 0 to
            // 10, (5, 5) to (20, 12) meets the top line at x = 15.7, which is refused, and the
            // right edge at y = 7.33, which is taken.
            if (!inside) continue;
            if (c1 & bit) {
                *sx = px;
                *sy = py;
                changed = 1;
            }
            if (c2 & bit) {
                *ex = px;
                *ey = py;
                changed = 1;
            }
        }
        return changed;
    }

    // Both ends outside on different sides: segment crossings with the edges.
    int found = 0;
    for (int k = 0; k < 4; k++) {
        GEO_DATA g = edge_pair(x1, y1, x2, y2, edge[k]);
        if (Act_llp(&g) != 1) continue;
        found++;
        // Crossings are stored in edge order, not along the segment, so its direction may turn
        // round. In a window from 0 to 10, (-2, 5) to (5, 12) meets the top at (3, 10) and the
        // left at (0, 7) and comes back starting at the top.
        if (found == 1) {
            *sx = g.sx[3];
            *sy = g.sy[3];
        } else if (found == 2) {
            *ex = g.sx[3];
            *ey = g.sy[3];
        }
    }
    return found == 2 ? 1 : 0;
}

int LineCheckDraw(double *sx, double *sy, double *ex, double *ey) {
    return display_line_clip(display_screen_clip(), sx, sy, ex, ey);
}

// ---- point mark and redisplay ------------------------------------------------

int PointDraw(GtkWidget *, double x, double y, int, int color) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    if (!PointCheckDraw(&x, &y)) return 0;
    PenSet(gc, 1, color);
    int cx = ToDeviceX(x), cy = ToDeviceY(y);
    for (int i = 0; i <= 3; i++) display_device_point(cx + i, cy + i);
    // Starts at 1, as the centre was already set by the loop above.
    for (int i = 1; i <= 3; i++) {
        display_device_point(cx - i, cy - i);
        display_device_point(cx + i, cy - i);
        display_device_point(cx - i, cy + i);
    }
    return 1;
}

int UpDate() {
    // The queued pieces must be on the surface before the hook asks for it to be shown.
    display_flush();
    if (update_hook) update_hook();
    return 1;
}

int UpDate_widget(GtkWidget *w) {
    display_flush();
    if (update_widget_hook) update_widget_hook(w);
    return 1;
}

// Swaps red and blue and keeps green: 0x112233 becomes 0x332211. Bits above the low 24 are
// dropped, and a second call gives the colour back.
int Color_RB_Change(int color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Narrows the clip borders to what one screen shows, a third of the window that SetMag sets in
// each direction. The mapping to pixels stays as it is, and the next world_window_set_center
// widens the borders again.
int window_set() {
    double hw = dravik_system.ScreenLength / Mag / 2;
    double hh = hw * dravik_system.AreaRatio;
    window_left = MagX - hw;
    window_right = MagX + hw;
    window_bottom = MagY - hh;
    window_top = MagY + hh;
    return 1;
}

// ---- back surface --------------------------------------------------------------

namespace {
// The new surface is created before anything old is given up, so a failure can return with the
// display still usable. After that the port, the window, the pen's context and the picture are
// renewed in this order, each needing the one before.
int rebuild(int w, int h) {
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * w, 3 * h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // The old surface and view stay as they were.
        diag_printf("display : back surface %d x %d : %s\n", 3 * w, 3 * h,
                    cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return 0;
    }
    dravik_system.AreaWidth = w;
    dravik_system.AreaHeight = h;
    dravik_system.AreaRatio = (double)h / (double)w;
    view_port_set(0, 3.0 * h, 3.0 * w, 0);
    world_window_set_center(Mag, MagX, MagY, 3 * dravik_system.ScreenLength);
    if (gc) {
        // Pending pieces go to the old surface, and both references to its context are cleared
        // before it is destroyed. The gc record itself stays, so pointers to it remain valid
        // across a change of size.
        if (batch.cr == gc->cr) {
            flush_batch();
            batch.cr = nullptr;
        }
        if (current_pen.cr == gc->cr) current_pen.cr = nullptr;
        if (gc->cr) cairo_destroy(gc->cr);
        gc->cr = nullptr;
    }
    if (pixmap) cairo_surface_destroy(pixmap);
    pixmap = s;
    if (gc == nullptr) {
        gc = create_gc(drawing_area);
    } else {
        gc->cr = cairo_create(pixmap);
        cairo_set_antialias(gc->cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_cap(gc->cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(gc->cr, CAIRO_LINE_JOIN_MITER);
    }
    PenSet(gc, 1, dravik_color.BackColor);
    display_device_fill(0, 0, 3 * w, 3 * h);
    Draw(drawing_area);
    return 1;
}

// Sizes below 1 count as 1; above what cairo can hold, as the largest.
void clamp_size(int *w, int *h) {
    // The surface is three times the size, and cairo images end at 32767 pixels a side: 32767 / 3
    // is 10922, which makes 32766.
    const int most = 32767 / 3;
    *w = *w < 1 ? 1 : *w > most ? most : *w;
    *h = *h < 1 ? 1 : *h > most ? most : *h;
}
}  // namespace

int display_configure(int w, int h) {
    clamp_size(&w, &h);
    // The same size with a surface in place needs no work and gives 0, as a failed rebuild does.
    // The comparison uses the clamped size, which is what rebuild stores.
    if (w == dravik_system.AreaWidth && h == dravik_system.AreaHeight && pixmap) return 0;
    return rebuild(w, h);
}

// Rebuilds even when the size is unchanged, so it always starts from a fresh surface.
int display_offscreen_init(int w, int h) {
    clamp_size(&w, &h);
    return rebuild(w, h);
}

void display_release() {
    // Written out while the contexts still exist; afterwards nothing may point to them. The pen
    // goes before the surface it draws on.
    flush_batch();
    batch.cr = nullptr;
    current_pen.cr = nullptr;
    if (gc) delete_gc(gc);
    gc = nullptr;
    if (pixmap) cairo_surface_destroy(pixmap);
    pixmap = nullptr;
    // A size of 0 cannot equal a clamped size, so the next display_configure builds a new surface.
    dravik_system.AreaWidth = 0;
    dravik_system.AreaHeight = 0;
}

int display_write_png(const char *path) {
    if (pixmap == nullptr || path == nullptr) return 0;
    // Without this the pieces still waiting in the batch would be absent from the picture.
    display_flush();
    return cairo_surface_write_to_png(pixmap, path) == CAIRO_STATUS_SUCCESS ? 1 : 0;
}

int display_pixel(int x, int y) {
    if (pixmap == nullptr) return -1;
    display_flush();
    int w = cairo_image_surface_get_width(pixmap);
    int h = cairo_image_surface_get_height(pixmap);
    // Outside the surface the result is -1, which cannot be mistaken for a colour, as those lie
    // between 0 and 0xFFFFFF.
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    const unsigned char *data = cairo_image_surface_get_data(pixmap);
    int stride = cairo_image_surface_get_stride(pixmap);
    uint32_t v = *reinterpret_cast<const uint32_t *>(data + (std::size_t)y * stride + 4 * x);
    // The top byte of an RGB24 pixel carries no colour and is masked off.
    return (int)(v & 0xFFFFFF);
}
