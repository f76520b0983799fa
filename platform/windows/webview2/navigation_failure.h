// What kind of failure a top-level navigation that ended without success
// was, from the runtime's error status and the HTTP status it received.
#pragma once

#include "shell/load_retry.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// `http_status` is 0 when no response arrived; any response means the
// server was reached, so the failure is never a network one.
shell::LoadFailure load_failure_of(COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status);

}  // namespace orvel::win::webview2
