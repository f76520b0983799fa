// The shell's handlers on a web view: new-window requests open nothing, the
// page's window.close() removes only the web view, and no title handler is
// installed, so the caption keeps the window's own title.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

void connect_web_view_events(WebKitWebView* view);

}  // namespace orvel::linux_shell
