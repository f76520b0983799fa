// The page bridge on Linux: nothing is installed yet.
#include "web_view_extensions.h"

namespace orvel::linux_shell {

Result<void> install_page_bridge(const WebViewParts&) { return {}; }

}  // namespace orvel::linux_shell
