/*
 * Reads lines from a file and splits, copies, rewrites and converts text in buffers that the
 * caller owns. A line usually goes from LineRead to LineDataSplit, which extracts one field per
 * call, or to LineSplitAll, which records views of the fields in one pass; both toggle a quote
 * flag so that delimiters inside double quotes do not count. The forms without a size only forward
 * to the sized ones with a fixed room. No state is kept between calls, so the routines can be
 * called in any order.
 */
#include "database/textutil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "database/charset.h"

namespace {

// Copies len bytes of src into dst (size bytes), cut at a character
// boundary when they do not fit. 1 when all were copied.
int put_bounded(char *dst, std::size_t size, const char *src, std::size_t len) {
    if (size == 0) return 0;
    int whole = 1;
    // A length equal to size is already too long, because one byte is kept for the terminator: a
    // size of 256 takes at most 255 bytes.
    if (len >= size) {
        len = char_prefix(src, size - 1);
        whole = 0;
    }
    // memmove rather than memcpy, since dst may overlap src, for instance when strMid is given its
    // own text as destination.
    std::memmove(dst, src, len);
    dst[len] = '\0';
    return whole;
}

inline bool is_hex(unsigned char c, int *v) {
    if (c >= '0' && c <= '9')
        *v = c - '0';
    else if (c >= 'a' && c <= 'f')
        *v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        *v = c - 'A' + 10;
    else
        return false;
    return true;
}

}  // namespace

// ---- line reading -------------------------------------------------------------

int LineRead(FILE *fp, char *line) {
    return LineRead(fp, line, 255);
}

int LineRead(FILE *fp, char *line, std::size_t size) {
    if (size == 0) return -1;
    std::size_t max = size - 1 < LINE_READ_MAX ? size - 1 : LINE_READ_MAX;
    // The line is collected here first, so that the caller's buffer stays as it was when the line
    // turns out to be too long.
    char buf[LINE_BUF_SIZE];
    std::size_t n = 0;        // bytes stored
    std::size_t counted = 0;  // bytes before the line feed, carriage returns included
    bool any = false;         // a byte read since the last line feed
    bool over = false;        // more bytes than the buffer holds
    int c;
    // The lock is held for the whole loop: getc_unlocked requires it, and no other thread can then
    // take bytes from the middle of this line.
    flockfile(fp);
    while ((c = getc_unlocked(fp)) != EOF) {
        any = true;
        if (c == '\n') break;
        // An overlong line is still read up to its line feed, so the next call starts at the next
        // line and not in the remainder of this one.
        if (counted == max) {
            over = true;
            continue;
        }
        ++counted;
        // "ab\r" before the line feed counts three bytes but stores two, so n can be smaller than
        // counted.
        if (c != '\r') buf[n++] = static_cast<char>(c);
    }
    funlockfile(fp);
    // A line feed also sets any, so an empty line gives 1 with "" and is not mistaken for the end
    // of the file.
    if (c == EOF && !any) return 0;
    if (over) return -1;
    std::memcpy(line, buf, n);
    line[n] = '\0';
    return 1;
}

// ---- field splitting ------------------------------------------------------------

int split_word_num(const char *text, char delim) {
    // A quote toggles the state wherever it stands, so a,"b,c",d gives 2, and an unclosed quote
    // hides the delimiters after it.
    int count = 0;
    bool quoted = false;
    for (const char *p = text; *p; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == delim && !quoted)
            ++count;
    }
    return count;
}

int split_word_point(const char *text, char delim, int n) {
    int count = 0;
    bool quoted = false;
    for (const char *p = text; *p; ++p) {
        if (*p == '"') {
            // The increment is reached only for a delimiter outside quotes. In a,"b,c",d with n =
            // 2 the comma at position 5 is passed over and the result is 8. An n below 1 matches
            // no count and ends in 0.
            quoted = !quoted;
        } else if (*p == delim && !quoted && ++count == n) {
            long pos = p - text + 1;
            return pos > INT_MAX ? 0 : static_cast<int>(pos);
        }
    }
    return 0;
}

int LineDataSplit(const char *line, char delim, int n, char *field) {
    return LineDataSplit(line, delim, n, field, TEXT_BUF_SIZE);
}

