// DXF writer: AC1012, seven parts, through the atomic writer.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/atomic_file.h"
#include "database/charset.h"
#include "database/diag.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/dimension_draw.h"
#include "display/walk.h"
#include "exchange/dxf.h"
#include "geometry/geo.h"

// Buffered output: whole lines are gathered and handed to the stream in
// large pieces.
struct DXF_OUT {
    FILE *fp;
    // The object holds this 64 KiB array itself, so the DXF_OUT that DxfFileSave declares as a
    // local takes that much stack.
    char buf[1 << 16];
    std::size_t n = 0;
    explicit DXF_OUT(FILE *f) : fp(f) {}
    // The struct has no destructor that calls this, so the last buffered piece reaches the stream
    // only through an explicit call. fp is borrowed: it is neither opened nor closed here.
    void flush() {
        if (n > 0) std::fwrite(buf, 1, n, fp);
        n = 0;
    }
    void put(const char *s, std::size_t len) {
        // Flushing before anything else keeps the output in order: with n = 65530 and len = 10,
        // the old bytes go out first and the new ones land at offset 0. A piece larger than the
        // whole buffer also passes this test, so the buffer is already empty when that piece is
        // written directly below.
        if (n + len > sizeof buf) flush();
        if (len > sizeof buf) {
            std::fwrite(s, 1, len, fp);
            return;
        }
        std::memcpy(buf + n, s, len);
        n += len;
    }
    void put(const char *s) { put(s, std::strlen(s)); }
    // A group code line (the code as given, right-aligned) and a value line.
    void pair(const char *code, const char *value) {
        put(code);
        put("\n", 1);
        put(value);
        put("\n", 1);
    }
    void real(const char *code, double v) {
        // The largest double needs 309 digits, a point, six decimals and a sign, 317 characters,
        // so 400 leaves room for the newline. The text is handed on by length and needs no
        // terminator.
        char t[400];
        char *e = dxf_put_real(t, v);
        *e++ = '\n';
        put(code);
        put("\n", 1);
        put(t, static_cast<std::size_t>(e - t));
    }
    // fmt must take exactly one int. The padding sits in the format, so "%6d" aligns a number
    // while "   %d" only puts three blanks before it.
    void integer(const char *code, const char *fmt, int v) {
        char t[32];
        std::snprintf(t, sizeof t, fmt, v);
        pair(code, t);
    }
    // The value right after a fixed prefix of blanks ("    %d").
    void integer(const char *code, const char *blanks, std::size_t nblanks, int v) {
        // An int takes at most 11 characters, so the four blanks that entity_head passes, the
        // number and the terminator fit easily. With four blanks, 7 becomes "    7" and 12 becomes
        // "    12".
        char t[48];
        std::memcpy(t, blanks, nblanks);
        char *e = std::to_chars(t + nblanks, t + sizeof t, v).ptr;
        *e = '\0';
        pair(code, t);
    }
};

// Returns the position after the last character and writes no terminator, so the caller must add
// its own ending, as DXF_OUT::real does with a newline. The buffer must hold at least 399
// characters; 1.5 comes out as "1.500000".
char *dxf_put_real(char *buf, double v) {
    auto r = std::to_chars(buf, buf + 399, v, std::chars_format::fixed, 6);
    return r.ptr;
}

