/*
 * Carries values between dialog entries and program variables. Each reader parses the entry's
 * text, checks it against its rule or range, and writes the output only on success; otherwise it
 * calls field_refuse and returns false, so a caller can stop at the first bad entry. The numeric
 * readers separate text that holds no number, which may stand for 0, from text that starts like a
 * number but could not be read, which is refused. The entry_set functions go the other way and
 * fill the entries.
 */
#include "editor/dialogs/entry_field.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "database/hooks.h"
#include "database/i18n.h"
#include "database/number.h"
#include "database/textutil.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/typed_number.h"

namespace {

const char *after_sign(const char *p) {
    while (*p == ' ' || *p == '\t') p++;
    // One sign at most is skipped, so "--5" stops at the second minus and does not count as the
    // start of a number.
    if (*p == '+' || *p == '-') p++;
    return p;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A text that the reader refused although it starts with a number (too
// large, not finite) or names a non-finite value.
bool starts_real(const char *t) {
    const char *p = after_sign(t);
    if (is_digit(p[0]) || (p[0] == '.' && is_digit(p[1]))) return true;
    return g_ascii_strncasecmp(p, "inf", 3) == 0 || g_ascii_strncasecmp(p, "nan", 3) == 0;
}

bool starts_int(const char *t) {
    const char *p = after_sign(t);
    // Unlike in starts_real, a leading point does not count, so ".5" is a text without an integer
    // here.
    if (is_digit(p[0])) return true;
    return g_ascii_strncasecmp(p, "inf", 3) == 0 || g_ascii_strncasecmp(p, "nan", 3) == 0;
}

bool rule_holds(double v, int rule) {
    switch (rule) {
        case FIELD_POSITIVE:
            return v > 0;
        case FIELD_NON_NEGATIVE:
            return v >= 0;
        case FIELD_RATIO:
            return v > 0 && v <= 1;
        case FIELD_MILLIS:
            // The limit is 2 to the power 31, one above the largest int: 2147483647.9 passes
            // because its whole part still fits.
            return v >= 0 && v < 2147483648.0;
        default:
            return true;
    }
}

// The typed value, or false when the text is refused.
bool read_value(const char *t, int rule, double *v) {
    if (typed_real(t, v)) return rule_holds(*v, rule);
    // An empty text reads 0 under FIELD_ANY but is refused under FIELD_RATIO, where 0 is not
    // allowed. A number too large to read is refused under every rule instead of quietly becoming
    // 0.
    if (starts_real(t) || rule == FIELD_POSITIVE || rule == FIELD_RATIO) return false;
    *v = 0;
    return rule_holds(*v, rule);
}

const char *text_of(GtkWidget *entry) {
    return gtk_entry_get_text(GTK_ENTRY(entry));
}

std::string shown(const char *bytes) {
    gchar *s = g_utf8_make_valid(bytes, -1);
    std::string r = s;
    g_free(s);
    return r;
}

}  // namespace

void field_refuse(GtkWidget *entry, const char *label) {
    gchar *line = g_strdup_printf("%s : %s", label, _("This value cannot be used."));
    hook_MsgBox("Dravik", _("Error"), line, "OK", nullptr, nullptr);
    g_free(line);
    // The entry may sit on a notebook page that is not shown.
    for (GtkWidget *w = entry; w != nullptr; w = gtk_widget_get_parent(w)) {
        // At each step w is a direct child of parent, which is what gtk_notebook_page_num needs to
        // find the page. The walk goes on to the top, so nested notebooks are all turned to the
        // entry.
        GtkWidget *parent = gtk_widget_get_parent(w);
        if (parent != nullptr && GTK_IS_NOTEBOOK(parent)) {
            int n = gtk_notebook_page_num(GTK_NOTEBOOK(parent), w);
            if (n >= 0) gtk_notebook_set_current_page(GTK_NOTEBOOK(parent), n);
        }
    }
    gtk_widget_grab_focus(entry);
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
}

bool field_real(GtkWidget *entry, const char *label, int rule, double *out) {
    double v = 0;
    if (!read_value(text_of(entry), rule, &v)) {
        field_refuse(entry, label);
        return false;
    }
    *out = v;
    return true;
}

bool field_float(GtkWidget *entry, const char *label, int rule, float *out) {
    double v = 0;
    bool ok = read_value(text_of(entry), rule, &v) && std::fabs(v) <= FLT_MAX;
    const float f = static_cast<float>(v);
    // A positive value that single precision turns into 0 breaks the
    // program just as 0 does; milliseconds must still fit an int rounded.
    if (ok && (rule == FIELD_POSITIVE || rule == FIELD_RATIO)) ok = f > 0;
    // The rule was checked in double precision, but floats just below this limit are 128 apart:
    // 2147483647.9 passes the rule, then rounds up to 2147483648 and is refused here.
    if (ok && rule == FIELD_MILLIS) ok = f < 2147483648.0f;
    if (!ok) {
        field_refuse(entry, label);
        return false;
    }
    *out = f;
    return true;
}

bool field_int(GtkWidget *entry, const char *label, int rule, int *out) {
    const char *t = text_of(entry);
    int v = 0;
    bool ok = typed_int(t, &v);
    if (!ok) {
        // Only a text without any integer may stand for 0, and only under rules that allow 0.
        ok = !starts_int(t) && rule != FIELD_POSITIVE && rule != FIELD_RATIO;
        v = 0;
    }
    if (!ok || !rule_holds(v, rule)) {
        field_refuse(entry, label);
        return false;
    }
    *out = v;
    return true;
}

bool field_color(GtkWidget *entry, const char *label, int *out) {
    const char *t = text_of(entry);
    bool ok = true;
    if (const char *x = std::strstr(t, "0x")) {
        const char *p = x + 2;
        while (*p == ' ' || *p == '\t') p++;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        unsigned long long v = 0;
        for (; g_ascii_isxdigit(*p); p++) {
            v = v * 16 + static_cast<unsigned>(g_ascii_xdigit_value(*p));
            // Stopping at the first excess keeps v below 2 to the power 28, so a long run of
            // digits cannot overflow it.
            if (v > 0xFFFFFF) break;
        }
        // A minus sign after "0x" is accepted only in front of zero: "0x-0" passes and "0x-1" is
        // refused.
        ok = v <= 0xFFFFFF && !(negative && v != 0);
    } else {
        int v = 0;
        if (typed_int(t, &v))
            ok = v >= 0 && v <= 0xFFFFFF;
        else
            ok = !starts_int(t);
    }
    if (!ok) {
        field_refuse(entry, label);
        return false;
    }
    *out = atoi16(t);
    // The branches above only check the range; the stored colour comes from atoi16 reading the
    // same text.
    return true;
}

bool field_text(GtkWidget *entry, const char *label, const char *old, char *dst, size_t size,
                bool refuse_long) {
    const char *t = text_of(entry);
    // The comparison uses the displayed form, because bytes that are not UTF-8 were replaced when
    // shown. A match means the user changed nothing, and copying old avoids storing the
    // replacement characters.
    if (old != nullptr && shown(old) == t && std::strlen(old) < size) {
        // memmove allows dst and old to overlap; the extra byte is the terminator.
        if (dst != old) std::memmove(dst, old, std::strlen(old) + 1);
        return true;
    }
    std::string s;
    for (const char *p = t; *p != '\0'; p++)
        if (*p != '\n' && *p != '\r') s += *p;
    // size counts the terminator, so a 256-byte buffer takes 255 bytes and refuses 256. Line
    // breaks are already gone and do not count.
    if (refuse_long && s.size() >= size) {
        field_refuse(entry, label);
        return false;
    }
    copy_text_bounded(dst, s.c_str(), size);
    return true;
}

void entry_set_bytes(GtkWidget *entry, const char *bytes) {
    gtk_entry_set_text(GTK_ENTRY(entry), shown(bytes).c_str());
}

void entry_set_real(GtkWidget *entry, double v) {
    char num[FLOAT_OUT_SIZE];
    FloatOut_n(num, v, 6, 0);
    gtk_entry_set_text(GTK_ENTRY(entry), num);
}

void entry_set_int(GtkWidget *entry, int v) {
    char num[32];
    g_snprintf(num, sizeof num, "%d", v);
    gtk_entry_set_text(GTK_ENTRY(entry), num);
}

void entry_set_color(GtkWidget *entry, int c) {
    // Room for "0x", six digits and the terminator, 9 bytes in all.
    char num[16];
    HexString(c, num);
    gtk_entry_set_text(GTK_ENTRY(entry), num);
}

GtkWidget *field_entry_new(const char *name, int w, int h) {
    GtkWidget *e = gtk_entry_new();
    gtk_widget_set_name(e, name);
    gtk_widget_set_size_request(e, w, h);
    return e;
}
