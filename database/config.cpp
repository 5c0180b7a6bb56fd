/*
 * Saves the program's global settings records as text, a key line followed by a value line, and
 * loads them back. ConfigWrite has config_text build the whole file in memory through Writer and
 * hands it to atomic_write_text. ConfigRead opens the file and read_settings walks it: key_of
 * picks the table entry for a line, and store converts the next line by the entry's kind. Both
 * directions work directly on the globals, so values set in memory beforehand stay wherever the
 * file gives none. The palette and line-style keys are produced from shared tables, while other
 * keys are spelled separately in config_text and read_keys.
 */
#include "database/config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/atomic_file.h"
#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/number.h"
#include "database/settings.h"
#include "database/textutil.h"

namespace {

const char *const kFileName = "dravikrc";

// ---- writing -----------------------------------------------------------

// Comment header: 16 lines. No line may hold "EOF" (it ends the reading
// before the comment test) nor the text of a key.
const char *const kHeader[16] = {
    "#====================================================================",
    "#",
    "#  Dravik : 2D CAD/CAM",
    "#",
    "#  Personal configuration file.",
    "#",
    "#  Each setting is a keyword line followed by its value line.",
    "#  Lines starting with '#' are comments.",
    "#  Texts are taken as written, whole numbers and reals in",
    "#  decimal, colours as 0x and hexadecimal digits.",
    "#",
    "#  The program rewrites this file when the environment settings",
    "#  are confirmed; hand edits are kept only while it is closed.",
    "#",
    "#====================================================================",
    "#",
};

// Collects the file text in one string. Each value method emits exactly one key line and one value
// line, which is the pairing read_settings depends on.
struct Writer {
    std::string out;

    void line(const char *text) {
        out += text;
        out += '\n';
    }
    // The heading block is three lines starting with '#', so the reader passes over it. A heading
    // must not contain "EOF", because that test comes before the comment test.
    void group(const char *heading) {
        out += "# ";
        out.append(68, '-');
        out += "\n# ";
        out += heading;
        out += "\n# \n";
    }
    void end_group() { out += "\n\n"; }
    // A value is one line: a text holding a line break is written up to it,
    // so the rest cannot be taken for keys.
    void text(const char *key, const char *value) {
        line(key);
        // An empty value still gives an empty line. Without it the following key line would be
        // read as this key's value.
        out.append(value, std::strcspn(value, "\r\n"));
        out += '\n';
    }
    void integer(const char *key, int value) {
        char buf[32];
        // The two leading spaces are harmless on reading, since strtol in parse_int skips white
        // space.
        std::snprintf(buf, sizeof buf, "  %d", value);
        text(key, buf);
    }
    // float fields arrive here widened to double. FloatOut produces the digits into a buffer of
    // FLOAT_OUT_SIZE, and the two-space indent is added separately.
    void real(const char *key, double value) {
        char num[FLOAT_OUT_SIZE];
        FloatOut(num, value, 0);
        line(key);
        out += "  ";
        line(num);
    }
    // "  %f" without the locale's decimal point.
    void fixed(const char *key, double value) {
        // The largest double has 309 digits before the point; with a sign, the point and six
        // decimals that makes 317 characters, so 400 is enough. to_chars writes no terminator,
        // which is why one byte is held back for the NUL. A value of 10 comes out as 10.000000.
        char num[400];
        std::to_chars_result r =
            std::to_chars(num, num + sizeof num - 1, value, std::chars_format::fixed, 6);
        *r.ptr = '\0';
        line(key);
        out += "  ";
        line(num);
    }
    void color(const char *key, int value) {
        char buf[32];
        // The cast prints the bit pattern, as %x needs an unsigned argument: 255 becomes 0xff, and
        // with a 32-bit int -1 becomes 0xffffffff.
        std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(value));
        text(key, buf);
    }
};

// Ties a key text to the global int it stands for. config_text reads through the pointer and store
// writes through it.
struct ColorKey {
    const char *key;
    int *value;
};

