// The top frame's navigations on WebKitGTK: a document that is not local
// never moves it into the local origin (shell/navigation_guard.h). The
// shell's own loads go through load_uri_from_shell, which marks them.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// Once per web view, before it loads anything.
void guard_top_frame(WebKitWebView* view);

// Loads `uri` in the top frame as the shell's own navigation.
void load_uri_from_shell(WebKitWebView* view, const char* uri);

}  // namespace orvel::linux_shell
