// The list families, written once as a template over the kind and
// instantiated per kind below.
#include "database/lists.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "database/charset.h"
#include "database/diag.h"
#include "database/list_core.h"
#include "database/undo.h"

// Keeps the program's singly linked record lists and the deep copies of the records that own lists
// themselves. One template, Family, holds the list logic; small kind structs feed it the record
// type, message words, undo digit and the globals to update, and thin public functions forward to
// it. An add copies the record, links a node and notes it in the kind's last-node global; a
// removal unlinks first, clears a matching search cursor, and only then releases anything.
// POLYLINE and BLOCK build their copying, assignment and destruction on the same families, so
// freeing an outer record frees its inner lists too. The change counter ties it together, telling
// caches outside the lists that they are stale.
unsigned long drawing_change_count = 0;
LIST_INFO cad_list_info;
LIST_INFO dimension_list_info;
LIST_INFO polyline_list_info;
LIST_INFO ellipse_list_info;
LIST_INFO insert_list_info;
LIST_INFO block_list_info;
LIST_INFO cam_list_info;
LIST_INFO select_list_info;

CAD_LIST *p_cad_list = nullptr;
CAD_LIST *p_dimension_list = nullptr;
CAD_LIST *p_polyline_list = nullptr;
CAD_LIST *p_ellipse_list = nullptr;
CAD_LIST *p_insert_list = nullptr;
CAD_LIST *p_block_list = nullptr;
CAD_LIST *p_cam_list = nullptr;
CAD_LIST *p_select_list = nullptr;
// Vertices have no drawing-wide list here, so this one pointer is shared by the vertex lists of
// all polylines: it names the latest node added to or edited on whichever list was used last.
CAD_LIST *p_vertex_list = nullptr;

// Nothing here moves a search cursor forward; Family::take_out only resets it to null when the
// node it points at leaves its list.
CAD_LIST *StartData = nullptr;
CAD_LIST *PolyLineStartData = nullptr;
CAD_LIST *EllipseStartData = nullptr;

namespace {

// How a failing member of a kind reports itself.
enum Voice {
    kSilent,   // nothing
    kOneLine,  // all_free: "... : Error on x_list_free()\n"
    kTwoLine,  // all_free: "... x_list_free() でエラー\n" and "%s : %d : ... ERROR\n"
};

// Per-kind differences. Each kind supplies: Rec, word ("cad"), upper
// ("CAD"), source ("List_cad"), digit (undo kind, 0 for none), voice, the
// node global and the search cursor (NULL for none).
struct CadKind {
    using Rec = CAD;
    static constexpr const char *word = "cad";
    static constexpr const char *upper = "CAD";
    static constexpr const char *source = "List_cad";
    // The tens digit of the undo type. With UNDO_CREATED = 1 a CAD add journals 1 * 10 + 1 = 11, a
    // delete 12 and an edit 13, so two kinds with the same digit could not be told apart.
    static constexpr int digit = 1;
    // Any voice but kSilent also turns on the "There is not data" message in say_missing; kOneLine
    // and kTwoLine differ only in what all_free prints.
    static constexpr Voice voice = kOneLine;
    // Returns the address of the global, not its value, so that Family can assign through it.
    static CAD_LIST **last() { return &p_cad_list; }
    static CAD_LIST **cursor() { return &StartData; }
};
// Has no search cursor: the null from cursor() makes take_out skip the cursor check, so a removal
// has no global to reset.
struct DimensionKind {
    using Rec = DIMENSION;
    static constexpr const char *word = "dimension";
    static constexpr const char *upper = "DIMENSION";
    static constexpr const char *source = "List_dimension";
    static constexpr int digit = 2;
    static constexpr Voice voice = kSilent;
    static CAD_LIST **last() { return &p_dimension_list; }
    static CAD_LIST **cursor() { return nullptr; }
};
struct PolylineKind {
    using Rec = POLYLINE;
    static constexpr const char *word = "polyline";
    static constexpr const char *upper = "POLYLINE";
    static constexpr const char *source = "List_polyline";
    static constexpr int digit = 3;
    static constexpr Voice voice = kSilent;
    static CAD_LIST **last() { return &p_polyline_list; }
    static CAD_LIST **cursor() { return &PolyLineStartData; }
};
struct EllipseKind {
    using Rec = ELLIPSE;
    static constexpr const char *word = "ellipse";
    static constexpr const char *upper = "ELLIPSE";
    static constexpr const char *source = "List_ellipse";
    static constexpr int digit = 4;
    static constexpr Voice voice = kTwoLine;
    static CAD_LIST **last() { return &p_ellipse_list; }
    static CAD_LIST **cursor() { return &EllipseStartData; }
};
struct InsertKind {
    using Rec = INSERT;
    static constexpr const char *word = "insert";
    static constexpr const char *upper = "INSERT";
    static constexpr const char *source = "List_insert";
    static constexpr int digit = 5;
    static constexpr Voice voice = kTwoLine;
    static CAD_LIST **last() { return &p_insert_list; }
    static CAD_LIST **cursor() { return nullptr; }
};
struct BlockKind {
    using Rec = BLOCK;
    static constexpr const char *word = "block";
    static constexpr const char *upper = "BLOCK";
    static constexpr const char *source = "List_block";
    static constexpr int digit = 6;
    static constexpr Voice voice = kSilent;
    static CAD_LIST **last() { return &p_block_list; }
    static CAD_LIST **cursor() { return nullptr; }
};
// Has no digit, and neither do SelectKind and VertexKind. This compiles because member functions
// of a class template are instantiated only when used, and no *_with_undo member is called for
// these kinds. An explicit instantiation of the whole Family for one of them would fail.
struct CamKind {
    using Rec = CAM;
    static constexpr const char *word = "cam";
    static constexpr const char *upper = "CAM";
    static constexpr const char *source = "List_cam";
    static constexpr Voice voice = kSilent;
    static CAD_LIST **last() { return &p_cam_list; }
    static CAD_LIST **cursor() { return nullptr; }
};
struct SelectKind {
    using Rec = SELECT;
    static constexpr const char *word = "select";
    static constexpr const char *upper = "SELECT";
    static constexpr const char *source = "List_select";
    static constexpr Voice voice = kSilent;
    static CAD_LIST **last() { return &p_select_list; }
    static CAD_LIST **cursor() { return nullptr; }
};
struct VertexKind {
    using Rec = VERTEX;
    static constexpr const char *word = "vertex";
    static constexpr const char *upper = "VERTEX";
    static constexpr const char *source = "List_vertex";
    static constexpr Voice voice = kTwoLine;
    static CAD_LIST **last() { return &p_vertex_list; }
    static CAD_LIST **cursor() { return nullptr; }
};

// All members are static and the class holds no state: the lists come in as arguments and the
// kind's globals are reached through K. CAD_LIST::data is untyped, so a list must hold records of
// one kind only; handing it to another kind's Family would cast and delete them as the wrong type.
template <class K>
struct Family {
    using T = typename K::Rec;

