/*
 * Formats each message into a buffer of its exact size, then sends the bytes to stdout or, between
 * begin and end, to a capture string.
 */
#include "diag.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
bool capturing = false;
std::string captured;
}  // namespace

void diag_write(const char *bytes, std::size_t n) {
    if (n == 0) return;
    if (capturing) {
        captured.append(bytes, n);
        return;
    }
    std::fwrite(bytes, 1, n, stdout);
    std::fflush(stdout);
}

int diag_printf(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // Measuring uses up ap, so the formatting pass needs its own copy.
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        return n;
    }
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    // The terminating NUL is left out: five characters need a buffer of six.
    diag_write(buf.data(), static_cast<std::size_t>(n));
    return n;
}

void diag_capture_begin() {
    capturing = true;
    captured.clear();
}

std::string diag_capture_end() {
    capturing = false;
    std::string s;
    s.swap(captured);
    return s;
}
