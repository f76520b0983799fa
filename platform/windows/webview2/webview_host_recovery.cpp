// A window heals itself as its session decides: the host reports which
// process failed and how a top-level navigation ended, and carries out a
// reload, or, once the browser process died, a new environment and web view
// in the same window (same settings, scripts and handlers, so the bridge
// key and the admission rules stay as they were). The runtime's error page
// stays meanwhile.
#include "first_run_trace.h"
#include "hresult_text.h"
#include "navigation_failure.h"
#include "webview_host.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

Error failure(const char* what, HRESULT code) { return make_error("runtime error", describe_failure(what, code)); }

}  // namespace

// From the process-failed message, after the runtime's event returned.
void WebViewHost::process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    // Other processes (GPU, utilities) the runtime restarts itself. A
    // frame's leaves those frames on an error page, for the host to recover.
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED)
        session_.content_gone(shell::ContentGone::crashed);
    else if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE)
        session_.unresponsive_reported();
    else if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
        session_.content_gone(shell::ContentGone::browser_process);
    else if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED)
        session_.content_gone(shell::ContentGone::frame_crashed);
}

// Only from outside the runtime's events (the process-failed message): a
// new web view is created with nested message loops.
void WebViewHost::rebuild(const std::wstring& address) {
    // The browser process took every object of its environment with it:
    // the controller and web view only fail now.
    events_.remove_all(webview_.get());
    visibility_.reset();
    downloads_.reset();
    if (controller_) trace_step(L"Close after the browser process exited", controller_->table()->Close(controller_.get()));
    webview_.reset();
    controller_.reset();
    environment_.reset();
    auto alive = alive_;
    auto rebuilt = build_web_view();
    if (!*alive) return;
    if (rebuilt) rebuilt = navigate(address);
    if (rebuilt && controller_) controller_->table()->put_IsVisible(controller_.get(), TRUE);
    trace_step(L"web view recreated", rebuilt ? S_OK : E_FAIL);
}

Result<void> WebViewHost::add_load_retry_handler() {
    HRESULT added = events_.add(L"add_NavigationCompleted", webview_.get(), &ICoreWebView2Table::add_NavigationCompleted,
                                &ICoreWebView2Table::remove_NavigationCompleted,
                                [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
                                    navigation_completed(args);
                                    return S_OK;
                                });
    if (FAILED(added)) return failure("Adding the navigation-completed handler", added);
    return {};
}

// Only the end of the top-level navigation let through last counts.
void WebViewHost::navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args) {
    UINT64 id = 0;
    BOOL succeeded = FALSE;
    if (FAILED(args->table()->get_NavigationId(args, &id)) || id != started_navigation_ ||
        FAILED(args->table()->get_IsSuccess(args, &succeeded)))
        return;
    if (succeeded) {
        session_.load_succeeded();
        return;
    }
    COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    if (FAILED(args->table()->get_WebErrorStatus(args, &status))) return;
    int http_status = 0;
    if (auto args2 = com::query<ICoreWebView2NavigationCompletedEventArgs2>(args))
        args2->table()->get_HttpStatusCode(args2.get(), &http_status);
    session_.load_failed(started_address_, load_failure_of(status, http_status),
                         "status " + std::to_string(static_cast<int>(status)));
}

}  // namespace orvel::win::webview2