// The two-digit numbers matter because keys are found as substrings: a key "ColorMenu1" would also
// match the lines of ColorMenu10 to ColorMenu19. The pointers lead into dravik_color, so they
// remain valid after the vector is gone.
std::vector<ColorKey> palette_keys() {
    COLOR_SET &c = dravik_color;
    return {
        {"ColorMenu01", &c.ColorMenu01}, {"ColorMenu02", &c.ColorMenu02},
        {"ColorMenu03", &c.ColorMenu03}, {"ColorMenu04", &c.ColorMenu04},
        {"ColorMenu05", &c.ColorMenu05}, {"ColorMenu06", &c.ColorMenu06},
        {"ColorMenu07", &c.ColorMenu07}, {"ColorMenu08", &c.ColorMenu08},
        {"ColorMenu09", &c.ColorMenu09}, {"ColorMenu10", &c.ColorMenu10},
        {"ColorMenu11", &c.ColorMenu11}, {"ColorMenu12", &c.ColorMenu12},
        {"ColorMenu13", &c.ColorMenu13}, {"ColorMenu14", &c.ColorMenu14},
        {"ColorMenu15", &c.ColorMenu15}, {"ColorMenu16", &c.ColorMenu16},
        {"ColorMenu17", &c.ColorMenu17}, {"ColorMenu18", &c.ColorMenu18},
        {"ColorMenu19", &c.ColorMenu19}, {"ColorMenu20", &c.ColorMenu20},
        {"ColorMenu21", &c.ColorMenu21}, {"ColorMenu22", &c.ColorMenu22},
        {"ColorMenu23", &c.ColorMenu23}, {"ColorMenu24", &c.ColorMenu24},
        {"ColorMenu25", &c.ColorMenu25},
    };
}

// Key endings in the same order as the pointer array in style_field; the two must be changed
// together, or values land in the wrong member.
const char *const kStyleField[5] = {"style", "max", "min", "DsplayWidth", "PrinterWidth"};

// Gives the address of one member of one line style, for both writing and reading. Neither index
// is checked: entry must be below LINE_STYLE_NUM and field from 0 to 4.
int *style_field(int entry, int field) {
    LINE_STYLE &s = dravik_line_style[entry];
    int *const f[5] = {&s.style, &s.max, &s.min, &s.DsplayWidth, &s.PrinterWidth};
    return f[field];
}

