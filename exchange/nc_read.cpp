/*
 * Turns G-code text into a table of motion blocks, and that table into lines, arcs and circles.
 * Reading keeps the raw lines in NcCode, then parses an upper-case copy of each, stripped of
 * comments and blanks, against the block before it, which supplies the modal state and the start
 * point. Drawing walks the finished table and again takes each start point from the preceding
 * block, so a read has to come first. The tables are globals that every read replaces, and entry 0
 * holds the start state: absolute, G00, at the origin.
 */
#include "exchange/nc_read.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "database/undo.h"
#include "display/render.h"
#include "display/view.h"
#include "geometry/circles.h"
#include "geometry/geo.h"

std::vector<std::string> NcCode;
std::vector<NC_BLOCK> nc;
int NcData = 0;

namespace {

// The value of the word at letter, 0 when it does not parse or is not
// finite; false when the letter is absent.
bool word_value(const char *line, char letter, double *v) {
    // One buffer serves both ways: ValueData takes the letter from word[0] and overwrites it with
    // the number's characters.
    char word[256] = {letter, '\0'};
    if (!ValueData(line, word, sizeof word)) return false;
    double d = 0.0;
    *v = parse_real(word, &d) ? d : 0.0;
    return true;
}

// The G words of a line as numbers: which of G00 to G03, G90 and G91 occur.
struct GWords {
    bool g[4] = {false, false, false, false};
    bool g90 = false, g91 = false;
};

GWords g_words(const char *line) {
    GWords w;
    for (const char *p = std::strchr(line, 'G'); p != nullptr; p = std::strchr(p + 1, 'G')) {
        const char *q = p + 1;
        std::size_t n = 0;
        while ((std::isdigit(static_cast<unsigned char>(q[n])) || q[n] == '.') && n < 32) n++;
        if (n == 0 || n >= 32) continue;
        std::string text(q, n);
        double v = 0.0;
        if (!parse_real(text.c_str(), &v)) continue;
        // Comparing values rather than text makes G1 and G01 the same word, while a number such as
        // G1.5 matches nothing and is ignored. Every G on the line is looked at, so G90G01X5 sets
        // both flags.
        if (v == 0 || v == 1 || v == 2 || v == 3) w.g[static_cast<int>(v)] = true;
        if (v == 90) w.g90 = true;
        if (v == 91) w.g91 = true;
    }
    return w;
}

// Direction from the centre to a point, 0..360.
double direction(double cx, double cy, double x, double y) {
    return line_angle(cx, cy, x, y, 0.0);
}

// Counter-clockwise sweep of the arc from its beginning to its end, with a
// direction that rounds to 0 or 360 taken as 0 at the beginning and as 360
// at the end.
double sweep(double begin, double end) {
    // From 270 to 0 the end becomes 360 and the sweep is 90; from 350 to 10 the difference of -340
    // becomes 20. Without the rounding a direction a hair off 0 or 360 would turn a short arc into
    // nearly a full turn.
    double b = sg(begin, compa_digits), e = sg(end, compa_digits);
    if (b == 0 || b == 360) begin = 0;
    if (e == 0 || e == 360) end = 360;
    double s = end - begin;
    if (s < 0) s += 360;
    return s;
}

// Centre of an R block from p to b: true when one was found.
bool r_centre(const NC_BLOCK &p, NC_BLOCK &b) {
    GEO_DATA g{};
    g.sx[1] = p.x, g.sy[1] = p.y;
    g.sx[2] = b.x, g.sy[2] = b.y;
    g.r[1] = std::fabs(b.r);
    ppc(&g);
    if (g.code < 1) return false;
    if (g.code == 1) {
        b.cx = g.cx[1], b.cy = g.cy[1];
        return true;
    }
    // Two centres fit, and their sweeps add up to 360. G03 from (0,0) to (10,10) with R10 gives 90
    // degrees about (0,10) and 270 about (10,0), so R10 takes the first and R-10 the second. Once
    // a large arc is found, a smaller one no longer replaces it.
    bool found = false, large = false;
    for (int k = 1; k <= 2; k++) {
        double a_start = direction(g.cx[k], g.cy[k], p.x, p.y);
        double a_end = direction(g.cx[k], g.cy[k], b.x, b.y);
        // G03 runs from the start point, G02 (stored reversed) from the end.
        double s = b.motion == 3 ? sweep(a_start, a_end) : sweep(a_end, a_start);
        double s1 = sg(s, 1);
        if (b.r < 0 && s1 > 180) {  // a negative R asks for the larger arc
            b.cx = g.cx[k], b.cy = g.cy[k];
            large = true;
        } else if (!large && s1 <= 180) {
            b.cx = g.cx[k], b.cy = g.cy[k];
            found = true;
        }
    }
    return found || large;
}

// Block n from the previous block p and the line's words; false when an R
// arc has no centre.
bool parse_block(const char *line, const NC_BLOCK &p, NC_BLOCK &b) {
    GWords g = g_words(line);
    b.mode = g.g90 ? 90 : g.g91 ? 91 : p.mode;
    // When a line holds several motion words the highest number wins, and G90 wins over G91. With
    // none, the previous block's value stays in force.
    b.motion = g.g[3] ? 3 : g.g[2] ? 2 : g.g[1] ? 1 : g.g[0] ? 0 : p.motion;
    bool moves = false;
    // Sets one coordinate from its word. An absent letter keeps the previous value; in G91 mode
    // the word is added, so X-2.5 after 10 gives 7.5. Only a change that shows at three decimals
    // counts as a move.
    auto axis = [&](char letter, double prev, double *out) {
        double v = 0.0;
        *out = prev;
        if (!word_value(line, letter, &v)) return;
        if (b.mode == 90)
            *out = v;
        else if (v != 0)
            *out = sg(sg(prev, 3) + v, 3);
        if (sg(*out, 3) != sg(prev, 3)) moves = true;
    };
    axis('X', p.x, &b.x);
    axis('Y', p.y, &b.y);
    b.r = b.i = b.j = 0;
    word_value(line, 'R', &b.r);
    word_value(line, 'I', &b.i);
    word_value(line, 'J', &b.j);
    b.draw = 0;
    if (moves) {
        b.draw = 1;
    } else if (b.i != 0 || b.j != 0) {
        b.x = p.x, b.y = p.y;
        b.draw = 1;
    }
    b.cx = b.cy = 0;
    if (b.motion == 2 || b.motion == 3) {
        if (b.i != 0 || b.j != 0) {
            b.r = sg(std::sqrt(b.i * b.i + b.j * b.j), 6);
            b.cx = sg(p.x, 6) + sg(b.i, 6);
            b.cy = sg(p.y, 6) + sg(b.j, 6);
        } else if (b.r != 0 && b.draw) {
            if (!r_centre(p, b)) {
                // The block keeps its end point although it draws nothing, because the next block
                // starts from there.
                b.draw = 0;
                return false;
            }
            b.r = std::fabs(b.r);
        }
    }
    return true;
}

// Slot 0 must exist before parsing, since the first block takes nc.back() as its predecessor.
void reset_tables() {
    NcCode.assign(1, std::string());
    nc.assign(1, NC_BLOCK());
    NcData = 0;
}

}  // namespace

