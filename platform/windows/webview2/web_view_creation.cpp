// Making the web view: its setup from the window's plan, the environment and
// the controller inside the child window, the settings, the scripts, and
// every concern's handlers; at start and again after the browser process
// died. Each asynchronous step is waited for with a nested message loop.
#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include "com_callback.h"
#include "debug_trace.h"
#include "hresult_text.h"
#include "message_pump.h"
#include "web_view_adapter.h"
#include "webview_profile_permissions.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

// The error for a wait that was given up, as opposed to a step the runtime reported as failed.
Error cancelled() {
    return make_error(ErrorKind::runtime,
                      "The window closed or the window loop ended while the web view was being created");
}

// The outcome of one asynchronous step. Shared with its completion handler,
// which the runtime may still hold when a wait is given up.
template <class T>
struct Pending {
    // The waiting loop watches this flag. The code starts as a failure, so a step that never
    // completed cannot pass check().
    bool done = false;
    HRESULT code = E_FAIL;
    com::Ref<T> result;

    HRESULT complete(HRESULT outcome, T* value) {
        code = outcome;
        // The pointer is only lent for the duration of the callback, so a reference of our own is
        // taken.
        if (SUCCEEDED(outcome)) result = com::Ref<T>::retain(value);
        done = true;
        // The handler itself succeeds even for a failed step; the waiting side learns of the
        // failure through check().
        return S_OK;
    }
    Result<void> check(const char* what) const {
        if (FAILED(code)) return runtime_failure(what, code);
        // A success code without an object still counts as a failure, so callers may use result
        // after a good check.
        if (!result) return runtime_failure(what, E_POINTER);
        return {};
    }
};

// For steps that yield no object: the code alone decides.
template <>
struct Pending<void> {
    bool done = false;
    HRESULT code = E_FAIL;

    HRESULT complete(HRESULT outcome) {
        code = outcome;
        done = true;
        return S_OK;
    }
    Result<void> check(const char* what) const {
        if (FAILED(code)) return runtime_failure(what, code);
        return {};
    }
};

RECT client_rect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

}  // namespace

// For the name "Demo" the result is typically C:\Users\<user>\AppData\Local\Demo.
std::optional<std::wstring> browsing_data_folder(std::string_view name) {
    PWSTR local_app_data = nullptr;
    HRESULT found = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local_app_data);
    std::optional<std::wstring> folder;
    if (SUCCEEDED(found) && local_app_data) folder = std::wstring(local_app_data) + L"\\" + to_wide(name);
    // The buffer must be freed whether or not the call succeeded; freeing null does nothing.
    CoTaskMemFree(local_app_data);
    return folder;
}

Result<WebViewSetup> web_view_setup(const shell::WindowPlan& plan) {
    auto runtime = find_runtime();
    if (!runtime) return runtime.error();
    WebViewSetup setup;
    setup.runtime = runtime.value();
    // A directory given in the plan wins; the folder name is used only without one.
    setup.user_data_folder = plan.data_directory ? std::optional(to_wide(*plan.data_directory))
                                                 : browsing_data_folder(plan.data_folder_name);
    setup.options.additional_browser_arguments = effective_browser_arguments(to_wide(plan.browser_arguments));
    setup.options.language = user_ui_language();
    setup.settings = plan.settings;
    for (const std::string& script : plan.init_scripts) setup.init_scripts.push_back(to_wide(script));
    for (const std::string& filter : plan.local_request_filters) setup.local_filters.push_back(to_wide(filter));
    setup.focus = plan.focus;
    setup.external_drop_to_shell = plan.shell_receives_drops;
    return setup;
}

Result<std::unique_ptr<WebViewAdapter>> WebViewAdapter::create(HWND parent, const shell::WindowPlan& plan,
                                                               shell::WindowReports& reports) {
    auto setup = web_view_setup(plan);
    if (!setup) return setup.error();
    // Drag and drop needs OLE, which also joins this thread to a
    // single-threaded apartment, as the runtime requires.
    HRESULT apartment = OleInitialize(nullptr);
    trace_step(L"OleInitialize", apartment);
    // S_FALSE, meaning the thread had already joined, is not a failure and passes.
    if (FAILED(apartment)) return runtime_failure("Joining a single-threaded COM apartment", apartment);

    // From here on, each early return destroys the adapter, which closes whatever was built so
    // far. Plain new is used because make_unique cannot reach the private constructor.
    std::unique_ptr<WebViewAdapter> adapter(new WebViewAdapter(parent, std::move(setup).value(), plan.label, reports));
    // The controller is created inside the child window, so that window must exist first.
    if (auto made = adapter->create_child_window(); !made) return made.error();
    if (auto built = adapter->build_web_view(); !built) return built.error();
    // The session answers by calling load(), which has no return value; a navigation that could
    // not start is read from navigation_failure_.
    adapter->session_->load_start_address();
    if (adapter->navigation_failure_) return *adapter->navigation_failure_;
    adapter->show();
    return adapter;
}

