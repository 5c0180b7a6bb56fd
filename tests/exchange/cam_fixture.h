// Shared set-up of the CAM tests: defaults, an off-screen drawing surface,
// contours put on the selection as the CAM command would, a recorder of the
// message boxes and a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/cad.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "display/display_hooks.h"
#include "display/repaint.h"
#include "display/view.h"
#include "exchange/cam.h"

struct Seg {  // a line (arc false) from s to e, or an arc about c from s to e
    bool arc;
    double sx, sy, ex, ey, cx = 0, cy = 0, r = 0;
};

inline Seg L(double sx, double sy, double ex, double ey) {
    return Seg{false, sx, sy, ex, ey};
}
inline Seg A(double cx, double cy, double r, double sx, double sy, double ex, double ey) {
    return Seg{true, sx, sy, ex, ey, cx, cy, r};
}

struct Box {  // one message box as the hook saw it
    std::string title, line1, line2;
    bool operator==(const Box &o) const {
        return title == o.title && line1 == o.line1 && line2 == o.line2;
    }
};
inline std::ostream &operator<<(std::ostream &os, const Box &b) {
    return os << "{" << b.title << " | " << b.line1 << " | " << b.line2 << "}";
}

extern std::vector<Box> boxes;
extern int box_answer_first;  // answer of the first box (the check question)

inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string fixture(const char *name) {
    return read_file(std::string(DRAVIK_TEST_DATA) + "/" + name);
}

// Contours of the program fixtures: a square, a quarter arc, a circle of
// four quarter arcs.
extern const std::vector<Seg> kSquare, kQuarter, kCircle;
NC_CONDITION cond(int abs_inc, int modal, int rij, int heel, const char *start = "",
                  const char *end = "");

// A contour, how it was chained, the conditions and the program it gives.
struct NcFixture {
    const char *fixture;
    std::vector<Seg> contour;
    int direction;
    NC_CONDITION cond;
    int cam_digits;
};
// Every program fixture of tests/exchange/data with what makes it.
std::vector<NcFixture> nc_fixtures();

class CamTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the segments on the drawing and the selection, in order.
    void select(const std::vector<Seg> &segs);
    // The CAM list as segments (arcs with their gcode in `arc`: 0 line).
    std::vector<CAM> cam_list() const;

    std::string dir;  // scratch folder, removed afterwards
};
