// Where to save a download: the system's Save As dialog on the window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace orvel::win {

// Modal on `owner`, in `folder`, offering `name`; asks before replacing a
// file. Nothing when the user cancels or the dialog cannot open. Runs a
// message loop of its own: never call it inside a runtime event.
std::optional<std::wstring> ask_save_path(HWND owner, const std::wstring& folder, const std::wstring& name);

}  // namespace orvel::win
