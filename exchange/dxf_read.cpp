// DXF reader: one pass over the mapped file, pairs from a cursor, every
// record staged until the "EOF" keyword.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "display/repaint.h"
#include "display/view.h"
#include "exchange/dxf.h"
#include "geometry/entity_transform.h"
#include "geometry/geo.h"
#include "geometry/transform.h"

// With 0, layer names are compared with layer 0 alone until a LAYER table has been read.
int DxfLayerIndex = 0;
char DxfVersion[32] = "Unknown";
long dxf_explode_max = 10000000L;

namespace {


bool contains(std::string_view v, std::string_view key) {
    return v.find(key) != std::string_view::npos;
}
// An entity keyword: contained, and the value begins with its first letter.
bool keyword(std::string_view v, std::string_view key) {
    // The test of the first letter keeps longer names apart: MLINE and XLINE contain LINE but are
    // not read as lines. The key must not be empty.
    return !v.empty() && v[0] == key[0] && contains(v, key);
}

std::string_view skip_blanks(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    return v.substr(i);
}

// Decimal integer; no number (or one outside int) gives 0.
int int_of(std::string_view v) {
    // from_chars takes neither leading blanks nor a plus sign, so both are removed first. It stops
    // at the first character that is not a digit, which is why a group code line that still has
    // its CR is read correctly.
    v = skip_blanks(v);
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() ? n : 0;
}

// A colour number: beyond +-256, or no number, counts as BYLAYER.
int color_number_of(std::string_view v) {
    v = skip_blanks(v);
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    // Read wider than int, so a number such as 5000000000 is still parsed and then fails the range
    // test like 300 does; both become 256.
    long long n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || n > 256 || n < -256) return 256;
    return static_cast<int>(n);
}

// A real; no number gives 0. A value that is not finite (or out of range)
// sets *bad and gives 0.
double real_of(std::string_view v, bool *bad) {
    v = skip_blanks(v);
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    double x = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), x);
    // Text such as nan or inf is parsed without an error and caught by isfinite, while 1e999 is
    // caught by the error code. Text that is no number at all gives 0 and leaves *bad alone, so
    // its entity is kept.
    if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && !std::isfinite(x))) {
        *bad = true;
        return 0;
    }
    return r.ec == std::errc() ? x : 0;
}

double round6(double x) {
    return sg(x, 6);
}

// A value copied into a text buffer, cut at a character boundary.
void copy_text(char *dst, std::size_t size, std::string_view v) {
    // A value from the cursor is a view into the file data with no terminator behind it, so it is
    // copied and ended here before text_copy gets it as a C string.
    char buf[DXF_VALUE_MAX + 1];
    std::size_t n = v.size() < DXF_VALUE_MAX ? v.size() : DXF_VALUE_MAX;
    std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    text_copy(dst, size, buf);
}

std::string with_path(const char *fmt, const char *path) {
    // The first call measures and the second writes, so a long path is not cut. out.size() + 1
    // lets snprintf put its terminator on the string's own. A format error gives an empty string.
    int n = std::snprintf(nullptr, 0, fmt, path);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(&out[0], out.size() + 1, fmt, path);
    return out;
}

const char *kBlockNoData = "CAD DATA \xA4\xAC\xA4\xA2\xA4\xEA\xA4\xDE\xA4\xBB\xA4\xF3\xA1\xA3(BLOCK SECTION)\n";
const char *kEntitiesNoData =
    "    CAD DATA \xA4\xAC\xA4\xA2\xA4\xEA\xA4\xDE\xA4\xBB\xA4\xF3\xA1\xA3(ENTITIES SECTION)\n";

}  // namespace

// ---- the cursor -------------------------------------------------------------

bool DXF_CURSOR::next() {
    // Reset first, so that has is true only after a complete pair. code may already hold the new
    // number when the value turns out to be missing; callers must go by the result, not by code.
    has = false;
    if (p >= end) return false;
    const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (nl == nullptr) return false;  // a code without its value
    code = int_of(std::string_view(p, static_cast<std::size_t>(nl - p)));
    p = nl + 1;
    if (p >= end) return false;
    const char *vn = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    // The last value of the file may lack its line feed; it then reaches to the end of the data. A
    // group code line needs one, as a code with nothing after it is no pair.
    const char *stop = vn != nullptr ? vn : end;
    const char *e = stop;
    while (e > p && e[-1] == '\r') --e;
    std::size_t n = static_cast<std::size_t>(e - p);
    // Only the view is shortened. p moves on by the whole line, so the next call starts at a group
    // code again. The view points into the file data and is valid as long as those bytes are.
    if (n > DXF_VALUE_MAX) n = DXF_VALUE_MAX;
    value = std::string_view(p, n);
    p = vn != nullptr ? vn + 1 : end;
    has = true;
    return true;
}

// ---- staging -------------------------------------------------------------------

DXF_READ::DXF_READ() {
    // Starting from the layers in use means that a file without a LAYER table has its layer names
    // matched against the drawing's own layers, and that commit then writes the same table back.
    std::memcpy(layer, Layer, sizeof layer);
    layer_index = DxfLayerIndex;
    now_layer = NowLayer;
    std::strcpy(version, "Unknown");
}

DXF_READ::~DXF_READ() {
    // A read that ends before commit leaves its records here, and they are freed with the staging
    // record; the drawing has not seen them.
    cad_list_all_free(&cad);
    dimension_list_all_free(&dimension);
    polyline_list_all_free(&polyline);
    ellipse_list_all_free(&ellipse);
    block_list_all_free(&blocks);
}

// Follows the same rule as LayerCh but on the staged table, and remembers the answer for each
// name, the fallback 0 included. An answer holds only for the present table, so table_read_layer
// empties the cache when it changes the table.
int DXF_READ::layer_of(std::string_view name) {
    std::string key(name);
    auto it = layer_cache.find(key);
    if (it != layer_cache.end()) return it->second;
    int found = -1;
    // last is -1 when the LAYER table held no entry; both loops then do nothing and the result is
    // 0.
    int last = layer_index < LAYER_NUM - 1 ? layer_index : LAYER_NUM - 1;
    for (int i = 0; i <= last && found < 0; ++i)
        if (key == layer[i].name) found = i;
    // With layers 0, WALL and WALL2, the name WALL2-A equals none of them and goes to WALL, the
    // first one it contains. Layer 0 is left out of this pass, and an empty layer name is skipped
    // because each name would contain it.
    for (int i = 1; i <= last && found < 0; ++i)
        if (layer[i].name[0] != '\0' && key.find(layer[i].name) != std::string::npos) found = i;
    if (found < 0) found = 0;
    layer_cache.emplace(std::move(key), found);
    return found;
}

void DXF_READ::commit(bool replace) {
    // The old records go only now, when the whole file has been read. The insert list is emptied
    // too, although the staging record has no list to refill it with.
    if (replace) {
        cad_list_all_free(&cad_list_info);
        dimension_list_all_free(&dimension_list_info);
        polyline_list_all_free(&polyline_list_info);
        ellipse_list_all_free(&ellipse_list_info);
        insert_list_all_free(&insert_list_info);
        block_list_all_free(&block_list_info);
    }
    std::memcpy(Layer, layer, sizeof layer);
    DxfLayerIndex = layer_index;
    NowLayer = now_layer;
    std::memcpy(DxfVersion, version, sizeof DxfVersion);
    // view_set is true only when the header gave usable limits; otherwise the user's view stays as
    // it is.
    if (view_set) {
        MagX = mag_x;
        MagY = mag_y;
        SetMag(mag);
    }
    // The lists are joined in bulk, for a replacing read as well as an adding one; in the first
    // case the target lists were emptied above.
    cad_list_add_first_all(&cad, &cad_list_info);
    dimension_list_add_first_all(&dimension, &dimension_list_info);
    polyline_list_add_first_all(&polyline, &polyline_list_info);
    ellipse_list_add_first_all(&ellipse, &ellipse_list_info);
    block_list_add_first_all(&blocks, &block_list_info);
    // The current layer may have changed with the table, so the label is set again from the
    // committed NowLayer.
    char text[32];
    std::snprintf(text, sizeof text, "Layer %d", NowLayer);
    hook_LayerLabel(text);
}

// ---- colours, layers ------------------------------------------------------------

