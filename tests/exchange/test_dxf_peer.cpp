// The DXF files against a second reader (python3-ezdxf): every file the
// writer makes passes its audit and reads the same there; files that it
// makes in R12 and R2000 read here with its geometry.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "database/diag.h"
#include "dxf_fixture.h"
#include "exchange/dxf.h"

namespace {

// Runs a Python script as a separate process, so that the DXF code is judged by another
// implementation. With check, the script inspects a file saved here; with make, it writes a DXF
// file and a text list of what should be read from it. For that comparison the list lines and the
// drawing's objects are both turned into Entity values, which same() then pairs off. The drawing
// lists, the blocks and DxfLayerIndex are global, so they are reset before each version is read.
const char *kPython = "/usr/bin/python3";

// Runs the peer script with the arguments; its exit status, output in *out.
int peer(const std::string &args, std::string *out) {
    // Single quotes keep blanks in a path together for the shell, so no path may contain one
    // itself. The redirection puts Python's error messages into the text shown on failure.
    std::string cmd = std::string(kPython) + " '" + data_path("dxf_peer.py") + "' " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::size_t n;
    out->clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    int st = pclose(p);
    // A script killed by a signal gives -1, so 0 can only mean a normal, successful end.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class DxfPeer : public DvkTest {
  protected:
    void SetUp() override {
        DvkTest::SetUp();
        clear_drawing();
        DxfLayerIndex = 0;
    }
    void check(const char *what) {
        std::string path = dir() + "/peer.dxf", said;
        ASSERT_FALSE(saved(path).empty()) << what;
        EXPECT_EQ(peer("check '" + path + "'", &said), 0) << what << "\n" << said;
    }
};

TEST_F(DxfPeer, WrittenFilesPassTheAuditAndReadTheSame) {
    check("empty drawing");
    one_of_each();
    check("one of each");
    // A drawing read from a peer file, written again.
    clear_drawing();
    std::string made = dir() + "/made.dxf", said;
    ASSERT_EQ(peer("make R2000 '" + made + "' '" + dir() + "/expected.txt'", &said), 0) << said;
    ASSERT_NE(DxfFileOpen(made.c_str(), 0, 0), 0);
    check("peer drawing written again");
}

// Common form for both sides. The meaning of v depends on kind: a circle has its centre and
// radius, a polyline its code and flags followed by x, y pairs.
struct Entity {
    std::string kind, layer, color, style, text;
    std::vector<double> v;
};

Entity parse(const std::string &line) {
    Entity e;
    std::string body = line;
    // The text is cut off first because it may hold blanks or numbers. The line "TEXT 0 ff0000 1 5
    // 6 3 0 |A 1" gives the numbers 5, 6, 3, 0 and the text "A 1".
    std::size_t bar = line.find(" |");
    if (bar != std::string::npos) {
        e.text = line.substr(bar + 2);
        body = line.substr(0, bar);
    }
    std::istringstream in(body);
    in >> e.kind >> e.layer >> e.color >> e.style;
    double x;
    while (in >> x) e.v.push_back(x);
    return e;
}

std::string hex(int c) {
    char t[16];
    // Colours are compared as strings, so leading zeros and lower case matter: 0x0000FF is 0000ff.
    std::snprintf(t, sizeof t, "%06x", c);
    return t;
}

std::vector<Entity> drawing_entities() {
    std::vector<Entity> out;
    for (const CAD &c : cads()) {
        Entity e{"", Layer[c.Layer].name, hex(c.Color), std::to_string(c.Style), "", {}};
        switch (c.Code) {
        case CAD_POINT: e.kind = "POINT"; e.v = {c.SX, c.SY, c.EX, c.EY}; break;
        case CAD_LINE: e.kind = "LINE"; e.v = {c.SX, c.SY, c.EX, c.EY}; break;
        case CAD_ARC: e.kind = "ARC"; e.v = {c.CX, c.CY, c.R, c.SX, c.SY, c.EX, c.EY}; break;
        default: e.kind = "CIRCLE"; e.v = {c.CX, c.CY, c.R}; break;
        }
        out.push_back(e);
    }
    // Texts are held as dimensions. Their style is a fixed 1, which same() does not compare.
    for (const DIMENSION *d : dimensions())
        out.push_back({"TEXT", Layer[d->Layer].name, hex(d->Color), "1", d->Text,
                       {d->SearchPointX, d->SearchPointY, d->FontHeight, d->Angle}});
    for (const POLYLINE *p : polylines()) {
        Entity e{"POLY", Layer[p->layer].name, hex(p->color), std::to_string(p->style), "",
                 {double(p->code), double(p->flags)}};
        for (auto xy : vertices(p)) {
            e.v.push_back(xy.first);
            e.v.push_back(xy.second);
        }
        out.push_back(e);
    }
    for (const ELLIPSE &x : ellipses())
        out.push_back({"ELLIPSE", Layer[x.Layer].name, hex(x.Color), std::to_string(x.Style), "",
                       {double(x.Code), x.CX, x.CY, x.DX, x.DY, x.K, x.SA, x.EA}});
    return out;
}

bool same(const Entity &want, const Entity &got) {
    if (want.kind != got.kind || want.v.size() != got.v.size() || want.text != got.text) return false;
    // A layer of * in the list leaves out layer, colour and style; a text is compared by layer but
    // not by colour or style.
    if (want.layer != "*") {
        if (want.layer != got.layer) return false;
        if (want.kind != "TEXT" && (want.color != got.color || want.style != got.style)) return false;
    }
    // The tolerance is absolute, 0.0001 for coordinates and angles alike.
    for (std::size_t i = 0; i < want.v.size(); ++i)
        if (std::fabs(want.v[i] - got.v[i]) > 1e-4) return false;
    return true;
}

TEST_F(DxfPeer, PeerFilesReadWithTheirGeometry) {
    for (const char *version : {"R12", "R2000"}) {
        clear_drawing();
        block_list_all_free(&block_list_info);
        dravik_global_init();
        // Cleared again after the settings are reset, so that got holds the file's entities alone.
        clear_drawing();
        DxfLayerIndex = 0;
        std::string made = dir() + "/" + version + ".dxf", list = dir() + "/" + version + ".txt", said;
        ASSERT_EQ(peer(std::string("make ") + version + " '" + made + "' '" + list + "'", &said), 0) << said;
        diag_capture_begin();
        int r = DxfFileOpen(made.c_str(), 0, 0);
        std::string log = diag_capture_end();
        EXPECT_EQ(r, 15) << version << "\n" << log;
        std::vector<Entity> want;
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);) want.push_back(parse(line));
        std::vector<Entity> got = drawing_entities();
        EXPECT_EQ(got.size(), want.size()) << version;
        // The order may differ, so each expected entity takes the first free match; used keeps two
        // equal ones from sharing a single object.
        std::vector<bool> used(got.size(), false);
        for (const Entity &w : want) {
            bool found = false;
            for (std::size_t i = 0; i < got.size() && !found; ++i)
                if (!used[i] && same(w, got[i])) used[i] = found = true;
            if (!found) {
                std::string near;
                // Lists the unmatched objects of the same kind, so the message shows how close the
                // reading came.
                for (std::size_t i = 0; i < got.size(); ++i)
                    if (!used[i] && got[i].kind == w.kind) {
                        near += "\n  have " + got[i].layer + " " + got[i].color + " " + got[i].style;
                        for (double x : got[i].v) near += " " + std::to_string(x);
                    }
                ADD_FAILURE() << version << ": not read: " << w.kind << " " << w.layer << " " << w.color
                              << " " << w.style << " " << w.v.size() << " numbers" << near;
            }
        }
    }
}

}  // namespace
