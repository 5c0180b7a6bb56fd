// The DXF reader: colours, layers, entities, blocks, sections and results.
#include <climits>
#include <cmath>

#include "database/diag.h"
#include "dxf_fixture.h"
#include "exchange/dxf.h"

namespace {

// Writes small DXF texts to a scratch file, has the reader load them and compares the global
// drawing lists, layer table, view, status texts and message boxes with expected values. The
// result code adds up the sections read: 1 for the header, 2 for tables, 4 for blocks, 8 for
// entities, and 0 for a failed read. The fixture starts each test with an empty drawing, because
// the reader adds to global lists that the tests then inspect through helpers such as cads() and
// polylines(). A second read within one test therefore piles onto the first unless the drawing is
// cleared in between.
class DxfRead : public DvkTest {
  protected:
    void SetUp() override {
        DvkTest::SetUp();
        // The layer count is a global of the reader, so it is set back here along with the
        // drawing.
        DxfLayerIndex = 0;
        clear_drawing();  // no start-up drawing
    }
    // Reads a file of the given text; the result.
    int read(const std::string &text, double dx = 0, double dy = 0) {
        // Messages are captured only around the call, so said_ holds the text of the latest read
        // and nothing from the test's preparation.
        diag_capture_begin();
        int r = DxfFileOpen(file("in.dxf", text).c_str(), dx, dy);
        said_ = diag_capture_end();
        return r;
    }
    std::string said_;
};

// A negative colour number marks a layer as switched off while its absolute value stays the
// colour: HID with -3 is hidden and green. It is last on purpose, so that the last layer and the
// last shown layer differ.
const Pairs kGreenLayers = layer_table({{"0", 7}, {"GREEN", 3}, {"1", 1}, {"HID", -3}});

// From 10 on, each ten turns the hue by 15 degrees: 20 is red with green 255 * 15 / 60 = 63.75,
// rounded to 0x40. The last digit sets the shade: 12 scales 255 by 0.65 to 165.75, or 0xA6. Odd
// digits lift the lower components halfway up to the highest, so 13 has 0x53 beside 0xA6.
TEST(DxfColor, TableByNumber) {
    struct {
        int n, color;
    } cases[] = {{1, 0xFF0000},  {7, 0xFFFFFF},  {8, 0x989898},  {9, 0xC0C0C0},  {10, 0xFF0000},
                 {11, 0xFF8080}, {12, 0xA60000}, {13, 0xA65353}, {16, 0x4C0000}, {20, 0xFF4000},
                 {21, 0xFF9F80}, {30, 0xFF8000}, {40, 0xFFBF00}, {50, 0xFFFF00}, {130, 0x00FFFF},
                 {170, 0x0000FF}, {210, 0xFF00FF}, {249, 0x261318}, {250, 0x545454},
                 {255, 0xFFFFFF}, {256, 0x000000}, {0, 0x000000}, {19, 0x261313}, {138, 0x002626},
                 {17, 0x4C2626} /* 76.5 rounds to even */};
    for (const auto &c : cases) EXPECT_EQ(dxf_color_table[c.n], c.color) << c.n;
}

// The sign is ignored, since it only carries layer visibility, and numbers outside 1 to 255 give
// 0. INT_MIN is the edge case: it has no positive counterpart in an int, so it too must come out
// as 0.
TEST(DxfColor, NumbersToColours) {
    // This is a plain TEST without the fixture, so the globals the colour code reads have to be
    // set up here.
    dravik_global_init();
    // Number 7 depends on the background, so the background is fixed before the table is checked.
    dravik_color.BackColor = 0x000000;
    struct {
        int n, color;
    } cases[] = {{1, 0xFF0000}, {-1, 0xFF0000}, {7, 0xFFFFFF}, {0, 0},   {256, 0},
                 {-256, 0},     {257, 0},       {999, 0},      {-999, 0}, {INT_MIN, 0}};
    for (const auto &c : cases) EXPECT_EQ(DxfColorCh(c.n), c.color) << c.n;
    dravik_color.BackColor = 0xFFFFFF;  // white stays visible as black
    EXPECT_EQ(DxfColorCh(7), 0x000000);
    EXPECT_EQ(DxfColorCh(1), 0xFF0000);
    // The background is a global, so it goes back to black before the writer's checks.
    dravik_color.BackColor = 0x000000;
    // The writer's numbers: first index, else 3.
    EXPECT_EQ(DvkToDxf_color(0xFF0000), 1);
    EXPECT_EQ(DvkToDxf_color(0x989898), 8);
    // Several colours occur twice in the table: black at 0 and 256, white at 7 and 255, red at 1
    // and 10. The lowest index is the one written.
    EXPECT_EQ(DvkToDxf_color(0x000000), 0);
    EXPECT_EQ(DvkToDxf_color(0x123456), 3);
    EXPECT_EQ(DvkToDxf_color(0xFFFFFF), 7);
}

// Names match whatever their case, and an unknown one falls back to 1, the continuous line.
// BYBLOCK gives -99, which is no style of its own but tells the caller to use the layer's.
TEST(DxfStyle, LineTypeNames) {
    struct {
        const char *name;
        int style;
    } cases[] = {{"CONTINUOUS", 1}, {"continuous", 1}, {"SOLID", 1},   {"CENTER", 3},
                 {"DashDot", 3},    {"HIDDEN", 2},     {"DASHED", 2},  {"DOT", 2},
                 {"PHANTOM", 4},    {"DIVIDE", 4},     {"ByBlock", -99}, {"BYLAYER", 1},
                 {"whatever", 1}};
    for (const auto &c : cases) EXPECT_EQ(DxfStyleCh(c.name), c.style) << c.name;
    // Several names share a style when read, so writing needs one fixed name for each. Those for
    // 2, 3 and 4 read back as the same number, while 5 is written as CONTINUOUS and would come
    // back as 1.
    EXPECT_STREQ(DrvToDXF_Style(2), "HIDDEN");
    EXPECT_STREQ(DrvToDXF_Style(3), "DASHDOT");
    EXPECT_STREQ(DrvToDXF_Style(4), "DIVIDE");
    EXPECT_STREQ(DrvToDXF_Style(5), "CONTINUOUS");
}

TEST_F(DxfRead, LayerTableColoursVisibilityAndNowLayer) {
    // One entity has a colour of its own and the other three have 256, 0 and 999. DxfColorCh turns
    // those three into 0, and such entities take the layer's green.
    ASSERT_EQ(read(dxf_file({{0, "LINE"}, {8, "GREEN"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                             {0, "LINE"}, {8, "GREEN"}, {62, "256"}, {11, "1"},
                             {0, "LINE"}, {8, "GREEN"}, {62, "0"}, {11, "1"},
                             {0, "LINE"}, {8, "GREEN"}, {62, "999"}, {11, "1"}},
                            kGreenLayers)),
              11);
    // This is the index of the last layer, not a count: four layers give 3.
    EXPECT_EQ(DxfLayerIndex, 3);
    EXPECT_STREQ(Layer[1].name, "GREEN");
    EXPECT_EQ(Layer[1].color, 0x00FF00);
    EXPECT_EQ(Layer[1].display, 1);
    EXPECT_EQ(Layer[3].display, 0);
    EXPECT_EQ(Layer[3].color, 0x00FF00);
    EXPECT_EQ(NowLayer, 2);  // the last shown layer
    auto c = cads();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].Color, 0xFF0000);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(c[i].Color, 0x00FF00) << i;
    for (const CAD &x : c) EXPECT_EQ(x.Layer, 1);
    // The label shown follows NowLayer, which ended at 2.
    EXPECT_EQ(g_layer_labels.back(), "Layer 2");
}

