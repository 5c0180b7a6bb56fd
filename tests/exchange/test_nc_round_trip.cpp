// Every program the CAM writer made for the fixtures, read back, draws the
// contour it came from.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/undo.h"
#include "exchange/nc_read.h"
#include "tests/exchange/cam_fixture.h"

namespace {

using NcRoundTrip = CamTest;

struct Piece {  // drawn or chained element, arcs by centre and radius
    bool arc;
    double sx, sy, ex, ey, cx, cy, r;
};

// One element against another to tol; arcs may run either way round.
bool same(const Piece &a, const Piece &b, double dx, double dy, double tol) {
    auto near = [tol](double u, double v) { return std::fabs(u - v) <= tol; };
    auto ends = [&](double ax, double ay, double bx, double by) {
        return near(ax - dx, bx) && near(ay - dy, by);
    };
    if (a.arc != b.arc) return false;
    bool forward = ends(a.sx, a.sy, b.sx, b.sy) && ends(a.ex, a.ey, b.ex, b.ey);
    bool backward = ends(a.sx, a.sy, b.ex, b.ey) && ends(a.ex, a.ey, b.sx, b.sy);
    if (!a.arc) return forward;
    return (forward || backward) && ends(a.cx, a.cy, b.cx, b.cy) && near(a.r, b.r);
}

TEST_F(NcRoundTrip, ProgramsDrawTheirContours) {
    for (const NcFixture &f : nc_fixtures()) {
        SCOPED_TRACE(f.fixture);
        select_list_all_free();
        cam_list_all_free();
        cad_list_all_free(&cad_list_info);
        undo_list_all_free();
        dravik_digits.cam_digits = f.cam_digits;
        select(f.contour);
        ASSERT_EQ(CamDataRead(f.direction), 1);
        ASSERT_EQ(Hitohude(nullptr), 1);
        std::vector<Piece> chain;
        for (const CAM &m : cam_list())
            chain.push_back(Piece{m.code == 2, m.sx, m.sy, m.ex, m.ey, m.cx, m.cy, m.r});
        cad_list_all_free(&cad_list_info);

        std::string path = std::string(DRAVIK_TEST_DATA) + "/" + f.fixture;
        ASSERT_EQ(nc_program_read(path.c_str()), 1);
        ASSERT_EQ(NcMakeDraw(), 1);
        std::vector<Piece> drawn;
        for (CAD_LIST *n = cad_list_info.head; n; n = n->next) {
            const CAD &c = *static_cast<CAD *>(n->data);
            drawn.insert(drawn.begin(), Piece{c.Code != CAD_LINE, c.SX, c.SY, c.EX, c.EY, c.CX, c.CY, c.R});
        }
        // Incremental programs start wherever the tool is: the drawing is the
        // contour moved to the origin. Absolute ones go from the origin to
        // the first element's end, which is the contour's own first element
        // only when it starts at the origin (and nothing when it ends there).
        bool incremental = f.cond.AbsInc == 1;
        double dx = incremental ? chain[0].sx : 0, dy = incremental ? chain[0].sy : 0;
        auto origin = [](double x, double y) { return std::fabs(x) < 1e-9 && std::fabs(y) < 1e-9; };
        bool exact = incremental || origin(chain[0].sx, chain[0].sy);
        if (!exact && origin(chain[0].ex, chain[0].ey)) drawn.insert(drawn.begin(), chain[0]);
        // The program's resolution: 0.001 at three decimals.
        double tol = std::max(1e-3, 0.5 * std::pow(10.0, -f.cam_digits)) + 1e-9;
        if (drawn.size() != chain.size()) {
            // Steps finer than the resolution: blocks that do not move draw
            // nothing, and what is drawn is one unbroken path to the end.
            ASSERT_LT(drawn.size(), chain.size());
            for (std::size_t k = 1; k < drawn.size(); k++)
                EXPECT_TRUE(drawn[k].sx == drawn[k - 1].ex && drawn[k].sy == drawn[k - 1].ey) << k;
            EXPECT_NEAR(drawn.back().ex + dx, chain.back().ex, tol);
            EXPECT_NEAR(drawn.back().ey + dy, chain.back().ey, tol);
            continue;
        }
        for (std::size_t k = exact ? 0 : 1; k < chain.size(); k++) {
            if (chain[k].arc && std::fabs(chain[k].sx - chain[k].ex) < 1e-9 &&
                std::fabs(chain[k].sy - chain[k].ey) < 1e-9)
                continue;  // a whole circle is drawn as one
            EXPECT_TRUE(same(chain[k], drawn[k], dx, dy, tol)) << "element " << k;
        }
    }
}

}  // namespace
