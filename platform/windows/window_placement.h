// Where a new top-level window goes on Windows: the portable centring
// arithmetic fed with the primary display's work area, DPI scale and the
// frame of a captioned window.
#pragma once

#include <windows.h>

#include "shell/placement.h"
#include "shell/window_plan.h"

namespace orvel::win {

// Window style of a top-level window made from `spec`.
DWORD window_style(const shell::WindowPlan& plan);

shell::Placement centred_placement(const shell::WindowPlan& plan, DWORD style, DWORD ex_style);

}  // namespace orvel::win
