// Stroke-font list, font-file readers and glyph lookup.
#include "display/font.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "database/charset.h"
#include "database/diag.h"
#include "database/i18n.h"
#include "database/number.h"
#include "database/paths.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "geometry/geo.h"

// Keeps stroke glyphs in a linked list, with a hash index from a character to its first glyph.
// font_open loads a whole CXF or DVF file, while font_search asks the index first, then scans one
// CXF file for the missing glyph and finally adds a question-mark figure. Each path appends
// through font_list_add_last, which keeps list and index in step. The readers share global state
// for diagnostics and stroke limits, so reader_begin has to run before a file is read and files
// are read one at a time.
FONT_LIST_INFO font_list_info = {nullptr, nullptr};
// Follows the node added last; when that node is freed it moves to the tail of the list, or to
// null when the list is empty.
FONT_LIST *p_font_list = nullptr;
const char *font_system_folder = DRAVIK_FONT_DIR;
std::string font_local_folder = "./font";

void font_local_folder_set() {
    // With a null buffer getcwd allocates the result itself, hence the free below, which is
    // harmless on null. On failure the folder keeps its previous value. The absolute path holds
    // even if the working directory changes later.
    char *cwd = getcwd(nullptr, 0);
    if (cwd != nullptr) font_local_folder = std::string(cwd) + "/font";
    std::free(cwd);
}
int font_file_open_count = 0;
// Rises with each freed node. A FONT pointer obtained before a change may refer to freed memory.
unsigned font_list_generation = 0;

