// A stand-in for the WebView2 runtime's client DLL, for tests under Wine
// where no runtime exists. It exports the runtime's creation function and
// implements the environment, controller, web view and settings from the
// same declarations as the client, recording every call the client makes.
#include <windows.h>

#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

std::string flag(BOOL value) { return value ? "1" : "0"; }

std::string rect_text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// ---- Settings: one object answering the whole chain ---------------------------

class Settings final : public DoubleObject<Settings, ICoreWebView2Settings9> {
public:
    Settings() { vtbl = &table().settings6.settings5.settings4.settings3.settings; }

private:
    template <const char* Name, class Self>
    static HRESULT STDMETHODCALLTYPE put(Self*, BOOL value) {
        record(std::string("setting.") + Name, flag(value));
        return S_OK;
    }
    static constexpr char kScript[] = "IsScriptEnabled", kStatusBar[] = "IsStatusBarEnabled",
                          kDevTools[] = "AreDevToolsEnabled", kContextMenus[] = "AreDefaultContextMenusEnabled",
                          kZoom[] = "IsZoomControlEnabled", kAccelerators[] = "AreBrowserAcceleratorKeysEnabled",
                          kAutofill[] = "IsGeneralAutofillEnabled", kPinch[] = "IsPinchZoomEnabled",
                          kSwipe[] = "IsSwipeNavigationEnabled", kNonClient[] = "IsNonClientRegionSupportEnabled";

    static const ICoreWebView2Settings9Table& table() {
        static const ICoreWebView2Settings9Table built = with_traps(ICoreWebView2Settings9Table{
            .settings6 = {.settings5 = {.settings4 = {.settings3 = {.settings = {
                .unknown = kUnknown,
                .put_IsScriptEnabled = put<kScript, ICoreWebView2Settings>,
                .put_IsStatusBarEnabled = put<kStatusBar, ICoreWebView2Settings>,
                .put_AreDevToolsEnabled = put<kDevTools, ICoreWebView2Settings>,
                .put_AreDefaultContextMenusEnabled = put<kContextMenus, ICoreWebView2Settings>,
                .put_IsZoomControlEnabled = put<kZoom, ICoreWebView2Settings>},
                .put_AreBrowserAcceleratorKeysEnabled = put<kAccelerators, ICoreWebView2Settings3>},
                .put_IsGeneralAutofillEnabled = put<kAutofill, ICoreWebView2Settings4>},
                .put_IsPinchZoomEnabled = put<kPinch, ICoreWebView2Settings5>},
                .put_IsSwipeNavigationEnabled = put<kSwipe, ICoreWebView2Settings6>},
            .put_IsNonClientRegionSupportEnabled = put<kNonClient, ICoreWebView2Settings9>});
        return built;
    }
};

// ---- Event handlers ---------------------------------------------------------------

