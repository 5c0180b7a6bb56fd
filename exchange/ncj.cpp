// NC condition files: four numbers, the start and end code blocks, "END".
#include <cerrno>
#include <charconv>
#include <cstring>

#include "database/atomic_file.h"
#include "database/i18n.h"
#include "database/textutil.h"
#include "exchange/cam.h"

namespace {

// One line without its line feed (carriage returns dropped). 1 with the line,
// 0 at the end of the file, -1 for a line over LINE_READ_MAX bytes or one
// holding a NUL byte.
int read_line(FILE *fp, std::string *line) {
    line->clear();
    int c = std::getc(fp);
    if (c == EOF) return 0;
    bool bad = false;
    for (; c != EOF && c != '\n'; c = std::getc(fp)) {
        if (c == '\r') continue;
        if (c == '\0') bad = true;
        // An overlong line is still read up to its line feed, so the next call begins at the start
        // of a line.
        if (line->size() >= LINE_READ_MAX)
            bad = true;
        else
            line->push_back(static_cast<char>(c));
    }
    return bad ? -1 : 1;
}

// A whole number that fits an int, blanks around it allowed.
bool whole_number(const std::string &s, int *out) {
    const char *p = s.c_str();
    const char *end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) end--;
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first. It
    // must then use up the whole rest: "12a" fails, as does a number too large for an int.
    if (p < end && *p == '+') p++;
    if (p == end) return false;
    int v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || r.ptr != end) return false;
    *out = v;
    return true;
}

}  // namespace

std::string ncj_text(const NCJ_DATA &d) {
    // The layout has to match what ncj_parse expects. An empty code block is written as one empty
    // line, which reads back as empty text.
    std::string t;
    for (int v : {d.AbsInc, d.RIJ, d.Heel, d.Modal}) t += std::to_string(v) + "\n";
    t += "NC START {\n" + d.StartCode + "\n}\n";
    t += "NC END {\n" + d.EndCode + "\n}\n";
    t += "END\n";
    return t;
}

int ncj_parse(FILE *fp, NCJ_DATA *d, std::string *why) {
    // Everything is collected here and copied to *d only at the END line, so a failed parse leaves
    // the caller's data as it was.
    NCJ_DATA got;
    int *numbers[4] = {&got.AbsInc, &got.RIJ, &got.Heel, &got.Modal};
    std::string line;
    int lineno = 0;
    std::string *block = nullptr;  // the block being read
    bool block_empty = true;       // no line of the block read yet
    auto fail = [&](const char *reason) {
        if (why != nullptr) *why = std::string(reason) + " (line " + std::to_string(lineno) + ")";
        return 0;
    };
    for (;;) {
        int r = read_line(fp, &line);
        if (r == 0) break;
        lineno++;
        if (r < 0) return fail(_("The line is too long or holds binary data."));
        if (lineno <= 4) {
            if (!whole_number(line, numbers[lineno - 1])) return fail(_("A number is wrong."));
            continue;
        }
        if (block != nullptr) {
            // Only a line that is exactly "}" closes the block; with a blank before it, it is
            // code.
            if (line == "}") {
                block = nullptr;
                continue;
            }
            // The line feed goes before every line but the first. The flag is needed because a
            // first line may itself be empty: "" and then "G90" must give "\nG90".
            if (!block_empty) *block += '\n';
            *block += line;
            block_empty = false;
            continue;
        }
        // Tested before END, because "NC END {" contains that word too. Other unknown lines
        // between the blocks are skipped.
        if (line == "NC START {" || line == "NC END {") {
            block = line == "NC START {" ? &got.StartCode : &got.EndCode;
            block->clear();
            block_empty = true;
            continue;
        }
        if (line.find("END") != std::string::npos) {
            // Three of the numbers are flags and become 0 or 1; Heel keeps its value.
            got.AbsInc = got.AbsInc != 0;
            got.RIJ = got.RIJ != 0;
            got.Modal = got.Modal != 0;
            *d = got;
            return 1;
        }
    }
    // read_line returns 0 both at the end and on a read error; ferror tells them apart.
    if (std::ferror(fp)) return fail(_("The file could not be read."));
    return fail(block != nullptr ? _("A code block is not closed.") : _("There is no END line."));
}

int ncj_load(const char *path, NCJ_DATA *d, std::string *why) {
    FILE *fp = std::fopen(path, "r");
    if (fp == nullptr) {
        if (why != nullptr) *why = std::string(_("The file could not be opened.")) + " [" + path + "]";
        return 0;
    }
    std::string reason;
    int ok = ncj_parse(fp, d, &reason);
    std::fclose(fp);
    // The parser's reason already carries the line number; the path is added here.
    if (!ok && why != nullptr)
        *why = std::string(_("This is not an NC condition file.")) + " [" + path + "] " + reason;
    return ok;
}

int ncj_save(const char *path, const NCJ_DATA &d, std::string *why) {
    const std::string text = ncj_text(d);
    const bool ok = atomic_write_text(path, text) == 1;
    if (!ok && why != nullptr)
        *why = std::string(_("The file could not be opened.")) + " [" + path + "]";
    return ok ? 1 : 0;
}
