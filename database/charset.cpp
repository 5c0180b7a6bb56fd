/*
 * Finds character boundaries in text of differing encodings, and on top of that splits paths,
 * shortens and converts strings and writes small logs. The path scan takes text that is
 * well-formed UTF-8 as such and otherwise follows the character set Get_charset reads from LANG,
 * so that the second byte of a double-byte character is not mistaken for a separator or a dot. The
 * run log is shared through stream_log between LogFileOpen and LogFileClose. The debug allocator
 * keeps its live blocks on the list _top, which _xmalloc extends and _xfree and _xdump shorten.
 */
#include "database/charset.h"

#include <iconv.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "database/config.h"
#include "database/diag.h"

namespace {

// Plain char may be signed; without the cast 0x81 would compare as -127 and miss every range test.
inline unsigned char ub(const char *s, std::size_t i = 0) {
    return static_cast<unsigned char>(s[i]);
}

// How a path or text is walked character by character.
enum class Walk { single, utf8, sjis, euc };

// Well-formed UTF-8; with tail_ok a sequence cut short by the end counts.
bool utf8_check(const char *s, std::size_t len, bool tail_ok) {
    std::size_t i = 0;
    while (i < len) {
        unsigned char c = ub(s, i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;
        unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            // The narrowed second byte refuses overlong forms after E0 and surrogates after ED.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            // Likewise refuses overlong forms after F0 and values above U+10FFFF after F4.
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The bytes that are present get checked before the missing ones matter: E3 81 at the end
        // has 2 of 3 bytes and passes only with tail_ok, while E3 41 fails either way.
        std::size_t have = len - i < n ? len - i : n;
        if (have > 1) {
            unsigned char c1 = ub(s, i + 1);
            if (c1 < lo || c1 > hi) return false;
        }
        for (std::size_t k = 2; k < have; ++k)
            if ((ub(s, i + k) & 0xC0) != 0x80) return false;
        if (have < n) return tail_ok;
        i += n;
    }
    return true;
}

// The walk of a text; len 0 skips the UTF-8 test.
Walk walk_for(const char *s, std::size_t len) {
    // Plain ASCII passes this test too, so LANG matters only for text that is not UTF-8.
    if (len > 0 && utf8_check(s, len, false)) return Walk::utf8;
    switch (Get_charset()) {
        case 0:
            return Walk::sjis;
        case 1:
            return Walk::euc;
        default:
            return Walk::single;
    }
}

// Bytes of the character at s in the walk of the file-name helpers (the
// double-byte testers of the character set, UTF-8 sequence lengths); 0 when
// a lead byte stands directly before the terminating NUL.
std::size_t name_step(const char *s, Walk w) {
    switch (w) {
        case Walk::utf8: {
            int n = utf8_bite_num(ub(s));
            return n > 0 ? static_cast<std::size_t>(n) : 1;
        }
        case Walk::sjis:
            // A step of 2 over a lead byte at the very end would jump past the NUL, hence the 0
            // that makes the callers stop.
            if (whatKanji_sjis(s) & 2) return s[1] ? 2 : 0;
            return 1;
        case Walk::euc:
            if (whatKanji_euc(s) & 8) return s[1] ? 2 : 0;
            return 1;
        default:
            return 1;
    }
}

inline bool is_separator(char c) {
    return c == '/' || c == ':' || c == '\\';
}

// Start of the file-name part and the last "." in it (NULL when none).
void scan_path(const char *path, const char **name, const char **dot) {
    Walk w = walk_for(path, std::strlen(path));
    const char *p = path;
    *name = path;
    while (*p) {
        std::size_t n = name_step(p, w);
        if (n == 0) break;
        // Only single-byte characters count: in Shift_JIS the second byte of a character can be
        // 0x5C, the backslash.
        if (n == 1 && is_separator(*p)) *name = p + 1;
        p += n;
    }
    *dot = nullptr;
    // The search for the dot starts at the name, so dots in folder names do not count:
    // /a.b/c.tar.gz gives the name c.tar.gz and the dot before gz.
    p = *name;
    while (*p) {
        std::size_t n = name_step(p, w);
        if (n == 0) break;
        if (n == 1 && *p == '.') *dot = p;
        p += n;
    }
}

// Width of the character at s[i] in a double-byte text.
std::size_t dbcs_width(const char *s, std::size_t i, Walk w) {
    unsigned char c = ub(s, i);
    // Lead bytes up to FC count here, while whatKanji_sjis stops at EF.
    if (w == Walk::sjis) return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    if (c == 0x8F) return 3;
    return (c == 0x8E || (c >= 0xA1 && c <= 0xFE)) ? 2 : 1;
}

// The field (pw_dir, pw_name) of the user's password database entry into
// buf: 1, or 0 with buf emptied when there is none or it does not fit.
int passwd_field(char *passwd::*field, char *buf, std::size_t size) {
    struct passwd pw, *res = nullptr;
    char tmp[4096];
    // The entry's strings lie in tmp, so the field has to be copied out before returning. The size
    // must be at least 1 for the failure path, which the callers check.
    if (getpwuid_r(getuid(), &pw, tmp, sizeof tmp, &res) == 0 && res && res->*field &&
        path_copy(buf, size, res->*field))
        return 1;
    buf[0] = '\0';
    return 0;
}

int lookup_home(char *buf, std::size_t size) {
    if (size == 0) return 0;
    const char *h = std::getenv("HOME");
    // A HOME that is set but too long is a failure; only an unset or empty one leads on to the
    // password database.
    if (h && *h) {
        if (path_copy(buf, size, h)) return 1;
        buf[0] = '\0';
        return 0;
    }
    return passwd_field(&passwd::pw_dir, buf, size);
}

// Grows a conversion buffer to twice its room, keeping the write position.
bool grow(char **buf, std::size_t *room, char **out, std::size_t *outleft) {
    // Kept as an offset because realloc may move the block: 8 bytes used of 10 become 8 of 20,
    // with 12 left. On failure the old block stays valid and remains the caller's to free.
    std::size_t used = static_cast<std::size_t>(*out - *buf);
    std::size_t nroom = *room * 2;
    char *nb = static_cast<char *>(std::realloc(*buf, nroom));
    if (!nb) return false;
    *buf = nb;
    *room = nroom;
    *out = nb + used;
    *outleft = nroom - used;
    return true;
}

void append_file(const char *path, const char *text) {
    FILE *fp = std::fopen(path, "a");
    if (!fp) return;
    std::fputs(text, fp);
    std::fclose(fp);
}

}  // namespace

// ---- character set ----------------------------------------------------------

int Get_charset() {
    const char *lang = std::getenv("LANG");
    if (!lang) return -1;
    // Any other LANG value, en_US.UTF-8 for example, also ends at 1; only a missing LANG gives -1.
    // The variable is read anew on each call.
    if (std::strstr(lang, "euc") || std::strstr(lang, "EUC") || std::strstr(lang, "ujis")) return 1;
    if (std::strstr(lang, "SJIS") || std::strstr(lang, "sjis") || std::strstr(lang, "shift_jis"))
        return 0;
    return 1;
}

int whatKanji_sjis(const char *s) {
    unsigned char c = ub(s);
    return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF)) ? 2 : 0;
}

