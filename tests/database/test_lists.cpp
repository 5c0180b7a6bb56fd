// List families: the same cases run over every kind, plus the members that
// only some kinds have.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "database/charset.h"
#include "database/diag.h"
#include "database/list_core.h"
#include "database/lists.h"
#include "database/undo.h"

namespace {

// Type-erased view of one family; every record carries an integer tag.
struct Family {
    // The name becomes the suffix of each parameterised test, so it must be unique and hold only
    // characters that gtest accepts in a test name.
    const char *name;
    LIST_INFO *fixed;  // the only list of cam and select, else NULL
    // Both adds put the tag into a fresh record and hand back the new node, so a test can work on
    // any family without knowing its record type.
    CAD_LIST *(*add_first)(int tag, LIST_INFO *list);
    CAD_LIST *(*add_last)(int tag, LIST_INFO *list);
    int (*tag)(const void *rec);
    // After a successful delete the macro-built wrapper also deletes the record, which the plain
    // delete leaves to its caller. That way remove and release have the same effect for a test.
    int (*remove)(CAD_LIST *node, LIST_INFO *list);  // delete, or free without one
    int (*release)(CAD_LIST *node, LIST_INFO *list);
    int (*all_free)(LIST_INFO *list);
    int (*num)(LIST_INFO *list);
    CAD_LIST *(*search_num)(int n, LIST_INFO *list);
    CAD_LIST *(*search)(const void *rec, LIST_INFO *list);
    int (*search_to_num)(const void *rec, LIST_INFO *list);
    // Address of the family's search cursor, or NULL for a family that is given none; the cursor
    // test skips those.
    CAD_LIST **cursor;
    const char *delete_msg;  // printed by a failing delete
    const char *free_msg;    // printed by a failing free
    // Address of the family's p_..._list global, which must point to the node just added.
    CAD_LIST **last;         // node global
};

// A blank record of a family without owning members: all bytes zero.
template <class REC>
REC zeroed() {
    // Fits only records that can live with zero bytes. In a record with owning members this would
    // overwrite what the constructor set up. The cast to void pointer keeps the compiler from
    // warning about memset on a class type.
    REC r;
    std::memset(static_cast<void *>(&r), 0, sizeof(r));
    return r;
}

// The same token serves as text and as a name prefix: kind cad yields the name "cad" and, by
// pasting in FAMILY, calls such as cad_list_add_first and the global p_cad_list.
#define FAMILY_NAME(kind) #kind

// One family's view; `blank` makes the record that gets the tag.
#define FAMILY(kind, REC, TAGFIELD, cur, dmsg, fmsg, blank)                                        \
    Family {                                                                                       \
        FAMILY_NAME(kind), nullptr,                                                                \
            [](int t, LIST_INFO *l) {                                                              \
                REC r = blank;                                                                     \
                r.TAGFIELD = t;                                                                    \
                return kind##_list_add_first(&r, l);                                               \
            },                                                                                     \
            [](int t, LIST_INFO *l) {                                                              \
                REC r = blank;                                                                     \
                r.TAGFIELD = t;                                                                    \
                return kind##_list_add_last(&r, l);                                                \
            },                                                                                     \
            [](const void *p) { return static_cast<int>(static_cast<const REC *>(p)->TAGFIELD); }, \
            [](CAD_LIST *n, LIST_INFO *l) {                                                        \
                void *rec = n->data;                                                               \
                int r = kind##_list_delete(n, l);                                                  \
                if (r == 1) delete static_cast<REC *>(rec);                                        \
                return r;                                                                          \
            },                                                                                     \
            kind##_list_free, kind##_list_all_free, kind##_list_num, kind##_search_num,            \
            [](const void *p, LIST_INFO *l) {                                                      \
                return kind##_search_##kind(static_cast<const REC *>(p), l);                       \
            },                                                                                     \
            [](const void *p, LIST_INFO *l) {                                                      \
                return kind##_search_##kind##_to_num(static_cast<const REC *>(p), l);              \
            },                                                                                     \
            cur, dmsg, fmsg, &p_##kind##_list                                                      \
    }

// The blank is passed as an expression, not a value, so it is evaluated again inside each add and
// no record inherits the tag of an earlier one.
#define PLAIN_FAMILY(kind, REC, TAGFIELD, cur, dmsg, fmsg) \
    FAMILY(kind, REC, TAGFIELD, cur, dmsg, fmsg, zeroed<REC>())

// Records with owning members are made through their constructors.
#define OWNING_FAMILY(kind, REC, TAGFIELD, cur) FAMILY(kind, REC, TAGFIELD, cur, "", "", REC())

// These texts are compared byte for byte, the final newline included. The delete texts serve
// twice: for the plain delete and for the journaled delete in DeleteUndoOfAForeignNode.
const char kCadDel[] = "List_cad : cad_list_delete() : There is not data of structure data CAD.\n";
const char kCadFree[] = "List_cad : cad_list_free() : There is not data of structure data CAD.\n";
const char kEllDel[] =
    "List_ellipse : ellipse_list_delete() : There is not data of structure data ELLIPSE.\n";
const char kEllFree[] =
    "List_ellipse : ellipse_list_free() : There is not data of structure data ELLIPSE.\n";
const char kInsDel[] =
    "List_insert : insert_list_delete() : There is not data of structure data INSERT.\n";
const char kInsFree[] =
    "List_insert : insert_list_free() : There is not data of structure data INSERT.\n";
const char kVtxDel[] =
    "List_vertex : vertex_list_delete() : There is not data of structure data VERTEX.\n";
const char kVtxFree[] =
    "List_vertex : vertex_list_free() : There is not data of structure data VERTEX.\n";

// The position in this table is the test parameter: 0 to 6 come from the macros, 7 is cam and 8 is
// select. The table is built anew on each call and returned by value, so callers copy what they
// keep.
std::vector<Family> families() {
    std::vector<Family> v = {
        PLAIN_FAMILY(cad, CAD, Layer, &StartData, kCadDel, kCadFree),
        OWNING_FAMILY(dimension, DIMENSION, Layer, nullptr),
        OWNING_FAMILY(polyline, POLYLINE, layer, &PolyLineStartData),
        PLAIN_FAMILY(ellipse, ELLIPSE, Layer, &EllipseStartData, kEllDel, kEllFree),
        PLAIN_FAMILY(insert, INSERT, layer, nullptr, kInsDel, kInsFree),
        OWNING_FAMILY(block, BLOCK, layer, nullptr),
        PLAIN_FAMILY(vertex, VERTEX, reserved, nullptr, kVtxDel, kVtxFree),
    };
    // cam and select work on their one list; they have no delete member.
    v.push_back(Family{
        "cam", &cam_list_info,
        [](int t, LIST_INFO *) {
            // The list argument is ignored because the cam calls take none. The fixture sets its
            // list pointer to the same cam_list_info, so direct reads of head and tail see what
            // these calls change.
            CAM r{};
            r.code = t;
            return cam_list_add_first(&r);
        },
        [](int t, LIST_INFO *) {
            CAM r{};
            r.code = t;
            return cam_list_add_last(&r);
        },
        [](const void *p) { return static_cast<const CAM *>(p)->code; },
        [](CAD_LIST *n, LIST_INFO *) { return cam_list_free(n); },
        [](CAD_LIST *n, LIST_INFO *) { return cam_list_free(n); },
        [](LIST_INFO *) { return cam_list_all_free(); }, [](LIST_INFO *) { return cam_list_num(); },
        [](int n, LIST_INFO *) { return cam_search_num(n); },
        [](const void *p, LIST_INFO *) { return cam_search_cam(static_cast<const CAM *>(p)); },
        [](const void *p, LIST_INFO *) {
            return cam_search_cam_to_num(static_cast<const CAM *>(p));
        },
        nullptr, "", "", &p_cam_list});
    // The select adds return a status instead of a node, 0 meaning success here. The wrapper
    // therefore checks the status and fetches the new node from p_select_list.
    v.push_back(Family{"select", &select_list_info,
                       [](int t, LIST_INFO *) {
                           SELECT r{};
                           r.index = t;
                           EXPECT_EQ(select_list_add_first(&r), 0);
                           return p_select_list;
                       },
                       [](int t, LIST_INFO *) {
                           SELECT r{};
                           r.index = t;
                           EXPECT_EQ(select_list_add_last(&r), 0);
                           return p_select_list;
                       },
                       [](const void *p) { return static_cast<const SELECT *>(p)->index; },
                       [](CAD_LIST *n, LIST_INFO *) { return select_list_free(n); },
                       [](CAD_LIST *n, LIST_INFO *) { return select_list_free(n); },
                       [](LIST_INFO *) { return select_list_all_free(); },
                       [](LIST_INFO *) { return select_list_num(); },
                       [](int n, LIST_INFO *) { return select_search_num(n); },
                       // select has no record search; its node search stands in (by position)
                       [](const void *p, LIST_INFO *) {
                           // Compares the address of the record, not its contents, to match what
                           // the other families' searches are expected to do.
                           for (CAD_LIST *n = select_list_info.head; n != nullptr; n = n->next)
                               if (n->data == p) return n;
                           return static_cast<CAD_LIST *>(nullptr);
                       },
                       [](const void *p, LIST_INFO *) {
                           // Two steps: find the node that holds the record, then ask for that
                           // node's position. A record that is not listed gives 0, as in the other
                           // families.
                           for (CAD_LIST *n = select_list_info.head; n != nullptr; n = n->next)
                               if (n->data == p) return select_search_select_to_num(n);
                           return 0;
                       },
                       nullptr, "", "", &p_select_list});
    return v;
}

// Tags of the list from the head, and a check of the head/tail invariant.
std::string order(const Family &f, LIST_INFO *list) {
    // Joins the tags with commas, so nodes tagged 2, 3 and 4 give "2,3,4" and an empty list gives
    // an empty string. Meanwhile last trails the walk and ends on the final node.
    std::string s;
    CAD_LIST *last = nullptr;
    for (CAD_LIST *p = list->head; p != nullptr; p = p->next) {
        if (!s.empty()) s += ",";
        s += std::to_string(f.tag(p->data));
        last = p;
    }
    // A tail left on a removed node shows up here, even when the chain from the head is right. On
    // an empty list last is still null, so the tail must be null too.
    EXPECT_EQ(list->tail, last) << f.name;
    if (list->head == nullptr) {
        EXPECT_EQ(list->tail, nullptr) << f.name;
    }
    return s;
}

// Runs each TEST_P once per family, with the parameter as index into families(). The tests reach
// the list only through f and list, so a new family needs a table entry and a larger range, not
// new tests.
class ListFamilies : public ::testing::TestWithParam<int> {
  protected:
    // cam and select work on their global list; the other families get the fixture's own head. A
    // global list must come in empty, which the TearDown of the test before it ensures.
    void SetUp() override {
        f = families()[static_cast<size_t>(GetParam())];
        list = f.fixed != nullptr ? f.fixed : &local;
    }
    // Freeing the nodes must also drop the lookup table, since its entries would otherwise refer
    // to nodes that are gone.
    void TearDown() override {
        f.all_free(list);
        EXPECT_EQ(list->head, nullptr);
        EXPECT_FALSE(list_core::has_index(list));
    }
    // n records tagged 1..n appended in order
    void fill(int n) {
        for (int i = 1; i <= n; ++i) f.add_last(i, list);
    }
    Family f;
    // Tests append to this at once, so its default constructor has to leave head and tail null.
    LIST_INFO local;
    LIST_INFO *list = nullptr;
};

TEST_P(ListFamilies, HeadAndTailAfterRemovals) {
    // With one node, head and tail are the same, so removing it has to clear both ends in one
    // call.
    CAD_LIST *only = f.add_last(7, list);
    EXPECT_EQ(*f.last, only);
    EXPECT_EQ(list->head, only);
    EXPECT_EQ(list->tail, only);
    EXPECT_EQ(f.remove(only, list), 1);
    EXPECT_EQ(order(f, list), "");

    // From 1,2,3,4 the head, the tail and then a middle node are taken out, which covers each way
    // a node can be linked.
    fill(4);
    EXPECT_EQ(f.remove(list->head, list), 1);
    EXPECT_EQ(order(f, list), "2,3,4");
    EXPECT_EQ(f.remove(list->tail, list), 1);
    EXPECT_EQ(order(f, list), "2,3");
    // Appending right after the tail was removed shows that the tail moved back to the node tagged
    // 3. With a stale tail, 9 would be linked behind a node that no longer exists.
    f.add_last(9, list);
    EXPECT_EQ(order(f, list), "2,3,9");
    // The argument is a position, not a tag: in 2,3,9 position 2 holds tag 3, so 2,9 remains.
    CAD_LIST *mid = f.search_num(2, list);
    EXPECT_EQ(f.release(mid, list), 1);
    EXPECT_EQ(order(f, list), "2,9");
    f.add_first(1, list);
    EXPECT_EQ(order(f, list), "1,2,9");
    EXPECT_EQ(f.num(list), 3);
}

TEST_P(ListFamilies, SearchByPositionAndIdentity) {
    fill(5);
    // Positions count from 1. With five nodes, 1 and 5 are the ends, while -1, 0 and 6 lie just
    // outside and must give NULL.
    struct {
        int n;
        int tag;  // 0: NULL
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 0}};
    for (auto c : cases) {
        CAD_LIST *p = f.search_num(c.n, list);
        // A tag of 0 expects NULL. For the other cases ASSERT ends the test at a null result, so
        // the expected tag is compared only against a real node.
        if (c.tag == 0)
            EXPECT_EQ(p, nullptr) << f.name << " n=" << c.n;
        else
            ASSERT_NE(p, nullptr) << f.name << " n=" << c.n;
        if (p != nullptr) {
            EXPECT_EQ(f.tag(p->data), c.tag) << f.name;
        }
    }
    CAD_LIST *third = f.search_num(3, list);
    EXPECT_EQ(f.search(third->data, list), third);
    EXPECT_EQ(f.search_to_num(third->data, list), 3);
    // a record with equal contents elsewhere is not on the list
    CAD_LIST *other = f.add_last(3, list);
    // Both records now carry tag 3, at positions 3 and 6. Finding the new one at 6 proves that the
    // search goes by record address, because a search by contents would stop at 3.
    EXPECT_EQ(f.search(other->data, list), other);
    EXPECT_EQ(f.search_to_num(other->data, list), 6);
    f.release(other, list);
    EXPECT_EQ(f.search_to_num(third->data, list), 3);
    // Kept only as an address to look for. The release frees the record, so the two searches that
    // follow may compare this pointer but must not read through it.
    void *gone = third->data;
    EXPECT_EQ(f.release(third, list), 1);
    EXPECT_EQ(f.search(gone, list), nullptr);
    EXPECT_EQ(f.search_to_num(gone, list), 0);
}

