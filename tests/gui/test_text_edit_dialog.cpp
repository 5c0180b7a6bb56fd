// The Text Setting dialog: prefix buttons, OK and CANCEL, the window close,
// the cuts of the texts, the number reader, typing and kept bytes.
#include <cstring>
#include <functional>
#include <string>

#include "editor/dialogs/text_edit_dialog.h"
#include "editor/main_window.h"
#include "tests/gui/drawing_fixture.h"

namespace {

using TextDialog = Drawing;

// A missing entry ends only this helper, not the answer that called it, so the answer still goes
// on to its button and the dialog gets closed.
void set_entry(GtkWidget *d, const char *name, const char *text) {
    GtkWidget *e = gui_find(d, name);
    ASSERT_NE(e, nullptr) << name;
    gtk_entry_set_text(GTK_ENTRY(e), text);
}

std::string entry_text(GtkWidget *d, const char *name) {
    GtkWidget *e = gui_find(d, name);
    return e != nullptr ? gtk_entry_get_text(GTK_ENTRY(e)) : "<none>";
}

// No field is left zero or empty, so one cleared by CANCEL or by the number reader stands out. The
// fractions used (3.5, 0.5, 0.25, 12.5) are exact in binary, in single precision too, so the
// checks can compare without a tolerance.
TEXT_SETTING filled() {
    TEXT_SETTING ts{};
    std::strcpy(ts.text, "100");
    std::strcpy(ts.upper_text, "+0.2");
    std::strcpy(ts.lower_text, "-0.1");
    ts.height = 3.5;
    ts.char_space = 0.5;
    ts.word_space = 1;
    ts.offset = 0.25;
    ts.angle = 30;
    ts.x = 12.5;
    ts.y = -4;
    ts.h_align = 1;
    ts.v_align = 4;
    ts.parent = MainWindow;
    return ts;
}

TEST_F(TextDialog, Table) {
    const std::string a18(18, 'a');
    // One run of the dialog: before adjusts the record or the globals, answer works the open
    // dialog, and check looks at the record after the dialog has returned. Only before may be
    // null.
    struct Case {
        const char *what;
        std::function<void(TEXT_SETTING *)> before;  // on the filled record
        std::function<void(GtkWidget *)> answer;
        std::function<void(const TEXT_SETTING &)> check;
    };
    const Case cases[] = {
        {"File Name before the text",
         [](TEXT_SETTING *) { std::snprintf(NowFile, sizeof NowFile, "%s", "/some/where/plan.dvk"); },
         [](GtkWidget *d) {
             // The buttons put their text before what the entry already holds, so the entry is
             // filled first. Of "/some/where/plan.dvk" the directory and the extension are
             // dropped, and "plan" before "-01" gives "plan-01".
             set_entry(d, "Size Value", "-01");
             gui_click(d, "File Name");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) { EXPECT_STREQ(ts.text, "plan-01"); }},
        {"diameter sign before 20", nullptr,
         [](GtkWidget *d) {
             set_entry(d, "Size Value", "20");
             // The button is found by its label, the two UTF-8 bytes of the sign. The expected
             // literal below is split before "20" because a hex escape would otherwise swallow the
             // digits.
             gui_click(d, "\xCF\x86");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) { EXPECT_STREQ(ts.text, "\xCF\x86" "20"); }},
        {"R before 5", nullptr,
         [](GtkWidget *d) {
             set_entry(d, "Size Value", "5");
             gui_click(d, "R");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) { EXPECT_STREQ(ts.text, "R5"); }},
        {"what was given is shown and kept by OK", nullptr,
         [](GtkWidget *d) {
             EXPECT_EQ(entry_text(d, "Size Value"), "100");
             EXPECT_EQ(entry_text(d, "Maximum"), "+0.2");
             EXPECT_EQ(entry_text(d, "Minimum"), "-0.1");
             // Numbers are shown in their short form, without trailing zeros: 3.5 as "3.5", -4 as
             // "-4".
             EXPECT_EQ(entry_text(d, "Height of the character"), "3.5");
             EXPECT_EQ(entry_text(d, "Insertion point Y"), "-4");
             EXPECT_EQ(entry_text(d, "It adjusts in the vertical."), "4");
             // The dialog opens with the focus in the text entry, so typing can start at once.
             EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(d)), gui_find(d, "Size Value"));
             EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Text Setting");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) {
             EXPECT_STREQ(ts.text, "100");
             EXPECT_STREQ(ts.upper_text, "+0.2");
             EXPECT_STREQ(ts.lower_text, "-0.1");
             // These numbers have been through the entries as text and back, so this checks the
             // formatting and the reader together.
             EXPECT_EQ(ts.height, 3.5);
             EXPECT_EQ(ts.char_space, 0.5);
             EXPECT_EQ(ts.word_space, 1);
             EXPECT_EQ(ts.offset, 0.25);
             EXPECT_EQ(ts.angle, 30);
             EXPECT_EQ(ts.x, 12.5);
             EXPECT_EQ(ts.y, -4);
             EXPECT_EQ(ts.h_align, 1);
             EXPECT_EQ(ts.v_align, 4);
         }},
        {"CANCEL", nullptr, [](GtkWidget *d) { gui_click(d, "CANCEL"); },
         [](const TEXT_SETTING &ts) {
             // TextEditDialog returns 0 after OK and CANCEL alike, so the cleared record is what
             // tells the caller of a CANCEL. The filled record had 3.5 here.
             EXPECT_EQ(ts.height, 0);
             EXPECT_STREQ(ts.text, "");
             EXPECT_STREQ(ts.upper_text, "");
             EXPECT_STREQ(ts.lower_text, "");
             EXPECT_EQ(ts.x, 0);
             EXPECT_EQ(ts.angle, 0);
             EXPECT_EQ(ts.v_align, 0);
         }},
        {"a window close is CANCEL", nullptr, [](GtkWidget *d) { gui_wm_close(d); },
         [](const TEXT_SETTING &ts) {
             // Same cleared record as for CANCEL, though no button was clicked.
             EXPECT_EQ(ts.height, 0);
             EXPECT_STREQ(ts.text, "");
             EXPECT_EQ(ts.h_align, 0);
         }},
        {"alignments truncated, bad numbers 0", nullptr,
         [](GtkWidget *d) {
             // 2.7 must become 2; rounding would give 3.
             set_entry(d, "It adjusts in the horizontal.", "2.7");
             set_entry(d, "It adjusts in the vertical.", "abc");
             // C number parsing accepts "nan" as a number and turns 1e999 into infinity, so
             // neither fails as plainly as "abc" does. Both must still come out as 0.
             set_entry(d, "Interval of the character", "nan");
             set_entry(d, "Insertion point X", "1e999");
             set_entry(d, "Angle", "1e39");  // beyond the text's single precision
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) {
             EXPECT_EQ(ts.h_align, 2);
             EXPECT_EQ(ts.v_align, 0);
             EXPECT_EQ(ts.char_space, 0);
             EXPECT_EQ(ts.x, 0);
             EXPECT_EQ(ts.angle, 0);
             // A bad number zeroes its own field only; the untouched height survives.
             EXPECT_EQ(ts.height, 3.5);
         }},
        {"texts cut to their fields at a character boundary", nullptr,
         [a18](GtkWidget *d) {
             // The field takes 19 bytes and the terminating null, so 25 letters lose their last
             // six.
             set_entry(d, "Maximum", std::string(25, 'u').c_str());
             // The two bytes of é would be bytes 19 and 20. Cutting at 19 would leave half a
             // character, so the cut moves back to 18 and the "b" goes too. The literal is split
             // because b is itself a hex digit.
             set_entry(d, "Minimum", (a18 + "\xC3\xA9" "b").c_str());  // é over byte 19
             set_entry(d, "Size Value", std::string(300, 't').c_str());
             gui_click(d, "OK");
         },
         [a18](const TEXT_SETTING &ts) {
             EXPECT_EQ(std::string(ts.upper_text), std::string(19, 'u'));
             EXPECT_EQ(std::string(ts.lower_text), a18);
             EXPECT_EQ(std::strlen(ts.text), 255u);
         }},
        {"a prefix keeps the text within 255 bytes", nullptr,
         [](GtkWidget *d) {
             // The two-byte sign and 254 letters make 256 bytes, one too many. The prefix stays
             // whole and the last letter is dropped, which leaves 2 + 253 = 255.
             set_entry(d, "Size Value", std::string(254, 't').c_str());
             gui_click(d, "\xCF\x86");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) {
             EXPECT_EQ(std::string(ts.text), "\xCF\x86" + std::string(253, 't'));
         }},
        {"typing reaches every entry",
         [](TEXT_SETTING *ts) {
             ts->text[0] = ts->upper_text[0] = ts->lower_text[0] = '\0';
         },
         [](GtkWidget *d) {
             const char *names[] = {"Size Value",
                                    "Maximum",
                                    "Minimum",
                                    "Height of the character",
                                    "Interval of the character",
                                    "Interval of the word",
                                    "The offset from the size line",
                                    "Insertion point X",
                                    "Insertion point Y",
                                    "Angle",
                                    "It adjusts in the horizontal.",
                                    "It adjusts in the vertical."};
             for (const char *n : names) {
                 GtkWidget *e = gui_find(d, n);
                 ASSERT_NE(e, nullptr) << n;
                 // Emptied first, so that afterwards the entry holds nothing but the typed key.
                 gtk_entry_set_text(GTK_ENTRY(e), "");
                 // The key is sent to the dialog, not to the entry, and GTK passes it to the
                 // widget that has the focus.
                 gtk_widget_grab_focus(e);
                 gui_send_key(d, GDK_KEY_7);
                 EXPECT_EQ(entry_text(d, n), "7") << n;
             }
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) {
             EXPECT_STREQ(ts.text, "7");
             EXPECT_STREQ(ts.lower_text, "7");
             EXPECT_EQ(ts.height, 7);
             EXPECT_EQ(ts.v_align, 7);
         }},
        {"an EUC-JP text left alone keeps its bytes",
         [](TEXT_SETTING *ts) {
             std::strcpy(ts->text, "\xA4\xA2\xA4\xA4");      // two kana in EUC-JP
             std::strcpy(ts->lower_text, "\xB8\xF8\xBA\xB9");  // two kanji
         },
         [](GtkWidget *d) {
             // The entry holds UTF-8, so the four EUC-JP bytes are shown as two characters of
             // three bytes each.
             EXPECT_EQ(entry_text(d, "Size Value"), "\xE3\x81\x82\xE3\x81\x84");
             // Only a number is edited. The texts must come back as the bytes that were given, not
             // as the UTF-8 shown in their entries.
             set_entry(d, "Height of the character", "5");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) {
             EXPECT_STREQ(ts.text, "\xA4\xA2\xA4\xA4");
             EXPECT_STREQ(ts.lower_text, "\xB8\xF8\xBA\xB9");
             EXPECT_EQ(ts.height, 5);
         }},
        {"an EUC-JP text edited goes out as UTF-8",
         [](TEXT_SETTING *ts) { std::strcpy(ts->text, "\xA4\xA2"); },
         [](GtkWidget *d) {
             // The prefix counts as an edit, so the whole text goes out in the entry's encoding
             // and the two EUC-JP bytes become three UTF-8 bytes after the R.
             gui_click(d, "R");
             gui_click(d, "OK");
         },
         [](const TEXT_SETTING &ts) { EXPECT_STREQ(ts.text, "R\xE3\x81\x82"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, since the dialog writes its result into it.
        TEXT_SETTING ts = filled();
        if (c.before) c.before(&ts);
        // The answer is queued before the call because TextEditDialog returns only once the dialog
        // has been closed.
        gui_expect_dialog("TextEditDialog", c.answer);
        EXPECT_EQ(TextEditDialog(&ts), 0);
        // An answer still waiting here would mean that no dialog of that name took it.
        EXPECT_EQ(gui_answers_left(), 0u);
        c.check(ts);
    }
}

}  // namespace
