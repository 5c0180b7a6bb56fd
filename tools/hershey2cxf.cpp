// Writes data/font/normal.cxf from the Hershey .jhf files. Run by hand:
//   hershey2cxf /usr/share/hershey-fonts data/font/normal.cxf
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/hershey.h"

// Builds the whole font in memory before opening the output, so a failed conversion leaves an
// existing file untouched. Exits with 2 for wrong usage and 1 for a failed conversion or write.
int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <jhf folder> <output.cxf>\n", argv[0]);
        return 2;
    }
    std::string font, error;
    if (!hershey_font(argv[1], &font, &error)) {
        std::fprintf(stderr, "hershey2cxf: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << font;
    // Closing flushes the buffer, so a late write error shows in the check below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "hershey2cxf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
