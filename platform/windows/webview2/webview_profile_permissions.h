// The permissions pages hold before they ask (shell::standing_grants), set
// in the web view's profile where it has ICoreWebView2Profile4: a request's
// own ALLOW lasts for that request only, and what checks rather than asks
// (Notification.permission, new Notification()) reads the profile.
#pragma once

#include <functional>
#include <vector>

#include "shell/permission_policy.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// Sets each grant and waits, dispatching messages, until the runtime has
// stored them all, so that the first document sees them; gives up when
// `gone` says the window went meanwhile.
void set_standing_permissions(ICoreWebView2* webview, const std::vector<shell::StandingGrant>& grants,
                              const std::function<bool()>& gone);

}  // namespace orvel::win::webview2
