// (names ours) A spatial index of the point/line/arc/circle list for the
// picking: made on demand for a long list, dropped by every change of the
// drawing (drawing_change_count), layers and selection tested by the caller.
// A query gives the nodes that can lie within r of a position, with their
// list positions, so that a search over them finds the same node, in the
// same order, as a walk of the whole list.
#pragma once

#include <vector>

#include "database/cad.h"

enum {
    PICK_INDEX_AUTO = 0,    // for lists of PICK_INDEX_MIN nodes or more
    PICK_INDEX_NEVER = 1,   // always walk the list
    PICK_INDEX_ALWAYS = 2,  // whatever the list's length (tests)
};
extern int pick_index_mode;
constexpr int PICK_INDEX_MIN = 20000;

struct PickCandidate {
    CAD_LIST *node;
    int pos;  // 0-based position in cad_list_info
};

// The candidates near (x, y) for a tolerance r into *out, in list order: a
// superset of the nodes whose point, line, arc or circle (with its end
// points) lies within r of the position. false when no index is used (a
// short list, or a position or r that is not finite): walk the list then.
bool pick_index_query(double x, double y, double r, std::vector<PickCandidate> *out);
// 0-based position of a node of the list, -1 when the index does not know it
// (or is not in use).
int pick_index_position(const CAD_LIST *node);
// Forgets the index (it is made again on demand).
void pick_index_drop();
