// PostScript and EPS output: golden files, headers, the printed world, the
// pieces of every kind, omissions, failures, bad input, and ghostscript.
#include <clocale>
#include <cstring>
#include <random>

#include "database/atomic_file.h"
#include "display/dimension_draw.h"
#include "display/font.h"
#include "display/vector_text.h"
#include "geometry/dimension.h"
#include "geometry/ellipse.h"
#include "ps_fixture.h"

namespace {

// Adds nothing to PsTest. Tests that need the viewport and world window without printing a file
// use PiecesTest instead.
class PostScriptTest : public PsTest {};

const char *const kLinePortrait =
    "%!PS-Adobe-3.0\n"
    "%%Orientation: Portrait\n"
    "%%Pages: 1\n"
    "2 dict dup /PageSize [595 842] put dup /ImagingBBox [0 0 595 842] put setpagedevice\n"
    "newpath\n"
    "closepath\nstroke\nnewpath\n0.500000 setlinewidth\n"
    "297.500315 421.000157 moveto\n325.846772 477.693071 lineto\n"
    "stroke\nshowpage\n";

// The sheet stays 595 by 842 and the drawing is turned onto it. Translate and rotate together send
// page point (x, y) to (595 - y, x), so the line's start at (421.0, 297.5) still falls on the
// middle of the sheet.
const char *const kLineLandscape =
    "%!PS-Adobe-3.0\n"
    "%%Orientation: Landscape\n"
    "%%Pages: 1\n"
    "2 dict dup /PageSize [595 842] put dup /ImagingBBox [0 0 595 842] put setpagedevice\n"
    "595 0 translate\n"
    "90 rotate\n"
    "newpath\n"
    "closepath\nstroke\nnewpath\n0.500000 setlinewidth\n"
    "421.000157 297.500315 moveto\n449.346614 354.193228 lineto\n"
    "stroke\nshowpage\n";

// The same coordinates as the portrait page, but with a bounding box in place of setpagedevice and
// without showpage, since an EPS file is placed inside another page.
const char *const kLineEps =
    "%!PS-Adobe-2.0 EPSF-1.2\n"
    "%%Title: drawing\n"
    "%%Creator: Dravik 0.9.6\n"
    "%%Pages: 1\n"
    "%%BoundingBox: 0 0 595 842\n"
    "%%EndComments\n"
    "%%EndProlog\n"
    "newpath\n"
    "closepath\nstroke\nnewpath\n0.500000 setlinewidth\n"
    "297.500315 421.000157 moveto\n325.846772 477.693071 lineto\n"
    "stroke\n";

// The German locale has a decimal comma. Numbers formatted through the current locale would come
// out as 297,500315, which PostScript cannot read as one number, so the text has to be byte for
// byte the same in both.
TEST_F(PostScriptTest, GoldenFilesInAnyLocale) {
    add_line(0, 0, 10, 20);
    struct Case {
        int orientation;
        const char *name;
        const char *golden;
    } cases[] = {
        {1, "line.ps", kLinePortrait},
        {0, "line_landscape.ps", kLineLandscape},
        {1, "line.eps", kLineEps},
    };
    for (const char *loc : {"C", "de_DE.UTF-8"}) {
        // A missing locale counts as a failure and not as a skip; otherwise the comma case could
        // go untested without notice.
        if (std::setlocale(LC_ALL, loc) == nullptr) {
            ADD_FAILURE() << "locale " << loc << " is not installed";
            continue;
        }
        for (const Case &c : cases) {
            a4(c.orientation);
            int ok = 0;
            std::string said;
            std::string text = print(c.name, &ok, &said);
            EXPECT_EQ(ok, 1) << c.name;
            EXPECT_EQ(text, c.golden) << c.name << " in " << loc;
            EXPECT_EQ(said, "The file saved. [" + path(c.name) + "]\n");
            expect_renders(path(c.name));
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST_F(PostScriptTest, HeaderTable) {
    struct Paper {
        int code;
        int w, h;  // points of the portrait sheet, truncated
        bool turns;
    } papers[] = {
        {0x401, 842, 1191, true},  {0x801, 595, 842, true},
        {0x802, 729, 1032, true},  {0x1001, 420, 595, true},
        {0x1002, 515, 729, true},  {4, 283, 425, false},  // user size 100 by 150 mm at 10, 20 mm
        {0x7777, 841, 595, false},                        // unknown: 297 by 210 mm
    };
    printer.paper_right = 100;
    printer.paper_top = 150;
    printer.paper_left = 10;
    printer.paper_bottom = 20;
    add_line(-1, -1, 1, 1);
    for (const Paper &pp : papers) {
        for (int orientation : {1, 0}) {
            for (int kind : {1, 0}) {
                printer.Paper = pp.code;
                printer.Orientation = orientation;
                printer.Draw_View = 0;
                printer.scale = 1;
                int w = pp.w, h = pp.h;
                // Landscape swaps the sides of the known papers. The user size and the fallback
                // for an unknown code keep theirs, so 283 by 425 remains the page in both
                // orientations.
                if (orientation == 0 && pp.turns) std::swap(w, h);
                std::string name = "p" + std::to_string(pp.code) + "_" +
                                   std::to_string(orientation) + (kind ? ".ps" : ".eps");
                std::string text = print(name);
                SCOPED_TRACE(name);
                std::string ints;
                if (kind == 1) {
                    // Searching backwards from position 0 can match at the start alone, so this is
                    // a test for a prefix.
                    ASSERT_EQ(text.rfind("%!PS-Adobe-3.0\n", 0), 0u);
                    EXPECT_EQ(text.substr(text.size() - 16), "stroke\nshowpage\n");
                    std::string o = orientation ? "Portrait" : "Landscape";
                    EXPECT_NE(text.find("\n%%Orientation: " + o + "\n%%Pages: 1\n2 dict dup "),
                              std::string::npos);
                    // The sheet as it lies: portrait sizes either way.
                    int sw = orientation ? w : h, sh = orientation ? h : w;
                    // For A4 landscape w and h are 842 and 595 by now and swap back to a 595 by
                    // 842 sheet. The user page of 283 by 425 is not swapped above, so turning it
                    // needs a sheet of 425 by 283.
                    EXPECT_NE(text.find("/PageSize [" + std::to_string(sw) + " " +
                                        std::to_string(sh) + "]"),
                              std::string::npos);
                    EXPECT_EQ(text.find("translate") != std::string::npos, orientation == 0);
                    if (orientation == 0) {
                        // The shift is the sheet's width: the quarter turn moves the page to
                        // negative x, and the translation brings it back. It must come before the
                        // rotation, as it is measured along the sheet's own axes.
                        EXPECT_NE(text.find("setpagedevice\n" + std::to_string(sw) +
                                            " 0 translate\n90 rotate\nnewpath\n"),
                                  std::string::npos);
                    }
                } else {
                    ASSERT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-1.2\n%%Title: drawing\n"
                                         "%%Creator: Dravik 0.9.6\n%%Pages: 1\n",
                                         0),
                              0u);
                    // The lower corner of the user paper's box comes from paper_left and
                    // paper_bottom: 10 mm is 28.3 points and 20 mm is 56.7, both truncated. The
                    // EPS page is not rotated, so w and h are used as they are.
                    std::string box = pp.code == 4 ? "28 56 " : "0 0 ";
                    EXPECT_NE(text.find("%%BoundingBox: " + box + std::to_string(w) + " " +
                                        std::to_string(h) +
                                        "\n%%EndComments\n%%EndProlog\n"
                                        "newpath\n"),
                              std::string::npos);
                    EXPECT_EQ(text.find("showpage"), std::string::npos);
                    EXPECT_EQ(text.substr(text.size() - 7), "stroke\n");
                }
                expect_renders(path(name));
            }
        }
    }
}

// The margins shrink three things together: the box in the header, the viewport in points and the
// world window. At scale 1 the last two must have the same size in different units, or the print
// would no longer be true to scale.
TEST_F(PostScriptTest, MarginsAndImageBox) {
    a4(1);
    printer.blank_left = 10;
    printer.blank_right = 20;
    printer.blank_bottom = 30;
    printer.blank_top = 40;
    add_line(0, 0, 1, 1);
    std::string text = print("margins.ps");
    // 10 mm = 28.3 pt, 209.903 - 20 = 538.3, 30 = 85.03, 297.039 - 40 = 728.6
    EXPECT_NE(text.find("/ImagingBBox [28 85 538 728]"), std::string::npos);
    EXPECT_DOUBLE_EQ(ViewPortX1, 10 * 2.834645669291339);
    EXPECT_DOUBLE_EQ(WorldWindowX2 - WorldWindowX1,
                     (ViewPortX2 - ViewPortX1) * 0.35277777777777775);
    // Bottom and top margins of 30 and 40 mm leave 227.039 mm of the page height.
    EXPECT_NEAR(WorldWindowY2 - WorldWindowY1, 297.039 - 70, 1e-9);
    // Landscape: the page rectangle turned onto the portrait sheet.
    a4(0);
    printer.blank_left = 10;
    printer.blank_right = 20;
    printer.blank_bottom = 30;
    printer.blank_top = 40;
    // The turn sends (x, y) to (595 - y, x). The page's y range 85.04 to 481.6 becomes sheet x
    // from 113.4 to 509.96, and its x range 28.3 to 785.2 becomes sheet y, which gives 113 28 509
    // 785 after truncation.
    text = print("margins_l.ps");
    // x1 28.3, x2 (297.039 - 20) 785.2, y1 85.04, y2 (209.903 - 40) 481.6
    EXPECT_NE(text.find("/ImagingBBox [113 28 509 785]"), std::string::npos);
    expect_renders(path("margins_l.ps"));
}

TEST_F(PostScriptTest, PrintedWorld) {
    // Draw_View 1, a screen three times wider than high on A4 portrait: the
    // width is kept, the height grows to the page ratio.
    a4(1, 1);
    // At Mag 2 a length of 300 shows 150 world units across and a third of that, 50, upwards.
    // Around MagX 10 this gives x from -65 to 85; the height becomes 150 / 0.7067, about 212,
    // still centred on MagY.
    dravik_system.ScreenLength = 300;
    dravik_system.AreaRatio = 1.0 / 3;
    Mag = 2;
    MagX = 10;
    MagY = -5;
    print("view.ps");
    EXPECT_DOUBLE_EQ(WorldWindowX1, 10 - 75.0);
    EXPECT_DOUBLE_EQ(WorldWindowX2, 10 + 75.0);
    double h = 150 / ViewPortAspect;
    EXPECT_NEAR(WorldWindowY2 - WorldWindowY1, h, 1e-9);
    EXPECT_NEAR((WorldWindowY2 + WorldWindowY1) / 2, -5, 1e-12);
    // A screen taller than the page: the width grows instead.
    dravik_system.AreaRatio = 3;
    print("tall.ps");
    EXPECT_NEAR(WorldWindowY2 - WorldWindowY1, 450, 1e-9);
    EXPECT_NEAR(WorldWindowX2 - WorldWindowX1, 450 * ViewPortAspect, 1e-9);

    // Draw_View 0 at 1:1 and 1:50: the paper around the view centre.
    for (float scale : {1.0f, 0.02f}) {
        a4(0, 0);
        printer.scale = scale;
        MagX = 100;
        MagY = 50;
        print("scale.ps");
        // The world grows as the scale shrinks: at 1:50 the 297.039 mm side covers about 14852
        // units. The tolerance is divided by the scale as well, so it stays the same relative to
        // the size.
        EXPECT_NEAR(WorldWindowX2 - WorldWindowX1, 297.039 / scale, 1e-6 / scale) << scale;
        EXPECT_NEAR(WorldWindowY2 - WorldWindowY1, 209.903 / scale, 1e-6 / scale) << scale;
        EXPECT_DOUBLE_EQ((WorldWindowX1 + WorldWindowX2) / 2, 100);
        EXPECT_DOUBLE_EQ((WorldWindowY1 + WorldWindowY2) / 2, 50);
    }
}

// The comparison is exact, so the order of the operations counts: multiply by the viewport size,
// then divide by the window size. A ratio worked out beforehand could differ in the last bit. The
// value 1e6 lies far outside the window and shows that the mapping does not clamp.
TEST_F(PostScriptTest, MappingIsTheFormula) {
    set_ViewPort(10, 20, 300, 500);
    set_WorldWindow(-7, -3, 11, 40);
    for (double x : {-7.0, 0.1, 3.3333333333, 11.0, 1e6}) {
        EXPECT_EQ(WorldToViewX(x), ViewPortX1 + (x - WorldWindowX1) * (ViewPortX2 - ViewPortX1) /
                                                    (WorldWindowX2 - WorldWindowX1));
        EXPECT_EQ(WorldToViewY(x), ViewPortY1 + (x - WorldWindowY1) * (ViewPortY2 - ViewPortY1) /
                                                    (WorldWindowY2 - WorldWindowY1));
    }
    EXPECT_EQ(Millimeter_To_Point(25.4), 25.4 * 2.834645669291339);
    EXPECT_EQ(Point_To_Millimeter(72), 72 * 0.35277777777777775);
}

// ---- pieces ------------------------------------------------------------------------

class PiecesTest : public PsTest {
  protected:
    // Sets up the mapping by hand so that tests can send single drawing functions to a stream; the
    // sink takes what the page setup writes. The viewport comes first, because with Draw_View 0
    // the world window takes its size from it.
    void SetUp() override {
        PsTest::SetUp();
        a4(1, 0);
        PRINTER_SET p = printer;
        set_paper_size_ViewPort(p, 1, sink_);
        set_world_size_Window(p);
    }
    void TearDown() override {
        // Closed here because the member initializer opens one stream for each test object.
        fclose(sink_);
        PsTest::TearDown();
    }
    // The pieces in world units.
    static std::vector<PsPiece> world(const std::string &text) {
        std::vector<PsPiece> v = ps_pieces(text);
        // The four new values are computed before p is overwritten, so reading p on the right is
        // sound.
        for (PsPiece &p : v) p = {world_x(p.x1), world_y(p.y1), world_x(p.x2), world_y(p.y2)};
        return v;
    }
    FILE *sink_ = std::fopen("/dev/null", "w");
};

TEST_F(PiecesTest, DashPairsOfAStyleTwoLine) {
    // Style 2: dash 2, gap 1 at Mag 1; the last dash is cut at the end.
    std::vector<PsPiece> v = world(stream([](FILE *fp) { LineDraw_PS(fp, 0, 0, 10, 0, 2, 0); }));
    // Dashes start every 2 + 1 = 3 units, at 0, 3, 6 and 9. The last would reach 11 but ends with
    // the line at 10.
    const double want[][2] = {{0, 2}, {3, 5}, {6, 8}, {9, 10}};
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(v[i].x1, want[i][0], 1e-5);
        EXPECT_NEAR(v[i].x2, want[i][1], 1e-5);
        EXPECT_NEAR(v[i].y1, 0, 1e-5);
    }
    // Each segment strokes what came before and sets its own width.
    std::string one = stream([](FILE *fp) { LineK_PS(fp, 0, 0, 1, 0, 1); });
    EXPECT_EQ(one.rfind("closepath\nstroke\nnewpath\n0.500000 setlinewidth\n", 0), 0u);
}

TEST_F(PiecesTest, CircleChordsDoubleAtTwiceTheZoom) {
    // The chord step follows the global Mag, which the lambda changes and leaves changed. Twice
    // the zoom halves the step in world units, so the number of chords doubles; the margin of 3
    // absorbs whole-number rounding.
    auto chords = [&](float mag) {
        Mag = mag;
        return ps_pieces(stream([](FILE *fp) { CircleDraw_PS(fp, 0, 0, 20, 2, 0); })).size();
    };
    size_t one = chords(1), two = chords(2);
    EXPECT_GT(one, 50u);
    EXPECT_NEAR((double)two, 2.0 * one, 3);
}

// An arc from 300 to 30 degrees passes through 0, where the end angle is smaller than the start.
// It must be written exactly as the two walks 300 to 360 and 0 to 30, in that order.
TEST_F(PiecesTest, ArcThroughZero) {
    double r = 30;
    double sx = r * cos(degrad(300)), sy = r * sin(degrad(300));
    double ex = r * cos(degrad(30)), ey = r * sin(degrad(30));
    std::string arc = stream([&](FILE *fp) { ArcDraw_PS(fp, 0, 0, r, sx, sy, ex, ey, 1, 0); });
    std::string parts = stream([&](FILE *fp) {
        CircleK_PS(fp, 0, 0, r, 300, 360, 1, 0);
        CircleK_PS(fp, 0, 0, r, 0, 30, 1, 0);
    });
    EXPECT_EQ(arc, parts);
    // On this arc x is smallest at 300 degrees, 30 * 0.5 = 15. Going the long way round would
    // reach x = -30.
    for (const PsPiece &p : world(arc)) EXPECT_GT(p.x1, 14.9);
}

// With display_walk_window set, a walk may skip stretches away from the paper. The text still has
// to match the full walk byte for byte, so the dash pattern must be in the same phase where the
// curve enters the paper again.
TEST_F(PiecesTest, WindowedWalksWriteTheFullWalk) {
    // A circle much larger than the paper, and a dashed ellipse crossing it.
    ELLIPSE e;
    init_ellipse(&e);
    e.CX = 150;
    e.CY = 0;
    e.DX = 200;
    e.DY = 60;
    e.K = 0.4;
    e.SA = 10;
    e.EA = 300;
    e.Style = 3;
    auto write = [&](FILE *fp) {
        // The circle's leftmost point is at 400 - 430 = -30, so only a short stretch near there
        // crosses the paper while most of it lies far to the right.
        CircleDraw_PS(fp, 400, 0, 430, 2, 0);
        EllipseDraw_PS(fp, &e);
    };
    display_walk_window = 0;
    std::string full = stream(write);
    display_walk_window = 1;
    EXPECT_EQ(stream(write), full);
    EXPECT_GT(ps_pieces(full).size(), 100u);
}

// Counts the chords of four vertices for each curve code. A broken line has 3, or 4 when closed; a
// spline has split chords per vertex, 4 * 7 = 28, open or closed; code 64 is no known kind and
// draws nothing.
TEST_F(PiecesTest, PolylineKinds) {
    struct Case {
        int code, flags;
        size_t chords;
    } cases[] = {
        {POLYLINE_BROKEN_LINE, 0, 3},
        {POLYLINE_BROKEN_LINE, POLYLINE_CLOSED, 4},
        {POLYLINE_SPLINE, 0, 4 * 7},
        {POLYLINE_SPLINE, POLYLINE_CLOSED, 4 * 7},
        {POLYLINE_BSPLINE, 0, 0},  // counted below
        {64, 0, 0},
    };
    const double pts[4][2] = {{-40, -20}, {-10, 30}, {20, -25}, {50, 10}};
    for (const Case &c : cases) {
        POLYLINE pl;
        init_polyline(&pl);
        pl.code = c.code;
        pl.flags = c.flags;
        pl.style = 1;
        pl.split = 7;
        pl.pitch = 0.05;
        for (const auto &p : pts) {
            VERTEX v;
            init_vertex(&v);
            v.x = p[0];
            v.y = p[1];
            vertex_list_add_last(&v, &pl.vertex_list_info);
        }
        std::string text = stream([&](FILE *fp) { PolyLineDraw_PS(fp, &pl); });
        std::vector<PsPiece> v = world(text);
        if (c.code == POLYLINE_BSPLINE) {
            // 4 points densify to 7: four spans of 20 chords at pitch 0.05.
            EXPECT_EQ(v.size(), 80u);
        } else {
            EXPECT_EQ(v.size(), c.chords) << c.code << " " << c.flags;
        }
        if (c.code == POLYLINE_BROKEN_LINE && c.flags) {
            EXPECT_NEAR(v.back().x1, -40, 1e-5);  // first vertex to the last
            EXPECT_NEAR(v.back().x2, 50, 1e-5);
        }
        // A hidden layer prints nothing.
        Layer[0].display = 0;
        EXPECT_EQ(stream([&](FILE *fp) { PolyLineDraw_PS(fp, &pl); }), "");
        // The layer is shown again for the next case, which would otherwise draw nothing.
        Layer[0].display = 1;
    }
}

// Compares the printed curve with the points of ellipse_arc_points by their extents and end
// points, because the two walks need not place their points at the same angles or in the same
// number.
TEST_F(PiecesTest, EllipsesCoverWhatTheScreenShows) {
    ELLIPSE e;
    init_ellipse(&e);
    e.CX = 10;
    e.CY = -5;
    // DX and DY give the end of the major axis relative to the centre: length 40 at 30 degrees.
    // With K 0.5 the other semi-axis is 20, the values given to EllipseK_PS further down.
    e.DX = 40 * cos(degrad(30));
    e.DY = 40 * sin(degrad(30));
    e.K = 0.5;
    e.Style = 1;
    // The value serves as a switch: 0 is the closed ellipse from 0 to 360 with Code 0, 1 is the
    // arc from 20 to 110 with Code 1.
    for (double sa_ea : {0.0, 1.0}) {
        e.SA = sa_ea ? 20 : 0;
        e.EA = sa_ea ? 110 : 360;
        e.Code = sa_ea ? 1 : 0;
        std::vector<PsPiece> v = world(stream([&](FILE *fp) { EllipseDraw_PS(fp, &e); }));
        ASSERT_FALSE(v.empty());
        std::vector<VERTEX> want;
        ellipse_arc_points(e, e.SA, e.EA, 0.05, &want);
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9}, wlo[2] = {1e9, 1e9}, whi[2] = {-1e9, -1e9};
        for (const PsPiece &p : v)
            for (const double *q : {&p.x1, &p.x2}) {
                // q points at x1 or x2 and q[1] is the y that goes with it, so PsPiece has to keep
                // its members in the order x1, y1, x2, y2.
                lo[0] = std::min(lo[0], q[0]);
                hi[0] = std::max(hi[0], q[0]);
                lo[1] = std::min(lo[1], q[1]);
                hi[1] = std::max(hi[1], q[1]);
            }
        for (const VERTEX &p : want) {
            wlo[0] = std::min(wlo[0], p.x);
            whi[0] = std::max(whi[0], p.x);
            wlo[1] = std::min(wlo[1], p.y);
            whi[1] = std::max(whi[1], p.y);
        }
        for (int k = 0; k < 2; k++) {
            EXPECT_NEAR(lo[k], wlo[k], 0.05) << sa_ea;
            EXPECT_NEAR(hi[k], whi[k], 0.05) << sa_ea;
        }
        // The arc's ends are the screen's polar-angle points.
        VERTEX s, t;
        ASSERT_TRUE(get_ellipse_point_from_angle(e, e.SA, &s));
        ASSERT_TRUE(get_ellipse_point_from_angle(e, e.EA, &t));
        EXPECT_NEAR(v.front().x1, s.x, 1e-5);
        EXPECT_NEAR(v.front().y1, s.y, 1e-5);
        EXPECT_NEAR(v.back().x2, t.x, 1e-5);
        EXPECT_NEAR(v.back().y2, t.y, 1e-5);
    }
    // EllipseK_PS from semi-axes and inclination draws the same curve.
    e.SA = 20;
    e.EA = 110;
    std::vector<PsPiece> a = world(stream([&](FILE *fp) { EllipseDraw_PS(fp, &e); }));
    std::vector<PsPiece> b = world(stream([&](FILE *fp) {
        EXPECT_EQ(EllipseK_PS(fp, 10, -5, 40, 20, 20, 110, 30, 1, 0), 1);
        // A negative semi-axis is refused with 0 and must write nothing; stray pieces would make
        // the two sizes below differ.
        EXPECT_EQ(EllipseK_PS(fp, 10, -5, -1, 20, 20, 110, 30, 1, 0), 0);
    }));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i].x2, b[i].x2, 1e-6);
}

