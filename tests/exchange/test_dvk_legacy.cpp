// Dimension lines of versions 0 to 3: the picked points by the old layouts,
// rebuilt by the calculators, with the file's text put back.
#include <cmath>

#include "database/diag.h"
#include "dvk_fixture.h"
#include "display/font.h"
#include "display/vector_text.h"
#include "geometry/dimension.h"

namespace {

// The text width function is a global that the leader tests replace, so it is put back before the
// base class cleans up; otherwise later tests would measure text with it.
class DvkLegacy : public DvkTest {
  protected:
    void TearDown() override {
        dim_text_width_func = dim_text_width_none;
        DvkTest::TearDown();
    }
};

// A legacy line whose number fields hold their own field number, so the
// expected points can be written as field numbers.
std::string legacy_line(int version, int type) {
    // Fields 1 and 2 are the layer and the type, and the loop fills 3 to 17. For version 3 and
    // type 10 the line is 1,10,"T,1",up,lo,6,7 and so on to 17. The comma inside the quotes checks
    // that the reader does not split the text.
    std::string s = "1," + std::to_string(type);
    for (int f = 3; f <= 17; ++f) {
        s += ",";
        // Versions 0, 1 and 3 keep the text in field 3 and version 2 in field 5; in versions 2 and
        // 3 the upper and lower text stand right behind it.
        bool text = (version <= 1 && f == 3) || (version == 2 && f == 5) || (version == 3 && f == 3);
        if (text)
            s += "\"T,1\"";
        else if ((version == 2 && (f == 6 || f == 7)) || (version == 3 && (f == 4 || f == 5)))
            s += f % 2 ? "lo" : "up";
        else
            s += std::to_string(f);
    }
    return s;
}

struct Slot {
    int slot;
    double x, y;
};

TEST_F(DvkLegacy, LayoutsByVersionAndType) {
    // Slots of the PICPOINT by the old layouts (F: 6 for versions 0, 1 and 3,
    // 10 for version 2; versions 0 and 1 keep fixed fields and P5).
    struct Case {
        int version, type;
        // {1, 6, 7} means that slot 1 takes x from field 6 and y from field 7. A 0 as y marks a
        // slot whose second half the file does not give, such as {3, 10, 0} of type 40. For type
        // 90 the first point is the search point.
        std::vector<Slot> pic;
        double search_x = 0, search_y = 0;
    } cases[] = {
        {1, 10, {{1, 6, 7}, {2, 8, 9}, {3, 10, 11}, {5, 14, 15}}},
        {0, 30, {{1, 6, 7}, {2, 8, 9}, {3, 10, 11}, {5, 14, 15}}},
        {1, 40, {{1, 6, 7}, {2, 8, 9}, {3, 10, 0}, {4, 12, 13}, {5, 14, 15}}},
        {1, 50, {{1, 6, 7}, {2, 8, 9}, {6, 17, 0}, {5, 14, 15}}},
        {1, 60, {{1, 6, 7}, {2, 8, 9}, {3, 10, 11}, {4, 12, 13}, {5, 14, 15}}},
        {1, 70, {{1, 6, 7}, {2, 8, 9}, {5, 14, 15}}},
        {1, 90, {{5, 14, 15}}, 6, 7},
        {2, 20, {{1, 10, 11}, {2, 12, 13}, {3, 14, 15}}},
        {2, 40, {{1, 10, 11}, {2, 12, 13}, {3, 14, 0}, {4, 15, 16}}},
        {2, 50, {{1, 10, 11}, {2, 12, 13}, {6, 14, 0}}},
        {2, 60, {{1, 10, 11}, {2, 12, 13}, {3, 14, 15}, {4, 16, 17}}},
        {2, 80, {{1, 10, 11}, {2, 12, 13}}},
        {2, 90, {}, 10, 11},
        {3, 10, {{1, 6, 7}, {2, 8, 9}, {3, 10, 11}}},
        {3, 40, {{1, 6, 7}, {2, 8, 9}, {3, 10, 0}, {4, 11, 12}}},
        {3, 50, {{1, 6, 7}, {2, 8, 9}, {6, 10, 0}}},
        {3, 60, {{1, 6, 7}, {2, 8, 9}, {3, 10, 11}, {4, 12, 13}}},
        {3, 70, {{1, 6, 7}, {2, 8, 9}}},
        {3, 90, {}, 6, 7},
        {3, 55, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " type " << c.type);
        std::string line = legacy_line(c.version, c.type);
        DIMENSION got;
        DVK_LINES none("");
        ASSERT_EQ(DimensionLook(line, &got, &none, c.version), 1);

        // What the calculator makes of those points.
        DIMENSION want;
        init_dimension(&want);
        want.DrawType = dravik_dimension.Draw_Type;
        want.FontSpace = dravik_dimension.Font_height / 9.0f * dravik_dimension.Font_space;
        want.Layer = 1;
        want.Type = c.type;
        std::strcpy(want.Text, "T,1");
        want.SearchPointX = c.search_x;
        want.SearchPointY = c.search_y;
        PICPOINT pic{};
        for (const Slot &s : c.pic) {
            pic.x[s.slot] = s.x;
            pic.y[s.slot] = s.y;
        }
        // Types 55 and 90 have no calculator here and reach default, so their result is what
        // init_dimension left plus the values set above.
        switch (c.type) {
        case 10: Dimension_X_Culc(&want, pic); break;
        case 20: Dimension_Y_Culc(&want, pic); break;
        case 30: Dimension_P_Culc(&want, pic); break;
        case 40: Dimension_R_Culc(&want, pic); break;
        case 50: Dimension_D_Culc(&want, pic); break;
        case 60: Dimension_A_Culc(&want, pic); break;
        case 70: Dimension_PT_Culc(&want, pic); break;
        case 80: Dimension_HD_Culc(&want, pic); break;
        default: break;
        }
        // This changes Angle and StartPoint through their pointers, so it has to run before the
        // two are compared.
        DimensionAngleCH(&want.Angle, &want.StartPoint);
        EXPECT_STREQ(got.Text, "T,1");
        EXPECT_STREQ(got.UpperText, c.version >= 2 ? "up" : "");
        EXPECT_STREQ(got.LowerText, c.version >= 2 ? "lo" : "");
        EXPECT_EQ(got.Type, c.type);
        EXPECT_EQ(got.Layer, 1);
        EXPECT_EQ(got.DrawType, dravik_dimension.Draw_Type);
        EXPECT_EQ(got.SearchPointX, want.SearchPointX);
        EXPECT_EQ(got.SearchPointY, want.SearchPointY);
        EXPECT_EQ(got.Angle, want.Angle);
        EXPECT_EQ(got.StartPoint, want.StartPoint);
        ASSERT_EQ(got.index, want.index);
        // Both sides come from the same calculator and the same points, so the assist lines are
        // compared byte for byte, with no tolerance.
        for (int k = 0; k < got.index; ++k)
            EXPECT_EQ(std::memcmp(&got.AssistLine[k], &want.AssistLine[k], sizeof(ASSISTLINE)), 0) << k;
    }
}

TEST_F(DvkLegacy, VersionTwoRadius) {
    std::string t = "TABLES\nVer\n 2.0\nTABLES END\nDIMENSION\n"
                    "1,40,x,x,R5,,,x,x,0,0,5,0,5,0,90\nDIMENSION END\nEOF\n";
    std::string p = file("r.dvk", t);
    ASSERT_EQ(dvkFileOpen(p.c_str()), 1);
    const DIMENSION &d = *static_cast<const DIMENSION *>(dimension_list_info.head->data);
    EXPECT_STREQ(d.Text, "R5");
    EXPECT_EQ(d.Type, 40);
    EXPECT_GT(d.index, 0);
    DIMENSION want;
    init_dimension(&want);
    // Fields 10 to 16 of the record are 0,0,5,0,5,0,90. By the version 2 layout slot 1 is (0,0),
    // slot 2 is (5,0), slot 3 has x 5 and slot 4 is (0,90); just the nonzero values are set here.
    PICPOINT pic{};
    pic.x[2] = 5;
    pic.x[3] = 5;
    pic.y[4] = 90;
    ASSERT_EQ(Dimension_R_Culc(&want, pic), 1);
    ASSERT_EQ(d.index, want.index);
    for (int k = 0; k < d.index; ++k)
        EXPECT_EQ(std::memcmp(&d.AssistLine[k], &want.AssistLine[k], sizeof(ASSISTLINE)), 0) << k;
}

// A leader without shelf end measures the file's text; in a part it is
// rebuilt at the file's points and then shifted.
TEST_F(DvkLegacy, LeaderInAPartRebuiltThenShifted) {
    // Two units per character give "abc" a width of 6 without a font being loaded.
    dim_text_width_func = [](DIMENSION *d) { return std::strlen(d->Text) * 2.0; };
    std::string p = file("part.dvk", "TABLES\nVer\n 3.0\nTABLES END\nDIMENSION\n"
                                     "7,80,\"abc\",\"\",\"\",0,0,10,5\nDIMENSION END\nEOF\n");
    // The file's layer is 7, so the 3 found below is the current layer.
    NowLayer = 3;
    ASSERT_EQ(ReadPartsFileNameGet(p.c_str(), 100, 200), 1);
    const DIMENSION &d = *static_cast<const DIMENSION *>(dimension_list_info.head->data);
    EXPECT_STREQ(d.Text, "abc");
    EXPECT_EQ(d.Layer, 3);
    ASSERT_EQ(d.index, 2);
    // Tip (0, 0), knee (10, 5), shelf of the text's width 6 to the right.
    EXPECT_EQ(d.AssistLine[0].sx, 110);
    EXPECT_EQ(d.AssistLine[0].sy, 205);
    // The line runs from the knee back to the tip, so the tip (0,0), shifted by (100,200), is its
    // end.
    EXPECT_EQ(d.AssistLine[0].ex, 100);
    EXPECT_EQ(d.AssistLine[0].ey, 200);
    EXPECT_EQ(d.AssistLine[1].sx, 110);
    EXPECT_NEAR(d.AssistLine[1].ex, 116, 1e-9);
    EXPECT_NEAR(d.AssistLine[1].ey, 205, 1e-9);
    EXPECT_NEAR(d.SearchPointX, 116, 1e-9);
    EXPECT_NEAR(d.SearchPointY, 205, 1e-9);
}

// A legacy leader without shelf end read with the shipped stroke font: the
// shelf is as long as the file's text laid out at the knee.
TEST_F(DvkLegacy, LeaderWithTheShippedFont) {
    font_list_all_free();
    // This names a path that does not exist, so the glyphs come from normal.cxf alone.
    std::strcpy(dravik_dimension.font_file2, "/nonexistent/missing.cxf");
    ASSERT_EQ(font_open((std::string(DRAVIK_SOURCE_DIR) + "/data/font/normal.cxf").c_str()), 1);
    // This must come before the file is opened, because the leader's shelf is measured while the
    // file is read.
    vector_text_install();
    std::string p = file("leader.dvk", "TABLES\nVer\n 2.0\nTABLES END\nDIMENSION\n"
                                       "1,80,x,x,HOLE 8,,,x,x,0,0,10,10\nDIMENSION END\nEOF\n");
    ASSERT_EQ(dvkFileOpen(p.c_str()), 1);
    const DIMENSION &d = *static_cast<const DIMENSION *>(dimension_list_info.head->data);
    EXPECT_STREQ(d.Text, "HOLE 8");
    DIMENSION probe;
    init_dimension(&probe);
    std::strcpy(probe.Text, "HOLE 8");
    probe.SearchPointX = probe.SearchPointY = 10;
    double w = CulcTextVector(nullptr, &probe);
    // Guards the comparison below: if the width came out as 0, a shelf of no length would agree
    // with it.
    ASSERT_GT(w, 5);
    ASSERT_EQ(d.index, 2);
    EXPECT_EQ(d.AssistLine[1].sx, 10);
    EXPECT_NEAR(d.AssistLine[1].ex, 10 + w, 1e-9);
    // The font list is shared, so it is emptied for the tests that follow.
    font_list_all_free();
}

}  // namespace
