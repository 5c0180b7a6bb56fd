// NC condition files: any bytes are either refused with a reason or loaded,
// and what is loaded is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/cam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (fp == nullptr) return 0;
    NCJ_DATA got;
    got.StartCode = "kept";
    std::string why;
    int ok = ncj_parse(fp, &got, &why);
    std::fclose(fp);
    if (!ok) {
        if (why.empty() || got.StartCode != "kept") std::abort();
        return 0;
    }
    // Codes holding a line that is exactly "}" cannot be told from the end
    // of their block; every other text comes back as it was written.
    for (const std::string *code : {&got.StartCode, &got.EndCode})
        if (("\n" + *code + "\n").find("\n}\n") != std::string::npos) return 0;
    std::string text = ncj_text(got);
    FILE *again = fmemopen(&text[0], text.size(), "rb");
    if (again == nullptr) return 0;
    NCJ_DATA back;
    if (ncj_parse(again, &back, &why) != 1) std::abort();
    std::fclose(again);
    if (back.AbsInc != got.AbsInc || back.RIJ != got.RIJ || back.Heel != got.Heel ||
        back.Modal != got.Modal || back.StartCode != got.StartCode || back.EndCode != got.EndCode)
        std::abort();
    return 0;
}
