/*
 * Carries out what the session asks of the web view and owns the child window that hosts it. Calls
 * go straight to the runtime object and do nothing when it is gone, while work that must wait for
 * a runtime event to return is posted to the child window as a message. The child window's
 * procedure runs that work and the session's timers; a subclass on the parent passes on size and
 * position changes. A null child_ means nothing can be posted or timed any more. Closing runs in a
 * fixed order and may happen more than once.
 */
#include "web_view_adapter.h"

#include <commctrl.h>
#include <ole2.h>

#include "debug_trace.h"
#include "hresult_text.h"
#include "permission_dialog.h"
#include "wide_text.h"
#include "window_class.h"

namespace orvel::win::webview2 {
namespace {

constexpr wchar_t kChildClass[] = L"OrvelWebViewHost";
// Windows finds a subclass by procedure and id together, so setting and removing must both use
// this value.
constexpr UINT_PTR kSubclassId = 0x0E1;

RECT client_rect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

}  // namespace

// The session receives this object half built: members declared after session_, such as webview_
// and later_, do not exist yet, so calls that use them must wait until construction ends.
WebViewAdapter::WebViewAdapter(HWND parent, WebViewSetup setup, const std::string& label,
                               shell::WindowReports& reports)
    : parent_(parent), setup_(std::move(setup)), queries_(parent, label), reports_(reports),
      session_(reports.open_session(*this)) {}

WebViewAdapter::~WebViewAdapter() {
    *alive_ = false;
    // The runtime's objects go first: none of their handlers may reach the
    // session after, and the session's page closes last.
    close_web_view();
    // The subclass holds a raw pointer to this object, so it must not outlive it.
    RemoveWindowSubclass(parent_, parent_subclass, kSubclassId);
    session_.reset();
}

void WebViewAdapter::load(const std::string& address) {
    auto started = navigate(to_wide(address));
    // The port's call returns nothing, so the reason is kept for create() to read after the first
    // load. A load that starts clears an earlier failure.
    navigation_failure_ = started ? std::nullopt : std::optional<Error>(started.error());
}

void WebViewAdapter::reload() {
    if (!webview_) return;
    trace_step(L"Reload", webview_->table()->Reload(webview_.get()));
}

void WebViewAdapter::run_script(const std::string& script) {
    if (!webview_) return;
    auto ignore = com::callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) { return S_OK; });
    webview_->table()->ExecuteScript(webview_.get(), to_wide(script).c_str(), ignore.get());
}

void WebViewAdapter::start_timer(shell::SessionTimer timer, std::chrono::milliseconds delay) {
    // Setting a timer whose id is already running restarts it with the new delay.
    if (child_) SetTimer(child_, timer_id(timer), static_cast<UINT>(delay.count()), nullptr);
}

void WebViewAdapter::cancel_timer(shell::SessionTimer timer) {
    if (child_) KillTimer(child_, timer_id(timer));
}

void WebViewAdapter::note(std::string_view line) { trace_note(to_wide(line).c_str()); }

// A string document has an opaque origin: neither the chat service's
// storage nor the local host's answers are its own.
void WebViewAdapter::show_offline_page(const std::string&, const std::string& html) {
    if (webview_)
        trace_step(L"NavigateToString", webview_->table()->NavigateToString(webview_.get(), to_wide(html).c_str()));
}

void WebViewAdapter::check_connection(const std::string& host, std::uint16_t port) {
    trace_note(L"connection check");
    // When the check cannot start, the session is told "not reachable" at once, so it is not left
    // waiting for an answer.
    if (!connection_check_.start(host, port, [this](bool reachable) { session_->connection_checked(reachable); }))
        session_->connection_checked(false);
}

// Asked for inside the runtime's permission event, where no modal dialog
// may run: shown once that event has returned. With no web view left to
// answer for, the request is refused at once.
void WebViewAdapter::show_permission_prompt(const shell::PermissionPrompt& prompt) {
    // The prompt and the alive flag are copied into the task, since both the caller's prompt and
    // this object may be gone when it runs.
    if (run_later([this, alive = alive_, prompt] {
            if (*alive) ask_user(prompt);
        }))
        return;
    session_->permission_prompt_answered(false);
}

void WebViewAdapter::ask_user(const shell::PermissionPrompt& prompt) {
    // A local copy of the shared pointer, because the member cannot be read once this object is
    // destroyed.
    auto alive = alive_;
    const bool allowed = ask_permission(parent_, prompt);
    // The dialog's message loop may have closed the window, and this with it.
    if (*alive) session_->permission_prompt_answered(allowed);
}

shell::PhysicalSize WebViewAdapter::size() const {
    RECT area{};
    if (child_) GetClientRect(child_, &area);
    return {area.right - area.left, area.bottom - area.top};
}

bool WebViewAdapter::run_later(std::function<void()> task) {
    if (!child_) return false;
    // Queued before posting, so each message finds its task. If posting fails the task is taken
    // back, which keeps one message per task and the tasks in order.
    later_.push_back(std::move(task));
    if (PostMessageW(child_, kRunLaterMessage, 0, 0)) return true;
    later_.pop_back();
    return false;
}

