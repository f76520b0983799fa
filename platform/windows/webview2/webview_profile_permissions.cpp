#include "webview_profile_permissions.h"

#include <memory>

#include "com_callback.h"
#include "debug_trace.h"
#include "message_pump.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

bool kind_of(shell::Permission permission, COREWEBVIEW2_PERMISSION_KIND& kind) {
    switch (permission) {
        case shell::Permission::notifications: kind = COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS; return true;
        case shell::Permission::persistent_storage: kind = COREWEBVIEW2_PERMISSION_KIND_PERSISTENT_STORAGE; return true;
        default: return false;
    }
}

}  // namespace

void set_standing_permissions(ICoreWebView2* webview, const std::vector<shell::StandingGrant>& grants,
                              const std::function<bool()>& gone) {
    auto with_profile = com::query<ICoreWebView2_13>(webview);
    com::Ref<ICoreWebView2Profile> profile;
    if (with_profile) with_profile->table()->get_Profile(with_profile.get(), profile.put());
    auto store = profile ? com::query<ICoreWebView2Profile4>(profile.get()) : com::Ref<ICoreWebView2Profile4>();
    // Older than SDK 1.0.1661.34: each request's answer is all there is.
    if (!store) return trace_step(L"ICoreWebView2Profile4", E_NOINTERFACE);
    auto waiting = std::make_shared<int>(0);
    for (const shell::StandingGrant& grant : grants) {
        COREWEBVIEW2_PERMISSION_KIND kind{};
        if (!kind_of(grant.permission, kind)) continue;
        auto done = com::callback<ICoreWebView2SetPermissionStateCompletedHandler>([waiting](HRESULT stored) {
            trace_step(L"permission state stored", stored);
            --*waiting;
            return S_OK;
        });
        HRESULT set = store->table()->SetPermissionState(store.get(), kind, to_wide(grant.origin).c_str(),
                                                         COREWEBVIEW2_PERMISSION_STATE_ALLOW, done.get());
        trace_step(L"SetPermissionState", set);
        if (SUCCEEDED(set)) ++*waiting;
    }
    pump_until([&] { return *waiting <= 0 || gone(); });
}

}  // namespace orvel::win::webview2
