// The spatial index against the plain walk: over random drawings and click
// sequences both give the same hits, cursor movement, messages (with the
// description numbers) and snap points; a deletion is seen at once.
#include <cmath>
#include <random>

#include "editor/interaction/pick_index.h"
#include "tests/editor/editor_fixture.h"

namespace {

// Both tests here force the global pick_index_mode, so tear-down puts it back to PICK_INDEX_AUTO
// and drops the index before the base class cleans up; otherwise the forced mode would leak into
// the next test.
class PickIndex : public EditorTest {
  protected:
    void TearDown() override {
        pick_index_mode = PICK_INDEX_AUTO;
        pick_index_drop();
        EditorTest::TearDown();
    }
};

// Kinds of step for run(). PRESS has no case of its own there: it falls to the default branch,
// which calls MouseSelect.
enum { PRESS, SNAP, CONFIRM, DELETE };

// One scripted step. run() copies m to the global mode for each step; mask goes to MouseSelect on
// a PRESS but to DcObj on a SNAP. CONFIRM and DELETE act on the current pick and ignore x, y, mask
// and dup.
struct Step {
    double x, y;
    int mask, dup, m, op;
};

// What a step left: positions on the list (1-based, 0 none).
struct Outcome {
    // Positions rather than addresses, because each run builds its own list and the pointers of
    // two runs can't be compared.
    int hit, cursor;
    std::string status;
    // The snapped point, filled by SNAP and left 0 by the other steps. It is compared exactly,
    // without tolerance: both ways must arrive at the same doubles.
    double sx, sy;
    bool operator==(const Outcome &o) const {
        return hit == o.hit && cursor == o.cursor && status == o.status && sx == o.sx &&
               sy == o.sy;
    }
};

// The same seed and n give the same drawing, which lets run() rebuild it for each mode. Adding,
// removing or reordering a draw from rng changes the rest of the drawing.
void random_drawing(int seed, int n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-60, 60), len(-15, 15), rad(0.5, 12), ang(0, 360),
        u(0, 1);
    for (int i = 0; i < n; i++) {
        CAD c{};
        // About one entity in ten goes on layer 2, which SameAsTheWalk hides, so both ways meet
        // entities they must pass over.
        c.Layer = u(rng) < 0.1 ? 2 : 1;
        c.Style = 1;
        c.Color = 0x00FF00;
        const double k = u(rng);
        // One draw picks the kind: below 0.1 a point, below 0.6 a line, below 0.8 a circle, else
        // an arc; about 10, 50, 20 and 20 percent.
        if (k < 0.1) {
            c.Code = CAD_POINT;
            // Whole coordinates, so that the clicks the test rounds can fall exactly on a point's
            // x.
            c.SX = std::round(pos(rng));
            c.SY = std::round(pos(rng));
        } else if (k < 0.6) {
            c.Code = CAD_LINE;
            c.SX = std::round(pos(rng));
            c.SY = pos(rng);
            c.EX = u(rng) < 0.2 ? c.SX : c.SX + len(rng);  // some vertical lines
            c.EY = c.SY + len(rng);
        } else {
            c.Code = k < 0.8 ? CAD_CIRCLE : CAD_ARC;
            c.CX = pos(rng);
            c.CY = pos(rng);
            c.R = rad(rng);
            const double a0 = ang(rng) * M_PI / 180, a1 = ang(rng) * M_PI / 180;
            c.SX = c.CX + c.R * std::cos(a0);
            c.SY = c.CY + c.R * std::sin(a0);
            c.EX = c.CX + c.R * std::cos(a1);
            c.EY = c.CY + c.R * std::sin(a1);
        }
        cad_list_add_last(&c, &cad_list_info);
    }
}

// The cast holds because random_drawing() fills only the CAD list, so a pick in these runs is a
// CAD record.
int position(const void *rec) {
    return rec == nullptr ? 0 : cad_search_cad_to_num(static_cast<const CAD *>(rec), &cad_list_info);
}

// Plays the steps on a fresh drawing and notes what each one left. The pick, the selection list
// and the cursor carry over from step to step, so an early difference can show again in later
// outcomes.
std::vector<Outcome> run(int seed, const std::vector<Step> &steps) {
    editor_clear_lists();
    random_drawing(seed, 1500);
    mouse_select_frag = SELECT{0, 0, 0, nullptr};
    std::vector<Outcome> out;
    for (const Step &s : steps) {
        status_lines.clear();
        mode = s.m;
        Outcome o{0, 0, "", 0, 0};
        switch (s.op) {
            case SNAP: {
                DcObj = s.mask;
                SELECT rec{0, s.x, s.y, nullptr};
                // TanTenLook gets the click in rec and answers in the same record, so the snap
                // point and the hit are read back from it.
                TanTenLook(&rec);
                o.hit = position(rec.data);
                o.sx = rec.x;
                o.sy = rec.y;
                break;
            }
            case CONFIRM:
                // Index 0 means nothing is picked; confirming then adds nothing to the selection.
                if (mouse_select_frag.index != 0) select_list_add_last(&mouse_select_frag);
                mouse_select_frag = SELECT{0, 0, 0, nullptr};
                break;
            case DELETE:
                if (mouse_select_frag.index == SEL_CAD) {
                    CAD_LIST *node = cad_search_cad(static_cast<CAD *>(mouse_select_frag.data),
                                                    &cad_list_info);
                    // The selection goes before the record is freed, so no entry is left pointing
                    // at it; the pick itself is reset below for the same reason.
                    select_list_all_free();
                    if (node != nullptr) cad_list_free(node, &cad_list_info);
                }
                mouse_select_frag = SELECT{0, 0, 0, nullptr};
                break;
            default:
                MouseSelect(nullptr, s.x, s.y, s.mask, s.dup);
                o.hit = position(mouse_select_frag.data);
                break;
        }
        o.cursor = StartData == nullptr ? 0 : position(StartData->data);
        // The last message counts; the list was emptied at the start of the step, so an older one
        // can't slip in.
        if (!status_lines.empty()) o.status = status_lines.back();
        brink_cancel_all();
        out.push_back(o);
    }
    mode = 0;
    return out;
}

