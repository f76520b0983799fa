#include "webview_profile_permissions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com_callback.h"
#include "debug_trace.h"
#include "message_pump.h"
#include "permission_kinds.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

struct SavedState {
    COREWEBVIEW2_PERMISSION_KIND kind;
    std::wstring origin;
};

com::Ref<ICoreWebView2Profile4> permission_store(ICoreWebView2* webview) {
    auto with_profile = com::query<ICoreWebView2_13>(webview);
    com::Ref<ICoreWebView2Profile> profile;
    if (with_profile) with_profile->table()->get_Profile(with_profile.get(), profile.put());
    return profile ? com::query<ICoreWebView2Profile4>(profile.get()) : com::Ref<ICoreWebView2Profile4>();
}

std::vector<SavedState> read_states(ICoreWebView2PermissionSettingCollectionView* view) {
    std::vector<SavedState> states;
    UINT32 count = 0;
    if (!view || FAILED(view->table()->get_Count(view, &count))) return states;
    for (UINT32 i = 0; i < count; ++i) {
        com::Ref<ICoreWebView2PermissionSetting> setting;
        if (FAILED(view->table()->GetValueAtIndex(view, i, setting.put())) || !setting) continue;
        SavedState state{};
        com::CoTaskText origin;
        if (FAILED(setting->table()->get_PermissionKind(setting.get(), &state.kind)) ||
            FAILED(setting->table()->get_PermissionOrigin(setting.get(), origin.put())) || origin.view().empty())
            continue;
        state.origin = origin.view();
        states.push_back(std::move(state));
    }
    return states;
}

// Every state the profile keeps now; none when the runtime cannot say.
std::vector<SavedState> saved_states(ICoreWebView2Profile4* store, const std::function<bool()>& gone) {
    auto listed = std::make_shared<std::optional<std::vector<SavedState>>>();
    auto done = com::callback<ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler>(
        [listed](HRESULT code, ICoreWebView2PermissionSettingCollectionView* view) {
            trace_step(L"permission states listed", code);
            *listed = SUCCEEDED(code) ? read_states(view) : std::vector<SavedState>();
            return S_OK;
        });
    HRESULT asked = store->table()->GetNonDefaultPermissionSettings(store, done.get());
    trace_step(L"GetNonDefaultPermissionSettings", asked);
    if (FAILED(asked)) return {};
    pump_until([&] { return listed->has_value() || gone(); });
    return listed->value_or(std::vector<SavedState>());
}

}  // namespace

void set_standing_permissions(ICoreWebView2* webview, const shell::WebViewSession& session,
                              const std::function<bool()>& gone) {
    auto store = permission_store(webview);
    // Older than SDK 1.0.1661.34: each request's answer is all there is.
    if (!store) return trace_step(L"ICoreWebView2Profile4", E_NOINTERFACE);
    auto waiting = std::make_shared<int>(0);
    auto set_state = [&](COREWEBVIEW2_PERMISSION_KIND kind, const std::wstring& origin,
                         COREWEBVIEW2_PERMISSION_STATE state) {
        auto done = com::callback<ICoreWebView2SetPermissionStateCompletedHandler>([waiting](HRESULT stored) {
            trace_step(L"permission state stored", stored);
            --*waiting;
            return S_OK;
        });
        HRESULT set = store->table()->SetPermissionState(store.get(), kind, origin.c_str(), state, done.get());
        trace_step(L"SetPermissionState", set);
        if (SUCCEEDED(set)) ++*waiting;
    };
    for (const SavedState& saved : saved_states(store.get(), gone)) {
        if (gone()) return;
        if (session.is_stray_saved_permission(permission_of(saved.kind), to_utf8(saved.origin)))
            set_state(saved.kind, saved.origin, COREWEBVIEW2_PERMISSION_STATE_DEFAULT);
    }
    for (const shell::StandingGrant& grant : session.standing_grants())
        if (auto kind = kind_of(grant.permission))
            set_state(*kind, to_wide(grant.origin), COREWEBVIEW2_PERMISSION_STATE_ALLOW);
    pump_until([&] { return *waiting <= 0 || gone(); });
}

}  // namespace orvel::win::webview2
