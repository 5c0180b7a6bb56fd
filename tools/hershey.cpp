// Hershey (.jhf) to CXF conversion.
#include "tools/hershey.h"

#include <climits>
#include <fstream>
#include <vector>

#include "database/number.h"

// Turns Hershey glyph lines into CXF text. hershey_font loads three .jhf files, picks lines by
// character code and passes each to hershey_glyph, which splits the coordinate pairs into pen runs
// and writes them as scaled line segments. Both return false with a reason in *error and write
// *out only on success, so a caller never gets half a font.
const char *const hershey_acknowledgement[2] = {
    "The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the U. S. "
    "National Bureau of Standards.",
    "The format of the Font data in this distribution was originally created by James Hurt, "
    "Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821 "
    "(mit-eddie!ci-dandelion!hurt).",
};

namespace {

// A point in Hershey units, with the letter 'R' as 0 and y growing downwards.
struct Pt {
    int x, y;
};

std::string num(double v) {
    char buf[FLOAT_OUT_SIZE];
    FloatOut6(buf, v, 0);
    return buf;
}

// Appends to *lines and keeps empty lines, because hershey_font finds a glyph by its line index.
bool read_lines(const std::string &path, std::vector<std::string> *lines, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    return true;
}

}  // namespace

bool hershey_glyph(const std::string &jhf_line, const std::string &c, std::string *out,
                   std::string *error) {
    // Eight header characters plus the first pair, the left/right bounds.
    if (jhf_line.size() < 10) {
        *error = "line too short";
        return false;
    }
    int pairs = 0;
    // The count sits in columns 5 to 7, padded with spaces: "  6" gives 6.
    for (int i = 5; i < 8; i++) {
        char d = jhf_line[i];
        if (d == ' ') continue;
        if (d < '0' || d > '9') {
            *error = "bad vertex count";
            return false;
        }
        pairs = pairs * 10 + (d - '0');
    }
    // The count includes the bounds pair, so 1 means a glyph without ink. A count of 6 needs 8 +
    // 12 = 20 characters; this check keeps the loop below inside the line.
    if (pairs < 1 || jhf_line.size() < 8 + 2 * (size_t)pairs) {
        *error = "vertex count beyond the line";
        return false;
    }
    // Pen runs after the left/right bounds; " R" lifts the pen.
    std::vector<std::vector<Pt>> runs(1);
    for (int i = 1; i < pairs; i++) {
        char a = jhf_line[8 + 2 * i], b = jhf_line[9 + 2 * i];
        // Must be tested before decoding, or the pen lift would become a point at x -50.
        if (a == ' ' && b == 'R') {
            runs.emplace_back();
            continue;
        }
        runs.back().push_back(Pt{a - 'R', b - 'R'});
    }
    // Stays INT_MAX when there are no points, but then no line is written that would use it.
    int xmin = INT_MAX;
    for (const auto &r : runs)
        for (const Pt &p : r) xmin = std::min(xmin, p.x);
    // Collected apart from the header, which needs the final line count first.
    std::string body;
    int n = 0;
    const double k = 9.0 / 21.0;
    for (const auto &r : runs)
        for (size_t i = 1; i < r.size(); i++) {
            // Subtracting y from 9 flips the axis and puts the base line at 0: the cap top at y
            // -12 gives 21 * k = 9. Runs of fewer than two points never get here.
            body += "L " + num((r[i - 1].x - xmin) * k) + "," + num((9 - r[i - 1].y) * k) + "," +
                    num((r[i].x - xmin) * k) + "," + num((9 - r[i].y) * k) + "\n";
            n++;
        }
    *out = "[" + c + "] " + std::to_string(n) + "\n" + body;
    return true;
}

bool hershey_font(const std::string &dir, std::string *out, std::string *error) {
    std::vector<std::string> roman, greek, math;
    if (!read_lines(dir + "/rowmans.jhf", &roman, error) ||
        !read_lines(dir + "/greeks.jhf", &greek, error) ||
        !read_lines(dir + "/mathlow.jhf", &math, error))
        return false;
    // Index 95 is the highest used below, so each file needs 96 lines before any indexing.
    if (roman.size() < 96 || greek.size() < 96 || math.size() < 96) {
        *error = "a .jhf file has fewer than 96 lines";
        return false;
    }
    std::string s = "# Dravik stroke font normal.cxf, made by tools/hershey2cxf from the Hershey\n"
                    "# fonts (rowmans, greeks, mathlow).\n#\n";
    for (const char *line : hershey_acknowledgement) s += std::string("# ") + line + "\n";
    s += "\n";
    auto add = [&](const std::string &line, const std::string &c) {
        std::string g;
        // Puts the character before the reason, as in "glyph A: line too short".
        if (!hershey_glyph(line, c, &g, error)) {
            *error = "glyph " + c + ": " + *error;
            return false;
        }
        s += g + "\n";
        return true;
    };
    for (int ch = 32; ch <= 126; ch++)
        if (!add(roman[ch - 32], std::string(1, (char)ch))) return false;
    if (!add(roman[95], "\u00B0") || !add(greek['u' - 32], "\u03C6") ||
        !add(math['!' - 32], "\u00B1"))
        return false;
    s += "#EOF\n";
    *out = s;
    return true;
}
