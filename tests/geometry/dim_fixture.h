// Helpers shared by the dimension calculator tests: building picks, a record
// with stale arrays and caller fields, and checking a whole record.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "database/cad.h"
#include "database/settings.h"
#include "geometry/dimension.h"

// Picks from a list of (x, y) pairs: the first pair is point 1.
inline PICPOINT pick(std::initializer_list<std::initializer_list<double>> pts) {
    PICPOINT p;
    for (int i = 0; i < 7; ++i) p.x[i] = p.y[i] = -777;  // never read
    int i = 1;
    for (auto pt : pts) {
        p.x[i] = *pt.begin();
        p.y[i] = *(pt.begin() + 1);
        ++i;
    }
    return p;
}

// A record as a command hands it over again: caller fields set, the
// placement fields and text stale, strokes cached and an old instruction
// array of five entries.
inline void fill_stale(DIMENSION *d) {
    d->free_arrays();
    d->Layer = 7;
    d->Color = 0x123456;
    d->Color2 = 0x654321;
    d->Type = DIM_P;
    d->DrawType = DIM_SIZE_SCREEN;
    std::strcpy(d->Text, "old text");
    std::strcpy(d->UpperText, "+0.1");
    std::strcpy(d->LowerText, "-0.2");
    d->FontType = 3;
    d->FontHeight = 3.5f;
    d->FontSpace = 0.25f;
    d->WordSpace = 1.5f;
    d->SpaceUnder = 0.75f;
    d->Angle = 33;
    d->SearchPointX = -99;
    d->SearchPointY = -98;
    d->StartPoint = 12;
    d->HorizontalAlign = 2;
    d->VerticalAlign = 4;
    d->StrokeNum = 4;
    d->Stroke = static_cast<FONT_STROKE *>(std::calloc(4, sizeof(FONT_STROKE)));
    d->index = 5;
    d->AssistLine = static_cast<ASSISTLINE *>(std::calloc(5, sizeof(ASSISTLINE)));
    for (int i = 0; i < 5; ++i) d->AssistLine[i].defin = 99;
}

// The caller's fields are those fill_stale set.
inline void expect_caller_fields(const DIMENSION &d, const std::string &what) {
    EXPECT_EQ(d.Layer, 7) << what;
    EXPECT_EQ(d.Color, 0x123456) << what;
    EXPECT_EQ(d.Color2, 0x654321) << what;
    EXPECT_EQ(d.Type, DIM_P) << what;
    EXPECT_EQ(d.DrawType, DIM_SIZE_SCREEN) << what;
    EXPECT_STREQ(d.UpperText, "+0.1") << what;
    EXPECT_STREQ(d.LowerText, "-0.2") << what;
    EXPECT_EQ(d.FontType, 3) << what;
    EXPECT_EQ(d.FontHeight, 3.5f) << what;
    EXPECT_EQ(d.FontSpace, 0.25f) << what;
    EXPECT_EQ(d.WordSpace, 1.5f) << what;
    EXPECT_EQ(d.SpaceUnder, 0.75f) << what;
}

// One expected drawing instruction.
struct Entry {
    int defin = 0;
    double sx = 0, sy = 0, ex = 0, ey = 0, cx = 0, cy = 0, r = 0;
    Entry() = default;
    Entry(int d, double x1, double y1, double x2, double y2, double x0 = 0, double y0 = 0,
          double rr = 0)
        : defin(d), sx(x1), sy(y1), ex(x2), ey(y2), cx(x0), cy(y0), r(rr) {}
};

// The whole expected record content written by a calculator.
struct Expect {
    int result;
    const char *text;
    float angle;
    double ax, ay;
    int start, halign, valign;
    int index;
    Entry e[4];
};