TEST_P(ListFamilies, FailingCallsSayTheirMessage) {
    if (f.fixed != nullptr) {
        // the only list: a node of no list is absent
        CAD_LIST stray{nullptr, nullptr};
        // The stray node lives on the stack and was never linked. The free has to look for it on
        // the list first and return 0, as releasing it would hand stack memory to the allocator.
        fill(2);
        diag_capture_begin();
        EXPECT_EQ(f.release(&stray, list), 0);
        EXPECT_EQ(diag_capture_end(), "");
        EXPECT_EQ(order(f, list), "1,2");
        return;
    }
    // The foreign node is a real one with a record, but on another list. A failing call must leave
    // both lists as they were.
    LIST_INFO other;
    CAD_LIST *foreign = f.add_last(5, &other);
    fill(2);
    // The capture collects what is printed between begin and end. Each call gets its own capture
    // because delete and free name themselves in their messages.
    diag_capture_begin();
    // The wrapper deletes the record only when the result is 1, so after this failure the foreign
    // record is still there for the order check below.
    EXPECT_EQ(f.remove(foreign, list), 0);
    std::string said_delete = diag_capture_end();
    diag_capture_begin();
    EXPECT_EQ(f.release(foreign, list), 0);
    std::string said_free = diag_capture_end();
    // For families whose expected text is empty, this checks that the failing call prints nothing.
    EXPECT_EQ(said_delete, f.delete_msg) << f.name;
    EXPECT_EQ(said_free, f.free_msg) << f.name;
    EXPECT_EQ(order(f, list), "1,2");
    EXPECT_EQ(order(f, &other), "5");
    // TearDown frees only the fixture's list, so this second one is emptied here.
    f.all_free(&other);
}

