// Navigations of the top frame and of child frames, new documents, how the
// shell's loads end, and the page's requests for a new window or to close:
// each goes to the session, which decides.
#include "debug_trace.h"
#include "hresult_text.h"
#include "navigation_failure.h"
#include "web_view_adapter.h"
#include "wide_text.h"

namespace orvel::win::webview2 {

Result<void> WebViewAdapter::add_navigation_handlers() {
    using T = ICoreWebView2Table;
    using Frame = shell::NavigationStart::Frame;
    WebViewEvents& events = navigation_events_;
    HRESULT added = events.add(L"add_NavigationStarting", webview_.get(), &T::add_NavigationStarting,
                               &T::remove_NavigationStarting,
                               [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                                   if (!navigation_starting(args, Frame::top)) args->table()->put_Cancel(args, TRUE);
                                   return S_OK;
                               });
    if (FAILED(added)) return runtime_failure("Adding the navigation handler", added);

    // The child frames' counterpart, with the same arguments.
    added = events.add(L"add_FrameNavigationStarting", webview_.get(), &T::add_FrameNavigationStarting,
                       &T::remove_FrameNavigationStarting,
                       [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                           if (!navigation_starting(args, Frame::child)) args->table()->put_Cancel(args, TRUE);
                           return S_OK;
                       });
    if (FAILED(added)) return runtime_failure("Adding the frame navigation handler", added);

    // Raised for each new document in the top frame, before its content and
    // its initialisation scripts; not for fragment or history-state changes.
    added = events.add(L"add_ContentLoading", webview_.get(), &T::add_ContentLoading, &T::remove_ContentLoading,
                       [this](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
                           com::CoTaskText shown;
                           const bool read = SUCCEEDED(webview_->table()->get_Source(webview_.get(), shown.put()));
                           session_->document_committed(read ? to_utf8(shown.view()) : std::string());
                           return S_OK;
                       });
    if (FAILED(added)) return runtime_failure("Adding the document handler", added);

    added = events.add(L"add_NavigationCompleted", webview_.get(), &T::add_NavigationCompleted,
                       &T::remove_NavigationCompleted,
                       [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
                           navigation_completed(args);
                           return S_OK;
                       });
    if (FAILED(added)) return runtime_failure("Adding the navigation-completed handler", added);

    added = events.add(L"add_NewWindowRequested", webview_.get(), &T::add_NewWindowRequested,
                       &T::remove_NewWindowRequested,
                       [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                           // Handled without a new web view: nothing opens anywhere.
                           // The answer needs no address, so none is read.
                           if (!session_->new_window_requested({})) args->table()->put_Handled(args, TRUE);
                           return S_OK;
                       });
    if (FAILED(added)) return runtime_failure("Adding the new-window handler", added);

    added = events.add(L"add_WindowCloseRequested", webview_.get(), &T::add_WindowCloseRequested,
                       &T::remove_WindowCloseRequested, [this](ICoreWebView2*, com::Unknown*) {
                           // Closing the controller from inside its own event is not
                           // allowed; it goes once this handler has returned.
                           if (session_->page_close_requested() && child_)
                               PostMessageW(child_, kCloseWebViewMessage, 0, 0);
                           return S_OK;
                       });
    if (FAILED(added)) return runtime_failure("Adding the close-request handler", added);
    return {};
}

bool WebViewAdapter::navigation_starting(ICoreWebView2NavigationStartingEventArgs* args,
                                         shell::NavigationStart::Frame frame) {
    com::CoTaskText uri;
    // An address that cannot be read is not let through.
    if (FAILED(args->table()->get_Uri(args, uri.put()))) return false;
    BOOL redirected = FALSE;
    args->table()->get_IsRedirected(args, &redirected);
    std::string target = to_utf8(uri.view());
    if (!session_->navigation_starting({target, frame, redirected != FALSE})) return false;
    UINT64 id = 0;
    if (frame == shell::NavigationStart::Frame::top && SUCCEEDED(args->table()->get_NavigationId(args, &id))) {
        started_navigation_ = id;
        started_address_ = std::move(target);
    }
    return true;
}

// Only the end of the top-level navigation let through last counts.
void WebViewAdapter::navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args) {
    UINT64 id = 0;
    BOOL succeeded = FALSE;
    if (FAILED(args->table()->get_NavigationId(args, &id)) || id != started_navigation_ ||
        FAILED(args->table()->get_IsSuccess(args, &succeeded)))
        return;
    if (succeeded) {
        session_->load_succeeded();
        return;
    }
    COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    if (FAILED(args->table()->get_WebErrorStatus(args, &status))) return;
    int http_status = 0;
    if (auto args2 = com::query<ICoreWebView2NavigationCompletedEventArgs2>(args))
        args2->table()->get_HttpStatusCode(args2.get(), &http_status);
    session_->load_failed(started_address_, load_failure_of(status, http_status),
                          "status " + std::to_string(static_cast<int>(status)));
}

}  // namespace orvel::win::webview2
