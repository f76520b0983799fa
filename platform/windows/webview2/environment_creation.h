// Starting the creation of a web view environment through the runtime's own
// client DLL, the way the runtime's loader does it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "result.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

// Which runtime to create from: its x64 client DLL and how it was found.
struct RuntimeLocation {
    std::filesystem::path client_dll;  // ...\EBWebView\x64\EmbeddedBrowserWebView.dll
    int runtime_type = kInstalledRuntime;
};

// The runtime to create from: the folder named by
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER when that is set, else the installed one.
Result<RuntimeLocation> locate_runtime();

// The folder the runtime keeps browsing data in: WEBVIEW2_USER_DATA_FOLDER
// when set, else `preferred` (absent leaves the choice to the runtime).
std::optional<std::wstring> effective_user_data_folder(const std::optional<std::wstring>& preferred);

// Loads the client DLL and calls its creation function; `handler` runs
// later, from this thread's message loop. The DLL stays loaded for the run.
Result<void> start_environment_creation(const RuntimeLocation& runtime, const std::optional<std::wstring>& user_data_folder,
                                        ICoreWebView2EnvironmentOptions* options,
                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

// "<what> failed (0x80070005: Access is denied.)": a failed step in words.
std::string describe_failure(const char* what, HRESULT code);

}  // namespace orvel::win::webview2
