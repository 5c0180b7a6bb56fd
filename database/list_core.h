// Linking of CAD_LIST nodes under a LIST_INFO head, shared by every list
// family, with the lookup table kept beside a long list. Internal to the
// database folder.
#pragma once

#include "database/cad.h"

namespace list_core {

// Pushes node at the head / appends it at the tail.
void push_head(LIST_INFO *list, CAD_LIST *node);
void append(LIST_INFO *list, CAD_LIST *node);
// Unlinks node from list; false (nothing changed) when it is not on it.
bool unlink(LIST_INFO *list, CAD_LIST *node);
// First node whose data is `data`, or NULL.
CAD_LIST *find_data(LIST_INFO *list, const void *data);
// Releases the list's lookup table if it owns one; the nodes stay.
void drop_index(LIST_INFO *list);
// Whether the list currently keeps a lookup table (for tests and benchmarks).
bool has_index(const LIST_INFO *list);
// A walk of at least `steps` nodes builds a table (default 64). Tests raise it
// to compare results with and without tables.
void set_index_walk(int steps);

}  // namespace list_core
