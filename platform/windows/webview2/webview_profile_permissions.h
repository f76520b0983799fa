// What the web view's profile holds before any page asks, where the runtime
// has ICoreWebView2Profile4: the standing grants (shell::standing_grants)
// set, and every other state it kept from an earlier run erased. A
// request's own ALLOW lasts for that request only, and what checks rather
// than asks (Notification.permission, new Notification()) reads the
// profile; a kept state would answer a page without the shell's rule.
#pragma once

#include <functional>

#include "shell/web_view_session.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// Lists the profile's states, erases the strays and sets the grants,
// waiting (dispatching messages) until the runtime has stored them all, so
// that the first document sees them; gives up when `gone` says the window
// went meanwhile.
void set_standing_permissions(ICoreWebView2* webview, const shell::WebViewSession& session,
                              const std::function<bool()>& gone);

}  // namespace orvel::win::webview2