    static T *rec_of(CAD_LIST *node) { return static_cast<T *>(node->data); }

    // Both remove and remove_with_undo pass "delete", so their messages read the same.
    static void say_missing(const char *member) {
        if (K::voice == kSilent) return;
        diag_printf("%s : %s_list_%s() : There is not data of structure data %s.\n", K::source,
                    K::word, member, K::upper);
    }

    // The one place where single adds make a node. It stores rec as it is, so the callers decide
    // whether that is a fresh copy or the caller's own record.
    static CAD_LIST *link_new(T *rec, LIST_INFO *list, bool at_head) {
        auto *node = new CAD_LIST{rec, nullptr};
        if (at_head)
            list_core::push_head(list, node);
        else
            list_core::append(list, node);
        *K::last() = node;
        return node;
    }

    // Unlinks and clears the kind's cursor when it pointed at the node.
    static bool take_out(CAD_LIST *node, LIST_INFO *list) {
        // A false result means the node is not on this list; nothing has been changed then, and
        // the callers must not delete the node.
        if (!list_core::unlink(list, node)) return false;
        CAD_LIST **cur = K::cursor();
        // Done while the node still exists, since the callers delete it right after this returns
        // and the cursor would otherwise point at released memory.
        if (cur != nullptr && *cur == node) *cur = nullptr;
        return true;
    }

