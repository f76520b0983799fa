// A window's web view joined to the application: what the window's
// definition asks for (options, settings, data folder, address), the page
// bridge with its scripts, the local origin, and dropped files as window
// events.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"
#include "webview_host.h"
#include "webview_page.h"
#include "win32_window_queries.h"
#include "window_spec.h"

namespace orvel {
class App;
}

namespace orvel::win::webview2 {

// The user's local application data folder + "\" + identifier; absent when
// Windows cannot name the known folder (the runtime then picks its own).
std::optional<std::wstring> browsing_data_folder(std::string_view identifier);

// The setup for `spec`'s web view, without the page hooks. Fails with
// "Invalid proxy url" for a proxy that is neither HTTP nor SOCKS5, and when
// no runtime is found.
Result<WebViewSetup> web_view_setup(const WindowSpec& spec, std::string_view identifier);

class WindowWebView {
public:
    // Creates the web view inside `window` and waits until it has navigated.
    static Result<std::unique_ptr<WindowWebView>> create(App& app, const WindowSpec& spec, HWND window);
    ~WindowWebView();
    WindowWebView(const WindowWebView&) = delete;
    WindowWebView& operator=(const WindowWebView&) = delete;

private:
    WindowWebView(App& app, HWND window, const std::string& label);

    App& app_;
    Win32WindowQueries queries_;
    WebViewPage page_;
    std::unique_ptr<WebViewHost> host_;
};

}  // namespace orvel::win::webview2
