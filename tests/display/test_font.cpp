// Font files: both readers over a table of fixtures, bad input, the search
// places, placeholders and the on-demand lookup.
#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "database/charset.h"
#include "font_fixture.h"

namespace {

// Every glyph is sound: a whole UTF-8 name, a count matching the array,
// finite numbers.
void expect_sound() {
    for (FONT_LIST *p = font_list_info.head; p; p = p->next) {
        const FONT *f = p->data;
        // strnlen stops at the array's end, so a length below the array size proves that the name
        // is terminated.
        size_t len = strnlen(f->CHAR, sizeof f->CHAR);
        ASSERT_LT(len, sizeof f->CHAR);
        ASSERT_GE(len, 1u);
        EXPECT_TRUE(utf8_valid(f->CHAR, len)) << f->CHAR;
        EXPECT_GE(f->index, 0);
        // Holds both ways: a glyph without strokes has no array, and one with strokes has one.
        EXPECT_EQ(f->index == 0, f->strokes == nullptr);
        EXPECT_TRUE(std::isfinite(f->width) && std::isfinite(f->height));
        for (int i = 0; i < f->index; i++) {
            const FONT_STROKE &s = f->strokes[i];
            for (double v : {s.sx, s.sy, s.ex, s.ey, s.cx, s.cy, s.r})
                ASSERT_TRUE(std::isfinite(v)) << f->CHAR << " stroke " << i;
        }
    }
}

// One row of the reader table: a file name and its text go in, the glyph names and part of the
// messages come out. The file name matters, because it decides which reader is used.
struct ReaderCase {
    const char *label;
    const char *file;
    std::string text;
    const char *names;  // glyphs loaded, "|" between; nullptr: not checked
    const char *said;   // part of the diagnostics, "" for none expected
};

// Makes 2048 fixed bytes. As 37 is odd, i * 37 runs through all 256 byte values in each round,
// null and newline among them, and r shifts the sequence from round to round.
std::string binary_text() {
    std::string s;
    for (int r = 0; r < 8; r++)
        for (int i = 0; i < 256; i++) s += (char)((i * 37 + r) & 0xFF);
    return s;
}

// A name ending in .cxf goes to the CXF reader and the others here to the DVF reader, so text of
// the wrong format loads nothing. Damage is meant to stay local: a glyph with an unusable count or
// height must not keep the next one, usually B, from loading. Names are cut at whole characters,
// so "abcd" and two two-byte letters keep the first letter and lose the second.
const ReaderCase reader_cases[] = {
    {"cxf two lines and an arc", "n.cxf", "[A] 3\nL 0,0,2,9\nL 2,9,4,0\nA 5,3,1,0,90\n#EOF\n", "A",
     ""},
    {"close bracket quirk", "n.cxf", "[]] 2\nL 0,0,1,1\nL 1,1,2,2\n[B] 1\nL 0,0,3,0\n#EOF\n",
     "]|B", ""},
    {"arc angles reused", "n.cxf", "[D] 3\nA 0,0,1,30,60\nAX 5,0,2\nA\nL 0,0,1,0\n#EOF\n", "D",
     ""},
    {"line of no known kind", "n.cxf", "[E] 3\nL 0,0,1,0\nQ 1,2,3\nL 0,0,2,0\n#EOF\n", "E", ""},
    {"glyph cut short", "n.cxf", "[B] 1\nL 0,0,1,0\n[F] 3\nL 0,0,1,0\n", "B", "LineRead End\n"},
    {"dvf by name", "x.dvf", "s_G\n9\n9\n1\n1,0,0,9,0,0,0,0\neof\n", "G", ""},
    {"dvf for other names", "x.fnt", "s_G\n9\n9\n1\n1,0,0,9,0,0,0,0\neof\n", "G", ""},
    {"cxf text in a dvf file", "x.dvf", "[H] 1\nL 0,0,1,0\n#EOF\n", "", ""},
    {"dvf text in a cxf file", "normal.cxf", "s_G\n9\n9\n1\n1,0,0,9,0,0,0,0\neof\n", "", ""},
    {"dvf glyph cut short", "x.dvf", "s_K\n9\n9\n3\n1,0,0,9,0,0,0,0\n", "K", ""},
    {"empty file", "e.cxf", "", "", "LineRead End\n"},
    {"garbage", "g.cxf", "hello\nworld\n\n,,,\n", "", "LineRead End\n"},
    {"binary", "b.cxf", binary_text(), nullptr, ""},
    {"binary dvf", "b.dvf", binary_text() + "s_\xFF\xFE\n\x01\n", nullptr, ""},
    {"count -1", "n.cxf", "[A] -1\nL 0,0,1,0\n#EOF\n", "A", "below 0"},
    {"count 2147483647", "n.cxf", "[A] 2147483647\nL 0,0,1,0\n[B] 1\nL 0,0,1,0\n#EOF\n", "B",
     "too large"},
    {"dvf count -1", "x.dvf", "s_A\n9\n9\n-1\ns_B\n9\n9\n0\neof\n", "A|B", "below 0"},
    {"dvf height 0", "x.dvf", "s_A\n10\n0\n1\n1,0,0,1,1,0,0,0\ns_B\n9\n9\n0\neof\n", "B",
     "no usable"},
    {"dvf height nan", "x.dvf", "s_A\n10\nnan\n0\ns_B\n9\n9\n0\neof\n", "B", "no usable"},
    {"dvf width inf", "x.dvf", "s_A\ninf\n9\n0\ns_B\n9\n9\n0\neof\n", "B", "no usable"},
    {"inf and 1e300", "n.cxf", "[A] 3\nL 0,0,inf,0\nL 0,0,1e300,0\nL 0,0,2,0\n#EOF\n", "A", ""},
    {"dvf stroke 1e300", "x.dvf", "s_A\n9\n9\n2\n1,0,0,1e300,0,0,0,0\n1,0,0,1,0,0,0,0\neof\n",
     "A", ""},
    {"100 kB line in a glyph", "n.cxf",
     "[A] 2\n" + std::string(100000, 'x') + "\nL 0,0,1,0\n#EOF\n", "A", "too long"},
    {"100 kB line before the end", "n.cxf",
     "[A] 1\nL 0,0,1,0\n" + std::string(100000, '[') + "]\n[B] 0\n#EOF\n", "A|B", "too long"},
    {"header ending in a lead byte", "n.cxf", "[\xE3] 1\nL 0,0,1,0\n[\xCE\xA6] 0\n#EOF\n",
     "\xCE\xA6", ""},
    {"dvf name cut at a character", "x.dvf", "s_abcd\xCE\xA6\xCE\xA6\n9\n9\n0\ns_\xE3\n9\n9\n0\neof\n",
     "abcd\xCE\xA6", ""},
};

class Reader : public FontTest, public ::testing::WithParamInterface<ReaderCase> {};

}  // namespace