// Feeds huge, zero-length and NaN input to the drawing functions. The output may hold neither
// "nan" nor "inf", which are not PostScript numbers, and what passes through clipping must stay
// near the page.
TEST_F(PiecesTest, BadInputPrintsOnlyFiniteNumbers) {
    within(60, [&] {
        std::string text = stream([](FILE *fp) {
            // A dashed line this long cannot be walked dash by dash in reasonable time, so it has
            // to be cut to the paper before the dashes are laid.
            LineDraw_PS(fp, -1e300, -1e300, 1e300, 1e300, 2, 0);
            LineDraw_PS(fp, 0, 0, 1e300, 0, 3, 0);
            LineDraw_PS(fp, 5, 5, 5, 5, 2, 0);
            LineDraw_PS(fp, NAN, 0, 1, 1, 1, 0);
            CircleDraw_PS(fp, 0, 0, 0, 1, 0);
            CircleDraw_PS(fp, 0, 0, 1e300, 2, 0);
            CircleDraw_PS(fp, 1e300, 1e300, 5, 1, 0);
            ArcDraw_PS(fp, 0, 0, 1e300, 1, 0, 0, 1, 3, 0);
            EllipseK_PS(fp, 0, 0, 0, 0, 0, 360, 0, 1, 0);
            EllipseK_PS(fp, 0, 0, 1e300, 1e299, 0, 360, 0, 2, 0);
            EllipseK_PS(fp, 0, 0, 1e300, 1e299, 10, 300, 45, 1, 0);
            // The first two points coincide, so a curve with n = 1 has a single point and one with
            // n = 2 has no length.
            VERTEX v[3] = {{0, 1, 1}, {0, 1, 1}, {0, 2, 2}};
            for (int n = 1; n <= 2; n++) {
                open_spline_PS(fp, n, v, 7 * n, 1, 0);
                close_spline_PS(fp, n, v, 7 * n, 1, 0);
                b_spline_PS(fp, n, v, 0.05, 1, 0);
            }
            // The pitch is the step of the curve's parameter; a loop that added 0 or -1 to it
            // would never reach the end.
            b_spline_PS(fp, 3, v, 0, 1, 0);
            b_spline_PS(fp, 3, v, -1, 1, 0);
        });
        // The copy is taken before the unclipped segments are added, because the bound of 2000 at
        // the end holds for clipped output alone.
        const std::string clipped = text;
        // Unclipped segments map far off the page, but finite.
        text += stream([](FILE *fp) {
            LineK_PS(fp, -1e300, 0, 1e300, 0, 1);
            LineK_PS(fp, -1e300, 0, 1e300, 0, 4);
            // In a window of 1e-300 the mapping multiplies 1e300 by a factor above 1e300, which
            // overflows a double; the written number must be finite even then. It comes last
            // because the window stays changed.
            set_WorldWindow(0, 0, 1e-300, 1e-300);
            LineK_PS(fp, -1e300, 0, 1e300, 0, 1);
        });
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        for (const PsPiece &p : ps_pieces(text)) {
            for (double x : {p.x1, p.y1, p.x2, p.y2}) EXPECT_TRUE(std::isfinite(x));
        }
        for (const PsPiece &p : ps_pieces(clipped))
            for (double x : {p.x1, p.y1, p.x2, p.y2}) {
                // The page is 595 by 842 points, so 2000 leaves ample room around it while still
                // catching coordinates that were not clipped.
                EXPECT_GT(x, -2000);
                EXPECT_LT(x, 2000);
            }
    });
}

