// Undo and redo journal.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/list_core.h"
#include "database/lists.h"
#include "database/undo.h"

// Newest entry first. Entries are pushed at the head with the current Undo_index, so indexes do
// not rise towards the tail; the searches below rely on that order to stop early.
UNDO_LIST_INFO undo_list_info;
// Step number stamped on new entries; entries sharing it are undone and redone together.
int Undo_index = 0;
// The step Redo replays next, while Undo takes Undo_Now - 1. It is Undo_index + 1 when nothing is
// undone; after five steps and two undos, Undo_index is 5 and Undo_Now is 4.
int Undo_Now = 1;
UNDO_LIST *p_undo_list = nullptr;

namespace {

unsigned long addr(const void *p) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p));
}

// fmt must hold exactly one conversion, for an unsigned long, because only the address is passed.
void trace(const char *fmt, const void *p) {
    char line[128];
    std::snprintf(line, sizeof(line), fmt, addr(p));
    OneShotLog(line);
}

// Contents exchange of an edit: the record keeps its place in memory.
template <class T>
void exchange(T *a, T *b) {
    drawing_changed();
    // Swapping rather than overwriting keeps the replaced state in the entry's old, so the same
    // call later reverses it.
    T tmp(*a);
    *a = *b;
    *b = tmp;
}
// A dimension owns its arrays through plain pointers: exchanging the bytes
// exchanges the ownership with them.
void exchange(DIMENSION *a, DIMENSION *b) {
    drawing_changed();
    // Raw storage instead of a DIMENSION, so no constructor or destructor runs that could copy or
    // free the arrays.
    alignas(DIMENSION) unsigned char tmp[sizeof(DIMENSION)];
    std::memcpy(tmp, static_cast<void *>(a), sizeof(DIMENSION));
    std::memcpy(static_cast<void *>(a), static_cast<void *>(b), sizeof(DIMENSION));
    std::memcpy(static_cast<void *>(b), tmp, sizeof(DIMENSION));
}
// Likewise a polyline's vertex nodes; the lookup tables stay behind.
void exchange(POLYLINE *a, POLYLINE *b) {
    drawing_changed();
    // A table is tied to the address of its list head. If its pointer moved with the bytes, the
    // owner check would refuse it and the table would stay allocated.
    list_core::drop_index(&a->vertex_list_info);
    list_core::drop_index(&b->vertex_list_info);
    alignas(POLYLINE) unsigned char tmp[sizeof(POLYLINE)];
    std::memcpy(tmp, static_cast<void *>(a), sizeof(POLYLINE));
    std::memcpy(static_cast<void *>(a), static_cast<void *>(b), sizeof(POLYLINE));
    std::memcpy(static_cast<void *>(b), tmp, sizeof(POLYLINE));
}

// What the journal needs of each kind: the drawing's list, the identity
// search, the plain delete and re-add.
template <class T>
struct Kind {
    LIST_INFO *list;
    CAD_LIST *(*search)(const T *, LIST_INFO *);
    int (*remove)(CAD_LIST *, LIST_INFO *);
    CAD_LIST *(*readd)(T *, LIST_INFO *);

    void *copy(const void *rec) const { return new T(*static_cast<const T *>(rec)); }
    void release(void *rec) const { delete static_cast<T *>(rec); }

    // Works in both directions: the units digit of the type tells the record's present state, and
    // flipping it prepares the reverse. Type 11 takes the record off the list and becomes 12; 12
    // puts it back and becomes 11.
    void undo_redo(UNDO_LIST *e) const {
        T *rec = static_cast<T *>(e->POINT);
        switch (e->type % 10) {
            case UNDO_CREATED: {
                CAD_LIST *node = search(rec, list);
                if (node == nullptr) {
                    remove(nullptr, list);  // the family reports the missing node
                    trace("list_undo : UndoRedo() : Not Found(0x%lx)\n", rec);
                    return;  // the entry stays "created" and owns nothing
                }
                // The record itself must survive this call, because the entry owns it from here on
                // and needs it for the re-add.
                remove(node, list);
                e->type = e->type / 10 * 10 + UNDO_DELETED;
                break;
            }
            case UNDO_DELETED:
                if (rec == nullptr) return;
                readd(rec, list);
                e->type = e->type / 10 * 10 + UNDO_CREATED;
                break;
            // The type stays as it is, since one exchange serves undo and redo alike.
            case UNDO_EDITED:
                if (e->old != nullptr) exchange(rec, static_cast<T *>(e->old));
                break;
        }
    }
};

const Kind<CAD> kCad{&cad_list_info, cad_search_cad, cad_list_delete, r_cad_list_add_first};
const Kind<DIMENSION> kDim{&dimension_list_info, dimension_search_dimension, dimension_list_delete,
                           r_dimension_list_add_first};
