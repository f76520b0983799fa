// The one message a user ever sees from the client: no web view runtime.
#pragma once

namespace orvel::win {

inline constexpr const wchar_t* kRuntimeDownloadPage = L"https://developer.microsoft.com/microsoft-edge/webview2/";
inline constexpr const char* kMissingRuntimeError = "Could not find the webview runtime, make sure it is installed";

// A task dialog with no owner. Its link opens the download page and leaves
// the dialog open; returns when the user dismisses it (OK, Esc or close).
void show_missing_runtime_dialog();

}  // namespace orvel::win