int whatKanji_euc(const char *s) {
    unsigned char c = ub(s);
    if (c >= 0xA1 && c <= 0xFE) return 8;
    // The second byte is read only after 8E, so the read goes no further than the terminating NUL.
    if (c == 0x8E && ub(s, 1) >= 0xA0 && ub(s, 1) <= 0xDF) return 8;
    return 0;
}

// Returns a set of bits, since one pair of bytes can fit several encodings: E0 A1 gives 2 | 8 =
// 10, B1 B1 gives 1 | 8 = 9. Escape sequences give a single value from 16 up.
int WhatKanji(const char *s) {
    unsigned char c = ub(s);
    if (c == 0x1B) {
        unsigned char c1 = ub(s, 1);
        // This test also stops a text that ends after the escape byte from being read beyond its
        // NUL.
        if (c1 != 0x24 && c1 != 0x28) return 0;
        unsigned char c2 = ub(s, 2);
        if (c1 == 0x24 && c2 == 0x42) return 16;
        if (c1 == 0x24 && c2 == 0x40) return 32;
        if (c1 == 0x28 && c2 == 0x4A) return 64;
        if (c1 == 0x28 && c2 == 0x42) return 128;
        return 0;
    }
    if (c == 0) return 0;
    unsigned char d = ub(s, 1);
    int r = 0;
    if (c >= 0xA0 && c <= 0xDF) r |= 1;
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && d >= 0x40 && d <= 0xFC &&
        d != 0x7F)
        r |= 2;
    if (c == 0x8E && d >= 0xA0 && d <= 0xDF) r |= 4;
    if (c > 0xA0 && d > 0xA0 && c != 0xFF) r |= 8;
    return r;
}

