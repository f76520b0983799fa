// The web view's handlers: page messages, new-window and close requests,
// navigation and new documents, the local origin's requests, and drops.
// Each turns its event into a call to the window's session, which decides.
#include <ole2.h>

#include "first_run_trace.h"
#include "hresult_text.h"
#include "shell_drop_target.h"
#include "webview_host.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

Error failure(const char* what, HRESULT code) { return make_error("runtime error", describe_failure(what, code)); }

// What a caught request gets when its address cannot be read: it named the
// local host in some form, so it must not reach the network.
ResourceAnswer unreadable_request() {
    const std::string text = "the request's address could not be read";
    return ResourceAnswer{500, {{"Content-Type", "text/plain"}}, {text.begin(), text.end()}};
}

}  // namespace

Result<void> WebViewHost::add_handlers() {
    using T = ICoreWebView2Table;
    HRESULT added = events_.add(
        L"add_WebMessageReceived", webview_.get(), &T::add_WebMessageReceived, &T::remove_WebMessageReceived,
        [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            com::CoTaskText source, text;
            // Only text messages are ours; anything else is not a bridge call.
            if (FAILED(args->table()->get_Source(args, source.put())) ||
                FAILED(args->table()->TryGetWebMessageAsString(args, text.put())))
                return S_OK;
            // The runtime names the sender; the answer goes back as one text message.
            if (auto answer = session_.page_message(to_utf8(text.view()), to_utf8(source.view())))
                post_message(*answer);
            return S_OK;
        });
    if (FAILED(added)) return failure("Adding the web message handler", added);

    added = events_.add(L"add_NewWindowRequested", webview_.get(), &T::add_NewWindowRequested,
                        &T::remove_NewWindowRequested,
                        [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                            // Handled without a new web view: nothing opens anywhere.
                            args->table()->put_Handled(args, TRUE);
                            return S_OK;
                        });
    if (FAILED(added)) return failure("Adding the new-window handler", added);

    added = events_.add(L"add_WindowCloseRequested", webview_.get(), &T::add_WindowCloseRequested,
                        &T::remove_WindowCloseRequested, [this](ICoreWebView2*, com::Unknown*) {
                            // Closing the controller from inside its own event is not
                            // allowed; do it once this handler has returned.
                            if (child_) PostMessageW(child_, kCloseWebViewMessage, 0, 0);
                            return S_OK;
                        });
    if (FAILED(added)) return failure("Adding the close-request handler", added);

    if (auto done = add_navigation_handlers(); !done) return done;
    if (auto done = add_load_retry_handler(); !done) return done;
    if (auto done = add_request_handler(); !done) return done;
    if (auto done = add_process_failure_handler(); !done) return done;
    if (auto done = add_permission_handler(); !done) return done;
    visibility_.emplace(controller_.get(), webview_.get());
    downloads_ = std::make_unique<WebViewDownloads>(webview_.get(), parent_,
                                                    [this](std::function<void()> task) { return run_later(std::move(task)); });
    return set_up_drops();
}

// Our drop target goes on our window once; each new controller is told to
// leave external drops to it.
Result<void> WebViewHost::set_up_drops() {
    if (!setup_.external_drop_to_shell) return {};
    if (auto controller4 = com::query<ICoreWebView2Controller4>(controller_.get()))
        trace_step(L"put_AllowExternalDrop", controller4->table()->put_AllowExternalDrop(controller4.get(), FALSE));
    else
        trace_step(L"ICoreWebView2Controller4", E_NOINTERFACE);
    if (!drop_target_) {
        drop_target_ = make_shell_drop_target(child_, [this, alive = alive_](const FileDrop& drop) {
            if (*alive) report_drop(drop);
        });
        HRESULT registered = RegisterDragDrop(child_, drop_target_);
        trace_step(L"RegisterDragDrop", registered);
        if (FAILED(registered)) return failure("Registering the shell's drop target", registered);
    }
    route_drops();
    return {};
}

Result<void> WebViewHost::add_process_failure_handler() {
    HRESULT added = events_.add(L"add_ProcessFailed", webview_.get(), &ICoreWebView2Table::add_ProcessFailed,
                                &ICoreWebView2Table::remove_ProcessFailed,
                                [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
                                    COREWEBVIEW2_PROCESS_FAILED_KIND kind = -1;
                                    if (args) args->table()->get_ProcessFailedKind(args, &kind);
                                    // Told once this event has returned: a rebuild
                                    // creates a web view with nested message loops.
                                    // The runtime's windows are made anew after any failure.
                                    if (child_) {
                                        PostMessageW(child_, kRouteDropsMessage, 0, 0);
                                        PostMessageW(child_, kProcessFailedMessage, static_cast<WPARAM>(kind), 0);
                                    }
                                    return S_OK;
                                });
    if (FAILED(added)) return failure("Adding the process-failure handler", added);
    return {};
}

