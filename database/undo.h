// Undo and redo journal. A command opens a user action with undo_index_plus
// and changes the drawing through the journaling list members
// (*_with_undo, *_delete_Undo), each of which adds one entry. Undo reverts
// the last applied action newest entry first; Redo re-applies the first
// undone action oldest entry first.
//
// Each entry owns its before-image, a deep copy of the record made with the
// record's copy constructor, so no entry reads another entry's record.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include "database/cad.h"

struct UNDO_LIST {
    int type;         // kind digit * 10 + UNDO_CREATED / UNDO_DELETED / UNDO_EDITED
    int index;        // number of the user action
    void *POINT;      // the record concerned; owned by the entry while type is x2
    void *old;        // (name ours) before-image, a record of the kind owned by the
                      // entry (made with new); NULL for a creation
    UNDO_LIST *next;  // next older entry
};

// (name ours) journal head: head newest, tail oldest, both NULL when empty.
struct UNDO_LIST_INFO {
    UNDO_LIST *head = nullptr;
    UNDO_LIST *tail = nullptr;
};

extern UNDO_LIST_INFO undo_list_info;
extern int Undo_index;          // last recorded action, 0 after emptying
extern int Undo_Now;            // one more than the last applied action
extern UNDO_LIST *p_undo_list;  // entry made last

// Opens a new user action (drops the undone actions first).
int undo_index_plus();
// Makes an entry with a copy of the before-image `old` (a record of the
// type's kind, or NULL for none) and pushes it at the head. A type outside
// the table journals nothing. Returns 0.
int undo_list_add_first(int type, void *POINT, const void *old);
// (name ours) As undo_list_add_first, but the entry takes over `old` itself
// (made with new as a record of the type's kind); used by the list families.
// A type outside the table releases `old` and journals nothing.
int undo_list_add_entry(int type, void *POINT, void *old);
UNDO_LIST *search_list_undo_end(int n);    // oldest entry with index >= n
UNDO_LIST *search_list_undo_start(int n);  // newest entry with index <= n (not the tail)
int UndoRedo(UNDO_LIST *entry);            // reverts or re-applies one entry
int Undo();                                // 1, or 0 with nothing to undo
int Redo();                                // 1, or 0 with nothing to redo
int Redo_Delete();                         // drops every undone action
int undo_list_free(UNDO_LIST *entry);      // 1, or 0 when not in the journal
int undo_list_all_free();                  // empties; Undo_index 0, Undo_Now 1
int undo_list_log();                       // dump to the trace file