namespace {

// An index outside 0 to LAYER_NUM - 1 falls back to the name of layer 0, so the table is not read
// out of bounds.
const char *layer_name(int layer) {
    return layer >= 0 && layer < LAYER_NUM ? Layer[layer].name : Layer[0].name;
}

// "  0", the keyword, the layer, the line type and the colour.
void entity_head(DXF_OUT *fp, const char *keyword, int layer, int style, int color) {
    fp->pair("  0", keyword);
    fp->pair("  8", layer_name(layer));
    fp->pair("  6", DrvToDXF_Style(style));
    fp->integer(" 62", "    ", 4, DvkToDxf_color(color));
}

void line_entity(DXF_OUT *fp, int layer, int style, int color, double sx, double sy, double ex,
                 double ey) {
    entity_head(fp, "LINE", layer, style, color);
    fp->real(" 10", sx);
    fp->real(" 20", sy);
    fp->real(" 11", ex);
    fp->real(" 21", ey);
}

void arc_entity(DXF_OUT *fp, int layer, int style, int color, double cx, double cy, double r,
                double sx, double sy, double ex, double ey) {
    entity_head(fp, "ARC", layer, style, color);
    fp->real(" 10", cx);
    fp->real(" 20", cy);
    fp->real(" 40", r);
    // The arc is given by its end points, while an ARC entity takes angles, so each end is turned
    // into the direction seen from the centre.
    fp->real(" 50", line_angle(cx, cy, sx, sy, 0));
    fp->real(" 51", line_angle(cx, cy, ex, ey, 0));
}

// Dimension strokes: style 5 ("CONTINUOUS"), colour 0xFFFFFF.
struct StrokeOut {
    DXF_OUT *fp;
    int layer;
};

// The trailing int from the pen is ignored: style and colour are fixed here, and only the layer
// comes from the dimension.
void stroke_line(void *ctx, double sx, double sy, double ex, double ey, int) {
    const StrokeOut *s = static_cast<const StrokeOut *>(ctx);
    line_entity(s->fp, s->layer, 5, 0xFFFFFF, sx, sy, ex, ey);
}
void stroke_arc(void *ctx, double cx, double cy, double r, double sx, double sy, double ex,
                double ey, int) {
    const StrokeOut *s = static_cast<const StrokeOut *>(ctx);
    arc_entity(s->fp, s->layer, 5, 0xFFFFFF, cx, cy, r, sx, sy, ex, ey);
}
void stroke_circle(void *, double, double, double, int) {}

// The pen keeps the address of s, so s must outlive every use of the pen. The callers below meet
// this with a local that lasts until the drawing call returns.
DisplayPen stroke_pen(StrokeOut *s) {
    return DisplayPen{stroke_line, stroke_arc, stroke_circle, nullptr, s, 5};
}

// Text of a value line: CR and LF would end the line, so they become blanks.
void one_line(const char *text, char *out, std::size_t size) {
    std::size_t i = 0;
    for (; text[i] != '\0' && i + 1 < size; ++i)
        out[i] = text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    out[i] = '\0';
}

}  // namespace

// ---- dimension strokes ---------------------------------------------------------------------

int DXF_LineEndArrow(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                     int shaft, int basis) {
    // This wrapper and the five after it compute no geometry. Each passes its coordinates to a
    // dimension_* routine with a pen whose callbacks write LINE and ARC entities, so the shape is
    // decided there and one call may produce several entities. The return value is 1 in each case.
    StrokeOut s{fp, layer};
    dimension_line_end_arrow(stroke_pen(&s), sx, sy, ex, ey, shaft, basis);
    return 1;
}

int DXF_LineBothArrow(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                      int shaft, int basis) {
    StrokeOut s{fp, layer};
    dimension_line_both_arrow(stroke_pen(&s), sx, sy, ex, ey, shaft, basis);
    return 1;
}

int DXF_LineBothConverseArrow(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                              int shaft, int basis) {
    StrokeOut s{fp, layer};
    dimension_line_both_converse_arrow(stroke_pen(&s), sx, sy, ex, ey, shaft, basis);
    return 1;
}

int DXF_ArcBothArrow(DXF_OUT *fp, int layer, double cx, double cy, double r, double sx, double sy,
                     double ex, double ey, int arc, int basis) {
    // Unlike the straight variants, this one also passes a centre and radius; the arc flag has the
    // place that shaft has in them.
    StrokeOut s{fp, layer};
    dimension_arc_both_arrow(stroke_pen(&s), cx, cy, r, sx, sy, ex, ey, arc, basis);
    return 1;
}

int DXF_AssistanceLine(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                       int basis) {
    StrokeOut s{fp, layer};
    dimension_assistance_line(stroke_pen(&s), sx, sy, ex, ey, basis);
    return 1;
}

int DXF_LineEndExtension(DXF_OUT *fp, int layer, double sx, double sy, double ex, double ey,
                         int basis) {
    StrokeOut s{fp, layer};
    dimension_line_end_extension(stroke_pen(&s), sx, sy, ex, ey, basis);
    return 1;
}

// ---- entities ------------------------------------------------------------------------------

int entities_section_point_write(const CAD *c, DXF_OUT *fp) {
    entity_head(fp, "POINT", c->Layer, c->Style, c->Color);
    fp->real(" 10", c->SX);
    fp->real(" 20", c->SY);
    return 1;
}

int entities_section_line_write(const CAD *c, DXF_OUT *fp) {
    line_entity(fp, c->Layer, c->Style, c->Color, c->SX, c->SY, c->EX, c->EY);
    return 1;
}