// Long lists keep a lookup table; results must stay those of the walk.
TEST_P(ListFamilies, LongListsKeepTheirOrder) {
    const int n = 300;
    fill(n);
    // The model holds the expected tags in list order. Each step applies the same change to the
    // model and to the list, and the two are compared at the end.
    std::list<int> model;
    for (int i = 1; i <= n; ++i) model.push_back(i);
    // A fixed seed per family makes the sequence of steps repeat from run to run, so a failing
    // step can be reached again.
    std::mt19937 rng(GetParam() + 1);
    // New tags start at 301 and are not reused, so the final comparison tells every record apart.
    int next_tag = n + 1;
    for (int step = 0; step < 400; ++step) {
        int size = static_cast<int>(model.size());
        // 0 adds in front, 1 adds at the end, 2 removes and 3 releases. Adds and removals are
        // about equally likely, which keeps the length near 300. An empty list takes an add in any
        // case, because the modulus below needs a size above zero.
        int what = static_cast<int>(rng() % 4);
        if (size == 0 || what == 0) {
            f.add_first(next_tag, list);
            model.push_front(next_tag++);
        } else if (what == 1) {
            f.add_last(next_tag, list);
            model.push_back(next_tag++);
        } else {
            // The remainder runs from 0 to size - 1, so adding 1 gives a list position. The
            // model's iterator starts at the first element and therefore advances by pos - 1.
            int pos = static_cast<int>(rng() % static_cast<unsigned>(size)) + 1;
            CAD_LIST *node = f.search_num(pos, list);
            ASSERT_NE(node, nullptr);
            // Searching between changes is the point of the test: a table entry that an earlier
            // add or removal left out of date would give the wrong node here.
            ASSERT_EQ(f.search(node->data, list), node);
            auto it = model.begin();
            std::advance(it, pos - 1);
            model.erase(it);
            // Both ways of taking a node out have to keep the lookup table in step, so they are
            // mixed in one run.
            ASSERT_EQ(what == 2 ? f.remove(node, list) : f.release(node, list), 1);
        }
    }
    std::string want;
    for (int t : model) want += (want.empty() ? "" : ",") + std::to_string(t);
    EXPECT_EQ(order(f, list), want);
    EXPECT_EQ(f.num(list), static_cast<int>(model.size()));
    EXPECT_TRUE(list_core::has_index(list)) << "long walks build the table";
}

// Range leaves out its upper end, so this gives 0 to 8, one index for each of the nine families.
// The bound must follow the table: too large reads past its end, too small skips families.
INSTANTIATE_TEST_SUITE_P(AllKinds, ListFamilies, ::testing::Range(0, 9),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(families()[static_cast<size_t>(i.param)].name);
                         });

