// A window's web view: made with the shared context, its settings and
// policies, joined to its session (signals, local origin, page bridge),
// then sent to the window's start address.
#pragma once

#include <webkit2/webkit2.h>

#include "result.h"
#include "shell/window_loop.h"
#include "shell/window_plan.h"

namespace orvel::linux_shell {

// A floating reference: the container it is added to takes it over.
Result<WebKitWebView*> create_web_view(const shell::WindowPlan& plan, shell::WindowReports& reports,
                                       WebKitWebContext* context);

// Loads the window's start address as the shell's own navigation.
void navigate_to_window_url(WebKitWebView* view);

}  // namespace orvel::linux_shell