    // Makes no copy: the list takes over rec itself, and free_node will later release it with
    // delete.
    static CAD_LIST *r_add_first(T *rec, LIST_INFO *list) { return link_new(rec, list, true); }
    static CAD_LIST *add_first(const T *rec, LIST_INFO *list) {
        return link_new(new T(*rec), list, true);
    }
    // Takes over src's nodes: list then holds what adding src's records one
    // by one, from its head to its tail, at list's head leaves.
    static int add_first_all(LIST_INFO *src, LIST_INFO *list) {
        // Handing a list to itself must stop here: the first node would be linked to itself and
        // the loop's result then wiped by emptying src. An empty src leaves the target and the
        // last-node global untouched.
        if (src == list || src->head == nullptr) return 1;
        drawing_changed();
        // The nodes are relinked by hand below, so both lookup tables would describe links that no
        // longer hold.
        list_core::drop_index(src);
        list_core::drop_index(list);
        CAD_LIST *first = src->head;
        // Starting from the old head makes the reversed nodes run straight into the existing ones.
        // With src A, B, C and list X, Y the loop builds A-X-Y, then B-A-X-Y, and ends with
        // C-B-A-X-Y.
        CAD_LIST *prev = list->head;
        for (CAD_LIST *p = first; p != nullptr;) {
            // Must be read before p->next is overwritten, or the rest of src would be lost.
            CAD_LIST *next = p->next;
            p->next = prev;
            prev = p;
            p = next;
        }
        list->head = prev;
        // Only a target that was empty needs a new tail: src's first node ends up last. Otherwise
        // the old tail is still the end of the chain.
        if (list->tail == nullptr) list->tail = first;
        // Ownership has moved, so src has to end empty; two lists holding the same nodes would
        // free them twice.
        src->head = src->tail = nullptr;
        *K::last() = list->head;
        return 1;
    }
    static CAD_LIST *add_last(const T *rec, LIST_INFO *list) {
        return link_new(new T(*rec), list, false);
    }
    static CAD_LIST *add_first_with_undo(const T *rec, LIST_INFO *list) {
        CAD_LIST *node = add_first(rec, list);
        // The journal receives the address of the list's own record, not of the caller's rec, so
        // it refers to the storage that stays on the list. There is no earlier state to keep,
        // hence the null.
        undo_list_add_entry(K::digit * 10 + UNDO_CREATED, node->data, nullptr);
        return node;
    }
    static CAD_LIST *add_last_with_undo(const T *rec, LIST_INFO *list) {
        CAD_LIST *node = add_last(rec, list);
        undo_list_add_entry(K::digit * 10 + UNDO_CREATED, node->data, nullptr);
        return node;
    }

    // Deletes only the node. The record stays allocated, so a caller who still needs or must
    // release it has to take node->data beforehand; free_node is the variant that releases both.
    static int remove(CAD_LIST *node, LIST_INFO *list) {
        if (!take_out(node, list)) {
            say_missing("delete");
            return 0;
        }
        delete node;
        return 1;
    }
    static int remove_with_undo(CAD_LIST *node, LIST_INFO *list) {
        if (!take_out(node, list)) {
            say_missing("delete");
            return 0;
        }
        // Read before the node is deleted, because the node is the only link to the record here.
        T *rec = rec_of(node);
        // The record itself is not deleted, since its address goes into the journal next to a
        // separate copy of its contents.
        undo_list_add_entry(K::digit * 10 + UNDO_DELETED, rec, new T(*rec));
        delete node;
        return 1;
    }

    static CAD_LIST *edit(CAD_LIST *node, const T *rec) {
        drawing_changed();
        // The old contents are saved before the overwrite that follows. The record keeps its
        // address, so searches by identity and anything else pointing at it still find it, now
        // with the new values.
        auto *copy = new CAD_LIST{new T(*rec_of(node)), node};
        *rec_of(node) = *rec;
        *K::last() = copy;
        return copy;
    }
    // Unlike edit, it returns the node on the list, leaves the last-node global alone and passes
    // the saved contents to the journal instead of to the caller.
    static CAD_LIST *edit_with_undo(CAD_LIST *node, const T *rec) {
        drawing_changed();
        // Has to be copied before the assignment below, otherwise the journal would hold the new
        // contents as the earlier state.
        T *before = new T(*rec_of(node));
        *rec_of(node) = *rec;
        undo_list_add_entry(K::digit * 10 + UNDO_EDITED, node->data, before);
        return node;
    }

    // Walks the whole list on each call, so calling it as a loop bound makes that loop quadratic.
    static int num(LIST_INFO *list) {
        int n = 0;
        for (CAD_LIST *p = list->head; p != nullptr; p = p->next) ++n;
        return n;
    }
    static CAD_LIST *search_num(int n, LIST_INFO *list) {
        if (n < 1) return nullptr;
        CAD_LIST *p = list->head;
        // Takes n - 1 steps from the head: n = 1 returns the head and n = 3 the third node. If the
        // list is shorter, p runs out and null is returned.
        for (int i = 1; p != nullptr && i < n; ++i) p = p->next;
        return p;
    }
    // Compares record addresses, not contents: a caller's own copy with equal fields is not found.
    // Pass the pointer that a node's data holds.
    static CAD_LIST *search(const T *rec, LIST_INFO *list) {
        return list_core::find_data(list, rec);
    }
    static int search_to_num(const T *rec, LIST_INFO *list) {
        int n = 1;
        // Counts along with the walk, so the result fits search_num: a record on the second node
        // gives 2, and search_num(2) returns that node. The 0 for an absent record is a number
        // search_num answers with null.
        for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++n)
            if (p->data == rec) return n;
        return 0;
    }