Result<void> WebViewAdapter::build_web_view() {
    // Each wait dispatches messages, so the user may close the window during
    // any of them: nothing more is created for a window that is gone.
    auto alive = alive_;
    // The alive flag must be tested first: parent_ and child_ are members and may be read only
    // while this object exists.
    auto window_gone = [&] { return !*alive || !IsWindow(parent_) || !child_; };
    // The order matters, since the controller is made by the environment. A step's own error is
    // returned before the window is checked.
    for (auto step : {&WebViewAdapter::create_environment, &WebViewAdapter::create_controller}) {
        if (auto done = (this->*step)(); !done) return done.error();
        if (window_gone()) return cancelled();
    }
    // Settings and scripts come before the first navigation, because a script registered later
    // would miss the document already created.
    apply_settings();
    for (auto step : {&WebViewAdapter::add_init_scripts, &WebViewAdapter::add_handlers}) {
        if (auto done = (this->*step)(); !done) return done.error();
        if (window_gone()) return cancelled();
    }
    // Takes window_gone along so that it can apply the same test as the steps here.
    set_standing_permissions(webview_.get(), *session_, window_gone);
    if (window_gone()) return cancelled();
    return {};
}

Result<void> WebViewAdapter::create_environment() {
    auto options = make_environment_options(setup_.options);
    // The handler holds its own share, so a completion that arrives after the wait was given up
    // writes to live memory.
    auto pending = std::make_shared<Pending<ICoreWebView2Environment>>();
    auto handler = com::callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [pending](HRESULT code, ICoreWebView2Environment* environment) { return pending->complete(code, environment); });
    auto started = start_environment_creation(setup_.runtime, effective_user_data_folder(setup_.user_data_folder),
                                              options.get(), handler.get());
    if (!started) return started;
    auto alive = alive_;
    // The wait ends on completion, on destruction of this object, or when the pump gives up. The
    // second test of the flag must come before environment_ is touched, as the object may be gone.
    if (!pump_until([&] { return pending->done || !*alive; }) || !*alive) return cancelled();
    trace_step(L"environment created", pending->code);
    if (auto done = pending->check("Creating the webview environment"); !done) return done;
    environment_ = std::move(pending->result);
    return {};
}

// The runtime's reference: when controller creation fails with anything but
// ERROR_INVALID_STATE, start again from a new environment, since a runtime
// update may have removed the version the first one was bound to. Once only.
Result<void> WebViewAdapter::create_controller() {
    auto alive = alive_;
    auto first = try_controller();
    // controller_code_ is a member, so it can be read only once the object is known to be alive.
    if (!*alive) return first;
    // A success code next to a failed result means that creation itself did not fail: the wait was
    // given up, or the web view could not be fetched from the controller. A new environment is not
    // tried for those. With E_FAIL, for example, the retry goes ahead.
    if (first || controller_code_ == HRESULT_FROM_WIN32(ERROR_INVALID_STATE) || SUCCEEDED(controller_code_))
        return first;
    if (!IsWindow(parent_) || !child_) return cancelled();
    trace_step(L"retrying from a new environment", controller_code_);
    // The old environment is released before a new one is asked for.
    environment_.reset();
    if (auto again = create_environment(); !again) return again;
    if (!IsWindow(parent_) || !child_) return cancelled();
    // The second result stands, whatever it is.
    return try_controller();
}

Result<void> WebViewAdapter::try_controller() {
    // Reset so that a code left from an earlier attempt cannot trigger the retry.
    controller_code_ = S_OK;
    auto pending = std::make_shared<Pending<ICoreWebView2Controller>>();
    auto handler = com::callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [pending](HRESULT code, ICoreWebView2Controller* controller) { return pending->complete(code, controller); });
    HRESULT started = environment_->table()->CreateCoreWebView2Controller(environment_.get(), child_, handler.get());
    trace_step(L"CreateCoreWebView2Controller", started);
    if (FAILED(started)) {
        controller_code_ = started;
        return runtime_failure("Creating the webview controller", started);
    }
    auto alive = alive_;
    if (!pump_until([&] { return pending->done || !*alive; }) || !*alive) return cancelled();
    trace_step(L"controller created", pending->code);
    if (auto done = pending->check("Creating the webview controller"); !done) {
        // If the runtime reports S_OK but hands over no controller, this becomes E_POINTER, so
        // create_controller() treats it as a failed creation and tries again.
        controller_code_ = FAILED(pending->code) ? pending->code : E_POINTER;
        return done;
    }
    controller_ = std::move(pending->result);
    // A failure from here on leaves controller_code_ at S_OK, so there is no retry; the controller
    // stays in controller_ and is closed with the rest.
    HRESULT got = controller_->table()->get_CoreWebView2(controller_.get(), webview_.put());
    trace_step(L"get_CoreWebView2", got);
    if (FAILED(got) || !webview_)
        return runtime_failure("Getting the webview from its controller", FAILED(got) ? got : E_POINTER);
    // The child may have been resized during the wait, when there was no controller to tell, so
    // the current size is read now.
    controller_->table()->put_Bounds(controller_.get(), client_rect(child_));
    return {};
}

