/*
 * Cuts the text into 80-column records, files them by the section letter in column 73, and then
 * checks the sections against one another. The D records are taken in pairs, and each pair is
 * followed to its P records, whose text is joined into the entity's parameters. The T record is
 * checked last because its counts need the finished sections. The first failed check ends the run
 * through fail, which sets the reason.
 */
#include "tests/exchange/iges_check.h"

#include <cstdlib>

namespace {

int field(const std::string &rec, int i) {  // 8-column field i from 0
    return std::atoi(rec.substr(static_cast<std::size_t>(i) * 8, 8).c_str());
}

bool fail(std::string *error, const std::string &why) {
    *error = why;
    return false;
}

}  // namespace

// Records are appended to out, which is not emptied first, so a caller passes a fresh IgesFile;
// after a failure it holds what was read so far.
bool iges_check(const std::string &text, IgesFile *out, std::string *error) {
    const std::string order = "SGDPT";
    std::size_t section = 0, at = 0;
    int number = 0;
    while (at < text.size()) {
        std::size_t lf = text.find('\n', at);
        if (lf == std::string::npos) return fail(error, "no line feed at the end");
        std::string rec = text.substr(at, lf - at);
        at = lf + 1;
        if (rec.size() != 80) return fail(error, "record of " + std::to_string(rec.size()) + " columns: " + rec);
        std::size_t s = order.find(rec[72]);
        if (s == std::string::npos || s < section) return fail(error, "section out of order: " + rec);
        if (s != section) number = 0;
        section = s;
        // Numbering restarts at 1 when the letter changes. atoi skips leading blanks, so
        // right-aligned numbers pass, while a zero in column 74 is refused.
        if (std::atoi(rec.substr(73).c_str()) != ++number || rec[73] == '0')
            return fail(error, "sequence number: " + rec);
        std::string data = rec.substr(0, 72);
        switch (rec[72]) {
            case 'S': out->s.push_back(data); break;
            case 'G': out->g.push_back(data); break;
            case 'D': out->d.push_back(data); break;
            case 'P': out->p.push_back(data); break;
            default: out->t = data;
        }
    }
    if (out->t.empty() || number != 1) return fail(error, "one T record ends the file");
    if (out->d.size() % 2 != 0) return fail(error, "D entries come in pairs");
    // The parameter records must be used without gaps or overlap: after an entity at 1 with 2
    // lines, the next pair must point at 3.
    std::size_t next_p = 1;
    for (std::size_t i = 0; i < out->d.size(); i += 2) {
        const std::string &a = out->d[i], &b = out->d[i + 1];
        IgesEntity e;
        e.type = field(a, 0);
        e.pointer = field(a, 1);
        e.font = field(a, 3);
        e.level = field(a, 4);
        e.color = field(b, 2);
        e.lines = field(b, 3);
        e.label = b.substr(56, 8);
        if (field(b, 0) != e.type) return fail(error, "entity types of a D pair differ");
        if (static_cast<std::size_t>(e.pointer) != next_p || e.lines < 1)
            return fail(error, "parameter pointer or line count of D " + std::to_string(i + 1));
        for (int k = 0; k < e.lines; k++) {
            std::size_t pi = next_p - 1 + static_cast<std::size_t>(k);
            if (pi >= out->p.size()) return fail(error, "D entry points past the P section");
            const std::string &pr = out->p[pi];
            // The back pointer is the number of the pair's first D record, so it runs 1, 3, 5.
            if (std::atoi(pr.substr(64, 8).c_str()) != static_cast<int>(i + 1))
                return fail(error, "back pointer of P " + std::to_string(pi + 1));
            std::string t = pr.substr(0, 64);
            // For a blank record find_last_not_of gives npos, and npos + 1 wraps to 0, which
            // erases the whole string.
            t.erase(t.find_last_not_of(' ') + 1);
            e.params += t;
        }
        if (std::atoi(e.params.c_str()) != e.type) return fail(error, "parameters start with another type");
        if (e.params.empty() || e.params.back() != ';') return fail(error, "parameters end without ';'");
        next_p += static_cast<std::size_t>(e.lines);
        out->entities.push_back(e);
    }
    if (next_p - 1 != out->p.size()) return fail(error, "P records no D entry points at");
    const std::string &t = out->t;
    // A wrong letter gives -1, which no section size can equal.
    auto count = [&](int i, char letter) { return t[static_cast<std::size_t>(i) * 8] == letter ? std::atoi(t.substr(static_cast<std::size_t>(i) * 8 + 1, 7).c_str()) : -1; };
    if (count(0, 'S') != static_cast<int>(out->s.size()) || count(1, 'G') != static_cast<int>(out->g.size()) ||
        count(2, 'D') != static_cast<int>(out->d.size()) || count(3, 'P') != static_cast<int>(out->p.size()))
        return fail(error, "T counts: " + t);
    if (t.find_first_not_of(' ', 32) != std::string::npos) return fail(error, "T record after its counts");
    return true;
}