    static int free_node(CAD_LIST *node, LIST_INFO *list) {
        if (!take_out(node, list)) {
            say_missing("free");
            return 0;
        }
        // The record goes first because it is reached through the node. For a POLYLINE or BLOCK
        // this delete runs the destructor, which frees the inner lists as well.
        delete rec_of(node);
        delete node;
        return 1;
    }
    // Frees from the head through free_node, so the search cursor is cleared if it points at one
    // of the nodes. Returns 1 in every case, including an empty list and an early stop.
    static int all_free(LIST_INFO *list) {
        list_core::drop_index(list);  // every free below takes the head
        while (list->head != nullptr) {
            // A failed free leaves the head where it was, so carrying on would try the same node
            // forever.
            if (free_node(list->head, list)) continue;
            // Freeing the head cannot fail on a sound list; stop rather than spin.
            if (K::voice == kOneLine) {
                diag_printf("%s : %s_list_all_free() : Error on %s_list_free()\n", K::source,
                            K::word, K::word);
            } else if (K::voice == kTwoLine) {
                diag_printf(
                    "%s : %s_list_all_free() : %s_list_free() \xa4\xc7\xa5\xa8\xa5\xe9\xa1\xbc\n",
                    K::source, K::word, K::word);
                // The line number is part of the printed text, so moving this statement within the
                // file changes the message.
                diag_printf("%s : %d : %s_list_all_free() : ERROR\n", K::source, __LINE__, K::word);
            }
            break;
        }
        list->head = list->tail = nullptr;
        list_core::drop_index(list);
        // The selection is left out because picking entities does not alter the drawing. Inner
        // lists of polylines and blocks do count, even when they were already empty.
        if (list != &select_list_info) drawing_changed();
        return 1;
    }

    // Fresh copies of every record of src appended to dst, leaving the
    // node globals alone (record copies use this).
    static void copy_into(const LIST_INFO &src, LIST_INFO *dst) {
        // Appends after whatever dst already holds, so callers pass an empty list to get an exact
        // copy. Order is kept, and the record's copy constructor makes the copy deep: copying a
        // polyline also copies its vertices.
        for (CAD_LIST *p = src.head; p != nullptr; p = p->next)
            list_core::append(dst, new CAD_LIST{new T(*rec_of(p)), nullptr});
    }
};

using Cad = Family<CadKind>;
using Dim = Family<DimensionKind>;
using Pol = Family<PolylineKind>;
using Ell = Family<EllipseKind>;
using Ins = Family<InsertKind>;
using Blk = Family<BlockKind>;
using Cam = Family<CamKind>;
using Sel = Family<SelectKind>;
using Vtx = Family<VertexKind>;

// "----- X リストを表示 -----\n"
void dump_header(const char *upper) {
    // The text is given as byte escapes, so the encoding in which this source is saved cannot
    // change what is printed. A hex escape runs on through following hex digits, so a digit or a
    // letter from a to f placed directly after one would be absorbed.
    diag_printf("----- %s \xa5\xea\xa5\xb9\xa5\xc8\xa4\xf2\xc9\xbd\xbc\xa8 -----\n", upper);
}
void dump_footer() {
    diag_printf("------------------------------\n");
}

// Meant for printing only: the result matches the %lx in the dumps, but unsigned long may be
// narrower than a pointer, so it must not be turned back into one.
unsigned long addr(const void *p) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

void list_index_drop(LIST_INFO *list) {
    list_core::drop_index(list);
}

// ---- the members of the six drawing kinds --------------------------------

#define DRAVIK_DRAWING_FAMILY(kind, REC, F)                                      \
    CAD_LIST *r_##kind##_list_add_first(REC *rec, LIST_INFO *list) {             \
        return F::r_add_first(rec, list);                                        \
    }                                                                            \
    CAD_LIST *kind##_list_add_first(const REC *rec, LIST_INFO *list) {           \
        return F::add_first(rec, list);                                          \
    }                                                                            \
    CAD_LIST *kind##_list_add_first_with_undo(const REC *rec, LIST_INFO *list) { \
        return F::add_first_with_undo(rec, list);                                \
    }                                                                            \
    int kind##_list_add_first_all(LIST_INFO *src, LIST_INFO *list) {             \
        return F::add_first_all(src, list);                                      \
    }                                                                            \
    CAD_LIST *kind##_list_add_last(const REC *rec, LIST_INFO *list) {            \
        return F::add_last(rec, list);                                           \
    }                                                                            \
    CAD_LIST *kind##_list_add_last_with_undo(const REC *rec, LIST_INFO *list) {  \
        return F::add_last_with_undo(rec, list);                                 \
    }                                                                            \
    int kind##_list_delete(CAD_LIST *node, LIST_INFO *list) {                    \
        return F::remove(node, list);                                            \
    }                                                                            \
    int kind##_list_delete_Undo(CAD_LIST *node, LIST_INFO *list) {               \
        return F::remove_with_undo(node, list);                                  \
    }                                                                            \
    CAD_LIST *kind##_list_edit(CAD_LIST *node, const REC *rec) {                 \
        return F::edit(node, rec);                                               \
    }                                                                            \
    CAD_LIST *kind##_list_edit_with_undo(CAD_LIST *node, const REC *rec) {       \
        return F::edit_with_undo(node, rec);                                     \
    }                                                                            \
    int kind##_list_num(LIST_INFO *list) {                                       \
        return F::num(list);                                                     \
    }                                                                            \
    CAD_LIST *kind##_search_num(int n, LIST_INFO *list) {                        \
        return F::search_num(n, list);                                           \
    }                                                                            \
    CAD_LIST *kind##_search_##kind(const REC *rec, LIST_INFO *list) {            \
        return F::search(rec, list);                                             \
    }                                                                            \
    int kind##_search_##kind##_to_num(const REC *rec, LIST_INFO *list) {         \
        return F::search_to_num(rec, list);                                      \
    }                                                                            \
    int kind##_list_free(CAD_LIST *node, LIST_INFO *list) {                      \
        return F::free_node(node, list);                                         \
    }                                                                            \
    int kind##_list_all_free(LIST_INFO *list) {                                  \
        return F::all_free(list);                                                \
    }