namespace {

// ---- glyph index --------------------------------------------------------------

// First glyph of the list for the first character of a name. Rebuilt from the
// list after a glyph was freed.
std::unordered_map<std::string, FONT *> glyph_index;
// While this is set the index may hold pointers to freed glyphs, so it must be rebuilt before it
// is read.
bool index_stale = false;

// Bytes of the character that starts s: its length by the lead byte, cut at
// the terminating NUL.
std::string first_char(const char *s) {
    int n = utf8_bite_num((unsigned char)s[0]);
    // A byte that cannot start a character is used as a key of its own, so lookup and insertion
    // still agree on it.
    if (n == 0) n = 1;
    return std::string(s, strnlen(s, (size_t)n));
}

// emplace leaves an existing entry alone, so the earliest glyph in the list wins, just as a scan
// from the head would find it.
void index_add(FONT *f) {
    glyph_index.emplace(first_char(f->CHAR), f);
}

void index_rebuild() {
    glyph_index.clear();
    for (FONT_LIST *p = font_list_info.head; p; p = p->next) index_add(p->data);
    index_stale = false;
}

// ---- reader state ---------------------------------------------------------------

const char *reader_file = "(stream)";  // name in the diagnostics
int reader_line = 0;                   // number of the line read last
long reader_strokes = 0;               // stroke places taken in this file
bool reader_stopped = false;           // the file's stroke limit was reached

// The name is kept as a pointer, not copied, so the caller's string must live until reader_end.
// The counters hold their values until the next reader_begin.
void reader_begin(const char *name) {
    reader_file = name;
    reader_line = 0;
    reader_strokes = 0;
    reader_stopped = false;
}

void reader_end() {
    reader_file = "(stream)";
}

constexpr size_t FONT_LINE_SIZE = 255;  // lines of at most 254 bytes

// One line: 1, 0 at the end of the file. A line too long for the buffer is
// delivered as an empty line (a line of no known kind).
int read_line(FILE *fp, char *line) {
    int r = LineRead(fp, line, FONT_LINE_SIZE);
    if (r == 0) return 0;
    // A line that is too long is still counted and delivered, so it uses up one place in a glyph's
    // stroke count and the following lines stay aligned.
    reader_line++;
    if (r < 0) {
        diag_printf("font : %s : line %d : the line is too long and was not read.\n", reader_file,
                    reader_line);
        line[0] = '\0';
    }
    return 1;
}

// Integer count of a header: 0 for a text without digits, clamped to the
// int range.
long parse_count(const char *s) {
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(s, &end, 10);
    // No digits were consumed. On overflow strtol returns the limit of long, which the clamp then
    // brings into the int range.
    if (end == s) return 0;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return v;
}

// Checks a header's count: below 0 is 0; above the glyph limit, or beyond
// the file's stroke limit, the header is refused (false). One diagnostic.
bool count_ok(long *n) {
    if (*n < 0) {
        diag_printf("font : %s : line %d : the stroke count %ld is below 0 and was taken as 0.\n",
                    reader_file, reader_line, *n);
        *n = 0;
    }
    if (*n > FONT_GLYPH_STROKE_MAX) {
        diag_printf("font : %s : line %d : the stroke count %ld is too large; the glyph is "
                    "skipped.\n",
                    reader_file, reader_line, *n);
        return false;
    }
    // The file total is tested before the count is added, so a refused glyph is not charged to it.
    if (reader_strokes + *n > FONT_FILE_STROKE_MAX) {
        diag_printf("font : %s : line %d : more than %ld strokes; the rest of the file is not "
                    "loaded.\n",
                    reader_file, reader_line, FONT_FILE_STROKE_MAX);
        // Returning false skips just one glyph; this flag is what makes the file loops give up.
        reader_stopped = true;
        return false;
    }
    // Charges the number announced in the header, including lines that are dropped later.
    reader_strokes += *n;
    return true;
}

// A number of a stroke or glyph line, single precision: false when it is
// out of range or not finite.
bool parse_float(const char *s, double *out) {
    double v = 0;
    // The negated comparison also rejects NaN, for which each ordered comparison is false. Testing
    // before the cast matters because converting a double beyond the float range is undefined. On
    // failure *out is left alone.
    if (!parse_real(s, &v) || !(std::fabs(v) <= FLT_MAX)) return false;
    *out = (float)v;
    return true;
}

// Used for arc angles, which keep double precision instead of being rounded to float.
bool parse_double(const char *s, double *out) {
    return parse_real(s, out);
}

// Field i (from 1) of a comma-separated text; "" when it is missing.
void field(const char *text, int i, char *buf, size_t size) {
    buf[0] = '\0';
    LineDataSplit(text, ',', i, buf, size);
}

// Length of the whole UTF-8 character at s (1 to 4), 0 when s does not
// start one.
int whole_char(const char *s) {
    int n = utf8_bite_num((unsigned char)s[0]);
    // strnlen comes before the validity check, so a character cut off by the terminating NUL is
    // never read past its end. A lone lead byte of a two-byte character gives 0.
    if (n < 1 || n > 4 || strnlen(s, (size_t)n) < (size_t)n || !utf8_valid(s, (size_t)n)) return 0;
    return n;
}

// A CXF glyph header: '[' and ']' in the line and one whole character right
// after its first byte.
bool cxf_header(const char *line) {
    // The test for an empty line keeps line + 1 inside the string. The ']' is required because
    // cxf_char_read reads the stroke count from just behind it.
    return line[0] != '\0' && std::strchr(line, '[') && std::strchr(line, ']') &&
           whole_char(line + 1) > 0;
}

// Returns null both for no strokes and for a failed allocation. The array comes from malloc
// because font_list_free releases it with free.
FONT_STROKE *strokes_copy(const std::string &bytes, int n) {
    if (n <= 0) return nullptr;
    FONT_STROKE *s = static_cast<FONT_STROKE *>(std::malloc(sizeof(FONT_STROKE) * (size_t)n));
    if (s) std::memcpy(s, bytes.data(), sizeof(FONT_STROKE) * (size_t)n);
    return s;
}

// Appends a glyph made of the kept strokes.
FONT *append_glyph(const char *name, double width, const std::string &kept) {
    FONT f{};
    text_copy(f.CHAR, sizeof f.CHAR, name);
    // Glyphs share a height of 9: DVF strokes are scaled to it beforehand, CXF strokes are taken
    // as they are.
    f.height = 9.0;
    f.width = width;
    int n = (int)(kept.size() / sizeof(FONT_STROKE));
    f.strokes = strokes_copy(kept, n);
    // If the copy failed the count drops to 0, so a positive index goes with a real array.
    f.index = f.strokes ? n : 0;
    return font_list_add_last(&f)->data;
}

// Stores the raw bytes of the stroke; append_glyph divides the total size by sizeof(FONT_STROKE)
// to get the count back. This needs a stroke type that can be copied bytewise.
void keep(std::string *kept, const FONT_STROKE &s) {
    kept->append(reinterpret_cast<const char *>(&s), sizeof s);
}

// Opens the first name of the search path that is a readable regular file.
FILE *search_open(const char *name, std::string *used) {
    const char *base = getFileName(name);
    // The order sets priority: the name as given, the system folder, the local folder, then the
    // bare file name in the working directory.
    std::string tries[4] = {name, std::string(font_system_folder) + "/" + base,
                            font_local_folder + "/" + base, base};
    for (const std::string &p : tries) {
        if (p.empty() || p.size() >= PATH_MAX) continue;  // does not fit: skipped
        FILE *fp = std::fopen(p.c_str(), "r");
        if (!fp) continue;
        struct stat st;
        // fopen can succeed on a directory in read mode, so the file type has to be checked before
        // the search settles on this name.
        if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(fp);
            continue;
        }
        font_file_open_count++;
        *used = p;
        return fp;
    }
    return nullptr;
}

