/*
 * Builds DXF input as text and fills the drawing with sample entities for the writer. For reading,
 * a test lists pairs of group code and value, and dxf_file() wraps them in the sections; cads(),
 * dimensions(), polylines() and ellipses() then give back what the lists hold. For writing,
 * one_of_each() adds the samples to the global lists and saved() returns the text of the file
 * written. The helpers don't clear the lists, so a caller starts from an empty drawing if it needs
 * one.
 */
#include "dxf_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "database/diag.h"
#include "exchange/dxf.h"

// Each pair becomes two lines, the code padded to three places: {0, "SECTION"} gives "  0", then
// "SECTION".
std::string dxf_text(const Pairs &pairs) {
    std::string s;
    char code[16];
    for (const auto &p : pairs) {
        std::snprintf(code, sizeof code, "%3d\n", p.first);
        s += code;
        s += p.second;
        s += '\n';
    }
    return s;
}

// Empty tables or blocks leave their section out, while ENTITIES is written even when empty.
std::string dxf_file(const Pairs &entities, const Pairs &tables, const Pairs &blocks,
                     const char *version) {
    Pairs all{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {0, "ENDSEC"}};
    if (!tables.empty()) {
        all.push_back({0, "SECTION"});
        all.push_back({2, "TABLES"});
        all.insert(all.end(), tables.begin(), tables.end());
        all.push_back({0, "ENDSEC"});
    }
    if (!blocks.empty()) {
        all.push_back({0, "SECTION"});
        all.push_back({2, "BLOCKS"});
        all.insert(all.end(), blocks.begin(), blocks.end());
        all.push_back({0, "ENDSEC"});
    }
    all.push_back({0, "SECTION"});
    all.push_back({2, "ENTITIES"});
    all.insert(all.end(), entities.begin(), entities.end());
    all.push_back({0, "ENDSEC"});
    all.push_back({0, "EOF"});
    return dxf_text(all);
}

namespace {
// Inserting at the front turns the order round: a list of a, b, c comes back as c, b, a. The
// pointers lead into the list itself and last only as long as its records.
template <class T>
std::vector<const T *> reversed(const LIST_INFO &list) {
    std::vector<const T *> v;
    for (CAD_LIST *p = list.head; p != nullptr; p = p->next) v.insert(v.begin(), static_cast<const T *>(p->data));
    return v;
}
}  // namespace

std::vector<CAD> cads() {
    std::vector<CAD> v;
    for (const CAD *c : reversed<CAD>(cad_list_info)) v.push_back(*c);
    return v;
}
std::vector<const DIMENSION *> dimensions() {
    return reversed<DIMENSION>(dimension_list_info);
}
std::vector<const POLYLINE *> polylines() {
    return reversed<POLYLINE>(polyline_list_info);
}
std::vector<ELLIPSE> ellipses() {
    std::vector<ELLIPSE> v;
    for (const ELLIPSE *e : reversed<ELLIPSE>(ellipse_list_info)) v.push_back(*e);
    return v;
}
// Unlike the entity helpers this keeps the list order, so the points come in the direction of the
// line.
std::vector<std::pair<double, double>> vertices(const POLYLINE *p) {
    std::vector<std::pair<double, double>> v;
    for (CAD_LIST *n = p->vertex_list_info.head; n != nullptr; n = n->next) {
        const VERTEX *x = static_cast<const VERTEX *>(n->data);
        v.push_back({x->x, x->y});
    }
    return v;
}

// The second value of a layer goes out as group 62, its colour number; in DXF a negative one marks
// the layer as off.
Pairs layer_table(const std::vector<std::pair<std::string, int>> &layers) {
    Pairs t{{0, "TABLE"}, {2, "LAYER"}, {70, std::to_string(layers.size())}};
    for (const auto &l : layers) {
        t.push_back({0, "LAYER"});
        t.push_back({2, l.first});
        t.push_back({70, "0"});
        t.push_back({62, std::to_string(l.second)});
        t.push_back({6, "CONTINUOUS"});
    }
    t.push_back({0, "ENDTAB"});
    return t;
}

namespace {
void add_poly(int code, int flags, std::initializer_list<std::pair<double, double>> pts, int layer = 1) {
    POLYLINE p;
    init_polyline(&p);
    p.code = code;
    p.flags = flags;
    p.layer = layer;
    p.color = 0x00FF00;
    p.style = 2;
    for (auto v : pts) {
        VERTEX x;
        init_vertex(&x);
        x.x = v.first;
        x.y = v.second;
        vertex_list_add_last(&x, &p.vertex_list_info);
        // Counted by hand along with the list, so that vertex_num matches the vertices when the
        // record is added.
        ++p.vertex_num;
    }
    polyline_list_add_last(&p, &polyline_list_info);
}
// The centre (10, 20) and the axis (4, 3), of length 5, are fixed; callers vary the code, K and
// the angles.
void add_ellipse(int code, double k, double sa, double ea) {
    ELLIPSE e;
    init_ellipse(&e);
    e.Code = code;
    e.Layer = 1;
    e.Color = 0x0000FF;
    e.Style = 1;
    e.CX = 10;
    e.CY = 20;
    e.DX = 4;
    e.DY = 3;
    e.K = k;
    e.SA = sa;
    e.EA = ea;
    ellipse_list_add_last(&e, &ellipse_list_info);
}
}  // namespace

