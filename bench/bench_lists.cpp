// A drawing of a million lines: adding, identity search, a journaled
// deletion of 100,000 of them, its undo and redo, and freeing everything.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "database/list_core.h"
#include "database/lists.h"
#include "database/undo.h"

namespace {

// Times the global CAD list and the undo journal at full size. add_lines() fills the list,
// delete_journaled() moves a tenth of it into the journal as one undo step, and free_all() empties
// both. The state is global, so each benchmark must free it before the next one builds its list,
// and all but the identity searches rebuild it in every iteration, with the clock paused for the
// parts not measured.
constexpr int kLines = 1000000;
// Must stay a tenth of kLines: every_tenth() picks the nodes, but this number sizes the samples
// and the items/s.
constexpr int kDeleted = 100000;

void add_lines(int n) {
    CAD c;
    init_cad(&c);
    c.Code = CAD_LINE;
    for (int i = 0; i < n; ++i) {
        // Line i runs from x = i to x = i + 1, so no two records are alike.
        c.SX = i;
        c.EX = i + 1.0;
        cad_list_add_last(&c, &cad_list_info);
    }
}

// Every tenth node, spread over the whole list.
std::vector<CAD_LIST *> every_tenth() {
    std::vector<CAD_LIST *> v;
    v.reserve(kDeleted);
    int i = 0;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next, ++i)
        if (i % 10 == 0) v.push_back(p);
    return v;
}

void delete_journaled(const std::vector<CAD_LIST *> &nodes) {
    // Called once before the loop, not per node, so that all the deletions share one step and a
    // single Undo() brings them back.
    undo_index_plus();
    // The nodes were collected beforehand, so the loop never has to read next from a node already
    // deleted.
    for (CAD_LIST *n : nodes) cad_list_delete_Undo(n, &cad_list_info);
}

void free_all() {
    // The journal has to go too, or it would grow with every iteration.
    undo_list_all_free();
    cad_list_all_free(&cad_list_info);
}

void BM_AddLines(benchmark::State &state) {
    for (auto _ : state) {
        add_lines(kLines);
        state.PauseTiming();
        free_all();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_AddLines)->Iterations(3)->Unit(benchmark::kMillisecond);

// Searches of random records; the first search of the run builds the table.
void BM_IdentitySearch(benchmark::State &state) {
    add_lines(kLines);
    std::vector<CAD *> recs;
    for (CAD_LIST *p = cad_list_info.head; p != nullptr; p = p->next)
        recs.push_back(static_cast<CAD *>(p->data));
    std::mt19937 rng(1);
    std::shuffle(recs.begin(), recs.end(), rng);
    // Shuffling and then cutting gives 100,000 different records in random order. Only pointers
    // are dropped; the records stay in the list.
    recs.resize(kDeleted);
    for (auto _ : state) {
        for (CAD *r : recs) benchmark::DoNotOptimize(cad_search_cad(r, &cad_list_info));
    }
    state.SetItemsProcessed(state.iterations() * kDeleted);
    free_all();
}
BENCHMARK(BM_IdentitySearch)->Unit(benchmark::kMillisecond);

// The first long search of a list without a table (walk plus table build).
void BM_IdentitySearchCold(benchmark::State &state) {
    add_lines(kLines);
    // The last record is the farthest from the head, so a walk has to pass the whole list.
    CAD *last = static_cast<CAD *>(cad_list_info.tail->data);
    for (auto _ : state) {
        state.PauseTiming();
        // The search of the previous iteration left a table behind; with it, this one would no
        // longer be cold.
        list_core::drop_index(&cad_list_info);
        state.ResumeTiming();
        benchmark::DoNotOptimize(cad_search_cad(last, &cad_list_info));
    }
    free_all();
}
BENCHMARK(BM_IdentitySearchCold)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DeleteJournaled100k(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        add_lines(kLines);
        // Gathered while the clock is paused, so that walking the million nodes is not counted as
        // deletion.
        std::vector<CAD_LIST *> nodes = every_tenth();
        state.ResumeTiming();
        delete_journaled(nodes);
        state.PauseTiming();
        free_all();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDeleted);
}
BENCHMARK(BM_DeleteJournaled100k)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Undo100k(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        add_lines(kLines);
        delete_journaled(every_tenth());
        state.ResumeTiming();
        benchmark::DoNotOptimize(Undo());
        state.PauseTiming();
        free_all();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDeleted);
}
BENCHMARK(BM_Undo100k)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Redo100k(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        add_lines(kLines);
        delete_journaled(every_tenth());
        // Redo() has something to repeat only once the step has been undone.
        Undo();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Redo());
        state.PauseTiming();
        free_all();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDeleted);
}
BENCHMARK(BM_Redo100k)->Iterations(3)->Unit(benchmark::kMillisecond);

// The journal (100,000 deleted records) and the list (900,000 lines).
void BM_FreeEverything(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        add_lines(kLines);
        delete_journaled(every_tenth());
        state.ResumeTiming();
        free_all();
    }
    // Counts all the lines, since those in the journal are freed along with those still listed.
    state.SetItemsProcessed(state.iterations() * kLines);
}
// The iterations are fixed because paused time does not count towards the library's minimum run
// time; left to itself it could repeat the slow rebuilding many times.
BENCHMARK(BM_FreeEverything)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
