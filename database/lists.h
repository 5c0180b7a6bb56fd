// Entity list families: one family of list functions per record kind, all
// on singly linked CAD_LIST nodes under a LIST_INFO head.
//
// Storage: an add copies the caller's record into new storage made with
// `new` (records have value semantics, so a DIMENSION, POLYLINE or BLOCK
// copies its arrays and inner lists); the list owns that copy and releases it
// with `delete` in its free members. The r_*_add_first members take the
// caller's record itself, which must have been made with `new`. Nodes are
// made with `new CAD_LIST` and released with `delete`.
//
// Each list may keep a lookup table beside it (LIST_INFO::index) so that an
// identity search or an unlink does not walk the list; it is built when a
// walk gets long and dropped when the list becomes empty. Node order and
// results are those of the plain walk: a hit is used only while the node is
// linked where the table says, and a miss is confirmed by a walk. A
// LIST_INFO copied by assignment never shares the table (the copy builds its
// own); hand a list over by copying records, not heads.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include "database/cad.h"

// (name ours) Forgets the list's lookup table. Code that relinks nodes by
// hand instead of through the members below calls it afterwards.
void list_index_drop(LIST_INFO *list);

// ---- the drawing's lists -------------------------------------------------

extern LIST_INFO cad_list_info;
extern LIST_INFO dimension_list_info;
extern LIST_INFO polyline_list_info;
extern LIST_INFO ellipse_list_info;
extern LIST_INFO insert_list_info;
extern LIST_INFO block_list_info;
extern LIST_INFO cam_list_info;
extern LIST_INFO select_list_info;

// Node made by the last add (and by *_list_edit) of each kind.
extern CAD_LIST *p_cad_list;
extern CAD_LIST *p_dimension_list;
extern CAD_LIST *p_polyline_list;
extern CAD_LIST *p_ellipse_list;
extern CAD_LIST *p_insert_list;
extern CAD_LIST *p_block_list;
extern CAD_LIST *p_cam_list;
extern CAD_LIST *p_select_list;
extern CAD_LIST *p_vertex_list;

// Search cursors of the picking: a node of the kind's list or NULL. Every
// member that removes a node of that kind clears the cursor pointing at it.
extern CAD_LIST *StartData;          // CAD
extern CAD_LIST *PolyLineStartData;  // POLYLINE
extern CAD_LIST *EllipseStartData;   // ELLIPSE

// (name ours) Counts the changes of every list but the selection and of the
// records on them: each add, unlink, free, edit and journal exchange counts.
// Indexes kept beside the lists (the picking's) compare it to know that they
// are stale. Code that changes a record on a list in place, other than
// through the members below, calls drawing_changed().
extern unsigned long drawing_change_count;
inline void drawing_changed() {
    ++drawing_change_count;
}

// Undo type: kind digit times ten plus the operation.
enum {
    UNDO_CREATED = 1,
    UNDO_DELETED = 2,
    UNDO_EDITED = 3,
};

// Bulk add (name ours), in each drawing family: kind_list_add_first_all(src,
// list) takes over every node of src, which ends empty, and leaves list and
// p_kind_list as adding src's records one by one, from src's head to its
// tail, with kind_list_add_first would: they stand reversed before list's old
// nodes. A reader collects its records in file order on a list of its own and
// hands them over at once. Returns 1.

// ---- CAD ---------------------------------------------------------------
// Messages (standard output) for a node that is not on the list:
//   delete, delete_Undo: "List_cad : cad_list_delete() : There is not data of
//   structure data CAD.\n"; free: the same with cad_list_free().

