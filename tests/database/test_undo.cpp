// Undo and redo journal: the action scenarios as one table, ownership under
// the sanitizers, and a randomized run against a model of the lists.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/list_core.h"
#include "database/lists.h"
#include "database/undo.h"
#include "tests/database/scratch_home.h"

namespace {

// The journal is emptied before the lists because its entries refer to list records by address;
// EditKeepsTheRecordInPlace compares POINT with the node's data. The block list is not emptied
// here. The one test that fills it checks that it is empty again before it ends.
void free_everything() {
    undo_list_all_free();
    cad_list_all_free(&cad_list_info);
    dimension_list_all_free(&dimension_list_info);
    polyline_list_all_free(&polyline_list_info);
    ellipse_list_all_free(&ellipse_list_info);
    insert_list_all_free(&insert_list_info);
}

// The lists, the journal and the two counters are globals that outlive a test, so they are emptied
// both before and after each one. A test can therefore count on an empty journal at its start, and
// its first undo_index_plus() gives action 1.
class Journal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("/tmp/dravik_undo_XXXXXX"));
        home = scratch_.path();
        mkdir((home + "/.dravik").c_str(), 0750);
        free_everything();
    }
    void TearDown() override {
        free_everything();
        hooks_reset();
        EXPECT_FALSE(scratch_.leave());
    }
    // A trace file that cannot be opened reads as empty text, just like one without a path. Tests
    // that look for a message then fail on the missing text and print what was there.
    static std::string trace_text() {
        char path[512];
        if (!OneShotLogPath(path, sizeof path)) return "";
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    TempHome scratch_;
    std::string home;
};

// ---- the scenario table --------------------------------------------------

CAD line(char tag, double x) {
    // The tag goes into Layer, where find_tag() and state() look for it, and x goes into SX, which
    // stands for the version of the element. For x = 10 the line runs from SX 10 to EX 11.
    CAD c;
    init_cad(&c);
    c.Code = CAD_LINE;
    c.Layer = tag;
    c.SX = x;
    c.EX = x + 1;
    return c;
}

// Gives the first match from the head, or null if the tag is not listed. run_step() passes the
// result straight on to the edit and delete calls, so a scenario may only move or delete a tag
// that is on the list at that step.
CAD_LIST *find_tag(char tag) {
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next)
        if (static_cast<CAD *>(p->data)->Layer == tag) return p;
    return nullptr;
}

// Undone entries are counted too, since undo leaves them in the journal for redo. That is why the
// number after # stays the same over undo and redo rows and falls only when a new action drops
// entries or the journal is emptied.
int journal_size() {
    int n = 0;
    for (UNDO_LIST *e = undo_list_info.head; e != nullptr; e = e->next) ++n;
    return n;
}

// "A@10,B@0 #2": the CAD list from the head and the number of entries.
std::string state() {
    // An empty list leaves nothing before the blank, so empty list and empty journal together give
    // " #0" with its leading space. The rows of the table must be written that way. SX is cut to a
    // whole number.
    std::string s;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next) {
        const CAD *c = static_cast<const CAD *>(p->data);
        if (!s.empty()) s += ",";
        s += static_cast<char>(c->Layer);
        s += "@" + std::to_string(static_cast<int>(c->SX));
    }
    return s + " #" + std::to_string(journal_size());
}

// The recorders only append, so the text shows the order of the hook calls as well as their
// values. It is a global and has to be cleared before a test compares it.
std::string buttons;
void undo_rec(int on) {
    buttons += "U" + std::to_string(on);
}
void redo_rec(int on) {
    buttons += "R" + std::to_string(on);
}

struct Step {
    const char *op;  // new | undo | redo | free | first X@x | last X@x | move X@x | delete X
    int ret;         // -1: not checked
    // Undo_Now is one above the number of actions currently applied, and Undo_index is the number
    // of the latest action still in the journal. With two actions of which one is undone they are
    // 2 and 2; with both applied, 2 and 3.
    int index, now;  // Undo_index, Undo_Now afterwards
    // The text expected from state(), or null where the row does not check the lists. Return value
    // and counters are still compared on such a row.
    const char *state;
};

// Runs one row and turns its outcome into a number: the calls that return a node count as 1 when
// it is not null, the others give their own result. A word without an argument is handled first,
// because the code below expects a blank and a tag after the verb.
int run_step(const std::string &op) {
    if (op == "new") return undo_index_plus();
    if (op == "undo") return Undo();
    if (op == "redo") return Redo();
    if (op == "free") return undo_list_all_free();
    std::string verb = op.substr(0, op.find(' '));
    char tag = op[verb.size() + 1];
    // The tag follows the blank and the number starts two places after the tag. In "move A@50" the
    // verb has 4 letters, the tag is at 5 and atof() reads from 7, giving 50. "first A" has only 7
    // characters, not more than 5 + 3, so x stays 0.
    double x = op.size() > verb.size() + 3 ? std::atof(op.c_str() + verb.size() + 3) : 0;
    CAD c = line(tag, x);
    if (verb == "first") return cad_list_add_first_with_undo(&c, &cad_list_info) != nullptr;
    if (verb == "last") return cad_list_add_last_with_undo(&c, &cad_list_info) != nullptr;
    if (verb == "move") return cad_list_edit_with_undo(find_tag(tag), &c) != nullptr;
    if (verb == "delete") return cad_list_delete_Undo(find_tag(tag), &cad_list_info);
    ADD_FAILURE() << "unknown step " << op;
    return -1;
}

