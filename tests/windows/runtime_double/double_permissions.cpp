// Permission requests as the runtime's reference describes them: State starts
// DEFAULT (the runtime's own prompt) and SavesInProfile TRUE; the runtime
// reads them when the handler returns, or, once the handler took a deferral,
// when the deferral is completed. Uri is the origin of the content asking.
#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

std::string state_name(COREWEBVIEW2_PERMISSION_STATE state) {
    switch (state) {
        case COREWEBVIEW2_PERMISSION_STATE_ALLOW: return "allow";
        case COREWEBVIEW2_PERMISSION_STATE_DENY: return "deny";
        case COREWEBVIEW2_PERMISSION_STATE_DEFAULT: return "default";
        default: return "invalid";
    }
}

class PermissionArgs final : public DoubleObject<PermissionArgs, ICoreWebView2PermissionRequestedEventArgs3> {
public:
    PermissionArgs(COREWEBVIEW2_PERMISSION_KIND kind, std::wstring uri) : kind_(kind), uri_(std::move(uri)) {
        static const ICoreWebView2PermissionRequestedEventArgs3Table table =
            with_traps(ICoreWebView2PermissionRequestedEventArgs3Table{
                .args2 = {.args = {.unknown = kUnknown,
                                   .get_Uri = get_uri,
                                   .get_PermissionKind = get_kind,
                                   .put_State = put_state,
                                   .GetDeferral = get_deferral}},
                .put_SavesInProfile = put_saves_in_profile});
        vtbl = &table;
    }

    bool deferred() const { return deferred_; }

