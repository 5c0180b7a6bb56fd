// Dimension lines of the format versions 0 to 3: the picked points are read
// and the dimension calculators rebuild the drawing instructions.
#include <cstring>
#include <string>

#include "database/charset.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "exchange/dvk.h"
#include "exchange/dvk_fields.h"
#include "geometry/dimension.h"

using namespace dvk;

namespace {

// Field numbers of one layout (0: not present).
struct Layout {
    int text, upper, lower;
    int first;  // first point field F
    bool v01;   // the fixed point fields of versions 0 and 1
};

void copy_text(const LINE_FIELDS &f, int n, char *dst, std::size_t size) {
    if (n == 0) return;
    std::string t(f.field(n));
    text_copy(dst, size, t.c_str());
}

// The record every layout starts from: the dimension settings. The spacing
// is the one the read record gets afterwards (ninths of the text height),
// so a leader's shelf is measured as its text is shown.
void legacy_start(DIMENSION *d) {
    init_dimension(d);
    const DIMENSION_SET &s = dravik_dimension;
    d->DrawType = s.Draw_Type;
    d->FontType = s.font_Type;
    d->FontHeight = s.Font_height;
    d->FontSpace = s.Font_height / 9.0f * s.Font_space;
    d->Angle = 0.0f;
    d->StartPoint = 0;
    d->SearchPointX = d->SearchPointY = 0.0;
}

int legacy(std::string_view line, DIMENSION *d, const Layout &lay) {
    LINE_FIELDS f;
    LineSplitAll(line, ',', &f);
    legacy_start(d);
    d->Layer = to_int(f.field(1));
    d->Type = to_int(f.field(2));
    copy_text(f, lay.text, d->Text, sizeof d->Text);
    copy_text(f, lay.upper, d->UpperText, sizeof d->UpperText);
    copy_text(f, lay.lower, d->LowerText, sizeof d->LowerText);

    PICPOINT pic;
    std::memset(&pic, 0, sizeof pic);
    auto pt = [&](int slot, int fx) {
        pic.x[slot] = to_real(f.field(fx));
        pic.y[slot] = to_real(f.field(fx + 1));
    };
    const int F = lay.first;
    // The fields after P1 and P2 that versions 0 and 1 keep at fixed places.
    const int x3 = lay.v01 ? 10 : F + 4;
    const int p4a = lay.v01 ? 12 : F + 5;  // P4 of the radius
    const int x6 = lay.v01 ? 17 : F + 4;
    const int p4b = lay.v01 ? 12 : F + 6;  // P4 of the angle
    switch (d->Type) {
    case DIM_X:
    case DIM_Y:
    case DIM_P:
        pt(1, F);
        pt(2, F + 2);
        pt(3, F + 4);
        break;
    case DIM_R:
        pt(1, F);
        pt(2, F + 2);
        pic.x[3] = to_real(f.field(x3));
        pt(4, p4a);
        break;
    case DIM_D:
        pt(1, F);
        pt(2, F + 2);
        pic.x[6] = to_real(f.field(x6));
        break;
    case DIM_A:
        pt(1, F);
        pt(2, F + 2);
        pt(3, F + 4);
        pt(4, p4b);
        break;
    case DIM_PT:
    case DIM_HD:
        pt(1, F);
        pt(2, F + 2);
        break;
    case DIM_AT:
        d->SearchPointX = to_real(f.field(F));
        d->SearchPointY = to_real(f.field(F + 1));
        break;
    default: break;
    }
    if (lay.v01) pt(5, 14);

    char text[sizeof d->Text];
    std::memcpy(text, d->Text, sizeof text);
    switch (d->Type) {
    case DIM_X: Dimension_X_Culc(d, pic); break;
    case DIM_Y: Dimension_Y_Culc(d, pic); break;
    case DIM_P: Dimension_P_Culc(d, pic); break;
    case DIM_R: Dimension_R_Culc(d, pic); break;
    case DIM_D: Dimension_D_Culc(d, pic); break;
    case DIM_A: Dimension_A_Culc(d, pic); break;
    case DIM_PT: Dimension_PT_Culc(d, pic); break;
    case DIM_HD: Dimension_HD_Culc(d, pic); break;
    default: break;
    }
    std::memcpy(d->Text, text, sizeof text);
    return 1;
}

}  // namespace

int DimensionVer1(std::string_view line, DIMENSION *out) {
    return legacy(line, out, Layout{3, 0, 0, 6, true});
}

int DimensionVer2(std::string_view line, DIMENSION *out) {
    return legacy(line, out, Layout{5, 6, 7, 10, false});
}

int DimensionVer3(std::string_view line, DIMENSION *out) {
    LINE_FIELDS f;
    LineSplitAll(line, ',', &f);
    if (to_int(f.field(2)) != 100) return legacy(line, out, Layout{3, 4, 5, 6, false});
    // The plain text of version 3: no calculator, no instructions.
    legacy_start(out);
    out->Layer = to_int(f.field(1));
    out->Type = 100;
    out->FontType = to_int(f.field(3));
    out->DrawType = to_int(f.field(4));
    copy_text(f, 5, out->Text, sizeof out->Text);
    copy_text(f, 6, out->UpperText, sizeof out->UpperText);
    copy_text(f, 7, out->LowerText, sizeof out->LowerText);
    out->FontHeight = to_float(f.field(8));
    out->FontSpace = to_float(f.field(9));
    out->SearchPointX = to_real(f.field(10));
    out->SearchPointY = to_real(f.field(11));
    out->Angle = to_float(f.field(12));
    return 2;
}
