// The DXF colour table, colour numbers and line-type names.
#include <array>
#include <cctype>
#include <cstring>

#include "database/settings.h"
#include "exchange/dxf.h"

namespace {

// value * 255 / 640 rounded to the nearest integer, halves to even.
constexpr int channel(int value640) {
    // Half of full scale shows the rounding: 320 * 255 = 81600 gives q = 127 and rem = 320,
    // exactly half, and the odd q goes up to 128.
    int num = value640 * 255;
    int q = num / 640, rem = num % 640;
    if (2 * rem > 640 || (2 * rem == 640 && (q & 1) != 0)) ++q;
    return q;
}

// Colour numbers 10 to 249: hue (n / 10 - 1) * 15 degrees, value by
// (n % 10) / 2, saturation 1 for even n and 0.5 for odd n, channels exact
// in 640ths.
constexpr int hsv_entry(int n) {
    const int v20[5] = {20, 13, 10, 6, 3};  // V = 1, .65, .5, .3, .15
    int hk = n / 10 - 1;                           // hue / 15
    int v_20 = v20[(n % 10) / 2];
    int s2 = n % 2 == 0 ? 2 : 1;  // S * 2
    int v = v_20 * 32;            // V * 640
    int c = v_20 * s2 * 16;       // V * S * 640
    int d = hk % 8 - 4;
    // d runs from -4 to 3 within each 120 degrees, so x rises from 0 to c and falls again. For n =
    // 30, hk = 2, d = -2 and c = 640 give x = 320 and the colour 0xFF8000. c is a multiple of 16,
    // so the division is exact.
    int x = c * (4 - (d < 0 ? -d : d)) / 4;
    int m = v - c;
    int r = 0, g = 0, b = 0;
    switch (hk / 4) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    return channel(r + m) << 16 | channel(g + m) << 8 | channel(b + m);
}

constexpr std::array<int, DXF_COLOR_NUM> make_table() {
    std::array<int, DXF_COLOR_NUM> t{};
    const int low[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                         0x0000FF, 0xFF00FF, 0xFFFFFF, 0x989898, 0xC0C0C0};
    const int high[7] = {0x545454, 0x767676, 0x989898, 0xBBBBBB, 0xDDDDDD, 0xFFFFFF, 0x000000};
    for (int i = 0; i < 10; ++i) t[i] = low[i];
    for (int i = 10; i < 250; ++i) t[i] = hsv_entry(i);
    for (int i = 250; i < DXF_COLOR_NUM; ++i) t[i] = high[i - 250];
    return t;
}

}  // namespace

const std::array<int, DXF_COLOR_NUM> dxf_color_table = make_table();

int DxfColorCh(int n) {
    long a = n < 0 ? -static_cast<long>(n) : n;
    if (a > 256) a = 256;
    if (a == 0 || a == 256) return 0;
    int c = dxf_color_table[a];
    // Keeps the entity visible on the background: with BackColor 0xFF0000, number 1 gives
    // 0x00FFFF.
    if (c == dravik_color.BackColor) c = ~c & 0xFFFFFF;
    return c;
}

int DxfStyleCh(const char *name) {
    char up[DXF_VALUE_MAX + 1];
    std::size_t n = 0;
    for (; name[n] != '\0' && n < DXF_VALUE_MAX; ++n)
        up[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[n])));
    up[n] = '\0';
    auto has = [&](const char *key) { return std::strstr(up, key) != nullptr; };
    // The keys are looked for anywhere in the name, so the order decides: DASHDOT must be tested
    // before DOT, which it contains. A name with none of the keys counts as continuous.
    if (has("CONTINUOUS") || has("SOLID")) return 1;
    if (has("CENTER") || has("DASHDOT")) return 3;
    if (has("HIDDEN") || has("DASHE") || has("DASHED") || has("DOT")) return 2;
    if (has("PHANTOM") || has("DIVIDE")) return 4;
    if (has("BYBLOCK")) return -99;
    return 1;
}

int DvkToDxf_color(int color) {
    // Runs of entities in one colour are answered without a search. The starting pair is already
    // true: -1 is not in the table and gives 3.
    static thread_local int last_color = -1, last_number = 3;
    if (color == last_color) return last_number;
    int number = 3;
    // The first match wins: 0xFF0000 stands at 1 and at 10 and gives 1.
    for (int i = 0; i < DXF_COLOR_NUM; ++i)
        if (dxf_color_table[i] == color) {
            number = i;
            break;
        }
    last_color = color;
    last_number = number;
    return number;
}

const char *DrvToDXF_Style(int style) {
    // DxfStyleCh turns these names back into 2, 3, 4 and 1, so styles 1 to 4 survive being written
    // and read again.
    switch (style) {
    case 2: return "HIDDEN";
    case 3: return "DASHDOT";
    case 4: return "DIVIDE";
    default: return "CONTINUOUS";
    }
}