const Kind<POLYLINE> kPol{&polyline_list_info, polyline_search_polyline, polyline_list_delete,
                          r_polyline_list_add_first};
const Kind<ELLIPSE> kEll{&ellipse_list_info, ellipse_search_ellipse, ellipse_list_delete,
                         r_ellipse_list_add_first};
const Kind<INSERT> kIns{&insert_list_info, insert_search_insert, insert_list_delete,
                        r_insert_list_add_first};
const Kind<BLOCK> kBlk{&block_list_info, block_search_block, block_list_delete,
                       r_block_list_add_first};

// The tens digit is the kind and the units digit the operation: 23 is an edited dimension, while
// 20 and 71 are refused.
bool known_type(int type) {
    int kind = type / 10, op = type % 10;
    return type > 0 && kind >= 1 && kind <= 6 && op >= UNDO_CREATED && op <= UNDO_EDITED;
}

// Calls f(kind) with the Kind of the type's kind digit (known types only).
template <class F>
void with_kind(int type, F f) {
    // Each kind is a different type, so f has to be a generic callable; other digits call nothing.
    switch (type / 10) {
        case 1:
            f(kCad);
            break;
        case 2:
            f(kDim);
            break;
        case 3:
            f(kPol);
            break;
        case 4:
            f(kEll);
            break;
        case 5:
            f(kIns);
            break;
        case 6:
            f(kBlk);
            break;
    }
}

// Takes ownership of old. The index is stamped as it stands, so undo_index_plus has to run before
// the first entry of a new step.
void push_entry(int type, void *point, void *old) {
    auto *e = new UNDO_LIST{type, Undo_index, point, old, undo_list_info.head};
    undo_list_info.head = e;
    if (undo_list_info.tail == nullptr) undo_list_info.tail = e;
    p_undo_list = e;
}

// The entries from s along next through e, inclusive.
std::vector<UNDO_LIST *> run(UNDO_LIST *s, UNDO_LIST *e) {
    // Collected into a vector because the entries link one way only and Redo needs them in
    // reverse.
    std::vector<UNDO_LIST *> v;
    for (UNDO_LIST *p = s; p != nullptr; p = p->next) {
        v.push_back(p);
        if (p == e) break;
    }
    return v;
}

}  // namespace

int undo_list_add_entry(int type, void *POINT, void *old) {
    if (!known_type(type)) {
        // old is handed over with the call, so a refused operation still releases it if the kind
        // digit is valid: type 17 deletes it as a CAD.
        if (old != nullptr && type / 10 >= 1 && type / 10 <= 6)
            with_kind(type, [&](const auto &k) { k.release(old); });
        return 0;
    }
    push_entry(type, POINT, old);
    return 0;
}

int undo_list_add_first(int type, void *POINT, const void *old) {
    if (!known_type(type)) return 0;
    void *copy = nullptr;
    // The entry gets its own copy here; the caller keeps old, unlike with undo_list_add_entry.
    if (old != nullptr) with_kind(type, [&](const auto &k) { copy = k.copy(old); });
    push_entry(type, POINT, copy);
    return 0;
}

int undo_index_plus() {
    int n;
    // Undone steps are waiting for Redo, and a new step replaces them. With Undo_index 5 and
    // Undo_Now 4, the entries of steps 4 and 5 are freed and the new step becomes 4.
    if (Undo_index + 1 != Undo_Now) {
        Redo_Delete();
        n = Undo_Now;
    } else {
        n = Undo_index + 1;
    }
    Undo_index = n;
    Undo_Now = n + 1;
    undo_buttun(1);
    redo_buttun(0);
    return 1;
}

// Gives the oldest entry whose index is at least n. If step n has no entries this belongs to a
// later step, so callers compare the index. For indexes 3, 3, 2, 1 and n = 3 it is the second
// entry.
UNDO_LIST *search_list_undo_end(int n) {
    UNDO_LIST *found = nullptr;
    for (UNDO_LIST *p = undo_list_info.head; p != nullptr && p->index >= n; p = p->next) found = p;
    return found;
}

UNDO_LIST *search_list_undo_start(int n) {
    UNDO_LIST *p = undo_list_info.head;
    while (p != nullptr && p->index > n) p = p->next;
    // The tail gives null just as no match does; Undo and Redo recognise that case by e being the
    // tail.
    if (p == nullptr || p == undo_list_info.tail) return nullptr;
    return p;
}

int UndoRedo(UNDO_LIST *entry) {
    // Block entries are journalled but not replayed, so their type and record stay as they were.
    if (entry == nullptr || !known_type(entry->type) || entry->type / 10 == 6) return 0;
    with_kind(entry->type, [&](const auto &k) { k.undo_redo(entry); });
    return 1;
}

