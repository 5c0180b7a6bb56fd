// Pieces the fuzz harnesses share: a message box that answers at once, and
// the drawing in memory as native text, to see that a failed read changed
// nothing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/dvk.h"

inline int fuzz_quiet_box(const char *, const char *, const char *, const char *, const char *,
                          const char *) {
    return 1;
}

inline std::string fuzz_drawing_text() {
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    tables_write(fp);
    trace_write(fp);
    dimension_write(fp);
    ellipse_write(fp);
    PolyLine_write(fp);
    std::fclose(fp);
    std::string s(buf, len);
    std::free(buf);
    return s;
}