// Returns the complete file text and changes no setting. The order of the groups is free for the
// reader, which looks up each key by itself, but the closing "EOF" line has to come last.
std::string config_text() {
    Writer w;
    for (const char *h : kHeader) w.line(h);
    w.out += "\n\n";

    const USER_SET &u = dravik_user;
    w.group("User");
    w.text("CompanyName", u.CompanyName);
    w.text("UserName", u.UserName);
    w.end_group();

    w.group("PATH");
    w.text("CadPath", u.CadPath);
    w.text("NcPath", u.NcPath);
    w.text("BrowserPath", u.BrowserPath);
    w.end_group();

    w.group("COMMAND");
    w.text("Editor command", u.EditorCommand);
    w.text("Print command", u.PrintCommand);
    w.text("Browser command", u.BrowserCommand);
    w.end_group();

    const SYSTEM_SET &s = dravik_system;
    w.group("System");
    w.integer("Wait", s.Wait);
    w.integer("win_x_pos", s.win_x_pos);
    w.integer("win_y_pos", s.win_y_pos);
    w.integer("win_width", s.win_width);
    w.integer("win_height", s.win_height);
    w.real("ZoomMag", s.ZoomMag);
    w.real("Splits", s.Splits);
    w.real("Search", s.Search);
    w.real("Length", s.Length);
    w.real("FilletRC", s.FilletRC);
    w.integer("WinMode", s.WinMode);
    w.integer("LostCurrent", s.LostCurrent);
    w.integer("RealTimeLayerSet", s.RealTimeLayerSet);
    w.end_group();

    const DIMENSION_SET &d = dravik_dimension;
    w.group("\xC0\xA3\xCB\xA1\xC0\xDF\xC4\xEA");  // EUC-JP heading
    w.integer("Draw_Type", d.Draw_Type);
    w.real("font_Type", d.font_Type);
    w.real("Font_height", d.Font_height);
    w.real("Font_space", d.Font_space);
    w.real("Font_space_line", d.Font_space_line);
    w.real("arrow_length", d.arrow_length);
    w.real("arrow_angle", d.arrow_angle);
    w.real("arrow_line_extension", d.arrow_line_extension);
    w.real("assistance_line_extension", d.assistance_line_extension);
    w.real("assistance_line_space", d.assistance_line_space);
    w.integer("dimension_figure", d.dimension_figure);
    w.text("font_file1", d.font_file1);
    w.text("font_file2", d.font_file2);
    w.end_group();

    const COLOR_SET &c = dravik_color;
    w.group("System Color");
    w.color("BackColor", c.BackColor);
    w.color("SelectColor", c.SelectColor);
    w.color("DimensionColor", c.DimensionColor);
    w.color("CamColor", c.CamColor);
    w.color("PrinterRectColor", c.PrinterRectColor);
    w.color("FirstCenterLine", c.FirstCenterLine);
    w.end_group();

    w.group("Color Menu");
    for (const ColorKey &k : palette_keys()) w.color(k.key, *k.value);
    w.end_group();

    w.group("Line Style");
    for (int i = 0; i < LINE_STYLE_NUM; i++) {
        for (int f = 0; f < 5; f++) {
            char key[40];
            // Entry 0 gives "LineStyle00_style" to "LineStyle00_PrinterWidth". read_keys builds
            // its keys with the same format, so a change here must be made there too.
            std::snprintf(key, sizeof key, "LineStyle0%d_%s", i, kStyleField[f]);
            w.integer(key, *style_field(i, f));
        }
    }
    w.end_group();

    const DIGITS_SET &g = dravik_digits;
    w.group("digits");
    w.integer("calcu_digits", g.calcu_digits);
    w.integer("compa_digits", g.compa_digits);
    w.integer("data_digits", g.data_digits);
    w.integer("dimension_digits", g.dimension_digits);
    w.integer("cam_digits", g.cam_digits);
    w.end_group();

    const CAM_SET &m = dravik_cam;
    w.group("cam");
    w.integer("CamCheck", m.CamCheck);
    w.integer("AbsInc", m.AbsInc);
    w.integer("Modal", m.Modal);
    w.integer("RIJ", m.RIJ);
    w.integer("Heel", m.Heel);
    w.end_group();

    const PRINTER_SET &p = keep_printer;
    w.group("printer");
    w.integer("Paper", p.Paper);
    w.integer("Orientation", p.Orientation);
    w.fixed("brank_top", p.blank_top);
    w.fixed("blank_bottom", p.blank_bottom);
    w.fixed("blank_left", p.blank_left);
    w.fixed("blank_right", p.blank_right);
    w.fixed("paper_top", p.paper_top);
    w.fixed("paper_bottom", p.paper_bottom);
    w.fixed("paper_left", p.paper_left);
    w.fixed("paper_right", p.paper_right);
    w.fixed("up_scale", p.up_scale);
    w.fixed("low_scale", p.low_scale);
    w.integer("Draw_View", p.Draw_View);
    w.integer("WakuLayer", p.WakuLayer);
    // The end mark makes read_settings return 1. A file that stops before it gives 0, even though
    // the settings read up to that point have been stored.
    w.line("EOF");
    return w.out;
}

// Builds the full name, for example /home/ab/.dravik/dravikrc for the home directory /home/ab.
// snprintf returns the length it wanted to write, so a result of size or more means the name was
// cut and is refused.
bool config_file_path(char *buf, std::size_t size) {
    char dir[CONFIG_PATH_SIZE];
    if (!GetConfigPath(dir)) return false;
    int n = std::snprintf(buf, size, "%s/%s", dir, kFileName);
    return n > 0 && static_cast<std::size_t>(n) < size;
}

// ---- reading -----------------------------------------------------------

enum class Val {
    Text,     // cut at a character boundary when it does not fit
    Path,     // refused when it does not fit
    CadPath,  // a path into both the current and the CAD data directory
    Discard,
    Int,
    Digits,  // an int into the record and the working global
    Float,
    Double,
    Blank,  // value discarded, the double set to 0.0
    Color,
};

// One row of the reading table. target has lost its type, so val must agree with the real type of
// the field: store casts by val alone. size is used by the Text and Path kinds, and twin by
// Digits.
struct ReadKey {
    const char *key;
    Val val;
    void *target;
    std::size_t size;     // room of a text field
    int *twin = nullptr;  // second int of Digits
};

