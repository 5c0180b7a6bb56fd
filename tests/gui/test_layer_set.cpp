// The "Layer Setting" dialog through cmd_LayerSet: clicks on the cells, the
// buttons, the cell colours, the name entry and the layer label.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/config.h"
#include "database/lists.h"
#include "database/settings.h"
#include "editor/commands.h"
#include "editor/dialogs/layer_set_dialog.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

// Saves the configuration before the test and keeps its bytes, so a test can show that using the
// dialog does not write the file.
class LayerSet : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        ASSERT_EQ(NowLayer, 1);
        ASSERT_EQ(ConfigWrite(), 1);
        before = file_bytes(config_file());
    }
    std::string before;
};

// The answer is registered before the command starts, because cmd_LayerSet returns only after the
// dialog has been dealt with. No answer left over proves that the dialog did open, and the result
// is how often it was destroyed.
int run_layers(const std::function<void(GtkWidget *)> &answer) {
    int destroyed = 0;
    gui_expect_dialog("LayerSetDialog", [&](GtkWidget *d) {
        count_destroy(d, &destroyed);
        answer(d);
    });
    cmd_LayerSet();
    EXPECT_EQ(gui_answers_left(), 0u);
    return destroyed;
}

// Background of a cell, clear of the frames and the number.
int cell_colour(GtkWidget *d, const char *cell) {
    GtkWidget *w = gui_find(d, cell);
    // A missing cell yields -1, which equals no colour, so the comparison fails instead of the
    // drawing code meeting a null widget.
    return w != nullptr ? drawn_pixel(w, 17, 3) : -1;
}

std::string layer_label() {
    return gtk_label_get_text(GTK_LABEL(layer));
}

TEST_F(LayerSet, RightClickMovesTheActiveLayer) {
    // With LostCurrent at 0 the layer that stops being active is hidden. The values 1 and 5 both
    // leave it shown, so any nonzero value has to count as set.
    for (int lost : {0, 1, 5}) {
        SCOPED_TRACE(lost);
        dravik_system.LostCurrent = lost;
        // The pass before leaves layer 2A active and layer 1 named "Old", so the starting state is
        // rebuilt.
        NowLayer = 1;
        Layer[1].display = 1;
        std::strcpy(Layer[1].name, "1");
        Layer[0x2A].display = 0;
        int destroyed = run_layers([](GtkWidget *d) {
            expect_modal(d, "Layer Setting");
            EXPECT_EQ(entry_text(d, "Active Layer Name"), "1");
            EXPECT_EQ(cell_colour(d, "01"), LAYER_ACTIVE_BG);
            EXPECT_EQ(type_into_every_entry(d), 1u);
            // This name belongs to layer 1. The right click must store it there before the entry
            // changes to the name of layer 2A, otherwise the text would be lost or land on the
            // wrong layer.
            set_entry(d, "Active Layer Name", "Old");
            press_named(d, "2A", 3);
            EXPECT_EQ(entry_text(d, "Active Layer Name"), "2A");
            EXPECT_EQ(cell_colour(d, "2A"), LAYER_ACTIVE_BG);
            // The colour is derived from the display flag that the click has just changed, so the
            // check fits all values of LostCurrent.
            EXPECT_EQ(cell_colour(d, "01"),
                      Layer[1].display == 1 ? LAYER_ON_EMPTY_BG : LAYER_OFF_EMPTY_BG);
            gui_click(d, "OK");
        });
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(NowLayer, 0x2A);
        EXPECT_EQ(Layer[0x2A].display, 1);
        EXPECT_EQ(Layer[1].display, lost != 0 ? 1 : 0);
        EXPECT_STREQ(Layer[1].name, "Old");
        EXPECT_EQ(layer_label(), "Layer-2A [ 2A ]");
    }
}

TEST_F(LayerSet, LeftClicksAndTheButtons) {
    Layer[5].display = 1;
    run_layers([](GtkWidget *d) {
        press_named(d, "01", 1);  // the active layer stays shown
        EXPECT_EQ(Layer[1].display, 1);
        press_named(d, "05", 1);
        EXPECT_EQ(Layer[5].display, 0);
        EXPECT_EQ(cell_colour(d, "05"), LAYER_OFF_EMPTY_BG);
        // GTK sends this event in addition to the ordinary presses of a double click. If it
        // toggled as well, two quick clicks would count as three.
        press_widget(gui_find(d, "05"), 1, GDK_2BUTTON_PRESS);  // a double click is ignored
        EXPECT_EQ(Layer[5].display, 0);
        press_named(d, "05", 2);  // the middle button does nothing
        EXPECT_EQ(Layer[5].display, 0);
        press_named(d, "05", 1);
        EXPECT_EQ(Layer[5].display, 1);
        gui_click(d, "All off");
        int shown = 0;
        // The sum equals the number of shown layers only while display is 0 or 1. "All off" leaves
        // 1, as the active layer cannot be hidden.
        for (const LAYER &l : Layer) shown += l.display;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Layer[1].display, 1);
        gui_click(d, "All on");
        shown = 0;
        for (const LAYER &l : Layer) shown += l.display;
        EXPECT_EQ(shown, LAYER_NUM);
        gui_click(d, "OK");
    });
    // Comparing inside EXPECT_TRUE keeps the contents of the whole file out of the failure
    // message.
    EXPECT_TRUE(file_bytes(config_file()) == before);
}

