// Reading the entries of the setting dialogs on OK. Every numeric entry goes
// through the shared reader of typed numbers (typed_number.h); a value that
// is refused shows the box "Dravik" / "Error" / "<row label> : This value
// cannot be used.", puts the focus on the entry with its text selected, and
// the caller keeps the dialog open without copying anything back.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include <cstddef>

// (name ours) What a numeric field accepts beyond being finite and fitting.
enum FIELD_RULE {
    FIELD_ANY = 0,       // any finite number; a text without a number reads 0
    FIELD_POSITIVE,      // above 0; a text without a number is refused
    FIELD_NON_NEGATIVE,  // 0 or more
    FIELD_RATIO,         // above 0 and at most 1
    FIELD_MILLIS,        // 0 or more, and the part before the point fits an int
};

// (names ours) Each reads entry into *out and returns true, or shows the
// refusal for label and returns false with *out unchanged.
bool field_real(GtkWidget *entry, const char *label, int rule, double *out);
bool field_float(GtkWidget *entry, const char *label, int rule, float *out);
// The leading integer ("3.7" is 3).
bool field_int(GtkWidget *entry, const char *label, int rule, int *out);
// A colour: hexadecimal after "0x", else decimal (atoi16), 0 to 0xFFFFFF.
bool field_color(GtkWidget *entry, const char *label, int *out);
// A text into dst (size bytes). When the entry still shows old as it was put
// there (entry_set_bytes), old is kept byte for byte. Otherwise line breaks
// are dropped and the text is cut at a character boundary to size - 1 bytes,
// or, with refuse_long, refused when it does not fit.
bool field_text(GtkWidget *entry, const char *label, const char *old, char *dst, size_t size,
                bool refuse_long);

// (name ours) The refusal: message box, focus, selection.
void field_refuse(GtkWidget *entry, const char *label);

// (names ours) Putting values into entries: bytes that are not UTF-8 are
// shown with their bad bytes replaced; reals with FloatOut_n at up to 6
// decimals; integers "%d"; colours "0x" and six hexadecimal digits.
void entry_set_bytes(GtkWidget *entry, const char *bytes);
void entry_set_real(GtkWidget *entry, double v);
void entry_set_int(GtkWidget *entry, int v);
void entry_set_color(GtkWidget *entry, int c);

// (name ours) An entry named `name`, size_request w x h.
GtkWidget *field_entry_new(const char *name, int w, int h);
