// Dimension drawing.
#include "display/dimension_draw.h"

#include <cmath>

#include "database/charset.h"
#include "database/hooks.h"
#include "database/settings.h"
#include "display/render.h"
#include "display/vector_text.h"
#include "geometry/geo.h"

namespace {

// Draws dimension records by keeping geometry apart from output. The dimension_ functions work out
// barbs, shafts and line ends in drawing coordinates and send them through the callbacks of a
// DisplayPen, while the wrappers taking a GtkWidget supply a pen that paints on that widget in one
// colour. DimensionDraw paints the text first, then the anchor mark, then the instruction array,
// which dimension_instructions dispatches by each entry's defin code. Decoration lengths pass
// through DimensionLength, so the size basis of the record decides how large arrow heads and
// extensions come out.
int mode_color(int mode) {
    switch (mode) {
        case DRAW_SELECTED:
            return dravik_color.SelectColor;
        case DRAW_ERASE:
            return dravik_color.BackColor;
        default:
            return dravik_color.DimensionColor;
    }
}

// The two barbs of an arrow head at the tip (x, y), at a +- arrow_angle.
void barbs(const DisplayPen &p, double x, double y, double a, double len, int style) {
    double px, py;
    // The angle a points from the tip back into the arrow, in degrees. With a = 180 and an
    // arrow_angle of 15, the barbs leave the tip at 195 and 165.
    polar_point(x, y, a + dravik_dimension.arrow_angle, len, &px, &py);
    p.line(p.ctx, x, y, px, py, style);
    polar_point(x, y, a - dravik_dimension.arrow_angle, len, &px, &py);
    p.line(p.ctx, x, y, px, py, style);
}

// The screen's pen: LineDraw, ArcDraw, CircleDraw and PointDraw in a colour.
struct ScreenDim {
    // The pen's ctx points at this struct, so the callbacks below can recover the widget and
    // colour that their own parameters lack.
    GtkWidget *w;
    int color;
};

void screen_line(void *ctx, double sx, double sy, double ex, double ey, int style) {
    // The cast is unchecked: these callbacks work only in a pen whose ctx is a ScreenDim, which is
    // how screen_pen pairs them.
    const ScreenDim *s = static_cast<const ScreenDim *>(ctx);
    LineDraw(s->w, sx, sy, ex, ey, style, s->color);
}
void screen_arc(void *ctx, double cx, double cy, double r, double sx, double sy, double ex,
                double ey, int style) {
    const ScreenDim *s = static_cast<const ScreenDim *>(ctx);
    ArcDraw(s->w, cx, cy, r, sx, sy, ex, ey, style, s->color);
}
void screen_circle(void *ctx, double cx, double cy, double r, int style) {
    const ScreenDim *s = static_cast<const ScreenDim *>(ctx);
    CircleDraw(s->w, cx, cy, r, style, s->color);
}
void screen_point(void *ctx, double x, double y) {
    const ScreenDim *s = static_cast<const ScreenDim *>(ctx);
    PointDraw(s->w, x, y, 1, s->color);
}

// The pen stores the address of s, not a copy, so s must outlive each use of the pen. The wrappers
// keep it on their own stack for the length of one call. The last value is the line style, 1.
DisplayPen screen_pen(ScreenDim *s) {
    return DisplayPen{screen_line, screen_arc, screen_circle, screen_point, s, 1};
}

}  // namespace

double DimensionLength(double length, int basis) {
    if (basis == DIM_SIZE_PRINTER) {
        double scale = printer.scale;
        // A zero scale would divide by zero and an infinite one would shrink each length to
        // nothing, so both fall back to the unscaled length.
        if (!(std::isfinite(scale) && scale > 0)) scale = 1;
        return length / scale;
    }
    // Dividing by Mag cancels the magnification applied on display: a length of 3 at Mag 2 becomes
    // 1.5 drawing units and looks as large as before.
    if (basis == DIM_SIZE_SCREEN) return length / Mag;
    return length;
}

double ArrowLength(int basis) {
    return DimensionLength(dravik_dimension.arrow_length, basis);
}

// The head sits at (x2, y2). The angle is taken from the tip towards (x1, y1), so the barbs open
// back along the shaft: for (0,0) to (10,0) it is 180. With shaft 0 only the barbs are drawn.
void dimension_line_end_arrow(const DisplayPen &p, double x1, double y1, double x2, double y2,
                              int shaft, int basis) {
    double len = ArrowLength(basis);
    if (shaft) p.line(p.ctx, x1, y1, x2, y2, p.style);
    barbs(p, x2, y2, line_angle(x2, y2, x1, y1, 0), len, p.style);
}