struct Scenario {
    const char *name;
    std::vector<Step> steps;
};

// The rows of a scenario build on one another. Undo and redo move only Undo_Now, and the entries
// are cut when the next action opens. In the second scenario undoing C leaves Undo_index 3 and
// Undo_Now 3; the following "new" removes the entry of C, so #3 becomes #2, and gives out number 3
// again, with Undo_Now at 4.
const Scenario kScenarios[] = {
    {"create, move, undo twice, redo twice",
     {{"new", 1, 1, 2, " #0"},
      {"first A@10", 1, 1, 2, "A@10 #1"},
      {"new", 1, 2, 3, "A@10 #1"},
      {"move A@50", 1, 2, 3, "A@50 #2"},
      {"undo", 1, 2, 2, "A@10 #2"},
      {"undo", 1, 2, 1, " #2"},  // the only entry of action 1 is the oldest
      {"undo", 0, 2, 1, " #2"},
      {"redo", 1, 2, 2, "A@10 #2"},
      {"redo", 1, 2, 3, "A@50 #2"},
      {"redo", 0, 2, 3, "A@50 #2"}}},
    {"a new action after undo drops the undone one and takes its number",
     {{"new", 1, 1, 2, nullptr},
      {"first A", 1, 1, 2, nullptr},
      {"new", 1, 2, 3, nullptr},
      {"first B", 1, 2, 3, nullptr},
      {"new", 1, 3, 4, nullptr},
      {"first C", 1, 3, 4, "C@0,B@0,A@0 #3"},
      {"undo", 1, 3, 3, "B@0,A@0 #3"},
      {"new", 1, 3, 4, "B@0,A@0 #2"},
      {"first D", 1, 3, 4, "D@0,B@0,A@0 #3"},
      {"undo", 1, 3, 3, "B@0,A@0 #3"},
      {"undo", 1, 3, 2, "A@0 #3"},
      {"redo", 1, 3, 3, "B@0,A@0 #3"},
      {"redo", 1, 3, 4, "D@0,B@0,A@0 #3"}}},
    {"an undone delete comes back at the head",
     {{"new", 1, 1, 2, nullptr},
      {"last A", 1, 1, 2, nullptr},
      {"last B", 1, 1, 2, nullptr},
      {"last C", 1, 1, 2, "A@0,B@0,C@0 #3"},
      {"new", 1, 2, 3, nullptr},
      {"delete B", 1, 2, 3, "A@0,C@0 #4"},
      {"undo", 1, 2, 2, "B@0,A@0,C@0 #4"},
      {"redo", 1, 2, 3, "A@0,C@0 #4"}}},
    {"several entries: undone newest first, redone oldest first",
     {{"new", 1, 1, 2, nullptr},
      {"last A@1", 1, 1, 2, nullptr},
      {"last B", 1, 1, 2, nullptr},
      {"last C", 1, 1, 2, "A@1,B@0,C@0 #3"},
      {"new", 1, 2, 3, nullptr},
      {"delete A", 1, 2, 3, nullptr},
      {"delete B", 1, 2, 3, "C@0 #5"},
      {"undo", 1, 2, 2, "A@1,B@0,C@0 #5"},
      {"redo", 1, 2, 3, "C@0 #5"},
      {"undo", 1, 2, 2, "A@1,B@0,C@0 #5"},
      {"new", 1, 2, 3, "A@1,B@0,C@0 #3"},
      {"first X", 1, 2, 3, nullptr},
      {"first Y", 1, 2, 3, "Y@0,X@0,A@1,B@0,C@0 #5"},
      {"undo", 1, 2, 2, "A@1,B@0,C@0 #5"},
      {"redo", 1, 2, 3, "Y@0,X@0,A@1,B@0,C@0 #5"},
      // a division: the element is edited, its second piece created
      {"new", 1, 3, 4, nullptr},
      {"move A@7", 1, 3, 4, nullptr},
      {"first P@8", 1, 3, 4, "P@8,Y@0,X@0,A@7,B@0,C@0 #7"},
      {"undo", 1, 3, 3, "Y@0,X@0,A@1,B@0,C@0 #7"},
      {"redo", 1, 3, 4, "P@8,Y@0,X@0,A@7,B@0,C@0 #7"}}},
    {"an empty action moves only the counter",
     {{"new", 1, 1, 2, nullptr},
      {"first A", 1, 1, 2, nullptr},
      {"new", 1, 2, 3, "A@0 #1"},
      {"undo", 1, 2, 2, "A@0 #1"},
      {"undo", 1, 2, 1, " #1"},
      {"redo", 1, 2, 2, "A@0 #1"},
      {"redo", 1, 2, 3, "A@0 #1"}}},
    {"emptying resets the counters; entries outside an action stay",
     {{"new", 1, 1, 2, nullptr},
      {"first A", 1, 1, 2, nullptr},
      {"undo", 1, 1, 1, nullptr},
      {"free", 1, 0, 1, " #0"},
      {"undo", 0, 0, 1, nullptr},
      {"redo", 0, 0, 1, nullptr},
      {"first B", 1, 0, 1, "B@0 #1"},  // no action open: index 0
      {"undo", 0, 0, 1, "B@0 #1"},
      {"new", 1, 1, 2, nullptr},
      {"first C", 1, 1, 2, "C@0,B@0 #2"},
      {"undo", 1, 1, 1, "B@0 #2"},
      {"undo", 0, 1, 1, "B@0 #2"}}},
};