// Takes the field as an array reference so that its size is deduced and cannot disagree with the
// declaration. A plain char pointer does not compile here.
template <std::size_t N>
ReadKey text_key(const char *key, char (&field)[N], Val val = Val::Text) {
    return {key, val, field, N};
}
ReadKey int_key(const char *key, int *field) {
    return {key, Val::Int, field, 0};
}
ReadKey float_key(const char *key, float *field) {
    return {key, Val::Float, field, 0};
}
ReadKey double_key(const char *key, double *field) {
    return {key, Val::Double, field, 0};
}
ReadKey color_key(const char *key, int *field) {
    return {key, Val::Color, field, 0};
}

// The keys in the order they are tested: the first one that occurs anywhere
// in a line decides.
std::vector<ReadKey> read_keys() {
    USER_SET &u = dravik_user;
    SYSTEM_SET &s = dravik_system;
    DIMENSION_SET &d = dravik_dimension;
    COLOR_SET &c = dravik_color;
    // Printer values are read into printer. ConfigRead afterwards copies the whole record to
    // keep_printer, the one config_text writes from.
    PRINTER_SET &p = printer;
    std::vector<ReadKey> k = {
        text_key("CompanyName", u.CompanyName),
        text_key("UserName", u.UserName),
        {"PassWord", Val::Discard, nullptr, 0},
        text_key("CadPath", u.CadPath, Val::CadPath),
        text_key("NcPath", u.NcPath, Val::Path),
        text_key("Editor command", u.EditorCommand),
        text_key("Print command", u.PrintCommand),
        text_key("Browser command", u.BrowserCommand),
        int_key("Wait", &s.Wait),
        float_key("ZoomMag", &s.ZoomMag),
        float_key("Splits", &s.Splits),
        float_key("Search", &s.Search),
        float_key("Length", &s.Length),
        float_key("FilletRC", &s.FilletRC),
        int_key("WinMode", &s.WinMode),
        int_key("win_x_pos", &s.win_x_pos),
        int_key("win_y_pos", &s.win_y_pos),
        int_key("win_width", &s.win_width),
        int_key("win_height", &s.win_height),
        int_key("LostCurrent", &s.LostCurrent),
        int_key("RealTimeLayerSet", &s.RealTimeLayerSet),
        int_key("DimensionConfig", &d.Draw_Type),
        int_key("Draw_Type", &d.Draw_Type),
        int_key("font_Type", &d.font_Type),
        float_key("Font_height", &d.Font_height),
        float_key("Font_space_line", &d.Font_space_line),
        float_key("Font_space", &d.Font_space),
        float_key("arrow_length", &d.arrow_length),
        float_key("arrow_angle", &d.arrow_angle),
        float_key("arrow_line_extension", &d.arrow_line_extension),
        float_key("assistance_line_extension", &d.assistance_line_extension),
        float_key("assistance_line_space", &d.assistance_line_space),
        int_key("dimension_figure", &d.dimension_figure),
        text_key("font_file1", d.font_file1, Val::Path),
        text_key("font_file2", d.font_file2, Val::Path),
        color_key("BackColor", &c.BackColor),
        color_key("SelectColor", &c.SelectColor),
        color_key("DimensionColor", &c.DimensionColor),
        color_key("CamColor", &c.CamColor),
        color_key("PrinterRectColor", &c.PrinterRectColor),
        color_key("FirstCenterLine", &c.FirstCenterLine),
    };
    // The palette keys are added from the table that config_text also uses, so the names written
    // and read cannot drift apart.
    for (const ColorKey &m : palette_keys()) k.push_back(color_key(m.key, m.value));
    // Key texts of the line styles live as long as the table.
    static char style_keys[LINE_STYLE_NUM][5][40];
    for (int i = 0; i < LINE_STYLE_NUM; i++) {
        for (int f = 0; f < 5; f++) {
            // A ReadKey keeps only the pointer to its key text, so a local buffer would leave it
            // dangling. The static array is filled again on each call, with the same texts.
            std::snprintf(style_keys[i][f], sizeof style_keys[i][f], "LineStyle0%d_%s", i,
                          kStyleField[f]);
            k.push_back(int_key(style_keys[i][f], style_field(i, f)));
        }
    }
    // These two rows also name a working global of the same name. store sets it together with the
    // record, so both hold the same number after a successful read.
    k.push_back({"calcu_digits", Val::Digits, &dravik_digits.calcu_digits, 0, &calcu_digits});
    k.push_back({"compa_digits", Val::Digits, &dravik_digits.compa_digits, 0, &compa_digits});
    const ReadKey rest[] = {
        int_key("data_digits", &dravik_digits.data_digits),
        int_key("dimension_digits", &dravik_digits.dimension_digits),
        int_key("cam_digits", &dravik_digits.cam_digits),
        int_key("CamCheck", &dravik_cam.CamCheck),
        int_key("AbsInc", &dravik_cam.AbsInc),
        int_key("Modal", &dravik_cam.Modal),
        int_key("RIJ", &dravik_cam.RIJ),
        int_key("Heel", &dravik_cam.Heel),
        int_key("Paper", &p.Paper),
        int_key("Orientation", &p.Orientation),
        double_key("paper_top", &p.paper_top),
        double_key("paper_bottom", &p.paper_bottom),
        double_key("paper_left", &p.paper_left),
        double_key("paper_right", &p.paper_right),
        {"blank_top", Val::Blank, &p.blank_top, 0},
        {"blank_bottom", Val::Blank, &p.blank_bottom, 0},
        {"blank_left", Val::Blank, &p.blank_left, 0},
        {"blank_right", Val::Blank, &p.blank_right, 0},
        float_key("up_scale", &p.up_scale),
        float_key("low_scale", &p.low_scale),
        int_key("Draw_View", &p.Draw_View),
        int_key("WakuLayer", &p.WakuLayer),
    };
    k.insert(k.end(), std::begin(rest), std::end(rest));
    return k;
}

