// The places where the rest of the client plugs into WebKitGTK. Each has
// one definition in its own file of this folder:
//   register_local_origin  local_origin_linux.cpp  (the `orvel` URI scheme)
//   attach_local_origin    local_origin_linux.cpp  (the view's window origin)
//   install_page_bridge    page_bridge_linux.cpp   (init scripts, `ipc` handler)
#pragma once

#include <webkit2/webkit2.h>

#include "result.h"
#include "window_spec.h"

namespace orvel {
class App;
}

namespace orvel::linux_shell {

// Once per web context, before any web view of it loads a page: custom URI
// schemes and other context-wide registrations.
Result<void> register_local_origin(WebKitWebContext* context, App& app);

// Everything one web view needs before it navigates.
struct WebViewParts {
    App& app;
    const WindowSpec& spec;
    WebKitWebView* view;
    WebKitUserContentManager* content;  // the view's own; scripts and message handlers go here
};

// Once per web view, before navigation: fixes the origin that the view's
// local answers allow, from the address the view is created with.
void attach_local_origin(const WebViewParts& parts);

// Once per web view, after its settings and events and before navigation.
Result<void> install_page_bridge(const WebViewParts& parts);

}  // namespace orvel::linux_shell