// The three kinds with a search cursor.
TEST(ListCursors, RemovalClearsTheCursor) {
    for (const Family &f : families()) {
        if (f.cursor == nullptr) continue;
        LIST_INFO local;
        LIST_INFO *list = &local;
        // Nodes 1, 2 and 3 go in turn: 1 while the cursor is on 2, then 2 under the cursor, then 3
        // with the cursor moved to it. Nothing is left to free when the local head goes out of
        // scope.
        for (int i = 1; i <= 3; ++i) f.add_last(i, list);
        CAD_LIST *second = f.search_num(2, list);
        *f.cursor = second;
        EXPECT_EQ(f.release(list->head, list), 1);
        EXPECT_EQ(*f.cursor, second) << f.name;  // another node leaves it alone
        // Checks the delete path, while the release further down checks the free path. Either one
        // would leave the cursor on a dead node if it did not clear it.
        EXPECT_EQ(f.remove(second, list), 1);
        EXPECT_EQ(*f.cursor, nullptr) << f.name;
        *f.cursor = list->head;
        EXPECT_EQ(f.release(list->head, list), 1);
        EXPECT_EQ(*f.cursor, nullptr) << f.name;
        EXPECT_EQ(list->head, nullptr);
    }
}

// These tests fill the program's global lists, so TearDown empties them to keep one test's nodes
// out of the next. The cam list is not among them, and the test that uses it frees it itself.
class ListMembers : public ::testing::Test {
  protected:
    void TearDown() override {
        cad_list_all_free(&cad_list_info);
        polyline_list_all_free(&polyline_list_info);
        block_list_all_free(&block_list_info);
        select_list_all_free();
        undo_list_all_free();
    }
};

// init_cad fills every field first, so tests set only what they care about and no field is left
// undefined.
CAD line(int layer, double x) {
    CAD c;
    init_cad(&c);
    c.Code = CAD_LINE;
    c.Layer = layer;
    c.SX = x;
    return c;
}

TEST_F(ListMembers, DeleteKeepsTheRecordForReAdding) {
    CAD a = line(1, 0), b = line(2, 0);
    cad_list_add_last(&a, &cad_list_info);
    CAD_LIST *nb = cad_list_add_last(&b, &cad_list_info);
    // Taken before the delete, because afterwards the node may no longer be read. The record
    // itself stays alive and belongs to the test until it is added again.
    CAD *rec = static_cast<CAD *>(nb->data);
    EXPECT_EQ(cad_list_delete(nb, &cad_list_info), 1);
    EXPECT_EQ(cad_search_cad(rec, &cad_list_info), nullptr);
    // Unlike the plain adds, this one links the given record itself instead of a copy, as the
    // pointer comparison shows. Ownership goes back to the list, and TearDown frees the record
    // with it.
    CAD_LIST *back = r_cad_list_add_first(rec, &cad_list_info);
    EXPECT_EQ(back->data, rec);
    EXPECT_EQ(cad_list_info.head, back);
    EXPECT_EQ(p_cad_list, back);
    EXPECT_EQ(cad_search_cad_to_num(rec, &cad_list_info), 1);
}

TEST_F(ListMembers, AddCopiesAndEditKeepsTheRecordInPlace) {
    CAD a = line(1, 5);
    CAD_LIST *n = cad_list_add_first(&a, &cad_list_info);
    a.SX = 99;  // the caller's change does not reach the listed copy
    CAD *rec = static_cast<CAD *>(n->data);
    EXPECT_EQ(rec->SX, 5);

    CAD moved = line(1, 20);
    // The edit writes the new values into the listed record, so pointers to it stay good. The
    // returned node carries the old values and points to n, but it is not on the list: the count
    // stays 1.
    CAD_LIST *prev = cad_list_edit(n, &moved);
    EXPECT_EQ(p_cad_list, prev);
    EXPECT_EQ(prev->next, n);
    EXPECT_EQ(static_cast<CAD *>(prev->data)->SX, 5);
    EXPECT_EQ(n->data, rec);
    EXPECT_EQ(rec->SX, 20);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    // The returned node and its record belong to the caller. The record goes first because it is
    // reached through the node.
    delete static_cast<CAD *>(prev->data);
    delete prev;

    undo_index_plus();
    CAD again = line(1, 30);
    // The journaled edit returns n itself, not a node with the old values, so there is nothing to
    // delete here. TearDown empties the undo list.
    EXPECT_EQ(cad_list_edit_with_undo(n, &again), n);
    EXPECT_EQ(n->data, rec);
    EXPECT_EQ(rec->SX, 30);
}

TEST_F(ListMembers, BlockNameIsASubstringSearch) {
    BLOCK b;
    init_block(&b);
    struct {
        const char *name;
    } blocks[] = {{"AB"}, {"A"}, {"XYZ"}};
    for (auto &k : blocks) {
        // One BLOCK is reused for all three names. This works because the add copies it, so the
        // next strcpy does not change blocks already listed.
        std::strcpy(b.name, k.name);
        block_list_add_last(&b, &block_list_info);
    }
    // The first block whose name contains the query wins, even over a later exact match: "A" gives
    // position 1, the block "AB", although block 2 is named exactly "A".
    struct {
        const char *query;
        int pos;  // 0: none
    } cases[] = {{"A", 1}, {"AB", 1}, {"Y", 3}, {"B", 1}, {"Q", 0}};
    for (auto c : cases) {
        CAD_LIST *p = block_search_block_name(c.query, &block_list_info);
        // A miss is turned into 0 before the node is read, so hits and misses compare against the
        // same column.
        EXPECT_EQ(p == nullptr
                      ? 0
                      : block_search_block_to_num(static_cast<BLOCK *>(p->data), &block_list_info),
                  c.pos)
            << c.query;
    }
}

