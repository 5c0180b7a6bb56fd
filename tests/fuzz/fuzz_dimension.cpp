// Dimension calculators on any picks: never a crash, never a non-finite
// field, the arrays always consistent, the text always terminated.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "database/cad.h"
#include "database/settings.h"
#include "geometry/dimension.h"

namespace {

using Calc = int (*)(DIMENSION *, PICPOINT);
const Calc kCalcs[] = {Dimension_X_Culc, Dimension_Y_Culc, Dimension_P_Culc, Dimension_PT_Culc,
                       Dimension_R_Culc, Dimension_D_Culc, Dimension_A_Culc, Dimension_HD_Culc};

void check(const DIMENSION &d) {
    if (std::memchr(d.Text, '\0', sizeof d.Text) == nullptr) std::abort();
    if (d.StrokeNum != 0 || d.Stroke != nullptr) std::abort();
    if (d.index < 0 || (d.index > 0) != (d.AssistLine != nullptr)) std::abort();
    if (!std::isfinite(d.Angle) || !std::isfinite(d.SearchPointX) ||
        !std::isfinite(d.SearchPointY))
        std::abort();
    for (int i = 0; i < d.index; ++i) {
        const ASSISTLINE &a = d.AssistLine[i];
        for (double v : {a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r})
            if (!std::isfinite(v)) std::abort();
    }
}

}  // namespace

// Byte 0: the calculator; byte 1: the dimension digits; then up to 14
// doubles for x[0..6] and y[0..6].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    Calc calc = kCalcs[data[0] % 8];
    dravik_dimension.dimension_figure = static_cast<int>(data[1] % 48) - 4;
    PICPOINT p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(&p, data + 2, size - 2 < sizeof p ? size - 2 : sizeof p);
    DIMENSION d;
    calc(&d, p);
    check(d);
    calc(&d, p);  // again on a record holding arrays
    check(d);
    return 0;
}