// ---- whole files ------------------------------------------------------------------------

TEST_F(PostScriptTest, OnlyShownLinesArcsCirclesCurvesAndEllipsesPrint) {
    // One visible line is put among things that must not print, so the result has to be exactly
    // one piece. Layer 7 is hidden and holds a line, an ellipse and a polyline.
    a4(1);
    add_line(0, 0, 10, 0);        // printed
    add_line(0, 5, 10, 5, 1, 7);  // hidden layer
    Layer[7].display = 0;
    CAD pt;
    init_cad(&pt);
    pt.Code = CAD_POINT;
    cad_list_add_last(&pt, &cad_list_info);
    INSERT ins;
    init_insert(&ins);
    insert_list_add_last(&ins, &insert_list_info);
    BLOCK blk;
    init_block(&blk);
    CAD inner;
    init_cad(&inner);
    inner.Code = CAD_LINE;
    inner.EX = 30;
    // This line goes into the block's own list and not into cad_list_info, so it would show up
    // only if blocks were drawn directly.
    cad_list_add_last(&inner, &blk.cad_list_info);
    block_list_add_last(&blk, &block_list_info);
    ELLIPSE e;
    init_ellipse(&e);
    e.DX = 20;
    e.K = 0.5;
    e.EA = 360;
    e.Layer = 7;
    ellipse_list_add_last(&e, &ellipse_list_info);
    POLYLINE pl;
    init_polyline(&pl);
    pl.code = POLYLINE_BROKEN_LINE;
    pl.layer = 7;
    VERTEX v;
    init_vertex(&v);
    vertex_list_add_last(&v, &pl.vertex_list_info);
    v.x = 40;
    vertex_list_add_last(&v, &pl.vertex_list_info);
    polyline_list_add_last(&pl, &polyline_list_info);
    // Selects the one printable line; if the selection were drawn too, the line would appear
    // twice.
    SELECT sel = {SEL_CAD, 0, 0, cad_list_info.head->data};
    select_list_add_last(&sel);
    std::string text = print("omit.ps");
    EXPECT_EQ(ps_pieces(text).size(),
              1u);  // no frame, point, insert, block, selection or hidden layer
    EXPECT_EQ(text.find("setrgbcolor"), std::string::npos);
    expect_renders(path("omit.ps"));
}