int entities_section_arc_write(const CAD *c, DXF_OUT *fp) {
    arc_entity(fp, c->Layer, c->Style, c->Color, c->CX, c->CY, c->R, c->SX, c->SY, c->EX, c->EY);
    return 1;
}

int entities_section_circle_write(const CAD *c, DXF_OUT *fp) {
    entity_head(fp, "CIRCLE", c->Layer, c->Style, c->Color);
    fp->real(" 10", c->CX);
    fp->real(" 20", c->CY);
    fp->real(" 40", c->R);
    return 1;
}

// A POLYLINE is a header followed by VERTEX records and closed by SEQEND. The point in the header
// is a fixed zero; the real positions come only from the vertices, in list order. An empty vertex
// list still gives a header and its SEQEND.
int entities_section_polyline_write(const POLYLINE *pl, DXF_OUT *fp) {
    entity_head(fp, "POLYLINE", pl->layer, pl->style, pl->color);
    fp->integer(" 70", "     %d", pl->flags);
    // Group 75 names the kind of smoothing: 8 for POLYLINE_SPLINE and 0, none, for every other
    // code.
    fp->pair(" 75", pl->code == POLYLINE_SPLINE ? "     8" : "     0");
    fp->pair(" 10", "0.0");
    fp->pair(" 20", "0.0");
    fp->pair(" 30", "0.0");
    for (const CAD_LIST *p = pl->vertex_list_info.head; p != nullptr; p = p->next) {
        const VERTEX *v = static_cast<const VERTEX *>(p->data);
        fp->pair("  0", "VERTEX");
        fp->pair("  8", layer_name(pl->layer));
        fp->real(" 10", v->x);
        fp->real(" 20", v->y);
        fp->pair(" 30", "0.0");
    }
    fp->pair("  0", "SEQEND");
    return 1;
}

int entities_section_ellipse_write(const ELLIPSE *e, DXF_OUT *fp) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // k is inverted further down and must not be zero. The caller ignores the 0 returned, so one
    // such ellipse does not stop the save.
    if (!(e->K > 0)) {
        diag_printf("DxfFileSave : ellipse with axis ratio %f left out\n", e->K);
        return 0;
    }
    double dx = e->DX, dy = e->DY, k = e->K, sa = e->SA, ea = e->EA;
    // Must be decided before the axes are exchanged: a start of 0 and an end of 360 would both
    // become 270 in that step, and the full ellipse could no longer be recognised.
    bool full = e->Code == 0 || (sg(sa, 3) == 0.0 && sg(ea, 3) == 360.0);
    if (k > 1) {  // the minor axis is the longer one: axes exchanged
        // DXF wants the longer axis in groups 11 and 21 and a ratio of at most 1. The vector is
        // turned by 90 degrees and scaled: (10, 0) with k = 2 becomes (0, 20) with k = 0.5. The
        // angles are measured from the axis, so they drop by 90 too.
        double nx = -dy * k, ny = dx * k;
        dx = nx;
        dy = ny;
        k = 1 / k;
        sa -= 90;
        ea -= 90;
        if (sa < 0) sa += 360;
        // The end uses <= where the start uses <, so an end that falls on 0 becomes 360 and stays
        // after the start. Angles 0 and 90 become 270 and 360, not 270 and 0.
        if (ea <= 0) ea += 360;
    }
    // A full ellipse keeps these limits. For a partial one the angles pass through
    // dxf_param_of_polar, after which a start of 360 is brought back to 0 and an end of 0 is
    // raised to 360, so the two limits do not collapse at the seam.
    double t0 = 0, t1 = 360;
    if (!full) {
        t0 = dxf_param_of_polar(sa, k);
        if (t0 >= 360) t0 = 0;
        t1 = dxf_param_of_polar(ea, k);
        if (t1 <= 0) t1 = 360;
    }
    entity_head(fp, "ELLIPSE", e->Layer, e->Style, e->Color);
    fp->real(" 10", e->CX);
    fp->real(" 20", e->CY);
    fp->pair(" 30", "0.0");
    fp->real(" 11", dx);
    fp->real(" 21", dy);
    fp->pair(" 31", "0.0");
    fp->real(" 40", k);
    // The limits are held in degrees up to this point, while groups 41 and 42 take radians.
    fp->real(" 41", degrad(t0));
    fp->real(" 42", degrad(t1));
    return 1;
}

