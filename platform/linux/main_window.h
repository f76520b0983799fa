// One top-level window built from its definition: title, size and limits,
// decorations, icon, placement, then its web view. Shown at once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "result.h"
#include "window_spec.h"

namespace orvel {
class App;
}

namespace orvel::linux_shell {

class GtkWindowLoop;

// Where the web view's context comes from. Asked only once the window is
// shown: making the first context is slow (WebKit sets up its graphics).
using WebContextSource = std::function<Result<WebKitWebContext*>()>;

// Creates and shows the window with its web view navigating to the
// definition's url. The loop hears of the window's destruction.
Result<GtkWindow*> open_main_window(App& app, const WindowSpec& spec, const WebContextSource& web_context,
                                    GtkWindowLoop& loop);

}  // namespace orvel::linux_shell
