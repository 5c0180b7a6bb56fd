// Diagnostics on standard output, written byte for byte (no charset
// rewriting). Tests capture them with diag_capture_begin/end.
#pragma once

#include <cstddef>
#include <string>

int diag_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void diag_write(const char *bytes, std::size_t n);

void diag_capture_begin();       // start collecting instead of printing
std::string diag_capture_end();  // stop collecting, return what was said