TEST_F(DxfRead, LayerNamesExactThenContained) {
    ASSERT_EQ(read(dxf_file({{0, "POINT"}, {8, "10"}, {0, "POINT"}, {8, "1"}, {0, "POINT"}, {8, "X10Y"},
                             {0, "POINT"}, {8, "nowhere"}, {0, "POINT"}, {8, "0"}},
                            layer_table({{"0", 7}, {"1", 7}, {"10", 7}}))),
              11);
    auto c = cads();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].Layer, 2);  // "10" itself
    EXPECT_EQ(c[1].Layer, 1);
    // "X10Y" also contains "0", the name of layer 0, yet the answer is 1. Layer 0 is thus the
    // fallback when no other name fits, not a candidate in the search.
    EXPECT_EQ(c[2].Layer, 1);  // the first name it contains
    EXPECT_EQ(c[3].Layer, 0);
    EXPECT_EQ(c[4].Layer, 0);
    // Without a "10" layer, "10" goes to "1".
    clear_drawing();
    ASSERT_EQ(read(dxf_file({{0, "POINT"}, {8, "10"}}, layer_table({{"0", 7}, {"1", 7}}))), 11);
    EXPECT_EQ(cads()[0].Layer, 1);
    // Called directly, the lookup works on the layer table that the read just before left behind.
    EXPECT_EQ(LayerCh("10"), 1);
}

// Pairs take effect in file order. An 8 sets the style from the layer, a 6 after it overrides
// that, and the order of the two in the file decides the outcome.
TEST_F(DxfRead, LineTypesByEntityAndLayer) {
    Pairs t = layer_table({{"0", 7}, {"DASH", 7}});
    t.insert(t.end() - 1, {6, "HIDDEN"});  // the last layer's line type
    ASSERT_EQ(read(dxf_file({{0, "LINE"}, {8, "DASH"}, {0, "LINE"}, {8, "DASH"}, {6, "center"},
                             {0, "LINE"}, {8, "DASH"}, {6, "BYBLOCK"}, {0, "LINE"}, {6, "PHANTOM"}, {8, "DASH"}},
                            t)),
              11);
    auto c = cads();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].Style, 2);
    EXPECT_EQ(c[1].Style, 3);
    EXPECT_EQ(c[2].Style, 2);  // BYBLOCK: the layer's
    EXPECT_EQ(c[3].Style, 2);  // an 8 after the 6 replaces it
}