// The runtime puts its own windows inside ours and registers its own drop
// target on them; OLE asks the window under the cursor (or its nearest
// ancestor with a target), so ours must stand in for the runtime's on each
// of them. Only windows of this thread can be changed: a window of another
// process keeps its target (AllowExternalDrop off makes it refuse files).
void WebViewHost::route_drops() {
    if (!drop_target_ || !child_) return;
    EnumChildWindows(
        child_,
        [](HWND window, LPARAM data) -> BOOL {
            auto* host = reinterpret_cast<WebViewHost*>(data);
            DWORD process = 0;
            if (GetWindowThreadProcessId(window, &process) != GetCurrentThreadId()) {
                // The first run's drop check looks for this line: such a
                // window gets the drag itself, past our target.
                if (process != GetCurrentProcessId())
                    trace_step(L"runtime window of another process (its drop target stays)", S_FALSE);
                return TRUE;
            }
            // Revoking succeeds only where a target was registered.
            if (SUCCEEDED(RevokeDragDrop(window))) {
                HRESULT registered = RegisterDragDrop(window, host->drop_target_);
                trace_step(L"RegisterDragDrop (runtime window)", registered);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

Result<void> WebViewHost::add_navigation_handlers() {
    using T = ICoreWebView2Table;
    using Frame = shell::NavigationStart::Frame;
    HRESULT added = events_.add(L"add_NavigationStarting", webview_.get(), &T::add_NavigationStarting,
                                &T::remove_NavigationStarting,
                                [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                                    if (!navigation_starting(args, Frame::top)) args->table()->put_Cancel(args, TRUE);
                                    return S_OK;
                                });
    if (FAILED(added)) return failure("Adding the navigation handler", added);

    // The child frames' counterpart, with the same arguments.
    added = events_.add(L"add_FrameNavigationStarting", webview_.get(), &T::add_FrameNavigationStarting,
                        &T::remove_FrameNavigationStarting,
                        [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                            if (!navigation_starting(args, Frame::child)) args->table()->put_Cancel(args, TRUE);
                            return S_OK;
                        });
    if (FAILED(added)) return failure("Adding the frame navigation handler", added);

    // Raised for each new document in the top frame, before its content and
    // its initialisation scripts; not for fragment or history-state changes.
    added = events_.add(L"add_ContentLoading", webview_.get(), &T::add_ContentLoading, &T::remove_ContentLoading,
                        [this](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
                            com::CoTaskText shown;
                            const bool read = SUCCEEDED(webview_->table()->get_Source(webview_.get(), shown.put()));
                            session_.document_committed(read ? to_utf8(shown.view()) : std::string());
                            return S_OK;
                        });
    if (FAILED(added)) return failure("Adding the document handler", added);
    return {};
}

Result<void> WebViewHost::add_request_handler() {
    if (setup_.local_filters.empty()) return {};
    HRESULT added = events_.add(L"add_WebResourceRequested", webview_.get(),
                                &ICoreWebView2Table::add_WebResourceRequested,
                                &ICoreWebView2Table::remove_WebResourceRequested,
                                [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                                    answer_request(args);
                                    return S_OK;
                                });
    if (FAILED(added)) return failure("Adding the local origin's request handler", added);

    // The newer filter also sees requests of workers and of frames of other
    // origins; older runtimes only have the one that does not.
    auto sources = com::query<ICoreWebView2_22>(webview_.get());
    session_.set_caught_requests(sources ? shell::CaughtRequests::every_frame
                                         : shell::CaughtRequests::top_origin_frames);
    for (const std::wstring& filter : setup_.local_filters) {
        added = sources ? sources->table()->AddWebResourceRequestedFilterWithRequestSourceKinds(
                              sources.get(), filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
                              COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL)
                        : webview_->table()->AddWebResourceRequestedFilter(webview_.get(), filter.c_str(),
                                                                           COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        trace_step(sources ? L"AddWebResourceRequestedFilterWithRequestSourceKinds" : L"AddWebResourceRequestedFilter",
                   added);
        if (FAILED(added)) return failure("Adding the local origin's request filter", added);
    }
    return {};
}

// Every request a filter caught that names the local host gets a response;
// one with no response would go on to the network, where any program
// listening on loopback could answer it.
void WebViewHost::answer_request(ICoreWebView2WebResourceRequestedEventArgs* args) {
    std::optional<ResourceAnswer> answer;
    com::Ref<ICoreWebView2WebResourceRequest> request;
    com::CoTaskText uri;
    if (SUCCEEDED(args->table()->get_Request(args, request.put())) && request &&
        SUCCEEDED(request->table()->get_Uri(request.get(), uri.put()))) {
        try {
            if (auto local = session_.local_request(to_utf8(uri.view())))
                answer = ResourceAnswer{local->status, std::move(local->headers), std::move(local->body)};
        } catch (...) {
            answer = unreadable_request();
        }
    } else {
        answer = unreadable_request();
    }
    if (!answer) return;  // caught by a wildcard, but not the local host
    auto response = make_response(environment_.get(), *answer);
    if (!response) response = make_response(environment_.get(), ResourceAnswer{500, {}, {}});
    if (response) args->table()->put_Response(args, response.get());
}

bool WebViewHost::navigation_starting(ICoreWebView2NavigationStartingEventArgs* args,
                                      shell::NavigationStart::Frame frame) {
    com::CoTaskText uri;
    // An address that cannot be read is not let through.
    if (FAILED(args->table()->get_Uri(args, uri.put()))) return false;
    BOOL redirected = FALSE;
    args->table()->get_IsRedirected(args, &redirected);
    std::string target = to_utf8(uri.view());
    if (!session_.navigation_starting({target, frame, redirected != FALSE})) return false;
    UINT64 id = 0;
    if (frame == shell::NavigationStart::Frame::top && SUCCEEDED(args->table()->get_NavigationId(args, &id))) {
        started_navigation_ = id;
        started_address_ = std::move(target);
    }
    return true;
}

void WebViewHost::report_drop(const FileDrop& drop) {
    using Kind = shell::FileDropEvent::Kind;
    static constexpr Kind kinds[] = {Kind::Enter, Kind::Over, Kind::Drop, Kind::Leave};
    shell::FileDropEvent event{kinds[static_cast<int>(drop.kind)], {}, {drop.position.x, drop.position.y}};
    for (const std::wstring& path : drop.paths) event.paths.push_back(to_utf8(path));
    session_.file_drop(event);
}

}  // namespace orvel::win::webview2
