// Vector text layout and drawing.
#include "display/vector_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/charset.h"
#include "database/diag.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/render.h"
#include "geometry/dimension.h"
#include "geometry/geo.h"

namespace {

// The layout steps round through here, so stroke coordinates stay on a grid of 6 decimals:
// 0.12345678 becomes 0.123457.
inline double r6(double v) {
    return vector_text_round(v);
}

// v * k rounded; a 0 (the unused centre and radius of a line) stays 0, as
// the rounding would give for any finite k.
inline void scale(double *v, double k) {
    *v = *v == 0 ? 0.0 : r6(*v * k);
}

// A k that is infinite or NaN takes the first loop, because 0 * k is then NaN and the shortcut for
// zeros in scale() would give another result. For a finite k the shortcut saves the rounding of
// unused fields.
void scale_strokes(FONT_STROKE *s, int n, double k) {
    if (!std::isfinite(k)) {
        for (int i = 0; i < n; i++) {
            FONT_STROKE &t = s[i];
            for (double *v : {&t.sx, &t.sy, &t.ex, &t.ey, &t.cx, &t.cy, &t.r}) *v = r6(*v * k);
        }
        return;
    }
    for (int i = 0; i < n; i++) {
        FONT_STROKE &t = s[i];
        scale(&t.sx, k), scale(&t.sy, k), scale(&t.ex, k), scale(&t.ey, k);
        scale(&t.cx, k), scale(&t.cy, k), scale(&t.r, k);
    }
}

// Stroke codes decide which fields hold positions: 1 is a line with two ends, 2 an arc with two
// ends and a centre, 4 a circle with a centre. The radius is a length, so it does not move.
void offset_strokes(FONT_STROKE *s, int n, double dx, double dy) {
    for (int i = 0; i < n; i++) {
        FONT_STROKE &t = s[i];
        if (t.code == 1 || t.code == 2) {
            t.sx = r6(t.sx + dx), t.sy = r6(t.sy + dy);
            t.ex = r6(t.ex + dx), t.ey = r6(t.ey + dy);
        }
        if (t.code == 2 || t.code == 4) t.cx = r6(t.cx + dx), t.cy = r6(t.cy + dy);
    }
}

inline void turn(double *x, double *y, double c, double s) {
    // Both old coordinates are copied first, since the new y still needs the old x after *x has
    // been overwritten.
    double ox = *x, oy = *y;
    *x = r6(ox * c - oy * s);
    *y = r6(oy * c + ox * s);
}

// Turns the strokes about the origin by an angle in degrees, counterclockwise with y upward: 90
// takes (1, 0) to (0, 1). The layout therefore has to turn the text before it is moved to its
// anchor point.
void roll_strokes(FONT_STROKE *s, int n, double angle) {
    double c = std::cos(degrad(angle)), sn = std::sin(degrad(angle));
    for (int i = 0; i < n; i++) {
        FONT_STROKE &t = s[i];
        if (t.code == 1 || t.code == 2) turn(&t.sx, &t.sy, c, sn), turn(&t.ex, &t.ey, c, sn);
        if (t.code == 2 || t.code == 4) turn(&t.cx, &t.cy, c, sn);
    }
}

// A text as UTF-8: as it is when it is valid UTF-8, else converted from the
// double-byte set of "LANG". False when the conversion cannot be made.
bool to_utf8(const char *text, size_t room, std::string *out) {
    // strnlen stops at the size of the field, so a text that fills it without a closing zero is
    // not read beyond its end.
    std::string raw(text, strnlen(text, room));
    if (utf8_valid(raw.c_str(), raw.size())) {
        *out = raw;
        return true;
    }
    char *c = conv_iconv(raw.c_str(), Get_charset() == 0 ? "SHIFT_JIS" : "EUC-JP", "UTF-8");
    if (!c) return false;
    *out = c;
    // The converted text comes in a malloc buffer that belongs to this function; it is released
    // once the string has its copy.
    std::free(c);
    return true;
}

// One row of the layout: every character's glyph scaled and put in place.
// The strokes go to pool; the result is false when a glyph could not be had.
struct Row {
    double k;           // glyph scale
    double dy;          // rise of the row
    double space;       // width of a space glyph, design units
    double spacing;     // added after each character
    const char *error;  // diagnostic when no glyph comes back
};

// Glyph strokes scaled by k, kept per glyph and scale while the font list
// frees nothing: texts of one height share them.
struct ScaledKey {
    // The key is the address of the glyph, not its character, so an entry is good only as long as
    // that FONT stays where it is.
    const FONT *glyph;
    double k;
    bool operator==(const ScaledKey &o) const { return glyph == o.glyph && k == o.k; }
};
struct ScaledHash {
    size_t operator()(const ScaledKey &a) const {
        return std::hash<const void *>()(a.glyph) * 31 + std::hash<double>()(a.k);
    }
};
std::unordered_map<ScaledKey, std::vector<FONT_STROKE>, ScaledHash> scaled_glyphs;
unsigned scaled_generation = 0;

// Returns the strokes of a glyph at scale k, computing them on the first request. The reference
// points into the cache and a later call may clear it, so a caller has to copy the strokes before
// asking for the next glyph, as lay_row does.
const std::vector<FONT_STROKE> &scaled(const FONT *g, double k) {
    // A changed generation means that glyph addresses may have been freed and used again, so the
    // entries can no longer be matched by address. The size test keeps the cache from growing
    // without limit when many heights are in use.
    if (scaled_generation != font_list_generation || scaled_glyphs.size() > 4096) {
        scaled_glyphs.clear();
        scaled_generation = font_list_generation;
    }
    auto it = scaled_glyphs.try_emplace(ScaledKey{g, k});
    std::vector<FONT_STROKE> &v = it.first->second;
    // it.second is true only for a new entry. A glyph without strokes, such as a blank, keeps an
    // empty vector, and that is found again like the others.
    if (it.second && g->index > 0 && g->strokes) {
        v.assign(g->strokes, g->strokes + g->index);
        scale_strokes(v.data(), g->index, k);
    }
    return v;
}

// Appends the strokes of one text to pool and moves *x on past its characters, so that the next
// row can be placed from the width reached. On false the pool may already hold part of the row and
// the caller has to give up the whole layout.
bool lay_row(const std::string &text, const Row &row, double *x,
             std::vector<FONT_STROKE> *pool) {
    for (size_t i = 0; i < text.size();) {
        // Room for the longest UTF-8 sequence of 4 bytes and the closing zero that font_search
        // needs.
        char ch[5] = {};
        int n = utf8_bite_num((unsigned char)text[i]);
        if (n < 1 || i + (size_t)n > text.size() || !utf8_valid(text.data() + i, (size_t)n)) {
            ch[0] = '_';  // a broken sequence: one byte, drawn as "_"
            n = 1;
        } else {
            std::memcpy(ch, text.data() + i, (size_t)n);
        }
        // i moves on before the lookup and by at least 1, so broken input cannot hold up the loop.
        i += (size_t)n;
        FONT *g = font_search(ch, dravik_dimension.font_file2);
        if (g == nullptr) {
            diag_printf("%s", row.error);
            return false;
        }
        // A space takes its width from the row and not from the font, which lets WordSpace set the
        // gap between words.
        double width = std::strcmp(g->CHAR, " ") == 0 ? row.space : g->width;
        size_t first = pool->size();
        const std::vector<FONT_STROKE> &strokes = scaled(g, row.k);
        pool->insert(pool->end(), strokes.begin(), strokes.end());
        // The pointer is taken after the insert, because growing the pool may move its storage.
        // That is why the start was kept as an index.
        FONT_STROKE *s = pool->data() + first;
        int count = (int)(pool->size() - first);
        // Advance of the character: a glyph 6 units wide at k = 0.5 takes 3, and with a spacing of
        // 0.4 the next one starts 3.4 further on.
        width = r6(width * row.k);
        if (*x != 0 || row.dy != 0) offset_strokes(s, count, *x, row.dy);
        *x = *x + width + row.spacing;
    }
    return true;
}

// Only the input is checked here. Sums and products of finite values may still overflow, so
// CulcTextVector tests the final width again.
bool finite_layout_input(const DIMENSION *d) {
    return std::isfinite(d->FontHeight) && std::isfinite(d->FontSpace) &&
           std::isfinite(d->WordSpace) && std::isfinite(d->SpaceUnder) &&
           std::isfinite(d->Angle) && std::isfinite(d->SearchPointX) &&
           std::isfinite(d->SearchPointY);
}

double culc_width(DIMENSION *dim) {
    return CulcTextVector(drawing_area, dim);
}

}  // namespace

