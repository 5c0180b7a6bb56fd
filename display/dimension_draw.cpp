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
void barbs(GtkWidget *w, double x, double y, double a, double len, int style, int color) {
    double px, py;
    polar_point(x, y, a + dravik_dimension.arrow_angle, len, &px, &py);
    LineDraw(w, x, y, px, py, style, color);
    polar_point(x, y, a - dravik_dimension.arrow_angle, len, &px, &py);
    LineDraw(w, x, y, px, py, style, color);
}

}  // namespace

double DimensionLength(double length, int basis) {
    if (basis == DIM_SIZE_PRINTER) {
        double scale = printer.scale;
        if (!(std::isfinite(scale) && scale > 0)) scale = 1;
        return length / scale;
    }
    if (basis == DIM_SIZE_SCREEN) return length / Mag;
    return length;
}

double ArrowLength(int basis) {
    return DimensionLength(dravik_dimension.arrow_length, basis);
}

int LineEndArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft, int basis,
                 int color) {
    double len = ArrowLength(basis);
    if (shaft) LineDraw(w, x1, y1, x2, y2, 1, color);
    barbs(w, x2, y2, line_angle(x2, y2, x1, y1, 0), len, 1, color);
    return 0;
}

int LineBothArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft, int basis,
                  int color) {
    double len = ArrowLength(basis);
    barbs(w, x2, y2, line_angle(x2, y2, x1, y1, 0), len, 1, color);
    barbs(w, x1, y1, line_angle(x1, y1, x2, y2, 0), len, 1, color);
    if (shaft) LineDraw(w, x1, y1, x2, y2, 1, color);
    return 0;
}

int LineBothConverseArrow(GtkWidget *w, double x1, double y1, double x2, double y2, int shaft,
                          int basis, int color) {
    double len = ArrowLength(basis);
    barbs(w, x1, y1, line_angle(x2, y2, x1, y1, 0), len, 1, color);
    barbs(w, x2, y2, line_angle(x1, y1, x2, y2, 0), len, 1, color);
    if (shaft) LineDraw(w, x1, y1, x2, y2, 1, color);
    return 0;
}

int ArcBothArrow(GtkWidget *w, double cx, double cy, double r, double sx, double sy, double ex,
                 double ey, int arc, int basis, int color) {
    double len = ArrowLength(basis);
    barbs(w, sx, sy, line_angle(cx, cy, sx, sy, 0) + 90, len, 5, color);
    barbs(w, ex, ey, line_angle(cx, cy, ex, ey, 0) - 90, len, 5, color);
    if (arc) ArcDraw(w, cx, cy, r, sx, sy, ex, ey, 5, color);
    return 0;
}

int AssistanceLine(GtkWidget *w, double sx, double sy, double ex, double ey, int basis, int color) {
    double a = line_angle(sx, sy, ex, ey, 0);
    double d = point_distance(sx, sy, ex, ey);
    double x1, y1, x2, y2;
    polar_point(sx, sy, a, DimensionLength(dravik_dimension.assistance_line_space, basis), &x1,
                &y1);
    polar_point(sx, sy, a, d + DimensionLength(dravik_dimension.assistance_line_extension, basis),
                &x2, &y2);
    LineDraw(w, x1, y1, x2, y2, 1, color);
    return 1;
}

int LineEndExtension(GtkWidget *w, double sx, double sy, double ex, double ey, int basis,
                     int color) {
    double a = line_angle(sx, sy, ex, ey, 0);
    double d = point_distance(sx, sy, ex, ey);
    double x2, y2;
    polar_point(sx, sy, a, d + DimensionLength(dravik_dimension.arrow_line_extension, basis), &x2,
                &y2);
    LineDraw(w, sx, sy, x2, y2, 1, color);
    return 1;
}

int SearchPointDraw(GtkWidget *w, double x, double y, int color) {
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

int Dimension_Line_Basic(GtkWidget *w, DIMENSION *dim, int mode) {
    int color = mode_color(mode);
    SearchPointDraw(w, dim->SearchPointX, dim->SearchPointY, color);
    if (dim->index <= 0) return 1;
    if (dim->AssistLine == nullptr) {
        OneShotLog("\xC0\xA3\xCB\xA1\xC0\xFE\xA4\xC7 index > 0 \xA4\xCA\xA4\xCE\xA4\xCB"
                   " AssistLine \xA4\xAC NULL \xA4\xC7\xA4\xB9\xA1\xA3\n");
        return 1;
    }
    const int basis = dim->DrawType;
    for (int i = 0; i < dim->index; i++) {
        const ASSISTLINE &a = dim->AssistLine[i];
        switch (a.defin) {
            case 0:
                PointDraw(w, a.sx, a.sy, 1, color);
                break;
            case 1:
                LineDraw(w, a.sx, a.sy, a.ex, a.ey, 1, color);
                break;
            case 2:
                ArcDraw(w, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, 1, color);
                break;
            case 4:
                CircleDraw(w, a.cx, a.cy, a.r, 1, color);
                break;
            case 10:
            case 11:
                LineEndArrow(w, a.sx, a.sy, a.ex, a.ey, a.defin == 11, basis, color);
                break;
            case 20:
            case 21:
                LineBothArrow(w, a.sx, a.sy, a.ex, a.ey, a.defin == 21, basis, color);
                break;
            case 30:
            case 31:
                LineBothConverseArrow(w, a.sx, a.sy, a.ex, a.ey, a.defin == 31, basis, color);
                break;
            case 60:
            case 61:
                ArcBothArrow(w, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, a.defin == 61, basis,
                             color);
                break;
            case 70:
                AssistanceLine(w, a.sx, a.sy, a.ex, a.ey, basis, color);
                break;
            case 80:
                LineEndExtension(w, a.sx, a.sy, a.ex, a.ey, basis, color);
                break;
            default:
                break;
        }
    }
    return 1;
}

int DimensionDraw(GtkWidget *w, DIMENSION *dim, int mode) {
    if (dim == nullptr) {
        hook_MsgBox("Dravik error", "DIMENSION Data is NULL !", "DimensionDraw error", nullptr,
                    nullptr, "OK");
        return 0;
    }
    Dimension_Text_Basic(w, dim, mode);
    Dimension_Line_Basic(w, dim, mode);
    return 1;
}
