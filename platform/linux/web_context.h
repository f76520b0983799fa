// The web context every web view of the run shares: persistent browsing
// data in the per-user folders named after the application identifier,
// SQLite cookie storage (session-only storage, with one stderr line, when the
// data folder cannot be created or written), sandboxed web processes, the
// user's language, spell checking and the local origin.
#pragma once

#include <webkit2/webkit2.h>

#include "result.h"
#include "shell/window_plan.h"

namespace orvel::linux_shell {

// For the first window's plan; every later window shares it.
Result<WebKitWebContext*> create_web_context(const shell::WindowPlan& plan);

}  // namespace orvel::linux_shell
