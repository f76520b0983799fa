// The double's environment and the exported creation function the client's
// loader calls.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

std::string text_option(ICoreWebView2EnvironmentOptions* options,
                        HRESULT(STDMETHODCALLTYPE* ICoreWebView2EnvironmentOptionsTable::*getter)(
                            ICoreWebView2EnvironmentOptions*, LPWSTR*)) {
    LPWSTR value = nullptr;
    HRESULT got = (options->table()->*getter)(options, &value);
    if (FAILED(got)) return "(failed)";
    std::string text = value ? utf8(value) : "(null)";
    CoTaskMemFree(value);
    return text;
}

// Reads the options as the runtime would: through QueryInterface.
void record_options(Unknown* given) {
    if (!given) {
        record("options", std::string_view("(none)"));
        return;
    }
    auto options = com::query<ICoreWebView2EnvironmentOptions>(given);
    if (!options) {
        record("options", std::string_view("(no ICoreWebView2EnvironmentOptions)"));
        return;
    }
    record("options.AdditionalBrowserArguments",
           text_option(options.get(), &ICoreWebView2EnvironmentOptionsTable::get_AdditionalBrowserArguments));
    record("options.Language", text_option(options.get(), &ICoreWebView2EnvironmentOptionsTable::get_Language));
    record("options.TargetCompatibleBrowserVersion",
           text_option(options.get(), &ICoreWebView2EnvironmentOptionsTable::get_TargetCompatibleBrowserVersion));
    BOOL sso = TRUE;
    options->table()->get_AllowSingleSignOnUsingOSPrimaryAccount(options.get(), &sso);
    record("options.AllowSingleSignOnUsingOSPrimaryAccount", std::string_view(sso ? "1" : "0"));
    // A newer options interface the client does not implement.
    static constexpr IID options2 = {0xFF85C98A, 0x1BA7, 0x4A6B, {0x90, 0xC8, 0x2B, 0x75, 0x2C, 0x89, 0xE9, 0xE2}};
    void* found = reinterpret_cast<void*>(1);
    HRESULT refused = given->unknown().QueryInterface(given, options2, &found);
    record("options.Options2", std::string(refused == E_NOINTERFACE && !found ? "refused" : "answered"));
}

std::string window_class(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return utf8(name);
}

class WebResourceResponse final : public DoubleObject<WebResourceResponse, ICoreWebView2WebResourceResponse> {
public:
    WebResourceResponse(IStream* body, int status_code, LPCWSTR reason_phrase, LPCWSTR header_block)
        : content(body), status(status_code), reason(reason_phrase ? reason_phrase : L""),
          headers(header_block ? header_block : L"") {
        if (content) content->AddRef();
        vtbl = &kUnknown;
    }
    ~WebResourceResponse() {
        if (content) content->Release();
    }

    IStream* content;
    int status;
    std::wstring reason, headers;
};

// ORVEL_RUNTIME_DOUBLE_CLOSE_DURING_CONTROLLER=1: the user closes the window
// while the controller is being made. As the CreateCoreWebView2Controller
// reference has it, the creation then fails with E_ABORT, its handler run
// before DestroyWindow of the parent returns.
com::Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> aborted_handler;
WNDPROC parent_procedure = nullptr;

LRESULT CALLBACK abort_on_destroy(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    WNDPROC original = parent_procedure;
    if (message == WM_DESTROY && aborted_handler) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        auto kept = std::move(aborted_handler);
        record("controller-completed", std::string_view("E_ABORT inside DestroyWindow"));
        kept->table()->Invoke(kept.get(), E_ABORT, nullptr);
    }
    return CallWindowProcW(original, window, message, wparam, lparam);
}

class Environment final : public DoubleObject<Environment, ICoreWebView2Environment> {
public:
    Environment() { vtbl = &table(); }

private:
    static HRESULT STDMETHODCALLTYPE create_controller(ICoreWebView2Environment*, HWND parent,
                                                       ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
        Session& s = session();
        s.web_view_window = parent;
        s.top_level_window = GetAncestor(parent, GA_ROOT);
        RECT inner{}, outer{};
        GetClientRect(parent, &inner);
        GetClientRect(s.top_level_window, &outer);
        LONG style = GetWindowLongW(parent, GWL_STYLE);
        record("controller.parent",
               "class=" + window_class(parent) + " child=" + std::to_string((style & WS_CHILD) != 0) +
                   " visible=" + std::to_string((style & WS_VISIBLE) != 0) +
                   " clips-children=" + std::to_string((style & WS_CLIPCHILDREN) != 0) +
                   " covers-client-area=" +
                   std::to_string(inner.right == outer.right && inner.bottom == outer.bottom && inner.right > 0));
        // ORVEL_RUNTIME_DOUBLE_FAIL_CONTROLLER=<hex HRESULT>[,<times>] fails the
        // first creations (one by default) through the completion handler.
        HRESULT outcome = S_OK;
        if (const char* fail = std::getenv("ORVEL_RUNTIME_DOUBLE_FAIL_CONTROLLER")) {
            static int failures = 0;
            const char* comma = std::strchr(fail, ',');
            int times = comma ? std::atoi(comma + 1) : 1;
            if (failures++ < times) outcome = static_cast<HRESULT>(std::strtoul(fail, nullptr, 16));
        }
        auto kept = com::Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::retain(handler);
        if (std::getenv("ORVEL_RUNTIME_DOUBLE_CLOSE_DURING_CONTROLLER")) {
            aborted_handler = kept;
            parent_procedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(abort_on_destroy)));
            record("step", std::string_view("close-during-controller-creation"));
            PostMessageW(s.top_level_window, WM_CLOSE, 0, 0);
            return S_OK;
        }
        post_to_ui_thread([kept, parent, outcome] {
            if (FAILED(outcome)) {
                kept->table()->Invoke(kept.get(), outcome, nullptr);
                return;
            }
            auto controller = make_controller(parent);
            kept->table()->Invoke(kept.get(), S_OK, controller.get());
        });
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE create_response(ICoreWebView2Environment*, IStream* content, int status,
                                                     LPCWSTR reason, LPCWSTR headers,
                                                     ICoreWebView2WebResourceResponse** out) {
        *out = new WebResourceResponse(content, status, reason, headers);
        return S_OK;
    }

    static const ICoreWebView2EnvironmentTable& table() {
        static const ICoreWebView2EnvironmentTable built = with_traps(ICoreWebView2EnvironmentTable{
            .unknown = kUnknown, .CreateCoreWebView2Controller = create_controller,
            .CreateWebResourceResponse = create_response});
        return built;
    }
};

}  // namespace

