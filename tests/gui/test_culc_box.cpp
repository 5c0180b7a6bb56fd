// The calculator input box driven through its real keypad, entry and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/culc_input.h"
#include "editor/main_window.h"
#include "tests/gui/gui_harness.h"

namespace {

// Works the modal calculator box from within its own run: a test queues a lambda with
// gui_expect_dialog, then calls CulcInputBox, and the lambda handles the real widgets before that
// call returns. The lambda has to leave the box itself, by a button, a key or a window close. What
// it sees is copied to locals of the test and checked afterwards, next to the return code, the
// caller's buffer and def_str, the last result shared between boxes.
class CulcBox : public ::testing::Test {
  protected:
    // def_str outlives a box and fills the next empty one, so it is cleared here; otherwise a
    // result of one test would show up in the entry of another.
    void SetUp() override {
        gui_start();
        def_str[0] = '\0';
    }
    // An answer still queued means that an expected box never opened, which fails the test;
    // clearing the queue keeps it from answering a box of the next test. Toolkit messages are
    // taken after gui_stop, so those raised during shutdown count as failures too.
    void TearDown() override {
        EXPECT_EQ(gui_answers_left(), 0u);
        gui_answers_clear();
        gui_stop();
        for (const std::string &m : gui_take_toolkit_messages()) ADD_FAILURE() << m;
    }
};

GtkEntry *entry_of(GtkWidget *d) {
    return GTK_ENTRY(gui_find(d, "TextEntry"));
}
std::string text_of(GtkWidget *d) {
    return gtk_entry_get_text(entry_of(d));
}
// Each character is looked up as a button name of its own, so "12C" is three clicks. Buttons with
// longer names, such as OK, need gui_click directly.
void press(GtkWidget *d, const char *keys) {
    for (const char *k = keys; *k != '\0'; k++) {
        char name[2] = {*k, '\0'};
        gui_click(d, name);
    }
}

// Walks the widget tree depth first and appends to out without clearing it. A button ends its
// branch before its children are visited, which keeps key captions out of the result. Only the
// list nodes are freed; the widgets still belong to their container.
void collect_labels(GtkWidget *w, std::vector<std::string> *out) {
    if (GTK_IS_BUTTON(w)) return;
    if (GTK_IS_LABEL(w)) out->push_back(gtk_label_get_text(GTK_LABEL(w)));
    if (!GTK_IS_CONTAINER(w)) return;
    GList *children = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList *c = children; c != nullptr; c = c->next) collect_labels(GTK_WIDGET(c->data), out);
    g_list_free(children);
}

// The box with its keypad: what the keys leave in the entry.
TEST_F(CulcBox, KeypadClearAndEquals) {
    struct Case {
        const char *keys;
        const char *shown;
    };
    // X multiplies and = replaces the text by its result, so (1+2)X3= leaves 9. C drops the whole
    // text, not one character: 7-C5 leaves 5. Without =, "9." stays as typed.
    const Case cases[] = {
        {"1X2=", "2"}, {"(1+2)X3=", "9"}, {"10/4=", "2.5"},     {"2X(0-3)=", "-6"},
        {"12C", ""},   {"7-C5", "5"},     {"1/3=", "0.333333"}, {"9.", "9."},
    };
    for (const Case &c : cases) {
        std::string shown;
        gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
            gtk_entry_set_text(entry_of(d), "");
            press(d, c.keys);
            shown = text_of(d);
            gui_click(d, "CANCEL");
        });
        char value[FLOAT_OUT_SIZE] = "";
        EXPECT_EQ(CulcInputBox(MainWindow, "Calc", "", "", value), -1);
        EXPECT_EQ(shown, c.shown) << c.keys;
    }
}

TEST_F(CulcBox, KeyTypedAfterKeypadContinuesTheText) {
    std::string shown, selected;
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        press(d, "1");
        gint s = 0, e = 0;
        // The call returns false for an empty selection, so selected stays "". A selection left by
        // the keypad click would be replaced by the next typed key: 3, 1 and 5 would not join up
        // to 315.
        if (gtk_editable_get_selection_bounds(GTK_EDITABLE(entry_of(d)), &s, &e)) selected = "yes";
        gui_send_key(d, GDK_KEY_5);
        gui_pump(20);
        shown = text_of(d);
        gui_click(d, "OK");
    });
    char value[FLOAT_OUT_SIZE] = "3";
    EXPECT_EQ(CulcInputBox(MainWindow, "Calc", "", "", value), 1);
    EXPECT_EQ(selected, "");
    EXPECT_EQ(shown, "315");
    EXPECT_STREQ(value, "315");
}

TEST_F(CulcBox, OkGivesTheValueAndTheNextEmptyBoxShowsIt) {
    std::string first, second;
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        first = text_of(d);
        // OK calculates as well, without = being pressed first: 5/2 reaches both value and def_str
        // as 2.5.
        gtk_entry_set_text(entry_of(d), "5/2");
        gui_click(d, "OK");
    });
    char value[FLOAT_OUT_SIZE] = "";
    EXPECT_EQ(CulcInputBox(MainWindow, "Calc", "Radius", "", value), 1);
    EXPECT_EQ(first, "");
    EXPECT_STREQ(value, "2.5");
    EXPECT_STREQ(def_str, "2.5");

    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        second = text_of(d);
        gui_click(d, "CANCEL");
    });
    char empty[FLOAT_OUT_SIZE] = "";
    EXPECT_EQ(CulcInputBox(MainWindow, "Calc", "", "", empty), -1);
    EXPECT_EQ(second, "2.5");
    // The box showed 2.5 taken from def_str, yet CANCEL leaves the caller's buffer as it was.
    EXPECT_STREQ(empty, "");

    // A caller's own text is shown instead.
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        second = text_of(d);
        gui_click(d, "CANCEL");
    });
    char own[FLOAT_OUT_SIZE] = "12";
    CulcInputBox(MainWindow, "Calc", "", "", own);
    EXPECT_EQ(second, "12");
}

