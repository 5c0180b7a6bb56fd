// The line style and colour box of the status row and its "Line Setting"
// dialog: the roads, the palette, the drawing of the boxes.
#include <gtest/gtest.h>

#include <string>

#include "database/settings.h"
#include "editor/dialogs/line_set_dialog.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/settings_fixture.h"

namespace {

using LineSet = Drawing;

// A press on the status-row box; answer runs inside the dialog when given.
int press_box(guint button, const std::function<void(GtkWidget *)> &answer,
              GdkEventType type = GDK_BUTTON_PRESS) {
    // Stays 0 when no answer is given, which is the case for presses that must not open the
    // dialog.
    int destroyed = 0;
    if (answer)
        gui_expect_dialog("Line_set_dlg", [&](GtkWidget *d) {
            count_destroy(d, &destroyed);
            answer(d);
        });
    // The dialog runs inside this call. When it returns, the answer has been used and the
    // destruction counted, so the local counter is still alive for both.
    press_widget(line_status, button, type);
    EXPECT_EQ(gui_answers_left(), 0u);
    return destroyed;
}

TEST_F(LineSet, StatusRowBoxShowsTheCurrentStyle) {
    ASSERT_NE(line_status, nullptr);
    EXPECT_STREQ(gtk_widget_get_name(line_status), "line_status");
    EXPECT_EQ(gtk_widget_get_allocated_width(line_status), 100);
    EXPECT_EQ(gtk_widget_get_allocated_height(line_status), 18);
    // The mag widget sits one container deeper than the box, so its grandparent is compared with
    // the parent of the box.
    EXPECT_EQ(gtk_widget_get_parent(line_status), gtk_widget_get_parent(gtk_widget_get_parent(mag)))
        << "packed in the status row";
    NowStyle = 1;
    NowColor = 0x00FF7F;
    // The box is 18 pixels high, so row 9 runs through the line and row 3 shows the background.
    // The new colour appears without any call to update the box, so drawing reads the current
    // values.
    EXPECT_EQ(drawn_pixel(line_status, 50, 9), 0x00FF7F);
    EXPECT_EQ(drawn_pixel(line_status, 50, 3), 0x000000);
}

TEST_F(LineSet, Roads) {
    // One way to leave the dialog. Closing the window keeps the picks like OK does, and "none"
    // confirms without picking, so the starting values 1 and white remain.
    struct Road {
        const char *how;
        int style, color;  // after the style and colour clicks
    };
    const Road roads[] = {
        {"OK", 2, 0x00FF7F}, {"Return", 2, 0x00FF7F}, {"KP_Enter", 2, 0x00FF7F},
        {"close", 2, 0x00FF7F}, {"none", 1, 0xFFFFFF},
    };
    const std::string cfg = file_bytes(config_file());
    for (const Road &r : roads) {
        SCOPED_TRACE(r.how);
        // Each pass starts from values that differ from the picks, so a pick that was not taken
        // over shows up.
        NowStyle = 1;
        NowColor = 0xFFFFFF;
        std::string how = r.how;
        int destroyed = press_box(1, [how](GtkWidget *d) {
            expect_modal(d, "Line Setting");
            gui_send_key(d, GDK_KEY_a);  // other keys are spent
            EXPECT_TRUE(gtk_widget_get_visible(d));
            if (how == "none") {
                gui_click(d, "OK");
                return;
            }
            // Box names count from 1 and styles from 0, so style-3 sets style 2. In the same way
            // color-2-4 is entry 5 * 1 + 3 = 8 of ColorMenu, which is 0x00FF7F.
            press_named(d, "style-3");
            press_named(d, "color-2-4", 3);  // any button picks
            if (how == "close")
                gui_wm_close(d);
            else if (how == "Return")
                gui_send_key(d, GDK_KEY_Return);
            else if (how == "KP_Enter")
                gui_send_key(d, GDK_KEY_KP_Enter);
            else
                gui_click(d, "OK");
        });
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(NowStyle, r.style);
        EXPECT_EQ(NowColor, r.color);
        EXPECT_TRUE(file_bytes(config_file()) == cfg);
    }
    // Only the left button opens the dialog, and only a single press.
    press_box(3, nullptr);
    press_box(2, nullptr);
    press_box(1, nullptr, GDK_2BUTTON_PRESS);
    // The last pass of the loop left style 1, and none of the three ignored presses may change it.
    EXPECT_EQ(NowStyle, 1);
}

TEST_F(LineSet, PaletteAndDrawing) {
    int start = 0, color = 0xABCDEF;
    gui_expect_dialog("Line_set_dlg", [](GtkWidget *d) {
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 5; c++) {
                // Names are one-based while ColorMenu is a flat array of rows with five colours
                // each, so row r and column c map to 5 * r + c.
                const std::string name =
                    "color-" + std::to_string(r + 1) + "-" + std::to_string(c + 1);
                GtkWidget *b = gui_find(d, name.c_str());
                ASSERT_NE(b, nullptr) << name;
                EXPECT_EQ(drawn_pixel(b, 10, 10), ColorMenu[5 * r + c]) << name;
                EXPECT_EQ(drawn_pixel(b, 0, 0), 0xE0E0E0);
                EXPECT_EQ(drawn_pixel(b, 1, 1), 0x000000);
                EXPECT_EQ(drawn_pixel(b, 2, 2), 0x000000);
            }
        for (int s = 1; s <= 5; s++) {
            const std::string name = "style-" + std::to_string(s);
            GtkWidget *b = gui_find(d, name.c_str());
            ASSERT_NE(b, nullptr) << name;
            // The corners tell the frame from the face: white at the top left, black at the last
            // pixel of the 100 by 18 box, and grey inside.
            EXPECT_EQ(drawn_pixel(b, 0, 0), 0xFFFFFF);
            EXPECT_EQ(drawn_pixel(b, 99, 17), 0x000000);
            EXPECT_EQ(drawn_pixel(b, 50, 4), 0xE0E0E0);
        }
        EXPECT_EQ(gui_find(d, "style-6"), nullptr) << "styles 5 and 6 are not offered";
        GtkWidget *sample = gui_find(d, "sample");
        // The height of the sample comes from the layout, so its middle row is measured.
        const int mid = gtk_widget_get_allocated_height(sample) / 2;
        // The sample opens with the colour passed in by the caller and changes as soon as a
        // palette box is pressed.
        EXPECT_EQ(drawn_pixel(sample, 5, mid), 0xABCDEF);
        // Row 5, column 4 is entry 5 * 4 + 3 = 23.
        press_named(d, "color-5-4");
        EXPECT_EQ(drawn_pixel(sample, 5, mid), 0xFA8072);
        EXPECT_EQ(drawn_pixel(sample, 0, 0), 0xFFFFFF);
        EXPECT_EQ(drawn_pixel(sample, 5, 3), dravik_color.BackColor);
        // A press on the palette must not take the focus away from OK.
        EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(d)), gui_find(d, "OK"));
        gui_click(d, "OK");
    });
    // Returns 1 on OK and hands both values back through the pointers. No style was pressed, so
    // start keeps its 0.
    EXPECT_EQ(Line_set_dlg(&start, &color), 1);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(color, 0xFA8072);
    EXPECT_EQ(ColorMenu[8], 0x00FF7F) << "fourth box of the second row";
}

}  // namespace