// One handler per event, under a token of its own; removing it takes that
// token. An unknown token removes nothing.
template <class Handler, com::Ref<Handler> Session::*Slot, const char* Event, class Self = ICoreWebView2>
struct Registration {
    static HRESULT STDMETHODCALLTYPE add(Self*, Handler* handler, EventRegistrationToken* token) {
        record("handler", std::string_view(Event));
        Session& s = session();
        s.*Slot = com::Ref<Handler>::retain(handler);
        token->value = ++s.last_token;
        s.tokens[Event] = token->value;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE remove(Self*, EventRegistrationToken token) {
        Session& s = session();
        auto given = s.tokens.find(Event);
        if (given == s.tokens.end() || given->second != token.value) {
            record("handler-remove-unknown-token", std::string_view(Event));
            return S_OK;
        }
        s.tokens.erase(given);
        (s.*Slot).reset();
        record("handler-removed", std::string_view(Event));
        return S_OK;
    }
};

constexpr char kNavigationStarting[] = "navigation-starting", kFrameNavigationStarting[] = "frame-navigation-starting",
               kContentLoading[] = "content-loading",
               kNavigationCompleted[] = "navigation-completed", kProcessFailed[] = "process-failed",
               kWebMessage[] = "web-message", kNewWindow[] = "new-window", kResourceRequested[] = "resource-requested",
               kCloseRequested[] = "close-requested", kPermissionRequested[] = "permission-requested",
               kDownloadStarting[] = "download-starting", kNotificationReceived[] = "notification-received";
using OnNotificationReceived = Registration<ICoreWebView2NotificationReceivedEventHandler,
                                            &Session::notification_received, kNotificationReceived, ICoreWebView2_24>;
using OnDownloadStarting = Registration<ICoreWebView2DownloadStartingEventHandler, &Session::download_starting,
                                        kDownloadStarting, ICoreWebView2_4>;
using OnNavigationStarting =
    Registration<ICoreWebView2NavigationStartingEventHandler, &Session::navigation_starting, kNavigationStarting>;
using OnFrameNavigationStarting = Registration<ICoreWebView2NavigationStartingEventHandler,
                                               &Session::frame_navigation_starting, kFrameNavigationStarting>;
using OnContentLoading = Registration<ICoreWebView2ContentLoadingEventHandler, &Session::content_loading, kContentLoading>;
using OnNavigationCompleted =
    Registration<ICoreWebView2NavigationCompletedEventHandler, &Session::navigation_completed, kNavigationCompleted>;
using OnProcessFailed = Registration<ICoreWebView2ProcessFailedEventHandler, &Session::process_failed, kProcessFailed>;
using OnWebMessage = Registration<ICoreWebView2WebMessageReceivedEventHandler, &Session::web_message, kWebMessage>;
using OnNewWindow = Registration<ICoreWebView2NewWindowRequestedEventHandler, &Session::new_window, kNewWindow>;
using OnResourceRequested =
    Registration<ICoreWebView2WebResourceRequestedEventHandler, &Session::resource_requested, kResourceRequested>;
using OnPermissionRequested = Registration<ICoreWebView2PermissionRequestedEventHandler, &Session::permission_requested,
                                           kPermissionRequested>;
using OnCloseRequested =
    Registration<ICoreWebView2WindowCloseRequestedEventHandler, &Session::close_requested, kCloseRequested>;

// ---- The web view ---------------------------------------------------------------

class WebView final : public DoubleObject<WebView, ICoreWebView2_24> {
public:
    WebView() { vtbl = &table(); }
    // ORVEL_RUNTIME_DOUBLE_WEBVIEW_1=1 plays a runtime older than
    // ICoreWebView2_22 (before SDK 1.0.2365.46), and so without _24.
    static bool answers(REFIID iid) {
        return !(std::getenv("ORVEL_RUNTIME_DOUBLE_WEBVIEW_1") &&
                 (IsEqualIID(iid, ICoreWebView2_22::iid) || IsEqualIID(iid, ICoreWebView2_24::iid)));
    }

private:
    static HRESULT STDMETHODCALLTYPE get_settings(ICoreWebView2*, ICoreWebView2Settings** out) {
        *out = new Settings();
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_source(ICoreWebView2*, LPWSTR* out) {
        *out = com::co_task_copy(session().address);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // ORVEL_RUNTIME_DOUBLE_FAILED_NAVIGATIONS=<status>[,<status>...]: the
    // client's first navigations fail with these web error statuses, as they
    // do while the server cannot be reached.
    static int next_navigation_failure() {
        static int navigations = 0;
        const char* list = std::getenv("ORVEL_RUNTIME_DOUBLE_FAILED_NAVIGATIONS");
        int index = navigations++;
        for (; list && *list; ++list) {
            if (index == 0) return std::atoi(list);
            list = std::strchr(list, ',');
            if (!list) break;
            --index;
        }
        return -1;
    }
    // ORVEL_RUNTIME_DOUBLE_REDIRECT=<address>: the server answers the
    // client's first navigation with a redirect there.
    static std::wstring next_redirect() {
        static bool redirected = false;
        const char* target = std::getenv("ORVEL_RUNTIME_DOUBLE_REDIRECT");
        if (!target || std::exchange(redirected, true)) return {};
        return utf16(target);
    }
    static HRESULT STDMETHODCALLTYPE navigate(ICoreWebView2*, LPCWSTR uri) {
        record("navigate", std::wstring_view(uri));
        // The navigation's events follow later, from the message loop.
        post_to_ui_thread([target = std::wstring(uri), status = next_navigation_failure(), redirect = next_redirect()] {
            navigate_top_frame(target, true, status, 0, redirect);
        });
        start_steps();
        return S_OK;
    }
    // A string document: about:blank as far as the events say; the log keeps
    // its text, which the tests read.
    static HRESULT STDMETHODCALLTYPE navigate_to_string(ICoreWebView2*, LPCWSTR html) {
        record("navigate-to-string", std::wstring_view(html));
        post_to_ui_thread([] { navigate_top_frame(L"about:blank", true); });
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE reload(ICoreWebView2*) {
        record("reload", session().address);
        // The hung renderer never takes the new navigation.
        if (renderer_hung()) {
            record("reload-not-committed", session().address);
            return S_OK;
        }
        post_to_ui_thread([target = session().address] { navigate_top_frame(target, true); });
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE add_script(ICoreWebView2*, LPCWSTR script,
                                                ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
        record("init-script", std::wstring_view(script));
        // The bridge script carries its key as "key":"<z85>"; steps may send it.
        std::wstring_view text(script);
        if (auto at = text.find(L"\"key\":\""); at != std::wstring_view::npos && session().bridge_key.empty()) {
            auto start = at + 7;
            session().bridge_key = std::wstring(text.substr(start, text.find(L'"', start) - start));
        }
        auto kept = com::Ref<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::retain(handler);
        post_to_ui_thread([kept] { kept->table()->Invoke(kept.get(), S_OK, L"script-id"); });
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE execute_script(ICoreWebView2*, LPCWSTR script,
                                                    ICoreWebView2ExecuteScriptCompletedHandler* handler) {
        record("execute-script", std::wstring_view(script));
        auto kept = com::Ref<ICoreWebView2ExecuteScriptCompletedHandler>::retain(handler);
        if (kept) post_to_ui_thread([kept] { kept->table()->Invoke(kept.get(), S_OK, L"null"); });
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE post_string(ICoreWebView2*, LPCWSTR message) {
        record("post-web-message-as-string", std::wstring_view(message));
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE add_filter(ICoreWebView2*, LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
        record("resource-filter", utf8(uri) + " context=" + std::to_string(context));
        session().request_filters.push_back({uri});
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE add_filter_for_sources(ICoreWebView2_22*, LPCWSTR uri,
                                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                                                            COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
        if (kinds == 0) return E_INVALIDARG;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(kinds));
        record("resource-filter-with-source-kinds", utf8(uri) + " context=" + std::to_string(context) + " kinds=" + hex);
        session().request_filters.push_back({uri, static_cast<UINT32>(kinds)});
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_profile(ICoreWebView2_13*, ICoreWebView2Profile** out) {
        *out = make_profile().detach();
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE put_memory_target(ICoreWebView2_19*, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) {
        record("webview.MemoryUsageTargetLevel", std::to_string(level));
        return S_OK;
    }
    static const ICoreWebView2Table& table() {
        static const ICoreWebView2_24Table built = with_traps(ICoreWebView2_24Table{
            .webview_22 = {.webview_19 = {.webview_13 = {.webview_4 = {.webview = {.unknown = kUnknown,
                        .get_Settings = get_settings,
                        .get_Source = get_source,
                        .Navigate = navigate,
                        .NavigateToString = navigate_to_string,
                        .add_NavigationStarting = OnNavigationStarting::add,
                        .remove_NavigationStarting = OnNavigationStarting::remove,
                        .add_ContentLoading = OnContentLoading::add,
                        .remove_ContentLoading = OnContentLoading::remove,
                        .add_NavigationCompleted = OnNavigationCompleted::add,
                        .remove_NavigationCompleted = OnNavigationCompleted::remove,
                        .add_FrameNavigationStarting = OnFrameNavigationStarting::add,
                        .remove_FrameNavigationStarting = OnFrameNavigationStarting::remove,
                        .add_PermissionRequested = OnPermissionRequested::add,
                        .remove_PermissionRequested = OnPermissionRequested::remove,
                        .add_ProcessFailed = OnProcessFailed::add,
                        .remove_ProcessFailed = OnProcessFailed::remove,
                        .AddScriptToExecuteOnDocumentCreated = add_script,
                        .ExecuteScript = execute_script,
                        .Reload = reload,
                        .PostWebMessageAsString = post_string,
                        .add_WebMessageReceived = OnWebMessage::add,
                        .remove_WebMessageReceived = OnWebMessage::remove,
                        .add_NewWindowRequested = OnNewWindow::add,
                        .remove_NewWindowRequested = OnNewWindow::remove,
                        .add_WebResourceRequested = OnResourceRequested::add,
                        .remove_WebResourceRequested = OnResourceRequested::remove,
                        .AddWebResourceRequestedFilter = add_filter,
                        .add_WindowCloseRequested = OnCloseRequested::add,
                        .remove_WindowCloseRequested = OnCloseRequested::remove},
                                         .add_DownloadStarting = OnDownloadStarting::add,
                                         .remove_DownloadStarting = OnDownloadStarting::remove},
                                          .get_Profile = get_profile},
                           .put_MemoryUsageTargetLevel = put_memory_target},
            .AddWebResourceRequestedFilterWithRequestSourceKinds = add_filter_for_sources},
            .add_NotificationReceived = OnNotificationReceived::add,
            .remove_NotificationReceived = OnNotificationReceived::remove,
        });
        return built.webview_22.webview_19.webview_13.webview_4.webview;
    }
};

// ---- Controller ---------------------------------------------------------------------

class Controller final : public DoubleObject<Controller, ICoreWebView2Controller4> {
public:
    Controller() { vtbl = &table().controller; }

private:
    static HRESULT STDMETHODCALLTYPE put_visible(ICoreWebView2Controller*, BOOL visible) {
        record("controller.IsVisible", flag(visible));
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE put_bounds(ICoreWebView2Controller*, RECT bounds) {
        record("controller.Bounds", rect_text(bounds));
        resize_runtime_windows(bounds);
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE move_focus(ICoreWebView2Controller*, COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
        record("controller.MoveFocus", std::to_string(reason));
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE parent_moved(ICoreWebView2Controller*) { return S_OK; }
    static HRESULT STDMETHODCALLTYPE close(ICoreWebView2Controller*) {
        record("controller.Close", std::string_view(""));
        destroy_runtime_windows();
        release_handlers();
        return S_OK;
    }
    // Each controller has its own web view.
    static HRESULT STDMETHODCALLTYPE get_webview(ICoreWebView2Controller* c, ICoreWebView2** out) {
        Controller* me = self(c);
        if (!me->webview_) {
            me->webview_ = owned<ICoreWebView2>(new WebView());
            session().webview = me->webview_;
            record("webview-made", std::to_string(++session().webviews_made));
        }
        *out = com::Ref<ICoreWebView2>(me->webview_).detach();
        return S_OK;
    }
    com::Ref<ICoreWebView2> webview_;
public:
    void close_with_web_view() {
        close_for_good<ICoreWebView2Controller4Table>();
        if (webview_) static_cast<WebView*>(webview_.get())->close_for_good<ICoreWebView2_24Table>();
    }
private:
    static HRESULT STDMETHODCALLTYPE put_external_drop(ICoreWebView2Controller4*, BOOL allow) {
        record("controller.AllowExternalDrop", flag(allow));
        session().allow_external_drop = allow != FALSE;
        return S_OK;
    }

    static const ICoreWebView2Controller4Table& table() {
        static const ICoreWebView2Controller4Table built = with_traps(ICoreWebView2Controller4Table{
            .controller = {.unknown = kUnknown,
                           .put_IsVisible = put_visible,
                           .put_Bounds = put_bounds,
                           .MoveFocus = move_focus,
                           .NotifyParentWindowPositionChanged = parent_moved,
                           .Close = close,
                           .get_CoreWebView2 = get_webview},
            .put_AllowExternalDrop = put_external_drop});
        return built;
    }
};

}  // namespace

com::Ref<ICoreWebView2Controller> make_controller(HWND parent) {
    renderer_replaced();
    create_runtime_windows(parent);
    session().controller = owned<ICoreWebView2Controller>(new Controller());
    return session().controller;
}

void release_handlers() {
    Session& s = session();
    s.web_message.reset();
    s.new_window.reset();
    s.close_requested.reset();
    s.resource_requested.reset();
    s.navigation_starting.reset();
    s.frame_navigation_starting.reset();
    s.content_loading.reset();
    s.navigation_completed.reset();
    s.process_failed.reset();
    s.permission_requested.reset();
    s.download_starting.reset();
    s.notification_received.reset();
    s.tokens.clear();
    s.request_filters.clear();
}

void end_browser_process() {
    Session& s = session();
    destroy_runtime_windows();
    release_handlers();
    if (s.controller) static_cast<Controller*>(s.controller.get())->close_with_web_view();
}

Session& session() {
    static Session the_session;
    return the_session;
}

}  // namespace orvel::win::runtime_double
