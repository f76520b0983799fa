// The file chooser of an <input type=file>, without a grab or a main loop of
// its own: not modal, gone with its window, answered from its `response`
// signal. Closed any other way, the page hears that nothing was chosen.
#pragma once

#include <webkit2/webkit2.h>

namespace orvel::linux_shell {

// Once per web view.
void choose_files_without_grab(WebKitWebView* view);

}  // namespace orvel::linux_shell
