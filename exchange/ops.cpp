// Outside tools: script loader, exchange-file writers and reply reader.
#include "exchange/ops.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "database/charset.h"
#include "database/diag.h"
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "database/undo.h"

OUTSIDE_PROCESS outside_process;

namespace {

// ---- numbers, locale-free ---------------------------------------------------

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Decimal integer as strtol reads it (no digits: 0). False when out of int.
bool int_field(std::string_view f, long long lo, long long hi, int *out) {
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "abc"
    // gives 0. Only then is the range applied: 300 is refused for a layer limited to 0..255. A
    // plus sign is removed because from_chars does not take one.
    f = trim(f);
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    long long v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    if (r.ec == std::errc::result_out_of_range) return false;
    if (r.ec != std::errc()) v = 0;
    if (v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// Real as strtod reads it, whatever the locale (no number: 0). False when
// not finite or out of range.
bool real_field(std::string_view f, double *out) {
    // A field is a view into the line without a NUL of its own, so parse_real needs a copy.
    std::string t(f);
    double v = 0;
    if (!parse_real(t.c_str(), &v)) return false;
    *out = v;
    return true;
}

// Colour: hexadecimal after "0x", else decimal; 0 .. 0xFFFFFF.
bool color_field(std::string_view f, int *out) {
    // "0xFF8000" and "16744448" give the same colour. The prefix must be removed because
    // from_chars does not know it, and text without digits reads as 0.
    f = trim(f);
    int base = 10;
    if (f.size() >= 2 && f[0] == '0' && (f[1] == 'x' || f[1] == 'X')) {
        f.remove_prefix(2);
        base = 16;
    } else if (!f.empty() && f.front() == '+') {
        f.remove_prefix(1);
    }
    long long v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v, base);
    if (r.ec == std::errc::result_out_of_range) return false;
    if (r.ec != std::errc()) v = 0;
    if (v < 0 || v > 0xFFFFFF) return false;
    *out = static_cast<int>(v);
    return true;
}

// ---- formatting, locale-free ------------------------------------------------

struct Out {
    // The record being built. Each call appends to it and returns the object, so a whole record is
    // one chain: t("LINE").c().i(3) gives "LINE,3". The number formats ignore the locale, since a
    // decimal comma would split a field in two.
    std::string s;
    Out &t(std::string_view v) {
        s.append(v);
        return *this;
    }
    Out &i(long long v) {
        char b[24];
        s.append(b, static_cast<std::size_t>(std::to_chars(b, b + sizeof b, v).ptr - b));
        return *this;
    }
    Out &f(double v) {  // "%f" in the C locale
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that is 317 characters.
        char b[400];
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
        if (r.ec == std::errc())
            s.append(b, static_cast<std::size_t>(r.ptr - b));
        else
            s.append("0.000000");
        return *this;
    }
    Out &c() {
        s.push_back(',');
        return *this;
    }
    bool put(FILE *fp) {
        // The line feed becomes part of the text, so an object is meant for one put; a second
        // would write the first line again.
        s.push_back('\n');
        return std::fwrite(s.data(), 1, s.size(), fp) == s.size();
    }
};

// A dimension text inside double quotes: '"' becomes '\''.
void quoted_text(Out &o, const char *text, std::size_t size, bool *mended) {
    // A double quote inside the text would end the quoted field too early. The size limit also
    // covers a text that fills its array without a NUL. mended is only ever set, so one flag can
    // collect several texts.
    o.s.push_back('"');
    for (std::size_t k = 0; k < size && text[k] != '\0'; ++k) {
        char ch = text[k];
        if (ch == '"') {
            ch = '\'';
            *mended = true;
        }
        o.s.push_back(ch);
    }
    o.s.push_back('"');
}

bool write_entity_head(Out &o, const char *kind, int layer, int color, int style) {
    // Order is kind, layer, colour, style, with no comma at the end; callers start their own
    // fields with c(). attr_fields reads the same order back.
    o.t(kind).c().i(layer).c().i(color).c().i(style);
    return true;
}

// ---- loader -----------------------------------------------------------------

struct Keyword {
    const char *word;  // field 1 / substring
    const char *second;  // SELECT's field 2, else null
    int type;           // 0: OPS_VERSION
    // Exact number of commas the line must have, one less than its fields: INPUT with 2 has three
    // fields.
    int commas;         // -1 any
    const char *error;
};

// The order is also the precedence in the second pass of classify, which takes the first entry it
// finds: a line holding both EXEC and END counts as EXEC.
const Keyword keywords[] = {
    {"OPS_VERSION", nullptr, 0, 1, "OPS_VERSION Format Error !\n"},
    {"MSGBAR", nullptr, OPS_MSGBAR, 1, "MSGBAR Format Error !\n"},
    {"MSGBOX", nullptr, OPS_MSGBOX, 1, "MSGBOX Format Error !\n"},
    {"INPUT", nullptr, OPS_INPUT, 2, "INPUT Format Error !\n"},
    {"SELECT", "ONE", OPS_SELECT_ONE, 5, "SELECT ONE Format Error !\n"},
    {"SELECT", "MANY", OPS_SELECT_MANY, 5, "SELECT MANY Format Error !\n"},
    {"OUT_FILE", nullptr, OPS_OUT_FILE, 1, "OUT_FILE Format Error !\n"},
    {"INP_FILE", nullptr, OPS_INP_FILE, 1, "INP_FILE Format Error !\n"},
    {"EXEC", nullptr, OPS_EXEC, 2, "EXEC Format Error !\n"},
    {"END", nullptr, OPS_END, -1, nullptr},
    {"LOOP", nullptr, OPS_LOOP, -1, nullptr},
};

const char *const data_error = "ops FILE Data Error\n";

// Field 1 (trimmed) names the keyword, for SELECT with field 2; otherwise
// the first keyword found anywhere in the line.
const Keyword *classify(const char *line, const LINE_FIELDS &fl) {
    // A line without any comma may have no field 1; the whole line then stands in for it, so a
    // bare END is recognised.
    const std::string_view f1 = trim(fl.field(1).empty() && fl.delims == 0 ? std::string_view(line)
                                                                            : fl.field(1));
    const std::string_view f2 = trim(fl.field(2));
    // The exact pass has to come first. In "INPUT,a,MSGBAR" field 1 decides for INPUT, though a
    // plain search would meet MSGBAR earlier in the table.
    for (const Keyword &k : keywords) {
        if (f1 != k.word) continue;
        if (k.second == nullptr || f2 == k.second) return &k;
    }
    for (const Keyword &k : keywords) {
        if (std::strstr(line, k.word) == nullptr) continue;
        if (k.second != nullptr && std::strstr(line, k.second) == nullptr) continue;
        return &k;
    }
    return nullptr;
}

bool field_copy(char *dst, std::string_view f) {
    // The limit leaves room for the NUL, so dst must have at least 256 bytes. A longer field is
    // refused, not cut.
    if (f.size() > 255) return false;
    std::memcpy(dst, f.data(), f.size());
    dst[f.size()] = '\0';
    return true;
}

// 1 step loaded, 0 ignored line, -1 format error (message printed), 2 end.
int load_line(OUTSIDE_PROCESS *ops, const char *line) {
    if (line[0] == '#') return 0;
    LINE_FIELDS fl;
    LineSplitAll(line, ',', &fl);
    const Keyword *k = classify(line, fl);
    if (k == nullptr) return 0;
    const char *err = k->error != nullptr ? k->error : data_error;
    if (k->commas >= 0 && split_word_num(line, ',') != k->commas) {
        diag_printf("%s", err);
        return -1;
    }
    if (k->type == 0) {
        double v = 0;
        // The bound keeps the conversion to int below within range. The version is stored in the
        // record and takes up no step.
        if (!real_field(fl.field(2), &v) || std::fabs(v) > 2e9) {
            diag_printf("%s", err);
            return -1;
        }
        ops->version = static_cast<int>(v);
        return 0;
    }
    // Steps are stored from index 1, so the next one goes to count + 1, which must stay below
    // OPS_STEP_MAX.
    if (ops->count + 1 >= OPS_STEP_MAX) {
        diag_printf("%s", err);
        return -1;
    }
    OPS_STEP st{};
    st.type = k->type;
    bool ok = true;
    switch (k->type) {
        case OPS_MSGBAR:
        case OPS_MSGBOX:
            ok = field_copy(st.text, fl.field(2));
            break;
        case OPS_INPUT:
            ok = field_copy(st.arg, fl.field(2)) && field_copy(st.text, fl.field(3)) &&
                 std::strchr(st.arg, '"') == nullptr;
            break;
        case OPS_SELECT_ONE:
        case OPS_SELECT_MANY: {
            // "SELECT,MANY,0,key,Pick,CUT" gives param 0, arg "key", text "Pick" and flag 1. A
            // double quote in arg is refused because ops_select_section_write puts arg between
            // double quotes in the START line.
            ok = int_field(fl.field(3), INT32_MIN, INT32_MAX, &st.param) &&
                 field_copy(st.arg, fl.field(4)) && field_copy(st.text, fl.field(5)) &&
                 fl.field(6).size() <= 255 && std::strchr(st.arg, '"') == nullptr;
            st.flag = fl.field(6).find("CUT") != std::string_view::npos ? 1 : 0;
            break;
        }
        case OPS_OUT_FILE:
        case OPS_INP_FILE:
            ok = field_copy(st.arg, fl.field(2));
            break;
        case OPS_EXEC:
            ok = field_copy(st.arg, fl.field(2)) && field_copy(st.text, fl.field(3));
            break;
        case OPS_LOOP: {
            // The target must be a number naming a loaded step.
            std::string_view f = trim(fl.field(2));
            // Unlike int_field this takes no trailing text and no missing number. The count has
            // not been raised yet, so count + 1 is the index this LOOP step itself will get: with
            // three steps loaded, 1 to 4 are accepted.
            long long v = 0;
            auto r = std::from_chars(f.data(), f.data() + f.size(), v);
            ok = r.ec == std::errc() && r.ptr == f.data() + f.size() && v >= 1 &&
                 v <= ops->count + 1;
            st.param = ok ? static_cast<int>(v) : 0;
            break;
        }
        default:
            break;
    }
    if (!ok) {
        diag_printf("%s", err);
        return -1;
    }
    // The step is stored only after all its fields passed, so a format error leaves the count at
    // the last good step. END and LOOP both finish the script.
    ops->count++;
    ops->steps[ops->count] = st;
    return k->type == OPS_END || k->type == OPS_LOOP ? 2 : 1;
}

// ---- reply reader state -------------------------------------------------------

struct ReplyState {
    // Lines taken from the stream so far, for the messages of bad.
    long line_no = 0;
    bool opened = false;    // this section's undo step is open
    bool has_pending = false;  // a line handed back to the section
    std::string pending;
};
// Shared by the functions that read a reply; ops_select_input clears it, so no line handed back
// from an earlier reply can turn up in the next.
ReplyState reply;

// One reply line into buf (LINE_BUF_SIZE): 1, 0 at the end, -1 too long
// (consumed whole).
int reply_line(FILE *fp, char *buf) {
    // A line handed back was counted when it was first read, so the line number does not go up
    // again. It came from a buffer of the same size and therefore fits.
    if (reply.has_pending) {
        reply.has_pending = false;
        std::memcpy(buf, reply.pending.c_str(), reply.pending.size() + 1);
        return 1;
    }
    const int r = LineRead(fp, buf, LINE_BUF_SIZE);
    if (r != 0) reply.line_no++;
    return r;
}

int bad(const char *msg) {
    diag_printf("%s (line %ld)\n", msg, reply.line_no);
    // The 0 lets a reader report and fail in one statement, return bad(msg).
    return 0;
}

struct Attr {
    int layer = 0, color = 0, style = 0;
};

bool attr_fields(const LINE_FIELDS &fl, Attr *a) {
    // Layer, colour and style are fields 2 to 4 of these records. The layer limit matches the 256
    // layers that ops_select_output_info lists.
    return int_field(fl.field(2), 0, 255, &a->layer) && color_field(fl.field(3), &a->color) &&
           int_field(fl.field(4), 0, 6, &a->style);
}

bool reals(const LINE_FIELDS &fl, int first, int n, double *out) {
    // Reads fields first to first + n - 1. On failure the earlier entries of out are already
    // filled, so callers use them only when the result is true.
    for (int k = 0; k < n; ++k)
        if (!real_field(fl.field(first + k), &out[k])) return false;
    return true;
}

int add_cad(const CAD &c) {
    cad_list_add_first_with_undo(&c, &cad_list_info);
    return 1;
}

CAD cad_of(const Attr &a, int code) {
    CAD c{};
    init_cad(&c);
    c.Layer = a.layer;
    c.Color = a.color;
    c.Style = a.style;
    c.Code = code;
    return c;
}

// Copies a reply text into a record field, cut at a character boundary.
void text_field(char *dst, std::size_t size, std::string_view f) {
    std::string t(f);
    text_copy(dst, size, t.c_str());
}

bool starts_with_contains(const char *line, char first, const char *key) {
    // The first letter must stand in column one, while the key may be anywhere. This keeps
    // "POLYLINE" from being taken for LINE, and the indented "  VERTEX" and "  ASSISTLINE" lines
    // from being taken for records.
    return line[0] == first && std::strstr(line, key) != nullptr;
}

const char *const record_kinds[] = {"POINT", "LINE", "ARC", "CIRCLE",
                                    "ELLIPSE", "DIMENSION", "POLYLINE"};

// The record kind of a section line (0 .. 6), -1 for none.
int record_kind(const char *line) {
    for (int k = 0; k < 7; ++k)
        if (starts_with_contains(line, record_kinds[k][0], record_kinds[k])) return k;
    return -1;
}

// A line that a record's following lines cannot be: the section's end or
// another record. It goes back to the section, which reads it next.
bool hand_back(const char *line) {
    // Without this a record announcing more lines than it has would swallow the next record or the
    // section's END. The caller then drops its own record and returns.
    if (!starts_with_contains(line, 'E', "END") && record_kind(line) < 0) return false;
    reply.pending = line;
    reply.has_pending = true;
    return true;
}

}  // namespace

// ---- loader -----------------------------------------------------------------

int ops_read(OUTSIDE_PROCESS *ops) {
    FILE *fp = std::fopen(ops->script, "r");
    if (fp == nullptr) {
        diag_printf("ops File [%s] Not Open\n", ops->script);
        return 0;
    }
    // Loading starts over at each read. After a failure the steps read up to then remain in the
    // record, so the result has to be checked before they are used.
    ops->count = 0;
    ops->pos = 0;
    std::unique_ptr<char[]> line(new char[LINE_BUF_SIZE]);
    int r;
    while ((r = LineRead(fp, line.get(), LINE_BUF_SIZE)) != 0) {
        // An overlong line ends the loading and gives the same data error as a script that has
        // neither END nor LOOP.
        if (r < 0) break;
        const int got = load_line(ops, line.get());
        if (got < 0) {
            std::fclose(fp);
            return 0;
        }
        if (got == 2) {
            ops->pos = 0;
            std::fclose(fp);
            return 1;
        }
    }
    std::fclose(fp);
    diag_printf("%s", data_error);
    return 0;
}

std::string ops_temp_path() {
    return std::string(dravik_user.ConfigPath) + "/osp_temp.txt";
}

// ---- writers ----------------------------------------------------------------

int ops_select_output_select(FILE *fp, SELECT *e) {
    Out o;
    switch (e->index) {
        case SEL_POSITION:
            // A bare position has no record with attributes, so it is written as a point with the
            // current layer, colour and style.
            write_entity_head(o, "POINT", NowLayer, NowColor, NowStyle);
            o.c().f(e->x).c().f(e->y).put(fp);
            return 1;
        case SEL_CAD:
        case SEL_CAD_REVERSED: {
            const CAD *c = static_cast<const CAD *>(e->data);
            if (c == nullptr) {
                diag_printf("CAD Data is NULL !\n");
                return 0;
            }
            switch (c->Code) {
                case CAD_POINT:
                    write_entity_head(o, "POINT", c->Layer, c->Color, c->Style);
                    o.c().f(c->SX).c().f(c->SY).put(fp);
                    break;
                case CAD_LINE:
                    write_entity_head(o, "LINE", c->Layer, c->Color, c->Style);
                    o.c().f(c->SX).c().f(c->SY).c().f(c->EX).c().f(c->EY).put(fp);
                    break;
                case CAD_ARC:
                    write_entity_head(o, "ARC", c->Layer, c->Color, c->Style);
                    o.c().f(c->CX).c().f(c->CY).c().f(c->R);
                    o.c().f(c->SX).c().f(c->SY).c().f(c->EX).c().f(c->EY).put(fp);
                    break;
                case CAD_CIRCLE:
                    write_entity_head(o, "CIRCLE", c->Layer, c->Color, c->Style);
                    o.c().f(c->CX).c().f(c->CY).c().f(c->R).put(fp);
                    break;
                // Other codes write nothing and still count as done, so one such entity does not
                // spoil the section.
                default:
                    break;
            }
            return 1;
        }
        case SEL_DIMENSION: {
            const DIMENSION *d = static_cast<const DIMENSION *>(e->data);
            if (d == nullptr) {
                diag_printf("Dimension Data is NULL !\n");
                return 0;
            }
            bool mended = false;
            // The layout makes 13 commas, the number ops_Dimension_read demands; the last field
            // tells how many ASSISTLINE lines follow.
            o.t("DIMENSION").c().i(d->Layer).c();
            quoted_text(o, d->Text, sizeof d->Text, &mended);
            o.c();
            quoted_text(o, d->UpperText, sizeof d->UpperText, &mended);
            o.c();
            quoted_text(o, d->LowerText, sizeof d->LowerText, &mended);
            o.c().i(d->FontType).c().f(d->FontHeight).c().f(d->FontSpace).c().f(d->Angle);
            o.c().f(d->SearchPointX).c().f(d->SearchPointY);
            o.c().i(d->HorizontalAlign).c().i(d->VerticalAlign).c().i(d->index).put(fp);
            if (mended) diag_printf("Outside Process : a double quote of a dimension text is written as '\n");
            for (int k = 0; k < d->index && d->AssistLine != nullptr; ++k) {
                const ASSISTLINE &a = d->AssistLine[k];
                Out l;
                l.t("  ASSISTLINE").c().i(a.defin).c().f(a.sx).c().f(a.sy).c().f(a.ex);
                l.c().f(a.ey).c().f(a.cx).c().f(a.cy).c().f(a.r).put(fp);
            }
            return 1;
        }
        case SEL_POLYLINE: {
            const POLYLINE *p = static_cast<const POLYLINE *>(e->data);
            if (p == nullptr) {
                diag_printf("PolyLine Data is NULL !\n");
                return 0;
            }
            // The vertices are counted in the list itself, so the number in the head equals the
            // VERTEX lines written after it. A reader relies on that to find the end of the
            // record.
            int n = 0;
            for (CAD_LIST *v = p->vertex_list_info.head; v != nullptr; v = v->next) n++;
            write_entity_head(o, "POLYLINE", p->layer, p->color, p->style);
            o.c().i(p->code).c().i(p->split).c().f(p->pitch).c().i(p->flags).c().i(n).put(fp);
            for (CAD_LIST *v = p->vertex_list_info.head; v != nullptr; v = v->next) {
                const VERTEX *vx = static_cast<const VERTEX *>(v->data);
                Out l;
                l.t("  VERTEX").c().f(vx->x).c().f(vx->y).put(fp);
            }
            return 1;
        }
        case SEL_ELLIPSE: {
            const ELLIPSE *el = static_cast<const ELLIPSE *>(e->data);
            if (el == nullptr) {
                diag_printf("ELLIPSE Data is NULL !\n");
                return 0;
            }
            write_entity_head(o, "ELLIPSE", el->Layer, el->Color, el->Style);
            o.c().f(el->CX).c().f(el->CY).c().f(el->DX).c().f(el->DY).c().f(el->K);
            o.c().f(el->SA).c().f(el->EA).put(fp);
            return 1;
        }
        default:
            return 1;
    }
}

bool ops_select_section_write(FILE *fp, const OPS_STEP *step) {
    Out head;
    // Writes START with the step's arg, one record or more for each selection, then END. For a
    // step that selects one element, END also carries the first selection's x and y, as in
    // "END,10.000000,5.000000".
    bool ok = head.t("START,\"").t(step->arg).t("\"").put(fp);
    for (CAD_LIST *p = select_list_info.head; p != nullptr; p = p->next)
        ops_select_output_select(fp, static_cast<SELECT *>(p->data));
    Out end;
    end.t("END");
    if (step->type == OPS_SELECT_ONE && select_list_info.head != nullptr) {
        const SELECT *first = static_cast<const SELECT *>(select_list_info.head->data);
        end.c().f(first->x).c().f(first->y);
    }
    // put stands first so that END is written even after an earlier failure. The entity writers'
    // results are not looked at; ferror catches their write errors.
    ok = end.put(fp) && ok;
    return ok && std::ferror(fp) == 0;
}

int ops_select_output_info(OUTSIDE_PROCESS *) {
    const std::string path = ops_temp_path();
    // Opened for appending, so these lines follow whatever the file already holds.
    FILE *fp = std::fopen(path.c_str(), "a");
    bool ok = fp != nullptr;
    if (ok) {
        Out a, b, c, d;
        ok = a.t("NOW_LAYER,").i(NowLayer).put(fp) && ok;
        ok = b.t("NOW_COLOR,").i(NowColor).put(fp) && ok;
        ok = c.t("NOW_STYLE,").i(NowStyle).put(fp) && ok;
        ok = d.t("LAYER_INFO").put(fp) && ok;
        // Four rows of 64 digits cover layers 0 to 255; row 1, column 6 is layer 70. A layer that
        // is not displayed gives 0 even when it is the current one, otherwise the current layer
        // gives 5 and the rest 1.
        for (int row = 0; row < 4; ++row) {
            char l[66];
            for (int k = 0; k < 64; ++k) {
                const int n = row * 64 + k;
                l[k] = Layer[n].display == 0 ? '0' : (n == NowLayer ? '5' : '1');
            }
            l[64] = '\n';
            ok = std::fwrite(l, 1, 65, fp) == 65 && ok;
        }
        ok = std::ferror(fp) == 0 && ok;
        // Buffered text may only reach the disk here, so a full disk can show up first in the
        // result of fclose. The call stands before ok so that the file is closed in any case.
        ok = std::fclose(fp) == 0 && ok;
    }
    if (!ok) {
        diag_printf(_("Outside Process error : Output File [%s] could not opened.\n"), path.c_str());
        return 0;
    }
    return 1;
}

// ---- reply reader -------------------------------------------------------------

int ops_select_input(FILE *fp) {
    reply = ReplyState{};
    struct stat st;
    // The size limit can be checked only for a regular file; a pipe has no size to compare and is
    // read without it.
    if (fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > OPS_REPLY_MAX) {
        diag_printf("ops File Data Read Error\n");
        return 0;
    }
    std::unique_ptr<char[]> line(new char[LINE_BUF_SIZE]);
    int r;
    while ((r = reply_line(fp, line.get())) != 0) {
        if (r < 0) continue;
        const char *l = line.get();
        if (starts_with_contains(l, 'S', "START")) {
            // A section fails only when the stream ends before its END line; bad records inside it
            // are reported and passed over. Elements of sections already read stay in the drawing
            // when a later part of the reply fails.
            if (opsStartSectionRead(fp) == 0) {
                diag_printf("ops File Data Read Error (START SECTION)\n");
                return 0;
            }
        } else if (starts_with_contains(l, 'E', "ERROR")) {
            // The message is field 2, so exactly one comma is required. The reply counts as failed
            // whether or not the line is well formed.
            if (split_word_num(l, ',') == 1) {
                char msg[256] = "";
                LineDataSplit(l, ',', 2, msg, sizeof msg);
                hook_MsgBox("Outside Process", "ERROE", msg, "OK", nullptr, nullptr);
            } else {
                diag_printf("[Input File] ERROR Format Error !\n");
            }
            return 0;
        } else if (starts_with_contains(l, 'E', "EOF")) {
            // Only an EOF line makes the reply complete; a stream that just stops is reported as a
            // read error.
            return 1;
        }
    }
    diag_printf("ops File Data Read Error\n");
    return 0;
}

int opsStartSectionRead(FILE *fp) {
    reply.opened = false;
    std::unique_ptr<char[]> line(new char[LINE_BUF_SIZE]);
    int r;
    while ((r = reply_line(fp, line.get())) != 0) {
        if (r < 0) {
            bad("OPS Line Too Long !");
            continue;
        }
        char *l = line.get();
        if (starts_with_contains(l, 'E', "END")) return 1;
        const int kind = record_kind(l);
        if (kind < 0) continue;
        // The undo step is opened at the first record line, so a section without any adds no empty
        // step, and all elements of one section are undone together.
        if (!reply.opened) {
            undo_index_plus();
            reply.opened = true;
        }
        switch (kind) {
            // The readers' results are not used: each reports its own error, and the section goes
            // on with the next line.
            case 0: ops_Point_read(l); break;
            case 1: ops_Line_read(l); break;
            case 2: ops_Arc_read(l); break;
            case 3: ops_Circle_read(l); break;
            case 4: ops_Ellipse_read(l); break;
            case 5: ops_Dimension_read(l, fp); break;
            default: ops_PolyLine_read(l, fp); break;
        }
    }
    return 0;
}

int ops_Point_read(const char *line) {
    const char *msg = "OPS POINT Format Error !";
    LINE_FIELDS fl;
    // Five commas make six fields: the kind, three attributes and x, y in fields 5 and 6. The
    // other readers count in the same way, and the layouts are those of ops_select_output_select,
    // so a record written there can be read back unchanged.
    if (LineSplitAll(line, ',', &fl) != 5) return bad(msg);
    Attr a;
    double v[2];
    if (!attr_fields(fl, &a) || !reals(fl, 5, 2, v)) return bad(msg);
    CAD c = cad_of(a, CAD_POINT);
    c.SX = v[0];
    c.SY = v[1];
    return add_cad(c);
}

int ops_Line_read(const char *line) {
    const char *msg = "OPS LINE Format Error !";
    LINE_FIELDS fl;
    if (LineSplitAll(line, ',', &fl) != 7) return bad(msg);
    Attr a;
    double v[4];
    if (!attr_fields(fl, &a) || !reals(fl, 5, 4, v)) return bad(msg);
    CAD c = cad_of(a, CAD_LINE);
    c.SX = v[0];
    c.SY = v[1];
    c.EX = v[2];
    c.EY = v[3];
    return add_cad(c);
}

int ops_Arc_read(const char *line) {
    const char *msg = "OPS ARC Format Error !";
    LINE_FIELDS fl;
    if (LineSplitAll(line, ',', &fl) != 10) return bad(msg);
    Attr a;
    double v[7];
    // Fields 5 to 11 are centre, radius, start and end. The radius is tested after reals has
    // succeeded, because v is not set before that; zero and negative radii are refused.
    if (!attr_fields(fl, &a) || !reals(fl, 5, 7, v) || v[2] <= 0) return bad(msg);
    CAD c = cad_of(a, CAD_ARC);
    c.CX = v[0];
    c.CY = v[1];
    c.R = v[2];
    c.SX = v[3];
    c.SY = v[4];
    c.EX = v[5];
    c.EY = v[6];
    return add_cad(c);
}

int ops_Circle_read(const char *line) {
    const char *msg = "OPS CIRCLE Format Error !";
    LINE_FIELDS fl;
    if (LineSplitAll(line, ',', &fl) != 6) return bad(msg);
    Attr a;
    double v[3];
    if (!attr_fields(fl, &a) || !reals(fl, 5, 3, v) || v[2] <= 0) return bad(msg);
    CAD c = cad_of(a, CAD_CIRCLE);
    c.CX = v[0];
    c.CY = v[1];
    c.R = v[2];
    return add_cad(c);
}

int ops_Ellipse_read(const char *line) {
    const char *msg = "OPS ELLIPSE Format Error !";
    LINE_FIELDS fl;
    if (LineSplitAll(line, ',', &fl) != 10) return bad(msg);
    Attr a;
    double v[7];
    if (!attr_fields(fl, &a) || !reals(fl, 5, 7, v)) return bad(msg);
    // DX and DY together give the axis, so one of them may be 0 but not both. K must lie above 0
    // and may be at most 1.
    if ((v[2] == 0 && v[3] == 0) || !(v[4] > 0 && v[4] <= 1)) return bad(msg);
    ELLIPSE e{};
    init_ellipse(&e);
    e.Layer = a.layer;
    e.Color = a.color;
    e.Style = a.style;
    e.CX = v[0];
    e.CY = v[1];
    e.DX = v[2];
    e.DY = v[3];
    e.K = v[4];
    e.SA = v[5];
    e.EA = v[6];
    // Angles that are 0 and 360 at three decimals make a full ellipse with code 0; any other pair
    // is an elliptical arc with code 1.
    e.Code = sg(e.SA, 3) == 0 && sg(e.EA, 3) == 360 ? 0 : 1;
    ellipse_list_add_first_with_undo(&e, &ellipse_list_info);
    return 1;
}

int ops_Dimension_read(char *line, FILE *fp) {
    const char *msg = "OPS DIMENSION Format Error !";
    LINE_FIELDS fl;
    if (LineSplitAll(line, ',', &fl) != 13) return bad(msg);
    DIMENSION d;
    init_dimension(&d);
    double v[5];
    int n = 0;
    if (!int_field(fl.field(2), 0, 255, &d.Layer) || !int_field(fl.field(6), INT32_MIN, INT32_MAX, &d.FontType) ||
        !reals(fl, 7, 5, v) || !int_field(fl.field(12), 0, 2, &d.HorizontalAlign) ||
        !int_field(fl.field(13), 0, 4, &d.VerticalAlign) || !int_field(fl.field(14), 0, 1000000, &n))
        return bad(msg);
    // Only the first three values are narrowed. A float ends near 3.4e38, and converting a larger
    // double would be undefined; the two coordinates stay double.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(v[k]) > 3.0e38) return bad(msg);  // font sizes and angle are floats
    text_field(d.Text, sizeof d.Text, fl.field(3));
    text_field(d.UpperText, sizeof d.UpperText, fl.field(4));
    text_field(d.LowerText, sizeof d.LowerText, fl.field(5));
    d.FontHeight = static_cast<float>(v[0]);
    d.FontSpace = static_cast<float>(v[1]);
    d.Angle = static_cast<float>(v[2]);
    d.SearchPointX = v[3];
    d.SearchPointY = v[4];
    d.StrokeNum = 0;
    d.Stroke = nullptr;
    // The instruction lines follow; the record is dropped when one is bad
    // or missing (the lines are consumed all the same).
    std::unique_ptr<ASSISTLINE[]> al(n > 0 ? new ASSISTLINE[static_cast<std::size_t>(n)] : nullptr);
    std::unique_ptr<char[]> buf(new char[LINE_BUF_SIZE]);
    bool ok = true;
    for (int k = 0; k < n; ++k) {
        const int r = reply_line(fp, buf.get());
        // The stream ended before all n lines came; the section will meet the same end and fail as
        // well.
        if (r == 0) return bad(msg);
        if (r > 0 && hand_back(buf.get())) return bad("OPS ASSISTLINE Format Error !");
        LINE_FIELDS il;
        double w[7];
        int defin = 0;
        if (r < 0 || LineSplitAll(buf.get(), ',', &il) != 8 ||
            !int_field(il.field(2), INT32_MIN, INT32_MAX, &defin) || !reals(il, 3, 7, w)) {
            // Only the first bad line is reported. The loop still goes on to read the remaining
            // lines, otherwise they would be left over for the section.
            if (ok) bad("OPS ASSISTLINE Format Error !");
            ok = false;
            continue;
        }
        al[k] = ASSISTLINE{defin, w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
    }
    if (!ok) return 0;
    // The arrays are touched only after every line has passed, so the error returns above leave no
    // half-filled array in the record; the temporary one frees itself.
    d.free_arrays();
    if (n > 0) {
        d.index = n;
        d.AssistLine = static_cast<ASSISTLINE *>(std::malloc(sizeof(ASSISTLINE) * static_cast<std::size_t>(n)));
        if (d.AssistLine == nullptr) {
            d.index = 0;
            return bad(msg);
        }
        std::memcpy(d.AssistLine, al.get(), sizeof(ASSISTLINE) * static_cast<std::size_t>(n));
    }
    dimension_list_add_first_with_undo(&d, &dimension_list_info);
    return 1;
}

int ops_PolyLine_read(char *line, FILE *fp) {
    const char *msg = "OPS POLYLINE Format Error !";
    LINE_FIELDS fl;
    if (LineSplitAll(line, ',', &fl) != 8) return bad(msg);
    Attr a;
    POLYLINE p;
    init_polyline(&p);
    int n = 0;
    bool ok = attr_fields(fl, &a) && int_field(fl.field(5), 0, 33, &p.code) &&
              int_field(fl.field(6), 1, 1000, &p.split) && real_field(fl.field(7), &p.pitch) &&
              int_field(fl.field(8), INT32_MIN, INT32_MAX, &p.flags) &&
              int_field(fl.field(9), 0, INT32_MAX, &n);
    // The closed bit is masked off, so open and closed forms of the three kinds pass the same
    // test, and any other code within 0..33 is refused.
    const int base = p.code & ~POLYLINE_CLOSED;
    if (!ok || (base != POLYLINE_BROKEN_LINE && base != POLYLINE_SPLINE && base != POLYLINE_BSPLINE) ||
        !(p.pitch > 0 && p.pitch <= 1))
        return bad(msg);
    p.layer = a.layer;
    p.color = a.color;
    p.style = a.style;
    // The announced number may be stored already, because the record is added only when all n
    // vertices were read.
    p.vertex_num = n;
    std::unique_ptr<char[]> buf(new char[LINE_BUF_SIZE]);
    bool good = true;
    for (int k = 0; k < n; ++k) {
        const int r = reply_line(fp, buf.get());
        if (r == 0) return bad("OPS VERTEX Format Error !");
        if (r > 0 && hand_back(buf.get())) return bad("OPS VERTEX Format Error !");
        LINE_FIELDS vl;
        VERTEX v{};
        // A vertex line has exactly two commas, with x and y in fields 2 and 3. As with the
        // ASSISTLINE lines, a bad one spoils the whole record but reading goes on to the n-th
        // line.
        if (r < 0 || LineSplitAll(buf.get(), ',', &vl) != 2 || !real_field(vl.field(2), &v.x) ||
            !real_field(vl.field(3), &v.y)) {
            if (good) bad("OPS VERTEX Format Error !");
            good = false;
            continue;
        }
        // Adding at the end keeps the vertices in the order of the reply, which is the order in
        // which they are joined.
        vertex_list_add_last(&v, &p.vertex_list_info);
    }
    if (!good) return 0;
    polyline_list_add_first_with_undo(&p, &polyline_list_info);
    return 1;
}