// Puts lines, circles and arcs of each line style on the page, with a spline, a B-spline and a
// dashed ellipse, and has the result rendered in both orientations and both file kinds.
TEST_F(PostScriptTest, EveryKindAndStyleRenders) {
    for (int style = 0; style < LINE_STYLE_NUM; style++) {
        add_line(-80, -60 + 10 * style, 80, -50 + 10 * style, style);
        add_circle(CAD_CIRCLE, -40 + 12 * style, 60, 5, 0, 0, 0, 0, style);
        // A quarter circle: from (centre + 5, 90) on the right to the top at (centre, 95).
        add_circle(CAD_ARC, -40 + 12 * style, 90, 5, -40 + 12 * style + 5, 90, -40 + 12 * style, 95,
                   style);
    }
    POLYLINE pl;
    init_polyline(&pl);
    pl.code = POLYLINE_SPLINE;
    pl.style = 3;
    pl.split = 7;
    for (int i = 0; i < 5; i++) {
        VERTEX v;
        init_vertex(&v);
        v.x = -90 + 20 * i;
        v.y = -100 + (i % 2) * 20;
        vertex_list_add_last(&v, &pl.vertex_list_info);
    }
    polyline_list_add_last(&pl, &polyline_list_info);
    pl.code = POLYLINE_BSPLINE;
    pl.pitch = 0.05;
    polyline_list_add_last(&pl, &polyline_list_info);
    ELLIPSE e;
    init_ellipse(&e);
    e.DX = 30;
    e.K = 0.3;
    e.EA = 360;
    e.Style = 4;
    ellipse_list_add_last(&e, &ellipse_list_info);
    // Widths are written as half of PrinterWidth with no lower limit, so 0 gives 0.000000 and -3
    // gives -1.500000. Both must reach the file unchanged and still render.
    dravik_line_style[6].PrinterWidth = 0;
    dravik_line_style[5].PrinterWidth = -3;
    for (int orientation : {1, 0})
        for (const char *ext : {".ps", ".eps"}) {
            a4(orientation);
            std::string name = std::string("all") + std::to_string(orientation) + ext;
            std::string text = print(name);
            EXPECT_GT(ps_pieces(text).size(), 500u);
            EXPECT_NE(text.find("\n0.000000 setlinewidth"), std::string::npos);
            EXPECT_NE(text.find("\n-1.500000 setlinewidth"), std::string::npos);
            expect_renders(path(name));
        }
}

