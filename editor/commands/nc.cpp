// NC Drawing: an NC program chosen by the user, drawn into the drawing.
#include <cstdio>
#include <cstring>

#include "database/settings.h"
#include "display/view.h"
#include "editor/commands.h"
#include "editor/dialogs/dialogs.h"
#include "exchange/nc_read.h"

// Asks for a file, starting at NoName.nc, then reads and draws it; cmd_NcDraw calls UpDate and
// returns 1 even when no file was read.
int NcFileRead() {
    // A NcPath containing CADPATH anywhere makes CurrentPath the starting folder.
    const char *dir = std::strstr(dravik_user.NcPath, "CADPATH") ? dravik_user.CurrentPath : dravik_user.NcPath;
    char path[256];
    int n = std::snprintf(path, sizeof path, "%s/NoName.nc", dir);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) std::snprintf(path, sizeof path, "NoName.nc");
    if (read_file_name_get(path) != 1) return 0;
    if (!nc_program_read(path)) return 0;
    NcMakeDraw();
    return 1;
}

int cmd_NcDraw() {
    NcFileRead();
    UpDate();
    return 1;
}
