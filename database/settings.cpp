/*
 * Fills the global settings records, the layer table, the attributes of new entities and the saved
 * views with compiled defaults, and resets single dimension records from those settings.
 * dravik_global_init runs one helper per record, then builds the start-up drawing out of values
 * the earlier helpers have just stored, so the order of its calls matters. init_dimension reads
 * the globals at the moment it is called: a later change of settings reaches only records
 * initialised after it.
 */
#include "database/settings.h"

#include <cstdio>

#include "database/cad.h"
#include "database/charset.h"
#include "database/config.h"
#include "database/hooks.h"
#include "database/lists.h"

USER_SET dravik_user;
SYSTEM_SET dravik_system;
DIMENSION_SET dravik_dimension;
COLOR_SET dravik_color;
LINE_STYLE dravik_line_style[LINE_STYLE_NUM];
DIGITS_SET dravik_digits;
CAM_SET dravik_cam;
PRINTER_SET printer;
PRINTER_SET keep_printer;

LAYER Layer[LAYER_NUM];

int NowLayer = 1;
int NowColor = 0x00FF00;
int NowStyle = 1;

float GamenMag[GAMEN_NUM];
float GamenMagX[GAMEN_NUM];
float GamenMagY[GAMEN_NUM];

int calcu_digits = 10;
int compa_digits = 3;

namespace {

// N is deduced from the array itself, so the bound cannot disagree with the field; a plain char
// pointer does not compile here. Text longer than N - 1 characters is cut, and the result is
// terminated in either case.
template <std::size_t N>
void set_text(char (&field)[N], const char *text) {
    // The text goes in as an argument, not as the format, so the "%s" inside the command defaults
    // is stored literally.
    std::snprintf(field, N, "%s", text);
}

void user_defaults() {
    set_text(dravik_user.UserName, "Your Name");
    set_text(dravik_user.CompanyName, "Your Company");
    Get_charset();
    GetConfigPath(dravik_user.ConfigPath);
    set_text(dravik_user.BrowserPath, "netscape");
    home_of_user(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath);
    // Copies the field filled just above, so it has to stay after home_of_user.
    set_text(dravik_user.CadPath, dravik_user.CurrentPath);
    set_text(dravik_user.NcPath, "CADPATH");
    set_text(dravik_user.PrintCommand, "lpr %s");
    set_text(dravik_user.EditorCommand, "kterm -e vi %s");
    set_text(dravik_user.BrowserCommand, "netscape %s");
}

// Centred for an 800 x 600 window, truncated towards zero; a screen smaller
// than the window gives a negative position.
int centred(int screen, int window) {
    // A 1920 pixel wide screen gives (1920 - 800) / 2 = 560; a 640 pixel one gives -80.
    return (screen - window) / 2;
}

void system_defaults() {
    SYSTEM_SET &s = dravik_system;
    s.Wait = 100;
    s.LostCurrent = 0;
    s.RealTimeLayerSet = 1;
    s.WinMode = 0;
    // Zero is the fallback if screen_size stores nothing; the window position then becomes -400,
    // -300.
    int width = 0, height = 0;
    screen_size(&width, &height);
    s.win_x_pos = centred(width, 800);
    s.win_y_pos = centred(height, 600);
    s.win_width = 800;
    s.win_height = 600;
    s.SnapFlag = 0;
    s.GridPitch = 0.5f;
    s.ScreenLength = 300.0;
    s.AreaWidth = 0;
    s.AreaHeight = 0;
    s.AreaRatio = 0.0;
    s.ZoomMag = 1.5f;
    s.Splits = 15.0f;
    s.Search = 2.0f;
    s.ScrollPitch = 50.0f;
    s.Length = 50.0f;
    s.FilletRC = 10.0f;
}

void dimension_defaults() {
    DIMENSION_SET &d = dravik_dimension;
    d.Draw_Type = 2;
    d.font_Type = 1;
    d.Font_height = 3.2f;
    d.Font_space = 2.0f;
    d.Word_space = 8.0f;
    d.Font_space_line = 0.625f;
    d.arrow_length = 3.0f;
    d.arrow_angle = 10.0f;
    d.arrow_line_extension = 5.0f;
    d.assistance_line_extension = 0.625f;
    d.assistance_line_space = 0.625f;
    d.dimension_figure = 3;
    set_text(d.font_file1, "normal.cxf");
    set_text(d.font_file2, "japanese.cxf");
}

}  // namespace

