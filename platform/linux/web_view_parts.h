// The places where the rest of the client plugs into WebKitGTK. Each has
// one definition in its own file of this folder:
//   register_local_origin  local_scheme_linux.cpp   (the `orvel` URI scheme)
//   install_page_bridge    page_messages_linux.cpp  (init scripts, `ipc` handler)
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "result.h"
#include "web_view_port_linux.h"

namespace orvel::linux_shell {

// Once per web context, before any web view of it loads a page: custom URI
// schemes and other context-wide registrations.
void register_local_origin(WebKitWebContext* context);

// Once per web view, after its signals and before navigation. `content` is
// the view's own user content manager; `scripts` go into its top frame.
Result<void> install_page_bridge(WebKitViewPort& port, WebKitUserContentManager* content,
                                 const std::vector<std::string>& scripts);

}  // namespace orvel::linux_shell