// Each setting goes through the newest interface that has it; a runtime too
// old for an interface keeps that setting's default.
void WebViewAdapter::apply_settings() {
    com::Ref<ICoreWebView2Settings> settings;
    HRESULT got = webview_->table()->get_Settings(webview_.get(), settings.put());
    trace_step(L"get_Settings", got);
    // Not an error for the caller: creation goes on with the runtime's defaults.
    if (FAILED(got) || !settings) return;
    const shell::WebViewSettings& want = setup_.settings;
    const auto& base = *settings->table();
    base.put_IsScriptEnabled(settings.get(), want.script_enabled);
    base.put_IsStatusBarEnabled(settings.get(), want.status_bar_enabled);
    base.put_AreDevToolsEnabled(settings.get(), want.devtools_enabled);
    base.put_AreDefaultContextMenusEnabled(settings.get(), want.default_context_menus_enabled);
    // zoom_enabled governs two settings, this one and the pinch zoom below, which needs a newer
    // interface.
    base.put_IsZoomControlEnabled(settings.get(), want.zoom_enabled);
    if (auto s3 = com::query<ICoreWebView2Settings3>(settings.get()))
        s3->table()->put_AreBrowserAcceleratorKeysEnabled(s3.get(), want.browser_accelerator_keys_enabled);
    if (auto s4 = com::query<ICoreWebView2Settings4>(settings.get()))
        s4->table()->put_IsGeneralAutofillEnabled(s4.get(), want.general_autofill_enabled);
    if (auto s5 = com::query<ICoreWebView2Settings5>(settings.get()))
        s5->table()->put_IsPinchZoomEnabled(s5.get(), want.zoom_enabled);
    if (auto s6 = com::query<ICoreWebView2Settings6>(settings.get()))
        s6->table()->put_IsSwipeNavigationEnabled(s6.get(), want.swipe_navigation_enabled);
    auto s9 = com::query<ICoreWebView2Settings9>(settings.get());
    if (s9) s9->table()->put_IsNonClientRegionSupportEnabled(s9.get(), want.non_client_region_support_enabled);
    // The newest settings interface we set: whether the runtime has it.
    trace_step(L"ICoreWebView2Settings9", s9 ? S_OK : E_NOINTERFACE);
}

// One at a time: a script is only active once its registration completed.
Result<void> WebViewAdapter::add_init_scripts() {
    for (const std::wstring& script : setup_.init_scripts) {
        auto pending = std::make_shared<Pending<void>>();
        auto handler = com::callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [pending](HRESULT code, LPCWSTR) { return pending->complete(code); });
        HRESULT started =
            webview_->table()->AddScriptToExecuteOnDocumentCreated(webview_.get(), script.c_str(), handler.get());
        trace_step(L"AddScriptToExecuteOnDocumentCreated", started);
        if (FAILED(started)) return runtime_failure("Adding an initialisation script", started);
        auto alive = alive_;
        // A destroyed object must leave the function here, since the loop's next turn would read
        // setup_, which belongs to it.
        if (!pump_until([&] { return pending->done || !*alive; }) || !*alive) return cancelled();
        trace_step(L"initialisation script added", pending->code);
        if (auto done = pending->check("Adding an initialisation script"); !done) return done;
    }
    return {};
}

// Stops at the first failure; handlers added before it are taken off by remove_handlers() when the
// web view is closed.
Result<void> WebViewAdapter::add_handlers() {
    for (auto add : {&WebViewAdapter::add_request_handlers, &WebViewAdapter::add_navigation_handlers,
                     &WebViewAdapter::add_process_failure_handler, &WebViewAdapter::add_permission_handler,
                     &WebViewAdapter::set_up_drops})
        if (auto done = (this->*add)(); !done) return done;
    // These three are tied to the present controller and web view, so they are made anew with each
    // build and dropped by remove_handlers().
    visibility_.emplace(controller_.get(), webview_.get());
    // The callbacks hold a plain pointer to this object, which owns the objects that keep them.
    // Through run_later(), download work can wait until the runtime's event has returned.
    downloads_ = std::make_unique<WebViewDownloads>(webview_.get(), parent_,
                                                    [this](std::function<void()> task) { return run_later(std::move(task)); });
    notifications_ = std::make_unique<WebViewNotifications>(webview_.get(), parent_,
                                                            [this] { return session_->notification_may_show(); });
    return {};
}

// Success means only that the runtime accepted the navigation; how the loading went arrives later
// as an event.
Result<void> WebViewAdapter::navigate(const std::wstring& address) {
    if (!webview_) return runtime_failure("Navigating the webview", E_POINTER);
    HRESULT started = webview_->table()->Navigate(webview_.get(), address.c_str());
    trace_step(L"Navigate", started);
    if (FAILED(started)) return runtime_failure("Navigating the webview", started);
    return {};
}

void WebViewAdapter::show() {
    if (!controller_) return;
    controller_->table()->put_IsVisible(controller_.get(), TRUE);
    // Keyboard focus moves into the page only if the plan asked for it.
    if (setup_.focus) controller_->table()->MoveFocus(controller_.get(), COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

}  // namespace orvel::win::webview2