// Decimal integer: leading white space, optional sign, digits. A text
// without digits is 0; a value outside the int range is not taken.
bool parse_int(const char *text, int *out) {
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text) {
        *out = 0;
        return true;
    }
    // ERANGE covers values outside long. The comparisons are needed where long is wider than int:
    // 3000000000 fits a 64-bit long but not a 32-bit int.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

void refuse_path(const char *key) {
    diag_printf("ConfigRead : %s : the path is too long and was not taken.\n", key);
}

// Converts one value line and writes it to the entry's field. A refused path or an int or float
// out of range leaves the old setting, so one bad line does not disturb the rest of the file.
void store(const ReadKey &k, const char *value) {
    switch (k.val) {
        case Val::Text:
            // Free text may be shortened to fit. A path may not, because a shortened path would
            // name a different file or directory.
            text_copy(static_cast<char *>(k.target), k.size, value);
            break;
        case Val::Path:
            if (!path_copy(static_cast<char *>(k.target), k.size, value)) refuse_path(k.key);
            break;
        case Val::CadPath:
            // This kind ignores target and names its two fields directly. CadPath is tried first,
            // and when it is refused CurrentPath is not touched either.
            if (!path_copy(dravik_user.CadPath, sizeof dravik_user.CadPath, value)) {
                refuse_path(k.key);
                break;
            }
            path_copy(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath, value);
            break;
        case Val::Discard:
            break;
        case Val::Int:
            parse_int(value, static_cast<int *>(k.target));
            break;
        case Val::Digits:
            // The working global follows only a successful parse, so an out-of-range number
            // changes neither of the pair.
            if (parse_int(value, static_cast<int *>(k.target)))
                *k.twin = *static_cast<int *>(k.target);
            break;
        case Val::Float: {
            double v = 0.0;
            // Converting a double beyond the float range is undefined, so the size is tested
            // first: 1e39 is not taken. A NaN fails the comparison as well and is dropped.
            if (parse_real(value, &v) && std::fabs(v) <= FLT_MAX)
                *static_cast<float *>(k.target) = static_cast<float>(v);
            break;
        }
        case Val::Double:
            parse_real(value, static_cast<double *>(k.target));
            break;
        case Val::Blank:
            *static_cast<double *>(k.target) = 0.0;
            break;
        case Val::Color:
            *static_cast<int *>(k.target) = atoi16(value);
            break;
    }
}

// The first key of the table that occurs in the line, or null.
const ReadKey *key_of(const std::vector<ReadKey> &keys, const char *line) {
    for (const ReadKey &k : keys)
        if (std::strstr(line, k.key) != nullptr) return &k;
    return nullptr;
}