// index is the number of entries in AssistLine. Zero or less means there is nothing to draw; a
// positive count with a null array is logged and skipped, and the save goes on.
int entities_section_dimension_AssistLine_write(const DIMENSION *dim, DXF_OUT *fp) {
    if (dim->index <= 0) return 1;
    if (dim->AssistLine == nullptr) {
        OneShotLog(
            "\xC0\xA3\xCB\xA1\xC0\xFE\xA4\xC7 index > 0 \xA4\xCA\xA4\xCE\xA4\xCB"
            " AssistLine \xA4\xAC NULL \xA4\xC7\xA4\xB9\xA1\xA3\n");
        return 1;
    }
    const int basis = dim->DrawType;
    const int layer = dim->Layer;
    for (int i = 0; i < dim->index; ++i) {
        const ASSISTLINE &a = dim->AssistLine[i];
        // The tens of defin choose the shape and a final 1 sets the flag passed as shaft or arc:
        // 20 calls DXF_LineBothArrow with 0 and 21 calls it with 1. Code 1 is a plain line without
        // arrows, and unlisted codes write nothing.
        switch (a.defin) {
        case 1: line_entity(fp, layer, 5, 0xFFFFFF, a.sx, a.sy, a.ex, a.ey); break;
        case 10:
        case 11: DXF_LineEndArrow(fp, layer, a.sx, a.sy, a.ex, a.ey, a.defin == 11, basis); break;
        case 20:
        case 21: DXF_LineBothArrow(fp, layer, a.sx, a.sy, a.ex, a.ey, a.defin == 21, basis); break;
        case 30:
        case 31:
            DXF_LineBothConverseArrow(fp, layer, a.sx, a.sy, a.ex, a.ey, a.defin == 31, basis);
            break;
        case 60:
        case 61:
            DXF_ArcBothArrow(fp, layer, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, a.defin == 61,
                             basis);
            break;
        case 70: DXF_AssistanceLine(fp, layer, a.sx, a.sy, a.ex, a.ey, basis); break;
        case 80: DXF_LineEndExtension(fp, layer, a.sx, a.sy, a.ex, a.ey, basis); break;
        default: break;
        }
    }
    return 1;
}

int entities_section_dimension_Text_write(const DIMENSION *dim, DXF_OUT *fp) {
    // Used twice: first for the layer name, then for the text. That is fine because pair copies or
    // writes out the bytes before it returns. Text beyond 299 bytes is cut.
    char t[300];
    fp->pair("  0", "TEXT");
    std::snprintf(t, sizeof t, "Lay%d", dim->Layer);
    fp->pair("  8", t);
    fp->real(" 10", dim->SearchPointX);
    fp->real(" 20", dim->SearchPointY);
    fp->pair(" 30", "0.0");
    fp->real(" 40", dim->FontHeight);
    fp->real(" 50", dim->Angle);
    one_line(dim->Text, t, sizeof t);
    fp->pair("  1", t);
    // StartPoint holds two settings: the units give the horizontal alignment of group 72, and
    // values from 10 on add the vertical alignment of group 73. So 2 writes 72 = 2 alone, 12
    // writes 72 = 2 and 73 = 3, and 0 writes neither.
    int s = dim->StartPoint;
    int h = s < 10 ? s : s - 10;
    if (h > 0) {
        fp->integer(" 72", "   %d", h);
        // An aligned TEXT is placed by its second point, so the same position is repeated in
        // groups 11 and 21.
        fp->real(" 11", dim->SearchPointX);
        fp->real(" 21", dim->SearchPointY);
        fp->pair(" 31", "0.0");
    }
    if (s > 9) fp->pair(" 73", "   3");
    return 1;
}

// ---- sections --------------------------------------------------------------------------------

namespace {

// Each call must be matched by endsec after the contents, or the next section would start inside
// this one.
void section(DXF_OUT *fp, const char *name) {
    fp->pair("  0", "SECTION");
    fp->pair("  2", name);
}
void endsec(DXF_OUT *fp) {
    fp->pair("  0", "ENDSEC");
}

}  // namespace

int header_section_write(DXF_OUT *fp) {
    section(fp, "HEADER");
    fp->pair("  9", "$ACADVER");
    fp->pair("  1", "AC1012");
    endsec(fp);
    return 1;
}

// Written with no entries, like BLOCKS and OBJECTS below: only the opening and closing pairs
// appear.
int classes_section_write(DXF_OUT *fp) {
    section(fp, "CLASSES");
    endsec(fp);
    return 1;
}

