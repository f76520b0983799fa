// Navigation events and request filters, as the runtime's reference describes
// them: a handler of NavigationStarting may cancel, which leaves the current
// page in place; ContentLoading marks a new document in the top frame.
#include <windows.h>

#include <string>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

class NavigationStartingArgs final
    : public DoubleObject<NavigationStartingArgs, ICoreWebView2NavigationStartingEventArgs> {
public:
    NavigationStartingArgs(std::wstring uri, BOOL user_initiated, UINT64 id)
        : uri_(std::move(uri)), user_initiated_(user_initiated), id_(id) {
        static const ICoreWebView2NavigationStartingEventArgsTable table =
            with_traps(ICoreWebView2NavigationStartingEventArgsTable{.unknown = kUnknown,
                                                                    .get_Uri = get_uri,
                                                                    .get_IsUserInitiated = get_user_initiated,
                                                                    .put_Cancel = put_cancel,
                                                                    .get_NavigationId = get_id});
        vtbl = &table;
    }
    static std::span<const IID> interfaces() {
        static const IID known[] = {Unknown::iid, ICoreWebView2NavigationStartingEventArgs::iid};
        return known;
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
    static HRESULT STDMETHODCALLTYPE put_cancel(ICoreWebView2NavigationStartingEventArgs* a, BOOL value) {
        self(a)->cancel = value;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_id(ICoreWebView2NavigationStartingEventArgs* a, UINT64* out) {
        *out = self(a)->id_;
        return S_OK;
    }
    std::wstring uri_;
    BOOL user_initiated_;
    UINT64 id_;
};

class ContentLoadingArgs final : public DoubleObject<ContentLoadingArgs, ICoreWebView2ContentLoadingEventArgs> {
public:
    explicit ContentLoadingArgs(UINT64 id) : id_(id) {
        static const ICoreWebView2ContentLoadingEventArgsTable table = with_traps(
            ICoreWebView2ContentLoadingEventArgsTable{.unknown = kUnknown, .get_NavigationId = get_id});
        vtbl = &table;
    }
    static std::span<const IID> interfaces() {
        static const IID known[] = {Unknown::iid, ICoreWebView2ContentLoadingEventArgs::iid};
        return known;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_id(ICoreWebView2ContentLoadingEventArgs* a, UINT64* out) {
        *out = self(a)->id_;
        return S_OK;
    }
    UINT64 id_;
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

}  // namespace

bool filter_matches(std::wstring_view filter, std::wstring_view uri) { return matches(filter, uri); }

bool navigate_top_frame(const std::wstring& uri, bool by_api) {
    Session& s = session();
    UINT64 id = ++s.last_navigation_id;
    if (s.navigation_starting) {
        // Navigations started through the API count as user-initiated.
        auto* raw = new NavigationStartingArgs(uri, by_api ? TRUE : FALSE, id);
        auto args = owned<ICoreWebView2NavigationStartingEventArgs>(raw);
        s.navigation_starting->table()->Invoke(s.navigation_starting.get(), s.webview.get(), args.get());
        if (raw->cancel) {
            record("navigation-cancelled", std::wstring_view(uri));
            return false;
        }
    }
    s.address = uri;
    record("navigation-committed", std::wstring_view(uri));
    if (s.content_loading) {
        auto args = owned<ICoreWebView2ContentLoadingEventArgs>(new ContentLoadingArgs(id));
        s.content_loading->table()->Invoke(s.content_loading.get(), s.webview.get(), args.get());
    }
    return true;
}

}  // namespace orvel::win::runtime_double