int LayerCh(const char *name) {
    // The limit is clamped to the table, and is -1 after a read whose LAYER table was empty; the
    // result is then 0.
    int last = DxfLayerIndex < LAYER_NUM - 1 ? DxfLayerIndex : LAYER_NUM - 1;
    for (int i = 0; i <= last; ++i)
        if (std::strcmp(name, Layer[i].name) == 0) return i;
    // Reached only when no name is equal. Starting at 1 and skipping empty names keeps this pass
    // from matching everything, since strstr finds an empty string in any text.
    for (int i = 1; i <= last; ++i)
        if (Layer[i].name[0] != '\0' && std::strstr(name, Layer[i].name) != nullptr) return i;
    return 0;
}

int DXF_Info() {
    char line[160];
    OneShotLog("-----------------------------------------------------------\n");
    OneShotLog("The result that Dravik analyzed DXF file.\n");
    std::snprintf(line, sizeof line, "DXF version [ %s ]\n", DxfVersion);
    OneShotLog(line);
    // Reports the committed table, so after a failed read the layers listed are still those of the
    // read before it.
    int last = DxfLayerIndex < LAYER_NUM - 1 ? DxfLayerIndex : LAYER_NUM - 1;
    for (int i = 0; i <= last; ++i) {
        // The name is limited to 31 characters, which keeps the line well inside its 160 bytes.
        std::snprintf(line, sizeof line, "Layer %d = [%.31s]   color = 0x%x   style = %d\n", i,
                      Layer[i].name, static_cast<unsigned>(Layer[i].color), Layer[i].style);
        OneShotLog(line);
    }
    OneShotLog("-----------------------------------------------------------\n");
    return 1;
}

// ---- entity readers -----------------------------------------------------------------

namespace {

// What groups 8, 6 and 62 set on a record.
struct Attr {
    // Pointers into the record being filled. CAD, POLYLINE, ELLIPSE and INSERT name these fields
    // differently, and this lets common serve them all; the record must outlive the Attr.
    int *layer, *style, *color;
    bool invert;  // a layer colour equal to the background is inverted
};

int layer_color(const DXF_READ *st, int layer, bool invert) {
    int c = st->layer[layer].color;
    // For example, a layer colour 0x000000 on a background 0x000000 gives 0xFFFFFF.
    if (invert && c == dravik_color.BackColor) c = ~c & 0xFFFFFF;
    return c;
}

// Groups 8, 6, 62: true when the pair was one of them.
bool common(DXF_READ *st, const DXF_CURSOR *in, const Attr &a) {
    switch (in->code) {
    // A layer brings its style and colour with it. Groups 6 and 62 therefore take effect when they
    // follow group 8; a group 8 that came after them would set both back to the layer's values.
    case 8:
        *a.layer = st->layer_of(in->value);
        *a.style = st->layer[*a.layer].style;
        *a.color = layer_color(st, *a.layer, a.invert);
        return true;
    case 6: {
        char name[DXF_VALUE_MAX + 1];
        copy_text(name, sizeof name, in->value);
        // -99 stands for BYBLOCK, which falls back to the style of the record's layer.
        int s = DxfStyleCh(name);
        *a.style = s == -99 ? st->layer[*a.layer].style : s;
        return true;
    }
    case 62: {
        // DxfColorCh gives 0 for BYBLOCK and BYLAYER alike, and both take the colour of the
        // record's layer.
        int c = DxfColorCh(color_number_of(in->value));
        *a.color = c == 0 ? layer_color(st, *a.layer, a.invert) : c;
        return true;
    }
    default: return false;
    }
}

// Reads the pairs of one entity up to the next "0" pair: f(pair) for each.
template <class F>
int each_pair(DXF_CURSOR *in, F f) {
    // Starts with next, so the entity's own "0" pair is passed over and f does not see it. At the
    // end the next entity's "0" pair is current, and the caller must look at it before it calls
    // next again.
    for (;;) {
        if (!in->next()) return 0;
        if (in->code == 0) return 1;
        f();
    }
}

// Shared body of the point, line, arc and circle readers. Group codes that mean nothing for the
// kind are ignored: a radius on a line, for instance, leaves R as it was.
int cad_read(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad, int kind) {
    rec->Code = kind;
    Attr a{&rec->Layer, &rec->Style, &rec->Color, false};
    // Arc angles in degrees. They are kept outside the record because CAD stores the end points of
    // an arc and not its angles.
    double start = 0, end = 0;
    int r = each_pair(in, [&] {
        if (in->code == 8) {
            // Code is set before the loop as well, so an entity without a group 8 still has its
            // kind; reserve becomes 1 only when a layer was given.
            rec->Code = kind;
            rec->reserve = 1;
        }
        if (common(st, in, a)) return;
        switch (in->code) {
        // Groups 10 and 20 are the start of a line or the place of a point, but the centre of an
        // arc or circle.
        case 10:
            if (kind == CAD_POINT || kind == CAD_LINE) rec->SX = round6(real_of(in->value, bad));
            else rec->CX = round6(real_of(in->value, bad));
            break;
        case 20:
            if (kind == CAD_POINT || kind == CAD_LINE) rec->SY = round6(real_of(in->value, bad));
            else rec->CY = round6(real_of(in->value, bad));
            break;
        case 11:
            if (kind == CAD_POINT || kind == CAD_LINE) rec->EX = round6(real_of(in->value, bad));
            break;
        case 21:
            if (kind == CAD_POINT || kind == CAD_LINE) rec->EY = round6(real_of(in->value, bad));
            break;
        case 40:
            if (kind == CAD_ARC || kind == CAD_CIRCLE) rec->R = round6(real_of(in->value, bad));
            break;
        case 50:
            if (kind == CAD_ARC) start = round6(real_of(in->value, bad));
            break;
        case 51:
            if (kind == CAD_ARC) end = round6(real_of(in->value, bad));
            break;
        default: break;
        }
    });
    // Done after the last pair, since centre, radius and angles may come in any order. Centre (10,
    // 0), radius 5 and angles 0 and 90 give the start (15, 0) and the end (10, 5).
    if (kind == CAD_ARC) {
        rec->SX = round6(rec->CX + rec->R * std::cos(degrad(start)));
        rec->SY = round6(rec->CY + rec->R * std::sin(degrad(start)));
        rec->EX = round6(rec->CX + rec->R * std::cos(degrad(end)));
        rec->EY = round6(rec->CY + rec->R * std::sin(degrad(end)));
    }
    return r;
}

void add_vertex(POLYLINE *rec, double x, double y) {
    VERTEX v;
    init_vertex(&v);
    v.x = x;
    v.y = y;
    vertex_list_add_last(&v, &rec->vertex_list_info);
    // The count is kept in step with the list; read_entity goes by it when it drops a polyline
    // with fewer than two vertices.
    ++rec->vertex_num;
}

// Text of group 1: the percent codes replaced, in this order.
void text_of(std::string_view v, char *dst, std::size_t size) {
    std::string s(v);
    // from and to are parallel and hold nine entries each. %%c20 becomes φ20, 45%%d becomes 45°,
    // and the codes with an empty replacement simply disappear.
    static const char *const from[] = {"%%C", "%%c", "%%D", "%%d", "%%O",
                                       "%%o", "%%U", "%%u", "%%%"};
    static const char *const to[] = {"φ", "φ", "°", "°", "", "", "", "", "%"};
    for (int k = 0; k < 9; ++k) {
        std::size_t at = 0, n = std::strlen(from[k]), m = std::strlen(to[k]);
        while ((at = s.find(from[k], at)) != std::string::npos) {
            s.replace(at, n, to[k]);
            // The search goes on behind the inserted text, so a replacement is not matched again
            // by the same code. With an empty one at stays where it is, and the loop still ends
            // because the string has become shorter.
            at += m;
        }
    }
    text_copy(dst, size, s.c_str());
}

}  // namespace

// The four readers below differ only in the kind they pass. The caller has initialised rec, and
// fields without a pair in the file keep those values.
int DxfPointRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad) {
    return cad_read(in, st, rec, bad, CAD_POINT);
}
int DxfLineRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad) {
    return cad_read(in, st, rec, bad, CAD_LINE);
}
int DxfArcRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad) {
    return cad_read(in, st, rec, bad, CAD_ARC);
}
int DxfCircleRead(DXF_CURSOR *in, DXF_READ *st, CAD *rec, bool *bad) {
    return cad_read(in, st, rec, bad, CAD_CIRCLE);
}

