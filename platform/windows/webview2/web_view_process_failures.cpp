// The runtime's processes failing: each failure goes to the session, which
// decides whether and how the page heals; a reload, or, once the browser
// process died, a new environment and web view in the same window (same
// settings, scripts and handlers, so the bridge key and the admission rules
// stay as they were). The runtime's error page stays meanwhile.
#include "debug_trace.h"
#include "hresult_text.h"
#include "web_view_adapter.h"
#include "wide_text.h"

namespace orvel::win::webview2 {

Result<void> WebViewAdapter::add_process_failure_handler() {
    HRESULT added = process_events_.add(
        L"add_ProcessFailed", webview_.get(), &ICoreWebView2Table::add_ProcessFailed,
        &ICoreWebView2Table::remove_ProcessFailed, [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            COREWEBVIEW2_PROCESS_FAILED_KIND kind = -1;
            if (args) args->table()->get_ProcessFailedKind(args, &kind);
            // Told once this event has returned: a rebuild creates a web view
            // with nested message loops. The runtime's windows are made anew
            // after any failure, so the drops are routed again.
            if (child_) {
                PostMessageW(child_, kRouteDropsMessage, 0, 0);
                PostMessageW(child_, kProcessFailedMessage, static_cast<WPARAM>(kind), 0);
            }
            return S_OK;
        });
    if (FAILED(added)) return runtime_failure("Adding the process-failure handler", added);
    return {};
}

// From the process-failed message, after the runtime's event returned.
void WebViewAdapter::process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    using shell::ProcessFailure;
    switch (kind) {
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
            session_->process_failed(ProcessFailure::renderer_exited);
            break;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
            session_->process_failed(ProcessFailure::renderer_unresponsive);
            break;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
            session_->process_failed(ProcessFailure::browser_exited);
            break;
        default: session_->process_failed(ProcessFailure::other); break;
    }
}

// Only from outside the runtime's events (the process-failed message): a
// new web view is created with nested message loops.
void WebViewAdapter::rebuild(const std::string& address) {
    // The browser process took every object of its environment with it:
    // the controller and web view only fail now.
    remove_handlers();
    if (controller_) trace_step(L"Close after the browser process exited", controller_->table()->Close(controller_.get()));
    webview_.reset();
    controller_.reset();
    environment_.reset();
    auto alive = alive_;
    auto rebuilt = build_web_view();
    if (!*alive) return;
    if (rebuilt) rebuilt = navigate(to_wide(address));
    if (rebuilt && controller_) controller_->table()->put_IsVisible(controller_.get(), TRUE);
    trace_step(L"web view recreated", rebuilt ? S_OK : E_FAIL);
}

}  // namespace orvel::win::webview2
