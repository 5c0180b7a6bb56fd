// Entry points of the mouse state machine (editor/interaction/state.h).
#pragma once

#include "editor/interaction/state.h"
