#include "webview_host.h"

#include <commctrl.h>
#include <ole2.h>

#include <memory>

#include "com_callback.h"
#include "first_run_trace.h"
#include "hresult_text.h"
#include "message_pump.h"
#include "webview_profile_permissions.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

constexpr wchar_t kChildClass[] = L"OrvelWebViewHost";
constexpr UINT_PTR kSubclassId = 0x0E1;

Error failure(const char* what, HRESULT code) { return make_error("runtime error", describe_failure(what, code)); }

Error cancelled() {
    return make_error("runtime error", "The window closed or the window loop ended while the web view was being created");
}

// The outcome of one asynchronous step. Shared with its completion handler,
// which the runtime may still hold when a wait is given up.
template <class T>
struct Pending {
    bool done = false;
    HRESULT code = E_FAIL;
    com::Ref<T> result;

    HRESULT complete(HRESULT outcome, T* value) {
        code = outcome;
        if (SUCCEEDED(outcome)) result = com::Ref<T>::retain(value);
        done = true;
        return S_OK;
    }
    Result<void> check(const char* what) const {
        if (FAILED(code)) return failure(what, code);
        if (!result) return failure(what, E_POINTER);
        return {};
    }
};

template <>
struct Pending<void> {
    bool done = false;
    HRESULT code = E_FAIL;

    HRESULT complete(HRESULT outcome) {
        code = outcome;
        done = true;
        return S_OK;
    }
    Result<void> check(const char* what) const {
        if (FAILED(code)) return failure(what, code);
        return {};
    }
};

RECT client_rect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

}  // namespace

Result<std::unique_ptr<WebViewHost>> WebViewHost::create(HWND parent, WebViewSetup setup,
                                                         shell::WebViewSession& session) {
    // Drag and drop needs OLE, which also joins this thread to a
    // single-threaded apartment, as the runtime requires.
    HRESULT apartment = OleInitialize(nullptr);
    trace_step(L"OleInitialize", apartment);
    if (FAILED(apartment)) return failure("Joining a single-threaded COM apartment", apartment);

    std::unique_ptr<WebViewHost> host(new WebViewHost(parent, std::move(setup), session));
    if (auto made = host->create_child_window(); !made) return made.error();
    if (auto built = host->build_web_view(); !built) return built.error();
    return host;
}

// Environment, controller, settings, scripts and handlers; at start and
// again after the browser process died.
Result<void> WebViewHost::build_web_view() {
    // Each wait dispatches messages, so the user may close the window during
    // any of them: nothing more is created for a window that is gone.
    auto alive = alive_;
    auto window_gone = [&] { return !*alive || !IsWindow(parent_) || !child_; };
    for (auto step : {&WebViewHost::create_environment, &WebViewHost::create_controller}) {
        if (auto done = (this->*step)(); !done) return done.error();
        if (window_gone()) return cancelled();
    }
    apply_settings();
    for (auto step : {&WebViewHost::add_init_scripts, &WebViewHost::add_handlers}) {
        if (auto done = (this->*step)(); !done) return done.error();
        if (window_gone()) return cancelled();
    }
    set_standing_permissions(webview_.get(), session_.standing_grants(), window_gone);
    if (window_gone()) return cancelled();
    return {};
}

WebViewHost::WebViewHost(HWND parent, WebViewSetup setup, shell::WebViewSession& session)
    : parent_(parent), setup_(std::move(setup)), session_(session) {}

WebViewHost::~WebViewHost() {
    *alive_ = false;
    close_web_view();
    RemoveWindowSubclass(parent_, parent_subclass, kSubclassId);
}

Result<void> WebViewHost::create_child_window() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    if (!GetClassInfoExW(instance, kChildClass, &window_class)) {
        window_class = {};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = child_procedure;
        window_class.hInstance = instance;
        window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        window_class.lpszClassName = kChildClass;
        if (!RegisterClassExW(&window_class))
            return failure("Registering the web view window class", HRESULT_FROM_WIN32(GetLastError()));
    }
    RECT area = client_rect(parent_);
    child_ = CreateWindowExW(0, kChildClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, area.right,
                             area.bottom, parent_, nullptr, instance, this);
    trace_step(L"CreateWindowExW (web view window)", child_ ? S_OK : HRESULT_FROM_WIN32(GetLastError()));
    if (!child_) return failure("Creating the web view window", HRESULT_FROM_WIN32(GetLastError()));
    // The child follows the parent's size; the runtime is told of moves.
    SetWindowSubclass(parent_, parent_subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    return {};
}