int atension_cut(char *line) {
    char *out = line;
    // The write position never passes the read position, so the text can shrink in place: "G01
    // (cut) X5" becomes "G01X5".
    for (const char *p = line; *p != '\0'; p++) {
        if (*p == '(') {
            const char *close = std::strchr(p, ')');
            if (close == nullptr) break;
            p = close;
            continue;
        }
        if (*p != ' ' && *p != '\t') *out++ = *p;
    }
    *out = '\0';
    return 1;
}

int ValueData(const char *line, char *word, std::size_t size) {
    const char *at = std::strchr(line, word[0]);
    word[0] = '\0';
    if (at == nullptr || size == 0) return 0;
    const char *p = at + 1;
    std::size_t n = 0;
    while (p[n] == '-' || p[n] == '.' || std::isdigit(static_cast<unsigned char>(p[n]))) n++;
    if (n < size) {
        std::memcpy(word, p, n);
        word[n] = '\0';
    }
    return 1;
}

int ValueData(const char *line, char *word) {
    return ValueData(line, word, TEXT_BUF_SIZE);
}

int nc_program_read(const char *path) {
    FILE *fp = std::fopen(path, "r");
    if (fp == nullptr) {
        reset_tables();
        diag_printf(_("The file could not be opened. [%s]\n"), path);
        return 0;
    }
    int result = nc_program_read_stream(fp);
    std::fclose(fp);
    return result;
}

