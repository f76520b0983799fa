// The runtime's own keys on a GTK window (shell/runtime_keys.h). WebKitGTK
// sends a key to the page first and hands it back to GTK only when the page
// did not handle it; the window acts on those keys alone, except the two
// that WebKit itself never hands back.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

void bind_runtime_keys(GtkWindow* window, WebKitWebView* view, GtkWidget* find_bar);

}  // namespace orvel::linux_shell