TEST_F(PickIndex, SameAsTheWalk) {
    Layer[2].display = 0;
    for (int seed = 1; seed <= 4; seed++) {
        for (float m : {1.0f, 8.0f, 0.05f}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " Mag " + std::to_string(m));
            SetMag(m);
            // Gives each pair of seed and magnification its own clicks: seed 1 with Mag 8 starts
            // from 180, with Mag 1 from 110, with 0.05 from 100.
            std::mt19937 rng(seed * 100 + static_cast<int>(m * 10));
            std::uniform_real_distribution<double> pos(-70, 70), u(0, 1);
            const int masks[] = {0xF, 0x1, 0x2, 0xC, 0xB0F};
            const int snaps[] = {0x71, 0x10, 0x20, 0x40, 0x1};
            std::vector<Step> steps;
            for (int i = 0; i < 300; i++) {
                // The braces fix the order of the draws from left to right; dup comes out as 0, 1
                // or 2.
                Step s{pos(rng), pos(rng), masks[i % 5], static_cast<int>(u(rng) * 3),
                       u(rng) < 0.3 ? 200 : 220, PRESS};
                // Some clicks on a line's end or a point's place.
                if (i % 4 == 0) s.x = std::round(s.x);
                // r runs from 0 to 9: one step in ten each becomes a SNAP, a CONFIRM or a DELETE,
                // and the rest stay presses.
                const int r = static_cast<int>(u(rng) * 10);
                if (r == 0) s.op = SNAP, s.mask = snaps[i % 5], s.m = 510;
                if (r == 1) s.op = CONFIRM;
                if (r == 2) s.op = DELETE;
                steps.push_back(s);
                // Clicks again at the same place cycle.
                if (s.op == PRESS && u(rng) < 0.5)
                    for (int k = 0; k < 3; k++) {
                        // With the press above this plays press, press, press, confirm, press: the
                        // last one starts from an empty pick with the selection changed.
                        steps.push_back(Step{s.x, s.y, s.mask, s.dup, s.m, PRESS});
                        if (k == 1) steps.push_back(Step{0, 0, 0, 0, s.m, CONFIRM});
                    }
            }
            pick_index_mode = PICK_INDEX_NEVER;
            const std::vector<Outcome> walk = run(seed, steps);
            pick_index_mode = PICK_INDEX_ALWAYS;
            const std::vector<Outcome> indexed = run(seed, steps);
            // Must stop the test on failure, since the loop below reads both vectors with one
            // index.
            ASSERT_EQ(walk.size(), indexed.size());
            int hits = 0;
            for (size_t i = 0; i < walk.size(); i++) {
                EXPECT_EQ(walk[i], indexed[i])
                    << "step " << i << ": hit " << walk[i].hit << "/" << indexed[i].hit
                    << " cursor " << walk[i].cursor << "/" << indexed[i].cursor << " status '"
                    << walk[i].status << "' / '" << indexed[i].status << "' op " << steps[i].op
                    << " mask " << steps[i].mask << " dup " << steps[i].dup << " mode " << steps[i].m
                    << " at " << steps[i].x << "," << steps[i].y;
                hits += walk[i].hit != 0;
            }
            // Two runs that find nothing would agree as well, so a minimum of hits keeps the
            // comparison meaningful.
            EXPECT_GT(hits, 20) << "the sequence should hit something";
        }
    }
}

// A change of the drawing drops the index: a new entity is found, a freed one
// is not.
TEST_F(PickIndex, ChangesAreSeen) {
    pick_index_mode = PICK_INDEX_ALWAYS;
    CAD *a = add_line(0, 0, 10, 0);
    EXPECT_EQ(Look(5, 0, 0xF), a);
    CAD *b = add_line(0, 50, 10, 50);
    EXPECT_EQ(Look(5, 50, 0xF), b);
    CAD moved = *b;
    moved.SY = moved.EY = 80;
    // The edit is expected to keep the record where it is: b must be found at y 80 and no longer
    // at y 50.
    cad_list_edit_with_undo(cad_search_cad(b, &cad_list_info), &moved);
    EXPECT_EQ(Look(5, 50, 0xF), nullptr);
    EXPECT_EQ(Look(5, 80, 0xF), b);
    cad_list_free(cad_search_cad(a, &cad_list_info), &cad_list_info);
    // An index kept from before the deletion could still hand out the freed record here.
    EXPECT_EQ(Look(5, 0, 0xF), nullptr);
    // Layers are read at query time.
    Layer[1].display = 0;
    EXPECT_EQ(Look(5, 80, 0xF), nullptr);
    Layer[1].display = 1;
    EXPECT_EQ(Look(5, 80, 0xF), b);
}

}  // namespace