// Changes the glyph it is given, its size as well as its strokes. The layout does not use it on
// glyphs of the font list; it scales copies through scaled().
void char_scale(double k, FONT *g) {
    g->height = r6(g->height * k);
    g->width = r6(g->width * k);
    if (g->index > 0 && g->strokes) scale_strokes(g->strokes, g->index, k);
}

void char_offset(double dx, double dy, FONT *g) {
    if (g->index > 0 && g->strokes) offset_strokes(g->strokes, g->index, dx, dy);
}

void char_rolling(double angle, FONT *g) {
    if (g->index > 0 && g->strokes) roll_strokes(g->strokes, g->index, angle);
}

// Builds the text at the origin in a scratch pool, shifts it for the alignment, turns it and moves
// it to the search point, in that order, then copies the strokes into the record. The early
// returns all come before the record is changed, so a failed layout leaves the old strokes and
// base line together.
double CulcTextVector(GtkWidget *, DIMENSION *dim) {
    if (dim == nullptr || !finite_layout_input(dim)) return 0;
    std::string main_text, upper, lower;
    if (!to_utf8(dim->Text, sizeof dim->Text, &main_text) ||
        !to_utf8(dim->UpperText, sizeof dim->UpperText, &upper) ||
        !to_utf8(dim->LowerText, sizeof dim->LowerText, &lower))
        return 0;
    if (main_text.empty() && upper.empty() && lower.empty()) return 0;

    const double h = dim->FontHeight;
    const double fs = dim->FontSpace;
    const double ws = dim->WordSpace;
    // Static so that its storage is reused from call to call. This also means that two layouts
    // must not run at the same time.
    static std::vector<FONT_STROKE> pool;
    pool.clear();

    double x = 0;
    // Glyphs are scaled as if they were 9 design units high: a FontHeight of 4.5 gives k = 0.5,
    // which turns 9 units into 4.5.
    Row main_row{h / 9, 0, ws, fs, "Error : font : DrawTextVector() : Text\n"};
    if (!lay_row(main_text, main_row, &x, &pool)) return 0;
    // Takes back the spacing added after the last character, so the width ends at the glyph
    // itself.
    const double wm = x - fs;

    double wu = wm, wl = wm;
    // The upper and lower texts are 0.6 of the main height, and their spacings shrink by the same
    // factor.
    const double small = 0.6 * h / 9;
    if (!upper.empty()) {
        x = wm + ws;
        // The upper text rises by 0.7 h. With h = 10 its base is at 7, and its 6 units of height
        // reach up to 13.
        Row row{small, 0.2 * h + 0.5 * h, 0.6 * ws, 0.6 * fs,
                "Error : font : DrawTextVector() : UpperText\n"};
        if (!lay_row(upper, row, &x, &pool)) return 0;
        wu = x - 0.6 * fs;
    }
    if (!lower.empty()) {
        x = wm + ws;
        Row row{small, 0, 0.6 * ws, 0.6 * fs, "Error : font : DrawTextVector() : LowerText\n"};
        if (!lay_row(lower, row, &x, &pool)) return 0;
        wl = x - 0.6 * fs;
    }
    // Upper and lower text start at the same x after the main text, so the longer of the two sets
    // the total width.
    const double W = std::fmax(wu, wl);
    if (!std::isfinite(W)) return 0;

    // Alignment.
    double ox = 0, oy = 0, px, py;
    // The text was laid out to the right of the origin. 1 moves it back by half its width so that
    // it is centred on the anchor, 2 by the full width so that it ends there; other values let it
    // start there.
    switch (dim->HorizontalAlign) {
        case 1:
            polar_point(0, 0, 180, W / 2, &px, &py), ox += px, oy += py;
            break;
        case 2:
            polar_point(0, 0, 180, W, &px, &py), ox += px, oy += py;
            break;
        default:
            break;
    }
    const double su = dim->SpaceUnder;
    // Height of the base line against the anchor: 1 lifts it by SpaceUnder, 2 lowers it by half
    // the text height, 3 by the full height, 4 by the height and SpaceUnder. Other values put the
    // anchor on the base line.
    switch (dim->VerticalAlign) {
        case 1:
            polar_point(0, 0, 90, su, &px, &py), ox += px, oy += py;
            break;
        case 2:
            polar_point(0, 0, 270, h / 2, &px, &py), ox += px, oy += py;
            break;
        case 3:
            polar_point(0, 0, 270, h, &px, &py), ox += px, oy += py;
            break;
        case 4:
            polar_point(0, 0, 270, h + su, &px, &py), ox += px, oy += py;
            break;
        default:
            break;
    }
    FONT_STROKE *s = pool.data();
    const int n = (int)pool.size();
    if (ox != 0 || oy != 0) offset_strokes(s, n, ox, oy);
    const double angle = dim->Angle;
    if (angle != 0) roll_strokes(s, n, angle);
    const double ax = dim->SearchPointX, ay = dim->SearchPointY;
    if (ax != 0 || ay != 0) offset_strokes(s, n, ax, ay);

    // Base line under the whole text.
    double bx = ox, by = oy;
    // The start of the base line gets the same turn as the strokes, otherwise line and text would
    // part at angles other than 0.
    if (angle != 0) {
        double c = std::cos(degrad(angle)), sn = std::sin(degrad(angle));
        bx = ox * c - oy * sn;
        by = oy * c + ox * sn;
    }
    double sx = r6(ax + bx), sy = r6(ay + by), ex, ey;
    polar_point(sx, sy, angle, W, &ex, &ey);

    // The copy is allocated before the old cache is released, so a failed malloc leaves the record
    // as it was. A text of blanks alone has n = 0: it stores no strokes but still gets its base
    // line and width.
    FONT_STROKE *cache = nullptr;
    if (n > 0) {
        cache = static_cast<FONT_STROKE *>(std::malloc(sizeof(FONT_STROKE) * (size_t)n));
        if (cache == nullptr) return 0;
        std::memcpy(cache, s, sizeof(FONT_STROKE) * (size_t)n);
    }
    // The record owns its strokes. They come from malloc and must be released with free.
    std::free(dim->Stroke);
    dim->Stroke = cache;
    dim->StrokeNum = n;
    dim->BaseStartX = sx;
    dim->BaseStartY = sy;
    dim->BaseEndX = ex;
    dim->BaseEndY = ey;
    return W;
}