int nc_program_read_stream(FILE *fp) {
    reset_tables();
    std::vector<char> buf(LINE_BUF_SIZE);
    int number = 0, r;
    while ((r = LineRead(fp, buf.data(), buf.size())) != 0) {
        // Counts lines of the file, skipped ones included, so after a skip it runs ahead of the
        // index in NcCode.
        number++;
        if (r < 0) {
            diag_printf("NC program : line %d is too long and was skipped.\n", number);
            continue;
        }
        NcCode.push_back(buf.data());
    }
    int lost = 0;
    for (std::size_t n = 1; n < NcCode.size(); n++) {
        // A copy, so NcCode keeps the text as written. Blank lines get a block too, which keeps
        // NcCode[n] and nc[n] in step.
        std::string line = NcCode[n];
        for (char &ch : line) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        atension_cut(&line[0]);
        NC_BLOCK b;
        // The cut leaves the string's length unchanged, so the line is passed by c_str() and ends
        // at the new NUL.
        if (!parse_block(line.c_str(), nc.back(), b)) lost++;
        nc.push_back(b);
    }
    NcData = static_cast<int>(nc.size()) - 1;
    if (lost > 0) {
        hook_MsgBox(_("NC Drawing"), _("Center of circle isn't found."), "Error", "OK", nullptr, nullptr);
        diag_printf("NC program : %d arc blocks without a centre were not drawn.\n", lost);
    }
    return 1;
}

int NcMakeDraw() {
    if (NcData < 1) return 0;
    undo_index_plus();
    for (int n = 1; n <= NcData && n < static_cast<int>(nc.size()); n++) {
        const NC_BLOCK &b = nc[static_cast<std::size_t>(n)];
        if (!b.draw) continue;
        const NC_BLOCK &p = nc[static_cast<std::size_t>(n - 1)];
        CAD c;
        init_cad(&c);
        c.Layer = NowLayer;
        c.Style = b.motion == 0 ? 2 : 1;
        c.Color = b.motion == 0 ? 0x00FFFF : 0xFFFF00;
        double px = sg(p.x, 6), py = sg(p.y, 6), qx = sg(b.x, 6), qy = sg(b.y, 6);
        if (b.motion <= 1) {
            c.Code = CAD_LINE;
            c.SX = px, c.SY = py, c.EX = qx, c.EY = qy;
        } else {
            c.CX = sg(b.cx, 6), c.CY = sg(b.cy, 6), c.R = sg(b.r, 6);
            // An end equal to the start at three decimals makes the full circle; an arc record
            // would have no extent there.
            if (sg(px, 3) == sg(qx, 3) && sg(py, 3) == sg(qy, 3)) {
                c.Code = CAD_CIRCLE;
            } else {
                c.Code = CAD_ARC;
                // Arc records run counter-clockwise from S to E, so a clockwise G02 swaps its
                // ends.
                if (b.motion == 3)
                    c.SX = px, c.SY = py, c.EX = qx, c.EY = qy;
                else
                    c.SX = qx, c.SY = qy, c.EX = px, c.EY = py;
            }
        }
        CAD_LIST *node = cad_list_add_first_with_undo(&c, &cad_list_info);
        if (node != nullptr) display_cad_draw(nullptr, static_cast<CAD *>(node->data), DRAW_NORMAL);
    }
    UpDate();
    return 1;
}