int utf8_bite_num(int c) {
    // Lets a sign-extended char through: -29 becomes E3 and gives 3. Continuation bytes 80 to BF
    // give 0.
    c &= 0xFF;
    if ((c & 0xF0) == 0xF0) return 4;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xE0) == 0xC0) return 2;
    if (c < 0x80) return 1;
    return 0;
}

int utf8_valid(const char *s, std::size_t len) {
    return utf8_check(s, len, false);
}

std::size_t char_prefix(const char *s, std::size_t n) {
    // The limit may have cut the last character, so an incomplete tail must not disqualify the
    // text as UTF-8. The 0 makes walk_for go by LANG alone.
    Walk w = utf8_check(s, n, true) ? Walk::utf8 : walk_for(s, 0);
    if (w == Walk::utf8) {
        // Steps back over continuation bytes to the last lead byte and drops that character if it
        // does not fit. For "a" followed by E3 81 82, n = 3 finds the lead at 1, needs 4 bytes and
        // returns 1; n = 4 returns 4.
        std::size_t j = n;
        while (j > 0 && n - j < 4 && (ub(s, j - 1) & 0xC0) == 0x80) --j;
        if (j == 0) return n;  // only continuation bytes: nothing to keep whole
        std::size_t lead = j - 1;
        int len = utf8_bite_num(ub(s, lead));
        if (len > 1 && lead + static_cast<std::size_t>(len) > n) return lead;
        return n;
    }
    if (w == Walk::single) w = Walk::euc;  // EUC-JP is the default set
    // Double-byte text has to be walked from the start, because seen from the end a second byte
    // can look like a lead byte.
    std::size_t i = 0;
    while (i < n) {
        std::size_t k = dbcs_width(s, i, w);
        if (i + k > n) break;
        i += k;
    }
    return i;
}

std::size_t char_boundary(const char *s, std::size_t max) {
    std::size_t len = std::strlen(s);
    if (len <= max) return len;
    return char_prefix(s, max);
}

int text_copy(char *dst, std::size_t size, const char *src) {
    // With no room even for the NUL, dst is not touched.
    if (size == 0) return 0;
    std::size_t len = std::strlen(src);
    if (len < size) {
        // memmove allows src and dst to overlap; the extra byte is the NUL.
        std::memmove(dst, src, len + 1);
        return 1;
    }
    // Keeps one byte for the NUL: three 3-byte characters into size 8 leave 7 bytes, so two
    // characters (6 bytes) are copied and 0 reports the cut.
    std::size_t cut = char_boundary(src, size - 1);
    std::memmove(dst, src, cut);
    dst[cut] = '\0';
    return 0;
}

int path_copy(char *dst, std::size_t size, const char *src) {
    std::size_t len = std::strlen(src);
    // All or nothing, unlike text_copy: a shortened path would name another file. dst is left as
    // it was.
    if (len >= size) return 0;
    std::memmove(dst, src, len + 1);
    return 1;
}

// ---- file names ---------------------------------------------------------------

void cutFileName(char *path) {
    const char *name, *dot;
    scan_path(path, &name, &dot);
    // The separator stays: /a/b.txt becomes /a/. A path without a separator is left unchanged.
    if (name != path) path[name - path] = '\0';
}

