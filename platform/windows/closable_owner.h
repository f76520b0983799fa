// A task dialog over a window leaves that window usable: the user can still
// close it, which ends the dialog with the window. Task dialogs disable
// their owner while they are open, as every modal dialog of Windows does.
#pragma once

#include <windows.h>

namespace orvel::win {

// The callback (pfCallback) of a task dialog with an owner: enables the
// owner again once the dialog exists.
HRESULT CALLBACK keep_owner_closable(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR);

}  // namespace orvel::win
