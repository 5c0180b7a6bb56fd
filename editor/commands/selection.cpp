// Commands on the selection: cancel, delete, layer move and copy, line
// style; and the placeholder of unfinished commands.
#include "database/hooks.h"
#include "database/i18n.h"
#include "editor/commands.h"

int not_make() {
    hook_MsgBox("Dravik", _("It is sorry."), _("It creates from now."), "OK", nullptr, nullptr);
    return 1;
}

gboolean not_make_press(GtkWidget *, GdkEventButton *, gpointer) {
    not_make();
    return FALSE;
}