TEST_F(DxfRead, PlainEntities) {
    ASSERT_EQ(read(dxf_file({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"},
                             {0, "CIRCLE"}, {10, "1.23456789"}, {20, "-2.0000004"}, {40, "3.0000005"},
                             {0, "LINE"}, {10, "0.1234564"}, {20, "1"}, {11, "2"}, {21, "3"},
                             {0, "POINT"}, {10, "5"}, {20, "6"}})),
              9);
    auto c = cads();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].Code, CAD_ARC);
    // An arc is kept by its end points, not its angles: radius 1 about the origin from 0 to 90
    // degrees runs from (1, 0) to (0, 1).
    EXPECT_DOUBLE_EQ(c[0].SX, 1);
    EXPECT_DOUBLE_EQ(c[0].SY, 0);
    EXPECT_DOUBLE_EQ(c[0].EX, 0);
    EXPECT_DOUBLE_EQ(c[0].EY, 1);
    EXPECT_EQ(c[1].Code, CAD_CIRCLE);
    // Coordinates and radii are rounded to six decimals on reading: 1.23456789 becomes 1.234568,
    // 0.1234564 becomes 0.123456, and the half in 3.0000005 goes up to 3.000001.
    EXPECT_DOUBLE_EQ(c[1].CX, 1.234568);
    EXPECT_DOUBLE_EQ(c[1].CY, -2.0);
    EXPECT_DOUBLE_EQ(c[1].R, 3.000001);
    EXPECT_EQ(c[2].Code, CAD_LINE);
    EXPECT_DOUBLE_EQ(c[2].SX, 0.123456);
    EXPECT_DOUBLE_EQ(c[2].EY, 3);
    EXPECT_EQ(c[3].Code, CAD_POINT);
    EXPECT_DOUBLE_EQ(c[3].SY, 6);
}

