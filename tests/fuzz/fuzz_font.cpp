// Font files: the CXF and DVF readers and the on-demand lookup over any
// bytes. Every glyph stays sound (a whole UTF-8 name, a count matching its
// array, finite numbers) and a text laid out with them is finite.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/diag.h"
#include "database/settings.h"
#include "display/font.h"
#include "display/vector_text.h"

namespace {

void check_glyphs() {
    for (FONT_LIST *p = font_list_info.head; p; p = p->next) {
        const FONT *f = p->data;
        size_t len = strnlen(f->CHAR, sizeof f->CHAR);
        if (len == 0 || len >= sizeof f->CHAR || !utf8_valid(f->CHAR, len)) std::abort();
        if (f->index < 0 || (f->index == 0) != (f->strokes == nullptr)) std::abort();
        if (!std::isfinite(f->width) || !std::isfinite(f->height)) std::abort();
        for (int i = 0; i < f->index; i++) {
            const FONT_STROKE &s = f->strokes[i];
            for (double v : {s.sx, s.sy, s.ex, s.ey, s.cx, s.cy, s.r})
                if (!std::isfinite(v)) std::abort();
        }
    }
}

std::string scratch_file() {
    static std::string path = "/tmp/dravik_fuzz_font_" + std::to_string(getpid()) + ".cxf";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool init = [] {
        dravik_global_init();
        font_system_folder = "/nonexistent";
        diag_capture_begin();  // the readers' diagnostics are not wanted here
        return true;
    }();
    (void)init;
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);

    if (mode < 2) {
        FILE *fp = fmemopen(body.empty() ? nullptr : &body[0], body.size(), "r");
        if (!fp) return 0;
        if (mode == 0)
            cxf_file_read(fp);
        else
            dvf_file_read(fp);
        std::fclose(fp);
    }
    std::string f2 = scratch_file();
    if (mode == 2) {
        FILE *out = std::fopen(f2.c_str(), "wb");
        if (!out) return 0;
        std::fwrite(body.data(), 1, body.size(), out);
        std::fclose(out);
    }
    std::snprintf(dravik_dimension.font_file2, sizeof dravik_dimension.font_file2, "%s",
                  mode == 2 ? f2.c_str() : "/nonexistent/missing.cxf");
    check_glyphs();

    // A text from the first bytes, laid out with what was loaded (and looked
    // up on demand).
    DIMENSION d;
    init_dimension(&d);
    size_t n = std::min<size_t>(body.size(), 12);
    std::memcpy(d.Text, body.data(), n);
    std::strcpy(d.UpperText, "\xCF\x86");
    d.Angle = (float)(data[0] * 7);
    d.HorizontalAlign = data[0] % 3;
    d.VerticalAlign = data[0] % 5;
    double w = CulcTextVector(nullptr, &d);
    if (!std::isfinite(w)) std::abort();
    for (int i = 0; i < d.StrokeNum; i++) {
        const FONT_STROKE &s = d.Stroke[i];
        for (double v : {s.sx, s.sy, s.ex, s.ey, s.cx, s.cy, s.r})
            if (!std::isfinite(v)) std::abort();
    }
    check_glyphs();
    font_list_all_free();
    diag_capture_end();
    diag_capture_begin();
    return 0;
}