// Checks result, text bytes, Angle as the float, anchor, placement and every
// field of every entry (ends within tol).
inline void expect_record(const DIMENSION &d, int result, const Expect &x, double tol,
                          const std::string &what) {
    EXPECT_EQ(result, x.result) << what;
    EXPECT_STREQ(d.Text, x.text) << what;
    EXPECT_EQ(d.Angle, x.angle) << what;
    EXPECT_NEAR(d.SearchPointX, x.ax, tol) << what;
    EXPECT_NEAR(d.SearchPointY, x.ay, tol) << what;
    EXPECT_EQ(d.StartPoint, x.start) << what;
    EXPECT_EQ(d.HorizontalAlign, x.halign) << what;
    EXPECT_EQ(d.VerticalAlign, x.valign) << what;
    EXPECT_EQ(d.StrokeNum, 0) << what;
    EXPECT_EQ(d.Stroke, nullptr) << what;
    ASSERT_EQ(d.index, x.index) << what;
    if (x.index == 0) {
        EXPECT_EQ(d.AssistLine, nullptr) << what;
        return;
    }
    ASSERT_NE(d.AssistLine, nullptr) << what;
    for (int i = 0; i < x.index; ++i) {
        const ASSISTLINE &a = d.AssistLine[i];
        const Entry &e = x.e[i];
        std::string w = what + " entry " + std::to_string(i);
        EXPECT_EQ(a.defin, e.defin) << w;
        EXPECT_NEAR(a.sx, e.sx, tol) << w;
        EXPECT_NEAR(a.sy, e.sy, tol) << w;
        EXPECT_NEAR(a.ex, e.ex, tol) << w;
        EXPECT_NEAR(a.ey, e.ey, tol) << w;
        EXPECT_NEAR(a.cx, e.cx, tol) << w;
        EXPECT_NEAR(a.cy, e.cy, tol) << w;
        EXPECT_NEAR(a.r, e.r, tol) << w;
    }
}

// No floating field of the record is NaN or infinite.
inline bool record_finite(const DIMENSION &d) {
    if (!std::isfinite(d.Angle) || !std::isfinite(d.SearchPointX) ||
        !std::isfinite(d.SearchPointY) || !std::isfinite(d.BaseStartX) ||
        !std::isfinite(d.BaseStartY) || !std::isfinite(d.BaseEndX) || !std::isfinite(d.BaseEndY))
        return false;
    for (int i = 0; i < d.index; ++i) {
        const ASSISTLINE &a = d.AssistLine[i];
        for (double v : {a.sx, a.sy, a.ex, a.ey, a.cx, a.cy, a.r})
            if (!std::isfinite(v)) return false;
    }
    return true;
}

// Field-by-field equality of two records, arrays compared by content.
inline bool same_record(const DIMENSION &a, const DIMENSION &b) {
    auto same_bits = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (a.Layer != b.Layer || a.Color != b.Color || a.Color2 != b.Color2 || a.Type != b.Type ||
        a.DrawType != b.DrawType || std::strcmp(a.Text, b.Text) != 0 ||
        std::strcmp(a.UpperText, b.UpperText) != 0 || std::strcmp(a.LowerText, b.LowerText) != 0 ||
        a.FontType != b.FontType || a.FontHeight != b.FontHeight || a.FontSpace != b.FontSpace ||
        a.WordSpace != b.WordSpace || a.SpaceUnder != b.SpaceUnder ||
        std::memcmp(&a.Angle, &b.Angle, sizeof a.Angle) != 0 ||
        !same_bits(a.SearchPointX, b.SearchPointX) || !same_bits(a.SearchPointY, b.SearchPointY) ||
        a.StartPoint != b.StartPoint || a.HorizontalAlign != b.HorizontalAlign ||
        a.VerticalAlign != b.VerticalAlign || a.StrokeNum != b.StrokeNum || a.index != b.index)
        return false;
    if ((a.AssistLine == nullptr) != (b.AssistLine == nullptr)) return false;
    for (int i = 0; i < a.index; ++i) {
        const ASSISTLINE &p = a.AssistLine[i], &q = b.AssistLine[i];
        if (p.defin != q.defin || !same_bits(p.sx, q.sx) || !same_bits(p.sy, q.sy) ||
            !same_bits(p.ex, q.ex) || !same_bits(p.ey, q.ey) || !same_bits(p.cx, q.cx) ||
            !same_bits(p.cy, q.cy) || !same_bits(p.r, q.r))
            return false;
    }
    for (int i = 0; i < a.StrokeNum; ++i) {
        const FONT_STROKE &p = a.Stroke[i], &q = b.Stroke[i];
        if (p.code != q.code || !same_bits(p.sx, q.sx) || !same_bits(p.ex, q.ex)) return false;
    }
    return true;
}

// Dimension digits 3 and the default comparing decimals for every test.
class DimTest : public ::testing::Test {
protected:
    void SetUp() override {
        dravik_dimension.dimension_figure = 3;
        compa_digits = 3;
        calcu_digits = 10;
        dim_text_width_func = dim_text_width_none;
    }
    void TearDown() override { dim_text_width_func = dim_text_width_none; }
};
