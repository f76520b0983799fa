// One window's web view: a child window covering the parent's client area,
// the runtime's environment and controller inside it, the settings, scripts
// and handlers, and navigation. Created on the UI thread; every callback runs
// there too.
#pragma once

#include <windows.h>
#include <oleidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com_base.h"
#include "environment_options.h"
#include "result.h"
#include "webview2_interfaces.h"
#include "webview2_loader.h"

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

// An answer to a request at the local origin.
struct ResourceAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

struct WebViewSetup {
    RuntimeInstall runtime;
    std::optional<std::wstring> user_data_folder;
    EnvironmentOptionValues options;
    WebViewSettings settings;
    std::vector<std::wstring> init_scripts;  // registered in this order
    std::vector<std::wstring> local_filters;  // request addresses answered by `local_request`
    std::wstring url;
    bool focus = true;
    bool external_drop_to_shell = true;  // the shell, not the page, receives dropped files

    // From the page's top-level document: its address and the message text.
    std::function<void(const std::string& source, const std::string& text)> web_message;
    std::function<ResourceAnswer(const std::string& address)> local_request;
    std::function<void(const FileDrop&)> file_drop;
};

class WebViewHost {
public:
    // Runs the whole creation; each asynchronous step is waited for with a
    // nested message loop. Any failure is an error value describing it.
    static Result<std::unique_ptr<WebViewHost>> create(HWND parent, WebViewSetup setup);
    ~WebViewHost();
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;

    // Runs a script in the current top-level document; its result is ignored.
    void run_script(std::string_view script);
    // Sends the top-level document a text message (a `message` event on
    // window.chrome.webview whose data is the text).
    void post_message(std::string_view text);

    // The address of the document in the top frame, as the runtime reports it.
    std::string source() const;

    // The child window the web view lives in; null once the page closed it.
    HWND window() const { return child_; }

private:
    WebViewHost(HWND parent, WebViewSetup setup);
    Result<void> create_child_window();
    Result<void> create_environment();
    Result<void> create_controller();
    void apply_settings();
    Result<void> add_init_scripts();
    Result<void> add_handlers();
    Result<void> navigate();
    void close_web_view();
    void fit_to_parent();

    static LRESULT CALLBACK child_procedure(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK parent_subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    HWND parent_;
    HWND child_ = nullptr;
    WebViewSetup setup_;
    com::Ref<ICoreWebView2Environment> environment_;
    com::Ref<ICoreWebView2Controller> controller_;
    com::Ref<ICoreWebView2> webview_;
    IDropTarget* drop_target_ = nullptr;  // ours, registered on the child window
};

}  // namespace orvel::win::webview2
