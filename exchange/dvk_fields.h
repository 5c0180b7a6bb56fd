// Field parsing shared by the native readers (internal to exchange/).
#pragma once

#include <string>
#include <string_view>

#include "database/textutil.h"

namespace dvk {

bool is_blank(std::string_view line);
// The line without its leading blanks and tabs.
std::string_view skip_blanks(std::string_view line);
inline bool contains(std::string_view line, std::string_view key) {
    return line.find(key) != std::string_view::npos;
}
inline bool begins(std::string_view line, std::string_view key) {
    return line.substr(0, key.size()) == key;
}
// An end line counts only at the line's start, after blanks.
inline bool end_line(std::string_view line, std::string_view key) {
    return begins(skip_blanks(line), key);
}

// Decimal integer (leading blanks, sign); no digits, or a value outside
// int, gives 0.
int to_int(std::string_view f);
// Real; no number, a value out of range or not finite gives 0.
double to_real(std::string_view f);
// The same within the range of a float.
float to_float(std::string_view f);
// Colour field: hexadecimal after "0x", else decimal.
int to_color(std::string_view f);

// Layer 0-255 (else 0) and style 0-6 (else 1); *bad counts a refusal.
int layer_in_range(int layer, long *bad);
int style_in_range(int style, long *bad);

// The "Ver" value line: 0-4, or DVK_VERSION_NEWER for a number above 4.
int version_of(std::string_view value);

// A message with the path put in at its "%s".
std::string with_path(const char *fmt, const char *path);
// The box for a file of a newer format.
void newer_box(const char *path);

}  // namespace dvk
