// The shell's own drop target for files dragged in from outside. The web
// view's acceptance of drops is switched off, so a page never sees such a
// drop as an HTML drop; the window reports enter, over, drop and leave as
// window events instead.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/window_events.h"

namespace orvel::linux_shell {

void install_file_drop_target(GtkWindow* window, WebKitWebView* view, const shell::WindowEventHub& events,
                              std::string label);

}  // namespace orvel::linux_shell
