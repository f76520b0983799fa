// The question a page's device request puts to the user: a task dialog on
// the window, naming the origin and the device, with Allow and Deny.
#pragma once

#include <windows.h>

#include "shell/permission_prompts.h"

namespace orvel::win {

inline constexpr const wchar_t* kPermissionDialogTitle = L"Permission request";

// Modal on `owner` until answered; true only for Allow. Deny is the default
// button, and closing the dialog (Esc, Alt+F4, its close button) denies.
// Runs a message loop of its own: never call it inside a runtime event.
bool ask_permission(HWND owner, const shell::PermissionPrompt& prompt);

}  // namespace orvel::win
