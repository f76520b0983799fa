// One window's web view: a child window covering the parent's client area,
// the runtime's environment and controller inside it, the settings, scripts
// and handlers, and navigation. Created on the UI thread; every callback runs
// there too.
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
#include <utility>
#include <vector>

#include "com_base.h"
#include "environment_options.h"
#include "resource_response.h"
#include "result.h"
#include "shell/web_view_session.h"
#include "webview2_interfaces.h"
#include "webview2_loader.h"
#include "webview_downloads.h"
#include "webview_events.h"
#include "webview_visibility.h"

namespace orvel::win::webview2 {

// The settings the web view is created with.
struct WebViewSettings {
    bool script_enabled = true;
    bool status_bar_enabled = false;
    bool devtools_enabled = false;
    bool default_context_menus_enabled = true;
    bool browser_accelerator_keys_enabled = true;
    bool zoom_enabled = false;  // keys, wheel and pinch
    bool swipe_navigation_enabled = false;
    bool general_autofill_enabled = true;
    bool non_client_region_support_enabled = true;
};

// A dragged file over the web view, as the shell reports it.
struct FileDrop {
    enum class Kind { Enter, Over, Drop, Leave };
    Kind kind = Kind::Leave;
    std::vector<std::wstring> paths;  // Enter and Drop
    POINT position{};                 // client coordinates of the web view; not for Leave
};

struct WebViewSetup {
    RuntimeInstall runtime;
    std::optional<std::wstring> user_data_folder;
    EnvironmentOptionValues options;
    WebViewSettings settings;
    std::vector<std::wstring> init_scripts;  // registered in this order
    // Request address wildcards (over the whole address) that catch every
    // spelling of the local host; the session answers each caught request.
    std::vector<std::wstring> local_filters;
    bool focus = true;
    bool external_drop_to_shell = true;  // the shell, not the page, receives dropped files
};

// The runtime's web view in one window: its events go to the window's
// session, which decides; the host carries out what the session asks.
class WebViewHost {
public:
    // Runs the whole creation but the first navigation; each asynchronous
    // step is waited for with a nested message loop. Any failure is an error
    // value describing it; so is the window closing (or the loop ending)
    // meanwhile. The session must outlive the host.
    static Result<std::unique_ptr<WebViewHost>> create(HWND parent, WebViewSetup setup, shell::WebViewSession& session);
    ~WebViewHost();
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;

    // Starts a top-level navigation.
    Result<void> navigate(const std::wstring& address);
    // Shows the web view, and gives it the focus when the setup asks.
    void show();
    // Loads the document shown again.
    void reload();
    // After the browser process died: a new environment, controller and web
    // view in the same window, with the same settings, scripts and
    // handlers, then a navigation to `address`.
    void rebuild(const std::wstring& address);
    void start_timer(UINT milliseconds);
    void cancel_timer();

    // Runs `task` from the message loop once the runtime's current event has
    // returned: modal UI must not run inside one. False when the web view's
    // window is gone and nothing will run.
    bool run_later(std::function<void()> task);

    // Runs a script in the current top-level document; its result is ignored.
    void run_script(std::string_view script);
    // Sends the top-level document a text message (a `message` event on
    // window.chrome.webview whose data is the text).
    void post_message(std::string_view text);

    // The child window the web view lives in; null once the page closed it.
    HWND window() const { return child_; }

private:
    WebViewHost(HWND parent, WebViewSetup setup, shell::WebViewSession& session);
    Result<void> build_web_view();
    Result<void> create_child_window();
    Result<void> create_environment();
    Result<void> create_controller();
    Result<void> try_controller();
    Result<void> add_request_handler();
    Result<void> add_navigation_handlers();
    void answer_request(ICoreWebView2WebResourceRequestedEventArgs* args);
    void route_drops();
    void apply_settings();
    Result<void> add_init_scripts();
    Result<void> add_handlers();
    Result<void> set_up_drops();
    Result<void> add_process_failure_handler();
    Result<void> add_load_retry_handler();
    Result<void> add_permission_handler();
    void permission_requested(ICoreWebView2PermissionRequestedEventArgs* args);
    bool navigation_starting(ICoreWebView2NavigationStartingEventArgs* args, shell::NavigationStart::Frame frame);
    void process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args);
    void report_drop(const FileDrop& drop);
    void close_web_view();
    void fit_to_parent();

    // Messages to the child window, for work that must wait until the
    // runtime's current event has returned.
    static constexpr UINT kCloseWebViewMessage = WM_APP + 1;
    static constexpr UINT kRouteDropsMessage = WM_APP + 2;
    static constexpr UINT kProcessFailedMessage = WM_APP + 3;  // wparam: the process-failed kind
    static constexpr UINT kRunLaterMessage = WM_APP + 4;       // one per task in later_
    static constexpr UINT_PTR kLoadRetryTimer = 1;

    static LRESULT CALLBACK child_procedure(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK parent_subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    HWND parent_;
    HWND child_ = nullptr;
    WebViewSetup setup_;
    shell::WebViewSession& session_;
    com::Ref<ICoreWebView2Environment> environment_;
    com::Ref<ICoreWebView2Controller> controller_;
    com::Ref<ICoreWebView2> webview_;
    WebViewEvents events_;                // the handlers added to webview_
    std::optional<WebViewVisibility> visibility_;  // of controller_
    std::unique_ptr<WebViewDownloads> downloads_;   // of webview_
    IDropTarget* drop_target_ = nullptr;  // ours, registered on the child window
    HRESULT controller_code_ = S_OK;          // how the last controller creation failed
    // The top-level navigation let through last, and its address, so that
    // its completion can be told from others'.
    UINT64 started_navigation_ = 0;
    std::string started_address_;
    std::deque<std::function<void()>> later_;  // for run_later()
    // False once the host is destroyed: a recovery waiting in a nested
    // message loop must not touch it afterwards.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvel::win::webview2