TEST_F(Journal, Scenarios) {
    for (const Scenario &sc : kScenarios) {
        SCOPED_TRACE(sc.name);
        // Every scenario opens with a "new" row that expects 1 and 2, which holds only when the
        // counters start from 0 and 1. Without this the lists and numbers of the scenario before
        // would carry over.
        free_everything();
        int i = 0;
        for (const Step &st : sc.steps) {
            // The step number counts from 1 within the scenario, so a failed check names the
            // scenario and its row.
            SCOPED_TRACE("step " + std::to_string(++i) + " " + st.op);
            int r = run_step(st.op);
            if (st.ret >= 0) {
                EXPECT_EQ(r, st.ret);
            }
            EXPECT_EQ(Undo_index, st.index);
            EXPECT_EQ(Undo_Now, st.now);
            if (st.state != nullptr) {
                EXPECT_EQ(state(), st.state);
            }
        }
    }
}

TEST_F(Journal, OpeningAnActionSetsTheButtons) {
    undo_button_hook = undo_rec;
    redo_button_hook = redo_rec;
    buttons.clear();
    undo_index_plus();
    // Undo is switched on and redo off, in this order: a fresh action can be undone, and opening
    // it has dropped whatever could have been redone.
    EXPECT_EQ(buttons, "U1R0");
    Undo();
    Redo();
    EXPECT_EQ(buttons, "U1R0");  // Undo and Redo leave the buttons to the command
}

// The journal knows a record by its address, so an edit and its undo and redo have to exchange the
// contents and leave the record where it is. Here rec stays the data of the node while its SX goes
// from 1 to 2, back to 1 and to 2 again.
TEST_F(Journal, EditKeepsTheRecordInPlace) {
    undo_index_plus();
    CAD a = line('A', 1);
    CAD_LIST *n = cad_list_add_first_with_undo(&a, &cad_list_info);
    CAD *rec = static_cast<CAD *>(n->data);
    undo_index_plus();
    CAD b = line('A', 2);
    cad_list_edit_with_undo(n, &b);
    // p_undo_list is the entry added last, and 13 is the type of a CAD edit.
    EXPECT_EQ(p_undo_list->type, 13);
    EXPECT_EQ(p_undo_list->POINT, rec);
    Undo();
    EXPECT_EQ(n->data, rec);
    EXPECT_EQ(rec->SX, 1);
    Redo();
    EXPECT_EQ(rec->SX, 2);
}

// An undone creation whose record has left the list by other means keeps
// its entry as it was and leaves a line in the trace file.
TEST_F(Journal, UndoneCreationNotOnTheList) {
    undo_index_plus();
    CAD a = line('A', 0);
    CAD_LIST *n = cad_list_add_first_with_undo(&a, &cad_list_info);
    CAD *rec = static_cast<CAD *>(n->data);
    UNDO_LIST *entry = p_undo_list;
    ASSERT_EQ(cad_list_delete(n, &cad_list_info), 1);  // the test now owns rec
    diag_capture_begin();
    // Undo still reports 1 and counts the action as undone, although its only entry could not be
    // carried out. The failed search shows up only in the two messages checked below.
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(diag_capture_end(),
              "List_cad : cad_list_delete() : There is not data of structure data CAD.\n");
    EXPECT_EQ(entry->type, 11);
    EXPECT_NE(trace_text().find("list_undo : UndoRedo() : Not Found(0x"), std::string::npos)
        << trace_text();
    // The journal goes first, while the record its entry points to still exists. The entry is
    // still of type 11, a creation, and such an entry does not release the record, so the test has
    // to delete it. A second release would show up under the sanitizers.
    undo_list_all_free();
    delete rec;
}

// A long list keeps a lookup table; undo and redo must give the same order
// as on a short one: undone deletions come back at the head, oldest first.
TEST_F(Journal, LongListDeletionUndoneAndRedone) {
    std::string all, kept, deleted;
    for (int i = 0; i < 300; ++i) {
        CAD c = line('L', i);
        cad_list_add_last(&c, &cad_list_info);
    }
    undo_index_plus();
    // The nodes are collected first and deleted in a second loop, because deleting during the walk
    // would take away the node whose next pointer is needed. Of the 300 elements those with i % 3
    // == 1 go, that is 1, 4 up to 298: 100 deleted, 200 kept.
    std::vector<CAD_LIST *> doomed;
    int i = 0;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next, ++i) {
        std::string item = std::to_string(i) + ",";
        (i % 3 == 1 ? deleted : kept) += item;
        if (i % 3 == 1) doomed.push_back(p);
    }
    for (CAD_LIST *p : doomed) ASSERT_EQ(cad_list_delete_Undo(p, &cad_list_info), 1);
    // Besides the order this checks that the tail ends the list, which a faulty unlink or
    // insertion could break without changing the walk from the head. It reads through the tail, so
    // the list must not be empty; here at least 200 elements remain.
    auto xs = [] {
        std::string s;
        for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next)
            s += std::to_string(static_cast<int>(static_cast<CAD *>(p->data)->SX)) + ",";
        EXPECT_EQ(cad_list_info.tail->next, nullptr);
        return s;
    };
    EXPECT_EQ(xs(), kept);
    EXPECT_TRUE(list_core::has_index(&cad_list_info));
    EXPECT_EQ(Undo(), 1);
    // The entries are undone newest first and each element is put at the head. 298 comes back
    // first and 1 last, so the list starts 1, 4, 7 and the kept elements 0, 2, 3 follow the
    // deleted ones.
    EXPECT_EQ(xs(), deleted + kept);
    EXPECT_EQ(Redo(), 1);
    EXPECT_EQ(xs(), kept);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 300);
}