int DxfTextRead(DXF_CURSOR *in, DXF_READ *st, DIMENSION *rec, bool *bad) {
    return each_pair(in, [&] {
        switch (in->code) {
        case 8: rec->Layer = st->layer_of(in->value); break;
        // Unlike the readers that use common, this one leaves a BYLAYER colour at 0 and puts no
        // layer colour in its place.
        case 62: rec->Color = DxfColorCh(color_number_of(in->value)); break;
        case 10: rec->SearchPointX = round6(real_of(in->value, bad)); break;
        case 20: rec->SearchPointY = round6(real_of(in->value, bad)); break;
        case 40: {
            rec->FontHeight = static_cast<float>(round6(real_of(in->value, bad)));
            // The spacing settings are taken for a font height of 9 and scaled with the height: a
            // text 4.5 high gets half of each.
            float h = rec->FontHeight / 9.0f;
            rec->FontSpace = h * dravik_dimension.Font_space;
            rec->SpaceUnder = h * dravik_dimension.Font_space_line;
            break;
        }
        case 50: rec->Angle = static_cast<float>(round6(real_of(in->value, bad))); break;
        case 1: text_of(in->value, rec->Text, sizeof rec->Text); break;
        case 72: {
            int v = int_of(in->value);
            // StartPoint is built from two sums, the horizontal value 0 to 2 here and 10 from
            // group 73. 72 = 1 together with 73 = 3 adds 11.
            if (v >= 0 && v <= 2) {
                rec->HorizontalAlign = v;
                rec->StartPoint += v;
            } else if (v == 3 || v == 5) {
                rec->HorizontalAlign = 0;
                rec->VerticalAlign = 0;
            } else if (v == 4) {
                rec->HorizontalAlign = 1;
                rec->VerticalAlign = 0;
            } else {
                rec->StartPoint += 1;
                rec->HorizontalAlign = 0;
            }
            break;
        }
        case 73: {
            int v = int_of(in->value);
            // Values below 3 go into VerticalAlign unchanged and do not touch StartPoint; the
            // others add 10.
            if (v < 3) {
                rec->VerticalAlign = v;
            } else {
                rec->StartPoint += 10;
                rec->VerticalAlign = 0;
            }
            break;
        }
        case 11:
            // The second alignment point replaces the first only when StartPoint is already
            // different from 0. The order of the pairs therefore matters: a group 72 or 73 counts
            // here only if it was read before the point.
            if (rec->StartPoint != 0) rec->SearchPointX = round6(real_of(in->value, bad));
            break;
        case 21:
            if (rec->StartPoint != 0) rec->SearchPointY = round6(real_of(in->value, bad));
            break;
        default: break;
        }
    });
}

int DxfSolidRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad) {
    // A filled area becomes a closed broken line through its corners.
    rec->code = POLYLINE_BROKEN_LINE;
    rec->flags = POLYLINE_CLOSED;
    Attr a{&rec->layer, &rec->style, &rec->color, true};
    double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
    int r = each_pair(in, [&] {
        if (common(st, in, a)) return;
        // The second digit of the group code is the corner: 12 and 22 are x[2] and y[2]. A corner
        // that is not given stays at (0, 0).
        if (in->code >= 10 && in->code <= 13) x[in->code - 10] = real_of(in->value, bad);
        if (in->code >= 20 && in->code <= 23) y[in->code - 20] = real_of(in->value, bad);
    });
    // A triangle is written with its third corner repeated as the fourth; the repetition is left
    // out so that the closed line has no side of length zero.
    int n = x[3] == x[2] && y[3] == y[2] ? 3 : 4;
    for (int i = 0; i < n; ++i) add_vertex(rec, x[i], y[i]);
    return r;
}

int DxfSplineRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad) {
    rec->code = POLYLINE_SPLINE;
    Attr a{&rec->layer, &rec->style, &rec->color, true};
    double px = 0, py = 0;
    // Number of coordinates waiting for their partner; a vertex is added when it reaches 2.
    int pending = 0;
    return each_pair(in, [&] {
        if (common(st, in, a)) return;
        switch (in->code) {
        case 70: {
            int v = int_of(in->value);
            // One bit is taken from the value, the first that matches in the order 1, 2, 4, 8, 16.
            // A value of 11, which is 1 + 2 + 8, adds 1, and 12 adds 4.
            if (v & 3) rec->flags += (v & 1) ? 1 : 2;
            else if (v & 4) rec->flags += 4;
            else if (v & 24) rec->flags += (v & 8) ? 8 : 16;
            break;
        }
        // Vertices come from the fit points in groups 11 and 21. Control points in groups 10 and
        // 20 are ignored, so a spline that has only those ends with no vertex and is dropped by
        // read_entity.
        case 11:
        case 21:
            (in->code == 11 ? px : py) = real_of(in->value, bad);
            if (++pending == 2) {
                add_vertex(rec, px, py);
                px = py = 0;
                pending = 0;
            }
            break;
        default: break;
        }
    });
}

int DxfVertexRead(DXF_CURSOR *in, VERTEX *rec, int *flag, bool *bad) {
    return each_pair(in, [&] {
        switch (in->code) {
        case 10: rec->x = round6(real_of(in->value, bad)); break;
        case 20: rec->y = round6(real_of(in->value, bad)); break;
        // *flag keeps the caller's value when the vertex has no group 70, so the caller must set
        // it before the call.
        case 70: *flag = int_of(in->value); break;
        default: break;
        }
    });
}

int DxfPolyLineRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad) {
    rec->code = POLYLINE_BROKEN_LINE;
    Attr a{&rec->layer, &rec->style, &rec->color, true};
    int r = each_pair(in, [&] {
        if (common(st, in, a)) return;
        if (in->code == 70) {
            int v = int_of(in->value);
            // The lowest set bit alone is added: a value of 9 adds 1 and the 8 is ignored.
            for (int b = 1; b <= 128; b <<= 1)
                if (v & b) {
                    rec->flags += b;
                    break;
                }
        } else if (in->code == 75) {
            int v = int_of(in->value);
            // A curve type of 5 or 6 makes the polyline a spline; 0 and 8 make it a broken line,
            // and other values leave the code as it is.
            if (v == 0 || v == 8) rec->code = POLYLINE_BROKEN_LINE;
            else if (v == 5 || v == 6) rec->code = POLYLINE_SPLINE;
        }
    });
    // Vertices up to SEQEND; any other entity ends the polyline and stays
    // current for the caller.
    while (r == 1) {
        // Each pass starts with an entity's "0" pair current, left there by each_pair or
        // DxfVertexRead. r turns 0 when the data ends inside a vertex, which stops the loop and
        // fails the polyline.
        if (keyword(in->value, "VERTEX")) {
            VERTEX v;
            init_vertex(&v);
            int flag = 0;
            r = DxfVertexRead(in, &v, &flag, bad);
            // A flag of exactly 16 marks a control point of the spline frame, which is not on the
            // curve and would distort it.
            if (flag != 16) {
                vertex_list_add_last(&v, &rec->vertex_list_info);
                ++rec->vertex_num;
            }
        } else if (keyword(in->value, "SEQEND")) {
            // Reads past the pairs of SEQEND itself, so the caller finds the entity after it.
            r = DxfEtcRead(in);
            break;
        } else {
            break;
        }
    }
    return r;
}

int DxfLwPolyLineRead(DXF_CURSOR *in, DXF_READ *st, POLYLINE *rec, bool *bad) {
    rec->code = POLYLINE_BROKEN_LINE;
    Attr a{&rec->layer, &rec->style, &rec->color, true};
    // x of a vertex whose y has not been seen yet; have_x tells whether it is waiting.
    double px = 0;
    bool have_x = false;
    return each_pair(in, [&] {
        if (common(st, in, a)) return;
        switch (in->code) {
        case 70:
            // Bit 1 closes the line; the other bits are not taken over.
            if (int_of(in->value) & 1) rec->flags |= POLYLINE_CLOSED;
            break;
        case 10:
            // Two x values in a row mean that the first had no y, and it is added with y = 0. In
            // the same way a y without an x is added with x = 0, but an x left waiting at the end
            // adds no vertex.
            if (have_x) add_vertex(rec, px, 0);
            px = round6(real_of(in->value, bad));
            have_x = true;
            break;
        case 20:
            add_vertex(rec, have_x ? px : 0, round6(real_of(in->value, bad)));
            have_x = false;
            break;
        default: break;
        }
    });
}