Result<void> WebViewHost::create_environment() {
    auto options = make_environment_options(setup_.options);
    auto pending = std::make_shared<Pending<ICoreWebView2Environment>>();
    auto handler = com::callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [pending](HRESULT code, ICoreWebView2Environment* environment) { return pending->complete(code, environment); });
    auto started = start_environment_creation(setup_.runtime, effective_user_data_folder(setup_.user_data_folder),
                                              options.get(), handler.get());
    if (!started) return started;
    auto alive = alive_;
    if (!pump_until([&] { return pending->done || !*alive; }) || !*alive) return cancelled();
    trace_step(L"environment created", pending->code);
    if (auto done = pending->check("Creating the webview environment"); !done) return done;
    environment_ = std::move(pending->result);
    return {};
}

// The runtime's reference: when controller creation fails with anything but
// ERROR_INVALID_STATE, start again from a new environment, since a runtime
// update may have removed the version the first one was bound to. Once only.
Result<void> WebViewHost::create_controller() {
    auto alive = alive_;
    auto first = try_controller();
    if (!*alive) return first;
    if (first || controller_code_ == HRESULT_FROM_WIN32(ERROR_INVALID_STATE) || SUCCEEDED(controller_code_))
        return first;
    if (!IsWindow(parent_) || !child_) return cancelled();
    trace_step(L"retrying from a new environment", controller_code_);
    environment_.reset();
    if (auto again = create_environment(); !again) return again;
    if (!IsWindow(parent_) || !child_) return cancelled();
    return try_controller();
}

Result<void> WebViewHost::try_controller() {
    controller_code_ = S_OK;
    auto pending = std::make_shared<Pending<ICoreWebView2Controller>>();
    auto handler = com::callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [pending](HRESULT code, ICoreWebView2Controller* controller) { return pending->complete(code, controller); });
    HRESULT started = environment_->table()->CreateCoreWebView2Controller(environment_.get(), child_, handler.get());
    trace_step(L"CreateCoreWebView2Controller", started);
    if (FAILED(started)) {
        controller_code_ = started;
        return failure("Creating the webview controller", started);
    }
    auto alive = alive_;
    if (!pump_until([&] { return pending->done || !*alive; }) || !*alive) return cancelled();
    trace_step(L"controller created", pending->code);
    if (auto done = pending->check("Creating the webview controller"); !done) {
        controller_code_ = FAILED(pending->code) ? pending->code : E_POINTER;
        return done;
    }
    controller_ = std::move(pending->result);
    HRESULT got = controller_->table()->get_CoreWebView2(controller_.get(), webview_.put());
    trace_step(L"get_CoreWebView2", got);
    if (FAILED(got) || !webview_) return failure("Getting the webview from its controller", FAILED(got) ? got : E_POINTER);
    controller_->table()->put_Bounds(controller_.get(), client_rect(child_));
    return {};
}

// Each setting goes through the newest interface that has it; a runtime too
// old for an interface keeps that setting's default.
void WebViewHost::apply_settings() {
    com::Ref<ICoreWebView2Settings> settings;
    HRESULT got = webview_->table()->get_Settings(webview_.get(), settings.put());
    trace_step(L"get_Settings", got);
    if (FAILED(got) || !settings) return;
    const WebViewSettings& want = setup_.settings;
    const auto& base = *settings->table();
    base.put_IsScriptEnabled(settings.get(), want.script_enabled);
    base.put_IsStatusBarEnabled(settings.get(), want.status_bar_enabled);
    base.put_AreDevToolsEnabled(settings.get(), want.devtools_enabled);
    base.put_AreDefaultContextMenusEnabled(settings.get(), want.default_context_menus_enabled);
    base.put_IsZoomControlEnabled(settings.get(), want.zoom_enabled);
    if (auto s3 = com::query<ICoreWebView2Settings3>(settings.get()))
        s3->table()->put_AreBrowserAcceleratorKeysEnabled(s3.get(), want.browser_accelerator_keys_enabled);
    if (auto s4 = com::query<ICoreWebView2Settings4>(settings.get()))
        s4->table()->put_IsGeneralAutofillEnabled(s4.get(), want.general_autofill_enabled);
    if (auto s5 = com::query<ICoreWebView2Settings5>(settings.get()))
        s5->table()->put_IsPinchZoomEnabled(s5.get(), want.zoom_enabled);
    if (auto s6 = com::query<ICoreWebView2Settings6>(settings.get()))
        s6->table()->put_IsSwipeNavigationEnabled(s6.get(), want.swipe_navigation_enabled);
    auto s9 = com::query<ICoreWebView2Settings9>(settings.get());
    if (s9) s9->table()->put_IsNonClientRegionSupportEnabled(s9.get(), want.non_client_region_support_enabled);
    // The newest settings interface we set: whether the runtime has it.
    trace_step(L"ICoreWebView2Settings9", s9 ? S_OK : E_NOINTERFACE);
}