// ---- ownership (meaningful under the sanitizers) ------------------------

DIMENSION dimension(int layer, int lines) {
    // The number of lines is written to index, to sx of every line and to Text, so version_of()
    // can notice a record whose parts come from different images. The callers never free the two
    // arrays; they hand them over with the struct. With lines = 0 the loop does not run and no
    // element is touched.
    DIMENSION d;
    d.Layer = layer;
    d.index = lines;
    d.AssistLine =
        static_cast<ASSISTLINE *>(std::calloc(static_cast<size_t>(lines), sizeof(ASSISTLINE)));
    for (int i = 0; i < lines; ++i) d.AssistLine[i].sx = lines;
    d.StrokeNum = 2;
    d.Stroke = static_cast<FONT_STROKE *>(std::calloc(2, sizeof(FONT_STROKE)));
    std::snprintf(d.Text, sizeof d.Text, "%d", lines);
    return d;
}

TEST_F(Journal, MovedAndDeletedDimensionIsReleasedOnce) {
    undo_index_plus();
    DIMENSION d = dimension(1, 3);
    CAD_LIST *n = dimension_list_add_last_with_undo(&d, &dimension_list_info);
    undo_index_plus();
    DIMENSION moved = dimension(1, 5);
    dimension_list_edit_with_undo(n, &moved);
    Undo();
    EXPECT_EQ(static_cast<DIMENSION *>(n->data)->index, 3);
    Redo();
    EXPECT_EQ(static_cast<DIMENSION *>(n->data)->index, 5);
    // Element 4 exists only in the array of five lines, so this read shows that redo brought back
    // the array together with the count.
    EXPECT_EQ(static_cast<DIMENSION *>(n->data)->AssistLine[4].sx, 5);
    undo_index_plus();
    EXPECT_EQ(dimension_list_delete_Undo(n, &dimension_list_info), 1);
    EXPECT_EQ(dimension_list_info.head, nullptr);
    // The dimension is on no list now, and three entries refer to it: the creation, the edit and
    // the deletion. Emptying the journal has to release the record with its five lines and the
    // earlier image with three, each once.
    undo_list_all_free();
    EXPECT_EQ(Undo_index, 0);
    EXPECT_EQ(Undo_Now, 1);
}

TEST_F(Journal, DeletedPolylineUndoneThenANewAction) {
    POLYLINE pl;
    init_polyline(&pl);
    pl.code = POLYLINE_BROKEN_LINE;
    for (int i = 0; i < 4; ++i) {
        VERTEX v;
        init_vertex(&v);
        v.x = i;
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    // Added without a journal entry, so the deletion below is the only one. The four vertices
    // belong to the polyline and must survive both the deletion and its undo.
    CAD_LIST *n = polyline_list_add_last(&pl, &polyline_list_info);
    // The cursor is set to the node about to go, since a deletion that left it alone would leave
    // it pointing at a node no longer on the list.
    PolyLineStartData = n;
    undo_index_plus();
    EXPECT_EQ(polyline_list_delete_Undo(n, &polyline_list_info), 1);
    EXPECT_EQ(PolyLineStartData, nullptr);
    EXPECT_EQ(Undo(), 1);
    ASSERT_NE(polyline_list_info.head, nullptr);
    // The polyline is looked up from the head again. n was the node before the deletion and is not
    // used after it.
    auto *back = static_cast<POLYLINE *>(polyline_list_info.head->data);
    EXPECT_EQ(vertex_list_num(&back->vertex_list_info), 4);
    undo_index_plus();  // drops the undone deletion; the polyline stays listed
    EXPECT_EQ(undo_list_info.head, nullptr);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 1);
}

