// Hierarchical grid over the point/line/arc/circle list: each record's box
// goes to the level whose cell is at least as large as the box, in the cell
// of the box's centre.
#include "editor/interaction/pick_index.h"

#include <algorithm>
#include <cmath>

#include "database/lists.h"

// Read by build() when the index is made, so a switch between AUTO and ALWAYS shows only after the
// next change of the drawing or a pick_index_drop(). NEVER stops queries at once.
int pick_index_mode = PICK_INDEX_AUTO;

namespace {

const int LEVELS = 48;
const int CELLS_PER_LEVEL_QUERY = 64;  // more cells: the level is read whole

struct Item {
    int level;
    long long ix, iy;
    int pos;
    CAD_LIST *node;
    double x0, y0, x1, y1;  // box with room for rounding
};

// Sorting by level, then ix, then iy puts one column of cells in one unbroken run, which
// pick_index_query relies on. Items of the same cell stay in no set order; the query sorts by pos
// at its end.
bool item_less(const Item &a, const Item &b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.ix != b.ix) return a.ix < b.ix;
    return a.iy < b.iy;
}

struct Index {
    unsigned long stamp = 0;
    const CAD_LIST *head = nullptr;
    bool checked = false;  // stamp and head say whether the fields below hold
    bool used = false;     // false: the list is short, walk it
    double base = 1;
    std::vector<Item> items;  // sorted by level, cell
    // The items of level l are those from level_begin[l] up to, not including, level_begin[l + 1];
    // the extra last entry closes the top level.
    int level_begin[LEVELS + 1] = {};
    std::vector<Item> always;  // boxes that are not finite or too far out
    std::vector<std::pair<const CAD_LIST *, int>> positions;  // by node address
};

Index ix;

bool finite4(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Box of a record as the hit tests and the snap points can reach it; false
// for codes that nothing picks.
bool box_of(const CAD *c, double *x0, double *y0, double *x1, double *y1) {
    double s = 0;
    switch (c->Code) {
        case CAD_POINT:
            *x0 = *x1 = c->SX;
            *y0 = *y1 = c->SY;
            s = std::fabs(c->SX) + std::fabs(c->SY);
            break;
        case CAD_LINE:
            *x0 = std::min(c->SX, c->EX);
            *x1 = std::max(c->SX, c->EX);
            *y0 = std::min(c->SY, c->EY);
            *y1 = std::max(c->SY, c->EY);
            s = std::fabs(c->SX) + std::fabs(c->SY) + std::fabs(c->EX) + std::fabs(c->EY);
            break;
        case CAD_ARC:
        case CAD_CIRCLE: {
            // The absolute value keeps x0 <= x1 and y0 <= y1 for a negative radius.
            const double r = std::fabs(c->R);
            *x0 = c->CX - r;
            *x1 = c->CX + r;
            *y0 = c->CY - r;
            *y1 = c->CY + r;
            s = std::fabs(c->CX) + std::fabs(c->CY) + r;
            if (c->Code == CAD_ARC) {
                // The end points as stored, should they lie off the circle.
                *x0 = std::min({*x0, c->SX, c->EX});
                *x1 = std::max({*x1, c->SX, c->EX});
                *y0 = std::min({*y0, c->SY, c->EY});
                *y1 = std::max({*y1, c->SY, c->EY});
                s += std::fabs(c->SX) + std::fabs(c->SY) + std::fabs(c->EX) + std::fabs(c->EY);
            }
            break;
        }
        default:
            return false;
    }
    // The room grows with the coordinates, as rounding errors do. A line from (1000, 0) to (1000,
    // 500) has s = 2500 and gets about 0.0025 on each side.
    const double room = 1e-6 * (1 + s);
    *x0 -= room;
    *y0 -= room;
    *x1 += room;
    *y1 += room;
    return true;
}

void build() {
    ix.items.clear();
    ix.always.clear();
    ix.positions.clear();
    ix.used = false;
    // Stamp and head are noted before the early returns, so a list found too short is not counted
    // again until the drawing changes.
    ix.checked = true;
    ix.stamp = drawing_change_count;
    ix.head = cad_list_info.head;
    if (pick_index_mode == PICK_INDEX_NEVER) return;
    int n = 0;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) n++;
    if (pick_index_mode == PICK_INDEX_AUTO && n < PICK_INDEX_MIN) return;

    std::vector<Item> all;
    all.reserve(n);
    double wx0 = INFINITY, wy0 = INFINITY, wx1 = -INFINITY, wy1 = -INFINITY;
    int pos = 0;
    ix.positions.reserve(n);
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next, pos++) {
        // Every node is entered here, also one without a record or with a code that nothing picks,
        // so that pick_index_position knows the whole list.
        ix.positions.push_back({p, pos});
        const CAD *c = static_cast<const CAD *>(p->data);
        Item it{};
        it.pos = pos;
        it.node = p;
        if (c == nullptr || !box_of(c, &it.x0, &it.y0, &it.x1, &it.y1)) continue;
        if (!finite4(it.x0, it.y0, it.x1, it.y1)) {
            ix.always.push_back(it);
            continue;
        }
        wx0 = std::min(wx0, it.x0);
        wy0 = std::min(wy0, it.y0);
        wx1 = std::max(wx1, it.x1);
        wy1 = std::max(wy1, it.y1);
        all.push_back(it);
    }
    std::sort(ix.positions.begin(), ix.positions.end());
    // Level 0 cells: the drawing's extent over the square root of its size.
    double extent = std::max(wx1 - wx0, wy1 - wy0);
    // With 40000 boxes over an extent of 1000 the base is 1000 / 200 = 5. The negated comparison
    // also catches NaN and the negative infinity left when there are no boxes.
    double base = all.empty() || !(extent > 0) || !std::isfinite(extent)
                      ? 1
                      : extent / std::sqrt(static_cast<double>(all.size()));
    if (!(base > 0) || !std::isfinite(base)) base = 1;
    ix.base = base;
    ix.items.reserve(all.size());
    for (Item &it : all) {
        const double e = std::max(it.x1 - it.x0, it.y1 - it.y0);
        int level = 0;
        double cell = base;
        // The cell doubles until the box fits: with base 5 a box 12 wide goes through 5 and 10 to
        // 20, level 2.
        while (cell < e && level < LEVELS - 1) {
            cell *= 2;
            level++;
        }
        const double qx = std::floor(((it.x0 + it.x1) / 2) / cell);
        const double qy = std::floor(((it.y0 + it.y1) / 2) / cell);
        // A box too large for the top level, or a cell number beyond 1e15, cannot be filed. The
        // limit also keeps the casts to long long below within range.
        if (!(cell >= e) || !(std::fabs(qx) < 1e15) || !(std::fabs(qy) < 1e15)) {
            ix.always.push_back(it);
            continue;
        }
        it.level = level;
        it.ix = static_cast<long long>(qx);
        it.iy = static_cast<long long>(qy);
        ix.items.push_back(it);
    }
    std::sort(ix.items.begin(), ix.items.end(), item_less);
    // One pass over the sorted items sets all the bounds; an empty level gets the same begin as
    // the level after it.
    for (int l = 0, k = 0; l <= LEVELS; l++) {
        while (k < static_cast<int>(ix.items.size()) && ix.items[k].level < l) k++;
        ix.level_begin[l] = k;
    }
    ix.used = true;
}

