// Dimension calculators: common steps and the text-angle normalisation.
#include "geometry/dimension.h"

#include <cmath>

#include "geometry/geo.h"

double dim_text_width_none(DIMENSION *) {
    return 0;
}

DIM_TEXT_WIDTH_FUNC dim_text_width_func = dim_text_width_none;

namespace {

// Brings a into 0..360 (360 itself stays); non-finite gives 0.
double angle_range(double a) {
    if (!std::isfinite(a)) return 0;
    if (a >= 0 && a <= 360) return a;
    double m = std::fmod(a, 360.0);
    if (m < 0) m += 360;
    return m;
}

}  // namespace

int DimensionAngleCH(float *angle, int *start_point) {
    double a = angle_range(*angle);
    if (a > 90 && a <= 270) {
        a -= 180;
        switch (*start_point) {
        case 0: *start_point = 2; break;
        case 2: *start_point = 0; break;
        case 10: *start_point = 12; break;
        case 12: *start_point = 10; break;
        default: break;
        }
    }
    *angle = static_cast<float>(angle_range(a));
    return 1;
}

// Not yet built: each releases the record's arrays and makes nothing.
static int not_built(DIMENSION *dim) {
    dim->free_arrays();
    return 0;
}
int Dimension_X_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_Y_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_P_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_PT_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_R_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_D_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_A_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
int Dimension_HD_Culc(DIMENSION *dim, PICPOINT) { return not_built(dim); }
