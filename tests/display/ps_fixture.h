// Shared set-up of the PostScript tests: a scratch folder, files written
// through PostScript, the pieces read back, and ghostscript as the peer.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "database/atomic_file.h"
#include "database/diag.h"
#include "database/lists.h"
#include "display/postscript.h"
#include "display_fixture.h"

// One moveto/lineto pair of a file, in points.
struct PsPiece {
    double x1, y1, x2, y2;
};

// Reads line by line and pairs each lineto with the moveto before it. "10 20 moveto" followed by
// "30 40 lineto" gives {10, 20, 30, 40}. A second lineto without a new moveto is left out, because
// have is cleared once a pair is stored, and of two movetos in a row the later one counts.
inline std::vector<PsPiece> ps_pieces(const std::string &text) {
    std::vector<PsPiece> out;
    std::istringstream in(text);
    std::string line;
    double mx = 0, my = 0;
    bool have = false;
    while (std::getline(in, line)) {
        double x, y;
        char op[16];
        // Lines that do not start with two numbers and a word are skipped. The width 15 leaves
        // room for the terminating null in op.
        if (std::sscanf(line.c_str(), "%lf %lf %15s", &x, &y, op) != 3) continue;
        if (std::string(op) == "moveto") {
            mx = x;
            my = y;
            have = true;
        } else if (std::string(op) == "lineto" && have) {
            out.push_back({mx, my, x, y});
            have = false;
        }
    }
    return out;
}

inline size_t ps_count(const std::string &text, const std::string &what) {
    size_t n = 0;
    // The search resumes one character after the last hit, so overlapping hits count: "aa" occurs
    // twice in "aaa".
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a command; its exit status, with standard error into *err.
inline int run_command(const std::string &cmd, std::string *err) {
    // popen reads standard output alone, so the shell merges standard error into it and *err
    // receives both streams.
    std::string full = cmd + " 2>&1";
    FILE *p = popen(full.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::string out;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    if (err) *err = out;
    // -1 stands for a shell ended by a signal as well as for a popen that failed, so it cannot be
    // mistaken for a real exit status.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

inline std::string gs_base() {
    // With -dBATCH ghostscript exits after the last file and with -dNOPAUSE it does not wait
    // between pages; without them run_command could hang. The trailing space lets callers append
    // further options directly.
    return "gs -q -dSAFER -dBATCH -dNOPAUSE ";
}

// Adds a scratch folder and empty dimension, insert and block lists to the display set-up.
// TearDown empties the lists and removes the folder first, and leaves the display itself to the
// base class at the end.
class PsTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        char tmpl[] = "/tmp/dravik_ps_XXXXXX";
        dir_ = mkdtemp(tmpl);
        cad_list_all_free(&cad_list_info);
        dimension_list_all_free(&dimension_list_info);
        insert_list_all_free(&insert_list_info);
        block_list_all_free(&block_list_info);
        // This global outlives a test, so a value set by an earlier one must not carry over into
        // this one.
        atomic_fail_at = 0;
    }
    void TearDown() override {
        cad_list_all_free(&cad_list_info);
        dimension_list_all_free(&dimension_list_info);
        insert_list_all_free(&insert_list_info);
        block_list_all_free(&block_list_info);
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, so the base TearDown
        // still runs.
        std::filesystem::remove_all(dir_, ec);
        DisplayTest::TearDown();
    }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

    // Writes the drawing into dir/name; the text, or "" when PostScript
    // refused (with its result in *ok).
    std::string print(const std::string &name, int *ok = nullptr, std::string *said = nullptr) {
        diag_capture_begin();
        int r = PostScript(path(name).c_str());
        std::string s = diag_capture_end();
        if (ok) *ok = r;
        if (said) *said = s;
        // The file is read back after a success only, so an empty string from a refused print is
        // told apart from an empty file by *ok.
        return r ? read_file(path(name)) : std::string();
    }
    // What f writes into a stream.
    static std::string stream(const std::function<void(FILE *)> &f) {
        char *buf = nullptr;
        size_t n = 0;
        FILE *fp = open_memstream(&buf, &n);
        f(fp);
        // open_memstream brings buf and n up to date on a flush or close, so the stream must be
        // closed before they are read. The buffer then belongs to the caller, hence the free
        // below.
        fclose(fp);
        std::string s(buf, n);
        free(buf);
        return s;
    }
    // ghostscript renders the file with exit 0 and no error.
    void expect_renders(const std::string &file) {
        std::string err;
        // The nullpage device makes ghostscript run the whole program without producing an image.
        int rc = run_command(gs_base() + "-sDEVICE=nullpage '" + file + "'", &err);
        EXPECT_EQ(rc, 0) << file << "\n" << err;
        // The output is searched as well, so a reported error fails the test even when the exit
        // status is 0.
        EXPECT_EQ(err.find("Error"), std::string::npos) << file << "\n" << err;
    }
    void add_line(double sx, double sy, double ex, double ey, int style = 1, int layer = 0) {
        CAD c;
        init_cad(&c);
        c.Code = CAD_LINE;
        c.Layer = layer;
        c.Style = style;
        c.SX = sx;
        c.SY = sy;
        c.EX = ex;
        c.EY = ey;
        cad_list_add_last(&c, &cad_list_info);
    }
    // The start and end points default to 0 for codes that need no more than a centre and a
    // radius.
    void add_circle(int code, double cx, double cy, double r, double sx = 0, double sy = 0,
                    double ex = 0, double ey = 0, int style = 1) {
        CAD c;
        init_cad(&c);
        c.Code = code;
        c.Layer = 0;
        c.Style = style;
        c.CX = cx;
        c.CY = cy;
        c.R = r;
        c.SX = sx;
        c.SY = sy;
        c.EX = ex;
        c.EY = ey;
        cad_list_add_last(&c, &cad_list_info);
    }
    // A4 portrait, the paper area around the origin at 1:1, no margins.
    static void a4(int orientation, int draw_view = 0) {
        printer.Paper = 0x801;
        printer.Orientation = orientation;
        printer.Draw_View = draw_view;
        printer.scale = 1;
        printer.blank_top = printer.blank_bottom = printer.blank_left = printer.blank_right = 0;
    }
    // Page coordinates back to world units.
    static double world_x(double px) {
        // Inverse of the linear map from the world window to the viewport. With a window from 0 to
        // 210 and a viewport from 0 to 420, px = 105 gives 52.5. It reads the globals at the time
        // of the call, so it fits the mapping then in force, and the viewport must not have zero
        // width.
        return WorldWindowX1 +
               (px - ViewPortX1) * (WorldWindowX2 - WorldWindowX1) / (ViewPortX2 - ViewPortX1);
    }
    static double world_y(double py) {
        return WorldWindowY1 +
               (py - ViewPortY1) * (WorldWindowY2 - WorldWindowY1) / (ViewPortY2 - ViewPortY1);
    }

    std::string dir_;
};