TEST_P(Reader, LoadsWhatTheFileHolds) {
    const ReaderCase &c = GetParam();
    std::string path = write(c.file, c.text);
    diag_capture_begin();
    // The result tells that the file was opened, not that it held glyphs: empty and garbage files
    // give 1 too.
    EXPECT_EQ(font_open(path.c_str()), 1);
    std::string said = diag_capture_end();
    // The binary rows leave names null, as what they load does not matter; they still go through
    // expect_sound.
    if (c.names) {
        EXPECT_EQ(names(), c.names);
    }
    // Rows with an empty said are not compared, so they say nothing about messages.
    if (*c.said) {
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    expect_sound();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Reader, ::testing::ValuesIn(reader_cases),
                         [](const ::testing::TestParamInfo<ReaderCase> &i) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so labels must still differ after the
                             // replacement. "count -1" becomes "count__1".
                             std::string s;
                             for (const char *p = i.param.label; *p; p++)
                                 s += std::isalnum((unsigned char)*p) ? *p : '_';
                             return s;
                         });

TEST_F(FontTest, StrokesAndWidthsAsRead) {
    std::string path = write("n.cxf",
                             "[A] 3\nL 0,0,2,9\nL 2,9,4,0\nA 5,3,1,0,90\n"
                             "[C] 1\nAR 0,0,1,0,90\n"
                             "[D] 3\nA 0,0,1,30,60\nAX 5,0,2\nA\n"
                             "[]] 2\nL 0,0,1,1\nL 1,1,2,2\n"
                             "[E] 3\nL 0,0,1,0\nQ 1,2,3\nL 0,0,2,0\n"
                             "[Z] 0\n#EOF\n");
    ASSERT_EQ(font_open(path.c_str()), 1);
    FONT *a = find("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->index, 3);
    EXPECT_DOUBLE_EQ(a->width, 6);  // the arc's start (6, 3)
    EXPECT_EQ(a->height, 9);
    EXPECT_EQ(a->strokes[2].code, 2);
    // The arc around (5, 3) with radius 1 ends at 90 degrees, at y = 3 + 1 = 4.
    EXPECT_NEAR(a->strokes[2].ey, 4, 1e-12);

    FONT *c = find("C");  // AR 0, 90: from 90 to 0 counter-clockwise
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->strokes[0].sx, 0, 1e-12);
    EXPECT_NEAR(c->strokes[0].sy, 1, 1e-12);
    EXPECT_NEAR(c->strokes[0].ex, 1, 1e-12);
    EXPECT_NEAR(c->strokes[0].ey, 0, 1e-12);

    FONT *d = find("D");  // AX keeps 30 and 60; the bare "A" is of no kind
    ASSERT_TRUE(d);
    // The header promises three strokes, but the line of no known kind uses up one of them without
    // being stored.
    ASSERT_EQ(d->index, 2);
    // Centre x 5 plus 2 * cos(30°) gives 6.73; the end height is 2 * sin(60°) = 1.73.
    EXPECT_NEAR(d->strokes[1].sx, 5 + 2 * std::cos(30 * M_PI / 180), 1e-9);
    EXPECT_NEAR(d->strokes[1].ey, 2 * std::sin(60 * M_PI / 180), 1e-9);

    FONT *q = find("]");
    ASSERT_TRUE(q);
    // The glyph keeps its name but none of its two strokes, and takes the width 9 that the empty
    // glyph Z has too.
    EXPECT_EQ(q->index, 0);
    EXPECT_EQ(q->width, 9);
    // The unknown line between the two strokes counts towards the three, and the width comes from
    // the last stroke, which reaches x = 2.
    EXPECT_EQ(find("E")->index, 2);
    EXPECT_EQ(find("E")->width, 2);
    EXPECT_EQ(find("Z")->width, 9);
}

