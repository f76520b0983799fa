// The executable's window classes: each registered the first time a window
// of it is made, whichever part of the shell makes it first.
#pragma once

#include <windows.h>

namespace orvel::win {

// True when a class of `window_class`'s name is registered for its module,
// now or before; false (GetLastError says why) when it cannot be.
bool register_window_class(const WNDCLASSEXW& window_class);

}  // namespace orvel::win
