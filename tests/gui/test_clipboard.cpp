// Cut, Copy and Paste through the clip file.
#include <sys/stat.h>

#include <fstream>

#include "editor/commands.h"
#include "tests/gui/drawing_fixture.h"

namespace {

using Clipboard = Drawing;

// The count goes 2, 3, 2: copy adds no record and no undo step, paste adds one of each, and a
// single undo takes the pasted record away again.
TEST_F(Clipboard, CopyPasteAndUndo) {
    CAD *red = add_line(0, 0, 10, 0, 0xFF0000);
    add_line(0, 5, 10, 5);
    cmd_select();
    select_entity(red);
    EXPECT_EQ(cmd_copy(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
    EXPECT_EQ(select_list_num(), 1) << "copy keeps the selection";
    EXPECT_EQ(Undo_index, 0);
    // Changed between copy and paste so that the layer check below proves paste applies the layer
    // current at that moment, while the colour still comes from the copied record.
    NowLayer = 1;
    EXPECT_EQ(cmd_paste(), 1);
    ASSERT_EQ(cad_list_num(&cad_list_info), 3);
    const CAD *pasted = static_cast<CAD *>(cad_list_info.head->data);
    EXPECT_EQ(pasted->Color, 0xFF0000);
    EXPECT_EQ(pasted->Layer, 1);
    EXPECT_EQ(pasted->EX, 10);
    EXPECT_EQ(Undo_index, 1);
    EXPECT_TRUE(msg_records().empty());
    cmd_Undo();
    EXPECT_EQ(cad_list_num(&cad_list_info), 2);
}

TEST_F(Clipboard, CutAndUndo) {
    CAD *a = add_line(0, 0, 10, 0);
    CAD *b = add_line(0, 5, 10, 5);
    add_line(0, 9, 10, 9);
    cmd_select();
    select_entity(a);
    select_entity(b);
    EXPECT_EQ(cmd_cut(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(select_list_num(), 0);
    EXPECT_EQ(Undo_index, 1);
    cmd_Undo();
    // The cut left 1 of 3 records and undo brings back both. Undo does not touch the clip file, so
    // the paste below adds the same two again: 3 + 2 = 5.
    EXPECT_EQ(cad_list_num(&cad_list_info), 3);
    // What was cut is in the clip file.
    EXPECT_EQ(cmd_paste(), 1);
    EXPECT_EQ(cad_list_num(&cad_list_info), 5);
}

// The clip file cannot be written (a folder stands where it goes, which
// stops a root user too): nothing is cut.
TEST_F(Clipboard, FailingWriteCutsNothing) {
    const std::string clip = gui_home() + "/.dravik/Dravik_Clip";
    ASSERT_EQ(mkdir(clip.c_str(), 0700), 0);
    // A file inside keeps the folder from being empty, so a plain remove() of the path fails too
    // and cannot clear the way for the write.
    std::ofstream(clip + "/keep") << "x";
    CAD *a = add_line(0, 0, 10, 0);
    cmd_select();
    select_entity(a);
    EXPECT_EQ(cmd_cut(), 0);
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
    EXPECT_EQ(select_list_num(), 1);
    EXPECT_EQ(Undo_index, 0);
    // An assert, because the next line indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(msg_records().size(), 1u);
    EXPECT_EQ(msg_records()[0].title, "Dravik ERROR");
    EXPECT_EQ(cmd_copy(), 0);
}

// With nothing selected both commands return 0 and leave one message each, hence two records with
// the same text.
TEST_F(Clipboard, NeedsASelection) {
    add_line(0, 0, 10, 0);
    EXPECT_EQ(cmd_cut(), 0);
    EXPECT_EQ(cmd_copy(), 0);
    ASSERT_EQ(msg_records().size(), 2u);
    for (const MsgRecord &m : msg_records())
        EXPECT_EQ(m.line1, "Execute after selecting a diagram.");
    EXPECT_EQ(cad_list_num(&cad_list_info), 1);
}

}  // namespace
