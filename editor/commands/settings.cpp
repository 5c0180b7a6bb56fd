// The commands that open the setting dialogs, and the ellipse input.
#include <cstring>

#include "database/config.h"
#include "database/lists.h"
#include "database/number.h"
#include "database/settings.h"
#include "database/undo.h"
#include "display/render.h"
#include "display/repaint.h"
#include "editor/commands.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/settings_dialogs.h"
#include "editor/main_window.h"
#include "geometry/geo.h"

namespace {

// Fills the dialog's record from the live settings, so the dialog works on a copy and a cancel
// leaves the settings as they were. env_to_settings is its mirror and has to cover the same
// fields: one missing here would reach the settings as the zero that cmd_env_set starts with, and
// one missing there would lose the user's change.
void env_from_settings(ENV_SET *r) {
    copy_text_bounded(r->UserName, dravik_user.UserName, sizeof r->UserName);
    copy_text_bounded(r->CompanyName, dravik_user.CompanyName, sizeof r->CompanyName);
    copy_text_bounded(r->CadPath, dravik_user.CadPath, sizeof r->CadPath);
    copy_text_bounded(r->NcPath, dravik_user.NcPath, sizeof r->NcPath);
    copy_text_bounded(r->PrintCommand, dravik_user.PrintCommand, sizeof r->PrintCommand);
    copy_text_bounded(r->EditorCommand, dravik_user.EditorCommand, sizeof r->EditorCommand);
    copy_text_bounded(r->BrowserCommand, dravik_user.BrowserCommand, sizeof r->BrowserCommand);
    const SYSTEM_SET &s = dravik_system;
    r->WinMode = s.WinMode;
    r->win_x_pos = s.win_x_pos;
    r->win_y_pos = s.win_y_pos;
    r->win_width = s.win_width;
    r->win_height = s.win_height;
    r->Search = s.Search;
    // Wait and ScreenLength pass through float in the record, so a value that float cannot hold
    // exactly comes back slightly changed even if the user did not touch it.
    r->Wait = static_cast<float>(s.Wait);
    r->Splits = s.Splits;
    r->ZoomMag = s.ZoomMag;
    r->ScreenLength = static_cast<float>(s.ScreenLength);
    r->FilletRC = s.FilletRC;
    r->Length = s.Length;
    const DIMENSION_SET &d = dravik_dimension;
    r->Font_height = d.Font_height;
    r->Font_space = d.Font_space;
    r->Word_space = d.Word_space;
    r->Font_space_line = d.Font_space_line;
    copy_text_bounded(r->font_file1, d.font_file1, sizeof r->font_file1);
    copy_text_bounded(r->font_file2, d.font_file2, sizeof r->font_file2);
    r->arrow_length = d.arrow_length;
    r->arrow_angle = d.arrow_angle;
    r->arrow_line_extension = d.arrow_line_extension;
    r->assistance_line_extension = d.assistance_line_extension;
    r->assistance_line_space = d.assistance_line_space;
    const COLOR_SET &c = dravik_color;
    r->BackColor = c.BackColor;
    r->SelectColor = c.SelectColor;
    r->DimensionColor = c.DimensionColor;
    r->CamColor = c.CamColor;
    r->PrinterRectColor = c.PrinterRectColor;
    r->FirstCenterLine = c.FirstCenterLine;
    // color_menu_field gives the address of the menu colour for an index. Both directions use the
    // same index, so entry i of the record returns to the field it came from.
    for (int i = 0; i < ENV_COLOR_NUM; i++) r->ColorMenu[i] = *color_menu_field(i);
    // ENV_STYLE_NUM bounds dravik_line_style as well as the four arrays of the record; all of them
    // need at least that many entries.
    for (int i = 0; i < ENV_STYLE_NUM; i++) {
        r->max[i] = dravik_line_style[i].max;
        r->min[i] = dravik_line_style[i].min;
        r->DsplayWidth[i] = dravik_line_style[i].DsplayWidth;
        r->PrinterWidth[i] = dravik_line_style[i].PrinterWidth;
    }
}

// Stores the whole record, changed or not. Called only after the dialog was accepted. Each text
// copy is given the size of its destination, here the settings' field rather than the record's.
void env_to_settings(const ENV_SET *r) {
    copy_text_bounded(dravik_user.UserName, r->UserName, sizeof dravik_user.UserName);
    copy_text_bounded(dravik_user.CompanyName, r->CompanyName, sizeof dravik_user.CompanyName);
    copy_text_bounded(dravik_user.CadPath, r->CadPath, sizeof dravik_user.CadPath);
    copy_text_bounded(dravik_user.NcPath, r->NcPath, sizeof dravik_user.NcPath);
    copy_text_bounded(dravik_user.PrintCommand, r->PrintCommand, sizeof dravik_user.PrintCommand);
    copy_text_bounded(dravik_user.EditorCommand, r->EditorCommand,
                      sizeof dravik_user.EditorCommand);
    copy_text_bounded(dravik_user.BrowserCommand, r->BrowserCommand,
                      sizeof dravik_user.BrowserCommand);
    SYSTEM_SET &s = dravik_system;
    s.WinMode = r->WinMode;
    s.win_x_pos = r->win_x_pos;
    s.win_y_pos = r->win_y_pos;
    s.win_width = r->win_width;
    s.win_height = r->win_height;
    s.Search = r->Search;
    // The cast drops a fraction: 2.7 is stored as 2.
    s.Wait = static_cast<int>(r->Wait);  // the dialog keeps it within int
    s.Splits = r->Splits;
    s.ZoomMag = r->ZoomMag;
    s.ScreenLength = r->ScreenLength;
    s.FilletRC = r->FilletRC;
    s.Length = r->Length;
    DIMENSION_SET &d = dravik_dimension;
    d.Font_height = r->Font_height;
    d.Font_space = r->Font_space;
    d.Word_space = r->Word_space;
    d.Font_space_line = r->Font_space_line;
    copy_text_bounded(d.font_file1, r->font_file1, sizeof d.font_file1);
    copy_text_bounded(d.font_file2, r->font_file2, sizeof d.font_file2);
    d.arrow_length = r->arrow_length;
    d.arrow_angle = r->arrow_angle;
    d.arrow_line_extension = r->arrow_line_extension;
    d.assistance_line_extension = r->assistance_line_extension;
    d.assistance_line_space = r->assistance_line_space;
    COLOR_SET &c = dravik_color;
    c.BackColor = r->BackColor;
    c.SelectColor = r->SelectColor;
    c.DimensionColor = r->DimensionColor;
    c.CamColor = r->CamColor;
    c.PrinterRectColor = r->PrinterRectColor;
    c.FirstCenterLine = r->FirstCenterLine;
    for (int i = 0; i < ENV_COLOR_NUM; i++) *color_menu_field(i) = r->ColorMenu[i];
    for (int i = 0; i < ENV_STYLE_NUM; i++) {
        dravik_line_style[i].max = r->max[i];
        dravik_line_style[i].min = r->min[i];
        dravik_line_style[i].DsplayWidth = r->DsplayWidth[i];
        dravik_line_style[i].PrinterWidth = r->PrinterWidth[i];
    }
}

}  // namespace

