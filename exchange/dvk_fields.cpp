/*
 * Turns single fields of a drawing file's lines into integers, reals, colours and a format
 * version, and builds messages that carry a path. Parsing reports no failure to the caller: an
 * unreadable integer or real becomes 0, while the layer and style checks put in a default and
 * count the refusal through an optional pointer. No state is kept between calls; to_float and
 * version_of both build on to_real.
 */
#include "exchange/dvk_fields.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/number.h"
#include "exchange/dvk.h"

namespace dvk {

bool is_blank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

std::string_view skip_blanks(std::string_view line) {
    std::size_t k = 0;
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    return line.substr(k);
}

int to_int(std::string_view f) {
    f = skip_blanks(f);
    if (!f.empty() && f[0] == '+') f.remove_prefix(1);
    long long v = 0;
    // Parsing stops at the first character that is no digit, so "12abc" gives 12.
    auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    if (r.ec != std::errc() || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

// parse_real's rules on a field in place: leading white space and one '+'
// skipped, no number 0, out of range or not finite 0.
double to_real(std::string_view f) {
    std::size_t k = 0;
    while (k < f.size() && (f[k] == ' ' || f[k] == '\t' || f[k] == '\n' || f[k] == '\r' ||
                            f[k] == '\f' || f[k] == '\v'))
        ++k;
    // A '+' before a '-' stays in place, so "+-5" fails to parse and gives 0 instead of -5.
    if (k < f.size() && f[k] == '+' && !(k + 1 < f.size() && f[k + 1] == '-')) ++k;
    double v = 0.0;
    auto r = std::from_chars(f.data() + k, f.data() + f.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

float to_float(std::string_view f) {
    double v = to_real(f);
    if (!(std::fabs(v) <= FLT_MAX)) return 0.0f;
    return static_cast<float>(v);
}

int to_color(std::string_view f) {
    char buf[64];
    std::size_t n = f.size() < sizeof buf - 1 ? f.size() : sizeof buf - 1;
    if (n > 0) std::memcpy(buf, f.data(), n);
    buf[n] = '\0';
    return atoi16(buf);
}

int layer_in_range(int layer, long *bad) {
    if (layer >= 0 && layer <= 255) return layer;
    if (bad != nullptr) ++*bad;
    return 0;
}

int style_in_range(int style, long *bad) {
    if (style >= 0 && style <= 6) return style;
    if (bad != nullptr) ++*bad;
    return 1;
}

int version_of(std::string_view value) {
    // The numeric test has to come first: "14.0" contains "4.0" and would otherwise pass as
    // version 4.
    if (to_real(value) > 4.0) return DVK_VERSION_NEWER;
    if (contains(value, "1.0")) return 1;
    if (contains(value, "2.0")) return 2;
    if (contains(value, "3.0")) return 3;
    if (contains(value, "4.0")) return 4;
    return 0;
}

std::string with_path(const char *fmt, const char *path) {
    int n = std::snprintf(nullptr, 0, fmt, path);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The extra byte is the string's own terminator, which snprintf overwrites with the same zero.
    if (n > 0) std::snprintf(&out[0], out.size() + 1, fmt, path);
    return out;
}

void newer_box(const char *path) {
    std::string line = with_path(_("The file is of a newer format. [%s]\n"), path);
    hook_MsgBox("Dravik ERROR", line.c_str(), " ", "OK", nullptr, nullptr);
}

}  // namespace dvk
