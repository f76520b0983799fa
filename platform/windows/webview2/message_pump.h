// Waiting for the web view runtime without blocking the window: the runtime
// completes its work through this thread's message queue, so a wait is a
// nested message loop that keeps dispatching (and painting) until done.
#pragma once

#include <functional>

namespace orvel::win::webview2 {

// Dispatches this thread's messages until `done()` holds. Returns false when
// WM_QUIT arrived first; the quit is posted again for the outer loop.
bool pump_until(const std::function<bool()>& done);

}  // namespace orvel::win::webview2
