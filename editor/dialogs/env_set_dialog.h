// The "Environment Setting" dialog: most settings on eight notebook pages,
// edited on a copy that the caller takes back after OK.
//
// Widgets are named after their labels; where a row has no label of its
// own the name is written here: the command entries are named after their
// frames ("Print", "Editor", "Browser"); the line-style entries "<style>
// <column>" ("2 : DOT Min"). The caption buttons of the colour pages carry
// no name (the entries beside them have the caption's name).
//
// Names chosen here where the design gives none are marked "(name ours)".
#pragma once

#include <gtk/gtk.h>

#include "editor/dialogs/dialog_loop.h"

#define ENV_STYLE_NUM 7   // (name ours) line styles 0 to 6
#define ENV_COLOR_NUM 25  // (name ours) palette entries

struct ENV_SET {
    int result;  // 1 after OK, 0 after CANCEL or a window-manager close
    char UserName[40];
    char CompanyName[40];
    GtkWidget *UserNameEntry, *CompanyNameEntry;
    char CadPath[256];
    char NcPath[256];
    GtkWidget *CadPathEntry, *NcPathEntry;
    char PrintCommand[256];
    char EditorCommand[256];
    char BrowserCommand[256];
    GtkWidget *PrintCommandEntry, *EditorCommandEntry, *BrowserCommandEntry;
    int WinMode, win_x_pos, win_y_pos, win_width, win_height;
    float Search, Wait, Splits, ZoomMag, ScreenLength, FilletRC, Length;
    GtkWidget *WinModeEntry, *win_x_posEntry, *win_y_posEntry, *win_widthEntry, *win_heightEntry;
    GtkWidget *SearchEntry, *WaitEntry, *SplitsEntry, *ZoomMagEntry, *ScreenLengthEntry,
        *FilletRCEntry, *LengthEntry;
    float Font_height, Font_space, Word_space, Font_space_line;
    char font_file1[256];
    char font_file2[256];
    float arrow_length, arrow_angle, arrow_line_extension, assistance_line_extension,
        assistance_line_space;
    GtkWidget *Font_heightEntry, *Font_spaceEntry, *Word_spaceEntry, *Font_space_lineEntry;
    GtkWidget *font_file1Entry, *font_file2Entry;
    GtkWidget *arrow_lengthEntry, *arrow_angleEntry, *arrow_line_extensionEntry,
        *assistance_line_extensionEntry, *assistance_line_spaceEntry;
    int BackColor, SelectColor, DimensionColor, CamColor, PrinterRectColor, FirstCenterLine;
    GtkWidget *BackColorEntry, *SelectColorEntry, *DimensionColorEntry, *CamColorEntry,
        *PrinterRectColorEntry, *FirstCenterLineEntry;
    int ColorMenu[ENV_COLOR_NUM];  // ColorMenu01 .. ColorMenu25
    GtkWidget *ColorMenuEntry[ENV_COLOR_NUM];
    int max[ENV_STYLE_NUM], min[ENV_STYLE_NUM], DsplayWidth[ENV_STYLE_NUM],
        PrinterWidth[ENV_STYLE_NUM];
    GtkWidget *maxEntry[ENV_STYLE_NUM], *minEntry[ENV_STYLE_NUM],
        *DsplayWidthEntry[ENV_STYLE_NUM], *PrinterWidthEntry[ENV_STYLE_NUM];
    GtkWidget *parent;
    GtkWidget *window;
    int refused;      // (name ours) set by OK when an entry was refused
    DIALOG_LOOP loop;  // (name ours)
};

// Builds and runs the dialog on rec (kind "EnvSetDialog" for the test
// hook). 0.
int EnvSetDialog(ENV_SET *rec);

void make_page_user(GtkWidget *notebook, ENV_SET *rec);
void make_page_path(GtkWidget *notebook, ENV_SET *rec);
void make_page_command(GtkWidget *notebook, ENV_SET *rec);
void make_page_system(GtkWidget *notebook, ENV_SET *rec);
void make_page_dimension(GtkWidget *notebook, ENV_SET *rec);
void make_page_system_color(GtkWidget *notebook, ENV_SET *rec);
void make_page_color(GtkWidget *notebook, ENV_SET *rec);
void make_page_style(GtkWidget *notebook, ENV_SET *rec);

// OK reads every entry back; a refused entry (entry_field.h) leaves the
// record untouched and the dialog open.
void envset_dlg_ok_pushed(GtkWidget *widget, gpointer record);
void envset_dlg_cancel_pushed(GtkWidget *widget, gpointer record);