void not_found(const char *name) {
    diag_printf(_("File Not Found. [%s]\n"), getFileName(name));
}

// Each row is a line from (x, y) to (x, y) in a cell 9 high. The first four rows close the diamond
// of the dot and the other eleven climb from (2.4, 2.4) round the hook to (0, 6.6). The largest x,
// 4.8, is the width set in not_find_font.
const double QUESTION[15][4] = {
    {2.4, 1.2, 3, 0.6},   {3, 0.6, 2.4, 0},     {2.4, 0, 1.8, 0.6},   {1.8, 0.6, 2.4, 1.2},
    {2.4, 2.4, 2.4, 4.2}, {2.4, 4.2, 3, 4.8},   {3, 4.8, 4.2, 5.4},   {4.2, 5.4, 4.8, 6},
    {4.8, 6, 4.8, 7.8},   {4.8, 7.8, 4.2, 8.4}, {4.2, 8.4, 3, 9},     {3, 9, 1.8, 9},
    {1.8, 9, 0.6, 8.4},   {0.6, 8.4, 0, 7.8},   {0, 7.8, 0, 6.6},
};

}  // namespace

// ---- list -------------------------------------------------------------------------

FONT_LIST *font_list_add_last(FONT *f) {
    // The FONT is copied but its stroke pointer is shared, so the list takes over the array. It
    // must come from malloc, and the caller must not free it.
    FONT_LIST *node = new FONT_LIST{new FONT(*f), nullptr};
    if (font_list_info.tail)
        font_list_info.tail->next = node;
    else
        font_list_info.head = node;
    font_list_info.tail = node;
    p_font_list = node;
    // A stale index is left alone, since its rebuild walks the list and picks up this node too.
    if (!index_stale) index_add(node->data);
    return node;
}

int font_list_free(FONT_LIST *node) {
    FONT_LIST *prev = nullptr;
    FONT_LIST *p = font_list_info.head;
    // Finds the predecessor needed for unlinking. The node is only compared here, so a pointer
    // that is null or not in the list ends the walk and gives 0.
    while (p && p != node) {
        prev = p;
        p = p->next;
    }
    if (!p || !node) return 0;
    if (prev)
        prev->next = p->next;
    else
        font_list_info.head = p->next;
    // The tail is corrected before p_font_list, which falls back to it.
    if (font_list_info.tail == p) font_list_info.tail = prev;
    if (p_font_list == p) p_font_list = font_list_info.tail;
    // A positive index is the sign of an owned stroke array, so code that changes one must keep
    // the other in step.
    if (p->data->index > 0) std::free(p->data->strokes);
    delete p->data;
    delete p;
    index_stale = true;
    font_list_generation++;
    return 1;
}