// Each use defines sixteen public functions. The first argument is pasted into the names, twice in
// some, so cad gives cad_search_cad and cad_search_cad_to_num. The signatures must agree with the
// header: a differing parameter would define a separate overload and leave the declared function
// undefined at link time.
DRAVIK_DRAWING_FAMILY(cad, CAD, Cad)
DRAVIK_DRAWING_FAMILY(dimension, DIMENSION, Dim)
DRAVIK_DRAWING_FAMILY(polyline, POLYLINE, Pol)
DRAVIK_DRAWING_FAMILY(ellipse, ELLIPSE, Ell)
DRAVIK_DRAWING_FAMILY(insert, INSERT, Ins)
DRAVIK_DRAWING_FAMILY(block, BLOCK, Blk)

#undef DRAVIK_DRAWING_FAMILY

CAD_LIST *block_search_block_name(const char *name, LIST_INFO *list) {
    // Case-sensitive substring test in list order: looking for "A1" returns a block named "A12" if
    // it stands before the one named "A1". An empty name matches the first block.
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next)
        if (std::strstr(static_cast<BLOCK *>(p->data)->name, name) != nullptr) return p;
    return nullptr;
}

// ---- CAM --------------------------------------------------------------------

CAD_LIST *cam_list_add_first(const CAM *rec) {
    // The CAM functions take no list argument because they work on cam_list_info alone, and none
    // of them writes to the undo journal.
    return Cam::add_first(rec, &cam_list_info);
}
CAD_LIST *cam_list_add_last(const CAM *rec) {
    return Cam::add_last(rec, &cam_list_info);
}
int cam_list_num() {
    return Cam::num(&cam_list_info);
}
CAD_LIST *cam_search_num(int n) {
    return Cam::search_num(n, &cam_list_info);
}
CAD_LIST *cam_search_cam(const CAM *rec) {
    return Cam::search(rec, &cam_list_info);
}
int cam_search_cam_to_num(const CAM *rec) {
    return Cam::search_to_num(rec, &cam_list_info);
}
int cam_list_free(CAD_LIST *node) {
    return Cam::free_node(node, &cam_list_info);
}
int cam_list_all_free() {
    return Cam::all_free(&cam_list_info);
}

// ---- SELECT -----------------------------------------------------------------

int select_list_add_last(const SELECT *entry) {
    // The new node is not returned, but link_new leaves it in p_select_list. The 0 below is the
    // normal result, unlike the free functions, where 0 means that the node was absent.
    Sel::add_last(entry, &select_list_info);
    return 0;
}
int select_list_add_first(const SELECT *entry) {
    Sel::add_first(entry, &select_list_info);
    return 0;
}
int select_list_free(CAD_LIST *node) {
    return Sel::free_node(node, &select_list_info);
}
int select_list_all_free() {
    return Sel::all_free(&select_list_info);
}
int select_list_num() {
    return Sel::num(&select_list_info);
}
CAD_LIST *select_search_num(int n) {
    return Sel::search_num(n, &select_list_info);
}
CAD_LIST *select_search_cad(const CAD *rec) {
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next) {
        const SELECT *s = static_cast<const SELECT *>(p->data);
        // The kind is tested as well as the address, so entries for other kinds of entity are
        // passed over. Both CAD kinds count, so the caller must look at index if the direction
        // matters.
        if ((s->index == SEL_CAD || s->index == SEL_CAD_REVERSED) && s->data == rec) return p;
    }
    return nullptr;
}
// Looks for the node itself, whereas the other *_to_num functions look for a record. The position
// is 1-based and fits select_search_num; 0 means absent.
int select_search_select_to_num(const CAD_LIST *node) {
    int n = 1;
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next, ++n)
        if (p == node) return n;
    return 0;
}

// ---- VERTEX -----------------------------------------------------------------