    // The runtime reads the answer: now, and never again.
    void decide() {
        if (decided_) {
            record("permission-decided-again", std::to_string(kind_));
            return;
        }
        decided_ = true;
        // A request's answer outlives it only when it is saved in the profile.
        if (saves_in_profile_ && state_ != COREWEBVIEW2_PERMISSION_STATE_DEFAULT)
            session().profile_permissions[{kind_, uri_origin()}] = state_;
        record("permission", "kind=" + std::to_string(kind_) + " uri=" + utf8(uri_) + " state=" + state_name(state_) +
                                 " saves-in-profile=" + std::to_string(saves_in_profile_) +
                                 " deferred=" + std::to_string(deferred_));
    }

private:
    std::wstring uri_origin() const { return uri_.ends_with(L"/") ? uri_.substr(0, uri_.size() - 1) : uri_; }
    static PermissionArgs* of(ICoreWebView2PermissionRequestedEventArgs* a) {
        return static_cast<PermissionArgs*>(static_cast<ICoreWebView2PermissionRequestedEventArgs3*>(a));
    }
    static HRESULT STDMETHODCALLTYPE get_uri(ICoreWebView2PermissionRequestedEventArgs* a, LPWSTR* out) {
        *out = com::co_task_copy(of(a)->uri_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT STDMETHODCALLTYPE get_kind(ICoreWebView2PermissionRequestedEventArgs* a,
                                              COREWEBVIEW2_PERMISSION_KIND* out) {
        *out = of(a)->kind_;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE put_state(ICoreWebView2PermissionRequestedEventArgs* a,
                                               COREWEBVIEW2_PERMISSION_STATE state) {
        // Set after the runtime read the request: it changes nothing.
        if (of(a)->decided_) record("permission-state-after-decision", state_name(state));
        of(a)->state_ = state;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE put_saves_in_profile(ICoreWebView2PermissionRequestedEventArgs3* a, BOOL value) {
        self(a)->saves_in_profile_ = value;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_deferral(ICoreWebView2PermissionRequestedEventArgs* a,
                                                  ICoreWebView2Deferral** out);

    COREWEBVIEW2_PERMISSION_KIND kind_;
    std::wstring uri_;
    COREWEBVIEW2_PERMISSION_STATE state_ = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
    BOOL saves_in_profile_ = TRUE;
    bool deferred_ = false;
    bool decided_ = false;
};

class PermissionDeferral final : public DoubleObject<PermissionDeferral, ICoreWebView2Deferral> {
public:
    explicit PermissionDeferral(PermissionArgs* args)
        : args_(com::Ref<ICoreWebView2PermissionRequestedEventArgs3>::retain(args)) {
        static const ICoreWebView2DeferralTable table =
            with_traps(ICoreWebView2DeferralTable{.unknown = kUnknown, .Complete = complete});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE complete(ICoreWebView2Deferral* d) {
        PermissionDeferral* me = self(d);
        if (me->completed_) {
            record("permission-deferral-completed-again", std::string_view(""));
            return S_OK;
        }
        me->completed_ = true;
        static_cast<PermissionArgs*>(me->args_.get())->decide();
        Session& s = session();
        if (--s.undecided_permissions == 0 && s.steps_await_permissions) {
            s.steps_await_permissions = false;
            post_to_ui_thread(resume_steps);
        }
        return S_OK;
    }

    com::Ref<ICoreWebView2PermissionRequestedEventArgs3> args_;
    bool completed_ = false;
};

HRESULT STDMETHODCALLTYPE PermissionArgs::get_deferral(ICoreWebView2PermissionRequestedEventArgs* a,
                                                       ICoreWebView2Deferral** out) {
    PermissionArgs* me = of(a);
    if (me->deferred_ || me->decided_) {
        // One deferral per request; none once the runtime has decided.
        *out = nullptr;
        return E_UNEXPECTED;
    }
    me->deferred_ = true;
    ++session().undecided_permissions;
    *out = new PermissionDeferral(me);
    return S_OK;
}

// One state the profile keeps, as the runtime lists it.
class PermissionSetting final : public DoubleObject<PermissionSetting, ICoreWebView2PermissionSetting> {
public:
    PermissionSetting(COREWEBVIEW2_PERMISSION_KIND kind, std::wstring origin, COREWEBVIEW2_PERMISSION_STATE state)
        : kind_(kind), origin_(std::move(origin)), state_(state) {
        static const ICoreWebView2PermissionSettingTable table = with_traps(ICoreWebView2PermissionSettingTable{
            .unknown = kUnknown, .get_PermissionKind = get_kind, .get_PermissionOrigin = get_origin,
            .get_PermissionState = get_state});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_kind(ICoreWebView2PermissionSetting* s, COREWEBVIEW2_PERMISSION_KIND* out) {
        *out = self(s)->kind_;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_origin(ICoreWebView2PermissionSetting* s, LPWSTR* out) {
        *out = com::co_task_copy(self(s)->origin_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT STDMETHODCALLTYPE get_state(ICoreWebView2PermissionSetting* s, COREWEBVIEW2_PERMISSION_STATE* out) {
        *out = self(s)->state_;
        return S_OK;
    }

    COREWEBVIEW2_PERMISSION_KIND kind_;
    std::wstring origin_;
    COREWEBVIEW2_PERMISSION_STATE state_;
};

// The profile's states when they were asked for: later changes are not in it.
class PermissionSettings final
    : public DoubleObject<PermissionSettings, ICoreWebView2PermissionSettingCollectionView> {
public:
    PermissionSettings() {
        static const ICoreWebView2PermissionSettingCollectionViewTable table =
            with_traps(ICoreWebView2PermissionSettingCollectionViewTable{
                .unknown = kUnknown, .GetValueAtIndex = get_value, .get_Count = get_count});
        vtbl = &table;
        for (const auto& [key, state] : session().profile_permissions)
            settings_.push_back(owned<ICoreWebView2PermissionSetting>(new PermissionSetting(key.first, key.second, state)));
    }

private:
    static HRESULT STDMETHODCALLTYPE get_value(ICoreWebView2PermissionSettingCollectionView* v, UINT32 index,
                                               ICoreWebView2PermissionSetting** out) {
        auto& settings = self(v)->settings_;
        if (index >= settings.size()) return E_INVALIDARG;
        *out = com::Ref<ICoreWebView2PermissionSetting>::retain(settings[index].get()).detach();
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_count(ICoreWebView2PermissionSettingCollectionView* v, UINT32* out) {
        *out = static_cast<UINT32>(self(v)->settings_.size());
        return S_OK;
    }

    std::vector<com::Ref<ICoreWebView2PermissionSetting>> settings_;
};

// ORVEL_RUNTIME_DOUBLE_SAVED_PERMISSIONS="kind origin state;...": states an
// earlier run left in the profile, which "persists across sessions".
void load_saved_permissions() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const char* saved = std::getenv("ORVEL_RUNTIME_DOUBLE_SAVED_PERMISSIONS");
    std::istringstream entries(saved ? saved : "");
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream fields(entry);
        int kind = 0, state = 0;
        std::string origin;
        if (fields >> kind >> origin >> state)
            session().profile_permissions[{kind, origin_of(std::wstring(origin.begin(), origin.end()))}] = state;
    }
}

class Profile final : public DoubleObject<Profile, ICoreWebView2Profile4> {
public:
    Profile() {
        static const ICoreWebView2Profile4Table table = with_traps(ICoreWebView2Profile4Table{
            .profile = {.unknown = kUnknown}, .SetPermissionState = set_state,
            .GetNonDefaultPermissionSettings = list_states});
        vtbl = &table;
        load_saved_permissions();
    }

private:
    // "The origin should have a valid scheme and host ... otherwise the
    // method fails with E_INVALIDARG. Additional URI parts like path and
    // fragment are ignored." DEFAULT "will erase any state saved".
    static HRESULT STDMETHODCALLTYPE set_state(ICoreWebView2Profile4*, COREWEBVIEW2_PERMISSION_KIND kind, LPCWSTR origin,
                                               COREWEBVIEW2_PERMISSION_STATE state,
                                               ICoreWebView2SetPermissionStateCompletedHandler* handler) {
        const std::wstring key = origin ? origin_of(origin) : std::wstring();
        if (key.empty() || key.ends_with(L"://")) return E_INVALIDARG;
        record("profile-permission", "kind=" + std::to_string(kind) + " origin=" + utf8(origin) + " state=" +
                                         state_name(state));
        auto& states = session().profile_permissions;
        if (state == COREWEBVIEW2_PERMISSION_STATE_DEFAULT)
            states.erase({kind, key});
        else
            states[{kind, key}] = state;
        auto kept = com::Ref<ICoreWebView2SetPermissionStateCompletedHandler>::retain(handler);
        if (kept) post_to_ui_thread([kept] { kept->table()->Invoke(kept.get(), S_OK); });
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE list_states(ICoreWebView2Profile4*,
                                                 ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler* handler) {
        if (!handler) return E_POINTER;
        record("profile-permissions-listed", std::to_string(session().profile_permissions.size()));
        auto kept = com::Ref<ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler>::retain(handler);
        auto view = owned<ICoreWebView2PermissionSettingCollectionView>(new PermissionSettings());
        post_to_ui_thread([kept, view] { kept->table()->Invoke(kept.get(), S_OK, view.get()); });
        return S_OK;
    }
};

}  // namespace

com::Ref<ICoreWebView2Profile> make_profile() {
    return com::Ref<ICoreWebView2Profile>::adopt(new Profile());
}

void check_permission(COREWEBVIEW2_PERMISSION_KIND kind) {
    Session& s = session();
    const std::wstring origin = origin_of(s.address);
    auto held = s.profile_permissions.find({kind, origin});
    record("permission-check", "kind=" + std::to_string(kind) + " origin=" + utf8(origin) + " state=" +
                                   state_name(held == s.profile_permissions.end() ? COREWEBVIEW2_PERMISSION_STATE_DEFAULT
                                                                                  : held->second));
}

void request_permission(COREWEBVIEW2_PERMISSION_KIND kind, const std::wstring& frame) {
    Session& s = session();
    const std::wstring origin = origin_of(frame.empty() ? s.address : frame) + L"/";
    record("step", "permission kind=" + std::to_string(kind) + " from " + utf8(origin));
    auto* raw = new PermissionArgs(kind, origin);
    auto args = owned<ICoreWebView2PermissionRequestedEventArgs3>(raw);
    if (auto handler = s.permission_requested)
        handler->table()->Invoke(handler.get(), s.webview.get(), args.get());
    if (!raw->deferred()) raw->decide();
}

}  // namespace orvel::win::runtime_double