// The two searches on a journal of actions 1, 1, 2, 4, 4 (oldest first).
TEST_F(Journal, SearchesForTheEndsOfAnAction) {
    // search_list_undo_end(n) gives the oldest entry with a number of n or more,
    // search_list_undo_start(n) the newest with n or less. For 3, which has no entry, end gives
    // position 3, the older entry of action 4, and start gives position 2, the entry of action 2.
    std::vector<UNDO_LIST *> e;  // oldest first
    for (int index : {1, 1, 2, 4, 4}) {
        // Each new entry takes its number from Undo_index. Setting the counter by hand gives the
        // gap at 3 without running actions. The entries carry no record, so they may be searched
        // and freed but not undone.
        Undo_index = index;
        undo_list_add_first(11, nullptr, nullptr);
        e.push_back(p_undo_list);
    }
    struct {
        int n;
        int end, start;  // positions in e, -1 for NULL
    } cases[] = {
        {0, 0, -1},  // nothing at or below 0
        {1, 0, 1},  {2, 2, 2}, {3, 3, 2}, {4, 3, 4}, {5, -1, 4},
    };
    for (auto c : cases) {
        SCOPED_TRACE("n=" + std::to_string(c.n));
        EXPECT_EQ(search_list_undo_end(c.n), c.end < 0 ? nullptr : e[c.end]);
        EXPECT_EQ(search_list_undo_start(c.n), c.start < 0 ? nullptr : e[c.start]);
    }
    undo_list_all_free();
    // the only entry is the tail: start gives NULL, end the entry
    Undo_index = 1;
    undo_list_add_first(11, nullptr, nullptr);
    EXPECT_EQ(search_list_undo_start(1), nullptr);
    EXPECT_EQ(search_list_undo_end(1), p_undo_list);
    undo_list_all_free();
    // On an empty journal both searches give null, whatever the number.
    EXPECT_EQ(search_list_undo_end(0), nullptr);
    EXPECT_EQ(search_list_undo_start(9), nullptr);
}

TEST_F(Journal, AddFirstCopiesTheBeforeImageAndKnowsItsTypes) {
    // The return value is 0 for these refused types and also for the accepted 13 further down, so
    // it does not tell the two apart. Only the journal staying empty shows that a type was
    // refused.
    for (int type : {0, 10, 14, 17, 70, 71, -11, 111}) {
        CAD c = line('Z', 0);
        EXPECT_EQ(undo_list_add_first(type, &c, &c), 0) << type;
        EXPECT_EQ(undo_list_info.head, nullptr) << type;
    }
    undo_index_plus();
    CAD a = line('A', 1);
    CAD_LIST *n = cad_list_add_first(&a, &cad_list_info);
    // The record is changed by hand here, and the entry is given only the image from before. Undo
    // must bring back 1 from that image. The 9 that redo restores was never passed in as an image,
    // so it has to come from the record itself.
    CAD before = *static_cast<CAD *>(n->data);
    CAD after = line('A', 9);
    *static_cast<CAD *>(n->data) = after;
    EXPECT_EQ(undo_list_add_first(13, n->data, &before), 0);
    EXPECT_EQ(p_undo_list->type, 13);
    EXPECT_EQ(p_undo_list->index, 1);
    before.SX = 555;  // the entry holds its own copy
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(static_cast<CAD *>(n->data)->SX, 1);
    EXPECT_EQ(Redo(), 1);
    EXPECT_EQ(static_cast<CAD *>(n->data)->SX, 9);
}

TEST_F(Journal, FreeingWhatIsNotThere) {
    // An entry that was never linked and lives on the stack. undo_list_free() has to look it up in
    // the journal first and give 0 when it is not there; releasing it unseen would free memory
    // that was not allocated.
    UNDO_LIST stray{12, 1, nullptr, nullptr, nullptr};
    EXPECT_EQ(undo_list_free(&stray), 0);
    char want[64];
    std::snprintf(want, sizeof want, "list_undo : undo_list_free() : Not Found(0x%lx)\n",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&stray)));
    EXPECT_NE(trace_text().find(want), std::string::npos) << trace_text();

    // a deleted dimension entry without its record
    undo_list_add_first(22, nullptr, nullptr);
    diag_capture_begin();
    // The missing record is reported but does not stop the removal: the call gives 1 and the entry
    // is unlinked. It was the only one, so both head and tail must become null.
    EXPECT_EQ(undo_list_free(undo_list_info.head), 1);
    EXPECT_EQ(diag_capture_end(), "This place is funny for NULL.");
    EXPECT_EQ(undo_list_info.head, nullptr);
    EXPECT_EQ(undo_list_info.tail, nullptr);
}

