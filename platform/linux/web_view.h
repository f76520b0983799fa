// A window's web view: made with the shared context, its settings and
// policies, the shell's event handlers and the extensions, then sent to
// the definition's url.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "result.h"
#include "window_spec.h"

namespace orvel {
class App;
}

namespace orvel::linux_shell {

// A floating reference: the container it is added to takes it over.
Result<WebKitWebView*> create_web_view(App& app, const WindowSpec& spec, WebKitWebContext* context);

// The address a window starts at: a web address as written, a local page
// at the local origin.
std::string window_start_uri(const WindowSpec& spec);

// Loads the start address, unchanged and with no extra request headers.
void navigate_to_window_url(WebKitWebView* view, const WindowSpec& spec);

}  // namespace orvel::linux_shell