// One at a time: a script is only active once its registration completed.
Result<void> WebViewHost::add_init_scripts() {
    for (const std::wstring& script : setup_.init_scripts) {
        auto pending = std::make_shared<Pending<void>>();
        auto handler = com::callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [pending](HRESULT code, LPCWSTR) { return pending->complete(code); });
        HRESULT started =
            webview_->table()->AddScriptToExecuteOnDocumentCreated(webview_.get(), script.c_str(), handler.get());
        trace_step(L"AddScriptToExecuteOnDocumentCreated", started);
        if (FAILED(started)) return failure("Adding an initialisation script", started);
        auto alive = alive_;
        if (!pump_until([&] { return pending->done || !*alive; }) || !*alive) return cancelled();
        trace_step(L"initialisation script added", pending->code);
        if (auto done = pending->check("Adding an initialisation script"); !done) return done;
    }
    return {};
}

Result<void> WebViewHost::navigate(const std::wstring& address) {
    if (!webview_) return failure("Navigating the webview", E_POINTER);
    HRESULT started = webview_->table()->Navigate(webview_.get(), address.c_str());
    trace_step(L"Navigate", started);
    if (FAILED(started)) return failure("Navigating the webview", started);
    return {};
}

void WebViewHost::show() {
    if (!controller_) return;
    controller_->table()->put_IsVisible(controller_.get(), TRUE);
    if (setup_.focus) controller_->table()->MoveFocus(controller_.get(), COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebViewHost::reload() {
    if (!webview_) return;
    trace_step(L"Reload", webview_->table()->Reload(webview_.get()));
}

void WebViewHost::start_timer(UINT milliseconds) {
    if (child_) SetTimer(child_, kLoadRetryTimer, milliseconds, nullptr);
}

void WebViewHost::cancel_timer() {
    if (child_) KillTimer(child_, kLoadRetryTimer);
}

void WebViewHost::run_script(std::string_view script) {
    if (!webview_) return;
    auto ignore = com::callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) { return S_OK; });
    webview_->table()->ExecuteScript(webview_.get(), to_wide(script).c_str(), ignore.get());
}

bool WebViewHost::run_later(std::function<void()> task) {
    if (!child_) return false;
    later_.push_back(std::move(task));
    if (PostMessageW(child_, kRunLaterMessage, 0, 0)) return true;
    later_.pop_back();
    return false;
}

void WebViewHost::post_message(std::string_view text) {
    if (webview_) webview_->table()->PostWebMessageAsString(webview_.get(), to_wide(text).c_str());
}

void WebViewHost::close_web_view() {
    events_.remove_all(webview_.get());
    visibility_.reset();
    downloads_.reset();
    if (controller_) controller_->table()->Close(controller_.get());
    webview_.reset();
    controller_.reset();
    if (child_) {
        HWND child = child_;
        child_ = nullptr;
        DestroyWindow(child);
    }
    if (drop_target_) {
        drop_target_->Release();
        drop_target_ = nullptr;
    }
}

void WebViewHost::fit_to_parent() {
    if (!child_) return;
    RECT area = client_rect(parent_);
    MoveWindow(child_, 0, 0, area.right, area.bottom, TRUE);
}

LRESULT CALLBACK WebViewHost::child_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<WebViewHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_SIZE:
            if (host && host->controller_) host->controller_->table()->put_Bounds(host->controller_.get(), client_rect(window));
            return 0;
        case kCloseWebViewMessage:
            if (host) host->close_web_view();
            return 0;
        case WM_PARENTNOTIFY:
            // The runtime made a window: once it has registered its target, ours replaces it.
            if (LOWORD(wparam) == WM_CREATE) PostMessageW(window, kRouteDropsMessage, 0, 0);
            break;
        case kRouteDropsMessage:
            if (host) host->route_drops();
            return 0;
        case kProcessFailedMessage:
            if (host) host->process_failed(static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(wparam));
            return 0;
        case kRunLaterMessage:
            if (host && !host->later_.empty()) {
                // Taken out first: the task may end the host (a modal loop
                // dispatches the window's closing).
                auto task = std::move(host->later_.front());
                host->later_.pop_front();
                task();
            }
            return 0;
        case WM_TIMER:
            if (host && wparam == kLoadRetryTimer) {
                KillTimer(window, kLoadRetryTimer);  // the session starts the next one
                host->session_.timer_fired(shell::SessionTimer::load_retry);
            }
            return 0;
        case WM_DESTROY:
            RevokeDragDrop(window);
            if (host && host->child_ == window) host->child_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK WebViewHost::parent_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                              DWORD_PTR data) {
    auto* host = reinterpret_cast<WebViewHost*>(data);
    switch (message) {
        case WM_SIZE:
            host->fit_to_parent();
            if (host->visibility_) host->visibility_->window_sized(wparam);
            break;
        case WM_MOVE:
        case WM_MOVING:
            if (host->controller_)
                host->controller_->table()->NotifyParentWindowPositionChanged(host->controller_.get());
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, parent_subclass, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace orvel::win::webview2