// Each end takes the angle towards the other end, so both pairs of barbs lie within the span and
// the tips point outwards.
void dimension_line_both_arrow(const DisplayPen &p, double x1, double y1, double x2, double y2,
                               int shaft, int basis) {
    double len = ArrowLength(basis);
    barbs(p, x2, y2, line_angle(x2, y2, x1, y1, 0), len, p.style);
    barbs(p, x1, y1, line_angle(x1, y1, x2, y2, 0), len, p.style);
    if (shaft) p.line(p.ctx, x1, y1, x2, y2, p.style);
}

// The angle arguments are swapped against the plain double arrow, which puts the barbs outside the
// span. For (0,0) to (10,0) the head at (0,0) uses 180 and opens towards negative x. The shaft
// still covers just the span between the points.
void dimension_line_both_converse_arrow(const DisplayPen &p, double x1, double y1, double x2,
                                        double y2, int shaft, int basis) {
    double len = ArrowLength(basis);
    barbs(p, x1, y1, line_angle(x2, y2, x1, y1, 0), len, p.style);
    barbs(p, x2, y2, line_angle(x1, y1, x2, y2, 0), len, p.style);
    if (shaft) p.line(p.ctx, x1, y1, x2, y2, p.style);
}

// Adding 90 to the radius direction gives the tangent that enters a counterclockwise arc at its
// start; subtracting 90 gives the one leading back into it at its end. With centre (0,0), start
// (10,0) and end (0,10), the barbs follow 90 at the start and 0 at the end. Swapping start and end
// would turn both heads away from the arc.
void dimension_arc_both_arrow(const DisplayPen &p, double cx, double cy, double r, double sx,
                              double sy, double ex, double ey, int arc, int basis) {
    double len = ArrowLength(basis);
    barbs(p, sx, sy, line_angle(cx, cy, sx, sy, 0) + 90, len, 5);
    barbs(p, ex, ey, line_angle(cx, cy, ex, ey, 0) - 90, len, 5);
    if (arc) p.arc(p.ctx, cx, cy, r, sx, sy, ex, ey, 5);
}

// Both ends are measured from (sx, sy) along one direction. For (0,0) to (10,0) with a space of 1
// and an extension of 2, the line runs from x = 1 to x = 12, leaving a gap at the start.
void dimension_assistance_line(const DisplayPen &p, double sx, double sy, double ex, double ey,
                               int basis) {
    double a = line_angle(sx, sy, ex, ey, 0);
    double d = point_distance(sx, sy, ex, ey);
    double x1, y1, x2, y2;
    polar_point(sx, sy, a, DimensionLength(dravik_dimension.assistance_line_space, basis), &x1,
                &y1);
    polar_point(sx, sy, a, d + DimensionLength(dravik_dimension.assistance_line_extension, basis),
                &x2, &y2);
    p.line(p.ctx, x1, y1, x2, y2, p.style);
}

// Starts exactly at (sx, sy), with no gap, and runs past (ex, ey) by arrow_line_extension.
void dimension_line_end_extension(const DisplayPen &p, double sx, double sy, double ex, double ey,
                                  int basis) {
    double a = line_angle(sx, sy, ex, ey, 0);
    double d = point_distance(sx, sy, ex, ey);
    double x2, y2;
    polar_point(sx, sy, a, d + DimensionLength(dravik_dimension.arrow_line_extension, basis), &x2,
                &y2);
    p.line(p.ctx, sx, sy, x2, y2, p.style);
}

int LineEndArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft, int basis,
                 int color) {
    ScreenDim s{w, color};
    dimension_line_end_arrow(screen_pen(&s), x1, y1, x2, y2, shaft, basis);
    return 0;
}

int LineBothArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft, int basis,
                  int color) {
    ScreenDim s{w, color};
    dimension_line_both_arrow(screen_pen(&s), x1, y1, x2, y2, shaft, basis);
    return 0;
}

int LineBothConverseArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft,
                          int basis, int color) {
    ScreenDim s{w, color};
    dimension_line_both_converse_arrow(screen_pen(&s), x1, y1, x2, y2, shaft, basis);
    return 0;
}

int ArcBothArrow(GtkWidget *w, double cx, double cy, double r, double sx, double sy, double ex,
                 double ey, int arc, int basis, int color) {
    ScreenDim s{w, color};
    dimension_arc_both_arrow(screen_pen(&s), cx, cy, r, sx, sy, ex, ey, arc, basis);
    return 0;
}

