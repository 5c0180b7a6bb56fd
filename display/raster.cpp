// Exact integer span drawing of butt-capped solid lines.
#include "display/raster.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

namespace {
void raster_line_general(unsigned char *data, int stride, int w, int h, int x1, int y1, int x2,
                         int y2, int width, uint32_t color) {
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
    // Pixel centres are at i + 0.5. Along the major axis the rectangle
    // reaches half the width times the sine beyond the ends; across it, half
    // the width over the cosine from the centre line.
    const double hw = width * 0.5, eps = 1e-7;
    const double sx1 = X1 * 0.5, sy1 = Y1 * 0.5, sx2 = X2 * 0.5, sy2 = Y2 * 0.5;
    const bool major_x = std::llabs(dx) >= std::llabs(dy);
    const double mu1 = major_x ? sx1 : sy1, mu2 = major_x ? sx2 : sy2;
    const double nu1 = major_x ? sy1 : sx1;
    const double dmu = major_x ? (double)dx : (double)dy, dnu = major_x ? (double)dy : (double)dx;
    const long long mu_size = major_x ? w : h, nu_size = major_x ? h : w;
    const double slope = dnu / dmu;
    // Bounds that hold for every slope up to 1: the exact test decides.
    const double spill = hw;
    const double across = hw * 1.4143;
    double lo = std::min(mu1, mu2) - spill, hi = std::max(mu1, mu2) + spill;
    long long m0 = ceil_ll(std::max(lo - 0.5 - eps, -1.0));
    long long m1 = floor_ll(std::min(hi - 0.5 + eps, (double)mu_size));
    if (m0 < 0) m0 = 0;
    if (m1 > mu_size - 1) m1 = mu_size - 1;
    if (m0 > m1) return;
    // Centre line across the major axis at pixel centre m0, stepped by slope.
    double c = nu1 + (m0 + 0.5 - mu1) * slope;
    const double off_a = -across - 0.5 - eps, off_b = across - 0.5 + eps;
    const long long step_x = major_x ? 4 : stride, step_y = major_x ? stride : 4;
    // Thin lines away from their ends: the row nearest the centre line and
    // the neighbour on the line's side are the only candidates, and only the
    // side test applies.
    const double in_lo = std::min(mu1, mu2) + 2, in_hi = std::max(mu1, mu2) - 2;
    auto side = [&](long long px, long long py) {
        long long cc = dx * (py - Y1) - dy * (px - X1);
        if (!(cc > -3000000000LL && cc < 3000000000LL)) return false;
        long long c2 = cc * cc;
        if (c2 != D) return c2 < D;
        return cc > 0 ? tie_pos : tie_neg;
    };
    for (long long m = m0; m <= m1; m++, c += slope) {
        if (width == 1 && m + 0.5 >= in_lo && m + 0.5 <= in_hi) {
            long long a = floor_ll(c), b = (c - a < 0.5) ? a - 1 : a + 1;
            for (long long n : {a, b}) {
                if (n < 0 || n >= nu_size) continue;
                bool on = major_x ? side(2 * m + 1, 2 * n + 1) : side(2 * n + 1, 2 * m + 1);
                if (on) *reinterpret_cast<uint32_t *>(data + m * step_x + n * step_y) = color;
            }
            continue;
        }
        long long n0 = ceil_ll(c + off_a), n1 = floor_ll(c + off_b);
        if (n0 < 0) n0 = 0;
        if (n1 > nu_size - 1) n1 = nu_size - 1;
        unsigned char *row = data + m * step_x + n0 * step_y;
        for (long long n = n0; n <= n1; n++, row += step_y) {
            bool on = major_x ? inside(2 * m + 1, 2 * n + 1) : inside(2 * n + 1, 2 * m + 1);
            if (on) *reinterpret_cast<uint32_t *>(row) = color;
        }
    }
}

// Pixels of the short thin pieces, relative to the start pixel, by offset:
// worked out once by the exact routine on a scratch surface.
const int SHORT = 16;
struct Offsets {
    static const int N = 2 * SHORT + 1;
    std::vector<std::pair<signed char, signed char>> all;  // every piece's pixels, in a row
    int first[N][N], count[N][N];
    Offsets() {
        const int n = 4 * SHORT + 1, o = 2 * SHORT;
        std::vector<uint32_t> scratch(n * n);
        for (int ey = -SHORT; ey <= SHORT; ey++)
            for (int ex = -SHORT; ex <= SHORT; ex++) {
                raster_line_general(reinterpret_cast<unsigned char *>(scratch.data()), 4 * n, n, n,
                                    o, o, o + ex, o + ey, 1, 1);
                first[ey + SHORT][ex + SHORT] = (int)all.size();
                // Only the box of the piece can hold pixels.
                int x0 = o + std::min(0, ex) - 2, x1 = o + std::max(0, ex) + 2;
                int y0 = o + std::min(0, ey) - 2, y1 = o + std::max(0, ey) + 2;
                for (int y = y0; y <= y1; y++)
                    for (int x = x0; x <= x1; x++)
                        if (scratch[y * n + x]) {
                            all.push_back({(signed char)(x - o), (signed char)(y - o)});
                            scratch[y * n + x] = 0;
                        }
                count[ey + SHORT][ex + SHORT] = (int)all.size() - first[ey + SHORT][ex + SHORT];
            }
    }
};
const Offsets &offsets() {
    static const Offsets table;
    return table;
}
}  // namespace

void raster_line(unsigned char *data, int stride, int w, int h, int x1, int y1, int x2, int y2,
                 int width, uint32_t color) {
    if (width < 1) width = 1;
    int ex = x2 - x1, ey = y2 - y1;
    if (width == 1 && ex >= -SHORT && ex <= SHORT && ey >= -SHORT && ey <= SHORT) {
        const Offsets &t = offsets();
        const std::pair<signed char, signed char> *v =
            t.all.data() + t.first[ey + SHORT][ex + SHORT];
        const int k = t.count[ey + SHORT][ex + SHORT];
        if (x1 >= SHORT + 2 && y1 >= SHORT + 2 && x1 < w - SHORT - 2 && y1 < h - SHORT - 2) {
            unsigned char *base = data + (long)y1 * stride + 4L * x1;
            for (int i = 0; i < k; i++)
                *reinterpret_cast<uint32_t *>(base + (long)v[i].second * stride + 4L * v[i].first) =
                    color;
        } else {
            for (int i = 0; i < k; i++) {
                int x = x1 + v[i].first, y = y1 + v[i].second;
                if (x >= 0 && y >= 0 && x < w && y < h)
                    *reinterpret_cast<uint32_t *>(data + (long)y * stride + 4L * x) = color;
            }
        }
        return;
    }
    raster_line_general(data, stride, w, h, x1, y1, x2, y2, width, color);
}
