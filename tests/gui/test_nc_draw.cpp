// NC Drawing: the program chosen in the file selection is drawn on the
// current layer as one undo step.
#include <fstream>

#include "editor/commands.h"
#include "tests/gui/drawing_fixture.h"

namespace {

using NcDraw = Drawing;

// Answers the file selection with path after checking the folder it opens in.
void choose(const std::string &folder, const std::string &path) {
    // folder and path are captured by value because the callback runs later, when the command
    // opens the dialog and choose has already returned.
    gui_expect_dialog("GetFilename", [folder, path](GtkWidget *d) {
        GtkFileChooser *fc = GTK_FILE_CHOOSER(d);
        // The chooser may report its folder only after some turns of the main loop, so the
        // callback polls. A null folder counts as not there yet.
        EXPECT_TRUE(gui_pump_until([&] {
            gchar *f = gtk_file_chooser_get_current_folder(fc);
            bool same = f != nullptr && folder == f;
            g_free(f);
            return same;
        }));
        gtk_file_chooser_select_filename(fc, path.c_str());
        // The selection also takes effect later; OK pressed too early could miss the file.
        gui_pump_until([&] {
            gchar *f = gtk_file_chooser_get_filename(fc);
            bool same = f != nullptr && path == f;
            g_free(f);
            return same;
        });
        gui_click(d, "OK");
    });
}

TEST_F(NcDraw, ProgramFromTheNcFolderDrawnAsOneStep) {
    const std::string folder = gui_home() + "/nc";
    g_mkdir_with_parents(folder.c_str(), 0755);
    const std::string path = folder + "/part.nc";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it. The arc runs from (10,0) to (0,10); I-10J0 puts its centre at (10-10, 0+0)
    // = (0,0). The three motion blocks give the three elements expected below.
    std::ofstream(path) << "G00X5Y0\nG01X10\nG03X0Y10I-10J0\nM30\n";
    std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "%s", folder.c_str());
    NowLayer = 1;

    choose(folder, path);
    EXPECT_EQ(cmd_NcDraw(), 1);
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    // The arc is the last block drawn and is found at the head of the list.
    const CAD &arc = *static_cast<CAD *>(cad_list_info.head->data);
    EXPECT_EQ(arc.Code, CAD_ARC);
    EXPECT_EQ(arc.Layer, 1);
    EXPECT_EQ(arc.Color, 0xFFFF00);
    // All three elements share one step, so a single Undo empties the drawing.
    EXPECT_EQ(Undo_index, 1);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    // The layer is a global, so it is set back after the test.
    NowLayer = 0;
}

TEST_F(NcDraw, CancelAndCadPathFolder) {
    const std::string folder = gui_home() + "/drawings";
    g_mkdir_with_parents(folder.c_str(), 0755);
    std::snprintf(dravik_user.CurrentPath, sizeof dravik_user.CurrentPath, "%s", folder.c_str());
    // The word CADPATH in place of a folder makes the selection open in CurrentPath.
    std::snprintf(dravik_user.NcPath, sizeof dravik_user.NcPath, "CADPATH");
    gui_expect_dialog("GetFilename", [&](GtkWidget *d) {
        EXPECT_TRUE(gui_pump_until([&] {
            gchar *f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(d));
            bool same = f != nullptr && folder == f;
            g_free(f);
            return same;
        }));
        gui_click(d, "Cancel");
    });
    EXPECT_EQ(NcFileRead(), 0);
    EXPECT_EQ(cad_list_num(&cad_list_info), 0);
    // A cancelled selection must not leave an empty undo step behind.
    EXPECT_EQ(Undo_index, 0);
}

}  // namespace