// The pointers refer to the live dravik_color record, so writing through one changes the setting
// itself. The table order defines the index: 0 is ColorMenu01, 24 is ColorMenu25. Callers whose
// index may fall outside that range must test for null.
int *color_menu_field(int i) {
    static int *const fields[25] = {
        &dravik_color.ColorMenu01, &dravik_color.ColorMenu02, &dravik_color.ColorMenu03,
        &dravik_color.ColorMenu04, &dravik_color.ColorMenu05, &dravik_color.ColorMenu06,
        &dravik_color.ColorMenu07, &dravik_color.ColorMenu08, &dravik_color.ColorMenu09,
        &dravik_color.ColorMenu10, &dravik_color.ColorMenu11, &dravik_color.ColorMenu12,
        &dravik_color.ColorMenu13, &dravik_color.ColorMenu14, &dravik_color.ColorMenu15,
        &dravik_color.ColorMenu16, &dravik_color.ColorMenu17, &dravik_color.ColorMenu18,
        &dravik_color.ColorMenu19, &dravik_color.ColorMenu20, &dravik_color.ColorMenu21,
        &dravik_color.ColorMenu22, &dravik_color.ColorMenu23, &dravik_color.ColorMenu24,
        &dravik_color.ColorMenu25,
    };
    return i >= 0 && i < 25 ? fields[i] : nullptr;
}

namespace {

void color_defaults() {
    static const int menu[25] = {
        0x00FF00, 0x00FFFF, 0xFFFF00, 0x0000FF, 0xFFFFFF, 0xFF00FF, 0xFFC0CB, 0xFFA500, 0xDA70D6,
        0xFFD700, 0xFF8EC7, 0xFF69B4, 0xDAA520, 0xADFF2F, 0x32CD32, 0x9ACD32, 0x5F9EA0, 0x4682B4,
        0x48D1CC, 0xADD8E6, 0x7FFFD4, 0xF8F4D8, 0xE0E0E0, 0xB0B0B0, 0x808080,
    };
    dravik_color.BackColor = 0x000000;
    dravik_color.SelectColor = 0xFF0000;
    dravik_color.DimensionColor = 0xFFFFFF;
    dravik_color.CamColor = 0xFFFFFF;
    dravik_color.PrinterRectColor = 0x0000FF;
    dravik_color.FirstCenterLine = 0xFFFFFF;
    dravik_color.Spare = 0;
    // No null test is needed, since i stays within the 25 entries that color_menu_field accepts.
    for (int i = 0; i < 25; i++) *color_menu_field(i) = menu[i];
}

void line_style_defaults() {
    static const LINE_STYLE table[LINE_STYLE_NUM] = {
        {1, 1, 0, 2, 2},  {1, 1, 0, 1, 1}, {2, 2, 1, 1, 1}, {3, 10, 1, 1, 1},
        {4, 10, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 1, 1},
    };
    for (int i = 0; i < LINE_STYLE_NUM; i++) dravik_line_style[i] = table[i];
}

void digits_defaults() {
    dravik_digits.calcu_digits = 10;
    dravik_digits.compa_digits = 3;
    dravik_digits.data_digits = 8;
    dravik_digits.dimension_digits = 3;
    dravik_digits.cam_digits = 3;
    // The geometry reads these copies, not the record, so a change to dravik_digits alone has no
    // effect there.
    calcu_digits = dravik_digits.calcu_digits;
    compa_digits = dravik_digits.compa_digits;
}

void cam_defaults() {
    dravik_cam.CamCheck = 0;
    dravik_cam.AbsInc = 1;
    dravik_cam.Modal = 0;
    dravik_cam.RIJ = 1;
    dravik_cam.Heel = 0;
}

void printer_defaults() {
    PRINTER_SET &p = printer;
    p.Paper = 0x801;
    p.Orientation = 0;
    p.paper_top = 297.0;
    p.paper_bottom = 0.0;
    p.paper_left = 0.0;
    p.paper_right = 210.0;
    p.blank_top = p.blank_bottom = p.blank_left = p.blank_right = 0.0;
    p.scale = 1.0f;
    p.up_scale = 1.0f;
    p.low_scale = 1.0f;
    p.Draw_View = 1;
    // The last index of the layer table, LAYER_NUM - 1.
    p.WakuLayer = 255;
}

// Axes and a point at the origin, not journaled. Read from the head: the
// vertical axis, the horizontal axis, the point.
void startup_drawing() {
    // Emptying the list first keeps a repeated initialisation from piling up second axes and
    // points.
    cad_list_all_free(&cad_list_info);
    // Half the length of each axis: with the default of 50 the horizontal one runs from (50, 0) to
    // (-50, 0).
    const double len = dravik_system.Length;
    const double ends[3][4] = {{0, 0, 0, 0}, {len, 0, -len, 0}, {0, len, 0, -len}};
    for (int i = 0; i < 3; i++) {
        CAD cad;
        init_cad(&cad);
        cad.Layer = 0;
        cad.Code = i == 0 ? CAD_POINT : CAD_LINE;
        cad.Style = 3;
        cad.Color = dravik_color.FirstCenterLine;
        cad.SX = ends[i][0];
        cad.SY = ends[i][1];
        cad.EX = ends[i][2];
        cad.EY = ends[i][3];
        cad.reserve = 0;
        // Each entity goes in at the head, so the rows of ends stand in the reverse of the reading
        // order: the point is added first and ends up last.
        cad_list_add_first(&cad, &cad_list_info);
    }
}

void layer_defaults() {
    for (int i = 0; i < LAYER_NUM; i++) {
        // Layer 10 is named "A" and layer 255 "FF".
        std::snprintf(Layer[i].name, sizeof Layer[i].name, "%X", static_cast<unsigned>(i));
        // Layer 0 holds the start-up drawing and layer 1 is the initial NowLayer, so both must be
        // visible from the start.
        Layer[i].display = (i == 0 || i == 1) ? 1 : 0;
        Layer[i].style = 1;
        Layer[i].color = 0xFFFFFF;
    }
}

void view_defaults() {
    for (int i = 0; i < GAMEN_NUM; i++) {
        GamenMag[i] = 1.0f;
        GamenMagX[i] = 0.0f;
        GamenMagY[i] = 0.0f;
    }
}

}  // namespace