CAD_LIST *vertex_list_add_first(const VERTEX *rec, LIST_INFO *list) {
    return Vtx::add_first(rec, list);
}
CAD_LIST *vertex_list_add_last(const VERTEX *rec, LIST_INFO *list) {
    return Vtx::add_last(rec, list);
}
int vertex_list_delete(CAD_LIST *node, LIST_INFO *list) {
    return Vtx::remove(node, list);
}
// The returned node is off the list and owns the old vertex, so the caller has to release both.
CAD_LIST *vertex_list_edit(CAD_LIST *node, const VERTEX *rec) {
    return Vtx::edit(node, rec);
}
int vertex_list_num(LIST_INFO *list) {
    return Vtx::num(list);
}
CAD_LIST *vertex_search_num(int n, LIST_INFO *list) {
    return Vtx::search_num(n, list);
}
CAD_LIST *vertex_search_vertex(const VERTEX *rec, LIST_INFO *list) {
    return Vtx::search(rec, list);
}
int vertex_search_vertex_to_num(const VERTEX *rec, LIST_INFO *list) {
    return Vtx::search_to_num(rec, list);
}
int vertex_list_free(CAD_LIST *node, LIST_INFO *list) {
    return Vtx::free_node(node, list);
}
int vertex_list_all_free(LIST_INFO *list) {
    return Vtx::all_free(list);
}

int copy_vertex_list_info(LIST_INFO *src, LIST_INFO *dst) {
    // Copying a list onto itself must stop here, since emptying dst below would lose the vertices
    // that are to be copied.
    if (src == dst) return 1;
    list_core::drop_index(dst);
    drawing_changed();
    // The old nodes are let go, not freed, so dst must be empty or its nodes must be held by
    // someone else. This suits a LIST_INFO whose head was copied from a list that still owns them.
    dst->head = dst->tail = nullptr;
    // Uses add_last rather than copy_into, so p_vertex_list ends at the last copied vertex; with
    // an empty src it stays as it was.
    for (CAD_LIST *p = src->head; p != nullptr; p = p->next)
        Vtx::add_last(static_cast<const VERTEX *>(p->data), dst);
    return 1;
}

// ---- record special members that own lists -----------------------------------

POLYLINE::POLYLINE()
    : layer(0), code(0), style(0), color(0), split(0), pitch(0.0), flags(0), vertex_num(0) {}

// Needed because the vertex nodes are owned: a memberwise copy would let two polylines point at
// the same nodes, and both destructors would free them.
POLYLINE::POLYLINE(const POLYLINE &o)
    : layer(o.layer),
      code(o.code),
      style(o.style),
      color(o.color),
      split(o.split),
      pitch(o.pitch),
      flags(o.flags),
      vertex_num(o.vertex_num) {
    Vtx::copy_into(o.vertex_list_info, &vertex_list_info);
}

POLYLINE &POLYLINE::operator=(const POLYLINE &o) {
    if (this == &o) return *this;
    LIST_INFO fresh;
    // The new vertices are made before the old ones are freed, so if an allocation throws, this
    // polyline still has its former contents.
    Vtx::copy_into(o.vertex_list_info, &fresh);
    vertex_list_all_free(&vertex_list_info);
    layer = o.layer;
    code = o.code;
    style = o.style;
    color = o.color;
    split = o.split;
    pitch = o.pitch;
    flags = o.flags;
    vertex_num = o.vertex_num;
    drawing_changed();
    // Only head and tail move over. The nodes now belong to this polyline, and the local list's
    // table is dropped because it would speak for nodes it no longer owns.
    vertex_list_info.head = fresh.head;
    vertex_list_info.tail = fresh.tail;
    list_core::drop_index(&fresh);
    return *this;
}

POLYLINE::~POLYLINE() {
    // Raises the change counter even when the polyline was a temporary or was never on a list, so
    // a higher count means "maybe changed", not that a drawing list differs.
    vertex_list_all_free(&vertex_list_info);
}

BLOCK::BLOCK() : layer(0) {
    std::memset(name, 0, sizeof(name));
}

// Each inner list is copied record by record, so the new block shares no node with o. The copies
// go through copy_into, which leaves p_cad_list and the other last-node globals as they were.
BLOCK::BLOCK(const BLOCK &o) : layer(o.layer) {
    std::memcpy(name, o.name, sizeof(name));
    Cad::copy_into(o.cad_list_info, &cad_list_info);
    Dim::copy_into(o.dimension_list_info, &dimension_list_info);
    Pol::copy_into(o.polyline_list_info, &polyline_list_info);
    Ins::copy_into(o.insert_list_info, &insert_list_info);
    Ell::copy_into(o.ellipse_list_info, &ellipse_list_info);
}