double dxf_polar_of_param(double t, double k) {
    // A full turn must stay 360; through atan2 it would come out near 0, and an arc ending there
    // would lose its end angle.
    if (sg(t, 3) == 360.0) return 360.0;
    // With k = 0.5 the parameter 45 gives atan(0.5), about 26.565 degrees. On the axes both angles
    // agree: 90 stays 90, and 270 comes back as -90 and is lifted to 270 below.
    double a = raddeg(std::atan2(k * std::sin(degrad(t)), std::cos(degrad(t))));
    if (a < 0) a += 360.0;
    // A tiny negative angle can round to exactly 360 when 360 is added; it is brought back to 0 to
    // keep the result below 360.
    if (a >= 360.0) a -= 360.0;
    return a;
}

double dxf_param_of_polar(double a, double k) {
    if (sg(a, 3) == 360.0) return 360.0;
    // Undoes dxf_polar_of_param for k above 0: with k = 0.5 the polar angle 26.565 gives back 45.
    double t = raddeg(std::atan2(std::sin(degrad(a)), k * std::cos(degrad(a))));
    if (t < 0) t += 360.0;
    if (t >= 360.0) t -= 360.0;
    return t;
}

int DxfEllipseRead(DXF_CURSOR *in, DXF_READ *st, ELLIPSE *rec, bool *bad) {
    Attr a{&rec->Layer, &rec->Style, &rec->Color, true};
    // In degrees; an ellipse without groups 41 and 42 is a whole one.
    double sa = 0, ea = 360;
    int r = each_pair(in, [&] {
        if (common(st, in, a)) return;
        switch (in->code) {
        case 10: rec->CX = real_of(in->value, bad); break;
        case 20: rec->CY = real_of(in->value, bad); break;
        case 11: rec->DX = real_of(in->value, bad); break;
        case 21: rec->DY = real_of(in->value, bad); break;
        case 40: rec->K = real_of(in->value, bad); break;
        // The file gives both parameters in radians; the factor is 180 / pi.
        case 41: sa = real_of(in->value, bad) * 57.29577951308238; break;
        case 42: ea = real_of(in->value, bad) * 57.29577951308238; break;
        default: break;
        }
    });
    // The conversion waits until the last pair has been read, because it needs the axis ratio K,
    // which may come after the angles.
    angle_check(&sa);
    angle_check(&ea);
    bool s0 = sg(sa, 3) == 0.0 || sg(sa, 3) == 360.0;
    bool e0 = sg(ea, 3) == 0.0 || sg(ea, 3) == 360.0;
    // Both ends at 0 or 360 make a whole ellipse, Code 0, with angles 0 and 360. The comparison
    // through sg with 3 absorbs the small error left by the radian values.
    if (s0 && e0) {
        rec->Code = 0;
        rec->SA = 0;
        rec->EA = 360;
    } else {
        rec->Code = 1;
        // An end on the zero direction is written as 0 for the start and 360 for the end, so an
        // arc from 90 to 0 degrees is stored as 90 to 360. Other angles change from the parameter
        // to the polar angle.
        rec->SA = s0 ? 0.0 : dxf_polar_of_param(sa, rec->K);
        rec->EA = e0 ? 360.0 : dxf_polar_of_param(ea, rec->K);
    }
    return r;
}

// Also used for DIMENSION entities, whose group 2 names the block with their drawn lines and
// texts.
int DxfInsertRead(DXF_CURSOR *in, DXF_READ *st, INSERT *rec, bool *bad) {
    Attr a{&rec->layer, &rec->style, &rec->color, true};
    int r = each_pair(in, [&] {
        if (common(st, in, a)) return;
        switch (in->code) {
        case 2: copy_text(rec->name, sizeof rec->name, in->value); break;
        case 10: rec->x = real_of(in->value, bad); break;
        case 20: rec->y = real_of(in->value, bad); break;
        case 50: rec->angle = real_of(in->value, bad); break;
        case 41: rec->scale_x = real_of(in->value, bad); break;
        case 42: rec->scale_y = real_of(in->value, bad); break;
        case 70: rec->column_num = int_of(in->value); break;
        case 71: rec->row_num = int_of(in->value); break;
        case 44: rec->column_pitch = real_of(in->value, bad); break;
        case 45: rec->row_pitch = real_of(in->value, bad); break;
        default: break;
        }
    });
    // A dimension's block is drawn where it stands.
    if (std::strncmp(rec->name, "*D", 2) == 0) {
        rec->x = rec->y = rec->angle = 0;
        rec->scale_x = rec->scale_y = 1;
    }
    return r;
}

int DxfEtcRead(DXF_CURSOR *in) {
    // Passes over one entity without storing anything and leaves the next "0" pair current, as the
    // other entity readers do.
    return each_pair(in, [] {});
}

// ---- block references -----------------------------------------------------------------

namespace {

const BLOCK *find_block(const LIST_INFO *list, const char *name, bool exact) {
    for (const CAD_LIST *p = list->head; p != nullptr; p = p->next) {
        const BLOCK *b = static_cast<const BLOCK *>(p->data);
        // Contained means that the block's name contains the searched one, the opposite direction
        // to layer names. The first match in list order wins.
        if (exact ? std::strcmp(b->name, name) == 0 : std::strstr(b->name, name) != nullptr)
            return b;
    }
    return nullptr;
}

// Layer, colour and style of a block entity placed by an insert.
void take_insert_layer(const LAYER *layers, const INSERT *ins, int *layer, int *color, int *style) {
    int to = ins->layer >= 0 && ins->layer < LAYER_NUM ? ins->layer : 0;
    // Layer 0 with layer 0's colour or style is taken as inherited, and the insert's layer
    // supplies its own; a different colour or style is kept. Both tests need the old layer, so it
    // is overwritten last, and then in all cases: the entity ends up on the insert's layer.
    if (*layer == 0 && *color == layers[0].color) *color = layers[to].color;
    if (*layer == 0 && *style == layers[0].style) *style = layers[to].style;
    *layer = to;
}

struct Place {
    double x, y, angle, fx, fy;
    // Block entities are relative to the block's base point. They are moved to the insertion point
    // first, then scaled and turned about it, so the order matters: with place (10, 5) and fx = 2
    // the point (1, 0) goes to (11, 5) and then (12, 5).
    void apply(SELECT *s) const {
        Parallel(s, x, y);
        if (fx != 1.0 || fy != 1.0) ScalingXY(s, x, y, fx, fy);
        if (angle != 0.0) Rotation(s, x, y, angle);
    }
};

const BLOCK *block_search(const LIST_INFO *staged, const char *name) {
    const BLOCK *b = nullptr;
    // Exact names come first in both lists, so a partial match is used only when no block has the
    // name itself. Within each step the blocks of the file being read go before those of the
    // drawing; staged is null for callers outside a read.
    if (staged != nullptr) b = find_block(staged, name, true);
    if (b == nullptr) b = find_block(&block_list_info, name, true);
    if (b == nullptr && staged != nullptr) b = find_block(staged, name, false);
    if (b == nullptr) b = find_block(&block_list_info, name, false);
    return b;
}

const BLOCK *block_of(DXF_READ *st, const char *name) {
    if (st == nullptr) return block_search(nullptr, name);
    auto it = st->block_cache.find(name);
    // A cached null is an answer too: a name that was not found is not searched again until
    // blocks_read adds a block and empties the cache.
    if (it != st->block_cache.end()) return it->second;
    const BLOCK *b = block_search(&st->blocks, name);
    st->block_cache.emplace(name, b);
    return b;
}

// Blocks referring to blocks, at most this deep (a cycle stops there).
constexpr int kNestMax = 16;

// Places the contents of one block into the three lists. count is shared with the nested calls, so
// the limit applies to the whole tree of references and, during a read, to the file. A result of 0
// means that the limit was hit; what has been placed by then stays in the lists.
int explode(DXF_READ *staged, const LAYER *layers, long *count, INSERT *ins, LIST_INFO *cad,
            LIST_INFO *dimension, LIST_INFO *polyline, double dx, double dy, int depth = 0) {
    const BLOCK *b = block_of(staged, ins->name);
    // An unknown block costs only this one reference; the result 1 lets the read go on.
    if (b == nullptr) {
        diag_printf("DXF_read : split_insert() : BLOCK NAME UNKNOWN [%s]\n", ins->name);
        return 1;
    }
    // The shift of the whole read is added to the insertion point, so scale and angle also act
    // about the shifted point.
    Place pl{ins->x + dx, ins->y + dy, ins->angle, ins->scale_x, ins->scale_y};
    // Counts first and then compares: with a limit of 3, three entities are placed and the fourth
    // request returns 0.
    auto over = [&] { return ++*count > dxf_explode_max; };
    // c is a copy, so layer, colour and coordinates change for this placing and the block keeps
    // its own for the next one.
    auto put_cad = [&](CAD c) {
        take_insert_layer(layers, ins, &c.Layer, &c.Color, &c.Style);
        SELECT s{SEL_CAD, 0, 0, &c};
        pl.apply(&s);
        cad_list_add_last(&c, cad);
    };
    auto put_dimension = [&](DIMENSION d) {
        std::free(d.Stroke);
        d.Stroke = nullptr;
        d.StrokeNum = 0;
        d.Layer = ins->layer;
        SELECT s{SEL_DIMENSION, 0, 0, &d};
        pl.apply(&s);
        dimension_list_add_last(&d, dimension);
    };
    auto put_polyline = [&](POLYLINE q) {
        take_insert_layer(layers, ins, &q.layer, &q.color, &q.style);
        SELECT s{SEL_POLYLINE, 0, 0, &q};
        pl.apply(&s);
        polyline_list_add_last(&q, polyline);
    };
    for (const CAD_LIST *p = b->cad_list_info.head; p != nullptr; p = p->next) {
        if (over()) return 0;
        put_cad(*static_cast<const CAD *>(p->data));
    }
    for (const CAD_LIST *p = b->dimension_list_info.head; p != nullptr; p = p->next) {
        if (over()) return 0;
        put_dimension(*static_cast<const DIMENSION *>(p->data));
    }
    for (const CAD_LIST *p = b->polyline_list_info.head; p != nullptr; p = p->next) {
        if (over()) return 0;
        put_polyline(*static_cast<const POLYLINE *>(p->data));
    }
    // References to blocks defined after this one: placed in this block's
    // frame first.
    for (const CAD_LIST *p = b->insert_list_info.head; p != nullptr && depth < kNestMax; p = p->next) {
        if (over()) return 0;  // each placing counts, so cycles end
        INSERT inner = *static_cast<const INSERT *>(p->data);
        LIST_INFO c, d, q;
        // The inner block goes into lists of its own with no shift, which puts it in this block's
        // frame. The loops below then place the result like the block's own entities, so the inner
        // placing acts first and the outer one after it. These second placings are not counted
        // again.
        int r = explode(staged, layers, count, &inner, &c, &d, &q, 0, 0, depth + 1);
        for (const CAD_LIST *n = c.head; n != nullptr && r == 1; n = n->next)
            put_cad(*static_cast<const CAD *>(n->data));
        for (const CAD_LIST *n = d.head; n != nullptr && r == 1; n = n->next)
            put_dimension(*static_cast<const DIMENSION *>(n->data));
        for (const CAD_LIST *n = q.head; n != nullptr && r == 1; n = n->next)
            put_polyline(*static_cast<const POLYLINE *>(n->data));
        // Freed on both paths, before the result is looked at, so a hit limit does not leave the
        // temporary lists behind.
        cad_list_all_free(&c);
        dimension_list_all_free(&d);
        polyline_list_all_free(&q);
        if (r == 0) return 0;
    }
    return 1;
}

}  // namespace