// CANCEL, the window-manager close, Return and keypad Enter.
TEST_F(CulcBox, WaysOut) {
    struct Case {
        const char *name;
        std::function<void(GtkWidget *)> leave;
        int result;
        const char *value;
    };
    // The two ways that confirm turn 2*3 into 6 and return 1; the two that cancel return -1 and
    // keep the 7 passed in.
    const Case cases[] = {
        {"CANCEL", [](GtkWidget *d) { gui_click(d, "CANCEL"); }, -1, "7"},
        {"close", [](GtkWidget *d) { gui_wm_close(d); }, -1, "7"},
        {"Return", [](GtkWidget *d) { gui_send_key(d, GDK_KEY_Return); }, 1, "6"},
        {"KP_Enter", [](GtkWidget *d) { gui_send_key(d, GDK_KEY_KP_Enter); }, 1, "6"},
    };
    for (const Case &c : cases) {
        // Set again for each case, because a confirmed case overwrites it with 6 and a cancelled
        // one must be seen to keep 4.
        std::strcpy(def_str, "4");
        gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
            gtk_entry_set_text(entry_of(d), "2*3");
            c.leave(d);
        });
        char value[FLOAT_OUT_SIZE] = "7";
        EXPECT_EQ(CulcInputBox(MainWindow, "Calc", "", "", value), c.result) << c.name;
        EXPECT_STREQ(value, c.value) << c.name;
        EXPECT_STREQ(def_str, c.result == 1 ? "6" : "4") << c.name;
    }
}

// Texts that cannot be calculated: the error box, and the box stays open
// with its text until a good one is given.
TEST_F(CulcBox, RefusedTextsKeepTheBoxOpen) {
    std::string two_byte;
    for (int i = 0; i < 130; i++) two_byte += "\xc3\xa9";  // 130 characters, 260 bytes
    struct Case {
        std::string text;
        const char *button;
    };
    const Case cases[] = {
        {"1/0", "OK"}, {"sqrt(0-1)", "="}, {"abc", "OK"}, {"", "OK"}, {"2*", "="}, {two_byte, "OK"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> error_lines;
        std::string after;
        gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
            gtk_entry_set_text(entry_of(d), c.text.c_str());
            // Queued from inside the outer answer and before the click, since the error box opens
            // during that click while the calculator is still up.
            gui_expect_dialog("MsgBox", [&](GtkWidget *m) {
                collect_labels(m, &error_lines);
                gui_click(m, "OK");
            });
            gui_click(d, c.button);
            after = text_of(d);
            // A text that can be calculated is needed to get out with OK; the refused one has left
            // the box open.
            gtk_entry_set_text(entry_of(d), "8");
            gui_click(d, "OK");
        });
        char value[FLOAT_OUT_SIZE] = "1";
        EXPECT_EQ(CulcInputBox(MainWindow, "Calc", "", "", value), 1) << c.text;
        EXPECT_STREQ(value, "8");
        EXPECT_EQ(after, c.text);
        EXPECT_EQ(error_lines,
                  (std::vector<std::string>{"Error", "The expression cannot be calculated."}));
    }
}

TEST_F(CulcBox, KeypadStopsAt255Bytes) {
    std::string shown;
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        // One byte below the limit: the key 2 fills byte 255 and the key 3 is then ignored.
        gtk_entry_set_text(entry_of(d), std::string(254, '1').c_str());
        press(d, "23");
        shown = text_of(d);
        gui_click(d, "CANCEL");
    });
    char value[FLOAT_OUT_SIZE] = "";
    CulcInputBox(MainWindow, "Calc", "", "", value);
    EXPECT_EQ(shown, std::string(254, '1') + "2");
}

TEST_F(CulcBox, TitleAndLabelsShowWhole) {
    const std::string label(60, 'L');
    const std::string title = "A title that is longer than twenty-nine characters";
    std::vector<std::string> lines;
    std::string shown_title;
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        collect_labels(d, &lines);
        shown_title = gtk_window_get_title(GTK_WINDOW(d));
        gui_click(d, "CANCEL");
    });
    char value[FLOAT_OUT_SIZE] = "";
    CulcInputBox(MainWindow, title.c_str(), label.c_str(), "second", value);
    EXPECT_EQ(shown_title, title);
    // Comparing the whole list also proves that the box has no other labels outside its buttons.
    EXPECT_EQ(lines, (std::vector<std::string>{label, "second"}));

    // Empty lines are left out.
    lines.clear();
    gui_expect_dialog("CulcInputBox", [&](GtkWidget *d) {
        collect_labels(d, &lines);
        gui_click(d, "CANCEL");
    });
    CulcInputBox(MainWindow, "Calc", "", "only", value);
    EXPECT_EQ(lines, (std::vector<std::string>{"only"}));
}

}  // namespace