int Undo() {
    if (Undo_Now <= 1) return 0;
    // Lowered before the search, so a step without entries still counts as undone.
    Undo_Now -= 1;
    int n = Undo_Now;
    UNDO_LIST *e = search_list_undo_end(n);
    if (e == nullptr || e->index != n) return 1;
    UNDO_LIST *s = search_list_undo_start(n);
    if (s == e || (s == nullptr && e == undo_list_info.tail)) {
        UndoRedo(e);
    } else {
        // If one step changed a record from A to B to C, its entries hold A and B. Swapping in B
        // first and A second ends at A; the other order would end at B.
        for (UNDO_LIST *p : run(s, e)) UndoRedo(p);  // newest first
    }
    return 1;
}

int Redo() {
    if (Undo_Now > Undo_index) return 0;
    int n = Undo_Now;
    UNDO_LIST *e = search_list_undo_end(n);
    if (e != nullptr && e->index == n) {
        UNDO_LIST *s = search_list_undo_start(n);
        if (s == e || (s == nullptr && e == undo_list_info.tail)) {
            UndoRedo(e);
        } else {
            std::vector<UNDO_LIST *> v = run(s, e);
            // Replaying in recorded order brings that record from A to B and then to C.
            for (auto it = v.rbegin(); it != v.rend(); ++it) UndoRedo(*it);  // oldest first
        }
    }
    Undo_Now += 1;
    return 1;
}

int Redo_Delete() {
    if (search_list_undo_end(Undo_Now) == nullptr) return 1;
    // The undone steps lie together at the head, so freeing stops at the first older entry. The
    // counters are left to the caller.
    while (undo_list_info.head != nullptr && undo_list_info.head->index >= Undo_Now)
        if (!undo_list_free(undo_list_info.head)) break;
    return 1;
}

int undo_list_free(UNDO_LIST *entry) {
    UNDO_LIST *prev = nullptr;
    UNDO_LIST *p = undo_list_info.head;
    // Only addresses are compared, so an entry that is not in the journal is reported without
    // being read.
    while (p != nullptr && p != entry) {
        prev = p;
        p = p->next;
    }
    if (p == nullptr || entry == nullptr) {
        trace("list_undo : undo_list_free() : Not Found(0x%lx)\n", entry);
        return 0;
    }
    if (prev == nullptr)
        undo_list_info.head = p->next;
    else
        prev->next = p->next;
    if (undo_list_info.tail == p) undo_list_info.tail = prev;
    if (undo_list_info.head == nullptr) undo_list_info.tail = nullptr;
    if (p_undo_list == p) p_undo_list = nullptr;

    if (known_type(p->type)) {
        // old belongs to the entry in every state, POINT only while the type says deleted;
        // otherwise the record is left alone.
        with_kind(p->type, [&](const auto &k) {
            if (p->old != nullptr) k.release(p->old);
            if (p->type % 10 == UNDO_DELETED) {
                if (p->POINT != nullptr)
                    k.release(p->POINT);
                else if (p->type == 22)
                    diag_printf("This place is funny for NULL.");
            }
        });
    }
    delete p;
    return 1;
}

int undo_list_all_free() {
    while (undo_list_info.head != nullptr)
        if (!undo_list_free(undo_list_info.head)) break;
    // Back to the starting values, so the next undo_index_plus opens step 1.
    Undo_index = 0;
    Undo_Now = 1;
    return 1;
}

int undo_list_log() {
    char line[512];
    OneShotLog("----- Undo List Start -----\n");
    std::snprintf(line, sizeof(line), "Undo_index = %d   Undo_Now = %d\n", Undo_index, Undo_Now);
    OneShotLog(line);
    int i = 1;
    for (UNDO_LIST *p = undo_list_info.head; p != nullptr; p = p->next, ++i) {
        const char *label = "";
        if (p->type == 11) label = "CAD created";
        if (p->type == 12) label = "CAD deleted";
        if (p->type == 13) label = "CAD edited";
        std::snprintf(line, sizeof(line), "%d : 0x%lx : index = %d  %s\n", i, addr(p->POINT),
                      p->index, label);
        OneShotLog(line);
        // The cast to CAD holds for kind 1 only, so other kinds get just the address line.
        if (p->type / 10 == 1 && p->POINT != nullptr) {
            const CAD *c = static_cast<const CAD *>(p->POINT);
            std::snprintf(line, sizeof(line), "    code[%d] : (%f,%f)-(%f,%f) (%f,%f),R%f\n",
                          c->Code, c->SX, c->SY, c->EX, c->EY, c->CX, c->CY, c->R);
            OneShotLog(line);
        }
    }
    OneShotLog("----- Undo List End   -----\n");
    return 1;
}