// Covers the kinds of entity with varied layers, styles and colours, then changes some layer
// settings. The order of the calls is the order in the lists, which a test of the written file may
// lean on.
void one_of_each() {
    auto add = [](const CAD &c) { cad_list_add_last(&c, &cad_list_info); };
    add(make_cad(1, CAD_POINT, 1, 0xFFFFFF, 1.5, -2.25, 0, 0, 0, 0, 0));
    add(make_cad(1, CAD_LINE, 1, 0xFF0000, 0, 0, 10, 5, 0, 0, 0));
    add(make_cad(1, CAD_LINE, 2, 0x00FF00, 0, 1, 10, 1, 0, 0, 0));
    add(make_cad(2, CAD_LINE, 3, 0x123456, 0, 2, 10, 2, 0, 0, 0));
    add(make_cad(2, CAD_LINE, 4, 0x000000, 0, 3, 10, 3, 0, 0, 0));
    // On layer 5, whose display is switched off below, so the drawing also holds an entity on a
    // hidden layer.
    add(make_cad(5, CAD_LINE, 1, 0xFFFFFF, 0, 4, 10, 4, 0, 0, 0));
    add(make_cad(1, CAD_ARC, 1, 0xFFFF00, 1, 0, 0, 1, 0, 0, 1));
    add(make_cad(1, CAD_CIRCLE, 1, 0x0000FF, 0, 0, 0, 0, 3, 4, 2.5));
    add_poly(POLYLINE_BROKEN_LINE, 1, {{0, 0}, {4, 0}, {4, 4}});
    add_poly(POLYLINE_SPLINE, 0, {{0, 0}, {1, 2}, {3, 1}, {5, 4}});
    add_poly(POLYLINE_BSPLINE, 0, {{0, 0}, {2, 2}, {4, 0}, {6, 2}});
    add_ellipse(0, 0.5, 0, 360);
    add_ellipse(1, 0.5, 30, 200);
    // The same arc with K above 1, followed by a full ellipse with K 0 as the edge case.
    add_ellipse(1, 2, 30, 200);
    add_ellipse(0, 0, 0, 360);
    DIMENSION d;
    init_dimension(&d);
    d.Layer = 1;
    d.DrawType = DIM_SIZE_DRAWING;
    std::strcpy(d.Text, "100.5");
    d.SearchPointX = 5;
    d.SearchPointY = 6;
    d.FontHeight = 3.5f;
    d.Angle = 15;
    d.StartPoint = 11;
    const int defins[] = {0, 1, 2, 4, 10, 11, 20, 21, 30, 31, 60, 61, 70, 80};
    // The count is taken from the table, 14 here, so a new defin value needs no other change.
    d.index = static_cast<int>(sizeof defins / sizeof defins[0]);
    // Zeroed memory, so the centre and radius of the straight entries are 0 without being set.
    d.AssistLine = static_cast<ASSISTLINE *>(std::calloc(static_cast<size_t>(d.index), sizeof(ASSISTLINE)));
    for (int i = 0; i < d.index; ++i) {
        ASSISTLINE &a = d.AssistLine[i];
        a.defin = defins[i];
        a.sx = 0;
        // Each entry gets its own height, from 10 to 23, which tells them apart in the output.
        a.sy = 10 + i;
        a.ex = 20;
        a.ey = 10 + i;
        // These four values get a quarter arc of radius 10 about the origin, from (10, 0) to (0,
        // 10), in place of the straight line set above.
        if (a.defin == 2 || a.defin == 4 || a.defin == 60 || a.defin == 61) {
            a.cx = 0;
            a.cy = 0;
            a.r = 10;
            a.sx = 10;
            a.sy = 0;
            a.ex = 0;
            a.ey = 10;
        }
    }
    dimension_list_add_last(&d, &dimension_list_info);
    // A second dimension with text and no assist lines added here, beside the full one.
    DIMENSION t;
    init_dimension(&t);
    t.Layer = 2;
    std::strcpy(t.Text, "plain");
    t.SearchPointX = -1;
    t.SearchPointY = -2;
    t.FontHeight = 2;
    dimension_list_add_last(&t, &dimension_list_info);
    Layer[5].display = 0;
    Layer[5].color = 0xFFFFFF;
    std::strcpy(Layer[7].name, "TITLE");
    Layer[7].color = 0xC0C0C0;
    NowLayer = 1;
}

// Returns the file's text if DxfFileSave answers 1, else an empty string. The diagnostic capture
// is ended before the result is looked at, so a failed save doesn't leave it running.
std::string saved(const std::string &path) {
    diag_capture_begin();
    int r = DxfFileSave(path.c_str());
    diag_capture_end();
    return r == 1 ? read_text(path) : std::string();
}
