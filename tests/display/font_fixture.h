// Scratch folder for font files, the font list emptied around each test and
// helpers to read what was loaded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/diag.h"
#include "database/settings.h"
#include "display/font.h"

#ifndef DRAVIK_SOURCE_DIR
#define DRAVIK_SOURCE_DIR "."
#endif

// Keeps the font tests apart from any fonts installed on the machine and from each other. Before a
// test, FontTest makes a scratch folder, empties the global font list and points both the system
// folder and the second font file at places that do not exist, so a lookup finds what the test
// itself wrote. Tests create files with write(), load them through the font code and read the
// global list back with glyphs(), names() and find(). TearDown restores the saved folder pointer
// and working directory before it deletes the scratch folder.
inline std::string shipped_font() {
    return std::string(DRAVIK_SOURCE_DIR) + "/data/font/normal.cxf";
}

class FontTest : public ::testing::Test {
  protected:
    std::string dir;
    std::string old_cwd;
    const char *old_folder = nullptr;

    void SetUp() override {
        char tmpl[] = "/tmp/dravik_font_XXXXXX";
        // mkdtemp writes the final name over the X characters, which is why tmpl is a writable
        // array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        char buf[4096];
        old_cwd = getcwd(buf, sizeof buf) ? buf : ".";
        old_folder = font_system_folder;
        font_system_folder = "/nonexistent/dravik/font";
        font_list_all_free();
        dravik_global_init();
        std::snprintf(dravik_dimension.font_file2, sizeof dravik_dimension.font_file2, "%s",
                      (dir + "/missing.cxf").c_str());
    }
    void TearDown() override {
        font_list_all_free();
        // A test may have aimed this pointer at a string of its own that is gone by now.
        font_system_folder = old_folder;
        // A test may have made the scratch folder the working directory, so step out of it before
        // removing it.
        if (chdir(old_cwd.c_str()) != 0) ADD_FAILURE() << "chdir back";
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
    }
    std::string write(const std::string &name, const std::string &text) {
        std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  public:
    static std::vector<FONT *> glyphs() {
        std::vector<FONT *> v;
        for (FONT_LIST *p = font_list_info.head; p; p = p->next) v.push_back(p->data);
        return v;
    }
    static std::string names() {
        std::string s;
        // Joined in list order, duplicates included: glyphs A, B and A give "A|B|A".
        for (FONT *f : glyphs()) s += std::string(s.empty() ? "" : "|") + f->CHAR;
        return s;
    }
    static FONT *find(const char *name) {
        // With two glyphs of one name the earlier in the list is returned, and nullptr when there
        // is none.
        for (FONT *f : glyphs())
            if (std::string(f->CHAR) == name) return f;
        return nullptr;
    }
};