namespace {
// Shared by the destructor, the assignment and init_block. A further inner list would have to be
// added here, in the copy constructor and in the moves of the assignment, or it would leak or be
// left out of copies.
void free_block_lists(BLOCK *b) {
    cad_list_all_free(&b->cad_list_info);
    dimension_list_all_free(&b->dimension_list_info);
    polyline_list_all_free(&b->polyline_list_info);
    insert_list_all_free(&b->insert_list_info);
    ellipse_list_all_free(&b->ellipse_list_info);
}

// Moves the nodes of src into the emptied dst (no table travels with them).
void take_nodes(LIST_INFO *src, LIST_INFO *dst) {
    list_core::drop_index(src);
    drawing_changed();
    // Overwrites dst without freeing anything, so its own nodes must already be gone; the
    // assignment below calls free_block_lists first.
    dst->head = src->head;
    dst->tail = src->tail;
    // Leaves src empty so that the temporary block's destructor does not free the nodes just
    // handed over.
    src->head = src->tail = nullptr;
}
}  // namespace

BLOCK &BLOCK::operator=(const BLOCK &o) {
    if (this == &o) return *this;
    // The full copy is made before anything of this block is released, so an allocation that
    // throws leaves it unchanged. After that the steps only free and relink, and tmp is destroyed
    // with empty lists.
    BLOCK tmp(o);
    free_block_lists(this);
    std::memcpy(name, tmp.name, sizeof(name));
    layer = tmp.layer;
    take_nodes(&tmp.cad_list_info, &cad_list_info);
    take_nodes(&tmp.dimension_list_info, &dimension_list_info);
    take_nodes(&tmp.polyline_list_info, &polyline_list_info);
    take_nodes(&tmp.insert_list_info, &insert_list_info);
    take_nodes(&tmp.ellipse_list_info, &ellipse_list_info);
    return *this;
}

BLOCK::~BLOCK() {
    free_block_lists(this);
}

// Resets a polyline that already exists: it frees the current vertices first, so rec must have
// been constructed and not be raw memory. The values differ from those of the constructor, which
// leaves code, style, color, split and pitch at zero.
int init_polyline(POLYLINE *rec) {
    vertex_list_all_free(&rec->vertex_list_info);
    rec->layer = 0;
    rec->code = 1;
    rec->style = 1;
    rec->color = 0xFFFFFF;
    rec->split = 7;
    rec->pitch = 0.05;
    rec->flags = 0;
    rec->vertex_num = 0;
    return 1;
}

int init_block(BLOCK *rec) {
    free_block_lists(rec);
    // Clears the whole array, so no bytes of a longer former name remain behind "noname"; block
    // copies take the full array with memcpy.
    std::memset(rec->name, 0, sizeof(rec->name));
    std::strcpy(rec->name, "noname");
    rec->layer = 0;
    return 1;
}

// ---- diagnostic dumps ---------------------------------------------------------

int cad_list_print(LIST_INFO *list) {
    dump_header("CAD");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        const CAD *c = static_cast<const CAD *>(p->data);
        diag_printf(
            "%d(0x%lx) : code[%d] : style[%d] : color[0x%x] : (%f,%f)-(%f,%f) (%f,%f),R%f\n", i,
            addr(c), c->Code, c->Style, static_cast<unsigned>(c->Color), c->SX, c->SY, c->EX, c->EY,
            c->CX, c->CY, c->R);
    }
    dump_footer();
    return 1;
}

int dimension_list_print(LIST_INFO *list) {
    dump_header("DIMENSION");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        const DIMENSION *d = static_cast<const DIMENSION *>(p->data);
        diag_printf("%d(0x%lx) : Layer[%d] : Type[%d] : DrawType[%d]\n", i, addr(d), d->Layer,
                    d->Type, d->DrawType);
        diag_printf("  Font : type[%d] height[%f] space[%f] word[%f] under[%f] : Angle[%f]\n",
                    d->FontType, d->FontHeight, d->FontSpace, d->WordSpace, d->SpaceUnder,
                    d->Angle);
        diag_printf("  Text[%s] : Upper[%s] : Lower[%s]\n", d->Text, d->UpperText, d->LowerText);
        diag_printf("  Search(%f,%f) : StartPoint[%d] : index[%d]\n", d->SearchPointX,
                    d->SearchPointY, d->StartPoint, d->index);
        // index serves as the number of entries in AssistLine: with index = 3, entries 0 to 2 are
        // printed. The null test covers a dimension that has a count but no array.
        for (int k = 0; k < d->index && d->AssistLine != nullptr; ++k) {
            const ASSISTLINE &a = d->AssistLine[k];
            diag_printf("    %d : defin[%d] : (%f,%f)-(%f,%f) (%f,%f),R%f\n", k, a.defin, a.sx,
                        a.sy, a.ex, a.ey, a.cx, a.cy, a.r);
        }
    }
    dump_footer();
    return 1;
}

