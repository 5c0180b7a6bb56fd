// Line reading, field splitting, small string routines, colours and
// hexadecimal texts. None of them allocates. Every copy into a caller's
// buffer is bounded and cut at a character boundary; the forms without a
// size assume the classic 256-byte buffers (512 for replace).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#define LINE_READ_MAX (64 * 1024)          // (name ours) longest line delivered
#define LINE_BUF_SIZE (LINE_READ_MAX + 1)  // (name ours) room for such a line
#define TEXT_BUF_SIZE 256                  // (name ours) room the short forms assume
#define REPLACE_BUF_SIZE 512               // (name ours) room of replace's text

// ---- line reading and field splitting -----------------------------------------

// Reads one line: 1 with the line in `line` (carriage returns dropped, line
// feed removed), 0 at the end of the file, -1 for a line of more bytes than
// the buffer holds (size - 1, at most LINE_READ_MAX; carriage returns count
// although they are not stored): such a line is consumed whole and `line` is
// left as it was. A last line without a line feed is delivered. The first
// form assumes a 255-byte buffer (lines of at most 254 bytes); readers of
// long lines pass LINE_BUF_SIZE.
int LineRead(FILE *fp, char *line);
int LineRead(FILE *fp, char *line, std::size_t size);

// Number of delimiter bytes outside double quotes.
int split_word_num(const char *text, char delim);
// 1-based position of the n-th delimiter outside quotes, 0 when fewer.
int split_word_point(const char *text, char delim, int n);
// Field n (from 1) into `field`; one enclosing pair of double quotes is
// removed; field 1 of a text without delimiter is empty. Result: the number
// of delimiters outside quotes, or -1 (field untouched) for n below 1 or
// beyond the last field.
int LineDataSplit(const char *line, char delim, int n, char *field);
int LineDataSplit(const char *line, char delim, int n, char *field, std::size_t size);

// (name ours) Every field of a line in one pass, by LineDataSplit's rules:
// field(n) is what LineDataSplit gives for n (without a buffer bound), and a
// field that LineDataSplit refuses (n below 1, beyond the last) is empty.
// Only the first LINE_FIELDS_MAX fields are kept; later ones read as empty.
// The views point into the line, which must outlive the record.
#define LINE_FIELDS_MAX 32
struct LINE_FIELDS {
    int delims = 0;  // delimiters outside quotes (LineDataSplit's result)
    int kept = 0;    // fields stored
    std::string_view fields[LINE_FIELDS_MAX];
    std::string_view field(int n) const {
        return n >= 1 && n <= kept && n <= LINE_FIELDS_MAX ? fields[n - 1] : std::string_view();
    }
};
// Splits `line` (any bytes, a NUL among them too) and returns out->delims.
int LineSplitAll(std::string_view line, char delim, LINE_FIELDS *out);

// ---- string routines -------------------------------------------------------------

// The first n bytes: 1, or 0 with dst untouched when the text is shorter
// than n (or n bytes do not fit into dst). n of 0 or less gives "".
int strLeft(const char *text, int n, char *dst);
int strLeft(const char *text, int n, char *dst, std::size_t size);
// Up to n bytes from 1-based position pos: 1 when n bytes were copied, -1
// when the text (or dst) ended first, minus the text's length with dst
// untouched when the text is shorter than pos. n of 0 or less gives "", 1.
int strMid(const char *text, int pos, int n, char *dst);
int strMid(const char *text, int pos, int n, char *dst, std::size_t size);
// The last n bytes: 1, or 0 with dst untouched when the text is shorter
// than n (or n bytes do not fit into dst).
int strRight(const char *text, int n, char *dst);
int strRight(const char *text, int n, char *dst, std::size_t size);
// First occurrence of pattern in text (empty pattern: the start), or NULL.
const char *search(const char *text, const char *pattern);
char *search(char *text, const char *pattern);
// Replaces every occurrence of old_text in buf by new_text, in place. A text
// that would reach the buffer's room (REPLACE_BUF_SIZE for the first form)
// is cut to its room less two bytes, a line feed added, and no further
// replacement is made. Returns buf.
char *replace(char *buf, const char *old_text, const char *new_text);
char *replace(char *buf, std::size_t size, const char *old_text, const char *new_text);
// Copies text to dst without any blank, tab, CR or LF. 0.
int ltrim(const char *text, char *dst);
int ltrim(const char *text, char *dst, std::size_t size);

// ---- colours and hexadecimal -----------------------------------------------------

struct COLOR_PARTS {  // (name ours)
    int color;        // 0xRRGGBB
    int red;
    int green;
    int blue;
};

int color_split(COLOR_PARTS *c);  // colour -> parts; 1
int color_rgb(COLOR_PARTS *c);    // parts -> colour, stored and returned
// Exchanges the red and blue bytes; bits above the low 24 are dropped.
int color_rb_change(int c);
// Blanks and tabs, optional sign, hexadecimal digits up to the first other
// byte. No digits: 0.
int hextoint(const char *text);
// hextoint of the text after "0x" when it holds "0x", else decimal.
int atoi16(const char *text);
// "0x" and six lower-case hexadecimal digits of the low 24 bits. dst needs
// 9 bytes. 1.
int HexString(int c, char *dst);