// Returns 1 when the end mark is reached and 0 when the file ends earlier. Blank lines and unknown
// keys are skipped; the value line of an unknown key is then itself tested as a key line.
int read_settings(FILE *fp) {
    const std::vector<ReadKey> keys = read_keys();
    std::vector<char> buf(LINE_BUF_SIZE);
    char *line = buf.data();
    for (;;) {
        int r = LineRead(fp, line, buf.size());
        if (r == 0) return 0;
        if (r < 0) continue;  // an over-long line is passed over
        // Tested before the comment check, so even a '#' line containing "EOF" stops the reading.
        if (std::strstr(line, "EOF") != nullptr) return 1;
        if (line[0] == '#') continue;
        const ReadKey *k = key_of(keys, line);
        if (k == nullptr) continue;
        // The line after a key is taken as its value without the tests for "EOF" or '#'. A company
        // name such as "#1 EOF" is therefore read as text.
        r = LineRead(fp, line, buf.size());
        // A key on the last line has no value, so nothing is stored for it.
        if (r == 0) return 0;
        if (r < 0) continue;  // its value is lost: the setting stays
        store(*k, line);
    }
}

void report_write_failure() {
    hook_MsgBox("Dravik ERROR", "初期設定ファイルを", "作成できませんでした。", "OK", nullptr,
                nullptr);
}

}  // namespace

// Builds "<home>/.dravik" in buf, which must have room for CONFIG_PATH_SIZE bytes. Returns 1, or 0
// with buf empty; it does not create the directory.
int GetConfigPath(char *buf) {
    char home[HOME_BUF_SIZE];
    buf[0] = '\0';
    if (!home_of_user(home, sizeof home)) return 0;
    int n = std::snprintf(buf, CONFIG_PATH_SIZE, "%s/.dravik", home);
    // n does not count the NUL, so a result equal to CONFIG_PATH_SIZE has already lost its last
    // character.
    if (n < 0 || n >= CONFIG_PATH_SIZE) {
        buf[0] = '\0';
        return 0;
    }
    return 1;
}

// Returns 1 when the file was written, or 0 after telling the user in a message box. The path is
// checked first, so without a usable one no text is built.
int ConfigWrite() {
    // A directory from GetConfigPath is shorter than CONFIG_PATH_SIZE and "/dravikrc" adds nine
    // characters, so the extra 32 bytes leave room for the name.
    char path[CONFIG_PATH_SIZE + 32];
    if (!config_file_path(path, sizeof path) || !atomic_write_text(path, config_text())) {
        report_write_failure();
        return 0;
    }
    keep_printer = printer;
    return 1;
}

// Returns 1 only when an existing file was read up to its end mark. The first start also returns
// 0, even if the new file was created, and the settings then keep the values they had in memory.
int ConfigRead() {
    char path[CONFIG_PATH_SIZE + 32];
    if (!config_file_path(path, sizeof path)) {
        diag_printf("ConfigRead : the configuration directory is unknown or too long.\n");
        return 0;
    }
    FILE *fp = std::fopen(path, "r");
    if (fp == nullptr) {
        // Only a missing file or directory leads to creating a new one. Any other failure, such as
        // missing permission, is reported and returned, so an existing file that cannot be opened
        // is not replaced by the values in memory.
        if (errno != ENOENT && errno != ENOTDIR) {
            diag_printf("ConfigRead : %s : %s\n", path, std::strerror(errno));
            return 0;
        }
        hook_MsgBox("Dravik ERROR", _("An initial setting file wasn't found out."),
                    _("Set environment immediately after start-up."), "OK", nullptr, nullptr);
        char dir[CONFIG_PATH_SIZE];
        // The result needs no test: config_file_path succeeded above, and it calls the same
        // function.
        GetConfigPath(dir);
        // Must come before ConfigWrite, since on a first start the directory may not exist yet.
        // The result is not looked at: if the directory is still unavailable, the write that
        // follows fails and is reported.
        mkdir(dir, 0750);  // an existing directory is fine
        if (!ConfigWrite())
            diag_printf(_("The initial setting file [%s] It wasn't possible to create.\n"), path);
        return 0;
    }
    int result = read_settings(fp);
    std::fclose(fp);
    // Done even when result is 0, so keep_printer also matches printer after a file that ended
    // early.
    keep_printer = printer;
    return result;
}
