// What the page sends the shell: requests naming the local host, answered
// from the session (never by the network), and page messages, which carry
// bridge calls and are answered as one text message each.
#include "debug_trace.h"
#include "hresult_text.h"
#include "resource_response.h"
#include "web_view_adapter.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

// What a caught request gets when its address cannot be read: it named the
// local host in some form, so it must not reach the network.
ResourceAnswer unreadable_request() {
    const std::string text = "the request's address could not be read";
    return ResourceAnswer{500, {{"Content-Type", "text/plain"}}, {text.begin(), text.end()}};
}

}  // namespace

Result<void> WebViewAdapter::add_request_handlers() {
    using T = ICoreWebView2Table;
    WebViewEvents& events = request_events_;
    HRESULT added = events.add(
        L"add_WebMessageReceived", webview_.get(), &T::add_WebMessageReceived, &T::remove_WebMessageReceived,
        [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            com::CoTaskText source, text;
            // Only text messages are ours; anything else is not a bridge call.
            if (FAILED(args->table()->get_Source(args, source.put())) ||
                FAILED(args->table()->TryGetWebMessageAsString(args, text.put())))
                return S_OK;
            // The runtime names the sender; the answer goes back as one text message.
            if (auto answer = session_->page_message(to_utf8(text.view()), to_utf8(source.view())))
                post_message(*answer);
            return S_OK;
        });
    if (FAILED(added)) return runtime_failure("Adding the web message handler", added);

    if (setup_.local_filters.empty()) return {};
    added = events.add(L"add_WebResourceRequested", webview_.get(), &T::add_WebResourceRequested,
                       &T::remove_WebResourceRequested,
                       [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                           answer_request(args);
                           return S_OK;
                       });
    if (FAILED(added)) return runtime_failure("Adding the local origin's request handler", added);

    // The newer filter also sees requests of workers and of frames of other
    // origins; older runtimes only have the one that does not.
    auto sources = com::query<ICoreWebView2_22>(webview_.get());
    session_->set_caught_requests(sources ? shell::CaughtRequests::every_frame
                                          : shell::CaughtRequests::top_origin_frames);
    for (const std::wstring& filter : setup_.local_filters) {
        added = sources ? sources->table()->AddWebResourceRequestedFilterWithRequestSourceKinds(
                              sources.get(), filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
                              COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL)
                        : webview_->table()->AddWebResourceRequestedFilter(webview_.get(), filter.c_str(),
                                                                           COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        trace_step(sources ? L"AddWebResourceRequestedFilterWithRequestSourceKinds" : L"AddWebResourceRequestedFilter",
                   added);
        if (FAILED(added)) return runtime_failure("Adding the local origin's request filter", added);
    }
    return {};
}

// Every request a filter caught that names the local host gets a response;
// one with no response would go on to the network, where any program
// listening on loopback could answer it.
void WebViewAdapter::answer_request(ICoreWebView2WebResourceRequestedEventArgs* args) {
    std::optional<ResourceAnswer> answer;
    com::Ref<ICoreWebView2WebResourceRequest> request;
    com::CoTaskText uri;
    if (SUCCEEDED(args->table()->get_Request(args, request.put())) && request &&
        SUCCEEDED(request->table()->get_Uri(request.get(), uri.put()))) {
        try {
            if (auto local = session_->local_request(to_utf8(uri.view())))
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

}  // namespace orvel::win::webview2