namespace {
// What the three callbacks below get as ctx. It lives on the stack of DrawTextVector, which is
// enough because the strokes are walked before that function returns.
struct ScreenText {
    GtkWidget *w;
    int color;
};
void text_line(void *ctx, double sx, double sy, double ex, double ey, int style) {
    const ScreenText *t = static_cast<const ScreenText *>(ctx);
    LineDraw(t->w, sx, sy, ex, ey, style, t->color);
}
void text_arc(void *ctx, double cx, double cy, double r, double sx, double sy, double ex, double ey,
              int style) {
    const ScreenText *t = static_cast<const ScreenText *>(ctx);
    ArcDraw(t->w, cx, cy, r, sx, sy, ex, ey, style, t->color);
}
void text_circle(void *ctx, double cx, double cy, double r, int style) {
    const ScreenText *t = static_cast<const ScreenText *>(ctx);
    CircleDraw(t->w, cx, cy, r, style, t->color);
}
}  // namespace

// The base line stands for the text in the tests: when it lies wholly outside the clip window
// nothing is drawn. A record without strokes is laid out first, which also fills in the base line
// read below.
int DrawTextVector(GtkWidget *w, DIMENSION *dim, int color) {
    if (dim == nullptr) return 0;
    if (dim->Stroke == nullptr) CulcTextVector(w, dim);
    // Copies, because LineCheckDraw moves the ends to the window border and the record has to keep
    // its own.
    double sx = dim->BaseStartX, sy = dim->BaseStartY, ex = dim->BaseEndX, ey = dim->BaseEndY;
    if (!geo_finite(sx, sy, ex, ey)) return 0;
    if (LineCheckDraw(&sx, &sy, &ex, &ey) == 0) return 0;
    // Text lower than 1/400 of the visible width is drawn as its base line. With ScreenLength 400
    // and Mag 0.5 the limit is 400 / 0.5 / 400 = 2 world units. The result is 0 here, as no
    // strokes were drawn.
    if (dravik_system.ScreenLength / Mag / 400 > dim->FontHeight) {
        LineDraw(w, sx, sy, ex, ey, 1, color);
        return 0;
    }
    if (dim->Stroke == nullptr || dim->StrokeNum <= 0) return 0;
    ScreenText t{w, color};
    vector_text_strokes(DisplayPen{text_line, text_arc, text_circle, nullptr, &t, 6}, dim);
    return 1;
}

void vector_text_strokes(const DisplayPen &p, const DIMENSION *dim) {
    if (dim->Stroke == nullptr) return;
    for (int i = 0; i < dim->StrokeNum; i++) {
        const FONT_STROKE &t = dim->Stroke[i];
        switch (t.code) {
            case 1:
                p.line(p.ctx, t.sx, t.sy, t.ex, t.ey, 6);
                break;
            case 2:
                p.arc(p.ctx, t.cx, t.cy, t.r, t.sx, t.sy, t.ex, t.ey, 6);
                break;
            case 4:
                p.circle(p.ctx, t.cx, t.cy, t.r, 6);
                break;
            default:
                break;
        }
    }
}

// Before this has run, dim_text_width_func does not lead to this layout. culc_width supplies the
// widget argument that the hook's signature lacks.
void vector_text_install() {
    dim_text_width_func = culc_width;
}
