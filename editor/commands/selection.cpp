// Commands on the selection: cancel, delete, layer move and copy, line
// style; and the placeholder of unfinished commands.
#include "database/hooks.h"
#include "database/i18n.h"
#include "database/lists.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/interaction/select_edit.h"

namespace {
// 1 with a selection; else the message and 0.
int have_selection() {
    if (select_list_info.head != nullptr) return 1;
    hook_MsgBox("Dravik", _("Execute after selecting a diagram."), "", "OK", nullptr, nullptr);
    return 0;
}
}  // namespace

int not_make() {
    hook_MsgBox("Dravik", _("It is sorry."), _("It creates from now."), "OK", nullptr, nullptr);
    return 1;
}

gboolean not_make_press(GtkWidget *, GdkEventButton *, gpointer) {
    not_make();
    return TRUE;  // the press is spent: the button is not left pressed
}

int cmd_cancel() {
    return SelectCancel(drawing_area);
}

int cmd_delete() {
    if (!have_selection()) return 0;
    return SelectDelete(drawing_area);
}

int cmd_layer_move() {
    if (!have_selection()) return 0;
    return Change_Layer(1);
}

int cmd_layer_copy() {
    if (!have_selection()) return 0;
    return Change_Layer(2);
}

int cmd_line_style_change() {
    return Change_Line_Style();
}
