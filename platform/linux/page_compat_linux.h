// The script that gives pages what WebKitGTK leaves out (the whole language
// list, requestPermission() agreeing with the permission): see
// shell/page_compat_script.h.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// Into every frame, at document start, before the page's own scripts.
void add_page_compat_script(WebKitUserContentManager* content);

}  // namespace orvel::linux_shell
