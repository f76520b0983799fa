// A window's web view joined to the application: what the window's
// definition asks for (options, settings, data folder) and the window's
// web view session, which decides what the page may do.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "connection_check.h"
#include "result.h"
#include "webview_host.h"
#include "shell/web_view_session.h"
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

// The window's web view: the runtime's web view (the host) joined to the
// window's session. The host turns the runtime's events into session calls;
// this turns the session's requests into host calls.
class WindowWebView final : public shell::WebViewPort {
public:
    // Creates the web view inside `window` and starts its first navigation.
    static Result<std::unique_ptr<WindowWebView>> create(App& app, const WindowSpec& spec, HWND window);
    ~WindowWebView() override;
    WindowWebView(const WindowWebView&) = delete;
    WindowWebView& operator=(const WindowWebView&) = delete;

    void load(const std::string& address) override;
    void reload() override;
    void rebuild(const std::string& address) override;
    void run_script(const std::string& script) override;
    void start_timer(shell::SessionTimer timer, std::chrono::milliseconds delay) override;
    void cancel_timer(shell::SessionTimer timer) override;
    void note(std::string_view line) override;
    void show_offline_page(const std::string& address, const std::string& html) override;
    void check_connection(const std::string& host, std::uint16_t port) override;
    void show_permission_prompt(const shell::PermissionPrompt& prompt) override;
    shell::WindowQueries& window() override { return queries_; }
    // The web view fills the window's client area.
    shell::PhysicalPoint position() const override { return {0, 0}; }
    shell::PhysicalSize size() const override;

private:
    WindowWebView(App& app, const WindowSpec& spec, HWND window);

    // From the message loop, after the runtime's event returned.
    void ask_user(const shell::PermissionPrompt& prompt);

    HWND window_;
    Win32WindowQueries queries_;
    shell::WebViewSession session_;
    std::unique_ptr<WebViewHost> host_;
    ConnectionCheck connection_check_;
    std::optional<Error> navigation_failure_;  // of the last load, when it could not start
    // False once this is destroyed: a prompt's modal loop may see the window close.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvel::win::webview2