// At 72 dots per inch a pixel is one point, so the image size is the sheet size: 595 by 842,
// upright although the drawing is landscape.
TEST_F(PostScriptTest, LandscapeComesOutOnTheRequestedSheet) {
    a4(0);
    add_line(-100, -70, 100, 70);
    print("sheet.ps");
    std::string pgm = path("sheet.pgm");
    std::string err;
    ASSERT_EQ(run_command(gs_base() + "-sDEVICE=pgmraw -r72 -sOutputFile='" + pgm + "' '" +
                              path("sheet.ps") + "'",
                          &err),
              0)
        << err;
    std::string img = read_file(pgm);
    // Header: "P5", width, height, maximum, with "#" comment lines between.
    std::vector<int> head;
    // Starts after the two characters "P5", whose digit would otherwise be read as the width.
    size_t at = 2;
    while (head.size() < 3 && at < img.size()) {
        if (img[at] == '#') {
            at = img.find('\n', at);
            continue;
        }
        if (isdigit((unsigned char)img[at])) {
            // atoi stops at the first character that is not a digit, and the loop below then moves
            // past the number just read.
            head.push_back(std::atoi(img.c_str() + at));
            while (at < img.size() && isdigit((unsigned char)img[at])) at++;
        } else {
            at++;
        }
    }
    ASSERT_EQ(head.size(), 3u);
    EXPECT_EQ(head[0], 595);
    EXPECT_EQ(head[1], 842);
    size_t dark = 0;
    // One whitespace character separates the maximum from the pixels, so the data starts at at +
    // 1. Bytes below 128 count as dark; were the drawing turned off the sheet, there would be
    // almost none.
    for (size_t i = at + 1; i < img.size(); i++) dark += (unsigned char)img[i] < 128;
    EXPECT_GT(dark, 200u);  // the drawing is on it
}