int font_list_all_free() {
    while (font_list_info.head) font_list_free(font_list_info.head);
    // With the list empty, an empty index is exact, so the stale mark left by the last free can be
    // cleared without a rebuild.
    glyph_index.clear();
    index_stale = false;
    return 1;
}

// ---- scaling --------------------------------------------------------------------------

int ScalingFont(FONT_STROKE *s, double x0, double y0, double k) {
    // Scales about the fixed point (x0, y0): with x0 = 2, k = 3 and a value of 5, 2 * (1 - 3) + 3
    // * 5 = 11, which is three times the old distance of 3 from x0. The results go through sg with
    // calcu_digits.
    auto X = [&](double *v) { *v = sg(x0 * (1 - k) + k * *v, calcu_digits); };
    auto Y = [&](double *v) { *v = sg(y0 * (1 - k) + k * *v, calcu_digits); };
    // Just the fields that the stroke kind uses are scaled: point, line, arc and circle for codes
    // 0, 1, 2 and 4. Other codes stay as they are.
    switch (s->code) {
        case 0:
            X(&s->sx), Y(&s->sy);
            break;
        case 1:
            X(&s->sx), Y(&s->sy), X(&s->ex), Y(&s->ey);
            break;
        case 2:
            X(&s->cx), Y(&s->cy), X(&s->sx), Y(&s->sy), X(&s->ex), Y(&s->ey);
            s->r = k * s->r;
            break;
        case 4:
            X(&s->cx), Y(&s->cy);
            s->r = k * s->r;
            break;
        default:
            break;
    }
    return 1;
}

// ---- CXF ---------------------------------------------------------------------------------

FONT *cxf_char_read(FILE *fp, const char *header) {
    int clen = whole_char(header + 1);
    if (header[0] == '\0' || clen == 0) return nullptr;
    char name[8] = {};
    std::memcpy(name, header + 1, (size_t)clen);
    // The header must contain a ']', which cxf_header has checked for both callers here. For "[A]
    // 3" the count is 3.
    long n = parse_count(std::strchr(header, ']') + 1);
    if (!count_ok(&n)) return nullptr;

    std::string kept;
    double width = 0;
    double a1 = 0, a2 = 0;  // angles of the glyph's previous arc
    char line[FONT_LINE_SIZE];
    char buf[FONT_LINE_SIZE];
    for (long i = 0; i < n; i++) {
        // Exactly n lines belong to the glyph, whether usable or not, so the caller's next read
        // starts behind them. If the file ends early, the local buffer is dropped and the list
        // stays untouched.
        if (!read_line(fp, line)) return nullptr;  // cut short: not appended
        if (line[0] == 'L' && line[1] == ' ') {
            double v[4];
            bool ok = true;
            for (int j = 0; j < 4; j++) {
                field(line + 2, j + 1, buf, sizeof buf);
                ok = ok && parse_float(buf, &v[j]);
            }
            if (!ok) continue;  // not finite: dropped
            FONT_STROKE s{1, v[0], v[1], v[2], v[3], 0, 0, 0};
            // The width is the largest x of the stroke end points, starting from 0.
            width = std::fmax(width, std::fmax(s.sx, s.ex));
            keep(&kept, s);
        } else if (line[0] == 'A' && line[1] != '\0') {
            double v[3];
            bool ok = true;
            for (int j = 0; j < 3; j++) {
                field(line + 2, j + 1, buf, sizeof buf);
                ok = ok && parse_float(buf, &v[j]);
            }
            // An arc line whose second byte is neither a space nor R takes both angles from the
            // arc before it, or 0 and 0 when there was none.
            double b1 = a1, b2 = a2;
            if (line[1] == ' ' || line[1] == 'R') {
                field(line + 2, 4, buf, sizeof buf);
                ok = ok && parse_double(buf, &b1);
                field(line + 2, 5, buf, sizeof buf);
                ok = ok && parse_double(buf, &b2);
            }
            if (!ok) continue;
            // Stored only after the whole line parsed, so a dropped arc does not disturb the
            // angles inherited by a later one. They stay in file order, before any swap for R.
            a1 = b1;
            a2 = b2;
            // An R arc has its ends swapped. "AR 0,0,5,90,0" gives s1 = 0 and s2 = 90, so the
            // stroke starts at (5, 0) and ends at (0, 5).
            double s1 = line[1] == 'R' ? b2 : b1;
            double s2 = line[1] == 'R' ? b1 : b2;
            FONT_STROKE s{2, 0, 0, 0, 0, v[0], v[1], v[2]};
            s.sx = v[0] + v[2] * std::cos(degrad(s1));
            s.sy = v[1] + v[2] * std::sin(degrad(s1));
            s.ex = v[0] + v[2] * std::cos(degrad(s2));
            s.ey = v[1] + v[2] * std::sin(degrad(s2));
            if (!geo_finite(s.sx, s.sy, s.ex, s.ey)) continue;
            width = std::fmax(width, std::fmax(s.sx, s.ex));
            keep(&kept, s);
        }
        // any other line takes its place and is dropped
    }
    // A glyph announced without strokes has no end points to measure, so it gets a fixed advance.
    if (n == 0) width = 9;
    return append_glyph(name, width, kept);
}

