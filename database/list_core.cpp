#include "database/list_core.h"

#include "database/lists.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// Open-addressing map from pointer to pointer (linear probing, backward-shift
// erase). NULL is the empty key.
class PtrMap {
  public:
    struct Slot {
        const void *key;
        void *val;
    };

    explicit PtrMap(std::size_t expect) {
        std::size_t cap = 16;
        while (cap < expect * 2) cap <<= 1;
        slots_.assign(cap, Slot{nullptr, nullptr});
        mask_ = cap - 1;
    }

    Slot *find(const void *key) {
        if (key == nullptr) return nullptr;
        for (std::size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot &s = slots_[i];
            if (s.key == key) return &s;
            if (s.key == nullptr) return nullptr;
        }
    }

    // false when the key is NULL or already present
    bool insert(const void *key, void *val) {
        if (key == nullptr) return false;
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (std::size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot &s = slots_[i];
            if (s.key == key) return false;
            if (s.key == nullptr) {
                s = Slot{key, val};
                ++count_;
                return true;
            }
        }
    }

    void erase(const void *key) {
        if (key == nullptr) return;
        std::size_t i = hash(key) & mask_;
        while (slots_[i].key != key) {
            if (slots_[i].key == nullptr) return;
            i = (i + 1) & mask_;
        }
        // shift later members of the probe run back into the hole
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & mask_; slots_[j].key != nullptr; j = (j + 1) & mask_) {
            std::size_t home = hash(slots_[j].key) & mask_;
            bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = Slot{nullptr, nullptr};
        --count_;
    }

  private:
    static std::size_t hash(const void *p) {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(p);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, Slot{nullptr, nullptr});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot &s : old)
            if (s.key != nullptr) insert(s.key, s.val);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

// The table kept beside one long list: the predecessor of every node (NULL for
// the head) and the node of every record. It belongs to the LIST_INFO at
// `owner` and is trusted only while that head's first and last node are the
// ones it saw last.
struct ListIndex {
    LIST_INFO *owner;
    CAD_LIST *head;
    CAD_LIST *tail;
    PtrMap pred;
    PtrMap node_of;

    ListIndex(LIST_INFO *o, std::size_t n)
        : owner(o), head(nullptr), tail(nullptr), pred(n), node_of(n) {}
};

namespace list_core {
namespace {

// A walk at least this long builds the table.
int index_walk = 64;

// Never destroyed: records with lists may be freed by static destructors.
std::unordered_set<const ListIndex *> &live_tables() {
    static auto *live = new std::unordered_set<const ListIndex *>;
    return *live;
}

void free_table(ListIndex *ix) {
    live_tables().erase(ix);
    delete ix;
}

// The list's table when it can be trusted, else NULL (the pointer is cleared;
// a stale table of this list is released, a copied head's is left alone).
ListIndex *table(LIST_INFO *list) {
    ListIndex *ix = list->index;
    if (ix == nullptr) return nullptr;
    if (live_tables().count(ix) == 0 || ix->owner != list) {
        list->index = nullptr;
        return nullptr;
    }
    if (ix->head != list->head || ix->tail != list->tail) {
        free_table(ix);
        list->index = nullptr;
        return nullptr;
    }
    return ix;
}

void build(LIST_INFO *list, int length) {
    drop_index(list);
    auto *ix = new ListIndex(list, static_cast<std::size_t>(length));
    CAD_LIST *prev = nullptr;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next) {
        if (!ix->pred.insert(p, prev) || !ix->node_of.insert(p->data, p)) {
            delete ix;  // a record twice on the list, or no record: walk instead
            return;
        }
        prev = p;
    }
    ix->head = list->head;
    ix->tail = list->tail;
    live_tables().insert(ix);
    list->index = ix;
}

int length(const LIST_INFO *list) {
    int n = 0;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next) ++n;
    return n;
}

// Walks from the head to node; NULL when it is not on the list. prev gets its
// predecessor, steps (when given) the number of nodes passed.
CAD_LIST *walk_to(LIST_INFO *list, const CAD_LIST *node, CAD_LIST **prev, int *steps = nullptr) {
    int n = 0;
    CAD_LIST *before = nullptr;
    CAD_LIST *p = list->head;
    while (p != nullptr && p != node) {
        before = p;
        p = p->next;
        ++n;
    }
    *prev = before;
    if (steps != nullptr) *steps = n;
    return p;
}

void seal(LIST_INFO *list, ListIndex *ix) {
    if (list->head == nullptr) {
        drop_index(list);
        return;
    }
    ix->head = list->head;
    ix->tail = list->tail;
}

}  // namespace

