// Centring a GTK window on the primary monitor's work area, with the one
// placement function every shell uses.
#pragma once

#include <gtk/gtk.h>

#include "shell/window_plan.h"

namespace orvel::linux_shell {

// Moves the window so its frame is centred. X11 window managers add the
// frame only when they take the window over, so it is placed first as if it
// had none and moved once more as soon as it is mapped and framed.
void center_window(GtkWindow* window, const shell::WindowPlan& plan);

}  // namespace orvel::linux_shell
