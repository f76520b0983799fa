// The extra command-line text handed to the web view runtime's browser
// process when a window's web view is created.
#pragma once

#include <string>

#include "result.h"
#include "window_spec.h"

namespace orvel::shell {

// A window's own `additionalBrowserArgs` replace the whole text. Otherwise:
// the three runtime features switched off, autoplay without a gesture, and
// a proxy server only when the window names an HTTP or SOCKS5 proxy. Any
// other proxy scheme fails with "Invalid proxy url".
Result<std::string> browser_arguments(const WindowSpec& spec);

}  // namespace orvel::shell