TEST_F(ListMembers, SelectionSearchesCompareEntitiesAndNodes) {
    CAD a = line(1, 0), b = line(2, 0);
    CAD_LIST *na = cad_list_add_last(&a, &cad_list_info);
    CAD_LIST *nb = cad_list_add_last(&b, &cad_list_info);
    // Entry 1 is a position with no entity, so its data is null and the CAD search has to pass
    // over it.
    SELECT s{};
    s.index = SEL_POSITION;
    select_list_add_last(&s);
    s.index = SEL_DIMENSION;  // same pointer, wrong kind
    s.data = nb->data;
    select_list_add_last(&s);
    // Entry 3 still holds the same pointer as entry 2, now with a CAD kind. The search must skip 2
    // and stop here, and it must accept the reversed kind as well as the plain one.
    s.index = SEL_CAD_REVERSED;
    select_list_add_last(&s);
    // Saved now, since the next add moves p_select_list on to entry 4.
    CAD_LIST *third = p_select_list;
    s.index = SEL_CAD;
    s.data = na->data;
    select_list_add_last(&s);
    EXPECT_EQ(select_search_cad(static_cast<CAD *>(nb->data)), third);
    EXPECT_EQ(select_search_cad(static_cast<CAD *>(na->data)), p_select_list);
    EXPECT_EQ(select_search_cad(&a), nullptr);  // contents equal, not the record
    EXPECT_EQ(select_search_select_to_num(third), 3);
    CAD_LIST stray{third->data, nullptr};
    EXPECT_EQ(select_search_select_to_num(&stray), 0);  // the node, not its entry
    select_list_all_free();
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);  // entities are not the selection's
}

TEST_F(ListMembers, VertexCopyAndPolylineValueSemantics) {
    POLYLINE pl;
    init_polyline(&pl);
    EXPECT_EQ(pl.code, 1);
    EXPECT_EQ(pl.split, 7);
    EXPECT_DOUBLE_EQ(pl.pitch, 0.05);
    for (int i = 0; i < 3; ++i) {
        VERTEX v;
        init_vertex(&v);
        v.x = i;
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    LIST_INFO copy;
    // The copy must have its own nodes and its own records in the same order. The differing record
    // address shows the first, and x = 2 at the tail shows the second.
    EXPECT_EQ(copy_vertex_list_info(&pl.vertex_list_info, &copy), 1);
    EXPECT_EQ(vertex_list_num(&copy), 3);
    EXPECT_NE(copy.head->data, pl.vertex_list_info.head->data);
    EXPECT_EQ(static_cast<VERTEX *>(copy.tail->data)->x, 2);
    vertex_list_all_free(&copy);

    CAD_LIST *n = polyline_list_add_last(&pl, &polyline_list_info);
    POLYLINE *listed = static_cast<POLYLINE *>(n->data);
    vertex_list_all_free(&pl.vertex_list_info);  // the list holds its own vertices
    EXPECT_EQ(vertex_list_num(&listed->vertex_list_info), 3);

    // Copy construction has to duplicate the vertices. If they were shared, writing 42 would also
    // show in the listed polyline, whose first x must stay 0.
    POLYLINE other(*listed);
    static_cast<VERTEX *>(other.vertex_list_info.head->data)->x = 42;
    EXPECT_EQ(static_cast<VERTEX *>(listed->vertex_list_info.head->data)->x, 0);
    // Assignment replaces the old vertices instead of adding to them: the 42 is gone and the count
    // is 3, not 6.
    other = *listed;
    EXPECT_EQ(static_cast<VERTEX *>(other.vertex_list_info.head->data)->x, 0);
    EXPECT_EQ(vertex_list_num(&other.vertex_list_info), 3);
}

TEST_F(ListMembers, BlockCopyIsDeepAndSharesNoTable) {
    BLOCK b;
    init_block(&b);
    EXPECT_STREQ(b.name, "noname");
    // Two hundred nodes are enough for the search of the tail below to build a lookup table, and
    // that table is what the copy must not take over.
    for (int i = 0; i < 200; ++i) {
        CAD c = line(i, i);
        cad_list_add_last(&c, &b.cad_list_info);
    }
    CAD_LIST *last = b.cad_list_info.tail;
    EXPECT_EQ(cad_search_cad(static_cast<CAD *>(last->data), &b.cad_list_info), last);
    EXPECT_TRUE(list_core::has_index(&b.cad_list_info));
    POLYLINE pl;
    init_polyline(&pl);
    polyline_list_add_last(&pl, &b.polyline_list_info);

    BLOCK c(b);
    // The copy starts without a table. One carried over would map the original's records to the
    // original's nodes, and the search two lines down would find a record that is not in the copy.
    EXPECT_FALSE(list_core::has_index(&c.cad_list_info));
    EXPECT_EQ(cad_list_num(&c.cad_list_info), 200);
    EXPECT_EQ(cad_search_cad(static_cast<CAD *>(last->data), &c.cad_list_info), nullptr);
    // Shortening the copy to 199 must leave the original at 200, with its table still finding the
    // tail.
    EXPECT_EQ(cad_list_free(c.cad_list_info.tail, &c.cad_list_info), 1);
    EXPECT_EQ(cad_list_num(&b.cad_list_info), 200);
    EXPECT_EQ(cad_search_cad(static_cast<CAD *>(last->data), &b.cad_list_info), last);

    // a head copied by assignment does not use the original's table
    LIST_INFO alias = b.cad_list_info;
    CAD extra = line(900, 0);
    // The alias shares all 200 nodes with b. Adding in front moves only the alias's head: the new
    // node points to b's first node, while b still starts where it did.
    CAD_LIST *front = cad_list_add_first(&extra, &alias);
    EXPECT_EQ(cad_search_cad(static_cast<CAD *>(front->data), &alias), front);
    EXPECT_EQ(cad_search_cad(static_cast<CAD *>(front->data), &b.cad_list_info), nullptr);
    EXPECT_EQ(cad_list_num(&b.cad_list_info), 200);
    // undo the alias by hand: the front node belongs to no one else
    delete static_cast<CAD *>(front->data);
    // Only the front node is deleted. Freeing the whole alias list would also release the 200
    // nodes that b still owns.
    delete front;
    alias.head = alias.tail = nullptr;
    list_core::drop_index(&alias);

    // b gives up its 200 lines for copies of the 199 in c, so last must not be used after this.
    b = c;
    EXPECT_EQ(cad_list_num(&b.cad_list_info), 199);
    EXPECT_EQ(polyline_list_num(&b.polyline_list_info), 1);
    // Adds a third owner of the same contents. b and c are destroyed when the test body ends and
    // the listed copy is freed later in TearDown, so none of them may share nodes.
    block_list_add_last(&b, &block_list_info);
}

TEST_F(ListMembers, DumpsStartWithTheirHeading) {
    CAD a = line(1, 0);
    a.Color = 0xFF00;
    cad_list_add_last(&a, &cad_list_info);
    diag_capture_begin();
    cad_list_print(&cad_list_info);
    std::string out = diag_capture_end();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The expected text stops at 0x because the address after it differs from run to run; the next
    // check covers the rest of the line.
    EXPECT_EQ(
        out.rfind("----- CAD \xa5\xea\xa5\xb9\xa5\xc8\xa4\xf2\xc9\xbd\xbc\xa8 -----\n1(0x", 0), 0u)
        << out;
    EXPECT_NE(out.find(" : code[1] : style[1] : color[0xff00] : (0.000000,0.000000)-(0.000000,"
                       "0.000000) (0.000000,0.000000),R0.000000\n"),
              std::string::npos)
        << out;
}

// Every field gets its default, whatever the record held before.
TEST(Records, InitialisersSetEveryField) {
    CAD c;
    // Filling the record with a non-zero pattern first makes a field that the initialiser forgets
    // stand out, where fresh memory might happen to be zero.
    std::memset(static_cast<void *>(&c), 0x5a, sizeof c);
    EXPECT_EQ(init_cad(&c), 1);
    EXPECT_EQ(c.Layer, 0);
    EXPECT_EQ(c.Code, CAD_POINT);
    EXPECT_EQ(c.Style, 1);
    EXPECT_EQ(c.Color, 0xFFFFFF);
    for (double v : {c.SX, c.SY, c.EX, c.EY, c.CX, c.CY, c.R}) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(c.reserve, 0);

    ELLIPSE e;
    std::memset(static_cast<void *>(&e), 0x5a, sizeof e);
    EXPECT_EQ(init_ellipse(&e), 1);
    EXPECT_EQ(e.Code, 0);
    EXPECT_EQ(e.Layer, 0);
    EXPECT_EQ(e.Color, 0xFFFFFF);
    EXPECT_EQ(e.Style, 0);
    for (double v : {e.CX, e.CY, e.DX, e.DY, e.SA}) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(e.K, 360.0);
    EXPECT_EQ(e.EA, 360.0);

    VERTEX v;
    std::memset(static_cast<void *>(&v), 0x5a, sizeof v);
    EXPECT_EQ(init_vertex(&v), 1);
    EXPECT_EQ(v.reserved, 0);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);

    INSERT n;
    std::memset(static_cast<void *>(&n), 0x5a, sizeof n);
    EXPECT_EQ(init_insert(&n), 1);
    EXPECT_STREQ(n.name, "None");
    EXPECT_EQ(n.layer, 0);
    EXPECT_EQ(n.color, 0xFFFFFF);
    EXPECT_EQ(n.style, 0);
    for (double d : {n.x, n.y, n.angle, n.column_pitch, n.row_pitch}) EXPECT_EQ(d, 0.0);
    EXPECT_EQ(n.scale_x, 1.0);
    EXPECT_EQ(n.scale_y, 1.0);
    EXPECT_EQ(n.column_num, 0);
    EXPECT_EQ(n.row_num, 0);

    POLYLINE pl;
    // A POLYLINE owns a vertex list, so it cannot be overwritten with memset like the records
    // above. Its plain fields get 9 instead, which is none of the defaults.
    pl.layer = pl.style = pl.color = pl.flags = pl.vertex_num = 9;
    VERTEX held{};
    // Gives the initialiser a list that is not empty, so the null head and tail below show that it
    // was cleared.
    vertex_list_add_last(&held, &pl.vertex_list_info);
    EXPECT_EQ(init_polyline(&pl), 1);
    EXPECT_EQ(pl.layer, 0);
    EXPECT_EQ(pl.code, 1);
    EXPECT_EQ(pl.style, 1);
    EXPECT_EQ(pl.color, 0xFFFFFF);
    EXPECT_EQ(pl.split, 7);
    EXPECT_EQ(pl.pitch, 0.05);
    EXPECT_EQ(pl.flags, 0);
    EXPECT_EQ(pl.vertex_num, 0);
    EXPECT_EQ(pl.vertex_list_info.head, nullptr);
    EXPECT_EQ(pl.vertex_list_info.tail, nullptr);

    BLOCK b;
    std::strcpy(b.name, "old");
    b.layer = 4;
    // The same idea for a block: a CAD list with one entry checks that the initialiser clears
    // contents as well as plain fields.
    CAD inner{};
    cad_list_add_last(&inner, &b.cad_list_info);
    EXPECT_EQ(init_block(&b), 1);
    EXPECT_STREQ(b.name, "noname");
    EXPECT_EQ(b.layer, 0);
    for (LIST_INFO *l : {&b.cad_list_info, &b.dimension_list_info, &b.polyline_list_info,
                         &b.insert_list_info, &b.ellipse_list_info}) {
        EXPECT_EQ(l->head, nullptr);
        EXPECT_EQ(l->tail, nullptr);
    }
}

