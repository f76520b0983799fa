// Our own stand-in for the web view runtime's loader library: it finds an
// installed WebView2 runtime the way the runtime's installer records it.
// Only the version query lives here so far; environment creation builds on
// find_runtime().
#pragma once

#include <string>

#include "result.h"

namespace orvel::win::webview2 {

struct RuntimeInstall {
    std::wstring folder;   // the version folder, which holds EBWebView\x64\EmbeddedBrowserWebView.dll
    std::wstring version;  // "a.b.c.d", with " beta", " dev" or " canary" for those channels
    bool fixed = false;    // a fixed-version folder named by the environment, not an installed one
};

// The runtime the loader would use: the folder in
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER when that is set, else the first
// installed channel (stable, beta, dev, canary; per machine, then per user)
// whose version is at least 86.0.616.0 and whose x64 client library exists.
Result<RuntimeInstall> find_runtime();

// GetAvailableCoreWebView2BrowserVersionString with no browser folder.
Result<std::wstring> available_browser_version();

}  // namespace orvel::win::webview2