CAD_LIST *r_cad_list_add_first(CAD *rec, LIST_INFO *list);
CAD_LIST *cad_list_add_first(const CAD *rec, LIST_INFO *list);
CAD_LIST *cad_list_add_first_with_undo(const CAD *rec, LIST_INFO *list);  // journals 11
int cad_list_add_first_all(LIST_INFO *src, LIST_INFO *list);
CAD_LIST *cad_list_add_last(const CAD *rec, LIST_INFO *list);
CAD_LIST *cad_list_add_last_with_undo(const CAD *rec, LIST_INFO *list);  // journals 11
int cad_list_delete(CAD_LIST *node, LIST_INFO *list);                    // keeps the record: 1 or 0
int cad_list_delete_Undo(CAD_LIST *node, LIST_INFO *list);               // journals 12: 1 or 0
// Overwrites node's record with rec; returns a new off-list node holding the
// previous contents (next = node), owned by the caller.
CAD_LIST *cad_list_edit(CAD_LIST *node, const CAD *rec);
CAD_LIST *cad_list_edit_with_undo(CAD_LIST *node, const CAD *rec);  // journals 13; returns node
int cad_list_num(LIST_INFO *list);
CAD_LIST *cad_search_num(int n, LIST_INFO *list);            // n from 1 at the head
CAD_LIST *cad_search_cad(const CAD *rec, LIST_INFO *list);   // by identity
int cad_search_cad_to_num(const CAD *rec, LIST_INFO *list);  // 1-based, 0 absent
int cad_list_free(CAD_LIST *node, LIST_INFO *list);          // 1 or 0
int cad_list_all_free(LIST_INFO *list);                      // 1
int cad_list_print(LIST_INFO *list);                         // dump, 1

// ---- DIMENSION (silent) ------------------------------------------------

CAD_LIST *r_dimension_list_add_first(DIMENSION *rec, LIST_INFO *list);
CAD_LIST *dimension_list_add_first(const DIMENSION *rec, LIST_INFO *list);
CAD_LIST *dimension_list_add_first_with_undo(const DIMENSION *rec, LIST_INFO *list);  // 21
int dimension_list_add_first_all(LIST_INFO *src, LIST_INFO *list);
CAD_LIST *dimension_list_add_last(const DIMENSION *rec, LIST_INFO *list);
CAD_LIST *dimension_list_add_last_with_undo(const DIMENSION *rec, LIST_INFO *list);  // 21
int dimension_list_delete(CAD_LIST *node, LIST_INFO *list);
int dimension_list_delete_Undo(CAD_LIST *node, LIST_INFO *list);  // 22
CAD_LIST *dimension_list_edit(CAD_LIST *node, const DIMENSION *rec);
CAD_LIST *dimension_list_edit_with_undo(CAD_LIST *node, const DIMENSION *rec);  // 23
int dimension_list_num(LIST_INFO *list);
CAD_LIST *dimension_search_num(int n, LIST_INFO *list);
CAD_LIST *dimension_search_dimension(const DIMENSION *rec, LIST_INFO *list);
int dimension_search_dimension_to_num(const DIMENSION *rec, LIST_INFO *list);
int dimension_list_free(CAD_LIST *node, LIST_INFO *list);  // also its two arrays
int dimension_list_all_free(LIST_INFO *list);
int dimension_list_print(LIST_INFO *list);

// ---- POLYLINE (silent) -------------------------------------------------

CAD_LIST *r_polyline_list_add_first(POLYLINE *rec, LIST_INFO *list);
CAD_LIST *polyline_list_add_first(const POLYLINE *rec, LIST_INFO *list);
CAD_LIST *polyline_list_add_first_with_undo(const POLYLINE *rec, LIST_INFO *list);  // 31
int polyline_list_add_first_all(LIST_INFO *src, LIST_INFO *list);
CAD_LIST *polyline_list_add_last(const POLYLINE *rec, LIST_INFO *list);
CAD_LIST *polyline_list_add_last_with_undo(const POLYLINE *rec, LIST_INFO *list);  // 31
int polyline_list_delete(CAD_LIST *node, LIST_INFO *list);
int polyline_list_delete_Undo(CAD_LIST *node, LIST_INFO *list);  // 32
CAD_LIST *polyline_list_edit(CAD_LIST *node, const POLYLINE *rec);
CAD_LIST *polyline_list_edit_with_undo(CAD_LIST *node, const POLYLINE *rec);  // 33
int polyline_list_num(LIST_INFO *list);
CAD_LIST *polyline_search_num(int n, LIST_INFO *list);
CAD_LIST *polyline_search_polyline(const POLYLINE *rec, LIST_INFO *list);
int polyline_search_polyline_to_num(const POLYLINE *rec, LIST_INFO *list);
int polyline_list_free(CAD_LIST *node, LIST_INFO *list);  // also its vertex list
int polyline_list_all_free(LIST_INFO *list);
int polyline_list_log(LIST_INFO *list);  // dump (standard output)

