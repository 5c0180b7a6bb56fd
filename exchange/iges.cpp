/*
 * Saves the points, lines, arcs and circles of cad_list_info as an IGES file of 80-column records.
 * igesFileSave settles the file name, writes the start, global, directory, parameter and terminate
 * sections in that order, and commits the atomic file. The directory precedes the parameters but
 * must point into them, so both sections build the parameter records anew and walk the list
 * through the same filter. Three sections leave their record counts in file-wide variables that
 * the terminate section reads, so it has to come last and two saves must not overlap.
 */
#include "exchange/iges.h"

#include <cstring>
#include <string>
#include <vector>

#include "database/atomic_file.h"
#include "database/charset.h"
#include "database/diag.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/textutil.h"

// The global section reads the time through this pointer, so replacing it sets the time stamp. It
// must not be null.
time_t (*iges_clock)() = [] { return std::time(nullptr); };

namespace {

const int kData = 72;   // data columns of a record
// The remaining eight data columns of a P record hold the number of the entity's directory entry.
const int kParam = 64;  // parameter columns of a P record

// Record counts of the file being written, for the terminate record.
int g_records = 0, d_records = 0, p_records = 0;

std::string real(double v) {
    char buf[FLOAT_OUT_SIZE];
    FloatOut6(buf, v, 0);
    return buf;
}

// The length prefix lets the text contain commas and semicolons: "Dravik" becomes "6HDravik" and
// an empty text "0H".
std::string hollerith(const std::string &s) {
    return std::to_string(s.size()) + "H" + s;
}

// width is a minimum: 12 in 7 columns gets five blanks, but a longer number is not cut and would
// shift the columns after it.
std::string right(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, v);
    return buf;
}

// One record: data padded to 72 columns, the section letter, the number.
void record(FILE *fp, const std::string &data, char section, int number) {
    std::string line = data;
    // This also cuts longer data, so callers must split it beforehand. With the letter, seven
    // digits and the newline, a record takes 81 bytes.
    line.resize(kData, ' ');
    line += section;
    line += right(number, 7);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), fp);
}

// entity_type, label and parameters treat every code they do not name as a circle, so they depend
// on this filter.
bool exported(const CAD &c) {
    return c.Code == CAD_POINT || c.Code == CAD_LINE || c.Code == CAD_ARC || c.Code == CAD_CIRCLE;
}

int entity_type(const CAD &c) {
    // Arcs and circles share type 100; a circle is an arc whose start and end coincide.
    return c.Code == CAD_POINT ? 116 : c.Code == CAD_LINE ? 110 : 100;
}

const char *label(const CAD &c) {
    switch (c.Code) {
        case CAD_POINT: return "   POINT";
        case CAD_LINE: return "    LINE";
        case CAD_ARC: return "     ARC";
        default: return "  CIRCLE";
    }
}

// Packs the parameters of one text (each ending in ',' or ';') into records
// of at most 64 columns; a text that fits stays one record.
void pack(const std::string &text, std::vector<std::string> &out) {
    if (text.size() <= static_cast<std::size_t>(kParam)) {
        out.push_back(text);
        return;
    }
    std::string cur;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(",;", start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string token = text.substr(start, end - start);
        start = end;
        // A parameter moves whole to the next record when it does not fit: 50 columns filled and a
        // token of 20 would make 70, so the 50 go out first.
        if (!cur.empty() && cur.size() + token.size() > static_cast<std::size_t>(kParam)) {
            out.push_back(cur);
            cur.clear();
        }
        // Only a token longer than a whole record is split. cur is empty here in that case, so the
        // pieces stay in order.
        while (token.size() > static_cast<std::size_t>(kParam)) {
            out.push_back(token.substr(0, kParam));
            token.erase(0, kParam);
        }
        cur += token;
    }
    if (!cur.empty()) out.push_back(cur);
}

// The parameter records of one entity.
std::vector<std::string> parameters(const CAD &c) {
    // The halves are packed separately, so each entity takes at least two records.
    std::string first, second;
    switch (c.Code) {
        case CAD_POINT:
            first = "116," + real(c.SX) + "," + real(c.SY) + ",";
            second = "0,0;";
            break;
        case CAD_LINE:
            first = "110," + real(c.SX) + "," + real(c.SY) + ",0,";
            second = real(c.EX) + "," + real(c.EY) + ",0;";
            break;
        case CAD_ARC:
            first = "100,0," + real(c.CX) + "," + real(c.CY) + ",";
            second = real(c.SX) + "," + real(c.SY) + "," + real(c.EX) + "," + real(c.EY) + ";";
            break;
        default: {
            // Start and end are both the rightmost point: centre (5, 0) with radius 2 gives (7, 0)
            // twice.
            std::string x = real(c.CX + c.R), y = real(c.CY);
            first = "100,0," + real(c.CX) + "," + real(c.CY) + ",";
            second = x + "," + y + "," + x + "," + y + ";";
        }
    }
    std::vector<std::string> out;
    pack(first, out);
    pack(second, out);
    return out;
}

template <class F>
void each_exported(F f) {
    for (CAD_LIST *n = cad_list_info.head; n != nullptr; n = n->next) {
        const CAD &c = *static_cast<const CAD *>(n->data);
        if (exported(c)) f(c);
    }
}

// The ".igs" name for path; false when it does not fit.
bool iges_name(const char *path, char *out, std::size_t size) {
    if (!path_copy(out, size, path)) return false;
    const char *name = getFileName(static_cast<const char *>(out));
    std::size_t n = std::strlen(name);
    // Only these two spellings are kept. Any other extension is replaced, so "part.dxf" becomes
    // "part.igs".
    if (n >= 4 && (std::strcmp(name + n - 4, ".igs") == 0 || std::strcmp(name + n - 4, ".IGS") == 0))
        return true;
    cutExtName(out);
    if (std::strlen(out) + 4 >= size) return false;
    std::strcat(out, ".igs");
    return true;
}

}  // namespace

