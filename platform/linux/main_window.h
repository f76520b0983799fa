// One top-level window built from its plan: title, size and limits,
// decorations, icon, placement, then its web view. Shown at once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "result.h"
#include "shell/window_loop.h"
#include "shell/window_plan.h"

namespace orvel::linux_shell {

// Where the web view's context comes from. Asked only once the window is
// shown: making the first context is slow (WebKit sets up its graphics).
using WebContextSource = std::function<Result<WebKitWebContext*>()>;

// Creates and shows the window with its web view navigating to its start
// address. `reports` hears of the close request and of the window's end.
Result<std::unique_ptr<shell::NativeWindow>> open_main_window(const shell::WindowPlan& plan,
                                                              shell::WindowReports& reports,
                                                              const WebContextSource& web_context);

// The window manager's close (or a session's end) of a window opened here,
// taken to its host whatever dialog, menu or grab is open: true when
// `event` was one, and then GTK must not see it.
bool take_close_request(const GdkEvent* event);

}  // namespace orvel::linux_shell
