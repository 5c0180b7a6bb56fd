// The setting dialogs: environment, layer, line style and colour, print,
// snap and ellipse input.
#pragma once

#include "editor/dialogs/ellipse_set_dialog.h"
#include "editor/dialogs/env_set_dialog.h"
#include "editor/dialogs/layer_set_dialog.h"
#include "editor/dialogs/line_set_dialog.h"
#include "editor/dialogs/print_set_dialog.h"
#include "editor/dialogs/snap_dialog.h"
