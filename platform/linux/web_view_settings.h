// The web view's settings at creation, from the window definition.
#pragma once

#include <webkit2/webkit2.h>

#include "window_spec.h"

namespace orvel::linux_shell {

// A new settings object (caller owns the reference).
WebKitSettings* make_web_view_settings(const WindowSpec& spec);

}  // namespace orvel::linux_shell