int dravik_global_init() {
    user_defaults();
    system_defaults();
    dimension_defaults();
    color_defaults();
    line_style_defaults();
    digits_defaults();
    cam_defaults();
    printer_defaults();
    // Must follow printer_defaults, so that both records start out equal.
    keep_printer = printer;
    NowColor = 0x00FF00;
    NowStyle = 1;
    NowLayer = 1;
    // Needs Length from system_defaults and FirstCenterLine from color_defaults, so it cannot move
    // above them.
    startup_drawing();
    layer_defaults();
    view_defaults();
    return 1;
}

// rec must already be a constructed record, because free_arrays works on what it currently holds
// before the fields are reset.
int init_dimension(DIMENSION *rec) {
    const DIMENSION_SET &d = dravik_dimension;
    // Spacings are stored in ninths of the text height, so they scale with it. With height 3.2 a
    // ninth is about 0.356, giving a FontSpace of 0.711, a WordSpace of 2.844 and a SpaceUnder of
    // 0.222.
    const float ninth = d.Font_height / 9.0f;
    rec->free_arrays();
    rec->Layer = 0;
    rec->Color = dravik_color.DimensionColor;
    rec->Color2 = dravik_color.DimensionColor;
    rec->Type = 0;
    rec->DrawType = DIM_SIZE_DRAWING;
    // Only the first character is cleared, which makes the text empty; older bytes behind it stay
    // in the buffer.
    rec->Text[0] = '\0';
    rec->UpperText[0] = '\0';
    rec->LowerText[0] = '\0';
    rec->FontType = d.font_Type;
    rec->FontHeight = d.Font_height;
    rec->FontSpace = ninth * d.Font_space;
    rec->WordSpace = ninth * d.Word_space;
    rec->SpaceUnder = ninth * d.Font_space_line;
    rec->Angle = 0.0f;
    rec->SearchPointX = rec->SearchPointY = 0.0;
    rec->StartPoint = 0;
    rec->HorizontalAlign = 0;
    rec->VerticalAlign = 0;
    rec->BaseStartX = rec->BaseStartY = 0.0;
    rec->BaseEndX = rec->BaseEndY = 0.0;
    return 1;
}