// Ghostscript's bbox device measures the ink and reports it on the error stream, which is why err
// is parsed after a successful run.
TEST_F(PostScriptTest, EpsBoundingBoxHoldsTheDrawing) {
    a4(1);
    add_line(-30, -40, 50, 20);
    add_circle(CAD_CIRCLE, 0, 0, 25);
    print("box.eps");
    std::string err;
    ASSERT_EQ(run_command(gs_base() + "-sDEVICE=bbox '" + path("box.eps") + "'", &err), 0) << err;
    double x1, y1, x2, y2;
    size_t at = err.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << err;
    // In a scanf format two percent signs match one, so four are needed for the two in the text.
    ASSERT_EQ(
        std::sscanf(err.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &x1, &y1, &x2, &y2),
        4);
    EXPECT_GE(x1, 0);
    EXPECT_GE(y1, 0);
    EXPECT_LE(x2, 595);
    EXPECT_LE(y2, 842);
    double lw = 0.5;  // half the widest line, and a pixel of the device
    // Left, bottom and right come from the line's ends at -30, -40 and 50. The top comes from the
    // circle, whose 25 is above the line's 20.
    EXPECT_NEAR(x1, WorldToViewX(-30), lw + 1);
    EXPECT_NEAR(y1, WorldToViewY(-40), lw + 1);
    EXPECT_NEAR(x2, WorldToViewX(50), lw + 1);
    EXPECT_NEAR(y2, WorldToViewY(25), lw + 1);
}