TEST_F(FontTest, DvfGlyphIsScaledToHeight9) {
    std::string path = write("x.dvf",
                             "comment\ns_A\n10\n18\n2\n1,0,0,10,18,0,0,0\n"
                             "2,2,0,4,0,2,2,2\nEOF\ns_B\n1\n1\n0\n");
    ASSERT_EQ(font_open(path.c_str()), 1);
    // The line before the first s_ is skipped, and the end mark works in capitals too, so B after
    // it is not loaded.
    EXPECT_EQ(names(), "A");
    FONT *a = find("A");
    // The stated height 18 is brought to 9, a factor of 0.5 for everything: width 10 becomes 5,
    // the line's end (10, 18) becomes (5, 9), and the arc's radius 2 becomes 1.
    EXPECT_EQ(a->height, 9);
    EXPECT_EQ(a->width, 5);
    ASSERT_EQ(a->index, 2);
    EXPECT_EQ(a->strokes[0].ex, 5);
    EXPECT_EQ(a->strokes[0].ey, 9);
    EXPECT_EQ(a->strokes[1].cx, 1);
    EXPECT_EQ(a->strokes[1].r, 1);
    EXPECT_EQ(a->strokes[1].ex, 2);
}

TEST_F(FontTest, ScalingFontByCode) {
    // The 9s mark fields that the stroke's code does not use and that must come back unchanged: 0
    // uses the start, 1 start and end, 2 all fields, 4 centre and radius.
    FONT_STROKE s[4] = {{0, 2, 2, 9, 9, 9, 9, 9},
                        {1, 2, 2, 4, 4, 9, 9, 9},
                        {2, 2, 2, 4, 4, 3, 3, 1},
                        {4, 9, 9, 9, 9, 3, 3, 1}};
    // Scales by 2 about the point (1, 1): 2 becomes 1 + (2 - 1) * 2 = 3, and 4 becomes 7. A radius
    // has no position, so 1 simply becomes 2.
    for (FONT_STROKE &t : s) ScalingFont(&t, 1, 1, 2);
    EXPECT_EQ(s[0].sx, 3);
    EXPECT_EQ(s[0].ex, 9);
    EXPECT_EQ(s[1].ex, 7);
    EXPECT_EQ(s[2].cx, 5);
    EXPECT_EQ(s[2].r, 2);
    EXPECT_EQ(s[2].ey, 7);
    EXPECT_EQ(s[3].cy, 5);
    EXPECT_EQ(s[3].sx, 9);
    EXPECT_EQ(s[3].r, 2);
}