// Undoing a creation takes the node away through the plain delete, which
// clears the search cursor of the kind.
TEST_F(Journal, UndoneCreationClearsTheCursor) {
    // All three creations belong to one action, so a single undo removes a node of each kind, and
    // each kind has its own cursor. The cursors are set to the new nodes, which are no longer
    // listed after the undo. Redo must list each element again.
    undo_index_plus();
    CAD c = line('A', 0);
    StartData = cad_list_add_first_with_undo(&c, &cad_list_info);
    ELLIPSE e;
    init_ellipse(&e);
    EllipseStartData = ellipse_list_add_last_with_undo(&e, &ellipse_list_info);
    POLYLINE pl;
    init_polyline(&pl);
    PolyLineStartData = polyline_list_add_last_with_undo(&pl, &polyline_list_info);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(StartData, nullptr);
    EXPECT_EQ(EllipseStartData, nullptr);
    EXPECT_EQ(PolyLineStartData, nullptr);
    EXPECT_EQ(Redo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(ellipse_list_num(&ellipse_list_info), 1);
    EXPECT_EQ(polyline_list_num(&polyline_list_info), 1);
}

// Block entries are passed over by undo and redo; a deleted block still
// goes when its entry is dropped.
TEST_F(Journal, BlockEntriesArePassedOver) {
    BLOCK b;
    init_block(&b);
    CAD inner = line('I', 0);
    // Gives the block an element of its own, so that dropping the deleted block also has to
    // release something nested.
    cad_list_add_last(&inner, &b.cad_list_info);
    undo_index_plus();
    CAD_LIST *n = block_list_add_last_with_undo(&b, &block_list_info);
    undo_index_plus();
    CAD a = line('A', 0);
    cad_list_add_first_with_undo(&a, &cad_list_info);
    EXPECT_EQ(block_list_delete_Undo(n, &block_list_info), 1);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(block_list_info.head, nullptr);  // the deletion stays
    // The three entries are the creation of the block, the creation of A and the deletion of the
    // block. Undoing the second action takes A away but leaves the block deleted, and all three
    // entries stay.
    EXPECT_EQ(state(), " #3");
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(block_list_info.head, nullptr);
    EXPECT_EQ(p_undo_list->type, 62);
    // The block is on no list here, so the entry of type 62 is the last thing that refers to it,
    // and emptying the journal has to release it together with its inner element.
    undo_list_all_free();
}

TEST_F(Journal, LogGoesToTheTraceFile) {
    undo_index_plus();
    CAD c = line('A', 2);
    CAD_LIST *n = cad_list_add_first_with_undo(&c, &cad_list_info);
    ELLIPSE e;
    init_ellipse(&e);
    CAD_LIST *m = ellipse_list_add_first_with_undo(&e, &ellipse_list_info);
    diag_capture_begin();
    EXPECT_EQ(undo_list_log(), 1);
    EXPECT_EQ(diag_capture_end(), "");
    char want[1024];
    // The entries are listed newest first, so the ellipse is number 1 although it was created
    // second. It gets only the address line, while the CAD entry adds its kind and coordinates:
    // line('A', 2) runs from 2 to 3.
    std::snprintf(want, sizeof want,
                  "----- Undo List Start -----\n"
                  "Undo_index = 1   Undo_Now = 2\n"
                  "1 : 0x%lx : index = 1  \n"
                  "2 : 0x%lx : index = 1  CAD created\n"
                  "    code[1] : (2.000000,0.000000)-(3.000000,0.000000) (0.000000,0.000000),"
                  "R0.000000\n"
                  "----- Undo List End   -----\n",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(m->data)),
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(n->data)));
    // The whole file is compared, not searched, so nothing earlier in this test may write to the
    // trace.
    EXPECT_EQ(trace_text(), want);
}

// ---- randomized run against a model --------------------------------------

// Per kind, the (id, version) of every listed entity, sorted.
using Model = std::map<int, std::vector<std::pair<int, int>>>;

// Gives the random tests one interface over five kinds, numbered 1 to 5. The id sits in the layer
// field and never changes; the version sits in a coordinate or, for dimensions and polylines, is
// the number of lines or vertices. For those two a wrong version therefore also means wrong owned
// memory.
struct Entities {
    int next_id = 1;

    // Reading a version also checks the record: all lines and the text of a dimension must agree
    // with its count, and vertex_num of a polyline with the vertices actually listed. Each
    // comparison of the lists thus repeats these checks.
    static int version_of(int kind, const void *p) {
        switch (kind) {
            case 1:
                return static_cast<int>(static_cast<const CAD *>(p)->SX);
            case 2: {
                auto *d = static_cast<const DIMENSION *>(p);
                for (int i = 0; i < d->index; ++i) EXPECT_EQ(d->AssistLine[i].sx, d->index);
                EXPECT_EQ(std::atoi(d->Text), d->index);
                return d->index;
            }
            case 3: {
                auto *l = static_cast<const POLYLINE *>(p);
                int n = vertex_list_num(const_cast<LIST_INFO *>(&l->vertex_list_info));
                EXPECT_EQ(l->vertex_num, n);
                return n;
            }
            case 4:
                return static_cast<int>(static_cast<const ELLIPSE *>(p)->CX);
            default:
                return static_cast<int>(static_cast<const INSERT *>(p)->x);
        }
    }
    static int id_of(int kind, const void *p) {
        switch (kind) {
            case 1:
                return static_cast<const CAD *>(p)->Layer;
            case 2:
                return static_cast<const DIMENSION *>(p)->Layer;
            case 3:
                return static_cast<const POLYLINE *>(p)->layer;
            case 4:
                return static_cast<const ELLIPSE *>(p)->Layer;
            default:
                return static_cast<const INSERT *>(p)->layer;
        }
    }
    static LIST_INFO *list_of(int kind) {
        // The order must match the case numbers of the switches above and below. A kind outside 1
        // to 5 would read past the array.
        LIST_INFO *lists[] = {&cad_list_info, &dimension_list_info, &polyline_list_info,
                              &ellipse_list_info, &insert_list_info};
        return lists[kind - 1];
    }

