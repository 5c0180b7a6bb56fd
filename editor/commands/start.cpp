// Commands that start a mouse mode, the undo and redo commands and the
// clipboard commands.
#include "database/hooks.h"
#include "database/lists.h"
#include "database/undo.h"
#include "display/repaint.h"
#include "editor/commands.h"

int cmd_Undo() {
    StartData = PolyLineStartData = EllipseStartData = nullptr;
    if (!Undo()) return 0;
    Redraw();
    if (Undo_Now == 1) undo_buttun(0);
    redo_buttun(1);
    return 1;
}

int cmd_Redo() {
    StartData = PolyLineStartData = EllipseStartData = nullptr;
    if (!Redo()) return 0;
    Redraw();
    if (Undo_index + 1 == Undo_Now) redo_buttun(0);
    undo_buttun(1);
    return 1;
}

int cmd_redraw() {
    Redraw();
    return 1;
}