com::Ref<ICoreWebView2Environment> make_environment() { return owned<ICoreWebView2Environment>(new Environment()); }

// How the tests read a response the client gave: status, reason, headers, body.
bool read_response(ICoreWebView2WebResourceResponse* given, int& status, std::wstring& reason, std::wstring& headers,
                   std::string& body) {
    if (!given) return false;
    auto* response = static_cast<WebResourceResponse*>(given);
    status = response->status;
    reason = response->reason;
    headers = response->headers;
    body.clear();
    if (IStream* content = response->content) {
        LARGE_INTEGER start{};
        content->Seek(start, STREAM_SEEK_SET, nullptr);
        char buffer[4096];
        ULONG read = 0;
        while (SUCCEEDED(content->Read(buffer, sizeof buffer, &read)) && read > 0) body.append(buffer, read);
    }
    return true;
}

}  // namespace orvel::win::runtime_double

using namespace orvel::win::runtime_double;

namespace {

HWND shown_top_level_window() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND closing_window = nullptr;
orvel::win::com::Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> held_handler;

// Completes the held creation once the window is gone, as a runtime whose
// start-up outlasts the user's patience would.
void CALLBACK complete_when_closed(HWND, UINT, UINT_PTR timer, DWORD) {
    if (IsWindow(closing_window)) return;
    KillTimer(nullptr, timer);
    session().environment = make_environment();
    auto kept = std::move(held_handler);
    record("environment-completed", std::string_view("after-close"));
    kept->table()->Invoke(kept.get(), S_OK, session().environment.get());
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool check_running_instance, int runtime_type, LPCWSTR user_data_folder, orvel::win::com::Unknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (!handler) return E_POINTER;
    record("create-environment", "check-running-instance=" + std::to_string(check_running_instance) +
                                     " runtime-type=" + std::to_string(runtime_type));
    record("user-data-folder", user_data_folder ? utf8(user_data_folder) : std::string("(none)"));
    record_options(options);
    APTTYPE apartment{};
    APTTYPEQUALIFIER qualifier{};
    record("apartment", std::string(SUCCEEDED(CoGetApartmentType(&apartment, &qualifier)) &&
                                            (apartment == APTTYPE_STA || apartment == APTTYPE_MAINSTA)
                                        ? "STA"
                                        : "not STA"));
    // ORVEL_RUNTIME_DOUBLE_FAIL_ENVIRONMENT=<hex HRESULT> makes creation fail
    // the way a runtime does: through the completion handler.
    HRESULT outcome = S_OK;
    if (const char* fail = std::getenv("ORVEL_RUNTIME_DOUBLE_FAIL_ENVIRONMENT"))
        outcome = static_cast<HRESULT>(std::strtoul(fail, nullptr, 16));
    auto kept = orvel::win::com::Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::retain(handler);
    // ORVEL_RUNTIME_DOUBLE_CLOSE_DURING_CREATION=1: the user closes the window
    // while the environment is being created; creation completes only later.
    static bool closed_once = false;
    if (std::getenv("ORVEL_RUNTIME_DOUBLE_CLOSE_DURING_CREATION") && !closed_once) {
        closed_once = true;
        closing_window = shown_top_level_window();
        record("step", std::string_view("close-during-creation"));
        PostMessageW(closing_window, WM_CLOSE, 0, 0);
        held_handler = kept;
        SetTimer(nullptr, 0, 20, complete_when_closed);
        return S_OK;
    }
    post_to_ui_thread([kept, outcome] {
        if (FAILED(outcome)) {
            kept->table()->Invoke(kept.get(), outcome, nullptr);
            return;
        }
        session().environment = make_environment();
        kept->table()->Invoke(kept.get(), S_OK, session().environment.get());
    });
    return S_OK;
}