// A dimension copies its two arrays: the listed copy, a before-image and the
// caller's record are released independently (checked under the sanitizers).
TEST(Records, DimensionCopiesItsArrays) {
    DIMENSION d;
    // index is the element count of AssistLine, as StrokeNum is that of Stroke. Copies are made by
    // these counts, so each has to match its allocation.
    d.index = 2;
    d.AssistLine = static_cast<ASSISTLINE *>(std::calloc(2, sizeof(ASSISTLINE)));
    // The marks sit in the last element of each array, 1 of 2 here and 2 of 3 below, so a copy
    // that stops short is noticed.
    d.AssistLine[1].r = 7;
    d.StrokeNum = 3;
    d.Stroke = static_cast<FONT_STROKE *>(std::calloc(3, sizeof(FONT_STROKE)));
    d.Stroke[2].code = 4;
    std::strcpy(d.Text, "12.5");

    LIST_INFO list;
    CAD_LIST *n = dimension_list_add_last(&d, &list);
    auto *listed = static_cast<DIMENSION *>(n->data);
    EXPECT_NE(listed->AssistLine, d.AssistLine);
    EXPECT_NE(listed->Stroke, d.Stroke);
    EXPECT_EQ(listed->AssistLine[1].r, 7);
    EXPECT_EQ(listed->Stroke[2].code, 4);
    EXPECT_STREQ(listed->Text, "12.5");

    d.AssistLine[1].r = 99;  // the caller's array is its own
    EXPECT_EQ(listed->AssistLine[1].r, 7);

    DIMENSION other;
    // The first assignment goes into an empty record, the second into one that already holds
    // arrays. Only the second shows that old arrays are released and not leaked.
    other = *listed;
    EXPECT_NE(other.Stroke, listed->Stroke);
    EXPECT_EQ(other.index, 2);
    other = d;  // assignment releases what it held
    EXPECT_EQ(other.AssistLine[1].r, 99);

    // no arrays: the counts follow the pointers
    DIMENSION bare;
    bare.index = 5;  // count without an array
    DIMENSION copy(bare);
    EXPECT_EQ(copy.AssistLine, nullptr);
    // The bare record claims 5 elements but has no array. The copy sets the count to 0, so a loop
    // over the copy cannot run into the null pointer.
    EXPECT_EQ(copy.index, 0);

    dimension_list_all_free(&list);
}