// ---- ELLIPSE -------------------------------------------------------------
// Messages as CAD with "List_ellipse" and "ELLIPSE".

CAD_LIST *r_ellipse_list_add_first(ELLIPSE *rec, LIST_INFO *list);
CAD_LIST *ellipse_list_add_first(const ELLIPSE *rec, LIST_INFO *list);
CAD_LIST *ellipse_list_add_first_with_undo(const ELLIPSE *rec, LIST_INFO *list);  // 41
int ellipse_list_add_first_all(LIST_INFO *src, LIST_INFO *list);
CAD_LIST *ellipse_list_add_last(const ELLIPSE *rec, LIST_INFO *list);
CAD_LIST *ellipse_list_add_last_with_undo(const ELLIPSE *rec, LIST_INFO *list);  // 41
int ellipse_list_delete(CAD_LIST *node, LIST_INFO *list);
int ellipse_list_delete_Undo(CAD_LIST *node, LIST_INFO *list);  // 42
CAD_LIST *ellipse_list_edit(CAD_LIST *node, const ELLIPSE *rec);
CAD_LIST *ellipse_list_edit_with_undo(CAD_LIST *node, const ELLIPSE *rec);  // 43
int ellipse_list_num(LIST_INFO *list);
CAD_LIST *ellipse_search_num(int n, LIST_INFO *list);
CAD_LIST *ellipse_search_ellipse(const ELLIPSE *rec, LIST_INFO *list);
int ellipse_search_ellipse_to_num(const ELLIPSE *rec, LIST_INFO *list);
int ellipse_list_free(CAD_LIST *node, LIST_INFO *list);
int ellipse_list_all_free(LIST_INFO *list);
int ellipse_list_print(LIST_INFO *list);

// ---- INSERT --------------------------------------------------------------
// Messages as CAD with "List_insert" and "INSERT".

CAD_LIST *r_insert_list_add_first(INSERT *rec, LIST_INFO *list);
CAD_LIST *insert_list_add_first(const INSERT *rec, LIST_INFO *list);
CAD_LIST *insert_list_add_first_with_undo(const INSERT *rec, LIST_INFO *list);  // 51
int insert_list_add_first_all(LIST_INFO *src, LIST_INFO *list);
CAD_LIST *insert_list_add_last(const INSERT *rec, LIST_INFO *list);
CAD_LIST *insert_list_add_last_with_undo(const INSERT *rec, LIST_INFO *list);  // 51
int insert_list_delete(CAD_LIST *node, LIST_INFO *list);
int insert_list_delete_Undo(CAD_LIST *node, LIST_INFO *list);  // 52
CAD_LIST *insert_list_edit(CAD_LIST *node, const INSERT *rec);
CAD_LIST *insert_list_edit_with_undo(CAD_LIST *node, const INSERT *rec);  // 53
int insert_list_num(LIST_INFO *list);
CAD_LIST *insert_search_num(int n, LIST_INFO *list);
CAD_LIST *insert_search_insert(const INSERT *rec, LIST_INFO *list);
int insert_search_insert_to_num(const INSERT *rec, LIST_INFO *list);
int insert_list_free(CAD_LIST *node, LIST_INFO *list);
int insert_list_all_free(LIST_INFO *list);
int insert_list_print(LIST_INFO *list);