// Returns 1 when an end mark was met, and 0 when the file simply ran out or the stroke limit
// stopped it. Glyphs read up to then stay in the list in both cases.
int cxf_file_read(FILE *fp) {
    char line[FONT_LINE_SIZE];
    while (read_line(fp, line)) {
        if (std::strstr(line, "eof") || std::strstr(line, "#EOF")) return 1;
        if (cxf_header(line)) {
            cxf_char_read(fp, line);
            if (reader_stopped) return 0;
        }
    }
    diag_printf("LineRead End\n");
    return 0;
}

// ---- DVF ---------------------------------------------------------------------------------

FONT *dvf_char_read(FILE *fp, const char *header) {
    // The name: the header without its first two bytes, whole UTF-8
    // characters of at most 7 bytes.
    const char *src = header[0] && header[1] ? header + 2 : "";
    size_t len = 0;
    while (src[len]) {
        int n = whole_char(src + len);
        // Seven bytes leave room for the NUL in name. A character that would cross the limit is
        // left out whole: of two four-byte characters only the first is kept.
        if (n == 0 || len + (size_t)n > 7) break;
        len += (size_t)n;
    }
    if (len == 0) return nullptr;
    char name[8] = {};
    std::memcpy(name, src, len);

    char line[FONT_LINE_SIZE];
    double width = 0, height = 0;
    // Width, height and stroke count follow the header on one line each. All three are read before
    // any is judged, so a rejected glyph leaves the reader behind them.
    if (!read_line(fp, line)) return nullptr;
    bool width_ok = parse_float(line, &width);
    if (!read_line(fp, line)) return nullptr;
    bool height_ok = parse_float(line, &height);
    if (!read_line(fp, line)) return nullptr;
    long n = parse_count(line);
    // A positive height is needed because the scale below divides by it.
    if (!width_ok || !height_ok || !(height > 0)) {
        diag_printf("font : %s : line %d : the glyph \"%s\" has no usable width or height and "
                    "is skipped.\n",
                    reader_file, reader_line, name);
        return nullptr;
    }
    if (!count_ok(&n)) return nullptr;

    // Brings the glyph to the common height: a height of 18 gives 0.5, and a width of 10 then
    // becomes 5.
    double k = 9.0 / height;
    std::string kept;
    char buf[FONT_LINE_SIZE];
    for (long i = 0; i < n; i++) {
        if (!read_line(fp, line)) break;  // the strokes read so far stay
        field(line, 1, buf, sizeof buf);
        FONT_STROKE s{};
        s.code = (int)parse_count(buf);
        // Fields 2 to 8 of the line fill these members in this order, after the stroke code in
        // field 1.
        double *v[7] = {&s.sx, &s.sy, &s.ex, &s.ey, &s.cx, &s.cy, &s.r};
        bool ok = true;
        for (int j = 0; j < 7; j++) {
            field(line, j + 2, buf, sizeof buf);
            ok = ok && parse_float(buf, v[j]);
        }
        if (!ok) continue;
        // Scaling about the origin leaves the glyph's origin in place, and the advance width below
        // uses the same factor.
        ScalingFont(&s, 0, 0, k);
        keep(&kept, s);
    }
    return append_glyph(name, width * k, kept);
}