void drop_index(LIST_INFO *list) {
    ListIndex *ix = list->index;
    list->index = nullptr;
    if (ix != nullptr && live_tables().count(ix) != 0 && ix->owner == list) free_table(ix);
}

bool has_index(const LIST_INFO *list) {
    return table(const_cast<LIST_INFO *>(list)) != nullptr;
}

void push_head(LIST_INFO *list, CAD_LIST *node) {
    if (list != &select_list_info) drawing_changed();
    ListIndex *ix = table(list);
    CAD_LIST *old = list->head;
    node->next = old;
    list->head = node;
    if (list->tail == nullptr) list->tail = node;
    if (ix == nullptr) return;
    if (!ix->pred.insert(node, nullptr) || !ix->node_of.insert(node->data, node)) {
        drop_index(list);
        return;
    }
    if (old != nullptr) ix->pred.find(old)->val = node;
    seal(list, ix);
}

void append(LIST_INFO *list, CAD_LIST *node) {
    if (list != &select_list_info) drawing_changed();
    ListIndex *ix = table(list);
    CAD_LIST *old = list->tail;
    node->next = nullptr;
    if (old == nullptr)
        list->head = node;
    else
        old->next = node;
    list->tail = node;
    if (ix == nullptr) return;
    if (!ix->pred.insert(node, old) || !ix->node_of.insert(node->data, node)) {
        drop_index(list);
        return;
    }
    seal(list, ix);
}

bool unlink(LIST_INFO *list, CAD_LIST *node) {
    if (node == nullptr) return false;
    if (list != &select_list_info) drawing_changed();
    ListIndex *ix = table(list);
    CAD_LIST *prev = nullptr;
    if (ix != nullptr) {
        PtrMap::Slot *s = ix->pred.find(node);
        if (s != nullptr) {
            prev = static_cast<CAD_LIST *>(s->val);
            if ((prev == nullptr ? list->head : prev->next) != node) ix = nullptr;
        } else if (walk_to(list, node, &prev) != nullptr) {
            ix = nullptr;  // on the list but not in the table
        } else {
            return false;  // the walk agrees: not on the list
        }
        if (ix == nullptr) {
            // relinked behind our back: forget the table and walk
            drop_index(list);
            return unlink(list, node);
        }
    } else {
        int steps = 0;
        CAD_LIST *p = walk_to(list, node, &prev, &steps);
        if (p == nullptr) {
            if (steps >= index_walk) build(list, steps);
            return false;
        }
        if (steps >= index_walk) {
            build(list, length(list));
            ix = table(list);
        }
    }
    CAD_LIST *next = node->next;
    if (prev == nullptr)
        list->head = next;
    else
        prev->next = next;
    if (next == nullptr) list->tail = prev;
    if (list->head == nullptr) list->tail = nullptr;
    if (ix != nullptr) {
        PtrMap::Slot *ns = next == nullptr ? nullptr : ix->pred.find(next);
        if (next != nullptr && ns == nullptr) {
            drop_index(list);  // the successor was linked by hand
        } else {
            if (ns != nullptr) ns->val = prev;
            ix->pred.erase(node);
            PtrMap::Slot *d = ix->node_of.find(node->data);
            if (d != nullptr && d->val == node) ix->node_of.erase(node->data);
            seal(list, ix);
        }
    }
    node->next = nullptr;
    return true;
}

CAD_LIST *find_data(LIST_INFO *list, const void *data) {
    ListIndex *ix = table(list);
    if (ix != nullptr) {
        PtrMap::Slot *s = ix->node_of.find(data);
        if (s != nullptr) {
            // trust a hit only while the node is linked where the table says
            auto *n = static_cast<CAD_LIST *>(s->val);
            PtrMap::Slot *p = ix->pred.find(n);
            if (p != nullptr && n->data == data &&
                (p->val == nullptr ? list->head : static_cast<CAD_LIST *>(p->val)->next) == n)
                return n;
        } else {
            // a miss is confirmed by the walk, so the table never hides a node
            CAD_LIST *n = list->head;
            while (n != nullptr && n->data != data) n = n->next;
            if (n == nullptr) return nullptr;
        }
        drop_index(list);  // relinked behind our back: walk and rebuild
    }
    int steps = 0;
    CAD_LIST *p = list->head;
    while (p != nullptr && p->data != data) {
        p = p->next;
        ++steps;
    }
    if (steps >= index_walk) build(list, p == nullptr ? steps : length(list));
    return p;
}

void set_index_walk(int steps) {
    index_walk = steps;
}

}  // namespace list_core