TEST_F(DxfRead, SolidsAndPolylines) {
    ASSERT_EQ(read(dxf_file({{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "1"}, {23, "1"},
                             {0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"},
                             {0, "POLYLINE"}, {66, "1"}, {70, "1"},
                             {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "9"}, {20, "9"}, {70, "16"},
                             {0, "VERTEX"}, {10, "2"}, {20, "0"}, {0, "VERTEX"}, {10, "2"}, {20, "2"}, {0, "SEQEND"},
                             {0, "POLYLINE"}, {75, "6"},
                             {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "SEQEND"},
                             {0, "LWPOLYLINE"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "3"}, {20, "0"}, {10, "3"}, {20, "3"},
                             {0, "POLYLINE"}, {0, "LINE"}, {11, "1"},
                             {0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "SEQEND"}})),
              9);
    auto p = polylines();
    // Seven records that could become polylines give five: the POLYLINE without vertices and the
    // one with a single vertex are dropped.
    ASSERT_EQ(p.size(), 5u);
    using V = std::vector<std::pair<double, double>>;
    // The fourth corner repeats the third, so this solid becomes a triangle. With four distinct
    // corners, as in the next solid, they are kept in the order of the file.
    EXPECT_EQ(vertices(p[0]), (V{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(p[0]->flags, 1);
    EXPECT_EQ(p[0]->code, 8);
    EXPECT_EQ(vertices(p[1]), (V{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(vertices(p[2]), (V{{0, 0}, {2, 0}, {2, 2}}));  // the 70 = 16 vertex dropped
    EXPECT_EQ(p[2]->vertex_num, 3);
    EXPECT_EQ(p[2]->flags, 1);
    EXPECT_EQ(p[2]->code, 8);
    // The 75 makes this a smooth curve, so it gets the same code as a spline instead of the 8 of a
    // straight polyline.
    EXPECT_EQ(p[3]->code, 16);
    // An LWPOLYLINE has no VERTEX records: each further 10 and 20 pair in the same entity starts
    // another vertex.
    EXPECT_EQ(vertices(p[4]), (V{{0, 0}, {3, 0}, {3, 3}}));
    EXPECT_EQ(p[4]->flags, 1);
    EXPECT_EQ(cads().size(), 1u);  // the LINE after an empty POLYLINE is kept
    EXPECT_NE(said_.find("fewer than 2 vertices"), std::string::npos) << said_;
}

// Fit points arrive as 11 and 21 and become the vertices of the curve. Control points arrive as 10
// and 20, and a spline that has only those yields nothing.
TEST_F(DxfRead, SplineFitPointsOnly) {
    ASSERT_EQ(read(dxf_file({{0, "SPLINE"}, {70, "1"}, {74, "3"}, {11, "0"}, {21, "0"}, {11, "1"}, {21, "2"}, {11, "3"}, {21, "1"},
                             {0, "SPLINE"}, {70, "8"}, {73, "4"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "0"}})),
              9);
    auto p = polylines();
    ASSERT_EQ(p.size(), 1u);  // control points only: dropped
    EXPECT_EQ(p[0]->code, 16);
    EXPECT_EQ(p[0]->flags, 1);
    EXPECT_EQ(p[0]->vertex_num, 3);
}

TEST_F(DxfRead, EllipseAngles) {
    const double pi = 3.14159265358979;
    // Fifteen digits are needed here: std::to_string keeps six decimals, and an error of 5e-7
    // radian is about 3e-5 degree, far above the 1e-9 allowed below.
    auto num = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.15g", v);
        return std::string(t);
    };
    // Centre (1, 2) with the long axis along x and 4 long; k is the ratio of the short axis to it,
    // and t0 and t1 are the start and end parameters in radians.
    auto e = [&](double k, double t0, double t1) {
        return Pairs{{0, "ELLIPSE"}, {10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {40, num(k)},
                     {41, num(t0)}, {42, num(t1)}};
    };
    Pairs all;
    for (const Pairs &p : {e(0.5, 0, 2 * pi), e(0.5, 0.0000001, 6.2831852), e(0.5, pi / 2, pi), e(0.5, pi / 4, 3 * pi / 2), e(1, 0.5, 1)})
        all.insert(all.end(), p.begin(), p.end());
    ASSERT_EQ(read(dxf_file(all)), 9);
    auto v = ellipses();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].Code, 0);
    EXPECT_EQ(v[0].SA, 0);
    EXPECT_EQ(v[0].EA, 360);
    // The ends miss 0 and 2 pi by about 1e-7 each, as happens with rounded files, and the ellipse
    // still counts as a full one.
    EXPECT_EQ(v[1].Code, 0);
    EXPECT_EQ(v[2].Code, 1);
    EXPECT_NEAR(v[2].SA, 90, 1e-9);
    EXPECT_NEAR(v[2].EA, 180, 1e-9);
    // The file gives the parameter of the ellipse, while SA and EA are true angles seen from the
    // centre. For ratio 0.5 the parameter 45 degrees becomes atan(0.5 * tan 45), about 26.57
    // degrees. At multiples of 90 both agree, which is why the 270 below is unchanged.
    EXPECT_NEAR(v[3].SA, std::atan(0.5) * 180 / pi, 1e-6);  // parametric 45
    EXPECT_NEAR(v[3].EA, 270, 1e-9);
    EXPECT_NEAR(v[4].SA, 0.5 * 180 / pi, 1e-4);  // a circle: the same angles
    EXPECT_DOUBLE_EQ(v[0].DX, 4);
    EXPECT_DOUBLE_EQ(v[0].K, 0.5);
}

TEST_F(DxfRead, TextCodesAndJustification) {
    ASSERT_EQ(read(dxf_file({{0, "TEXT"}, {8, "A"}, {62, "1"}, {10, "1"}, {20, "2"}, {40, "4.5"}, {50, "30"},
                             {1, "%%c10 %%D %%u%%o50%%% x"},
                             {0, "TEXT"}, {10, "1"}, {20, "2"}, {11, "7"}, {21, "8"}, {72, "2"}, {73, "3"}, {11, "5"}, {21, "6"}, {1, "R"},
                             {0, "TEXT"}, {72, "4"}, {1, "M"},
                             {0, "TEXT"}, {72, "9"}, {73, "1"}, {1, "odd"}},
                            layer_table({{"0", 7}, {"A", 3}}))),
              11);
    auto d = dimensions();
    ASSERT_EQ(d.size(), 4u);
    // The codes work in either case: %%c becomes the diameter sign, %%D the degree sign and %%% a
    // single percent sign, while %%u and %%o, the underline and overline switches, vanish.
    EXPECT_STREQ(d[0]->Text, "φ10 ° 50% x");
    EXPECT_EQ(d[0]->Layer, 1);
    EXPECT_EQ(d[0]->Color, 0xFF0000);
    EXPECT_EQ(d[0]->Type, 0);
    EXPECT_DOUBLE_EQ(d[0]->SearchPointX, 1);
    EXPECT_FLOAT_EQ(d[0]->FontHeight, 4.5f);
    EXPECT_FLOAT_EQ(d[0]->Angle, 30.0f);
    EXPECT_FLOAT_EQ(d[0]->FontSpace, 0.5f * dravik_dimension.Font_space);
    // The point (7, 8) comes before the 72 and 73, while the justification is still unknown, so it
    // is passed over. The later (5, 6) replaces the anchor (1, 2).
    EXPECT_EQ(d[1]->StartPoint, 12);
    EXPECT_EQ(d[1]->HorizontalAlign, 2);
    EXPECT_EQ(d[1]->VerticalAlign, 0);
    EXPECT_DOUBLE_EQ(d[1]->SearchPointX, 5);  // only the 11 after StartPoint was set
    EXPECT_DOUBLE_EQ(d[1]->SearchPointY, 6);
    EXPECT_EQ(d[2]->StartPoint, 0);
    // A 72 of 4 means middle: the text is centred, but StartPoint stays 0.
    EXPECT_EQ(d[2]->HorizontalAlign, 1);
    EXPECT_EQ(d[3]->StartPoint, 1);
    EXPECT_EQ(d[3]->VerticalAlign, 1);
}

TEST_F(DxfRead, LimitsSetTheView) {
    Pairs head{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$LIMMIN"}, {10, "10"}, {20, "20"},
               {9, "$LIMMAX"}, {10, "110"}, {20, "70"}, {0, "ENDSEC"}, {0, "EOF"}};
    ASSERT_EQ(read(dxf_text(head)), 1);
    EXPECT_FLOAT_EQ(Mag, 3.0f);
    // The view is centred on the limits: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_DOUBLE_EQ(MagX, 60);
    EXPECT_DOUBLE_EQ(MagY, 45);
    // xmax <= xmin, or all zero: the view stays.
    Mag = 1;
    MagX = MagY = 0;
    // Entry 8 is the x of $LIMMAX. At 5 it lies left of the minimum of 10, so the limits are
    // empty.
    head[8].second = "5";
    ASSERT_EQ(read(dxf_text(head)), 1);
    EXPECT_FLOAT_EQ(Mag, 1.0f);
    EXPECT_DOUBLE_EQ(MagX, 0);
}

// Wraps the body pairs in a block definition with base point (bx, by), the point of the block that
// lands on the insertion point.
Pairs block(const char *name, double bx, double by, const Pairs &body) {
    Pairs b{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, std::to_string(bx)}, {20, std::to_string(by)}};
    b.insert(b.end(), body.begin(), body.end());
    b.push_back({0, "ENDBLK"});
    return b;
}
// A reference to a block by name: 41 and 42 are the scale factors in x and y, 50 is the turn in
// degrees. The name is not checked, so a test can refer to a block that is missing or defined
// later.
Pairs insert(const char *name, double x, double y, double angle = 0, double fx = 1, double fy = 1,
             const char *layer = "0") {
    return {{0, "INSERT"}, {8, layer}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)},
            {41, std::to_string(fx)}, {42, std::to_string(fy)}, {50, std::to_string(angle)}};
}
Pairs concat(std::initializer_list<Pairs> parts) {
    Pairs all;
    for (const Pairs &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// On layer 0 on purpose, so that it takes over the layer of whatever insert places it. Lying along
// x from the origin, it shows shift, turn and scale directly in its end points.
const Pairs kUnitLine{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};

TEST_F(DxfRead, BlocksAndInserts) {
    Pairs blocks = concat({block("B", 0, 0, kUnitLine), block("BASE", 10, 0, {{0, "LINE"}, {10, "10"}, {20, "0"}, {11, "11"}, {21, "0"}}),
                           block("NEST", 0, 0, insert("B", 0, 1)), block("*D1", 0, 0, kUnitLine),
                           block("*D10", 0, 0, {{0, "POINT"}, {10, "9"}, {20, "9"}})});
    Pairs ents = concat({insert("B", 2, 0), insert("B", 2, 0, 90), insert("B", 0, 0, 90, 2, 1),
                         insert("BASE", 5, 5), insert("NEST", 1, 1), insert("NONE", 0, 0),
                         {{0, "DIMENSION"}, {2, "*D1"}, {10, "50"}, {20, "50"}, {41, "3"}, {42, "123.4"}},
                         insert("B", 0, 0, 0, 1, 1, "RED")});
    ASSERT_EQ(read(dxf_file(ents, layer_table({{"0", 7}, {"RED", 1}}), blocks)), 15);
    auto c = cads();
    // Eight references give seven lines, since NONE names no block and leaves only a message.
    ASSERT_EQ(c.size(), 7u);
    // Compares within 1e-9, because a turn by 90 degrees goes through sine and cosine and leaves
    // tiny remainders where zero is expected.
    auto at = [](const CAD &x, double sx, double sy, double ex, double ey) {
        return std::fabs(x.SX - sx) < 1e-9 && std::fabs(x.SY - sy) < 1e-9 && std::fabs(x.EX - ex) < 1e-9 &&
               std::fabs(x.EY - ey) < 1e-9;
    };
    EXPECT_TRUE(at(c[0], 2, 0, 3, 0));
    EXPECT_TRUE(at(c[1], 2, 0, 2, 1));  // turned about the insertion point
    // The end (1, 0) is scaled to (2, 0) and then turned to (0, 2). Turning first would give (0,
    // 1), as the factor 2 applies to x alone.
    EXPECT_TRUE(at(c[2], 0, 0, 0, 2));  // scaled in the block's axes, then turned
    EXPECT_TRUE(at(c[3], 5, 5, 6, 5));  // relative to the base point
    // B sits at (0, 1) inside NEST, and NEST at (1, 1), so the line starts at (1, 2).
    EXPECT_TRUE(at(c[4], 1, 2, 2, 2));  // nested
    // The dimension's own 10 and 20, here 50, do not move its block: the picture in "*D1" already
    // has final coordinates.
    EXPECT_TRUE(at(c[5], 0, 0, 1, 0));  // "*D1", not "*D10"; 41/42 ignored
    EXPECT_EQ(c[6].Layer, 1);           // a layer-0 entity takes the insert's layer
    EXPECT_EQ(c[6].Color, 0xFF0000);
    EXPECT_NE(said_.find("BLOCK NAME UNKNOWN [NONE]"), std::string::npos);
    EXPECT_EQ(block_list_num(&block_list_info), 5);
}

TEST_F(DxfRead, BlocksNestedTenDeep) {
    Pairs blocks = block("L0", 0, 0, kUnitLine);
    for (int i = 1; i <= 10; ++i) {
        std::string prev = "L" + std::to_string(i - 1), name = "L" + std::to_string(i);
        // Each level holds the one below twice, the second copy one unit higher. The lines double
        // from level to level, so L10 has 2^10 = 1024.
        blocks = concat({blocks, block(name.c_str(), 0, 0, concat({insert(prev.c_str(), 0, 0), insert(prev.c_str(), 0, 1)}))});
    }
    ASSERT_EQ(read(dxf_file(insert("L10", 0, 0), {}, blocks)), 13);
    auto c = cads();
    ASSERT_EQ(c.size(), 1024u);
    double top = 0;
    for (const CAD &x : c) top = std::max(top, x.SY);
    // The highest line takes the raised copy at each of the ten levels.
    EXPECT_DOUBLE_EQ(top, 10);
    // A block may refer to one defined after it.
    clear_drawing();
    // The blocks of the first read go too, so that only FIRST and LATER are left to be found.
    block_list_all_free(&block_list_info);
    blocks = concat({block("FIRST", 0, 0, insert("LATER", 2, 0, 90)), block("LATER", 1, 0, kUnitLine)});
    ASSERT_EQ(read(dxf_file(insert("FIRST", 10, 0), {}, blocks)), 13);
    c = cads();
    ASSERT_EQ(c.size(), 1u);
    // Taking off the base (1, 0) puts the line from (-1, 0) to (0, 0). Turned by 90 degrees and
    // moved by (2, 0) it runs from (2, -1) to (2, 0), and FIRST at x = 10 moves it to x = 12.
    EXPECT_NEAR(c[0].SX, 12, 1e-9);
    EXPECT_NEAR(c[0].SY, -1, 1e-9);
    EXPECT_NEAR(c[0].EX, 12, 1e-9);
    EXPECT_NEAR(c[0].EY, 0, 1e-9);
}

// The offset given to the reader moves plain entities directly, but for an insert it moves only
// the insertion point, from (2, 0) to (7, 5). Shifting the block's own lines as well would count
// the offset twice.
TEST_F(DxfRead, PartShiftedByTheInsertionPoint) {
    ASSERT_EQ(read(dxf_file(concat({kUnitLine, insert("B", 2, 0, 90)}), {}, block("B", 0, 0, kUnitLine)), 5, 5),
              13);
    auto c = cads();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_DOUBLE_EQ(c[0].SX, 5);
    EXPECT_DOUBLE_EQ(c[0].EX, 6);
    EXPECT_DOUBLE_EQ(c[0].EY, 5);
    EXPECT_NEAR(c[1].SX, 7, 1e-9);  // turned about (7, 5)
    EXPECT_NEAR(c[1].EY, 6, 1e-9);
}

TEST_F(DxfRead, ReadAddsOpenReplaces) {
    CAD old = make_cad(0, CAD_POINT, 1, 0xFFFFFF, 9, 9, 0, 0, 0, 0, 0);
    cad_list_add_first(&old, &cad_list_info);
    // Only an ENTITIES section: 8.
    std::string path = file("in.dxf", dxf_text(concat({{{0, "SECTION"}, {2, "ENTITIES"}}, kUnitLine,
                                                       {{0, "ENDSEC"}, {0, "EOF"}}})));
    EXPECT_EQ(DxfFileOpen(path.c_str(), 0, 0), 8);
    EXPECT_EQ(cads().size(), 2u);
    EXPECT_EQ(DxfFileOpenReplace(path.c_str()), 8);
    EXPECT_EQ(cads().size(), 1u);
    // A failed Open leaves the drawing.
    std::string bad = file("bad.dxf", dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}}));
    // The file stops without ENDSEC and EOF. The old drawing may be given up only once the new
    // file has been read to its end, so the one entity must still be there.
    EXPECT_EQ(DxfFileOpenReplace(bad.c_str()), 0);
    EXPECT_EQ(cads().size(), 1u);
}

TEST_F(DxfRead, VersionBoxes) {
    struct {
        const char *version;
        const char *box;
        const char *stored;
    } cases[] = {{"AC1009", nullptr, "R12J(AC1009)"},
                 {"AC1012", nullptr, "R13J(AC1012)"},
                 {"AC1015", "DXF R15(AC1015) doesn't correspond.", "R15(AC1015)"},
                 {"AC1006", "DXF GXⅢ(AC1006) doesn't correspond.", "GXⅢ(AC1006)"},
                 {"AC1027", "Only R12(AC1009) and R13J(AC1012)", "Unknown"}};
    for (const auto &c : cases) {
        // Emptied on each round, so that the size checked below counts the boxes of this version
        // alone.
        g_boxes.clear();
        // The box is a warning, not an error: the same sections are read whatever the version,
        // even an unknown one.
        EXPECT_EQ(read(dxf_file(kUnitLine, {}, {}, c.version)), 9) << c.version;
        EXPECT_STREQ(DxfVersion, c.stored);
        if (c.box == nullptr) {
            EXPECT_TRUE(g_boxes.empty()) << c.version;
        } else {
            ASSERT_EQ(g_boxes.size(), 1u) << c.version;
            EXPECT_EQ(g_boxes[0].line1, c.box);
        }
    }
}

// Stands in for the user. A box with a second button is a question and gets 0, which is No; a
// plain message with one button gets 1.
int answer_no(const char *, const char *, const char *, const char *, const char *b2, const char *) {
    return b2 != nullptr ? 0 : 1;
}

TEST_F(DxfRead, NoToTheVersionBoxFailsSilently) {
    msgbox_hook = answer_no;
    std::string before = drawing_state();
    EXPECT_EQ(read(dxf_file(kUnitLine, {}, {}, "AC1032")), 0);
    EXPECT_EQ(drawing_state(), before);
    // The refusal is still reported as a message and in the status line, and the drawing is left
    // as it was.
    EXPECT_NE(said_.find("HEADER ERROR"), std::string::npos);
    EXPECT_EQ(g_status.back(), "Reading DXF       □□□□□□□  [ = ERROR = ]");
}

TEST_F(DxfRead, ProgressTexts) {
    // All four sections must be present, because each sends its own text.
    ASSERT_EQ(read(dxf_file(kUnitLine, layer_table({{"0", 7}}), block("B", 0, 0, kUnitLine))), 15);
    std::vector<std::string> want{"Reading DXF       ■■□□□□□    [HEADER SECTION]",
                                  "Reading DXF       ■■■□□□□    [TABLES SECTION]",
                                  "Reading DXF       ■■■■□□□    [BLOCKS SECTION]",
                                  "Reading DXF       ■■■■■□□    [ENTITIES SECTION]",
                                  "Reading DXF       ■■■■■■□    [EOF SECTION]",
                                  "Reading Font File ■■■■■■■"};
    // The whole list is compared, so a repeated, extra or reordered text fails as well as a
    // missing one.
    EXPECT_EQ(g_status, want);
}

// Broken and hostile files: a message, no crash or hang, nothing changed.
TEST_F(DxfRead, BadFilesChangeNothing) {
    // Ten levels of ten references each: far beyond the explode limit.
    std::string nested = dxf_text(block("L0", 0, 0, kUnitLine));
    // Ten inserts at each of ten levels would explode into 10^10 lines from a file of about a
    // hundred references, so the reader has to count while it explodes instead of judging by file
    // size.
    for (int i = 1; i <= 10; ++i) {
        std::string prev = "L" + std::to_string(i - 1), name = "L" + std::to_string(i);
        Pairs body;
        for (int k = 0; k < 10; ++k) {
            Pairs one = insert(prev.c_str(), k, 0);
            body.insert(body.end(), one.begin(), one.end());
        }
        nested += dxf_text(block(name.c_str(), 0, 0, body));
    }
    std::string full = dxf_file(concat({kUnitLine, {{0, "CIRCLE"}, {10, "1"}, {40, "2"}}}),
                                layer_table({{"0", 7}, {"A", 1}}), block("B", 0, 0, kUnitLine));
    struct {
        const char *what;
        // A std::string built with an explicit length, since the binary case contains zero bytes,
        // at which a plain C string would end. Its 24 bytes are 18 letters and spaces and 6
        // control bytes.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"garbage", "hello\nworld\n\x01\x02\x03"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x02", 24)},
        {"truncated", full.substr(0, full.size() / 2)},
        {"no EOF", full.substr(0, full.rfind("  0\nEOF"))},
        {"EOF without a section", "  0\nEOF\n"},
        {"blocks referring to themselves",
         dxf_text(concat({{{0, "SECTION"}, {2, "BLOCKS"}}, block("A", 0, 0, concat({insert("A", 0, 0), insert("A", 1, 0), insert("A", 2, 0)})),
                          {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}, insert("A", 0, 0), {{0, "ENDSEC"}, {0, "EOF"}}}))},
        {"native drawing", "TABLES\nVer\n 4.0\nTABLES END\nTRACE (x)\nTRACE END\nEOF\n"},
        {"code without value", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10"},
        {"too many exploded",
         dxf_text({{0, "SECTION"}, {2, "BLOCKS"}}) + nested +
             dxf_text(concat({{{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}, insert("L10", 0, 0), {{0, "ENDSEC"}, {0, "EOF"}}}))},
    };
    // One entity is there beforehand, so that a failed read that emptied the drawing would show
    // up, not just one that added to it.
    CAD old = make_cad(0, CAD_LINE, 1, 0xFFFFFF, 0, 0, 1, 1, 0, 0, 0);
    cad_list_add_first(&old, &cad_list_info);
    // Lowered so that the nested case reaches the limit quickly; the larger value is put back
    // after the loop.
    dxf_explode_max = 100000;
    for (const auto &c : cases) {
        // Taken anew for each case, so a change is reported against the file that caused it.
        std::string before = drawing_state();
        g_boxes.clear();
        EXPECT_EQ(read(c.text), 0) << c.what;
        EXPECT_EQ(drawing_state(), before) << c.what;
        // One failure gives exactly one box, however many things are wrong in the file.
        ASSERT_EQ(g_boxes.size(), 1u) << c.what;
        EXPECT_EQ(g_boxes[0].title, "Dravik ERROR") << c.what;
        EXPECT_NE(g_boxes[0].line1.find("in.dxf"), std::string::npos) << c.what;
    }
    dxf_explode_max = 10000000;
    // A missing file.
    g_boxes.clear();
    diag_capture_begin();
    EXPECT_EQ(DxfFileOpen((dir() + "/missing.dxf").c_str(), 0, 0), 0);
    EXPECT_NE(diag_capture_end().find("The file could not be opened."), std::string::npos);
    EXPECT_EQ(g_boxes.size(), 1u);
}

// Hostile values that a read survives: the entity or the value is dropped.
TEST_F(DxfRead, BadValuesAreDropped) {
    // 300 layers are more than the table holds. The names share their beginnings, so that a layer
    // left out still finds a partial match.
    std::vector<std::pair<std::string, int>> many;
    for (int i = 0; i < 300; ++i) many.push_back({"L" + std::to_string(i), 1});
    std::string long_line(100 * 1024, 'x');
    // The first two lines are dropped: "nan" is not a number, and 1e999 is too large for a double
    // and becomes infinite. The overlong values check that the reader still takes the rest of such
    // a line as one value.
    Pairs ents{{0, "LINE"}, {10, "nan"}, {11, "1"},
               {0, "LINE"}, {10, "1e999"},
               {0, "CIRCLE"}, {40, "1"}, {62, "-2147483648"},
               {0, "LINE"}, {8, "L299"}, {62, "999"}, {11, "2"},
               {0, "TEXT"}, {1, long_line}, {10, "3"},
               {0, "MTEXT"}, {1, "skipped"},
               {0, "LINE"}, {999, long_line}, {11, "4"}};
    std::string text = dxf_file(ents, layer_table(many));
    // An unknown section is passed over.
    text = dxf_text({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "1"}, {0, "ENDSEC"}}) + text;
    // Dropped entities and extra layers do not lower the result, and the unknown section adds
    // nothing to it: header, tables and entities give 11.
    ASSERT_EQ(read(text), 11);
    EXPECT_EQ(DxfLayerIndex, 255);
    EXPECT_NE(said_.find("more than 256 layers"), std::string::npos);
    EXPECT_NE(said_.find("2 entities with a number that is not finite dropped"), std::string::npos) << said_;
    auto c = cads();
    ASSERT_EQ(c.size(), 3u);
    // INT_MIN as a colour gives 0, which stands for the layer's colour, and the circle names no
    // layer and so lies on layer 0.
    EXPECT_EQ(c[0].Color, 0xFF0000);  // BYLAYER: layer 0's colour
    EXPECT_EQ(c[1].Layer, 2);         // "L299" had no room: "L2" is in its name
    EXPECT_DOUBLE_EQ(c[2].EX, 4);     // pairs stayed in step
    auto d = dimensions();
    ASSERT_EQ(d.size(), 1u);
    // The text of 102400 characters is cut to 254, and the 10 that follows it is still read as the
    // x of the anchor.
    EXPECT_EQ(std::strlen(d[0]->Text), 254u);
    EXPECT_DOUBLE_EQ(d[0]->SearchPointX, 3);
}

}  // namespace