TEST_F(FontTest, FolderInPlaceOfTheFile) {
    ASSERT_EQ(mkdir((dir + "/f.cxf").c_str(), 0700), 0);
    diag_capture_begin();
    // A folder counts as a missing file. The message gives the bare file name without its path,
    // and the list receives the "?" placeholder.
    EXPECT_EQ(font_open((dir + "/f.cxf").c_str()), 0);
    EXPECT_EQ(diag_capture_end(), "File Not Found. [f.cxf]\n");
    EXPECT_EQ(names(), "?");
}

TEST_F(FontTest, GeneratedHundredMegabyteFileStopsAtTheStrokeLimit) {
    std::string path = dir + "/big.cxf";
    {
        std::ofstream out(path, std::ios::binary);
        // Each block is 10001 lines and 100010 bytes, so about a thousand blocks make up the file,
        // ten times the stroke limit.
        std::string block = "[A] 10000\n";
        for (int i = 0; i < 10000; i++) block += "L 1,2,3,4\n";
        while ((long)out.tellp() < 100L * 1000 * 1000) out << block;
        // The scope ends right after this, closing the stream, so the file is complete on disk
        // before font_open reads it.
        out << "#EOF\n";
    }
    diag_capture_begin();
    EXPECT_EQ(font_open(path.c_str()), 1);
    std::string said = diag_capture_end();
    EXPECT_NE(said.find("more than 1000000 strokes"), std::string::npos) << said;
    // 100 blocks of 10000 strokes reach the limit and fill 100 * 10001 = 1000100 lines; the next
    // line is the header of block 101, where reading stops.
    EXPECT_NE(said.find("line 1000101"), std::string::npos) << said;
    EXPECT_EQ(glyphs().size(), 100u);
    EXPECT_EQ(find("A")->index, 10000);
}

