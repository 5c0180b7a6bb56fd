// Written then read: what a DXF file keeps of a drawing.
#include <algorithm>
#include <cmath>
#include <map>

#include "database/diag.h"
#include "database/number.h"
#include "dxf_fixture.h"
#include "exchange/dxf.h"

namespace {

class DxfRoundTrip : public DvkTest {
  protected:
    void SetUp() override {
        DvkTest::SetUp();
        clear_drawing();
        DxfLayerIndex = 0;
    }
    // Writes the drawing, empties it and reads the file back.
    void round_trip() {
        for (int i = 0; i < LAYER_NUM; ++i) names_[i] = Layer[i].name;
        std::string path = dir() + "/rt.dxf";
        ASSERT_FALSE(saved(path).empty());
        clear_drawing();
        diag_capture_begin();
        int r = DxfFileOpen(path.c_str(), 0, 0);
        diag_capture_end();
        ASSERT_EQ(r, 15);
    }
    std::string names_[LAYER_NUM];
};

bool near6(double a, double b) {
    return std::fabs(a - b) < 5e-7;
}

TEST_F(DxfRoundTrip, EntitiesComeBack) {
    one_of_each();
    // A few values that need all six decimals.
    CAD extra = make_cad(2, CAD_LINE, 3, 0xFF00FF, 1.2345674, -9.8765436, 1e5 + 0.000001, 0, 0, 0, 0);
    cad_list_add_last(&extra, &cad_list_info);
    std::vector<CAD> before_cads = cads();
    std::vector<std::vector<std::pair<double, double>>> before_polys;
    for (const POLYLINE *p : polylines()) before_polys.push_back(vertices(p));
    std::vector<int> before_flags;
    for (const POLYLINE *p : polylines()) before_flags.push_back(p->flags);
    std::vector<ELLIPSE> before_ellipses = ellipses();
    round_trip();

    // Every point, line, arc and circle (the dimension adds lines of its own).
    std::vector<CAD> after = cads();
    std::vector<bool> used(after.size(), false);
    for (const CAD &b : before_cads) {
        bool found = false;
        for (std::size_t i = 0; i < after.size() && !found; ++i) {
            const CAD &a = after[i];
            if (used[i] || a.Code != b.Code || Layer[a.Layer].name != names_[b.Layer]) continue;
            bool geo = b.Code == CAD_CIRCLE ? near6(a.CX, b.CX) && near6(a.CY, b.CY) && near6(a.R, b.R)
                                            : near6(a.SX, sg(b.SX, 6)) && near6(a.SY, sg(b.SY, 6)) &&
                                                  near6(a.EX, sg(b.EX, 6)) && near6(a.EY, sg(b.EY, 6));
            if (!geo || a.Style != b.Style) continue;
            // Table colours come back; black is BYBLOCK (the layer's), others 3.
            int want = b.Color == 0 ? Layer[a.Layer].color : DvkToDxf_color(b.Color) == 3 ? 0x00FF00 : b.Color;
            if (a.Color != want) continue;
            used[i] = found = true;
        }
        EXPECT_TRUE(found) << "code " << b.Code << " at " << b.SX << "," << b.SY;
    }

    // Broken lines, splines and B-splines come back as broken lines through
    // the same vertices, closed ones closed.
    auto polys = polylines();
    ASSERT_EQ(polys.size(), before_polys.size());
    for (const POLYLINE *p : polys) {
        EXPECT_EQ(p->code, POLYLINE_BROKEN_LINE);
        EXPECT_EQ(p->style, 2);
        bool found = false;
        for (std::size_t i = 0; i < before_polys.size() && !found; ++i)
            found = vertices(p) == before_polys[i] && p->flags == before_flags[i];
        EXPECT_TRUE(found) << p->vertex_num << " vertices";
    }

    // Ellipses: the full one, the partial one within 1e-4 degree, the one
    // with K above 1 with its axes exchanged, the one with K 0 left out.
    auto el = ellipses();
    ASSERT_EQ(el.size(), 3u);
    std::sort(el.begin(), el.end(), [](const ELLIPSE &a, const ELLIPSE &b) {
        return a.Code != b.Code ? a.Code < b.Code : a.DX > b.DX;
    });
    EXPECT_EQ(el[0].Code, 0);
    EXPECT_EQ(el[0].SA, 0);
    EXPECT_EQ(el[0].EA, 360);
    EXPECT_EQ(el[1].Code, 1);
    EXPECT_NEAR(el[1].SA, 30, 1e-4);
    EXPECT_NEAR(el[1].EA, 200, 1e-4);
    EXPECT_DOUBLE_EQ(el[1].DX, 4);
    EXPECT_DOUBLE_EQ(el[1].K, 0.5);
    EXPECT_DOUBLE_EQ(el[2].DX, -6);
    EXPECT_DOUBLE_EQ(el[2].DY, 8);
    EXPECT_DOUBLE_EQ(el[2].K, 0.5);
    EXPECT_NEAR(el[2].SA, 300, 1e-4);
    EXPECT_NEAR(el[2].EA, 110, 1e-4);
    for (const ELLIPSE &e : el) EXPECT_EQ(e.Color, 0x0000FF);

    // Texts: anchor, height, angle and StartPoint.
    auto d = dimensions();
    ASSERT_EQ(d.size(), 2u);
    if (d[0]->StartPoint == 0) std::swap(d[0], d[1]);
    EXPECT_STREQ(d[0]->Text, "100.5");
    EXPECT_DOUBLE_EQ(d[0]->SearchPointX, 5);
    EXPECT_DOUBLE_EQ(d[0]->SearchPointY, 6);
    EXPECT_FLOAT_EQ(d[0]->FontHeight, 3.5f);
    EXPECT_FLOAT_EQ(d[0]->Angle, 15.0f);
    EXPECT_EQ(d[0]->StartPoint, 11);
    EXPECT_STREQ(d[1]->Text, "plain");
    EXPECT_EQ(d[1]->StartPoint, 0);
    EXPECT_DOUBLE_EQ(d[1]->SearchPointY, -2);

    // Layers: names, colours and visibility of the table written.
    std::map<std::string, int> layer;
    for (int i = 0; i <= DxfLayerIndex; ++i) layer[Layer[i].name] = i;
    ASSERT_TRUE(layer.count("TITLE"));
    EXPECT_EQ(Layer[layer["TITLE"]].color, 0xC0C0C0);
    EXPECT_EQ(Layer[layer["TITLE"]].display, 0);
    EXPECT_EQ(Layer[layer["5"]].display, 0);
    EXPECT_EQ(Layer[layer["1"]].display, 1);
    EXPECT_EQ(NowLayer, layer["1"]);
}

}  // namespace