void cutExtName(char *path) {
    const char *name, *dot;
    scan_path(path, &name, &dot);
    // A path that begins with its only dot, such as .rc, is kept whole.
    if (dot && dot != path) path[dot - path] = '\0';
}

char *getFileName(char *path) {
    const char *name, *dot;
    scan_path(path, &name, &dot);
    // Goes through the offset to return a writable pointer without casting const away.
    return path + (name - path);
}

const char *getFileName(const char *path) {
    const char *name, *dot;
    scan_path(path, &name, &dot);
    return name;
}

const char *GetFileName(const char *path) {
    if (!path) return "";
    std::size_t len = std::strlen(path);
    bool utf8 = utf8_valid(path, len);
    // WhatKanji returns several bits at once, so only those of the current set are looked at. An
    // unset LANG counts as EUC here, whereas walk_for then goes byte by byte.
    int flags = Get_charset() == 0 ? 2 : 4 | 8;
    const char *name = path;
    const char *p = path;
    while (*p) {
        std::size_t n = 1;
        if (utf8) {
            int u = utf8_bite_num(ub(p));
            n = u > 0 ? static_cast<std::size_t>(u) : 1;
        } else if (WhatKanji(p) & flags) {
            if (!p[1]) break;
            n = 2;
        }
        if (n == 1 && is_separator(*p)) name = p + 1;
        p += n;
    }
    return name;
}

// ---- user -------------------------------------------------------------------

int home_of_user(char *buf) {
    // No size is passed, so buf must hold at least HOME_BUF_SIZE bytes.
    return lookup_home(buf, HOME_BUF_SIZE);
}

int home_of_user(char *buf, std::size_t size) {
    return lookup_home(buf, size);
}

int name_of_user(char *buf) {
    return name_of_user(buf, HOME_BUF_SIZE);
}

int name_of_user(char *buf, std::size_t size) {
    // passwd_field writes an empty string on failure and needs a byte for it.
    if (size == 0) return 0;
    return passwd_field(&passwd::pw_name, buf, size);
}

// ---- conversion -------------------------------------------------------------