// A failing journaled delete says what the plain delete says and journals
// nothing.
TEST(ListMessages, DeleteUndoOfAForeignNode) {
// Expands to one braced Case whose parts follow the order of the struct's members: name, add,
// journaled delete, free, message. Changing the struct means changing this macro too.
#define UNDO_CASE(kind, REC, msg)                                            \
    {                                                                        \
#kind, [](LIST_INFO *l) {                                                  \
            REC r{};                                                               \
            return kind##_list_add_last(&r, l);                                    \
        },                                                                         \
            kind##_list_delete_Undo, kind##_list_all_free, msg \
    }
    struct Case {
        const char *name;
        CAD_LIST *(*add)(LIST_INFO *);
        int (*delete_undo)(CAD_LIST *, LIST_INFO *);
        int (*all_free)(LIST_INFO *);
        const char *msg;
    } cases[] = {
        UNDO_CASE(cad, CAD, kCadDel),       UNDO_CASE(dimension, DIMENSION, ""),
        UNDO_CASE(polyline, POLYLINE, ""),  UNDO_CASE(ellipse, ELLIPSE, kEllDel),
        UNDO_CASE(insert, INSERT, kInsDel), UNDO_CASE(block, BLOCK, ""),
    };
#undef UNDO_CASE
    for (const Case &c : cases) {
        LIST_INFO mine, other;
        // The list gets a node of its own, so the delete fails because the node is foreign and not
        // because the list is empty.
        c.add(&mine);
        CAD_LIST *foreign = c.add(&other);
        undo_index_plus();
        diag_capture_begin();
        EXPECT_EQ(c.delete_undo(foreign, &mine), 0) << c.name;
        EXPECT_EQ(diag_capture_end(), c.msg) << c.name;
        // Depends on the journal being empty beforehand, which the undo_list_all_free at the end
        // of the previous round provides.
        EXPECT_EQ(undo_list_info.head, nullptr) << c.name;
        // The same node with its proper list succeeds, which shows that the earlier refusal was
        // about the list and not the node.
        EXPECT_EQ(c.delete_undo(foreign, &other), 1) << c.name;
        EXPECT_EQ(other.head, nullptr) << c.name;
        ASSERT_NE(undo_list_info.head, nullptr) << c.name;
        // Only the last decimal digit of the type is compared, so 23 would count as 3. The higher
        // digits are not checked here.
        EXPECT_EQ(undo_list_info.head->type % 10, UNDO_DELETED) << c.name;
        undo_list_all_free();  // releases the deleted record
        c.all_free(&mine);
    }
}

// Declared apart from its definition because GCC does not take this attribute on a definition. It
// makes the compiler check the arguments against the format string.
std::string fmt(const char *f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char *f, ...) {
    // vsnprintf cuts off anything beyond 511 characters, so a longer expected line has to be put
    // together from several calls.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Gives pointers the type that the %lx in the expected lines needs. Where unsigned long is
// narrower than a pointer, the upper bits are dropped.
unsigned long address(const void *p) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p));
}

// Ends every dump, nested ones included, so a polyline's text closes with two rules: its vertices'
// and its own.
const char kRule[] = "------------------------------\n";
std::string heading(const char *kind) {
    return fmt("----- %s \xa5\xea\xa5\xb9\xa5\xc8\xa4\xf2\xc9\xbd\xbc\xa8 -----\n", kind);
}

TEST_F(ListMembers, DumpsPrintTheirLines) {
    CAD a = line(1, 1.5);
    a.Color = 0xFF00;
    a.EX = -2;
    a.R = 0.25;
    CAD_LIST *na = cad_list_add_last(&a, &cad_list_info);
    std::string cad_dump =
        heading("CAD") +
        fmt("1(0x%lx) : code[1] : style[1] : color[0xff00] : (1.500000,0.000000)-(-2.000000,"
            "0.000000) (0.000000,0.000000),R0.250000\n",
            address(na->data)) +
        kRule;
    diag_capture_begin();
    EXPECT_EQ(cad_list_print(&cad_list_info), 1);
    EXPECT_EQ(diag_capture_end(), cad_dump);

    BLOCK b;
    init_block(&b);
    std::strcpy(b.name, "B1");
    b.layer = 3;
    // The same line goes into the block, where it is copied again. Its dump therefore shows the
    // same values as above but another address.
    cad_list_add_last(&a, &b.cad_list_info);
    POLYLINE pl;
    init_polyline(&pl);
    pl.code = POLYLINE_SPLINE;
    VERTEX v{0, 2.0, -1.0};
    vertex_list_add_last(&v, &pl.vertex_list_info);
    polyline_list_add_last(&pl, &b.polyline_list_info);
    CAD_LIST *nb = block_list_add_last(&b, &block_list_info);
    // The dump prints addresses of the listed copies. These are read from the list after the add,
    // since b, pl and v are different objects with other addresses.
    auto *lb = static_cast<BLOCK *>(nb->data);
    auto *lp = static_cast<POLYLINE *>(lb->polyline_list_info.head->data);
    const void *lv = lp->vertex_list_info.head->data;
    const void *lc = lb->cad_list_info.head->data;

    std::string vertex_dump =
        heading("VERTEX") + fmt("1(0x%lx) : (2.000000,-1.000000)\n", address(lv)) + kRule;
    // The expected text is built from the inside out: vertices, then the polyline around them,
    // then the block. The test leaves vertex_num at 0 and still expects vertex[1], and the spline
    // code prints as 16.
    std::string polyline_dump =
        heading("POLYLINE") + fmt("POLYLINE LIST 1 : POLYLINE adress = [%lx]\n", address(lp)) +
        "  layer[0] : code[16] : style[1] : color[0xffffff] : split[7] : pitch[0.050000] : "
        "vertex[1]\n" +
        vertex_dump + kRule;
    std::string inner_cad =
        heading("CAD") +
        fmt("1(0x%lx) : code[1] : style[1] : color[0xff00] : (1.500000,0.000000)-(-2.000000,"
            "0.000000) (0.000000,0.000000),R0.250000\n",
            address(lc)) +
        kRule;
    // A kind with entries prints its count followed by its full dump. An empty kind prints only
    // the line with 0, without heading or rule.
    diag_capture_begin();
    EXPECT_EQ(block_list_log(&block_list_info), 1);
    EXPECT_EQ(
        diag_capture_end(),
        heading("BLOCK") + fmt("1 : NAME [B1] : BLOCK adress = [%lx] : Layer [3]\n", address(lb)) +
            "  CAD Data -> 1\n" + inner_cad + "  DIMENSION Data -> 0\n" + "  POLYLINE Data -> 1\n" +
            polyline_dump + "  INSERT Data -> 0\n" + "  ELLIPSE Data -> 0\n" + kRule);
}

