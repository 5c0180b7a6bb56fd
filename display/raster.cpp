// Exact integer span drawing of butt-capped solid lines.
#include "display/raster.h"

#include <algorithm>
#include <cmath>

namespace {
// Floor and ceiling of values from -1 up (no library call).
inline long long floor_ll(double v) {
    long long t = (long long)v;
    return (double)t > v ? t - 1 : t;
}
inline long long ceil_ll(double v) {
    long long t = (long long)v;
    return (double)t < v ? t + 1 : t;
}
}  // namespace

void raster_line(unsigned char *data, int stride, int w, int h, int x1, int y1, int x2, int y2,
                 int width, uint32_t color) {
    if (width < 1) width = 1;
    // Doubled coordinates: pixel centres are odd, the segment ends lie on
    // centres for odd widths and on corners for even ones.
    const long long odd = width & 1;
    const long long X1 = 2LL * x1 + odd, Y1 = 2LL * y1 + odd;
    const long long X2 = 2LL * x2 + odd, Y2 = 2LL * y2 + odd;
    const long long dx = X2 - X1, dy = Y2 - Y1;
    const long long D = dx * dx + dy * dy;
    if (D == 0) return;
    const __int128 WD = (__int128)width * width * D;  // (half width, doubled)^2 * D
    // Ties on each edge: included for left and top edges.
    const bool tie_start = dx > 0 || (dx == 0 && dy > 0);
    const bool tie_end = dx < 0 || (dx == 0 && dy < 0);
    const bool tie_pos = dy > 0 || (dy == 0 && dx < 0);
    const bool tie_neg = dy < 0 || (dy == 0 && dx > 0);
    const bool small = D <= (1LL << 40) && width <= 1000;
    const long long WD64 = small ? (long long)width * width * D : 0;
    auto inside = [&](long long px, long long py) {
        long long qx = px - X1, qy = py - Y1;
        long long dot = qx * dx + qy * dy;
        if (dot < 0 || (dot == 0 && !tie_start)) return false;
        if (dot > D || (dot == D && !tie_end)) return false;
        long long c = dx * qy - dy * qx;
        int cmp;
        if (small && c > -3000000000LL && c < 3000000000LL) {
            long long c2 = c * c;
            cmp = c2 < WD64 ? -1 : c2 > WD64 ? 1 : 0;
        } else {
            __int128 c2 = (__int128)c * c;
            cmp = c2 < WD ? -1 : c2 > WD ? 1 : 0;
        }
        if (cmp != 0) return cmp < 0;
        return c > 0 ? tie_pos : tie_neg;
    };
    auto put = [&](int i, int j) {
        if (inside(2LL * i + 1, 2LL * j + 1))
            *reinterpret_cast<uint32_t *>(data + (long)j * stride + 4L * i) = color;
    };
    // Pixel centres are at i + 0.5. Along the major axis the rectangle
    // reaches half the width times the sine beyond the ends; across it, half
    // the width over the cosine from the centre line.
    const double hw = width * 0.5, eps = 1e-7;
    const double sx1 = X1 * 0.5, sy1 = Y1 * 0.5, sx2 = X2 * 0.5, sy2 = Y2 * 0.5;
    const double len = std::sqrt((double)D) * 0.5;
    const bool major_x = std::llabs(dx) >= std::llabs(dy);
    const double mu1 = major_x ? sx1 : sy1, mu2 = major_x ? sx2 : sy2;
    const double nu1 = major_x ? sy1 : sx1;
    const double dmu = major_x ? (double)dx : (double)dy, dnu = major_x ? (double)dy : (double)dx;
    const int mu_size = major_x ? w : h, nu_size = major_x ? h : w;
    const double slope = dnu / dmu;
    const double spill = hw * std::fabs(dnu) * 0.5 / len;
    const double across = hw * std::sqrt(1 + slope * slope);
    double lo = std::min(mu1, mu2) - spill, hi = std::max(mu1, mu2) + spill;
    long long m0 = ceil_ll(std::max(lo - 0.5 - eps, -1.0));
    long long m1 = floor_ll(std::min(hi - 0.5 + eps, (double)mu_size));
    if (m0 < 0) m0 = 0;
    if (m1 > mu_size - 1) m1 = mu_size - 1;
    for (long long m = m0; m <= m1; m++) {
        double c = nu1 + (m + 0.5 - mu1) * slope;
        double a = std::max(c - across - 0.5 - eps, -1.0);
        double b = std::min(c + across - 0.5 + eps, (double)nu_size);
        if (!(a <= b)) continue;
        long long n0 = ceil_ll(a), n1 = floor_ll(b);
        if (n0 < 0) n0 = 0;
        if (n1 > nu_size - 1) n1 = nu_size - 1;
        for (long long n = n0; n <= n1; n++) {
            if (major_x)
                put((int)m, (int)n);
            else
                put((int)n, (int)m);
        }
    }
}