// The kind depends on the last suffix of the file name itself: 1 for .ps, 0 for .eps, -1 for
// others. Case matters, and a suffix on a directory does not count.
TEST_F(PostScriptTest, KindFromTheFileName) {
    add_line(0, 0, 1, 1);
    a4(1);
    struct Case {
        const char *name;
        int kind;
    } cases[] = {
        {"a.ps", 1},   {"a.eps", 0},     {"a.ps.eps", 1},       {"a.PS", -1},
        {"a.txt", -1}, {"dir.ps/a", -1}, {"dir.eps/a.txt", -1}, {"dir.txt/a.eps", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(ps_file_kind(c.name), c.kind) << c.name;
    // With a real directory of that name the file could be created, so the refusal has to come
    // from the name. It gives no message, unlike a failed open.
    std::filesystem::create_directory(path("x.ps"));
    int ok = 1;
    std::string said;
    print("x.ps/drawing", &ok, &said);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(said, "");
    EXPECT_FALSE(std::filesystem::exists(path("x.ps/drawing")));
    print("drawing.txt", &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(std::filesystem::exists(path("drawing.txt")));
}

// A failed save must leave the earlier file intact and no temporary file behind, whichever step of
// the atomic write fails.
TEST_F(PostScriptTest, FailuresLeaveTheOldFile) {
    add_line(0, 0, 1, 1);
    a4(1);
    int ok = 1;
    std::string said;
    print("missing/a.ps", &ok, &said);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(said, "The file could not be opened. [" + path("missing/a.ps") + "]\n");

    {
        // The inner block closes the stream, so "old" is on disk before the first print.
        std::ofstream old(path("old.ps"));
        old << "old";
    }
    for (int step : {ATOMIC_FAIL_WRITE, ATOMIC_FAIL_FSYNC, ATOMIC_FAIL_RENAME}) {
        // Makes the chosen step of the atomic write fail; it is set again for each pass.
        atomic_fail_at = step;
        ok = 1;
        print("old.ps", &ok, &said);
        EXPECT_EQ(ok, 0) << step;
        EXPECT_EQ(said, "The file could not be written. [" + path("old.ps") + "]\n");
        EXPECT_EQ(read_file(path("old.ps")), "old");
        // The failed open at the start created no file, so old.ps has to be the only regular file
        // here.
        size_t files = 0;
        for (const auto &f : std::filesystem::directory_iterator(dir_))
            files += f.is_regular_file();
        EXPECT_EQ(files, 1u) << "a temporary file was left";
    }
}

// Settings that leave no page are refused with a message naming the cause, before a file appears.
// Side margins of 120 mm each, for example, take 240 mm from a sheet 209.9 mm wide.
TEST_F(PostScriptTest, SettingsWithoutAPageWriteNothing) {
    add_line(0, 0, 1, 1);
    struct Case {
        const char *what;
        std::function<void()> set;
    } cases[] = {
        {"margins", [] { printer.blank_left = printer.blank_right = 120; }},
        {"margins", [] { printer.blank_top = NAN; }},
        {"user paper",
         [] {
             printer.Paper = 4;
             printer.paper_right = 0;
         }},
        {"user paper",
         [] {
             printer.Paper = 4;
             printer.paper_top = -5;
         }},
        {"print scale", [] { printer.scale = 0; }},
        {"print scale", [] { printer.scale = INFINITY; }},
        {"print scale", [] { printer.scale = -1; }},
    };
    for (const Case &c : cases) {
        // c.set changes the global printer, so usable values are put back first; otherwise a zero
        // user paper or scale could carry over into the next case.
        a4(1);
        printer.Paper = 0x801;
        printer.paper_right = 210;
        printer.paper_top = 297;
        c.set();
        int ok = 1;
        std::string said;
        print("none.ps", &ok, &said);
        EXPECT_EQ(ok, 0) << c.what;
        EXPECT_NE(said.find(c.what), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(path("none.ps"))) << c.what;
    }
    // With Draw_View 1 the print scale is not used.
    a4(1, 1);
    printer.scale = 0;
    int ok = 0;
    print("view.ps", &ok);
    EXPECT_EQ(ok, 1);
}

// Compares ps_format_real with printf's "%f" for edge values and two million generated ones. The
// seed is fixed, so a failing value turns up again on the next run.
TEST(PsNumbers, RealsAreThoseOfPrintfInTheCLocale) {
    std::mt19937_64 g(16);
    // The extra byte is for snprintf's terminator; ps_format_real returns a length and its result
    // is read by that length. The longest finite double takes a sign, 309 digits, a point and 6
    // decimals, 317 characters.
    char a[PS_REAL_SIZE + 1], b[PS_REAL_SIZE];
    auto check = [&](double v) {
        std::snprintf(a, sizeof a, "%f", v);
        int n = ps_format_real(b, v);
        ASSERT_EQ(std::string(b, n), a) << v;
    };
    // These include both zeros, since -0.0 prints as -0.000000, and exact ties: 1/128 is
    // 0.0078125, halfway between two six-decimal values. 999999.9999995 tests a carry through a
    // row of nines.
    for (double v : {0.0, -0.0, 0.5e-6, -0.5e-6, 1.0 / 128, -1.0 / 128, 2.5e-6, 1e300, -1e300,
                     5e-324, 0.0000005, 999999.9999995})
        check(v);
    for (long i = 0; i < 2000000; i++) {
        double v;
        switch (i % 4) {
            case 0: {  // any finite bit pattern
                uint64_t bits = g();
                std::memcpy(&v, &bits, sizeof v);
                if (!std::isfinite(v)) continue;
                break;
            }
            case 1:  // halves and other short binary fractions
                // An integer up to a million in size divided by a power of two up to 2^29 often
                // ends exactly on a half in the seventh decimal, where the rounding rule decides.
                v = std::ldexp((double)((int64_t)(g() % 2000001) - 1000000), -(int)(g() % 30));
                break;
            case 2:  // page coordinates near the seventh decimal
                // Gives multiples of 1e-7 between about -1000 and 1000, moved by 5e-7, so values
                // fall on or very near the rounding boundary.
                v = ((double)(int64_t)(g() % 20000000001LL) - 1e10) / 1e7 + 5e-7;
                break;
            default:
                // Shifting by 11 leaves 53 bits, which a double holds exactly; dividing by up to
                // 2^79 then spreads the values from large integers to tiny fractions.
                v = (g() % 2 ? -1.0 : 1.0) * std::ldexp((double)(g() >> 11), -(int)(g() % 80));
        }
        check(v);
    }
}

}  // namespace

// ---- dimensions and texts --------------------------------------------------------------

namespace {

class DimensionPsTest : public PiecesTest {
  protected:
    // The font is opened once for the whole suite, before its first test, because the texts are
    // drawn from its strokes.
    static void SetUpTestSuite() { font_open(DRAVIK_SOURCE_DIR "/data/font/normal.cxf"); }
    void SetUp() override {
        PiecesTest::SetUp();
        // Gives the three styles different widths, written as 0.5, 1.5 and 2.5, so a width line in
        // the output tells which style drew the piece.
        dravik_line_style[1].PrinterWidth = 1;
        dravik_line_style[5].PrinterWidth = 3;
        dravik_line_style[6].PrinterWidth = 5;
    }
    static DIMENSION dimension(const std::vector<ASSISTLINE> &lines, const char *text) {
        DIMENSION d;
        init_dimension(&d);
        d.DrawType = DIM_SIZE_DRAWING;
        d.Layer = 0;
        std::snprintf(d.Text, sizeof d.Text, "%s", text);
        d.FontHeight = 3;
        d.SearchPointX = 0;
        d.SearchPointY = 12;
        d.index = (int)lines.size();
        // The extra element keeps the allocation from being empty when there are no lines.
        d.AssistLine = static_cast<ASSISTLINE *>(calloc(lines.size() + 1, sizeof(ASSISTLINE)));
        for (size_t i = 0; i < lines.size(); i++) d.AssistLine[i] = lines[i];
        return d;
    }
    // Collects the width lines in output order. As each segment sets its own width, the list also
    // shows how many segments there are and in what order the styles come.
    static std::vector<std::string> widths(const std::string &text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            if (line.find("setlinewidth") != std::string::npos) out.push_back(line);
        return out;
    }
};

// Codes ending in 1 add the shaft to the barbs of the code before: 10 draws two barbs and 11 adds
// a line, 20 and 30 draw four and 21 and 31 five. For 61 the shaft is an arc, hence many chords.
// Codes 0 and 99 draw nothing.
TEST_F(DimensionPsTest, EachInstructionInStyleFive) {
    struct Case {
        int defin;
        size_t pieces;  // 0: none; 99: more than a few (chords)
    } cases[] = {
        {0, 0},  {1, 1},  {2, 99}, {4, 99},  {10, 2}, {11, 3}, {20, 4}, {21, 5},
        {30, 4}, {31, 5}, {60, 4}, {61, 99}, {70, 1}, {80, 1}, {99, 0},
    };
    for (const Case &c : cases) {
        ASSISTLINE a = {c.defin, -20, 0, 20, 0, 0, -20, 20};
        DIMENSION d = dimension({a}, "");
        std::string text = stream([&](FILE *fp) { Dimension_Draw_Line_PS(fp, &d, 0); });
        size_t n = ps_pieces(text).size();
        if (c.pieces == 99) {
            EXPECT_GT(n, 10u) << c.defin;
        } else {
            EXPECT_EQ(n, c.pieces) << c.defin;
        }
        for (const std::string &w : widths(text)) EXPECT_EQ(w, "1.500000 setlinewidth") << c.defin;
    }
    // The barbs: ArrowLength from the tip at +- arrow_angle, as on the screen.
    std::vector<PsPiece> v =
        world(stream([](FILE *fp) { LineEndArrow_PS(fp, 0, 0, 10, 0, 0, DIM_SIZE_DRAWING, 0); }));
    ASSERT_EQ(v.size(), 2u);
    // The tip is at (10, 0) and the line arrives from the left, so the barbs point back at 180
    // degrees plus and minus arrow_angle, one below and one above the line.
    double L = ArrowLength(DIM_SIZE_DRAWING), a = degrad(180 + dravik_dimension.arrow_angle);
    EXPECT_NEAR(v[0].x2, 10 + L * cos(a), 1e-5);
    EXPECT_NEAR(v[0].y2, L * sin(a), 1e-5);
    EXPECT_NEAR(v[1].y2, -L * sin(a), 1e-5);
    // Sizes follow the basis: 1 / Mag on the screen basis.
    Mag = 4;
    v = world(stream([](FILE *fp) { LineEndArrow_PS(fp, 0, 0, 10, 0, 0, DIM_SIZE_SCREEN, 0); }));
    ASSERT_EQ(v.size(), 2u);
    // At Mag 4 a quarter of the length in world units looks the same on the screen as the full
    // length at Mag 1.
    EXPECT_NEAR(std::hypot(v[0].x2 - 10, v[0].y2), dravik_dimension.arrow_length / 4, 1e-5);
}

TEST_F(DimensionPsTest, TextsAreStrokesInStyleSix) {
    DIMENSION d = dimension({}, "A1");
    std::string text = stream([&](FILE *fp) { EXPECT_EQ(DrawTextVector_PS(fp, &d, 0), 1); });
    EXPECT_GT(ps_pieces(text).size(), 3u);
    for (const std::string &w : widths(text)) EXPECT_EQ(w, "2.500000 setlinewidth");
    // No small-text shortcut: far zoomed out the strokes still print.
    Mag = 0.01f;
    std::string small = stream([&](FILE *fp) { DrawTextVector_PS(fp, &d, 0); });
    EXPECT_EQ(ps_pieces(small).size(), ps_pieces(text).size());
    // Back to 1 before the next check, so that far is rejected for its position and not for the
    // zoom.
    Mag = 1;
    // A base line outside the printed world prints nothing.
    DIMENSION far = dimension({}, "A1");
    // The printed world reaches about 105 units to either side of the centre, so 5000 is far
    // outside it.
    far.SearchPointX = 5000;
    EXPECT_EQ(stream([&](FILE *fp) { EXPECT_EQ(DrawTextVector_PS(fp, &far, 0), 0); }), "");
}

TEST_F(DimensionPsTest, DimensionsPrintInstructionsBeforeText) {
    // A horizontal dimension: extension lines, the arrowed shaft, the text.
    DIMENSION d = dimension({{70, -20, -10, -20, 8, 0, 0, 0},
                             {70, 20, -10, 20, 8, 0, 0, 0},
                             {21, -20, 8, 20, 8, 0, 0, 0}},
                            "40 (a)\\%");
    d.Type = DIM_X;
    d.HorizontalAlign = 1;
    dimension_list_add_last(&d, &dimension_list_info);
    DIMENSION hidden = dimension({{1, 0, 0, 10, 10, 0, 0, 0}}, "x");
    // A line from this dimension would bring a width of 1.5 after the first text strokes, and the
    // loop over the later widths would catch it.
    hidden.Layer = 9;
    Layer[9].display = 0;
    dimension_list_add_last(&hidden, &dimension_list_info);
    a4(1);
    std::string text = print("dim.ps");
    std::vector<std::string> w = widths(text);
    ASSERT_FALSE(w.empty());
    size_t first_text = 0;
    while (first_text < w.size() && w[first_text] == "1.500000 setlinewidth") first_text++;
    EXPECT_EQ(first_text, 2u + 4u + 1u);  // two extension lines, four barbs and the shaft
    for (size_t i = first_text; i < w.size(); i++) EXPECT_EQ(w[i], "2.500000 setlinewidth");
    EXPECT_GT(w.size() - first_text, 10u);  // the strokes of "40 (a)\%"
    // The text holds no string: no "(", ")" or "\", "%" only in the header.
    EXPECT_EQ(text.find_first_of("()\\"), std::string::npos);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A percent sign starts a comment in PostScript, so it may stand only at the beginning of
        // a header line.
        if (line.find('%') != std::string::npos) {
            EXPECT_EQ(line.rfind("%", 0), 0u) << line;
        }
    }
    expect_renders(path("dim.ps"));
    print("dim.eps");
    expect_renders(path("dim.eps"));
}

}  // namespace

namespace {

// Takes each calculator's result straight to the PostScript functions, checks that lines and text
// both appear, then prints all the dimensions together in one drawing.
TEST_F(DimensionPsTest, EveryDimensionKindPrintsWithItsText) {
    vector_text_install();
    struct Case {
        const char *kind;
        int (*culc)(DIMENSION *, PICPOINT);
        std::vector<double> xy;  // P1, P2, ... as x, y pairs from index 1
    } cases[] = {
        {"X", Dimension_X_Culc, {-30, 0, 30, 10, 0, 25}},
        {"Y", Dimension_Y_Culc, {0, -30, 10, 30, 25, 0}},
        {"P", Dimension_P_Culc, {-30, -10, 30, 20, 0, 30}},
        {"PT", Dimension_PT_Culc, {10, 10, 30, 30}},
        {"R", Dimension_R_Culc, {0, 0, 15, 10, 20, 0, 0, 0}},
        {"D", Dimension_D_Culc, {0, 0, 15, 10, 0, 0, 0, 0, 0, 0, 20, 0}},
        {"A", Dimension_A_Culc, {0, 0, 30, 0, 20, 20, 25, 10}},
        {"HD", Dimension_HD_Culc, {0, 0, 15, 15, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        DIMENSION d;
        init_dimension(&d);
        d.Layer = 0;
        d.DrawType = DIM_SIZE_DRAWING;
        PICPOINT pic{};
        for (size_t i = 0; i + 1 < c.xy.size(); i += 2) {
            // Pair i lands in slot 1 + i / 2, as the calculators count points from 1: the values
            // at 0 and 1 become point 1, those at 2 and 3 point 2.
            pic.x[1 + i / 2] = c.xy[i];
            pic.y[1 + i / 2] = c.xy[i + 1];
        }
        if (c.culc == Dimension_R_Culc) pic.x[3] = 20;  // radius, full circle
        if (c.culc == Dimension_D_Culc) pic.x[6] = 20;
        // The leader is given its text beforehand, because the length of its shelf depends on it.
        if (c.culc == Dimension_HD_Culc) std::snprintf(d.Text, sizeof d.Text, "%s", "leader");
        c.culc(&d, pic);
        ASSERT_GT(d.index, 0);
        std::string text = stream([&](FILE *fp) {
            // Lines are written before text, so the widths fall into a run of 1.5 followed by a
            // run of 2.5, and the counting below can split them at one place.
            Dimension_Draw_Line_PS(fp, &d, 0);
            DrawTextVector_PS(fp, &d, 0);
        });
        std::vector<std::string> w = widths(text);
        size_t geometry = 0;
        while (geometry < w.size() && w[geometry] == "1.500000 setlinewidth") geometry++;
        EXPECT_GT(geometry, 0u);
        EXPECT_LT(geometry, w.size()) << "no text strokes";
        for (size_t i = geometry; i < w.size(); i++) EXPECT_EQ(w[i], "2.500000 setlinewidth");
        dimension_list_add_last(&d, &dimension_list_info);
    }
    a4(0);
    print("dims.ps");
    expect_renders(path("dims.ps"));
    print("dims.eps");
    expect_renders(path("dims.eps"));
}

}  // namespace
