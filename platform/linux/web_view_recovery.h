// Self-healing of a window's web view: a web content process that died
// (crash, memory limit) is replaced by reloading the page it showed, a few
// times a minute at most; a chat-service page that failed to load because
// the network or the server was unreachable is tried again with back-off,
// and at once when the network comes back.
#pragma once

#include <webkit2/webkit2.h>

#include "window_spec.h"

namespace orvel::linux_shell {

// Once per web view, before navigation.
void recover_renderer_crashes(WebKitWebView* view, const WindowSpec& spec);

// Once per web view, after the dev CA handler (a certificate it accepts
// never reaches load-failed) and before navigation.
void retry_unreachable_loads(WebKitWebView* view, const WindowSpec& spec);

}  // namespace orvel::linux_shell
