// The local origin on Linux: nothing is registered yet.
#include "web_view_extensions.h"

namespace orvel::linux_shell {

Result<void> register_local_origin(WebKitWebContext*, App&) { return {}; }

}  // namespace orvel::linux_shell
