// Point transforms and angle normalisation.
#include "geometry/transform.h"

#include <cmath>

#include "geometry/geo.h"

int rotation(double *x, double *y, double cx, double cy, double deg) {
    double a = degrad(deg);
    // Both offsets are taken before *x is overwritten, because the new y depends on the old x too.
    // About (0, 0) by 90 degrees, (1, 0) goes to (0, 1).
    double dx = *x - cx, dy = *y - cy;
    *x = sg(cx + (cos(a) * dx - sin(a) * dy), calcu_digits);
    *y = sg(cy + (dy * cos(a) + dx * sin(a)), calcu_digits);
    return 1;
}

int parallel(double *x, double *y, double dx, double dy) {
    *x = sg(*x + dx, calcu_digits);
    *y = sg(*y + dy, calcu_digits);
    return 1;
}

int symmetry(double sx, double sy, double ex, double ey, double *x, double *y) {
    double fx, fy;
    // The foot of the perpendicular lies halfway to the mirror image, so the point moves twice the
    // way to it: x = 1 with fx = 3 gives 5.
    line_foot(sx, sy, ex, ey, *x, *y, &fx, &fy);
    const int cc = calcu_digits;
    *x = sg(*x + 2 * (sg(fx, cc) - sg(*x, cc)), cc);
    *y = sg(*y + 2 * (sg(fy, cc) - sg(*y, cc)), cc);
    return 1;
}

int scaling(double *x, double *y, double cx, double cy, double k) {
    *x = sg((1 - k) * cx + k * *x, calcu_digits);
    *y = sg(k * *y + (1 - k) * cy, calcu_digits);
    return 1;
}

int angle_check(double *angle) {
    double a = *angle;
    if (!std::isfinite(a)) return 0;
    // fmod is exact, so this gives what repeated steps of 360 would give in
    // range, without looping on huge values.
    if (a > 360) {
        a = fmod(a, 360);
        // 720 leaves remainder 0 and becomes 360, while -360 becomes 0.
        if (a == 0) a = 360;
    } else if (a < 0) {
        a = fmod(a, 360);
        // fmod keeps the sign of its first argument: -450 gives -90, then 270.
        a = a < 0 ? a + 360 : 0.0;
    }
    *angle = a;
    return 1;
}
