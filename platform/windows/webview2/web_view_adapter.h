// One window's web view on the WebView2 runtime, joined to its session: the
// runtime's events become session calls, and what the session asks becomes
// runtime calls. Nothing here decides. The object's work is split one
// concern per file, each adding and removing its own handlers:
//   web_view_adapter.cpp           the port's calls, the child window, tasks for later
//   web_view_creation.cpp          environment, controller, settings, scripts
//   web_view_navigation.cpp        navigations, documents, new-window and close requests
//   web_view_requests.cpp          the local origin's requests, page messages
//   web_view_permissions.cpp       permission requests
//   web_view_process_failures.cpp  failed processes, the web view made anew
//   web_view_drops.cpp             files dropped from outside
//   webview_downloads.cpp          downloads, each saved where the user chooses
//   webview_visibility.cpp         hidden while the window is minimised
//   webview_notifications.cpp      notifications shown by the shell, a click raising the window
//   webview_profile_permissions.cpp  what the chat holds before it asks
// Created on the UI thread; every callback runs there too.
#pragma once

#include <windows.h>
#include <oleidl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com_base.h"
#include "connection_check.h"
#include "environment_options.h"
#include "result.h"
#include "shell/web_view_session.h"
#include "shell/window_loop.h"
#include "shell/window_plan.h"
#include "shell_drop_target.h"
#include "webview2_interfaces.h"
#include "webview2_loader.h"
#include "webview_downloads.h"
#include "webview_events.h"
#include "webview_notifications.h"
#include "webview_visibility.h"
#include "win32_window_queries.h"

namespace orvel::win::webview2 {

// The plan in the runtime's terms, with the runtime found for it.
struct WebViewSetup {
    RuntimeInstall runtime;
    std::optional<std::wstring> user_data_folder;
    EnvironmentOptionValues options;
    shell::WebViewSettings settings;
    std::vector<std::wstring> init_scripts;  // registered in this order
    std::vector<std::wstring> local_filters;
    bool focus = true;
    bool external_drop_to_shell = true;  // the shell, not the page, receives dropped files
};

// The user's local application data folder + "\" + `name`; absent when
// Windows cannot name the known folder (the runtime then picks its own).
std::optional<std::wstring> browsing_data_folder(std::string_view name);

// `plan`'s setup. Fails when no runtime is found.
Result<WebViewSetup> web_view_setup(const shell::WindowPlan& plan);

class WebViewAdapter final : public shell::WebViewPort {
public:
    // Runs the whole creation and starts the first navigation; each
    // asynchronous step is waited for with a nested message loop. Any
    // failure is an error value; so is the window closing meanwhile.
    static Result<std::unique_ptr<WebViewAdapter>> create(HWND parent, const shell::WindowPlan& plan,
                                                          shell::WindowReports& reports);
    ~WebViewAdapter() override;
    WebViewAdapter(const WebViewAdapter&) = delete;
    WebViewAdapter& operator=(const WebViewAdapter&) = delete;

    // shell::WebViewPort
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
    shell::PhysicalPoint position() const override { return {0, 0}; }  // it fills the client area
    shell::PhysicalSize size() const override;

private:
    WebViewAdapter(HWND parent, WebViewSetup setup, const std::string& label, shell::WindowReports& reports);

    // web_view_adapter.cpp
    Result<void> create_child_window();
    bool run_later(std::function<void()> task);  // false when nothing will run it
    void ask_user(const shell::PermissionPrompt& prompt);
    void post_message(std::string_view text);
    void close_web_view();
    void fit_to_parent();
    static LRESULT CALLBACK child_procedure(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK parent_subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    // web_view_creation.cpp
    Result<void> build_web_view();
    Result<void> create_environment();
    Result<void> create_controller();
    Result<void> try_controller();
    void apply_settings();
    Result<void> add_init_scripts();
    Result<void> add_handlers();
    Result<void> navigate(const std::wstring& address);
    void show();

    // web_view_navigation.cpp
    Result<void> add_navigation_handlers();
    bool navigation_starting(ICoreWebView2NavigationStartingEventArgs* args, shell::NavigationStart::Frame frame);
    void navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args);

    // web_view_requests.cpp
    Result<void> add_request_handlers();
    void answer_request(ICoreWebView2WebResourceRequestedEventArgs* args);

    // web_view_permissions.cpp
    Result<void> add_permission_handler();
    void permission_requested(ICoreWebView2PermissionRequestedEventArgs* args);

    // web_view_process_failures.cpp
    Result<void> add_process_failure_handler();
    void process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

    // web_view_drops.cpp
    Result<void> set_up_drops();
    void route_drops();
    void report_drop(const FileDrop& drop);

    void remove_handlers();

    // Messages to the child window, for work that must wait until the
    // runtime's current event has returned.
    static constexpr UINT kCloseWebViewMessage = WM_APP + 1;
    static constexpr UINT kRouteDropsMessage = WM_APP + 2;
    static constexpr UINT kProcessFailedMessage = WM_APP + 3;  // wparam: the process-failed kind
    static constexpr UINT kRunLaterMessage = WM_APP + 4;       // one per task in later_
    // Each session timer is its own window timer.
    static UINT_PTR timer_id(shell::SessionTimer timer) { return 1 + static_cast<UINT_PTR>(timer); }

    HWND parent_;
    HWND child_ = nullptr;
    WebViewSetup setup_;
    Win32WindowQueries queries_;
    shell::WindowReports& reports_;
    std::unique_ptr<shell::WebViewSession> session_;
    com::Ref<ICoreWebView2Environment> environment_;
    com::Ref<ICoreWebView2Controller> controller_;
    com::Ref<ICoreWebView2> webview_;
    // The handlers of each concern, each removed with its own tokens.
    WebViewEvents navigation_events_, request_events_, permission_events_, process_events_;
    std::optional<WebViewVisibility> visibility_;  // of controller_
    std::unique_ptr<WebViewDownloads> downloads_;   // of webview_
    std::unique_ptr<WebViewNotifications> notifications_;  // of webview_
    IDropTarget* drop_target_ = nullptr;  // ours, registered on the child window
    HRESULT controller_code_ = S_OK;      // how the last controller creation failed
    // The top-level navigation let through last, and its address, so that
    // its completion can be told from others'.
    UINT64 started_navigation_ = 0;
    std::string started_address_;
    std::optional<Error> navigation_failure_;  // of the last load, when it could not start
    ConnectionCheck connection_check_;
    std::deque<std::function<void()>> later_;  // for run_later()
    // False once this is destroyed: a wait or a prompt's modal loop may see
    // the window close, and must not touch it afterwards.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvel::win::webview2
