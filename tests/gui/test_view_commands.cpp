// The saved views and the four value buttons of the status row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/settings.h"
#include "editor/commands.h"
#include "tests/gui/drawing_fixture.h"
#include "tests/gui/file_answer.h"

namespace {

// Drives the view buttons and the value boxes of the status row through their handlers, then
// checks the globals, labels and message boxes they leave. Setup empties the log of seen boxes and
// the queued answers and routes message boxes to a scripted hook, so a test can read boxes_seen()
// after a click. Answers must be queued before the click that needs them; teardown fails a test
// that leaves a dialog answer unused. A marker pixel shows whether a handler redrew the back
// surface.
class ViewCommands : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        boxes_seen().clear();
        box_answers().clear();
        msgbox_hook = scripted_msgbox;
    }
    void TearDown() override {
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        Drawing::TearDown();
    }
};

// A pixel of the back surface set by hand: any drawing clears it.
const int kMarker = 0x123456;
// Sets column 3, row 3: three strides down, then 3 * 4 bytes along. Cairo needs the flush before
// its memory is touched directly and mark_dirty afterwards, or it may work from stale contents.
void put_marker() {
    cairo_surface_flush(pixmap);
    unsigned char *data = cairo_image_surface_get_data(pixmap);
    *reinterpret_cast<uint32_t *>(data + 3 * cairo_image_surface_get_stride(pixmap) + 4 * 3) =
        kMarker;
    cairo_surface_mark_dirty(pixmap);
}
bool marker_there() {
    return gui_back_pixel(3, 3) == kMarker;
}

// The slot travels in the callback's data pointer. The handler must return TRUE even for the
// middle button, which changes nothing.
void press_view(guint button, int slot) {
    GdkEventButton ev{};
    ev.type = GDK_BUTTON_PRESS;
    ev.button = button;
    EXPECT_TRUE(cmd_view(nullptr, &ev, GINT_TO_POINTER(slot)));
}

TEST_F(ViewCommands, StoreChangeRestore) {
    SetMag(2.0);
    MagX = 40;
    MagY = -25;
    SetMag(2.0);
    put_marker();
    press_view(3, 3);  // right: store into View 2
    EXPECT_FLOAT_EQ(GamenMag[3], 2.0f);
    EXPECT_FLOAT_EQ(GamenMagX[3], 40.0f);
    EXPECT_FLOAT_EQ(GamenMagY[3], -25.0f);
    EXPECT_TRUE(marker_there());

    // Leaves the stored view, so that the restore below has something to change.
    MagX = MagY = 0;
    SetMag(0.5);
    put_marker();
    press_view(2, 3);  // middle: nothing
    EXPECT_FLOAT_EQ(Mag, 0.5f);
    EXPECT_TRUE(marker_there());
    // GTK sends a double press in addition to the single ones, so the handler must not act on it.
    GdkEventButton twice{};
    twice.type = GDK_2BUTTON_PRESS;
    twice.button = 1;
    cmd_view(nullptr, &twice, GINT_TO_POINTER(3));
    EXPECT_FLOAT_EQ(Mag, 0.5f);
    EXPECT_TRUE(marker_there());

    press_view(1, 3);  // left: restore
    EXPECT_FLOAT_EQ(Mag, 2.0f);
    EXPECT_DOUBLE_EQ(MagX, 40);
    EXPECT_DOUBLE_EQ(MagY, -25);
    EXPECT_FALSE(marker_there());

    // The other slots kept their start values; slots outside 1 to 6 do
    // nothing.
    EXPECT_FLOAT_EQ(GamenMag[1], 1.0f);
    EXPECT_FLOAT_EQ(GamenMag[0], 1.0f);
    EXPECT_EQ(view_func(0, 0), 0);
    EXPECT_EQ(view_func(1, 7), 0);
}

// The four boxes: refused texts, good values, Cancel and the first text.
TEST_F(ViewCommands, StatusRowBoxes) {
    struct Box {
        const char *name;
        int (*click)();
        const char *title, *line1;
        float *value;  // null: the zoom
        GtkWidget **label;
        const char *shown;  // label after "2.5"
    };
    const Box boxes[] = {
        {"zoom", mag_box_click, "Setting of magnification", "Input a magnification.", nullptr, &mag,
         "Mag 2.5"},
        {"fillet", fillet_box_click, "R or C", "Set R of Fillet.", &dravik_system.FilletRC, &fillet,
         " R 2.5 "},
        {"length", length_box_click, "Basic Length Setting", " ", &dravik_system.Length, &length,
         " L 2.5 "},
        {"pitch", scroll_pitch_box_click, "Scroll Pitch Setting", "", &dravik_system.ScrollPitch,
         &scroll_pitch, " SP 2.5 "},
    };
    // "1e39" fits a double but not a float, "1e999" fits neither, and "nan" and "inf" parse as
    // numbers yet must be refused.
    const char *refused[] = {"abc", "0", "", "nan", "inf", "1e999", "1e39", "-0", "  x2"};
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        auto current = [&] { return b.value != nullptr ? *b.value : Mag; };
        if (b.value != nullptr)
            *b.value = 7.25f;
        else
            SetMag(7.25);
        // Copied into a string because the label owns the returned text and may free it when it
        // changes.
        const std::string label_before = gtk_label_get_text(GTK_LABEL(*b.label));

        // The current value first; Cancel changes nothing.
        std::string offered, title, line1;
        // Runs while b.click() has the dialog open. The "3" is typed before CANCEL to prove that
        // typed text is dropped.
        gui_expect_dialog("InputBox", [&](GtkWidget *d) {
            title = gtk_window_get_title(GTK_WINDOW(d));
            offered = gtk_entry_get_text(GTK_ENTRY(gui_find(d, "TextEntry")));
            gtk_entry_set_text(GTK_ENTRY(gui_find(d, "TextEntry")), "3");
            gui_click(d, "CANCEL");
        });
        EXPECT_EQ(b.click(), 0);
        EXPECT_EQ(offered, "7.25");
        EXPECT_EQ(title, b.title);
        EXPECT_FLOAT_EQ(current(), 7.25f);

        for (const char *text : refused) {
            boxes_seen().clear();
            answer_input(text);
            EXPECT_EQ(b.click(), 0) << text;
            EXPECT_FLOAT_EQ(current(), 7.25f) << text;
            EXPECT_EQ(gtk_label_get_text(GTK_LABEL(*b.label)), label_before) << text;
            // An ASSERT, since the lines below index element 0.
            ASSERT_EQ(boxes_seen().size(), 1u) << text;
            EXPECT_EQ(boxes_seen()[0].title, "Dravik");
            EXPECT_EQ(boxes_seen()[0].line1, "Error");
            EXPECT_EQ(boxes_seen()[0].line2, "It is impossible to set 0.");
        }

        boxes_seen().clear();
        // Text after a leading number is ignored, whereas "  x2" above has no leading number.
        answer_input("2.5mm");
        EXPECT_EQ(b.click(), 1);
        EXPECT_FLOAT_EQ(current(), 2.5f);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(*b.label)), b.shown);
        EXPECT_TRUE(boxes_seen().empty());
    }
}

}  // namespace