int spclen(int n, char *out) {
    // A negative count is treated as zero; out needs room for n + 1 characters.
    if (n < 0) n = 0;
    std::memset(out, ' ', static_cast<std::size_t>(n));
    out[n] = '\0';
    return 1;
}

int lenN(int width, char *text) {
    int n = static_cast<int>(std::strlen(text));
    if (n > width) return 0;
    // Right-aligns in place, so text needs width + 1 bytes. The move comes first, with the
    // terminator, because the blanks overwrite the old start: "42" in width 5 becomes "   42".
    std::memmove(text + (width - n), text, static_cast<std::size_t>(n) + 1);
    std::memset(text, ' ', static_cast<std::size_t>(width - n));
    return 1;
}

int DrvToIges_Style(int style) {
    switch (style) {
        case 0:
        case 1: return 1;
        case 2: return 5;
        case 3: return 4;
        case 4: return 3;
        default: return 0;
    }
}

int DrvToIges_Color(int color) {
    switch (color) {
        case 0x000000: return 1;
        case 0xFF0000: return 2;
        case 0x00FF00: return 3;
        case 0x0000FF: return 4;
        case 0xFFFF00: return 5;
        case 0xFF00FF: return 6;
        case 0x00FFFF: return 7;
        case 0xFFFFFF: return 8;
        // Only exact matches are mapped: 0xFE0000 gives 3, not the 2 of pure red.
        default: return 3;
    }
}

int start_section_write(FILE *fp) {
    record(fp, "JAMA-IS VERSION  1.0", 'S', 1);
    record(fp, "This JAMA-IS file is generated by MorvenWorks(Dravik)", 'S', 2);
    return 1;
}

int global_section_write(const char *path, const char *author, const char *organization, FILE *fp) {
    time_t now = iges_clock();
    struct tm tm {};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%y%m%d.%H%M%S", &tm);
    std::string date = hollerith(stamp);
    const std::string texts[5] = {
        "1H,,1H;,6HDravik," + hollerith(getFileName(path)) + ",",
        "23HDravik by Pelnor Morven,",
        "15HV2.5x(01/09/01),32,38,7,38,16,6HDravik,1.0,2,2HMM,8,1.0,",
        date + ",0.001,1000000.0," + hollerith(author) + ",",
        hollerith(organization) + ",8,7," + date + ";",
    };
    // A text longer than a record goes on in the next ones.
    g_records = 0;
    // Each text starts a new record, and 100 characters take two, 72 and 28. The at == 0 test
    // gives even an empty text one record.
    for (const std::string &t : texts)
        for (std::size_t at = 0; at == 0 || at < t.size(); at += kData)
            record(fp, t.substr(at, kData), 'G', ++g_records);
    return 1;
}

int directory_section_write(FILE *fp) {
    d_records = 0;
    int pointer = 1;
    each_exported([&](const CAD &c) {
        // The line count also moves the pointer on: three entities of two records each get
        // pointers 1, 3 and 5.
        int lines = static_cast<int>(parameters(c).size());
        std::string type = right(entity_type(c), 8);
        // Both directory records consist of nine fields of eight columns, 72 in all; changing one
        // width shifts all that follow.
        record(fp,
               type + right(pointer, 8) + "       0" + right(DrvToIges_Style(c.Style), 8) + right(c.Layer, 8) +
                   "       0       0       000000000",
               'D', d_records + 1);
        record(fp,
               type + "       2" + right(DrvToIges_Color(c.Color), 8) + right(lines, 8) + "       0" +
                   std::string(16, ' ') + label(c) + "       0",
               'D', d_records + 2);
        d_records += 2;
        pointer += lines;
    });
    return 1;
}

int parameter_section_write(FILE *fp) {
    p_records = 0;
    int entry = 1;
    each_exported([&](const CAD &c) {
        for (const std::string &p : parameters(c)) {
            std::string data = p;
            data.resize(kParam, ' ');
            record(fp, data + right(entry, 8), 'P', ++p_records);
        }
        // Each entity has two directory records, so the back pointers run 1, 3, 5, in step with
        // directory_section_write.
        entry += 2;
    });
    return 1;
}

int terminate_section_write(FILE *fp) {
    // The 2 is the fixed number of records from start_section_write and must change with it.
    record(fp, "S" + right(2, 7) + "G" + right(g_records, 7) + "D" + right(d_records, 7) + "P" +
                   right(p_records, 7) + std::string(40, ' '),
           'T', 1);
    return 1;
}

int igesFileSave(const char *path) {
    char name[256];
    if (!iges_name(path, name, sizeof name)) {
        diag_printf(_("The file could not be opened. [%s]\n"), path);
        return 0;
    }
    ATOMIC_FILE af;
    FILE *fp = atomic_open(&af, name);
    if (fp == nullptr) {
        diag_printf(_("The file could not be opened. [%s]\n"), name);
        return 0;
    }
    start_section_write(fp);
    // Gets the final name, so the name recorded inside carries the same extension as the file.
    global_section_write(name, "pelnor", "MorvenWorks", fp);
    directory_section_write(fp);
    parameter_section_write(fp);
    terminate_section_write(fp);
    if (!atomic_commit(&af)) {
        diag_printf(_("The file could not be opened. [%s]\n"), name);
        return 0;
    }
    diag_printf(_("The file saved. [%s]\n"), name);
    return 1;
}