TEST_F(LayerSet, CellColoursFollowTheData) {
    // An ellipse lives in a list of its own, so layer 5 shows that the test for data looks beyond
    // the CAD list.
    ELLIPSE e{};
    e.Layer = 5;
    e.K = 0.5;
    e.DX = 1;
    e.EA = 360;
    ellipse_list_add_first(&e, &ellipse_list_info);
    add_cad(CAD_LINE, 0, 0, 1, 1, 0, 0, 0, 0xFFFFFF, 6);
    // Layers 5 to 8 cover the four combinations: shown with data, hidden with data, hidden and
    // empty, shown and empty.
    Layer[5].display = 1;
    Layer[6].display = 0;
    Layer[7].display = 0;
    Layer[8].display = 1;
    run_layers([](GtkWidget *d) {
        EXPECT_EQ(cell_colour(d, "05"), LAYER_ON_DATA_BG) << "only an ellipse on it";
        EXPECT_EQ(cell_colour(d, "06"), LAYER_OFF_DATA_BG);
        EXPECT_EQ(cell_colour(d, "07"), LAYER_OFF_EMPTY_BG);
        EXPECT_EQ(cell_colour(d, "08"), LAYER_ON_EMPTY_BG);
        GtkWidget *cell = gui_find(d, "05");
        EXPECT_EQ(drawn_pixel(cell, 0, 0), 0xE0E0E0);
        EXPECT_EQ(drawn_pixel(cell, 1, 1), 0x000000);
        gui_click(d, "OK");
    });
    ellipse_list_all_free(&ellipse_list_info);
}

TEST_F(LayerSet, NameOnOkAndOnClose) {
    // Closing the window is not a cancel here: it stores the name just as OK does.
    for (const char *how : {"OK", "close"}) {
        SCOPED_TRACE(how);
        std::string h = how;
        // The click toggles the layer, so it must start hidden in both passes to end up shown.
        Layer[3].display = 0;
        int destroyed = run_layers([h](GtkWidget *d) {
            set_entry(d, "Active Layer Name", "Walls " + h);
            press_named(d, "03", 1);
            if (h == "close")
                gui_wm_close(d);
            else
                gui_click(d, "OK");
        });
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(std::string(Layer[1].name), "Walls " + h);
        EXPECT_EQ(layer_label(), "Layer-1 [ Walls " + h + " ]");
        EXPECT_EQ(Layer[3].display, 1) << "the clicks hold on every road";
    }
    // A name longer than the layer's room is cut; bytes that are not
    // UTF-8 stay as they are when the entry is left alone.
    run_layers([](GtkWidget *d) {
        // Of these 40 characters, 31 are kept.
        set_entry(d, "Active Layer Name", std::string(40, 'x'));
        gui_click(d, "OK");
    });
    EXPECT_EQ(std::string(Layer[1].name), std::string(31, 'x'));
    // A GTK entry holds only UTF-8, so writing its text back unasked would replace these bytes. OK
    // must therefore leave an unedited name alone.
    std::strcpy(Layer[1].name, "\xC0\xA3");
    run_layers([](GtkWidget *d) { gui_click(d, "OK"); });
    EXPECT_STREQ(Layer[1].name, "\xC0\xA3");
    EXPECT_TRUE(file_bytes(config_file()) == before);
}

TEST_F(LayerSet, RepaintOnlyInRealTime) {
    add_cad(CAD_LINE, -100, 10, 100, 10, 0, 0, 0, 0xFFFFFF, 7);
    Layer[7].display = 1;
    Redraw();
    ASSERT_EQ(world_pixel(0, 10), 0xFFFFFF);
    for (int live : {0, 1}) {
        SCOPED_TRACE(live);
        dravik_system.RealTimeLayerSet = live;
        Layer[7].display = 1;
        // Puts the line back on the surface, since the other pass may have left it hidden.
        Redraw();
        run_layers([live](GtkWidget *d) {
            press_named(d, "07", 1);
            // The layer is off in both passes, but the picture follows while the dialog is open
            // only if RealTimeLayerSet is on. Otherwise the line is still white at this point.
            EXPECT_EQ(world_pixel(0, 10), live ? dravik_color.BackColor : 0xFFFFFF);
            gui_click(d, "OK");
        });
    }
}

}  // namespace