// The ellipse list is not used, since blocks_read stores no ellipses in a block.
int split_insert(DXF_READ *st, INSERT *ins, LIST_INFO *cad, LIST_INFO *dimension,
                 LIST_INFO *polyline, LIST_INFO *, double dx, double dy) {
    int r = explode(st, st->layer, &st->exploded, ins, cad, dimension, polyline, dx, dy);
    // read_entity returns 0 for the end of the data as well; too_many tells the two apart and
    // selects the final message.
    if (r == 0) st->too_many = true;
    return r;
}

int split_insert(INSERT *ins, LIST_INFO *cad, LIST_INFO *dimension, LIST_INFO *polyline,
                 LIST_INFO *, double dx, double dy) {
    // The count starts anew with each call, and the layer colours come from the drawing's table
    // instead of a staged one.
    long count = 0;
    return explode(nullptr, Layer, &count, ins, cad, dimension, polyline, dx, dy);
}

// ---- one entity ----------------------------------------------------------------------

namespace {

enum Kind { K_POINT, K_LINE, K_LWPOLY, K_ARC, K_CIRCLE, K_TEXT, K_SOLID, K_SPLINE,
            K_POLYLINE, K_ELLIPSE, K_INSERT, K_DIMENSION, K_OTHER };

// Indexed by Kind, so it must keep the order of the enum; the empty last entry belongs to K_OTHER.
const char *const kKindName[] = {"POINT", "LINE", "LWPOLYLINE", "ARC", "CIRCLE", "TEXT",
                                 "SOLID", "SPLINE", "POLYLINE", "ELLIPSE", "INSERT",
                                 "DIMENSION", ""};

Kind kind_of(std::string_view v) {
    if (keyword(v, "POINT")) return K_POINT;
    // Must stand before LINE: LWPOLYLINE begins with L and contains LINE, so it would otherwise be
    // read as a line. POLYLINE and SPLINE are kept from that by their first letters.
    if (keyword(v, "LWPOLYLINE")) return K_LWPOLY;
    if (keyword(v, "LINE")) return K_LINE;
    if (keyword(v, "ARC")) return K_ARC;
    if (keyword(v, "CIRCLE")) return K_CIRCLE;
    if (keyword(v, "TEXT")) return K_TEXT;
    if (keyword(v, "SOLID")) return K_SOLID;
    if (keyword(v, "SPLINE")) return K_SPLINE;
    if (keyword(v, "POLYLINE")) return K_POLYLINE;
    if (keyword(v, "ELLIPSE")) return K_ELLIPSE;
    if (keyword(v, "INSERT")) return K_INSERT;
    if (keyword(v, "DIMENSION")) return K_DIMENSION;
    return K_OTHER;
}

struct Lists {
    LIST_INFO *cad, *dimension, *polyline, *ellipse;  // ellipse NULL: passed over
};

void shift(SELECT *s, double dx, double dy) {
    // Without a shift the coordinates stay exactly as they were read.
    if (dx != 0.0 || dy != 0.0) Parallel(s, dx, dy);
}

void dropped(DXF_READ *st, const char *kind) {
    // read_file reports the total of this counter once the file has been read to its end.
    ++st->bad_numbers;
    diag_printf("DXF_read : entitie_read() : %s with a number that is not finite dropped\n", kind);
}

// Reads the entity whose "0" pair is current and puts it on the lists; the
// next "0" pair is current afterwards. 1, or 0 when the data ended (or the
// explode limit was reached: st->too_many).
int read_entity(DXF_CURSOR *in, DXF_READ *st, Kind k, const Lists &to, double dx, double dy) {
    // Set by the readers when a number is not finite. Such an entity has been read to its end, so
    // it is dropped with r still 1 and the next one is read as usual.
    bool bad = false;
    int r = 1;
    switch (k) {
    case K_POINT:
    case K_LINE:
    case K_ARC:
    case K_CIRCLE: {
        CAD c;
        init_cad(&c);
        r = k == K_POINT ? DxfPointRead(in, st, &c, &bad)
            : k == K_LINE ? DxfLineRead(in, st, &c, &bad)
            : k == K_ARC  ? DxfArcRead(in, st, &c, &bad)
                          : DxfCircleRead(in, st, &c, &bad);
        // The data ended inside the entity. The incomplete record is not put on a list, and the
        // message after the switch names its kind.
        if (r == 0) break;
        if (bad) {
            dropped(st, kKindName[k]);
            break;
        }
        // The SELECT points at the local record, so the shift must come before the record is put
        // on the list.
        SELECT s{SEL_CAD, 0, 0, &c};
        shift(&s, dx, dy);
        cad_list_add_last(&c, to.cad);
        break;
    }
    case K_TEXT: {
        DIMENSION d;
        init_dimension(&d);
        r = DxfTextRead(in, st, &d, &bad);
        if (r == 0) break;
        if (bad) {
            dropped(st, kKindName[k]);
            break;
        }
        SELECT s{SEL_DIMENSION, 0, 0, &d};
        shift(&s, dx, dy);
        dimension_list_add_last(&d, to.dimension);
        break;
    }
    case K_SOLID:
    case K_SPLINE:
    case K_POLYLINE:
    case K_LWPOLY: {
        POLYLINE p;
        init_polyline(&p);
        r = k == K_SOLID    ? DxfSolidRead(in, st, &p, &bad)
            : k == K_SPLINE ? DxfSplineRead(in, st, &p, &bad)
            : k == K_LWPOLY ? DxfLwPolyLineRead(in, st, &p, &bad)
                            : DxfPolyLineRead(in, st, &p, &bad);
        if (r == 0) break;
        if (bad) {
            dropped(st, kKindName[k]);
            break;
        }
        // Fewer than two vertices draw no line. This is no read error: the entity is dropped, r
        // stays 1 and the read goes on.
        if (p.vertex_num < 2) {
            diag_printf("DXF_read : entitie_read() : %s with fewer than 2 vertices dropped\n",
                        kKindName[k]);
            break;
        }
        SELECT s{SEL_POLYLINE, 0, 0, &p};
        shift(&s, dx, dy);
        polyline_list_add_last(&p, to.polyline);
        break;
    }
    case K_ELLIPSE: {
        // Inside a block there is no list for ellipses; the pairs are still consumed so that the
        // cursor reaches the next entity.
        if (to.ellipse == nullptr) return DxfEtcRead(in);
        ELLIPSE e;
        init_ellipse(&e);
        r = DxfEllipseRead(in, st, &e, &bad);
        if (r == 0) break;
        if (bad) {
            dropped(st, kKindName[k]);
            break;
        }
        SELECT s{SEL_ELLIPSE, 0, 0, &e};
        shift(&s, dx, dy);
        ellipse_list_add_last(&e, to.ellipse);
        break;
    }
    case K_INSERT:
    case K_DIMENSION: {
        INSERT ins;
        init_insert(&ins);
        r = DxfInsertRead(in, st, &ins, &bad);
        if (r == 0) break;
        if (bad) {
            dropped(st, kKindName[k]);
            break;
        }
        // The shift goes into split_insert, which adds it to the insertion point, so shift is not
        // called here. A 0 means the explode limit and returns at once, past the read error
        // message below.
        if (split_insert(st, &ins, to.cad, to.dimension, to.polyline, to.ellipse, dx, dy) == 0)
            return 0;
        break;
    }
    case K_OTHER: return DxfEtcRead(in);
    }
    if (r == 0) diag_printf("    DXF_read : entitie_read() : %s read error\n", kKindName[k]);
    return r;
}

// Passes over pairs up to the "0" pair whose value contains key; 1, or 0
// when the data ends (or the "EOF" keyword comes first, left current: 2).
int skip_to(DXF_CURSOR *in, const char *key) {
    for (;;) {
        if (!in->next()) return 0;
        // Keywords are looked for in "0" pairs only, so a text or a name containing ENDSEC does
        // not end the search.
        if (in->code != 0) continue;
        if (contains(in->value, key)) return 1;
        if (contains(in->value, "EOF")) return 2;
    }
}

}  // namespace