void WebViewAdapter::post_message(std::string_view text) {
    if (webview_) webview_->table()->PostWebMessageAsString(webview_.get(), to_wide(text).c_str());
}

Result<void> WebViewAdapter::create_child_window() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = child_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    window_class.lpszClassName = kChildClass;
    if (!register_window_class(window_class))
        return runtime_failure("Registering the web view window class", HRESULT_FROM_WIN32(GetLastError()));
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    RECT area = client_rect(parent_);
    child_ = CreateWindowExW(0, kChildClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, area.right,
                             area.bottom, parent_, nullptr, instance, this);
    trace_step(L"CreateWindowExW (web view window)", child_ ? S_OK : HRESULT_FROM_WIN32(GetLastError()));
    if (!child_) return runtime_failure("Creating the web view window", HRESULT_FROM_WIN32(GetLastError()));
    // The child follows the parent's size; the runtime is told of moves.
    SetWindowSubclass(parent_, parent_subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    return {};
}

void WebViewAdapter::remove_handlers() {
    // Needs webview_ still held, so it comes before the reference is dropped. It also runs when
    // creation failed early or on a second close, and then passes null.
    for (WebViewEvents* events : {&navigation_events_, &request_events_, &permission_events_, &process_events_})
        events->remove_all(webview_.get());
    visibility_.reset();
    downloads_.reset();
    notifications_.reset();
}

void WebViewAdapter::close_web_view() {
    remove_handlers();
    if (controller_) controller_->table()->Close(controller_.get());
    webview_.reset();
    controller_.reset();
    if (child_) {
        HWND child = child_;
        // Cleared before the window is destroyed, so that anything run during the destruction
        // finds no child to post to or set timers on.
        child_ = nullptr;
        DestroyWindow(child);
    }
    if (drop_target_) {
        // Our own reference goes last: WM_DESTROY has by then revoked the registration on the
        // child window.
        drop_target_->Release();
        drop_target_ = nullptr;
    }
}

void WebViewAdapter::fit_to_parent() {
    if (!child_) return;
    RECT area = client_rect(parent_);
    // The resize sends WM_SIZE to the child, whose handler then sets the controller's bounds.
    MoveWindow(child_, 0, 0, area.right, area.bottom, TRUE);
}

LRESULT CALLBACK WebViewAdapter::child_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The object arrives as the creation parameter; messages before this one see a null self.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WebViewAdapter*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_SIZE:
            // Sizes that arrive before the controller exists are dropped here; try_controller()
            // sets the bounds once it has one.
            if (self && self->controller_) self->controller_->table()->put_Bounds(self->controller_.get(), client_rect(window));
            return 0;
        case kCloseWebViewMessage:
            if (self) self->close_web_view();
            return 0;
        case WM_PARENTNOTIFY:
            // The runtime made a window: once it has registered its target, ours replaces it.
            if (LOWORD(wparam) == WM_CREATE) PostMessageW(window, kRouteDropsMessage, 0, 0);
            break;
        case kRouteDropsMessage:
            if (self) self->route_drops();
            return 0;
        case kProcessFailedMessage:
            if (self) self->process_failed(static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(wparam));
            return 0;
        case kRunLaterMessage:
            if (self && !self->later_.empty()) {
                // Taken out first: the task may end this (a modal loop
                // dispatches the window's closing).
                auto task = std::move(self->later_.front());
                self->later_.pop_front();
                // Nothing may read self after this call.
                task();
            }
            return 0;
        case WM_TIMER:
            for (auto timer : {shell::SessionTimer::load_retry, shell::SessionTimer::hung_renderer}) {
                if (!self || wparam != timer_id(timer)) continue;
                // Window timers repeat until killed. Killing it after timer_fired() would also
                // stop one the session had just restarted under the same id.
                KillTimer(window, wparam);  // the session starts the next one
                self->session_->timer_fired(timer);
                break;
            }
            return 0;
        case WM_DESTROY:
            RevokeDragDrop(window);
            // Reached with child_ still set when the parent is destroyed first, which takes the
            // child with it.
            if (self && self->child_ == window) self->child_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK WebViewAdapter::parent_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                                 DWORD_PTR data) {
    auto* self = reinterpret_cast<WebViewAdapter*>(data);
    switch (message) {
        case WM_SIZE:
            self->fit_to_parent();
            if (self->visibility_) self->visibility_->window_sized(wparam);
            break;
        case WM_MOVE:
        case WM_MOVING:
            // A child gets no WM_MOVE when only its parent moves, so the runtime has to be told
            // from here.
            if (self->controller_)
                self->controller_->table()->NotifyParentWindowPositionChanged(self->controller_.get());
            break;
        case WM_NCDESTROY:
            // The last message a window receives, and the latest moment to remove the subclass.
            RemoveWindowSubclass(window, parent_subclass, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace orvel::win::webview2
