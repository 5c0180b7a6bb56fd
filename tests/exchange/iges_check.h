// A small reader of IGES files, independent of the writer: it checks the
// record layout and every pointer and count between the sections.
#pragma once

#include <string>
#include <vector>

struct IgesEntity {
    int type = 0, pointer = 0, lines = 0, font = 0, level = 0, color = 0;
    std::string label;
    std::string params;  // the entity's parameter text, records joined
};

struct IgesFile {
    std::vector<std::string> s, g, d, p;
    std::vector<IgesEntity> entities;
    std::string t;
};

// Parses text; on the first fault returns false with a reason in *error.
bool iges_check(const std::string &text, IgesFile *out, std::string *error);