int LineDataSplit(const char *line, char delim, int n, char *field, std::size_t size) {
    // One pass: count the delimiters and note those around field n.
    int count = 0;
    bool quoted = false;
    const char *before = nullptr;  // delimiter n - 1
    const char *after = nullptr;   // delimiter n
    const char *p = line;
    for (; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (*p == delim && !quoted) {
            ++count;
            if (count == n - 1) before = p;
            if (count == n) after = p;
        }
    }
    // Checked before field is written and before the pointers are used: past this point before is
    // set for n > 1, and after is set for n <= count.
    if (n < 1 || n > count + 1) return -1;
    const char *s, *e;
    if (n == 1) {
        s = line;
        e = count == 0 ? line : after;
    } else {
        s = before + 1;
        // The last field has no delimiter behind it and ends at the terminator, where p stopped.
        e = n <= count ? after : p;
    }
    // "ab" in quotes becomes ab. A pair with nothing inside becomes empty, and so does a lone
    // quote, which is first and last byte at once.
    if (e > s && *s == '"' && e[-1] == '"') {
        if (e - s > 2) {
            ++s;
            --e;
        } else {
            e = s;
        }
    }
    put_bounded(field, size, s, static_cast<std::size_t>(e - s));
    return count;
}

namespace {

// Applies LineDataSplit's quote rule to the range from s up to e, but returns a view into it
// instead of copying.
std::string_view unquote(const char *s, const char *e) {
    if (e > s && *s == '"' && e[-1] == '"') {
        if (e - s > 2) {
            ++s;
            --e;
        } else {
            e = s;
        }
    }
    return std::string_view(s, static_cast<std::size_t>(e - s));
}

}  // namespace

int LineSplitAll(std::string_view line, char delim, LINE_FIELDS *out) {
    out->delims = 0;
    out->kept = 0;
    const char *p = line.data();
    const char *end = p + line.size();
    const char *start = p;
    bool quoted = false;
    for (; p < end; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (*p == delim && !quoted) {
            // Delimiters go on being counted once the record is full: a line with 40 of them
            // returns 40 with 32 fields kept.
            if (out->kept < LINE_FIELDS_MAX) out->fields[out->kept++] = unquote(start, p);
            ++out->delims;
            start = p + 1;
        }
    }
    if (out->delims == 0) {
        // Field 1 of a text without delimiter is empty.
        out->fields[0] = std::string_view();
        out->kept = 1;
    } else if (out->kept < LINE_FIELDS_MAX) {
        out->fields[out->kept++] = unquote(start, end);
    }
    return out->delims;
}

// ---- string routines --------------------------------------------------------------

int strLeft(const char *text, int n, char *dst) {
    return strLeft(text, n, dst, TEXT_BUF_SIZE);
}

int strLeft(const char *text, int n, char *dst, std::size_t size) {
    if (size == 0) return 0;
    if (n <= 0) {
        dst[0] = '\0';
        return 1;
    }
    std::size_t k = static_cast<std::size_t>(n);
    // Both refusals come before the first write, which keeps dst untouched when 0 is returned.
    if (std::strlen(text) < k || k >= size) return 0;
    std::memmove(dst, text, k);
    dst[k] = '\0';
    return 1;
}

int strMid(const char *text, int pos, int n, char *dst) {
    return strMid(text, pos, n, dst, TEXT_BUF_SIZE);
}

int strMid(const char *text, int pos, int n, char *dst, std::size_t size) {
    if (size == 0) return 0;
    if (n <= 0) {
        dst[0] = '\0';
        return 1;
    }
    std::size_t len = std::strlen(text);
    std::size_t from = pos > 1 ? static_cast<std::size_t>(pos) - 1 : 0;
    // Position 4 in "abc" gives from = 3 and the result -3; an empty text gives 0. A length beyond
    // int is reported as INT_MIN.
    if (len < from + 1) return len > INT_MAX ? INT_MIN : -static_cast<int>(len);
    std::size_t k = len - from;
    if (k > static_cast<std::size_t>(n)) k = static_cast<std::size_t>(n);
    int whole = put_bounded(dst, size, text + from, k);
    // Position 3 and n = 5 in "abcde" copy "cde" and give -1, because only three of the five bytes
    // were there.
    return whole && k == static_cast<std::size_t>(n) ? 1 : -1;
}

int strRight(const char *text, int n, char *dst) {
    return strRight(text, n, dst, TEXT_BUF_SIZE);
}

int strRight(const char *text, int n, char *dst, std::size_t size) {
    if (size == 0) return 0;
    if (n <= 0) {
        dst[0] = '\0';
        return 1;
    }
    std::size_t k = static_cast<std::size_t>(n);
    std::size_t len = std::strlen(text);
    if (len < k || k >= size) return 0;
    // The extra byte is the text's own terminator.
    std::memmove(dst, text + len - k, k + 1);
    return 1;
}

const char *search(const char *text, const char *pattern) {
    return std::strstr(text, pattern);
}

char *search(char *text, const char *pattern) {
    return std::strstr(text, pattern);
}

char *replace(char *buf, const char *old_text, const char *new_text) {
    return replace(buf, REPLACE_BUF_SIZE, old_text, new_text);
}