int dvf_file_read(FILE *fp) {
    char line[FONT_LINE_SIZE];
    while (read_line(fp, line)) {
        if (std::strstr(line, "eof") || std::strstr(line, "EOF")) return 1;
        // The mark may stand anywhere in the line, but dvf_char_read takes the name from the third
        // byte on.
        if (std::strstr(line, "s_")) {
            dvf_char_read(fp, line);
            if (reader_stopped) return 0;
        }
    }
    return 0;
}

// ---- opening and lookup --------------------------------------------------------------------

int font_open(const char *name) {
    if (name == nullptr) name = "";
    std::string used;
    FILE *fp = search_open(name, &used);
    if (!fp) {
        not_found(name);
        // Even when the open fails the list gains a question-mark glyph, while the 0 reports the
        // failure.
        not_find_font("?");
        return 0;
    }
    reader_begin(used.c_str());
    // The format is chosen from the name as requested, not from the path that was found. DVF wins
    // when both marks occur and is also the choice when neither does.
    bool dvf = std::strstr(name, "dvf") || std::strstr(name, "DVF");
    bool cxf = std::strstr(name, "cxf") || std::strstr(name, "CXF");
    if (dvf || !cxf)
        dvf_file_read(fp);
    else
        cxf_file_read(fp);
    reader_end();
    std::fclose(fp);
    // Reports that the file was opened; the reader's own result is not passed on.
    return 1;
}

// Reads just the one glyph for the first character of c, and only in CXF form. Null can mean a
// missing file, no matching header or a glyph that was refused.
FONT *font_search_open(const char *c, const char *f) {
    if (f == nullptr) f = "";
    std::string used;
    FILE *fp = search_open(f, &used);
    if (!fp) {
        not_found(f);
        not_find_font("?");
        return nullptr;
    }
    std::string key = first_char(c);
    reader_begin(used.c_str());
    FONT *found = nullptr;
    char line[FONT_LINE_SIZE];
    while (read_line(fp, line)) {
        if (std::strstr(line, "eof")) break;
        if (cxf_header(line) && std::strncmp(line + 1, key.c_str(), key.size()) == 0) {
            found = cxf_char_read(fp, line);
            // The scan ends at the first matching header, even if its glyph could not be read.
            break;
        }
    }
    reader_end();
    std::fclose(fp);
    return found;
}

FONT *font_search(const char *c, const char *f2) {
    // Must precede the lookup, since a stale index may still point at freed glyphs.
    if (index_stale) index_rebuild();
    auto it = glyph_index.find(first_char(c));
    if (it != glyph_index.end()) return it->second;
    FONT *g = font_search_open(c, f2);
    if (g) return g;
    // The figure is listed under the missing character itself, so the next search for that
    // character ends at the index without opening the file again.
    return not_find_font(c);
}

FONT *not_find_font(const char *c) {
    FONT f{};
    f.height = 9.0;
    if (c[0] == ' ') {
        f.CHAR[0] = ' ';
        f.width = 0.6;
        return font_list_add_last(&f)->data;
    }
    int n = whole_char(c);
    if (n > 0)
        std::memcpy(f.CHAR, c, (size_t)n);
    else
        f.CHAR[0] = '?';  // not a whole character: named as the figure
    f.width = 4.8;
    // The count must match the rows of QUESTION and the size allocated below.
    f.index = 15;
    f.strokes = static_cast<FONT_STROKE *>(std::malloc(sizeof(FONT_STROKE) * 15));
    if (!f.strokes) {
        // Without an array the count must be 0, or users of the glyph would walk a null pointer.
        f.index = 0;
        return font_list_add_last(&f)->data;
    }
    for (int i = 0; i < 15; i++)
        f.strokes[i] = FONT_STROKE{1, QUESTION[i][0], QUESTION[i][1], QUESTION[i][2],
                                   QUESTION[i][3], 0, 0, 0};
    return font_list_add_last(&f)->data;
}