// The CAM dump goes to the trace file, not to standard output.
TEST_F(ListMembers, CamDumpGoesToTheTraceFile) {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char tmpl[] = "/tmp/dravik_lists_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string home = tmpl;
    const char *old = std::getenv("HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. After that,
    // old is only compared with null.
    std::string saved = old != nullptr ? old : "";
    // HOME is redirected before the dump runs, so the trace file goes into the new directory and
    // the user's own files stay untouched.
    setenv("HOME", home.c_str(), 1);
    mkdir((home + "/.dravik").c_str(), 0750);

    CAM c{};
    c.gcode = 3;
    c.sx = 1;
    c.ey = -0.5;
    CAD_LIST *n = cam_list_add_last(&c);
    diag_capture_begin();
    EXPECT_EQ(cam_list_log(), 1);
    EXPECT_EQ(diag_capture_end(), "");
    char path[512];
    ASSERT_EQ(OneShotLogPath(path, sizeof path), 1);
    std::ifstream in(path);
    std::stringstream ss;
    // The whole file is compared, so it must hold this one dump and nothing else. A fresh
    // directory for each run makes that possible.
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(),
              heading("CAM") +
                  fmt("CAM LIST 1 : CAM adress = [%lx]   gcode = [3]\n", address(n->data)) +
                  "            : sx = [1.000000]   sy = [0.000000]   ex = [0.000000]   ey = "
                  "[-0.500000]\n" +
                  kRule);
    cam_list_all_free();
    // An unset HOME is unset again instead of being set to an empty string, since code that reads
    // it can tell the two apart.
    if (old != nullptr)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(std::system(("rm -rf '" + home + "'").c_str()), 0);
}

}  // namespace

namespace {

// Lists the layers from head to tail so that two lists compare as vectors. Unlike order(), it does
// not look at the tail, which the bulk test checks separately.
std::vector<int> cad_layers(const LIST_INFO &l) {
    std::vector<int> v;
    for (CAD_LIST *p = l.head; p != nullptr; p = p->next) v.push_back(static_cast<CAD *>(p->data)->Layer);
    return v;
}

// The bulk add leaves what the same adds one by one leave: order, tail, the
// node global, and lookups through a table built before and after.
TEST(BulkAddFirst, SameAsAddsOneByOne) {
    // Covers both sides empty, either side empty, short lists, and lists long enough for a lookup
    // table to matter.
    struct Case {
        int old_nodes;
        int new_nodes;
    } cases[] = {{0, 0}, {0, 1}, {0, 5}, {3, 0}, {3, 4}, {200, 300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.old_nodes << " + " << c.new_nodes);
        LIST_INFO bulk, single, src;
        CAD r;
        init_cad(&r);
        for (int i = 0; i < c.old_nodes; ++i) {
            // Old nodes get layers from 0 to at most 199 and new ones start at 1000, so a
            // comparison shows where each node came from.
            r.Layer = i;
            cad_list_add_last(&r, &bulk);
            cad_list_add_last(&r, &single);
        }
        // A search builds the lookup table of a long list before the add.
        if (c.old_nodes > 0) cad_search_cad(static_cast<CAD *>(bulk.tail->data), &bulk);
        // The source is filled at the end, the reference list at the front. For 3 + 4 the
        // reference reads 1003,1002,1001,1000,0,1,2, so the bulk add has to reverse the source as
        // it moves it.
        for (int i = 0; i < c.new_nodes; ++i) {
            r.Layer = 1000 + i;
            cad_list_add_last(&r, &src);
            cad_list_add_first(&r, &single);
        }
        CAD_LIST *single_last = p_cad_list;
        // Cleared so that the value left by the adds above cannot pass for one set by the bulk
        // add.
        p_cad_list = nullptr;
        // Only a difference is tested, not its size: the counter has to move when nodes were added
        // and stay put when the source was empty.
        unsigned long changes = drawing_change_count;
        EXPECT_EQ(cad_list_add_first_all(&src, &bulk), 1);
        // Indexes kept beside the lists see the change.
        EXPECT_EQ(drawing_change_count != changes, c.new_nodes > 0);
        // The nodes move over and are not copied, so the source must end up empty. That is also
        // why it is not freed below.
        EXPECT_EQ(src.head, nullptr);
        EXPECT_EQ(src.tail, nullptr);
        EXPECT_EQ(cad_layers(bulk), cad_layers(single));
        if (c.new_nodes > 0) {
            EXPECT_EQ(p_cad_list, bulk.head);
            EXPECT_EQ(static_cast<CAD *>(p_cad_list->data)->Layer,
                      static_cast<CAD *>(single_last->data)->Layer);
        }
        // For 0 + 0 both lists are empty and there is no tail to read.
        if (bulk.head != nullptr) {
            EXPECT_EQ(static_cast<CAD *>(bulk.tail->data)->Layer,
                      static_cast<CAD *>(single.tail->data)->Layer);
            EXPECT_EQ(bulk.tail->next, nullptr);
            int n = cad_list_num(&bulk);
            // Samples every 37th position. With 500 nodes that is 1, 38 and so on up to 482, which
            // reaches both the 300 new nodes and the 200 old ones; the short lists are tested at
            // position 1 only.
            for (int k = 1; k <= n; k += 37) {
                CAD_LIST *node = cad_search_num(k, &bulk);
                EXPECT_EQ(cad_search_cad(static_cast<CAD *>(node->data), &bulk), node);
                // Positions shift with the add: in 200 + 300, the node that was first is now at
                // 301. A table built before the add would still say 1 if it were not updated or
                // dropped.
                EXPECT_EQ(cad_search_cad_to_num(static_cast<CAD *>(node->data), &bulk), k);
            }
        }
        cad_list_all_free(&bulk);
        cad_list_all_free(&single);
    }
}

}  // namespace
