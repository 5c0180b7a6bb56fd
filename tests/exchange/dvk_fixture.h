// Shared set-up of the native-file tests: a scratch HOME, the defaults, an
// empty journal and recorders on the hooks.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../database/scratch_home.h"
#include "database/hooks.h"
#include "database/lists.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/view.h"
#include "exchange/dvk.h"

struct BoxCall {
    std::string title, line1, line2;
};

extern std::vector<BoxCall> g_boxes;
extern std::vector<std::string> g_status;
extern std::vector<std::string> g_layer_labels;

void clear_drawing();
std::string read_text(const std::string &path);
void write_text(const std::string &path, const std::string &text);
// The drawing as the writer puts it, sections only (no file): lists,
// layers, view, saved views, attributes and print settings.
std::string drawing_text();
// The same plus what the file does not hold but a read may change.
std::string drawing_state();
// The data file of this folder.
std::string data_path(const char *name);

class DvkTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A file in the scratch folder with the given text; its path.
    std::string file(const char *name, const std::string &text);
    std::string dir() const { return home_.path(); }

    TempHome home_;
};

// CAD record helper.
CAD make_cad(int layer, int code, int style, int color, double sx, double sy, double ex,
             double ey, double cx, double cy, double r);