char *replace(char *buf, std::size_t size, const char *old_text, const char *new_text) {
    // An empty pattern would match again after every insertion.
    if (!*old_text || size < 2) return buf;
    std::size_t room = size < REPLACE_BUF_SIZE ? size : REPLACE_BUF_SIZE;
    std::size_t olen = std::strlen(old_text);
    std::size_t nlen = std::strlen(new_text);
    // append stops at room + 3 bytes, so the terminator still fits into the four spare bytes.
    char out[REPLACE_BUF_SIZE + 4];
    std::size_t used = 0;
    const char *src = buf;
    bool changed = false;
    // Appends up to the room (plus a few bytes so that a character crossing
    // the cut can be recognised); false when the text reached the room.
    auto append = [&](const char *s, std::size_t n) {
        std::size_t cap = room + 3;
        std::size_t k = n < cap - used ? n : cap - used;
        std::memcpy(out + used, s, k);
        used += k;
        return used < room;
    };
    // The search goes on in buf behind each match while the result grows in out, so a new_text
    // that contains old_text is not replaced again.
    while (const char *hit = std::strstr(src, old_text)) {
        changed = true;
        bool fits = append(src, static_cast<std::size_t>(hit - src)) && append(new_text, nlen);
        src = hit + olen;
        // The remainder is measured as it stands, before its own matches are replaced. If it would
        // reach the room, it is appended unchanged and the text is cut.
        if (!fits || used + std::strlen(src) >= room) {
            append(src, std::strlen(src));
            if (used >= room) {
                // The two bytes held back take the line feed and the terminator; the size check at
                // the top keeps room - 2 from going below zero.
                std::size_t cut = char_prefix(out, room - 2);
                out[cut] = '\n';
                out[cut + 1] = '\0';
                std::memcpy(buf, out, cut + 2);
                return buf;
            }
            break;
        }
    }
    if (!changed) return buf;
    append(src, std::strlen(src));
    out[used] = '\0';
    std::memcpy(buf, out, used + 1);
    return buf;
}

int ltrim(const char *text, char *dst) {
    return ltrim(text, dst, TEXT_BUF_SIZE);
}

int ltrim(const char *text, char *dst, std::size_t size) {
    if (size == 0) return 0;
    std::size_t n = 0;
    for (const char *p = text; *p; ++p) {
        // Skipped bytes are passed over before the check for a full buffer, so trailing blanks
        // alone do not cause a cut. Writing does not overtake reading, so dst may be text itself.
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
        if (n == size - 1) {  // full: keep whole characters only
            n = char_prefix(dst, n);
            break;
        }
        dst[n++] = *p;
    }
    dst[n] = '\0';
    return 0;
}

// ---- colours and hexadecimal ------------------------------------------------------

int color_split(COLOR_PARTS *c) {
    // 0x123456 gives red 18, green 52 and blue 86.
    c->red = (c->color >> 16) & 255;
    c->green = (c->color >> 8) & 255;
    c->blue = c->color & 255;
    return 1;
}

int color_rgb(COLOR_PARTS *c) {
    // The parts are expected in 0 to 255; they are not masked, so a green of 256 would set the
    // lowest bit of red.
    unsigned v = (static_cast<unsigned>(c->red) << 16) | (static_cast<unsigned>(c->green) << 8) |
                 static_cast<unsigned>(c->blue);
    c->color = static_cast<int>(v);
    return c->color;
}

int color_rb_change(int c) {
    // 0x112233 becomes 0x332211, and a second call restores it.
    return (c & 255) << 16 | (c & 0xFF00) | ((c >> 16) & 255);
}

int hextoint(const char *text) {
    const char *p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    unsigned v = 0;  // wraps like the 32-bit value it stands for
    int d;
    while (is_hex(static_cast<unsigned char>(*p), &d)) {
        // "FFFFFFFF" ends as -1, and of more than eight digits the last eight count. The sign is
        // applied in unsigned arithmetic as well, so it cannot overflow.
        v = v * 16 + static_cast<unsigned>(d);
        ++p;
    }
    if (neg) v = 0u - v;
    return static_cast<int>(v);
}

int atoi16(const char *text) {
    // The prefix may stand anywhere and what precedes it is ignored: "-0x10" gives 16. hextoint
    // itself would stop at the x and return 0, hence the step past it.
    if (const char *x = std::strstr(text, "0x")) return hextoint(x + 2);
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int HexString(int c, char *dst) {
    static const char digits[] = "0123456789abcdef";
    unsigned v = static_cast<unsigned>(c) & 0xFFFFFFu;
    dst[0] = '0';
    dst[1] = 'x';
    // The shift runs from 20 down to 0 in steps of 4, highest digit first, so 0xA1B gives
    // "0x000a1b".
    for (int i = 0; i < 6; ++i) dst[2 + i] = digits[(v >> (20 - 4 * i)) & 15];
    dst[8] = '\0';
    return 1;
}
