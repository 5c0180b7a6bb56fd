// Character sets, file names, the home directory, character-set conversion
// and the development logs (trace file, run log, memory-debug allocator).
#pragma once

#include <cstddef>
#include <cstdio>

// ---- character set --------------------------------------------------------

// Double-byte set of file names from "LANG": 1 EUC-JP, 0 Shift JIS, -1 when
// "LANG" is unset. Any other value gives 1.
int Get_charset();

// 2 when *s is a Shift JIS lead byte (0x81-0x9F, 0xE0-0xEF), else 0.
int whatKanji_sjis(const char *s);
// 8 when s starts an EUC-JP pair (0xA1-0xFE, or 0x8E then 0xA0-0xDF), else 0.
int whatKanji_euc(const char *s);
// Bit set for the bytes at s: 1 Shift JIS half-width katakana, 2 Shift JIS
// pair, 4 EUC-JP half-width katakana pair, 8 EUC-JP pair; 16, 32, 64, 128
// for the JIS escapes ESC $ B, ESC $ @, ESC ( J, ESC ( B.
int WhatKanji(const char *s);

// Length of the UTF-8 sequence that byte c begins: 4 (0xF0-0xFF), 3, 2, 1
// (ASCII), 0 for a continuation byte.
int utf8_bite_num(int c);

// (name ours) 1 when the first len bytes of s are well-formed UTF-8.
int utf8_valid(const char *s, std::size_t len);

// (name ours) The whole characters among the first n bytes of s (s holds
// at least n bytes): n, or less when the n-th byte ends inside a character.
std::size_t char_prefix(const char *s, std::size_t n);

// (name ours) The longest prefix of s, at most max bytes, that ends at a
// character boundary: UTF-8 when s is valid UTF-8, otherwise the double-byte
// set of Get_charset (EUC-JP when "LANG" is unset).
std::size_t char_boundary(const char *s, std::size_t max);

// (name ours) Copies src into dst (size bytes), cut at a character boundary
// when it does not fit. 1 when all of it was copied, 0 when it was cut.
int text_copy(char *dst, std::size_t size, const char *src);

// (name ours) Copies a path into dst (size bytes). A path that does not fit
// is refused: dst is left as it was and the result is 0; otherwise 1.
int path_copy(char *dst, std::size_t size, const char *src);

// ---- file names -----------------------------------------------------------
// Separators are "/", ":" and "\". Double-byte characters are stepped over
// (UTF-8 when the path is valid UTF-8, else the set of Get_charset), so a
// Shift JIS trail byte 0x5C does not split a name.

// Cuts the path after its last separator, keeping the separator.
void cutFileName(char *path);
// Removes the extension (last "." of the file-name part, with the dot); a
// dot that is the first byte of the whole path is not an extension.
void cutExtName(char *path);
// The file-name part of the path (the path itself without a separator).
char *getFileName(char *path);
const char *getFileName(const char *path);
// The same, stepping with WhatKanji (the memory-debug allocator's names).
const char *GetFileName(const char *path);

// ---- user -----------------------------------------------------------------

#define HOME_BUF_SIZE 256  // (name ours) room that home_of_user assumes

// The home directory: $HOME when set and not empty, else the password
// database's entry. A directory that does not fit is refused: buf is then the
// empty text and the result 0; otherwise 1. The first form assumes
// HOME_BUF_SIZE bytes.
int home_of_user(char *buf);
int home_of_user(char *buf, std::size_t size);
// The login name of the real user, the same way.
int name_of_user(char *buf);
int name_of_user(char *buf, std::size_t size);

// ---- conversion -----------------------------------------------------------

// Converts text from the set `from` to `to` into new storage (release with
// free or g_free). An invalid input byte becomes "_". NULL when the
// conversion cannot be opened or no storage is available.
char *conv_iconv(const char *text, const char *from, const char *to);
// Further converters that take the terminating NUL with the text: the first
// returns new storage (free), the second copies into dst (size bytes) and
// returns 1, or 0 on any failure or when the result does not fit.
char *p_drv_iconv(const char *text, const char *from, const char *to);
int drv_iconv(const char *text, char *dst, std::size_t size, const char *from, const char *to);

// ---- trace file "OneShotLog" in the configuration directory -----------------

// Appends text unchanged. 1, or 0 when the file cannot be opened.
int OneShotLog(const char *text);
void DeleteOneShotLog();
// (name ours) Writes the trace file's path into buf (size bytes). 1, or 0.
int OneShotLogPath(char *buf, std::size_t size);

// ---- run log ----------------------------------------------------------------

extern FILE *stream_log;
// Opens (truncating) the run log and writes "Dravik run\n". 1, or 0.
int LogFileOpen(const char *path);
// Writes text, with a line feed added when it has none. 1.
int LogFileWrite(const char *text);
// Writes "Dravik stop\n" and closes the run log. 1.
int LogFileClose();

// ---- memory-debug allocator -------------------------------------------------

struct XMEM_NODE {
    void *block;
    int line;
    const char *file;  // name part of the caller's text
    XMEM_NODE *next;
};
extern XMEM_NODE *_top;  // newest first

#define MEMORY_DEBUG_DUMP "./MemoryDebugLog"

// "<home>/MemoryDebug" into buf (HOME_BUF_SIZE bytes). 1, or 0 with buf empty.
int MemoryDebugLogPath(char *buf);
int DeleteMemoryDebugLog();
void *_xmalloc(int size, int line, const char *file);
void _xfree(void *block, int line, const char *file);
void _xdump();
