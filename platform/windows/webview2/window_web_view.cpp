#include "window_web_view.h"

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "app.h"
#include "bridge/embedded_scripts.h"
#include "bridge/init_scripts.h"
#include "first_run_trace.h"
#include "local_origin.h"
#include "permission_dialog.h"
#include "shell/browser_args.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

// Every spelling of the local host in one scheme, as request wildcards over
// the whole address: with or without a port, with user info. They also catch
// hosts that merely start with it (orvel.localhost.example), which the
// session then leaves to the network.
std::vector<std::wstring> local_host_filters(bool https) {
    const std::string scheme = https ? "https://" : "http://";
    const std::string host = std::string(kShellProtocol) + ".localhost";
    return {to_wide(scheme + host + "*"), to_wide(scheme + "*@" + host + "*")};
}

}  // namespace

std::optional<std::wstring> browsing_data_folder(std::string_view identifier) {
    PWSTR local_app_data = nullptr;
    HRESULT found = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local_app_data);
    std::optional<std::wstring> folder;
    if (SUCCEEDED(found) && local_app_data) folder = std::wstring(local_app_data) + L"\\" + to_wide(identifier);
    CoTaskMemFree(local_app_data);
    return folder;
}

Result<WebViewSetup> web_view_setup(const WindowSpec& spec, std::string_view identifier) {
    auto arguments = shell::browser_arguments(spec);
    if (!arguments) return arguments.error();
    auto runtime = find_runtime();
    if (!runtime) return runtime.error();

    WebViewSetup setup;
    setup.runtime = runtime.value();
    setup.user_data_folder = spec.dataDirectory ? std::optional(to_wide(*spec.dataDirectory))
                                                : browsing_data_folder(identifier);
    setup.options.additional_browser_arguments = effective_browser_arguments(to_wide(arguments.value()));
    setup.options.language = user_ui_language();

    WebViewSettings& settings = setup.settings;
    settings.script_enabled = !spec.javascriptDisabled;
    settings.status_bar_enabled = false;
    settings.devtools_enabled = spec.devtools.value_or(false);
    settings.default_context_menus_enabled = true;
    settings.browser_accelerator_keys_enabled = true;
    settings.zoom_enabled = spec.zoomHotkeysEnabled;
    settings.swipe_navigation_enabled = false;
    settings.general_autofill_enabled = spec.generalAutofillEnabled;
    settings.non_client_region_support_enabled = true;

    // Every request naming the local host, in both schemes, is answered here.
    setup.local_filters = local_host_filters(false);
    for (std::wstring& filter : local_host_filters(true)) setup.local_filters.push_back(std::move(filter));
    setup.focus = spec.focus;
    setup.external_drop_to_shell = spec.dragDropEnabled;
    return setup;
}

WindowWebView::WindowWebView(App& app, const WindowSpec& spec, HWND window)
    : window_(window), queries_(window, spec.label), session_(app, spec, *this) {}

WindowWebView::~WindowWebView() {
    *alive_ = false;
    // The host goes first: none of its handlers may reach the session after.
    host_.reset();
}

Result<std::unique_ptr<WindowWebView>> WindowWebView::create(App& app, const WindowSpec& spec, HWND window) {
    auto setup = web_view_setup(spec, app.config.identity.identifier);
    if (!setup) return setup.error();
    std::unique_ptr<WindowWebView> joined(new WindowWebView(app, spec, window));

    bridge::BridgeScriptOptions scripts{.key = app.bridge_key,
                                        .window_label = spec.label,
                                        .webview_label = spec.label,
                                        .freeze_prototype = app.config.security.freezePrototype,
                                        .transport = bridge::embedded::transport_webview2_js};
    for (const std::string& script : bridge::init_scripts(scripts)) setup.value().init_scripts.push_back(to_wide(script));

    auto host = WebViewHost::create(window, std::move(setup).value(), joined->session_);
    if (!host) return host.error();
    joined->host_ = std::move(host).value();
    joined->session_.load_start_address();
    if (joined->navigation_failure_) return *joined->navigation_failure_;
    joined->host_->show();
    return joined;
}

void WindowWebView::load(const std::string& address) {
    if (!host_) return;
    auto started = host_->navigate(to_wide(address));
    navigation_failure_ = started ? std::nullopt : std::optional<Error>(started.error());
}

void WindowWebView::reload() {
    if (host_) host_->reload();
}

void WindowWebView::rebuild(const std::string& address) {
    if (host_) host_->rebuild(to_wide(address));
}

void WindowWebView::run_script(const std::string& script) {
    if (host_) host_->run_script(script);
}

void WindowWebView::start_timer(shell::SessionTimer, std::chrono::milliseconds delay) {
    if (host_) host_->start_timer(static_cast<UINT>(delay.count()));
}

void WindowWebView::cancel_timer(shell::SessionTimer) {
    if (host_) host_->cancel_timer();
}

void WindowWebView::note(std::string_view line) { trace_note(to_wide(line).c_str()); }

// A string document has an opaque origin: neither the chat service's
// storage nor the local host's answers are its own.
void WindowWebView::show_offline_page(const std::string&, const std::string& html) {
    if (host_) host_->navigate_to_string(to_wide(html));
}

void WindowWebView::check_connection(const std::string& host, std::uint16_t port) {
    if (!connection_check_.start(host, port, [this](bool reachable) { session_.connection_checked(reachable); }))
        session_.connection_checked(false);
}

// Asked for inside the runtime's permission event, where no modal dialog
// may run: shown once that event has returned. With no web view left to
// answer for, the request is refused at once.
void WindowWebView::show_permission_prompt(const shell::PermissionPrompt& prompt) {
    if (host_ && host_->run_later([this, alive = alive_, prompt] {
            if (*alive) ask_user(prompt);
        }))
        return;
    session_.permission_prompt_answered(false);
}

void WindowWebView::ask_user(const shell::PermissionPrompt& prompt) {
    auto alive = alive_;
    const bool allowed = ask_permission(window_, prompt);
    // The dialog's message loop may have closed the window, and this with it.
    if (*alive) session_.permission_prompt_answered(allowed);
}

shell::PhysicalSize WindowWebView::size() const {
    RECT area{};
    if (host_ && host_->window()) GetClientRect(host_->window(), &area);
    return {area.right - area.left, area.bottom - area.top};
}

}  // namespace orvel::win::webview2
