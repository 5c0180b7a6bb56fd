// Number texts from files: parsing never fails on any bytes, and what it
// takes is finite and written back as a finite text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/number.h"
#include "database/textutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    double v = 0.0;
    if (parse_real(text.c_str(), &v)) {
        if (!std::isfinite(v)) std::abort();
        char out[FLOAT_OUT_SIZE];
        FloatOut_n(out, v, static_cast<int>(size % 40) - 5, 0);
        double back = 0.0;  // the text of a finite number reads back
        if (!parse_real(out, &back)) std::abort();
    }
    atoi16(text.c_str());
    return 0;
}