int tables_section_LTYPE_write(DXF_OUT *fp) {
    fp->pair("  0", "TABLE");
    fp->pair("  2", "LTYPE");
    fp->pair(" 70", "     9");
    // style is an index into dravik_line_style, and elements is the number of dashes and gaps in
    // one repeat of the pattern.
    struct Entry {
        const char *name, *description;
        int style, elements;
    };
    static const Entry entries[] = {
        {"CONTINUOUS", "\xBC\xC2\xC0\xFE", 0, 0},
        {"HIDDEN", "\xC7\xCB\xC0\xFE", 2, 2},
        {"DASHDOT", "\xA3\xB1\xC5\xC0\xBA\xBF\xC0\xFE", 3, 4},
        {"DIVIDE", "\xA3\xB2\xC5\xC0\xBA\xBF\xC0\xFE", 4, 6},
    };
    for (const Entry &e : entries) {
        fp->pair("  0", "LTYPE");
        fp->pair("  2", e.name);
        fp->pair(" 70", "    64");
        fp->pair("  3", e.description);
        fp->pair(" 72", "    65");
        fp->integer(" 73", "%6d", e.elements);
        // A continuous line has no pattern, so it gets length zero and leaves the loop before
        // dravik_line_style is consulted.
        if (e.elements == 0) {
            fp->pair(" 40", "0.0");
            continue;
        }
        int d = dravik_line_style[e.style].max, g = dravik_line_style[e.style].min;
        // One repeat is a long dash d followed by elements - 1 short pieces of g, negative ones
        // being gaps. With d = 10 and g = 2, DASHDOT has four elements: group 40 is 10 + 3 * 2 =
        // 16 and the 49 groups are 10, -2, 2, -2. Their absolute sum must equal group 40.
        fp->integer(" 40", "%d", d + (e.elements - 1) * g);
        fp->integer(" 49", "%d", d);
        for (int k = 1; k < e.elements; ++k) fp->integer(" 49", k % 2 == 1 ? "-%d" : "%d", g);
    }
    fp->pair("  0", "ENDTAB");
    return 1;
}

int tables_section_LAYER_write(DXF_OUT *fp) {
    bool used[LAYER_NUM] = {};
    for (const CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        int l = static_cast<const CAD *>(p->data)->Layer;
        // The range test protects the array, since the layer number comes straight from the
        // entity.
        if (l >= 0 && l < LAYER_NUM) used[l] = true;
    }
    for (const CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next) {
        int l = static_cast<const DIMENSION *>(p->data)->Layer;
        if (l >= 0 && l < LAYER_NUM) used[l] = true;
    }
    // The choice is stored first because the table header states the number of entries before the
    // entries themselves. The second loop must follow the same array, or the count would be wrong.
    bool write[LAYER_NUM];
    int count = 0;
    for (int i = 0; i < LAYER_NUM; ++i) {
        char def[8];
        // A layer's default name is its index in upper-case hexadecimal, so layer 10 is "A". A
        // layer with another name is kept even when nothing was found on it.
        std::snprintf(def, sizeof def, "%X", static_cast<unsigned>(i));
        write[i] = used[i] || std::strcmp(Layer[i].name, def) != 0;
        if (write[i]) ++count;
    }
    fp->pair("  0", "TABLE");
    fp->pair("  2", "LAYER");
    fp->integer(" 70", "  %d", count);
    for (int i = 0; i < LAYER_NUM; ++i) {
        if (!write[i]) continue;
        int n = DvkToDxf_color(Layer[i].color);
        // DXF marks a layer as off by a negative colour number: colour 3 on a hidden layer is
        // written as -3. The current layer counts as shown whatever its display value.
        bool shown = Layer[i].display != 0 || i == NowLayer;
        fp->pair("  0", "LAYER");
        fp->pair("  2", Layer[i].name);
        fp->pair(" 70", "   0");
        fp->integer(" 62", "%6d", shown ? n : -n);
        fp->pair("  6", "CONTINUOUS");
    }
    fp->pair("  0", "ENDTAB");
    return 1;
}

int tables_section_STYLE_write(DXF_OUT *fp) {
    fp->pair("  0", "TABLE");
    fp->pair("  2", "STYLE");
    fp->pair(" 70", "   1");
    // A single fixed style; nothing in it depends on the drawing.
    fp->pair("  0", "STYLE");
    fp->pair("  2", "STANDARD");
    fp->pair(" 70", "     0");
    fp->pair(" 40", "0.0");
    fp->pair(" 41", "1.0");
    fp->pair(" 50", "0.0");
    fp->pair(" 71", "     0");
    fp->pair(" 42", "2.5");
    fp->pair("  3", "txt");
    fp->pair("  4", "bigfont");
    fp->pair("  0", "ENDTAB");
    return 1;
}

