// The web context every web view of the run shares: persistent browsing
// data in the per-user folders named after the application identifier,
// SQLite cookie storage (session-only storage, with one stderr line, when the
// data folder cannot be created or written), sandboxed web processes, the
// user's language, spell checking and the local origin.
#pragma once

#include <webkit2/webkit2.h>

#include "result.h"

namespace orvel {
class App;
}

namespace orvel::linux_shell {

Result<WebKitWebContext*> create_web_context(App& app);

}  // namespace orvel::linux_shell