char *conv_iconv(const char *text, const char *from, const char *to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    std::size_t len = std::strlen(text);
    // Only a first guess, 12 bytes for a text of 5; grow doubles it whenever iconv runs out of
    // room.
    std::size_t room = 2 * len + 2;
    char *buf = static_cast<char *>(std::malloc(room));
    if (!buf) {
        diag_printf("conv_iconv() : error in malloc\n");
        iconv_close(cd);
        return nullptr;
    }
    char *in = const_cast<char *>(text);
    std::size_t inleft = len;
    char *out = buf;
    std::size_t outleft = room;
    bool nomem = false;
    while (inleft > 0) {
        // Success means that all input was consumed. After an error, in and out stand where iconv
        // stopped, so the next round goes on from there without converting anything twice.
        if (iconv(cd, &in, &inleft, &out, &outleft) != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ) {
            // Skips one byte that cannot be converted and puts an underscore in its place, so a
            // bad character does not lose the rest of the text.
            ++in;
            --inleft;
            if (outleft == 0 && !grow(&buf, &room, &out, &outleft)) {
                nomem = true;
                break;
            }
            *out++ = '_';
            --outleft;
        } else if (errno == EINVAL) {
            // The text ends inside a character; what was converted before it is kept.
            break;
        } else if (errno == E2BIG) {
            if (!grow(&buf, &room, &out, &outleft)) {
                nomem = true;
                break;
            }
        } else {
            diag_printf("conv_iconv(): %s\n", std::strerror(errno));
            break;
        }
    }
    while (!nomem) {
        // A null input makes iconv write the sequence that returns to the initial state, which
        // encodings with shift states such as ISO-2022-JP need at the end.
        if (iconv(cd, nullptr, nullptr, &out, &outleft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            if (!grow(&buf, &room, &out, &outleft)) nomem = true;
        } else {
            diag_printf("conv_iconv(): %s\n", std::strerror(errno));
            break;
        }
    }
    iconv_close(cd);
    if (nomem) {
        std::free(buf);
        diag_printf("conv_iconv() : error in malloc\n");
        return nullptr;
    }
    std::size_t used = static_cast<std::size_t>(out - buf);
    // Mostly shrinks the block, but grows it by one when the output filled it: 12 used of 12 needs
    // 13 for the NUL.
    char *res = static_cast<char *>(std::realloc(buf, used + 1));
    if (!res) {
        if (used + 1 > room) {  // no room for the NUL
            std::free(buf);
            diag_printf("conv_iconv() : error in malloc\n");
            return nullptr;
        }
        res = buf;  // shrinking failed; keep the larger block
    }
    res[used] = '\0';
    return res;
}

char *p_drv_iconv(const char *text, const char *from, const char *to) {
    std::size_t len = std::strlen(text);
    std::size_t room = 4 * len + 1;
    char *buf = static_cast<char *>(std::malloc(room));
    if (!buf) {
        diag_printf("error in malloc\n");
        return nullptr;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        diag_printf("error in iconv_open\n");
        if (errno == EINVAL)
            diag_printf("p_drv_iconv : conversion from %s to %s is not supported\n", from, to);
        else
            diag_printf("p_drv_iconv : %s\n", std::strerror(errno));
        std::free(buf);
        return nullptr;
    }
    char *in = const_cast<char *>(text);
    // The NUL is converted along with the text, so the result needs no terminator of its own.
    std::size_t inleft = len + 1;
    char *out = buf;
    std::size_t outleft = room;
    // Any error discards the whole result, where conv_iconv would replace the bad byte or enlarge
    // the buffer.
    if (iconv(cd, &in, &inleft, &out, &outleft) == static_cast<std::size_t>(-1)) {
        const char *why = std::strerror(errno);
        if (errno == E2BIG)
            why = "output room exhausted";
        else if (errno == EBADF)
            why = "bad conversion descriptor";
        else if (errno == EINVAL)
            why = "incomplete character at the end of the text";
        else if (errno == EILSEQ)
            why = "invalid character in the text";
        diag_printf("p_drv_iconv : %s\n", why);
        iconv_close(cd);
        std::free(buf);
        return nullptr;
    }
    iconv_close(cd);
    return buf;
}

int drv_iconv(const char *text, char *dst, std::size_t size, const char *from, const char *to) {
    char *r = p_drv_iconv(text, from, to);
    if (!r) return 0;
    int ok = path_copy(dst, size, r);
    if (!ok) diag_printf("drv_iconv : the result does not fit\n");
    std::free(r);
    return ok;
}

// ---- trace file -------------------------------------------------------------

int OneShotLogPath(char *buf, std::size_t size) {
    char dir[CONFIG_PATH_SIZE];
    if (!GetConfigPath(dir)) return 0;
    // The 16 extra bytes hold the 12 characters appended below and the NUL.
    char path[CONFIG_PATH_SIZE + 16];
    int n = std::snprintf(path, sizeof path, "%s//OneShotLog", dir);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return 0;
    return path_copy(buf, size, path);
}

int OneShotLog(const char *text) {
    char path[CONFIG_PATH_SIZE + 16];
    if (!OneShotLogPath(path, sizeof path)) return 0;
    // Opened and closed for each text, so nothing waits in a stream buffer if the program stops
    // right after.
    FILE *fp = std::fopen(path, "a");
    if (!fp) return 0;
    std::fputs(text, fp);
    std::fclose(fp);
    return 1;
}

void DeleteOneShotLog() {
    char path[CONFIG_PATH_SIZE + 16];
    if (OneShotLogPath(path, sizeof path)) std::remove(path);
}

// ---- run log ------------------------------------------------------------------

FILE *stream_log = nullptr;

int LogFileOpen(const char *path) {
    // A log still open gets its closing line first; the new one then starts empty because of "w".
    if (stream_log) LogFileClose();
    stream_log = std::fopen(path, "w");
    if (!stream_log) return 0;
    std::fputs("Dravik run\n", stream_log);
    return 1;
}

int LogFileWrite(const char *text) {
    // Having no log open counts as success, so callers need not ask first.
    if (!stream_log) return 1;
    std::size_t len = std::strlen(text);
    std::fputs(text, stream_log);
    // Adds a line end only where it is missing; the test for length 0 comes first because text[len
    // - 1] would lie before the text.
    if (len == 0 || text[len - 1] != '\n') std::fputc('\n', stream_log);
    return 1;
}

int LogFileClose() {
    if (!stream_log) return 1;
    std::fputs("Dravik stop\n", stream_log);
    std::fclose(stream_log);
    // Turns later writes and a second close into calls that do nothing.
    stream_log = nullptr;
    return 1;
}

// ---- memory-debug allocator -------------------------------------------------

XMEM_NODE *_top = nullptr;

int MemoryDebugLogPath(char *buf) {
    char home[HOME_BUF_SIZE];
    // The length snprintf reports is that of the full path, so a value of HOME_BUF_SIZE or more
    // means it was cut; buf is then emptied.
    if (!home_of_user(home) ||
        std::snprintf(buf, HOME_BUF_SIZE, "%s/MemoryDebug", home) >= HOME_BUF_SIZE) {
        buf[0] = '\0';
        return 0;
    }
    return 1;
}

int DeleteMemoryDebugLog() {
    char path[HOME_BUF_SIZE];
    if (MemoryDebugLogPath(path)) std::remove(path);
    return 1;
}

void *_xmalloc(int size, int line, const char *file) {
    // A negative size would turn into a huge one in the cast below. Size 0 still gets one byte, so
    // that null always means failure.
    if (size < 0) return nullptr;
    void *block = std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
    XMEM_NODE *node = static_cast<XMEM_NODE *>(std::malloc(sizeof(XMEM_NODE)));
    if (!block || !node) {
        // free accepts null, so this one branch serves whichever of the two allocations failed.
        std::free(block);
        std::free(node);
        return nullptr;
    }
    node->block = block;
    node->line = line;
    // Points into the caller's string, which must outlive the node, as a __FILE__ literal does.
    node->file = GetFileName(file);
    node->next = _top;
    _top = node;
    return block;
}

void _xfree(void *block, int line, const char *file) {
    // pp is the link that leads to the node, so the first node is unlinked like any other. New
    // blocks are put in front and are found soonest.
    for (XMEM_NODE **pp = &_top; *pp; pp = &(*pp)->next) {
        if ((*pp)->block == block) {
            XMEM_NODE *node = *pp;
            *pp = node->next;
            std::free(node);
            std::free(block);
            return;
        }
    }
    // A block that is not on the list, null included, is reported but not freed.
    char msg[HOME_BUF_SIZE + 64];
    std::snprintf(msg, sizeof msg, "%s(%d) : XFREE : illegal pointer(0x%lx)\n", GetFileName(file),
                  line, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(block)));
    char path[HOME_BUF_SIZE];
    if (MemoryDebugLogPath(path)) append_file(path, msg);
    diag_printf("%s", msg);
}

void _xdump() {
    FILE *fp = std::fopen(MEMORY_DEBUG_DUMP, "a");
    if (!fp) {
        diag_printf("XDUMP : Not Open MemoryDebugLog [%s]\n", MEMORY_DEBUG_DUMP);
        return;
    }
    diag_printf("XDUMP : Save [%s]\n", MEMORY_DEBUG_DUMP);
    auto say = [fp](const char *text) {
        std::fputs(text, fp);
        diag_printf("%s", text);
    };
    if (_top) {
        say("XDUMP : memory leaks detected [start]\n");
        int count = 0;
        // Empties the list as it reports. Only the nodes are freed, not the blocks, so a later
        // _xfree of such a block reports an illegal pointer.
        while (_top) {
            XMEM_NODE *node = _top;
            char msg[HOME_BUF_SIZE + 96];
            std::snprintf(msg, sizeof msg, "%s(%d) : memory leak(0x%lx) : memory leaks [%d]\n",
                          node->file, node->line,
                          static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(node->block)),
                          ++count);
            say(msg);
            _top = node->next;
            std::free(node);
        }
        say("XDUMP : memory leaks detected [end]\n");
    } else {
        say("XDUMP : all memory blocks deallcated\n");
    }
    std::fclose(fp);
}