// Returns 1 where the arrow wrappers return 0; neither value tells whether anything was drawn.
int AssistanceLine(GtkWidget *w, double sx, double sy, double ex, double ey, int basis, int color) {
    ScreenDim s{w, color};
    dimension_assistance_line(screen_pen(&s), sx, sy, ex, ey, basis);
    return 1;
}

int LineEndExtension(GtkWidget *w, double sx, double sy, double ex, double ey, int basis,
                     int color) {
    ScreenDim s{w, color};
    dimension_line_end_extension(screen_pen(&s), sx, sy, ex, ey, basis);
    return 1;
}

int SearchPointDraw(GtkWidget *w, double x, double y, int color) {
    // Half the side of the square. Dividing by Mag keeps the mark the same size on screen: at Mag
    // 3 it is 0.1 drawing units.
    double e = 0.3 / Mag;
    LineDraw(w, x + e, y + e, x + e, y - e, 1, color);
    LineDraw(w, x + e, y - e, x - e, y - e, 1, color);
    LineDraw(w, x - e, y - e, x - e, y + e, 1, color);
    LineDraw(w, x - e, y + e, x + e, y + e, 1, color);
    return 1;
}

int Dimension_Text_Basic(GtkWidget *w, DIMENSION *dim, int mode) {
    DrawTextVector(w, dim, mode_color(mode));
    return 1;
}

void dimension_instructions(const DisplayPen &p, const DIMENSION *dim) {
    if (dim->index <= 0) return;
    // A positive count without an array cannot be walked, so this test must precede the loop.
    if (dim->AssistLine == nullptr) {
        OneShotLog(
            "\xC0\xA3\xCB\xA1\xC0\xFE\xA4\xC7 index > 0 \xA4\xCA\xA4\xCE\xA4\xCB"
            " AssistLine \xA4\xAC NULL \xA4\xC7\xA4\xB9\xA1\xA3\n");
        return;
    }
    // One basis serves the whole record, so its decorations are all sized alike.
    const int basis = dim->DrawType;
    for (int i = 0; i < dim->index; i++) {
        const ASSISTLINE &a = dim->AssistLine[i];
        switch (a.defin) {
            case 0:
                // The point callback is optional and a pen without it skips points. Line, arc and
                // circle are called untested, so a pen must supply those its instructions need.
                if (p.point) p.point(p.ctx, a.sx, a.sy);
                break;
            case 1:
                p.line(p.ctx, a.sx, a.sy, a.ex, a.ey, p.style);
                break;
            case 2:
                p.arc(p.ctx, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, p.style);
                break;
            case 4:
                p.circle(p.ctx, a.cx, a.cy, a.r, p.style);
                break;
            // In the paired codes the even one draws bare heads and the odd one adds the shaft or
            // arc: 10 passes 0, 11 passes 1.
            case 10:
            case 11:
                dimension_line_end_arrow(p, a.sx, a.sy, a.ex, a.ey, a.defin == 11, basis);
                break;
            case 20:
            case 21:
                dimension_line_both_arrow(p, a.sx, a.sy, a.ex, a.ey, a.defin == 21, basis);
                break;
            case 30:
            case 31:
                dimension_line_both_converse_arrow(p, a.sx, a.sy, a.ex, a.ey, a.defin == 31, basis);
                break;
            case 60:
            case 61:
                dimension_arc_both_arrow(p, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, a.defin == 61,
                                         basis);
                break;
            case 70:
                dimension_assistance_line(p, a.sx, a.sy, a.ex, a.ey, basis);
                break;
            case 80:
                dimension_line_end_extension(p, a.sx, a.sy, a.ex, a.ey, basis);
                break;
            // An unknown code is passed over, and the instructions after it are still drawn.
            default:
                break;
        }
    }
}

int Dimension_Line_Basic(GtkWidget *w, DIMENSION *dim, int mode) {
    int color = mode_color(mode);
    // The mark is drawn even for a record with no instructions, since it lies outside the array.
    // It shares their colour, so an erase covers both.
    SearchPointDraw(w, dim->SearchPointX, dim->SearchPointY, color);
    ScreenDim s{w, color};
    dimension_instructions(screen_pen(&s), dim);
    return 1;
}

int DimensionDraw(GtkWidget *w, DIMENSION *dim, int mode) {
    // Dimension_Line_Basic dereferences dim without a test of its own, so null has to be stopped
    // here.
    if (dim == nullptr) {
        hook_MsgBox("Dravik error", "DIMENSION Data is NULL !", "DimensionDraw error", nullptr,
                    nullptr, "OK");
        return 0;
    }
    Dimension_Text_Basic(w, dim, mode);
    Dimension_Line_Basic(w, dim, mode);
    return 1;
}
