// Stroke fonts: the list of loaded glyphs, the CXF and DVF font-file readers,
// the on-demand lookup in the second font file and the "?" placeholder.
//
// A glyph is drawn in a design space 9 units high. The list is searched in
// load order, so the first glyph loaded for a character wins; a hash index
// beside the list returns what that walk returns.
//
// Font files are outside input: counts, numbers and line lengths are checked,
// and every refusal is one diagnostic naming the file and line.
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <cstdio>
#include <string>

#include "database/cad.h"  // FONT_STROKE

struct FONT {
    char CHAR[8];          // the character, 1 to 4 UTF-8 bytes and a NUL
    double height;         // 9 once loaded
    double width;          // advance width, design units
    int index;             // number of strokes
    FONT_STROKE *strokes;  // index entries (malloc), NULL when index is 0
};

struct FONT_LIST {
    FONT *data;  // owned
    FONT_LIST *next;
};

struct FONT_LIST_INFO {  // (name ours)
    FONT_LIST *head;
    FONT_LIST *tail;
};

extern FONT_LIST_INFO font_list_info;
extern FONT_LIST *p_font_list;  // the node appended last

// (name ours) Folder tried second in the search path; tests point it at a
// scratch folder.
extern const char *font_system_folder;
// (name ours) The folder searched after the system one, "./font" until
// font_local_folder_set makes it absolute (the start-up folder's "font").
extern std::string font_local_folder;
void font_local_folder_set();
// (name ours) Number of font files opened so far (a test seam).
extern int font_file_open_count;
// (name ours) Changes whenever a glyph is freed, so that copies made from
// glyphs can tell they are stale.
extern unsigned font_list_generation;

// Limits on outside input (names ours).
constexpr int FONT_GLYPH_STROKE_MAX = 10000;   // a header counting more is skipped
constexpr long FONT_FILE_STROKE_MAX = 1000000;  // a file stops loading beyond this

// Loads a whole font file (the DVF reader for a name holding "dvf"/"DVF",
// else the CXF reader for "cxf"/"CXF", else DVF). 1, or 0 when no file of
// the search path opened (then "File Not Found. [name]" and a "?" glyph).
int font_open(const char *name);
// The glyph of the UTF-8 character at c: from the list, else from font file
// f2 (read as CXF), else a placeholder. Never NULL.
FONT *font_search(const char *c, const char *f2);
// Reads the glyph of c from CXF file f and appends it; NULL when it is not
// there (or the file is missing: then a "?" placeholder is appended).
FONT *font_search_open(const char *c, const char *f);
// Appends and returns a placeholder glyph for c (" " for a blank).
FONT *not_find_font(const char *c);

// Readers: 1 at the end mark, 0 at the end of the file (or when loading
// stopped at the file's stroke limit).
int cxf_file_read(FILE *fp);
int dvf_file_read(FILE *fp);
// One glyph after its header line; the appended glyph, or NULL.
FONT *cxf_char_read(FILE *fp, const char *header);
FONT *dvf_char_read(FILE *fp, const char *header);

// Scales one stroke about (x0, y0) by k, rounded to calcu_digits. 1.
int ScalingFont(FONT_STROKE *s, double x0, double y0, double k);

// Appends a copy of the record (the strokes array is taken over); the node.
FONT_LIST *font_list_add_last(FONT *f);
// Unlinks and frees a node with its glyph; 1, or 0 when not in the list.
int font_list_free(FONT_LIST *node);
int font_list_all_free();