int ellipse_list_print(LIST_INFO *list) {
    dump_header("ELLIPSE");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        const ELLIPSE *e = static_cast<const ELLIPSE *>(p->data);
        diag_printf("%d(0x%lx) : Layer[%d] : color[0x%x] : style[%d]\n", i, addr(e), e->Layer,
                    static_cast<unsigned>(e->Color), e->Style);
        diag_printf("  C(%f,%f) : D(%f,%f) : K[%f] : SA[%f] : EA[%f]\n", e->CX, e->CY, e->DX, e->DY,
                    e->K, e->SA, e->EA);
    }
    dump_footer();
    return 1;
}

int insert_list_print(LIST_INFO *list) {
    dump_header("INSERT");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        const INSERT *n = static_cast<const INSERT *>(p->data);
        diag_printf("%d(0x%lx) : name[%s] : layer[%d] : color[0x%x] : style[%d]\n", i, addr(n),
                    n->name, n->layer, static_cast<unsigned>(n->color), n->style);
        diag_printf("  (%f,%f) : angle[%f] : scale(%f,%f) : count(%d,%d) : pitch(%f,%f)\n", n->x,
                    n->y, n->angle, n->scale_x, n->scale_y, n->column_num, n->row_num,
                    n->column_pitch, n->row_pitch);
    }
    dump_footer();
    return 1;
}

// Also called by polyline_list_log for each polyline, so its header and footer appear nested
// inside that dump.
int vertex_list_print(LIST_INFO *list) {
    dump_header("VERTEX");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        const VERTEX *v = static_cast<const VERTEX *>(p->data);
        diag_printf("%d(0x%lx) : (%f,%f)\n", i, addr(v), v->x, v->y);
    }
    dump_footer();
    return 1;
}

int polyline_list_log(LIST_INFO *list) {
    dump_header("POLYLINE");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        // Not const like the records in the other dumps, because the vertex functions called below
        // take a non-const LIST_INFO pointer. The vertex figure is counted from the list and not
        // taken from the vertex_num field.
        POLYLINE *l = static_cast<POLYLINE *>(p->data);
        diag_printf("POLYLINE LIST %d : POLYLINE adress = [%lx]\n", i, addr(l));
        diag_printf(
            "  layer[%d] : code[%d] : style[%d] : color[0x%x] : split[%d] : pitch[%f] : "
            "vertex[%d]\n",
            l->layer, l->code, l->style, static_cast<unsigned>(l->color), l->split, l->pitch,
            vertex_list_num(&l->vertex_list_info));
        vertex_list_print(&l->vertex_list_info);
    }
    dump_footer();
    return 1;
}

// Only the CAD and POLYLINE lists of a block are printed in full; for dimensions, inserts and
// ellipses the dump gives just the count.
int block_list_log(LIST_INFO *list) {
    dump_header("BLOCK");
    int i = 1;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next, ++i) {
        BLOCK *b = static_cast<BLOCK *>(p->data);
        diag_printf("%d : NAME [%s] : BLOCK adress = [%lx] : Layer [%d]\n", i, b->name, addr(b),
                    b->layer);
        diag_printf("  CAD Data -> %d\n", cad_list_num(&b->cad_list_info));
        cad_list_print(&b->cad_list_info);
        diag_printf("  DIMENSION Data -> %d\n", dimension_list_num(&b->dimension_list_info));
        diag_printf("  POLYLINE Data -> %d\n", polyline_list_num(&b->polyline_list_info));
        polyline_list_log(&b->polyline_list_info);
        diag_printf("  INSERT Data -> %d\n", insert_list_num(&b->insert_list_info));
        diag_printf("  ELLIPSE Data -> %d\n", ellipse_list_num(&b->ellipse_list_info));
    }
    dump_footer();
    return 1;
}

int cam_list_log() {
    char line[256];
    std::snprintf(line, sizeof(line),
                  "----- CAM \xa5\xea\xa5\xb9\xa5\xc8\xa4\xf2\xc9\xbd\xbc\xa8 -----\n");
    OneShotLog(line);
    int i = 1;
    for (CAD_LIST *p = cam_list_info.head; p != nullptr; p = p->next, ++i) {
        const CAM *c = static_cast<const CAM *>(p->data);
        // Every line is formatted into the same buffer and handed on before the next one
        // overwrites it. snprintf cuts the text at 255 characters, which matters for %f, since a
        // very large double can print hundreds of digits; a cut line also loses its newline.
        std::snprintf(line, sizeof(line), "CAM LIST %d : CAM adress = [%lx]   gcode = [%d]\n", i,
                      addr(c), c->gcode);
        OneShotLog(line);
        std::snprintf(line, sizeof(line),
                      "            : sx = [%f]   sy = [%f]   ex = [%f]   ey = [%f]\n", c->sx, c->sy,
                      c->ex, c->ey);
        OneShotLog(line);
    }
    OneShotLog("------------------------------\n");
    return 1;
}
