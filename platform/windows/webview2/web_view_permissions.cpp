// A page's permission requests: each goes to the session with the origin of
// the frame asking, and the session's answer is set as the request's state,
// ALLOW or DENY, never DEFAULT (which would bring up the runtime's own
// prompt). The runtime keeps no decision of its own where it lets us say so.
#include <memory>

#include "debug_trace.h"
#include "hresult_text.h"
#include "permission_kinds.h"
#include "web_view_adapter.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

// One request until it is answered: the runtime reads the state when the
// handler returns, or, once a deferral was taken, when it is completed.
class PendingPermission {
public:
    explicit PendingPermission(ICoreWebView2PermissionRequestedEventArgs* args)
        : args_(com::Ref<ICoreWebView2PermissionRequestedEventArgs>::retain(args)) {}

    void answer(bool granted) {
        if (answered_) return;
        answered_ = true;
        args_->table()->put_State(args_.get(), granted ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                                                       : COREWEBVIEW2_PERMISSION_STATE_DENY);
        if (deferral_) deferral_->table()->Complete(deferral_.get());
    }

    // Keeps the request open past the handler, until answer().
    void wait_for_answer() {
        if (answered_) return;
        HRESULT deferred = args_->table()->GetDeferral(args_.get(), deferral_.put());
        trace_step(L"GetDeferral (permission request)", deferred);
        // Without a deferral the runtime decides when the handler returns:
        // a refusal now rather than its own prompt.
        if (FAILED(deferred) || !deferral_) answer(false);
    }

private:
    com::Ref<ICoreWebView2PermissionRequestedEventArgs> args_;
    com::Ref<ICoreWebView2Deferral> deferral_;
    bool answered_ = false;
};

}  // namespace

Result<void> WebViewAdapter::add_permission_handler() {
    HRESULT added = permission_events_.add(L"add_PermissionRequested", webview_.get(), &ICoreWebView2Table::add_PermissionRequested,
                                &ICoreWebView2Table::remove_PermissionRequested,
                                [this](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
                                    if (args) permission_requested(args);
                                    return S_OK;
                                });
    if (FAILED(added)) return runtime_failure("Adding the permission request handler", added);
    return {};
}

void WebViewAdapter::permission_requested(ICoreWebView2PermissionRequestedEventArgs* args) {
    COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
    args->table()->get_PermissionKind(args, &kind);
    // The origin of the frame asking; one that cannot be read names no
    // origin, which the policy refuses.
    com::CoTaskText uri;
    std::string requester;
    if (SUCCEEDED(args->table()->get_Uri(args, uri.put()))) requester = to_utf8(uri.view());
    // Set before any answer: the runtime must not remember it, nor stop
    // asking us. Older runtimes (before SDK 1.0.1661.34) have no such choice.
    if (auto args3 = com::query<ICoreWebView2PermissionRequestedEventArgs3>(args))
        args3->table()->put_SavesInProfile(args3.get(), FALSE);

    auto pending = std::make_shared<PendingPermission>(args);
    session_->permission_requested(permission_of(kind), requester,
                                  [pending](bool granted) { pending->answer(granted); });
    pending->wait_for_answer();
}

}  // namespace orvel::win::webview2