bool ready() {
    if (!ix.checked || ix.stamp != drawing_change_count || ix.head != cad_list_info.head) build();
    return ix.used;
}

bool near_box(const Item &it, double x, double y, double r) {
    return it.x0 - r <= x && x <= it.x1 + r && it.y0 - r <= y && y <= it.y1 + r;
}

}  // namespace

bool pick_index_query(double x, double y, double r, std::vector<PickCandidate> *out) {
    out->clear();
    if (pick_index_mode == PICK_INDEX_NEVER) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r) || r < 0) return false;
    if (!ready()) return false;
    // Room for the rounding of the hit tests' own box checks.
    r = r * (1 + 1e-6);
    // These have no usable cell and go out untested, which the caller's own hit test allows for.
    for (const Item &it : ix.always) out->push_back({it.node, it.pos});
    double cell = ix.base;
    for (int l = 0; l < LEVELS; l++, cell *= 2) {
        const int b = ix.level_begin[l], e = ix.level_begin[l + 1];
        if (b == e) continue;
        // A box is at most one cell wide, so the centre of one that touches the search square lies
        // at most half a cell outside it. With cell 20, x = 100 and r = 2 the columns run from
        // floor(88 / 20) = 4 to floor(112 / 20) = 5.
        const double fx0 = std::floor((x - r - cell / 2) / cell);
        const double fx1 = std::floor((x + r + cell / 2) / cell);
        const double fy0 = std::floor((y - r - cell / 2) / cell);
        const double fy1 = std::floor((y + r + cell / 2) / cell);
        // Counted in doubles, so that a huge range fails the limit instead of overflowing an
        // integer.
        const double cells = (fx1 - fx0 + 1) * (fy1 - fy0 + 1);
        if (!(cells <= CELLS_PER_LEVEL_QUERY) || !(std::fabs(fx0) < 1e15) ||
            !(std::fabs(fx1) < 1e15) || !(std::fabs(fy0) < 1e15) || !(std::fabs(fy1) < 1e15)) {
            for (int k = b; k < e; k++)
                if (near_box(ix.items[k], x, y, r)) out->push_back({ix.items[k].node, ix.items[k].pos});
            continue;
        }
        const long long qy0 = static_cast<long long>(fy0), qy1 = static_cast<long long>(fy1);
        for (long long qx = static_cast<long long>(fx0); qx <= static_cast<long long>(fx1); qx++) {
            Item key{};
            key.level = l;
            key.ix = qx;
            key.iy = qy0;
            // Jumps to the first item of column qx at or above row qy0; the loop then reads on
            // until the column or the row range ends.
            auto it = std::lower_bound(ix.items.begin() + b, ix.items.begin() + e, key, item_less);
            for (; it != ix.items.begin() + e && it->ix == qx && it->iy <= qy1; ++it)
                if (near_box(*it, x, y, r)) out->push_back({it->node, it->pos});
        }
    }
    // The hits come level by level and cell by cell, so list order has to be restored. No node
    // appears twice, since each is filed once.
    std::sort(out->begin(), out->end(),
              [](const PickCandidate &a, const PickCandidate &b) { return a.pos < b.pos; });
    return true;
}

int pick_index_position(const CAD_LIST *node) {
    if (node == nullptr || !ready()) return -1;
    // The -1 sorts before any stored position, so the search lands on the node's own pair when
    // there is one.
    auto it = std::lower_bound(ix.positions.begin(), ix.positions.end(),
                               std::pair<const CAD_LIST *, int>{node, -1});
    if (it == ix.positions.end() || it->first != node) return -1;
    return it->second;
}

void pick_index_drop() {
    ix = Index();
}
