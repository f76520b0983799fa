// One top-level window built from its definition: title, size and limits,
// decorations, icon, placement, then its web view. Shown at once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "result.h"
#include "window_spec.h"

namespace orvel {
class App;
}

namespace orvel::linux_shell {

class GtkWindowLoop;

// Creates and shows the window with its web view navigating to the
// definition's url. The loop hears of the window's destruction.
Result<GtkWindow*> open_main_window(App& app, const WindowSpec& spec, WebKitWebContext* context, GtkWindowLoop& loop);

}  // namespace orvel::linux_shell