int cmd_env_set() {
    // Zeroed first, so result is 0 until the dialog sets it.
    ENV_SET rec{};
    env_from_settings(&rec);
    rec.parent = MainWindow;
    EnvSetDialog(&rec);
    // Any result but 1 discards the record; neither the settings nor the configuration are
    // written.
    if (rec.result != 1) return 0;
    env_to_settings(&rec);
    // Comes after env_to_settings, so that the new values are in place when the configuration is
    // written.
    ConfigWrite();
    // The zoom step, pick aperture and scroll pitch follow the new values.
    SetMag(Mag);
    return 1;
}

// Edits a copy of the printer settings. Result 0 drops it, 2 applies it and also keeps it in the
// configuration, and any other value applies it to printer alone.
int cmd_print_set() {
    PRINT_SET rec{};
    rec.result = 0;
    rec.range = printer.Draw_View;
    rec.paper = printer.Paper;
    rec.orientation = printer.Orientation;
    rec.up_scale = printer.up_scale;
    rec.low_scale = printer.low_scale;
    rec.parent = MainWindow;
    PrintSetDialog(&rec);
    if (rec.result == 0) return 0;
    printer.Draw_View = rec.range;
    printer.Paper = rec.paper;
    printer.Orientation = rec.orientation;
    printer.up_scale = static_cast<float>(rec.up_scale);
    printer.low_scale = static_cast<float>(rec.low_scale);
    // The ratio is derived from the two parts and must be renewed whenever either changes:
    // up_scale 1 and low_scale 2 give 0.5. low_scale must not be 0.
    printer.scale = printer.up_scale / printer.low_scale;
    Redraw();
    if (rec.result == 2) {
        // keep_printer is updated before ConfigWrite and only for result 2; otherwise it still
        // holds the earlier values while printer has the new ones.
        keep_printer = printer;
        ConfigWrite();
    }
    return 1;
}

// No result is read back, so the command returns 1 however the dialog was closed.
int cmd_LayerSet() {
    LAYER_SET rec{};
    rec.parent = MainWindow;
    LayerSetDialog(&rec);
    return 1;
}

int cmd_Ellipse_Draw() {
    ELLIPSE_SET rec{};
    rec.result = 0;
    rec.CX = rec.CY = 0;
    // The dialog opens with a whole ellipse at the origin: sweep 0 to 360, Length 5, K 0.5.
    rec.Length = 5.0;
    rec.K = 0.5;
    rec.Inclination = 0;
    rec.SA = 0;
    rec.EA = 360.0;
    rec.parent = MainWindow;
    EllipseSetDialog(&rec);
    if (rec.result == 0) return 0;

    ELLIPSE e{};
    e.Layer = NowLayer;
    e.Color = NowColor;
    e.Style = NowStyle;
    e.CX = rec.CX;
    e.CY = rec.CY;
    e.K = rec.K;
    e.SA = rec.SA;
    e.EA = rec.EA;
    // Code is 0 only when sg gives 0 for the start angle and 360 for the end; any other pair gives
    // 1.
    e.Code = (sg(e.SA, 3) == 0 && sg(e.EA, 3) == 360) ? 0 : 1;
    // pap takes a start point, an angle and a length from g, and the end point is read back from
    // ex[1] and ey[1].
    GEO_DATA g;
    g.sx[1] = rec.CX;
    g.sy[1] = rec.CY;
    g.angle = rec.Inclination;
    g.l = rec.Length;
    pap(&g);
    // Stored relative to the centre: centre (10, 10) and end point (15, 10) give DX 5 and DY 0.
    e.DX = g.ex[1] - rec.CX;
    e.DY = g.ey[1] - rec.CY;

    // Comes before the add, as in cmd_point, so that the ellipse gets an undo step of its own.
    undo_index_plus();
    CAD_LIST *node = ellipse_list_add_first_with_undo(&e, &ellipse_list_info);
    // Draws the element held by the list. Without a node nothing is drawn, yet the command still
    // returns 1.
    if (node != nullptr && node->data != nullptr)
        EllipseDraw(drawing_area, static_cast<ELLIPSE *>(node->data), DRAW_NORMAL);
    UpDate();
    return 1;
}
