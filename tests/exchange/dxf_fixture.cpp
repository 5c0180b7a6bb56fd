#include "dxf_fixture.h"

#include <cstdio>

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
std::vector<std::pair<double, double>> vertices(const POLYLINE *p) {
    std::vector<std::pair<double, double>> v;
    for (CAD_LIST *n = p->vertex_list_info.head; n != nullptr; n = n->next) {
        const VERTEX *x = static_cast<const VERTEX *>(n->data);
        v.push_back({x->x, x->y});
    }
    return v;
}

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
