// Navigation events and request filters, as the runtime's reference describes
// them: a handler of NavigationStarting may cancel, which leaves the current
// page in place; ContentLoading marks a new document in the top frame; the
// old filter method reaches the main frame and its same-origin iframes only.
#include <windows.h>

#include <cwctype>
#include <string>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

class NavigationStartingArgs final
    : public DoubleObject<NavigationStartingArgs, ICoreWebView2NavigationStartingEventArgs> {
public:
    NavigationStartingArgs(std::wstring uri, BOOL user_initiated, UINT64 id, BOOL redirected = FALSE)
        : uri_(std::move(uri)), user_initiated_(user_initiated), redirected_(redirected), id_(id) {
        static const ICoreWebView2NavigationStartingEventArgsTable table =
            with_traps(ICoreWebView2NavigationStartingEventArgsTable{.unknown = kUnknown,
                                                                    .get_Uri = get_uri,
                                                                    .get_IsUserInitiated = get_user_initiated,
                                                                    .get_IsRedirected = get_redirected,
                                                                    .put_Cancel = put_cancel,
                                                                    .get_NavigationId = get_id});
        vtbl = &table;
    }
    BOOL cancel = FALSE;

private:
    static HRESULT STDMETHODCALLTYPE get_uri(ICoreWebView2NavigationStartingEventArgs* a, LPWSTR* out) {
        *out = com::co_task_copy(self(a)->uri_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT STDMETHODCALLTYPE get_user_initiated(ICoreWebView2NavigationStartingEventArgs* a, BOOL* out) {
        *out = self(a)->user_initiated_;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_redirected(ICoreWebView2NavigationStartingEventArgs* a, BOOL* out) {
        *out = self(a)->redirected_;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE put_cancel(ICoreWebView2NavigationStartingEventArgs* a, BOOL value) {
        self(a)->cancel = value;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_id(ICoreWebView2NavigationStartingEventArgs* a, UINT64* out) {
        *out = self(a)->id_;
        return S_OK;
    }
    std::wstring uri_;
    BOOL user_initiated_, redirected_;
    UINT64 id_;
};

class ContentLoadingArgs final : public DoubleObject<ContentLoadingArgs, ICoreWebView2ContentLoadingEventArgs> {
public:
    explicit ContentLoadingArgs(UINT64 id) : id_(id) {
        static const ICoreWebView2ContentLoadingEventArgsTable table = with_traps(
            ICoreWebView2ContentLoadingEventArgsTable{.unknown = kUnknown, .get_NavigationId = get_id});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_id(ICoreWebView2ContentLoadingEventArgs* a, UINT64* out) {
        *out = self(a)->id_;
        return S_OK;
    }
    UINT64 id_;
};

class NavigationCompletedArgs final
    : public DoubleObject<NavigationCompletedArgs, ICoreWebView2NavigationCompletedEventArgs2> {
public:
    NavigationCompletedArgs(UINT64 id, int error_status, int http_status)
        : id_(id), error_status_(error_status), http_status_(http_status) {
        static const ICoreWebView2NavigationCompletedEventArgs2Table table =
            with_traps(ICoreWebView2NavigationCompletedEventArgs2Table{
                .args = {.unknown = kUnknown,
                         .get_IsSuccess = get_success,
                         .get_WebErrorStatus = get_status,
                         .get_NavigationId = get_id},
                .get_HttpStatusCode = get_http_status});
        vtbl = &table;
    }

private:
    static NavigationCompletedArgs* of(ICoreWebView2NavigationCompletedEventArgs* a) {
        return static_cast<NavigationCompletedArgs*>(static_cast<ICoreWebView2NavigationCompletedEventArgs2*>(a));
    }
    static HRESULT STDMETHODCALLTYPE get_success(ICoreWebView2NavigationCompletedEventArgs* a, BOOL* out) {
        *out = of(a)->error_status_ < 0;
        return S_OK;
    }
    // A successful navigation reports UNKNOWN (0).
    static HRESULT STDMETHODCALLTYPE get_status(ICoreWebView2NavigationCompletedEventArgs* a,
                                                COREWEBVIEW2_WEB_ERROR_STATUS* out) {
        *out = of(a)->error_status_ < 0 ? 0 : of(a)->error_status_;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_id(ICoreWebView2NavigationCompletedEventArgs* a, UINT64* out) {
        *out = of(a)->id_;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_http_status(ICoreWebView2NavigationCompletedEventArgs2* a, int* out) {
        *out = self(a)->http_status_;
        return S_OK;
    }
    UINT64 id_;
    int error_status_, http_status_;
};

bool matches(std::wstring_view pattern, std::wstring_view text) {
    // Iterative glob: remember the last * and retry from one character further.
    std::size_t p = 0, t = 0, star = std::wstring_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = t;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

std::wstring lower(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = static_cast<wchar_t>(towlower(c));
    return out;
}

// Raises a NavigationStarting event to `handler`; true when it cancelled.
bool cancelled_by(ICoreWebView2NavigationStartingEventHandler* handler, const std::wstring& uri, BOOL by_api, UINT64 id,
                  BOOL redirected) {
    if (!handler) return false;
    auto* raw = new NavigationStartingArgs(uri, by_api, id, redirected);
    auto args = owned<ICoreWebView2NavigationStartingEventArgs>(raw);
    handler->table()->Invoke(handler, session().webview.get(), args.get());
    return raw->cancel;
}

}  // namespace

// scheme://host[:port] without user info or a default port; empty for an
// address without an authority, whose origin matches no other.
std::wstring origin_of(std::wstring_view uri) {
    const auto scheme_end = uri.find(L"://");
    if (scheme_end == std::wstring_view::npos) return {};
    std::wstring_view authority = uri.substr(scheme_end + 3);
    authority = authority.substr(0, authority.find_first_of(L"/?#"));
    if (auto at = authority.rfind(L'@'); at != std::wstring_view::npos) authority.remove_prefix(at + 1);
    const std::wstring scheme = lower(uri.substr(0, scheme_end));
    std::wstring host = lower(authority);
    const std::wstring default_port = scheme == L"http" ? L":80" : scheme == L"https" ? L":443" : L"";
    if (!default_port.empty() && host.ends_with(default_port)) host.resize(host.size() - default_port.size());
    return scheme + L"://" + host;
}

bool filter_catches(const RequestFilter& filter, std::wstring_view uri, const RequestSource& source) {
    if (!matches(filter.uri, uri)) return false;
    if (filter.source_kinds) return (filter.source_kinds & static_cast<UINT32>(source.kind)) != 0;
    if (source.kind != COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) return false;
    if (source.frame.empty()) return true;
    const std::wstring frame = origin_of(source.frame);
    return !frame.empty() && frame == origin_of(session().address);
}

bool navigate_child_frame(const std::wstring& uri) {
    Session& s = session();
    if (cancelled_by(s.frame_navigation_starting.get(), uri, FALSE, ++s.last_navigation_id, FALSE)) {
        record("frame-navigation-cancelled", std::wstring_view(uri));
        return false;
    }
    record("frame-navigation-started", std::wstring_view(uri));
    s.frames.push_back(uri);
    return true;
}

bool navigate_top_frame(const std::wstring& requested, bool by_api, int error_status, int http_status,
                        const std::wstring& redirect) {
    Session& s = session();
    UINT64 id = ++s.last_navigation_id;
    // Navigations started through the API count as user-initiated.
    const BOOL user_initiated = by_api ? TRUE : FALSE;
    std::wstring uri = requested;
    bool cancelled = cancelled_by(s.navigation_starting.get(), uri, user_initiated, id, FALSE);
    if (!cancelled && !redirect.empty()) {
        uri = redirect;
        cancelled = cancelled_by(s.navigation_starting.get(), uri, user_initiated, id, TRUE);
    }
    if (cancelled) {
        record("navigation-cancelled", std::wstring_view(uri));
        return false;
    }
    s.address = uri;
    s.frames.clear();  // they went with the old document
    record(error_status < 0 ? "navigation-committed" : "navigation-failed",
           utf8(uri) + (error_status < 0 ? "" : " status=" + std::to_string(error_status)));
    if (s.content_loading) {
        auto args = owned<ICoreWebView2ContentLoadingEventArgs>(new ContentLoadingArgs(id));
        s.content_loading->table()->Invoke(s.content_loading.get(), s.webview.get(), args.get());
    }
    if (s.navigation_completed) {
        auto args = owned<ICoreWebView2NavigationCompletedEventArgs>(
            new NavigationCompletedArgs(id, error_status, http_status));
        s.navigation_completed->table()->Invoke(s.navigation_completed.get(), s.webview.get(), args.get());
    }
    if (error_status < 0 && s.steps_await_navigation) {
        s.steps_await_navigation = false;
        post_to_ui_thread(resume_steps);
    }
    return true;
}

}  // namespace orvel::win::runtime_double
