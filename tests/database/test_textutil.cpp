/*
 * Checks the text helpers for line reading, field splitting, substrings, replacement and colour
 * numbers, mostly through tables of input and exact output. Many cases first put a marker text in
 * the target buffer, to tell an untouched buffer from one written empty. Line reading runs on a
 * temporary file, call by call to its end, and the encoding cases change LANG for one pass each.
 * At the end the one-pass splitter is held against the single-field one, on chosen and generated
 * lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/textutil.h"

namespace {

// Sets LANG for one test and puts the old value back.
class LangScope {
  public:
    explicit LangScope(const char *value) {
        const char *old = std::getenv("LANG");
        had_ = old != nullptr;
        // Copied, because the setenv below may overwrite or free the text getenv points to.
        if (had_) old_ = old;
        if (value)
            setenv("LANG", value, 1);
        else
            unsetenv("LANG");
    }
    ~LangScope() {
        // A variable that was unset is removed again; an empty LANG would be a different state.
        if (had_)
            setenv("LANG", old_.c_str(), 1);
        else
            unsetenv("LANG");
    }

  private:
    bool had_ = false;
    std::string old_;
};

// Returns a file with exactly these bytes, positioned at its start. tmpfile opens in binary mode,
// so CR LF reaches LineRead unchanged. The caller closes the file, which also deletes it.
FILE *file_of(const std::string &bytes) {
    FILE *fp = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::rewind(fp);
    return fp;
}

// The return value of one call with what the buffer held after it. For 0 and -1 that is still the
// text from before the call.
struct Got {
    int result;
    std::string line;
};

// Every LineRead result up to the end of the file (and the 0 itself).
std::vector<Got> read_all(const std::string &bytes, std::size_t size) {
    FILE *fp = file_of(bytes);
    // Size 0 selects the call without a size argument. Its buffer of 255 bytes holds 254
    // characters and the NUL.
    std::vector<char> buf(size == 0 ? 255 : size, '\0');
    std::strcpy(buf.data(), "prev");
    std::vector<Got> got;
    for (int guard = 0; guard < 100; ++guard) {
        int r = size == 0 ? LineRead(fp, buf.data()) : LineRead(fp, buf.data(), size);
        got.push_back({r, buf.data()});
        if (r == 0) break;
    }
    std::fclose(fp);
    return got;
}

// 1 is a line, 0 the end of the file and -1 a line too long for the buffer. A line answered with
// -1 is read to its end, so the next call starts at the following line and not in the middle of
// the long one.
TEST(LineRead, LinesOfAFile) {
    const std::string l300(300, 'a'), l254(254, 'b'), l255(255, 'c');
    const std::string huge(LINE_READ_MAX + 1, 'h');
    struct Case {
        const char *name;
        std::string bytes;
        std::size_t size;  // 0: the short form
        std::vector<Got> want;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", 0, {{1, "one"}, {1, "two"}, {0, "two"}}},
        {"empty lines", "a\n\n\nb\n", 0, {{1, "a"}, {1, ""}, {1, ""}, {1, "b"}, {0, "b"}}},
        {"last line without LF", "x\r\ny", 0, {{1, "x"}, {1, "y"}, {0, "y"}}},
        {"empty file", "", 0, {{0, "prev"}}},
        {"only a line feed", "\n", 0, {{1, ""}, {0, ""}}},
        {"254 bytes fit the short form", l254 + "\nz\n", 0, {{1, l254}, {1, "z"}, {0, "z"}}},
        {"255 bytes are too long for the short form, consumed whole",
         "p\n" + l255 + "\nz\n",
         0,
         {{1, "p"}, {-1, "p"}, {1, "z"}, {0, "z"}}},
        {"CR inside a line is dropped", "a\rb\n", 0, {{1, "ab"}, {0, "ab"}}},
        {"253 bytes and CR LF fit the short form",
         l254.substr(1) + "\r\nz\n",
         0,
         {{1, l254.substr(1)}, {1, "z"}, {0, "z"}}},
        {"a carriage return counts towards the 254 bytes",
         "p\n" + l254 + "\r\nz\n",
         0,
         {{1, "p"}, {-1, "p"}, {1, "z"}, {0, "z"}}},
        {"300-byte line", l300 + "\r\nz", LINE_BUF_SIZE, {{1, l300}, {1, "z"}, {0, "z"}}},
        {"300-byte line in the short form", l300 + "\nz", 0, {{-1, "prev"}, {1, "z"}, {0, "z"}}},
        {"longer than 64 KiB",
         "q\n" + huge + "\nz\n",
         LINE_BUF_SIZE,
         {{1, "q"}, {-1, "q"}, {1, "z"}, {0, "z"}}},
        {"over-long last line without LF", "q\n" + l300, 256, {{1, "q"}, {-1, "q"}, {0, "q"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Got> got = read_all(c.bytes, c.size);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].result, c.want[i].result);
            EXPECT_EQ(got[i].line, c.want[i].line);
        }
    }
}

// The result is the number of delimiters outside quotes, the same for each valid n. Fields count
// from 1 up to that number plus one; outside this range the result is -1 and the buffer is not
// written. A pair of quotes is removed only if it encloses the whole field.
TEST(LineDataSplit, Fields) {
    struct Case {
        const char *line;
        int n;
        int want;
        const char *field;  // "keep" where the buffer stays untouched
    } cases[] = {
        {"a,\"b,c\",d", 1, 2, "a"},
        {"a,\"b,c\",d", 2, 2, "b,c"},
        {"a,\"b,c\",d", 3, 2, "d"},
        {"a,\"b,c\",d", 4, -1, "keep"},
        {"a,\"b,c\",d", 0, -1, "keep"},
        {"a,\"b,c\",d", -3, -1, "keep"},
        {"a,,b", 2, 2, ""},
        {"a,b,", 3, 2, ""},
        {",b", 1, 1, ""},
        {"abc", 1, 0, ""},  // no delimiter: field 1 is empty
        {"abc", 2, -1, "keep"},
        {"", 1, 0, ""},
        {"\"\",x", 1, 1, ""},                  // two quotes
        {"x,\"", 2, 1, ""},                    // a lone quote
        {"x,\"in\"side\"", 2, 1, "in\"side"},  // one pair removed, inner quote kept
        {"x, \"y\" ", 2, 1, " \"y\" "},        // not enclosed: kept
        {"HEADER \"a,b\"", 1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " field " << c.n);
        char field[TEXT_BUF_SIZE] = "keep";
        EXPECT_EQ(LineDataSplit(c.line, ',', c.n, field), c.want);
        EXPECT_STREQ(field, c.field);
    }
    EXPECT_EQ(split_word_num("a,\"b,c\",d", ','), 2);
    // Positions count from 1. The comma at 5 is quoted, so the second delimiter is the one at 8; 0
    // means there is no such delimiter.
    EXPECT_EQ(split_word_point("a,\"b,c\",d", ',', 2), 8);
    EXPECT_EQ(split_word_point("a,\"b,c\",d", ',', 3), 0);
    EXPECT_EQ(split_word_num("1 2\t3", ' '), 1);
}

// A cut must not split a character. 256 bytes leave 255 for text: 85 three-byte characters fill
// them exactly, while two-byte pairs stop at 127 * 2 = 254. The trail byte 0x5C is also a plain
// backslash, so it cannot be judged by itself.
TEST(LineDataSplit, LongFieldsAreCutAtACharacterBoundary) {
    struct Case {
        const char *lang;
        std::string unit;  // one character
        std::size_t keep;  // bytes kept of a 300-byte field in 256 bytes
    } cases[] = {
        {"C", "a", 255},
        {"ja_JP.UTF-8", "\xE3\x81\x82", 255},  // UTF-8 by validity
        {"ja_JP.eucJP", "\xA4\xA2", 254},      // EUC-JP pairs
        {"ja_JP.SJIS", "\x83\x5C", 254},       // Shift JIS pair, 0x5C trail
        {nullptr, "\xA4\xA2", 254},            // no LANG: EUC-JP
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        LangScope lang(c.lang);
        std::string text;
        while (text.size() < 300) text += c.unit;
        // The unit lengths 1, 2 and 3 all divide 300, so text is exactly 300 bytes. The field
        // after it shows that a cut leaves the delimiter count alone.
        std::string line = "x," + text + ",y";
        char field[TEXT_BUF_SIZE];
        EXPECT_EQ(LineDataSplit(line.c_str(), ',', 2, field), 2);
        EXPECT_EQ(std::string(field), text.substr(0, c.keep));
        std::vector<char> big(LINE_BUF_SIZE);
        EXPECT_EQ(LineDataSplit(line.c_str(), ',', 2, big.data(), big.size()), 2);
        EXPECT_EQ(std::string(big.data()), text);
    }
}

// strLeft and strRight copy all or nothing, and 0 means dst was left alone. strMid counts from 1
// and copies what it can, returning -1 if that is less than asked and -3 if the start lies past
// the end.
TEST(StringRoutines, LeftMidRight) {
    char dst[TEXT_BUF_SIZE];
    std::strcpy(dst, "keep");
    EXPECT_EQ(strLeft("abc", 4, dst), 0);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(strLeft("abc", 2, dst), 1);
    EXPECT_STREQ(dst, "ab");
    EXPECT_EQ(strLeft("abc", 0, dst), 1);
    EXPECT_STREQ(dst, "");

    EXPECT_EQ(strMid("abcdef", 2, 3, dst), 1);
    EXPECT_STREQ(dst, "bcd");
    EXPECT_EQ(strMid("abcdef", 5, 3, dst), -1);
    EXPECT_STREQ(dst, "ef");
    std::strcpy(dst, "keep");
    EXPECT_EQ(strMid("abc", 5, 1, dst), -3);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(strMid("abc", 1, 0, dst), 1);
    EXPECT_STREQ(dst, "");

    std::strcpy(dst, "keep");
    EXPECT_EQ(strRight("abc", 4, dst), 0);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(strRight("abc", 2, dst), 1);
    EXPECT_STREQ(dst, "bc");

    char small[4];
    std::strcpy(small, "k");
    EXPECT_EQ(strLeft("abcdef", 5, small, sizeof small), 0);  // does not fit
    EXPECT_STREQ(small, "k");
    EXPECT_EQ(strMid("abcdef", 1, 5, small, sizeof small), -1);
    EXPECT_STREQ(small, "abc");

    const char *t = "lpr %s";
    EXPECT_EQ(search(t, "%s"), t + 4);
    EXPECT_EQ(search(t, ""), t);
    EXPECT_EQ(search(t, "%d"), nullptr);

    // Blanks, tabs, CR and LF go from everywhere in the text, not just from the left.
    EXPECT_EQ(ltrim(" a\tb\r\n c ", dst), 0);
    EXPECT_STREQ(dst, "abc");
}

TEST(Replace, Table) {
    struct Case {
        const char *text, *old_text, *new_text, *want;
    } cases[] = {
        {"lpr %s", "%s", "/tmp/a b.ps", "lpr /tmp/a b.ps"},
        {"%s-%s", "%s", "x", "x-x"},
        {"%s", "%s", "%s%s", "%s%s"},  // searching goes on after the insertion
        {"abc", "%s", "x", "abc"},
        {"abc", "", "x", "abc"},  // an empty pattern changes nothing
        {"aaa", "a", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char buf[REPLACE_BUF_SIZE];
        std::strcpy(buf, c.text);
        EXPECT_EQ(replace(buf, c.old_text, c.new_text), buf);
        EXPECT_STREQ(buf, c.want);
    }
}

TEST(Replace, TooLongIsCutWithALineFeed) {
    char buf[REPLACE_BUF_SIZE];
    std::strcpy(buf, "a%sz");
    replace(buf, "%s", std::string(600, 'b').c_str());
    // "a", 509 times "b" and the line feed make 511 characters; the "z" behind the insertion is
    // lost.
    EXPECT_EQ(std::strlen(buf), 511u);
    EXPECT_EQ(buf[510], '\n');
    EXPECT_EQ(std::string(buf, 510), "a" + std::string(509, 'b'));

    std::string kana;
    for (int i = 0; i < 200; ++i) kana += "\xE3\x81\x82";
    std::strcpy(buf, "x%s");
    replace(buf, "%s", kana.c_str());
    // After "x" there are 509 bytes left before the line feed. 169 characters take 507 of them and
    // the next would be split, so two bytes stay unused.
    EXPECT_EQ(std::string(buf), "x" + kana.substr(0, 507) + "\n");  // whole characters

    char small[16];
    std::strcpy(small, "cmd %s");
    replace(small, sizeof small, "%s", "/a/long/path/name");
    EXPECT_EQ(std::string(small), "cmd /a/long/pa\n");
}

TEST(Colours, SplitJoinExchange) {
    COLOR_PARTS c = {0x123456, 0, 0, 0};
    EXPECT_EQ(color_split(&c), 1);
    EXPECT_EQ(c.red, 0x12);
    EXPECT_EQ(c.green, 0x34);
    EXPECT_EQ(c.blue, 0x56);
    c = {0, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(color_rgb(&c), 0xABCDEF);
    EXPECT_EQ(c.color, 0xABCDEF);

    EXPECT_EQ(color_rb_change(0x123456), 0x563412);
    EXPECT_EQ(color_rb_change(static_cast<int>(0xFF123456u)), 0x563412);
    EXPECT_EQ(color_rb_change(-1), 0xFFFFFF);
    EXPECT_EQ(color_rb_change(color_rb_change(0x00FF80)), 0x00FF80);

    struct Hex {
        int c;
        const char *want;
    } hex[] = {{0x00FF00, "0x00ff00"}, {0, "0x000000"}, {0x1ABCDEF, "0xabcdef"}};
    for (const Hex &h : hex) {
        char buf[16];
        EXPECT_EQ(HexString(h.c, buf), 1);
        EXPECT_STREQ(buf, h.want);
    }
}

// "0x" anywhere in the text makes atoi16 read what follows as hexadecimal, sign included;
// otherwise the text is read as decimal. Decimals stop at the int limits, while hexadecimal keeps
// the low 32 bits, so 0x123456789 loses its leading 1.
TEST(Colours, Atoi16AndHextoint) {
    struct Case {
        const char *text;
        int want;
    } atoi16_cases[] = {
        {"0xff", 255},
        {"  12", 12},
        {"0x-10", -16},
        {"0x00FF00", 0xFF00},
        {"color 0xff0000", 0xFF0000},
        {"0XFF", 0},  // "0X" is not hexadecimal
        {"-5", -5},
        {"", 0},
        {"abc", 0},
        {"99999999999", INT_MAX},  // clamped, no overflow
        {"-99999999999", INT_MIN},
        {"0xffffffff", -1},
        {"0x123456789", 0x23456789},  // wraps like 32 bits
    };
    for (const Case &c : atoi16_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(atoi16(c.text), c.want);
    }
    // No prefix is needed here. Leading spaces and tabs are skipped but a line feed is not, and
    // -1A is -(16 + 10) = -26.
    Case hextoint_cases[] = {{"ff", 255}, {" \t-1A", -26}, {"+10", 16},
                             {"xyz", 0},  {"7g", 7},       {"\n5", 0}};
    for (const Case &c : hextoint_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hextoint(c.text), c.want);
    }
}

}  // namespace

namespace {

// The one-pass splitter gives every field as LineDataSplit gives it.
TEST(LineSplitAll, AgreesWithLineDataSplit) {
    std::vector<std::string> lines = {
        "",        "abc",       ",",          "a,b,c",  "\"a,b\",c", "\"\",x",
        "\",\"",   "a,\"b\"",   "\"\"\"a\",", ",,,",    "x\"y,z\"w,v", "1,\"R5\",,2",
        "\"",      "a,\"",      "  5,6",      "\"x\"y\",z",
    };
    std::mt19937 rng(7);
    // An array without a NUL, so sizeof is exactly its 5 characters. So few make quotes and
    // delimiters frequent in lines of at most 11.
    const char alphabet[] = {'a', ',', '"', ' ', '1'};
    for (int i = 0; i < 2000; ++i) {
        std::string s;
        int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) s += alphabet[rng() % sizeof alphabet];
        lines.push_back(s);
    }
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        LINE_FIELDS f;
        char want[TEXT_BUF_SIZE];
        int delims = LineSplitAll(line, ',', &f);
        EXPECT_EQ(delims, split_word_num(line.c_str(), ','));
        // Valid fields are 1 to delims + 1, so 0 and delims + 2 test one step outside at either
        // end.
        for (int n = 0; n <= delims + 2; ++n) {
            // LineDataSplit leaves the buffer alone for a field that does not exist, so it is
            // emptied first to match the empty text from field(n).
            std::strcpy(want, "");
            LineDataSplit(line.c_str(), ',', n, want);
            EXPECT_EQ(std::string(f.field(n)), std::string(want)) << "field " << n;
        }
    }
}

TEST(LineSplitAll, ManyFieldsAndNulBytes) {
    std::string line;
    for (int i = 1; i <= LINE_FIELDS_MAX + 5; ++i) line += std::to_string(i) + ",";
    LINE_FIELDS f;
    // The return value counts each delimiter, even those past the last field that is kept.
    EXPECT_EQ(LineSplitAll(line, ',', &f), LINE_FIELDS_MAX + 5);
    EXPECT_EQ(f.field(LINE_FIELDS_MAX), std::to_string(LINE_FIELDS_MAX));
    EXPECT_EQ(f.field(LINE_FIELDS_MAX + 1), "");  // not kept
    std::string nul("a\0b,c", 5);
    // f is used again, so the fields of the long line must be gone: field 2 was "2" and becomes
    // "c".
    LineSplitAll(nul, ',', &f);
    EXPECT_EQ(f.field(1), std::string("a\0b", 3));
    EXPECT_EQ(f.field(2), "c");
}

}  // namespace