int tables_section_write(DXF_OUT *fp) {
    section(fp, "TABLES");
    // The line types go first, since each layer entry after them refers to CONTINUOUS by name.
    tables_section_LTYPE_write(fp);
    tables_section_LAYER_write(fp);
    tables_section_STYLE_write(fp);
    endsec(fp);
    return 1;
}

int blocks_section_write(DXF_OUT *fp) {
    section(fp, "BLOCKS");
    endsec(fp);
    return 1;
}

// Order in the file: basic entities, dimensions, polylines, ellipses, each in its own list order.
// Results of the single writers are ignored, so an entity that is left out does not make the save
// fail.
int entities_section_write(DXF_OUT *fp) {
    section(fp, "ENTITIES");
    for (const CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        const CAD *c = static_cast<const CAD *>(p->data);
        switch (c->Code) {
        case CAD_POINT: entities_section_point_write(c, fp); break;
        case CAD_LINE: entities_section_line_write(c, fp); break;
        case CAD_ARC: entities_section_arc_write(c, fp); break;
        case CAD_CIRCLE: entities_section_circle_write(c, fp); break;
        default: break;
        }
    }
    for (const CAD_LIST *p = dimension_list_info.head; p != nullptr; p = p->next) {
        const DIMENSION *d = static_cast<const DIMENSION *>(p->data);
        entities_section_dimension_AssistLine_write(d, fp);
        entities_section_dimension_Text_write(d, fp);
    }
    for (const CAD_LIST *p = polyline_list_info.head; p != nullptr; p = p->next)
        entities_section_polyline_write(static_cast<const POLYLINE *>(p->data), fp);
    for (const CAD_LIST *p = ellipse_list_info.head; p != nullptr; p = p->next)
        entities_section_ellipse_write(static_cast<const ELLIPSE *>(p->data), fp);
    endsec(fp);
    return 1;
}

int objects_section_write(DXF_OUT *fp) {
    section(fp, "OBJECTS");
    endsec(fp);
    return 1;
}

int eof_section_write(DXF_OUT *fp) {
    fp->pair("  0", "EOF");
    return 1;
}

// The target is not emptied first; entries are handed over one at a time from the head of the
// source.
int copy_cad_list_info(const LIST_INFO *from, LIST_INFO *to) {
    for (const CAD_LIST *p = from->head; p != nullptr; p = p->next)
        cad_list_add_first(static_cast<const CAD *>(p->data), to);
    return 1;
}

// Returns 1 once the file is committed and 0 otherwise. Failure to open and failure to commit
// share one message.
int DxfFileSave(const char *path) {
    // Gives the message an empty name when path is null, so no null pointer reaches the %s format.
    std::string failed = path != nullptr ? path : "";
    auto refuse = [&] {
        // The first snprintf only measures and the second fills a string of exactly that length,
        // so a long path is not cut. A negative result leaves the text empty.
        int n = std::snprintf(nullptr, 0, _("The file could not be opened. [%s]\n"), failed.c_str());
        std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
        if (n > 0) std::snprintf(&text[0], text.size() + 1, _("The file could not be opened. [%s]\n"), failed.c_str());
        // The finished text goes through "%s" so that a percent sign in the path is not taken as a
        // format.
        diag_printf("%s", text.c_str());
        return 0;
    };
    if (path == nullptr) return refuse();
    ATOMIC_FILE af;
    FILE *f = atomic_open(&af, path);
    if (f == nullptr) return refuse();
    {
        DXF_OUT out(f);
        header_section_write(&out);
        classes_section_write(&out);
        tables_section_write(&out);
        blocks_section_write(&out);
        entities_section_write(&out);
        objects_section_write(&out);
        eof_section_write(&out);
        // Must come before atomic_commit: whatever is still buffered is not in the stream yet, and
        // for a drawing under 64 KiB that is the whole file.
        out.flush();
    }
    if (atomic_commit(&af) != 1) return refuse();
    int n = std::snprintf(nullptr, 0, _("The file saved. [%s]\n"), path);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(&text[0], text.size() + 1, _("The file saved. [%s]\n"), path);
    diag_printf("%s", text.c_str());
    return 1;
}