    // Adds (first or last) or edits a record of the kind with id and version.
    static void put(int kind, int id, int version, bool first, CAD_LIST *edit) {
        // A node in edit takes precedence, and first is then ignored. Without one, first chooses
        // between head and tail. Each call adds one entry to the action that is open.
        LIST_INFO *l = list_of(kind);
        switch (kind) {
            case 1: {
                CAD c = line('x', version);
                c.Layer = id;
                if (edit != nullptr)
                    cad_list_edit_with_undo(edit, &c);
                else if (first)
                    cad_list_add_first_with_undo(&c, l);
                else
                    cad_list_add_last_with_undo(&c, l);
                break;
            }
            case 2: {
                DIMENSION d = dimension(id, version);
                if (edit != nullptr)
                    dimension_list_edit_with_undo(edit, &d);
                else if (first)
                    dimension_list_add_first_with_undo(&d, l);
                else
                    dimension_list_add_last_with_undo(&d, l);
                break;
            }
            case 3: {
                POLYLINE p;
                init_polyline(&p);
                p.layer = id;
                // The count is set by hand so that version_of() can compare it with the vertices
                // added below. Version 0 gives a polyline without vertices.
                p.vertex_num = version;
                for (int i = 0; i < version; ++i) {
                    VERTEX v;
                    init_vertex(&v);
                    vertex_list_add_last(&v, &p.vertex_list_info);
                }
                if (edit != nullptr)
                    polyline_list_edit_with_undo(edit, &p);
                else if (first)
                    polyline_list_add_first_with_undo(&p, l);
                else
                    polyline_list_add_last_with_undo(&p, l);
                break;
            }
            case 4: {
                ELLIPSE e;
                init_ellipse(&e);
                e.Layer = id;
                e.CX = version;
                if (edit != nullptr)
                    ellipse_list_edit_with_undo(edit, &e);
                else if (first)
                    ellipse_list_add_first_with_undo(&e, l);
                else
                    ellipse_list_add_last_with_undo(&e, l);
                break;
            }
            default: {
                INSERT n;
                init_insert(&n);
                n.layer = id;
                n.x = version;
                if (edit != nullptr)
                    insert_list_edit_with_undo(edit, &n);
                else if (first)
                    insert_list_add_first_with_undo(&n, l);
                else
                    insert_list_add_last_with_undo(&n, l);
            }
        }
    }
    static int remove(int kind, CAD_LIST *node) {
        LIST_INFO *l = list_of(kind);
        switch (kind) {
            case 1:
                return cad_list_delete_Undo(node, l);
            case 2:
                return dimension_list_delete_Undo(node, l);
            case 3:
                return polyline_list_delete_Undo(node, l);
            case 4:
                return ellipse_list_delete_Undo(node, l);
            default:
                return insert_list_delete_Undo(node, l);
        }
    }

    // The pairs are sorted because undo does not restore positions: an element deleted from the
    // middle returns at the head. Only what is listed and in which version can be compared with an
    // earlier state. All five kinds get a key, even when empty, so two models always compare kind
    // by kind.
    static Model read() {
        Model m;
        for (int kind = 1; kind <= 5; ++kind) {
            auto &v = m[kind];
            for (CAD_LIST *p = list_of(kind)->head; p != nullptr; p = p->next)
                v.emplace_back(id_of(kind, p->data), version_of(kind, p->data));
            std::sort(v.begin(), v.end());
        }
        return m;
    }
};

TEST_F(Journal, RandomStepsMatchTheModel) {
    // The seed is fixed and the numbers are taken with % instead of a library distribution, so the
    // same steps run each time.
    std::mt19937 rng(20261221);
    Entities ents;
    std::vector<Model> applied = {Entities::read()};  // applied[k]: after k actions
    int now = 0;                                      // actions applied
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        unsigned what = rng() % 3;
        if (what == 0) {
            EXPECT_EQ(Undo(), now > 0 ? 1 : 0);
            if (now > 0) --now;
        } else if (what == 1) {
            int last = static_cast<int>(applied.size()) - 1;
            EXPECT_EQ(Redo(), now < last ? 1 : 0);
            if (now < last) ++now;
        } else {
            undo_index_plus();
            // Opening an action drops the undone ones, and the model does the same. With 4 actions
            // of which 2 are undone, now is 2 and the 5 states are cut to 3; the push below makes
            // it 4, so 3 actions remain and the counters must read 3 and 4.
            applied.resize(static_cast<size_t>(now) + 1);
            int ops = 1 + static_cast<int>(rng() % 3);
            for (int k = 0; k < ops; ++k) {
                int kind = 1 + static_cast<int>(rng() % 5);
                int size = 0;
                for (CAD_LIST *p = Entities::list_of(kind)->head; p != nullptr; p = p->next) ++size;
                // An empty list offers nothing to delete or edit, so the operation becomes an
                // addition.
                unsigned op = size == 0 ? 0 : rng() % 3;
                int version = static_cast<int>(rng() % 6);
                if (op == 0) {
                    Entities::put(kind, ents.next_id++, version, rng() % 2 == 0, nullptr);
                } else {
                    int pos = 1 + static_cast<int>(rng() % static_cast<unsigned>(size));
                    CAD_LIST *node = Entities::list_of(kind)->head;
                    for (int i = 1; i < pos; ++i) node = node->next;
                    if (op == 1)
                        EXPECT_EQ(Entities::remove(kind, node), 1);
                    else
                        Entities::put(kind, Entities::id_of(kind, node->data), version, false,
                                      node);
                }
            }
            applied.push_back(Entities::read());
            ++now;
        }
        EXPECT_EQ(Undo_Now, now + 1);
        EXPECT_EQ(Undo_index, static_cast<int>(applied.size()) - 1);
        // Stops at the first difference, since every later step would start from a state that no
        // longer matches.
        ASSERT_EQ(Entities::read(), applied[static_cast<size_t>(now)]);
    }
}