TEST_F(FontTest, SearchPlacesInOrder) {
    // The same glyph with a width telling where it came from.
    auto font = [](int w) { return "[W] 1\nL 0,0," + std::to_string(w) + ",0\n#EOF\n"; };
    ASSERT_EQ(mkdir((dir + "/given").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/system").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/cwd").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/cwd/font").c_str(), 0700), 0);
    write("given/w.cxf", font(1));
    write("system/w.cxf", font(2));
    write("cwd/font/w.cxf", font(3));
    write("cwd/w.cxf", font(4));
    std::string system = dir + "/system";
    // Stores the address of system's buffer, so the string has to live as long as the folder is in
    // use.
    font_system_folder = system.c_str();
    ASSERT_EQ(chdir((dir + "/cwd").c_str()), 0);
    std::string given = dir + "/given/w.cxf";
    // Listed in search order. Each round removes the file just found, which uncovers the next
    // place, and the width i + 1 tells which file was read.
    const char *remove_after[] = {"given/w.cxf", "system/w.cxf", "cwd/font/w.cxf", "cwd/w.cxf"};
    for (int i = 0; i < 4; i++) {
        // Without this the glyph of an earlier round would still come first and find would return
        // it.
        font_list_all_free();
        ASSERT_EQ(font_open(given.c_str()), 1) << i;
        EXPECT_EQ(find("W")->width, i + 1);
        std::remove((dir + "/" + remove_after[i]).c_str());
    }
    font_list_all_free();
    diag_capture_begin();
    EXPECT_EQ(font_open(given.c_str()), 0);
    EXPECT_EQ(diag_capture_end(), "File Not Found. [w.cxf]\n");
    // A name too long for a path is skipped, not cut.
    std::string longname(5000, 'a');
    font_list_all_free();
    diag_capture_begin();
    EXPECT_EQ(font_open((longname + ".cxf").c_str()), 0);
    diag_capture_end();
}

TEST_F(FontTest, PlaceholdersAndOnDemandLookup) {
    // Second file missing: "?" and the character's placeholder, once.
    int opens = font_file_open_count;
    diag_capture_begin();
    FONT *q = font_search("Q", dravik_dimension.font_file2);
    EXPECT_EQ(diag_capture_end(), "File Not Found. [missing.cxf]\n");
    // The failed load leaves "?" in the list, and the character asked for then gets its own
    // placeholder behind it.
    EXPECT_EQ(names(), "?|Q");
    EXPECT_EQ(q->index, 15);
    EXPECT_EQ(q->width, 4.8);
    EXPECT_EQ(q->strokes[14].ey, 6.6);
    EXPECT_EQ(q->strokes[0].sx, 2.4);
    diag_capture_begin();
    // The placeholder is found in the list like a loaded glyph, so the missing file is not tried
    // again and no message appears.
    EXPECT_EQ(font_search("Q", dravik_dimension.font_file2), q);
    EXPECT_EQ(diag_capture_end(), "");
    FONT *blank = font_search(" ", dravik_dimension.font_file2);
    // A space gets a narrow placeholder without strokes. It was not yet in the list, so the
    // missing file was tried once more, which adds the second "?".
    EXPECT_EQ(blank->width, 0.6);
    EXPECT_EQ(blank->index, 0);
    EXPECT_EQ(names(), "?|Q|?| ");
    // The counter covers successful opens; attempts on a missing file leave it unchanged.
    EXPECT_EQ(font_file_open_count, opens);

    // Second file present: read as CXF whatever its name; a second lookup
    // opens nothing.
    std::string second = write("second.dvf", "[x] 0\n[\xCE\xA6] 1\nL 0,0,3,0\neof\n[R] 0\n");
    font_list_all_free();
    opens = font_file_open_count;
    // The lookup uses the first character of the text and ignores the rest, so a caller can pass a
    // pointer into a longer string.
    FONT *phi = font_search("\xCE\xA6 rest", second.c_str());
    ASSERT_TRUE(phi);
    EXPECT_STREQ(phi->CHAR, "\xCE\xA6");
    EXPECT_EQ(phi->width, 3);
    EXPECT_EQ(font_file_open_count, opens + 1);
    EXPECT_EQ(font_search("\xCE\xA6", second.c_str()), phi);
    EXPECT_EQ(font_file_open_count, opens + 1);
    // After the end mark nothing is found: placeholder, file opened once.
    FONT *r = font_search("R", second.c_str());
    EXPECT_EQ(r->index, 15);
    EXPECT_EQ(font_file_open_count, opens + 2);
    // The glyph x, which the file also holds, is absent: a lookup loads just the glyph it was
    // asked for. There is no "?" either, since the file was there.
    EXPECT_EQ(names(), "\xCE\xA6|R");
}

TEST_F(FontTest, FirstLoadedWinsAndFreeKeepsTheList) {
    std::string a = write("a.cxf", "[A] 1\nL 0,0,1,0\n[B] 1\nL 0,0,2,0\n#EOF\n");
    std::string b = write("b.cxf", "[A] 1\nL 0,0,5,0\n[C] 0\n#EOF\n");
    font_open(a.c_str());
    font_open(b.c_str());
    // Loading appends and does not look for duplicates, so both A glyphs stay in the list.
    EXPECT_EQ(names(), "A|B|A|C");
    EXPECT_EQ(font_search("A", "")->width, 1);
    // Freeing the first A lets the second one be found; head, middle, tail.
    EXPECT_EQ(font_list_free(font_list_info.head), 1);
    EXPECT_EQ(font_search("A", "")->width, 5);
    // The list is now B, A, C, so this removes the middle node and the next call the last one,
    // which covers all three positions.
    EXPECT_EQ(font_list_free(font_list_info.head->next), 1);  // the second A
    EXPECT_EQ(font_list_free(font_list_info.tail), 1);
    EXPECT_EQ(names(), "B");
    // The second pointer to the list's end must follow when the tail is freed, or it would point
    // at freed memory.
    EXPECT_EQ(p_font_list, font_list_info.tail);
    // A node on the stack that was never added: the call must report 0 and must not try to free
    // it.
    FONT_LIST stranger{nullptr, nullptr};
    EXPECT_EQ(font_list_free(&stranger), 0);
}