// ---- sections ---------------------------------------------------------------------------

int header_section_read(DXF_CURSOR *in, DXF_READ *st) {
    // Groups 10 and 20 after $LIMMIN fill the first half, those after $LIMMAX the second. Limits
    // that are missing stay 0.
    double lim[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax
    bool bad = false;
    bool held = false;  // the current pair is still to be looked at
    for (;;) {
        if (!held && !in->next()) {
            diag_printf("  FILE Data Error (HEADER SECTION)\n");
            return 0;
        }
        held = false;
        if (in->code == 0) {
            if (contains(in->value, "ENDSEC")) break;
            // The "EOF" pair stays current and 2 goes up to read_file, which ends the read
            // successfully; the view below is then not set.
            if (contains(in->value, "EOF")) return 2;
            continue;
        }
        if (in->code != 9) continue;
        if (contains(in->value, "$ACADVER")) {
            // When the data ends here, the next pass calls next again, which fails again, and the
            // common error exit is taken.
            if (!in->next()) continue;
            std::string_view v = in->value;
            const char *only = _("Only R12(AC1009) and R13J(AC1012)");
            // These two versions bring a message and are then read like the others; only an
            // unknown version lets the user stop.
            if (contains(v, "AC1015")) {
                std::strcpy(st->version, "R15(AC1015)");
                hook_MsgBox("Dravik", _("DXF R15(AC1015) doesn't correspond."), only, "OK",
                            nullptr, nullptr);
            } else if (contains(v, "AC1006")) {
                hook_MsgBox("Dravik", _("DXF GXⅢ(AC1006) doesn't correspond."), only, "OK",
                            nullptr, nullptr);
                std::strcpy(st->version, "GXⅢ(AC1006)");
            } else if (contains(v, "AC1012")) {
                std::strcpy(st->version, "R13J(AC1012)");
            } else if (contains(v, "AC1009")) {
                std::strcpy(st->version, "R12J(AC1009)");
            } else {
                std::strcpy(st->version, "Unknown");
                // -1 differs from the 0 of a data error, so that read_file can leave out the error
                // box: the user has just decided this in a box.
                if (hook_MsgBox("Dravik", only, " ", "OK", "NO", nullptr) == 0) return -1;
            }
        } else if (contains(in->value, "$LIMMIN") || contains(in->value, "$LIMMAX")) {
            int at = contains(in->value, "$LIMMIN") ? 0 : 2;
            for (int k = 0; k < 2; ++k) {
                if (!in->next()) break;
                // A limit without its two values is followed directly by the next variable or by
                // ENDSEC. That pair is held back, so the outer loop looks at it instead of reading
                // past it.
                if (in->code == 0 || in->code == 9) {
                    held = true;
                    break;
                }
                // The group code chooses x or y; with another code the position does, the first
                // value being x and the second y.
                int slot = in->code == 20 ? 1 : in->code == 10 ? 0 : k;
                lim[at + slot] = real_of(in->value, &bad);
            }
        }
    }
    // The width must be above 0 because it is the divisor. Limits (0, 0) and (420, 297) give a
    // magnification of ScreenLength / 420 and the centre (210, 148.5). An unreadable limit leaves
    // the view alone.
    if (!bad && !(lim[0] == 0 && lim[1] == 0 && lim[2] == 0 && lim[3] == 0) && lim[2] > lim[0]) {
        st->view_set = true;
        st->mag = dravik_system.ScreenLength / (lim[2] - lim[0]);
        st->mag_x = (lim[0] + lim[2]) / 2;
        st->mag_y = (lim[1] + lim[3]) / 2;
    }
    return 1;
}

int classes_section_read(DXF_CURSOR *in, DXF_READ *) {
    // Nothing in this section is used. skip_to leaves ENDSEC current, and read_file goes on from
    // there.
    int r = skip_to(in, "ENDSEC");
    if (r == 0) diag_printf("  FILE Data Error (CLASSES SECTION)\n");
    return r;
}

int objects_section_read(DXF_CURSOR *in, DXF_READ *) {
    int r = skip_to(in, "ENDSEC");
    if (r == 0) diag_printf("  FILE Data Error (OBJECTS SECTION)\n");
    return r;
}

int table_read_layer(DXF_CURSOR *in, DXF_READ *st) {
    // The table's own pairs come before its first entry and are passed over here; the loop below
    // starts behind the "0" pair of that entry.
    int r = skip_to(in, "LAYER");
    if (r != 1) {
        if (r == 0) diag_printf("      FILE Data Error (LAYER TABLE)\n");
        return r;
    }
    // The first name raises the index to 0, so the file's layers overwrite the table from the
    // start. Numbers handed out before no longer hold, hence the cleared cache.
    st->layer_index = -1;
    st->layer_cache.clear();
    bool on = false;  // the current layer entry is being filled
    for (;;) {
        if (!in->next()) {
            diag_printf("      FILE Data Error (LAYER TABLE)\n");
            return 0;
        }
        if (in->code == 0) {
            if (contains(in->value, "ENDTAB")) break;
            if (contains(in->value, "EOF")) return 2;
            // Each "0" pair closes the entry before it, and until a name has taken a slot its
            // colour and style are ignored. Without this, an entry beyond the full table would
            // change the last layer.
            on = false;
            continue;
        }
        switch (in->code) {
        case 2:
            // The index stays at LAYER_NUM - 1. Names beyond it have no slot, so layer_of later
            // finds for them a layer whose name they contain, or 0. The flag keeps the message to
            // one for the file.
            if (st->layer_index >= LAYER_NUM - 1) {
                if (!st->layers_full)
                    diag_printf("DXF_read : table_read_layer() : more than %d layers, the rest "
                                "are put on layer 0\n",
                                LAYER_NUM);
                st->layers_full = true;
                on = false;
                break;
            }
            ++st->layer_index;
            copy_text(st->layer[st->layer_index].name, sizeof st->layer[0].name, in->value);
            on = true;
            break;
        case 62:
            if (on) {
                int n = color_number_of(in->value);
                LAYER &l = st->layer[st->layer_index];
                // A negative number means that the layer is switched off: -3 hides it and gives it
                // colour 3.
                if (n < 0) {
                    l.display = 0;
                    l.color = DxfColorCh(-n);
                } else {
                    l.display = 1;
                    l.color = DxfColorCh(n);
                    // Each visible layer with a colour takes over, so the last of them in the
                    // table becomes the current layer; hidden ones do not count.
                    st->now_layer = st->layer_index;
                }
            }
            break;
        case 6:
            if (on) {
                char name[DXF_VALUE_MAX + 1];
                copy_text(name, sizeof name, in->value);
                int s = DxfStyleCh(name);
                // A layer has nothing to inherit from, so BYBLOCK becomes the continuous style 1.
                st->layer[st->layer_index].style = s == -99 ? 1 : s;
            }
            break;
        default: break;
        }
    }
    st->layer_cache.clear();
    return 1;
}

int table_read(DXF_CURSOR *in, DXF_READ *st) {
    for (;;) {
        if (!in->next()) {
            diag_printf("    FILE Data Error (TABLE)\n");
            return 0;
        }
        if (in->code == 2) {
            // table_read_layer reads up to ENDTAB itself, so its result is final and the skip
            // below is for the other tables.
            if (contains(in->value, "LAYER")) return table_read_layer(in, st);
            break;
        }
        if (in->code == 0) {
            // A table that ends before a name was seen has nothing to read and counts as read.
            if (contains(in->value, "ENDTAB")) return 1;
            if (contains(in->value, "EOF")) return 2;
        }
    }
    int r = skip_to(in, "ENDTAB");
    if (r == 0) diag_printf("    FILE Data Error (TABLE)\n");
    return r;
}

int tables_section_read(DXF_CURSOR *in, DXF_READ *st) {
    for (;;) {
        if (!in->next()) {
            diag_printf("  FILE Data Error (TABLES SECTION)\n");
            return 0;
        }
        if (in->code != 0) continue;
        if (contains(in->value, "ENDSEC")) return 1;
        if (contains(in->value, "EOF")) return 2;
        if (contains(in->value, "ENDTAB")) continue;
        if (contains(in->value, "TABLE")) {
            // Returns 1 with ENDTAB current, so the next pass moves on to the next table or to
            // ENDSEC. A 2 is passed up at once, because reading on from "EOF" would turn a
            // finished file into a data error.
            int r = table_read(in, st);
            if (r == 0) {
                diag_printf("  FILE Data Error (TABLES SECTION)\n");
                return 0;
            }
            if (r == 2) return 2;
        }
    }
}

// Reads one block from its "0" pair up to the pairs after ENDBLK. The block is staged only at
// ENDBLK and only with a finite base point, so an incomplete one is not found by name. 1 leaves
// the next "0" pair current, 2 leaves "EOF".
int blocks_read(DXF_CURSOR *in, DXF_READ *st) {
    BLOCK b;
    init_block(&b);
    double bx = 0, by = 0;
    bool bad = false;
    int r = each_pair(in, [&] {
        switch (in->code) {
        case 2: copy_text(b.name, sizeof b.name, in->value); break;
        case 8: b.layer = st->layer_of(in->value); break;
        case 10: bx = real_of(in->value, &bad); break;
        case 20: by = real_of(in->value, &bad); break;
        default: break;
        }
    });
    // The null ellipse list tells read_entity that this target takes no ellipses.
    Lists to{&b.cad_list_info, &b.dimension_list_info, &b.polyline_list_info, nullptr};
    while (r == 1) {
        std::string_view v = in->value;
        if (!v.empty() && v[0] == 'E' && contains(v, "ENDBLK")) {
            // The pairs of ENDBLK are consumed first; r is kept, and the end of the data there
            // still makes the whole block fail.
            r = DxfEtcRead(in);
            // Moves the base point to the origin, which is what the placing of an insert relies
            // on: with base (10, 10) an entity at (12, 10) is stored at (2, 0).
            if (bx != 0.0 || by != 0.0) {
                for (CAD_LIST *p = b.cad_list_info.head; p != nullptr; p = p->next) {
                    SELECT s{SEL_CAD, 0, 0, p->data};
                    Parallel(&s, -bx, -by);
                }
                for (CAD_LIST *p = b.dimension_list_info.head; p != nullptr; p = p->next) {
                    SELECT s{SEL_DIMENSION, 0, 0, p->data};
                    Parallel(&s, -bx, -by);
                }
                for (CAD_LIST *p = b.polyline_list_info.head; p != nullptr; p = p->next) {
                    SELECT s{SEL_POLYLINE, 0, 0, p->data};
                    Parallel(&s, -bx, -by);
                }
                // For a nested reference it is enough to move its insertion point; the block it
                // names has its own origin.
                for (CAD_LIST *p = b.insert_list_info.head; p != nullptr; p = p->next) {
                    INSERT *i = static_cast<INSERT *>(p->data);
                    i->x -= bx;
                    i->y -= by;
                }
            }
            // Without a usable base point the block is left out, and references to it are reported
            // as unknown unless another block matches. The cache is emptied because it may hold a
            // miss, or a partial match, for this block's name.
            if (!bad) {
                block_list_add_last(&b, &st->blocks);
                st->block_cache.clear();
            }
            return r == 0 ? 0 : 1;
        }
        if (contains(v, "EOF")) {
            std::fputs(kBlockNoData, stderr);
            return 2;
        }
        Kind k = kind_of(v);
        // These kinds are passed over, so a block holds traces, texts, polylines and references.
        if (k == K_ELLIPSE || k == K_DIMENSION || k == K_OTHER) {
            r = DxfEtcRead(in);
            continue;
        }
        if (k == K_INSERT) {
            // A reference to a block not read yet is kept and placed when
            // this block is.
            INSERT ins;
            init_insert(&ins);
            bool bad_insert = false;
            r = DxfInsertRead(in, st, &ins, &bad_insert);
            // After the end of the data the loop condition sees r = 0 and the error exit below is
            // taken. With a bad number the reference alone is dropped and r is still 1.
            if (r == 0 || bad_insert) continue;
            // A block already known, from this file or from the drawing, is expanded into this one
            // at once. An unknown one is kept by name, and explode resolves it when this block is
            // placed, by which time the file may have defined it.
            if (block_of(st, ins.name) == nullptr) {
                insert_list_add_last(&ins, &b.insert_list_info);
            } else if (split_insert(st, &ins, to.cad, to.dimension, to.polyline, nullptr, 0, 0) == 0) {
                return 0;
            }
            continue;
        }
        r = read_entity(in, st, k, to, 0, 0);
        if (st->too_many) return 0;
    }
    std::fputs(kBlockNoData, stderr);
    return 0;
}

int blocks_section_read(DXF_CURSOR *in, DXF_READ *st) {
    // Steps over the "2" pair with the section's name, as the loop below looks at the current pair
    // before it reads another.
    if (!in->next()) {
        diag_printf("  FILE Data Error (BLOCKS SECTION)\n");
        return 0;
    }
    for (;;) {
        // Works on the current pair, unlike the loops that begin with next: blocks_read returns
        // with the next "0" pair already current, and a further next would lose the block that
        // starts there.
        if (in->code != 0) {
            if (!in->next()) break;
            continue;
        }
        std::string_view v = in->value;
        if (!v.empty() && v[0] == 'E' && contains(v, "ENDSEC")) return 1;
        if (contains(v, "EOF")) return 2;
        if (!v.empty() && v[0] == 'B' && contains(v, "BLOCK")) {
            int r = blocks_read(in, st);
            if (r == 0) {
                // The limit has its own message in read_file, so the data error is not reported as
                // well.
                if (st->too_many) return 0;
                break;
            }
            if (r == 2) return 2;
            continue;  // the pair after ENDBLK is current
        }
        if (!in->next()) break;
    }
    diag_printf("  FILE Data Error (BLOCKS SECTION)\n");
    return 0;
}

int entities_section_read(DXF_CURSOR *in, DXF_READ *st, double dx, double dy) {
    Lists to{&st->cad, &st->dimension, &st->polyline, &st->ellipse};
    // Passes over the section's name pair up to the first entity or ENDSEC, since read_entity
    // needs a "0" pair to be current.
    do {
        if (!in->next()) {
            diag_printf("  FILE Data Error (ENTITIES SECTION)\n");
            return 0;
        }
    } while (in->code != 0);
    for (;;) {
        // Each pass has a "0" pair current, either the first one or the one left by read_entity,
        // so there is no call of next in this loop.
        std::string_view v = in->value;
        if (contains(v, "ENDSEC") || contains(v, "ENDBLK")) return 1;
        // A section that ends at "EOF" without ENDSEC is reported, but the 2 lets read_file keep
        // the entities read so far.
        if (contains(v, "EOF")) {
            diag_printf("%s", kEntitiesNoData);
            return 2;
        }
        if (read_entity(in, st, kind_of(v), to, dx, dy) == 0) {
            // A hit explode limit is not a data error, so the message is held back for it.
            if (!st->too_many) diag_printf("  FILE Data Error (ENTITIES SECTION)\n");
            return 0;
        }
    }
}

// ---- the file ---------------------------------------------------------------------------

namespace {

// The file's bytes: mapped when it is a regular file, else read whole.
struct FileBytes {
    const char *data = nullptr;
    std::size_t size = 0;
    void *map = nullptr;
    std::string text;
    // Fills data and size, which point either into the mapping or into text. The object must
    // therefore stay in place while a cursor uses them, and copying it would leave data pointing
    // at the wrong string.
    bool open(const char *path) {
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat sb;
        // A length of 0 cannot be mapped, so an empty file takes the reading path and ends with
        // size 0.
        if (fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size > 0) {
            void *m = mmap(nullptr, static_cast<std::size_t>(sb.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                madvise(m, static_cast<std::size_t>(sb.st_size), MADV_SEQUENTIAL);
                // The mapping outlives the descriptor, so the descriptor can be closed at once;
                // map is set only here and tells the destructor to unmap.
                map = m;
                data = static_cast<const char *>(m);
                size = static_cast<std::size_t>(sb.st_size);
                ::close(fd);
                return true;
            }
        }
        // Also the way out when mmap fails on a regular file; nothing has been read yet, so the
        // loop starts at its first byte.
        char buf[1 << 16];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        // A read error is a failure even when some bytes arrived, because half a file must not be
        // parsed. The descriptor is closed by then.
        if (n < 0) return false;
        data = text.data();
        size = text.size();
        return true;
    }
    ~FileBytes() {
        if (map != nullptr) munmap(map, size);
    }
};

void error_box(const char *path, const char *error) {
    std::string line = with_path(_("It thinks that a file is broken. [%s]\n"), path);
    hook_MsgBox("Dravik ERROR", line.c_str(), error, "OK", nullptr, nullptr);
}

int read_file(const char *path, double dx, double dy, bool replace) {
    if (path == nullptr) return 0;
    // Declared before the cursor, whose values point into these bytes, so it is destroyed after
    // it.
    FileBytes file;
    if (!file.open(path)) {
        std::string text = with_path(_("The file could not be opened. [%s]\n"), path);
        diag_printf("%s", text.c_str());
        hook_MsgBox("Dravik ERROR", text.c_str(), " ", "OK", nullptr, nullptr);
        return 0;
    }
    DXF_CURSOR in(file.data, file.size);
    DXF_READ st;
    st.dx = dx;
    st.dy = dy;
    int sum = 0;
    const char *error = "FILE Data Error\n";
    bool refused = false;
    // Each pass looks for a "0" SECTION pair, takes the name from the pair after it and hands the
    // cursor to that section's reader. Only the "EOF" keyword leads to the commit: data that
    // simply ends falls out of the loop into the error part, and the destructor of st discards
    // what was staged.
    for (;;) {
        if (!in.next()) break;
        if (in.code != 0) continue;
        if (contains(in.value, "EOF")) goto eof;
        if (!contains(in.value, "SECTION")) continue;
        if (!in.next()) break;
        // A section without a name pair is not read, and the search for the next one goes on.
        if (in.code != 2) continue;
        int r = 1;
        std::string_view name = in.value;
        if (contains(name, "HEADER")) {
            hook_StatusMsg("Reading DXF       ■■□□□□□    [HEADER SECTION]");
            // 1 and 2 count as read, 0 is a data error and -1 the user's refusal. The sum grows
            // before r = 2 is acted on, so a section cut short by "EOF" still counts.
            r = header_section_read(&in, &st);
            if (r == -1) refused = true;
            if (r <= 0) {
                error = "HEADER ERROR\n";
                break;
            }
            // Header, tables, blocks and entities each have their own bit: a file with tables and
            // entities returns 2 + 8 = 10.
            sum += 1;
        } else if (contains(name, "CLASSES")) {
            hook_StatusMsg("Reading DXF       ■■□□□□□    [CLASSES SECTION]");
            r = classes_section_read(&in, &st);
            if (r == 0) {
                error = "CLASSES ERROR\n";
                break;
            }
        } else if (contains(name, "TABLES")) {
            hook_StatusMsg("Reading DXF       ■■■□□□□    [TABLES SECTION]");
            r = tables_section_read(&in, &st);
            if (r == 0) {
                error = "TABLES ERROR\n";
                break;
            }
            sum += 2;
        } else if (contains(name, "BLOCKS")) {
            hook_StatusMsg("Reading DXF       ■■■■□□□    [BLOCKS SECTION]");
            r = blocks_section_read(&in, &st);
            if (r == 0) {
                error = "BLOCKS ERROR\n";
                break;
            }
            sum += 4;
        } else if (contains(name, "ENTITIES")) {
            hook_StatusMsg("Reading DXF       ■■■■■□□    [ENTITIES SECTION]");
            r = entities_section_read(&in, &st, dx, dy);
            if (r == 0) {
                error = "ENTITIES ERROR\n";
                break;
            }
            sum += 8;
        } else if (contains(name, "OBJECTS")) {
            hook_StatusMsg("Reading DXF       ■■■■■□□    [OBJECTS SECTION]");
            r = objects_section_read(&in, &st);
            if (r == 0) {
                error = "OBJECTS ERROR\n";
                break;
            }
        } else {
            // A section with another name is passed over and adds nothing to the sum; error keeps
            // its general text.
            r = skip_to(&in, "ENDSEC");
            if (r == 0) break;
        }
        if (r == 2) goto eof;
    }
    // Replaces the section's message, since the section reader returns the same 0 for a hit limit
    // and for a data error.
    if (st.too_many) {
        error = "DXF_read : split_insert() : too many entities from block references\n";
    }
    diag_printf("%s", error);
    hook_StatusMsg("Reading DXF       □□□□□□□  [ = ERROR = ]");
    // Someone who has just refused the version does not need a second box.
    if (!refused) error_box(path, error);
    return 0;

eof:
    hook_StatusMsg("Reading DXF       ■■■■■■□    [EOF SECTION]");
    // CLASSES and OBJECTS add nothing, so a file with only those is treated as broken and the
    // drawing stays unchanged.
    if (sum == 0) {  // no section read: nothing to put in place
        diag_printf("%s", error);
        hook_StatusMsg("Reading DXF       □□□□□□□  [ = ERROR = ]");
        error_box(path, error);
        return 0;
    }
    if (st.bad_numbers > 0)
        diag_printf("DXF_read : %ld entities with a number that is not finite dropped\n",
                    st.bad_numbers);
    // The only place where the read touches the drawing; the error paths above return before it.
    st.commit(replace);
    hook_StatusMsg("Reading Font File ■■■■■■■");
    return sum;
}

}  // namespace

int DxfFileOpen(const char *path, double dx, double dy) {
    // The file's entities join those already in the drawing, and the layer table is still replaced
    // by the staged one.
    return read_file(path, dx, dy, false);
}

int DxfFileOpenReplace(const char *path) {
    // The old lists are freed inside commit, so the drawing survives when the new file turns out
    // to be unreadable.
    return read_file(path, 0, 0, true);
}