// Every list in order, "id:version" per node.
std::string lists_in_order() {
    // The order is kept here, unlike in Entities::read(), because the runs being compared perform
    // the same steps and must also agree on positions.
    std::string s;
    for (int kind = 1; kind <= 5; ++kind) {
        s += std::to_string(kind) + "[";
        for (CAD_LIST *p = Entities::list_of(kind)->head; p != nullptr; p = p->next)
            s += std::to_string(Entities::id_of(kind, p->data)) + ":" +
                 std::to_string(Entities::version_of(kind, p->data)) + " ";
        s += "]";
    }
    return s;
}

// The same random run over long lists, with the lookup tables built at any
// walk, at the usual length and never: list order and results must agree.
TEST_F(Journal, LookupTablesNeverChangeResults) {
    std::vector<std::vector<std::string>> runs;
    for (int walk : {INT_MAX, 64, 1}) {
        SCOPED_TRACE("walk " + std::to_string(walk));
        free_everything();
        // The limit is set before the lists are filled. The first run, with INT_MAX, builds no
        // table and is the reference for the other two.
        list_core::set_index_walk(walk);
        // Each run starts again from the same seed and a new id counter. The draws depend on the
        // list sizes, so the runs stay in step only as long as their lists agree.
        std::mt19937 rng(77);
        Entities ents;
        for (int kind = 1; kind <= 5; ++kind)
            for (int i = 0; i < 100; ++i) {
                Entities::put(kind, ents.next_id++, i % 6, i % 2 == 0, nullptr);
            }
        undo_list_all_free();  // the background is no action
        std::vector<std::string> seen;
        std::string results;
        for (int step = 0; step < 300; ++step) {
            unsigned what = rng() % 4;
            if (what == 0) {
                results += std::to_string(Undo());
            } else if (what == 1) {
                results += std::to_string(Redo());
            } else {
                undo_index_plus();
                for (int k = 0, ops = 1 + static_cast<int>(rng() % 4); k < ops; ++k) {
                    int kind = 1 + static_cast<int>(rng() % 5);
                    int size = 0;
                    for (CAD_LIST *p = Entities::list_of(kind)->head; p != nullptr; p = p->next)
                        ++size;
                    unsigned op = size == 0 ? 0 : rng() % 3;
                    int version = static_cast<int>(rng() % 6);
                    if (op == 0) {
                        Entities::put(kind, ents.next_id++, version, rng() % 2 == 0, nullptr);
                        continue;
                    }
                    int pos = 1 + static_cast<int>(rng() % static_cast<unsigned>(size));
                    CAD_LIST *node = Entities::list_of(kind)->head;
                    for (int i = 1; i < pos; ++i) node = node->next;
                    if (op == 1)
                        results += std::to_string(Entities::remove(kind, node));
                    else
                        Entities::put(kind, Entities::id_of(kind, node->data), version, false,
                                      node);
                }
            }
            // identity searches by position, a record of another list, a foreign node
            CAD_LIST *mid = cad_search_num(40, &cad_list_info);
            if (mid != nullptr) {
                results += std::to_string(
                    cad_search_cad_to_num(static_cast<CAD *>(mid->data), &cad_list_info));
                results += cad_search_cad(static_cast<CAD *>(mid->data), &cad_list_info) == mid
                               ? "f"
                               : "x";
            }
            // The address of ents is no CAD record, so the search may only compare it and must
            // find nothing. It must hold with and without a table.
            results += cad_search_cad(reinterpret_cast<CAD *>(&ents), &cad_list_info) == nullptr
                           ? "n"
                           : "y";
            seen.push_back(lists_in_order() + " " + std::to_string(Undo_index) + "/" +
                           std::to_string(Undo_Now));
        }
        // The results of all steps go in as one last element. After 300 steps it has index 300, so
        // a failure reported at that step means a differing return value or search, and a lower
        // index means differing lists or counters.
        seen.push_back(results);
        if (walk == 1) {
            EXPECT_TRUE(list_core::has_index(&cad_list_info));
            EXPECT_TRUE(list_core::has_index(&dimension_list_info));
        }
        if (walk == INT_MAX) {
            EXPECT_FALSE(list_core::has_index(&cad_list_info));
        }
        runs.push_back(seen);
    }
    // The limit is a global that neither free_everything() nor the fixture sets back. It is
    // restored before the comparisons, because a failing ASSERT leaves the test at once and would
    // skip it.
    list_core::set_index_walk(64);
    for (size_t r = 1; r < runs.size(); ++r) {
        ASSERT_EQ(runs[r].size(), runs[0].size());
        for (size_t i = 0; i < runs[0].size(); ++i)
            ASSERT_EQ(runs[r][i], runs[0][i]) << "run " << r << " step " << i;
    }
}

}  // namespace