// ---- BLOCK (silent; undo and redo pass over its journal entries) ---------

CAD_LIST *r_block_list_add_first(BLOCK *rec, LIST_INFO *list);
CAD_LIST *block_list_add_first(const BLOCK *rec, LIST_INFO *list);
CAD_LIST *block_list_add_first_with_undo(const BLOCK *rec, LIST_INFO *list);  // 61
int block_list_add_first_all(LIST_INFO *src, LIST_INFO *list);
CAD_LIST *block_list_add_last(const BLOCK *rec, LIST_INFO *list);
CAD_LIST *block_list_add_last_with_undo(const BLOCK *rec, LIST_INFO *list);  // 61
int block_list_delete(CAD_LIST *node, LIST_INFO *list);
int block_list_delete_Undo(CAD_LIST *node, LIST_INFO *list);  // 62
CAD_LIST *block_list_edit(CAD_LIST *node, const BLOCK *rec);
CAD_LIST *block_list_edit_with_undo(CAD_LIST *node, const BLOCK *rec);  // 63
int block_list_num(LIST_INFO *list);
CAD_LIST *block_search_num(int n, LIST_INFO *list);
CAD_LIST *block_search_block(const BLOCK *rec, LIST_INFO *list);
int block_search_block_to_num(const BLOCK *rec, LIST_INFO *list);
// First block whose name contains `name` (substring match), or NULL.
CAD_LIST *block_search_block_name(const char *name, LIST_INFO *list);
int block_list_free(CAD_LIST *node, LIST_INFO *list);  // also its five inner lists
int block_list_all_free(LIST_INFO *list);
int block_list_log(LIST_INFO *list);  // dump (standard output)

// ---- CAM (only cam_list_info; silent) ------------------------------------

CAD_LIST *cam_list_add_first(const CAM *rec);
CAD_LIST *cam_list_add_last(const CAM *rec);
int cam_list_num();
CAD_LIST *cam_search_num(int n);
CAD_LIST *cam_search_cam(const CAM *rec);
int cam_search_cam_to_num(const CAM *rec);
int cam_list_free(CAD_LIST *node);
int cam_list_all_free();
int cam_list_log();  // dump to the trace file

// ---- SELECT (only select_list_info; silent; never owns the entities) -----

int select_list_add_last(const SELECT *entry);   // copies the entry; returns 0
int select_list_add_first(const SELECT *entry);  // copies the entry; returns 0
int select_list_free(CAD_LIST *node);            // 1, or 0 when absent
int select_list_all_free();
int select_list_num();
CAD_LIST *select_search_num(int n);
// First entry of kind SEL_CAD or SEL_CAD_REVERSED whose entity is rec.
CAD_LIST *select_search_cad(const CAD *rec);
int select_search_select_to_num(const CAD_LIST *node);  // position of the node

// ---- VERTEX (a polyline's own list) ------------------------------------
// Messages as CAD with "List_vertex" and "VERTEX".

CAD_LIST *vertex_list_add_first(const VERTEX *rec, LIST_INFO *list);
CAD_LIST *vertex_list_add_last(const VERTEX *rec, LIST_INFO *list);
int vertex_list_delete(CAD_LIST *node, LIST_INFO *list);
CAD_LIST *vertex_list_edit(CAD_LIST *node, const VERTEX *rec);
int vertex_list_num(LIST_INFO *list);
CAD_LIST *vertex_search_num(int n, LIST_INFO *list);
CAD_LIST *vertex_search_vertex(const VERTEX *rec, LIST_INFO *list);
int vertex_search_vertex_to_num(const VERTEX *rec, LIST_INFO *list);
int vertex_list_free(CAD_LIST *node, LIST_INFO *list);
int vertex_list_all_free(LIST_INFO *list);
int vertex_list_print(LIST_INFO *list);
// Sets dst empty (without releasing what it held) and appends a copy of
// every vertex of src in order; returns 1.
int copy_vertex_list_info(LIST_INFO *src, LIST_INFO *dst);
