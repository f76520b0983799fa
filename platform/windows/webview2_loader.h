// Our own stand-in for the web view runtime's loader library: it finds an
// installed WebView2 runtime the way the runtime's installer records it.
// Environment creation then goes through that runtime's own client library.
#pragma once

#include <optional>
#include <string>

#include "result.h"

namespace orvel::win::webview2 {

struct RuntimeInstall {
    std::wstring folder;   // the version folder, which holds EBWebView\x64\EmbeddedBrowserWebView.dll
    std::wstring version;  // "a.b.c.d", with " beta", " dev" or " canary" for those channels
    bool fixed = false;    // a fixed-version folder named by the environment, not an installed one
};

// The runtime the loader would use: the browser folder override (variable or
// policy, see webview2_loader_overrides.h) when there is one, else the first
// installed channel among those allowed, most stable first unless the
// overrides ask for least stable first (per machine, then per user), whose
// version is at least 86.0.616.0 and whose x64 client library exists.
Result<RuntimeInstall> find_runtime();

// GetAvailableCoreWebView2BrowserVersionString with no browser folder.
Result<std::wstring> available_browser_version();

struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

// The folder the runtime keeps browsing data in: the user data folder
// override (variable or policy) when there is one, else `preferred` (absent
// leaves the choice to the runtime).
std::optional<std::wstring> effective_user_data_folder(const std::optional<std::wstring>& preferred);

// Our browser arguments with the additional-arguments override appended.
std::wstring effective_browser_arguments(const std::wstring& ours);

// CreateCoreWebView2EnvironmentWithOptions on `runtime`: loads its client
// library (kept for the rest of the run) and calls its creation function;
// `handler` runs later, from this thread's message loop.
Result<void> start_environment_creation(const RuntimeInstall& runtime, const std::optional<std::wstring>& user_data_folder,
                                        ICoreWebView2EnvironmentOptions* options,
                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace orvel::win::webview2
