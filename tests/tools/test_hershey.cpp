// The Hershey converter and the shipped font file it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/hershey.h"

namespace {

// Checks the converter on single glyph lines with hand-worked results, then regenerates the whole
// font and compares it with the shipped file, then checks the shipped file's own layout. The last
// two read through read_file, which gives an empty string for a file it can't open, so the layout
// test first asserts that there is text.
std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

const std::string shipped = std::string(DRAVIK_SOURCE_DIR) + "/data/font/normal.cxf";

}  // namespace

TEST(Hershey, OneLine) {
    // rowmans 'L': a run of 2 points and a run of 2 points; left ink at x -6.
    std::string g, error;
    // 'Z' is 12 letters after 'N', and 12 * 9 / 21 = 5.142857 is the length of the foot.
    ASSERT_TRUE(hershey_glyph("  744  6I[NFN[ RN[Z[", "L", &g, &error)) << error;
    EXPECT_EQ(g, "[L] 2\nL 0,9,0,0\nL 0,0,5.142857,0\n");
    // A run of three points gives two lines; a lone point none.
    ASSERT_TRUE(hershey_glyph("    1  6JZRFRRVR RR[", "x", &g, &error)) << error;
    // 'R' lies 9 above the base line '[', giving 9 * 9 / 21 = 3.857143; 'V' is 4 right of 'R',
    // giving 1.714286.
    EXPECT_EQ(g, "[x] 2\nL 0,9,0,3.857143\nL 0,3.857143,1.714286,3.857143\n");
    ASSERT_TRUE(hershey_glyph("  699  1JZ", " ", &g, &error));
    EXPECT_EQ(g, "[ ] 0\n");
    // The first two are too short, the next two have a non-digit in the count, and the last claims
    // 99 pairs but holds two.
    for (const char *bad : {"", "  700", "  70012H\\QF", "  700 x2JZRF", "  700 99JZRF"})
        EXPECT_FALSE(hershey_glyph(bad, "A", &g, &error)) << bad;
}

TEST(Hershey, RegenerationMatchesTheShippedFile) {
    std::string font, error;
    ASSERT_TRUE(hershey_font("/usr/share/hershey-fonts", &font, &error))
        << error << " (package hershey-fonts-data)";
    // Compared inside EXPECT_TRUE so that a mismatch prints the hint and not two whole fonts.
    EXPECT_TRUE(font == read_file(shipped)) << "run tools/hershey2cxf again";
}

TEST(Hershey, ShippedFileLint) {
    const std::string text = read_file(shipped);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::string lower = text;
    // The unsigned char parameter matters: UTF-8 bytes may be negative as char, which tolower does
    // not allow.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    EXPECT_EQ(lower.find("eof"), text.size() - 4) << "only the final #EOF";
    EXPECT_EQ(text.substr(text.size() - 5), "#EOF\n");
    std::istringstream in(text);
    std::string line;
    int headers = 0;
    while (std::getline(in, line)) {
        EXPECT_LT(line.size(), 254u) << line;
        bool bracket = line.find_first_of("[]") != std::string::npos;
        if (bracket) {
            headers++;
            EXPECT_EQ(line[0], '[') << line;
        }
    }
    // 95 characters from 32 to 126, plus degree, phi and plus-minus.
    EXPECT_EQ(headers, 98);
    for (const char *ack : hershey_acknowledgement) {
        EXPECT_NE(text.find(std::string("# ") + ack + "\n"), std::string::npos);
        EXPECT_NE(read_file(std::string(DRAVIK_SOURCE_DIR) + "/data/font/README").find(ack),
                  std::string::npos);
    }
}
