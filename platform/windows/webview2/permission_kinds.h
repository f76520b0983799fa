// The runtime's permission kinds in the shell's words, both ways.
#pragma once

#include <optional>

#include "shell/permission_policy.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// Permission::unknown for a kind newer than this shell.
shell::Permission permission_of(COREWEBVIEW2_PERMISSION_KIND kind);

// The kind the profile keeps a standing grant under; nothing for the
// permissions no grant is ever set for.
std::optional<COREWEBVIEW2_PERMISSION_KIND> kind_of(shell::Permission permission);

}  // namespace orvel::win::webview2
