// The web view's settings at creation, as the window's plan gives them.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/window_plan.h"

namespace orvel::linux_shell {

// A new settings object (caller owns the reference).
WebKitSettings* make_web_view_settings(const shell::WebViewSettings& want);

}  // namespace orvel::linux_shell
