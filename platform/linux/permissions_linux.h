// A page's permission requests and notifications, answered by the session:
// WebKit's requests become session calls, a device prompt becomes a dialog,
// and a click on a notification brings the window forward.
#pragma once

#include "web_view_port_linux.h"

namespace orvel::linux_shell {

// Once per web view, before it loads anything.
void connect_permission_signals(WebKitViewPort& port, WebKitWebContext* context);

// A question on the view's window (not modal, so the window still closes),
// Deny by default; its answer goes to the session. Returns the dialog, which destroys itself once answered.
GtkWidget* open_permission_dialog(WebKitViewPort& port, const shell::PermissionPrompt& prompt);

}  // namespace orvel::linux_shell
