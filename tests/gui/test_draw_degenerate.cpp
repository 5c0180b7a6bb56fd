// Degenerate picks as files and edits leave them (zero-length lines,
// zero-radius circles, ellipses on one centre, an ellipse without size):
// every construction returns, adds or offers nothing that is not finite.
#include <cmath>

#include "editor/commands/construct.h"
#include "tests/gui/draw_support.h"

namespace {

using DrawDegenerate = Drawing;

TEST_F(DrawDegenerate, EveryPairAndAnswerStaysFinite) {
    std::vector<std::pair<void *, int>> picks;
    for (const CAD &c : {L(1, 1, 1, 1), C(5, 5, 0), A(5, 5, 0, 0, 90), P(1, 1), P(5, 5),
                         L(0, 0, 1e-300, 0)})
        picks.push_back({put(c), SEL_CAD});
    for (const ELLIPSE &e : {E(0, 0, 10, 0.5), E(0, 0, 10, 0.5), E(0, 0, 5, 0.5), E(3, 3, 0, 0.5),
                             E(0, 0, 10, 0)})
        picks.push_back({put(e), SEL_ELLIPSE});
    // Starting j at i pairs each pick with itself as well: 11 picks give 66 pairs, and the three
    // answers make that 198 runs.
    for (size_t i = 0; i < picks.size(); i++) {
        for (size_t j = i; j < picks.size(); j++) {
            for (const char *answer : {"POINT", "LINE", "CIRCLE"}) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j) + " " + answer);
                msg_records().clear();
                answer_plc(answer);
                answer_culc("5");
                answer_culc("5");
                draw_two(picks[i].first, picks[i].second, picks[j].first, picks[j].second);
                // Answers that a pair had no question for are dropped here, so the next run cannot
                // take them.
                gui_answers_clear();
                if (OnlyOne_mode == 210) {
                    // Candidates sit at 1 to OnlyOneEntry, so index 0 is not read; a pending
                    // choice without a candidate fails.
                    EXPECT_GE(OnlyOneEntry, 1);
                    for (int k = 1; k <= OnlyOneEntry; k++) EXPECT_TRUE(cad_finite(OnlyOneCAD[k]));
                    OnlyOne(0);
                }
                EXPECT_TRUE(lists_finite());
                // Whether or not something was constructed, the selection has to be empty again
                // before the next pair.
                EXPECT_EQ(select_list_num(), 0);
                // A message is allowed but not required; only its title is checked.
                for (const MsgRecord &m : msg_records()) EXPECT_EQ(m.title, "Dravik");
            }
        }
    }
}

}  // namespace
