#include "shell/window_host.h"

#include <vector>

#include "app.h"
#include "bridge/embedded_scripts.h"
#include "bridge/init_scripts.h"
#include "fatal.h"
#include "local_origin.h"
#include "shell/browser_args.h"
#include "shell/web_view_session.h"
#include "window_spec.h"

namespace orvel::shell {
namespace {

#ifdef ORVEL_TEST_PAGES
constexpr bool kTestEntry = true;  // dev/test builds: the test pages' way into the local origin
#else
constexpr bool kTestEntry = false;
#endif

#if defined(_WIN32)
const std::string_view kTransportScript = bridge::embedded::transport_webview2_js;
#else
const std::string_view kTransportScript = bridge::embedded::transport_webkit_js;
#endif

// Where the local origin is served from caught web requests: every
// spelling of its host in both schemes, as wildcards over the whole address
// (with or without a port, with user info). They also catch hosts that
// merely start with it (orvel.localhost.example), which the session then
// leaves to the network.
std::vector<std::string> local_request_filters(const LocalOrigin& local) {
    if (local.form != LocalOrigin::Form::LocalhostHost) return {};
    const std::string host = std::string(kShellProtocol) + ".localhost";
    std::vector<std::string> filters;
    for (const char* scheme : {"http://", "https://"}) {
        filters.push_back(scheme + host + "*");
        filters.push_back(std::string(scheme) + "*@" + host + "*");
    }
    return filters;
}

WebViewSettings settings_of(const WindowSpec& spec) {
    WebViewSettings settings;
    settings.script_enabled = !spec.javascriptDisabled;
    settings.devtools_enabled = spec.devtools.value_or(false);  // this client never asks for them
    settings.zoom_enabled = spec.zoomHotkeysEnabled;
    settings.general_autofill_enabled = spec.generalAutofillEnabled;
    settings.user_agent = spec.userAgent;
    return settings;
}

}  // namespace

Result<WindowPlan> plan_window(const App& app, const WindowSpec& spec) {
    auto arguments = browser_arguments(spec);
    if (!arguments) return arguments.error();
    WindowPlan plan;
    plan.label = spec.label;
    plan.title = spec.title;
    plan.width = spec.width;
    plan.height = spec.height;
    plan.limits = {spec.minWidth, spec.minHeight, spec.maxWidth, spec.maxHeight};
    plan.resizable = spec.resizable;
    plan.minimizable = spec.minimizable;
    plan.maximizable = spec.maximizable;
    plan.decorations = spec.decorations;
    plan.center = spec.center;
    plan.visible = spec.visible;
    plan.focus = spec.focus;
    // The definition names no icon of its own: the context's default, if any.
    plan.icon = app.default_window_icon;

    plan.init_scripts = bridge::init_scripts({.key = app.bridge_key,
                                              .window_label = spec.label,
                                              .webview_label = spec.label,
                                              .freeze_prototype = app.config.security.freezePrototype,
                                              .transport = kTransportScript});
    plan.local_request_filters = local_request_filters(LocalOrigin::of_this_platform());
    plan.settings = settings_of(spec);
    plan.browser_arguments = std::move(arguments).value();
    plan.data_directory = spec.dataDirectory;
    plan.data_folder_name = app.config.identity.identifier;
    plan.incognito = spec.incognito;
    plan.shell_receives_drops = spec.dragDropEnabled;
    return plan;
}

// One open window: its definition, its native window, and what the
// platform reports of it.
class WindowHost::Window final : public WindowReports {
public:
    Window(WindowHost& host, const WindowSpec& spec) : host_(host), spec_(spec) {}

    std::unique_ptr<WebViewSession> open_session(WebViewPort& port) override {
        return std::make_unique<WebViewSession>(host_.app_, spec_, port, SessionOptions{.test_entry = kTestEntry});
    }
    // Nothing vetoes a close: the page has no say in it.
    bool close_requested() override { return true; }
    void destroyed() override { host_.forget(spec_.label); }
    const MenuHost& menu_host() const override { return host_.menu_host_; }

    std::unique_ptr<NativeWindow> native;

private:
    WindowHost& host_;
    const WindowSpec& spec_;  // in the configuration, which lives for the run
};

WindowHost::WindowHost(App& app, std::unique_ptr<WindowLoop> loop) : app_(app), loop_(std::move(loop)) {
    menu_host_ = MenuHost{.about_title = "About " + app.product.name,
                          .product_name = app.product.name,
                          .product_version = app.product.version.to_string(),
                          .quit = [this] { close_all(); }};
}

WindowHost::~WindowHost() {
    // Native windows go before the loop that made them.
    windows_.clear();
}

int WindowHost::run() {
    return loop_->run(LoopEvents{
        .started =
            [this] {
                if (auto started = start(); !started) die("Failed to setup app: " + started.error().describe());
            },
        .terminate_requested = [this] { close_all(); },
    });
}

Result<void> WindowHost::start() {
    for (const WindowSpec& spec : app_.config.windows) {
        if (!spec.create) continue;
        if (auto opened = open(spec); !opened) return opened;
    }
    app_.assets->prepare(app_);
    return {};
}

Result<void> WindowHost::open(const WindowSpec& spec) {
    if (windows_.contains(spec.label))
        return make_error(ErrorKind::runtime, "a window with label `" + spec.label + "` already exists");
    auto plan = plan_window(app_, spec);
    if (!plan) return plan.error();
    auto [slot, added] = windows_.emplace(spec.label, std::make_unique<Window>(*this, spec));
    Window* window = slot->second.get();
    auto native = loop_->open_window(plan.value(), *window);
    // Opening waits for the web view, and the user may close the window
    // meanwhile: then it is gone already, and that is no failure.
    auto still = windows_.find(spec.label);
    if (still == windows_.end() || still->second.get() != window) return {};
    if (!native) {
        forget(spec.label);
        return native.error();
    }
    window->native = std::move(native).value();
    return {};
}

void WindowHost::forget(const std::string& label) {
    auto found = windows_.find(label);
    if (found == windows_.end()) return;
    // Out of the list before it goes. Its native window reported its own
    // end, so dropping it destroys nothing more.
    std::unique_ptr<Window> gone = std::move(found->second);
    windows_.erase(found);
    // No window is left and nobody vetoes the exit request: end with 0.
    if (windows_.empty()) loop_->exit(0);
}

void WindowHost::close_all() {
    if (windows_.empty()) {
        loop_->exit(0);
        return;
    }
    // Labels first: a close may destroy its window and edit the list.
    std::vector<std::string> labels;
    for (const auto& [label, window] : windows_) labels.push_back(label);
    for (const std::string& label : labels)
        if (NativeWindow* window = native(label)) window->close();
}

NativeWindow* WindowHost::native(const std::string& label) const {
    auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second->native.get();
}

Result<void> WindowHost::set_window_menu(const std::string& label, std::optional<MenuView> menu) {
    NativeWindow* window = native(label);
    if (!window) return make_error(ErrorKind::menu, "window not found");
    window->set_menu(menu);
    return {};
}

Result<void> WindowHost::popup_menu(const std::string& label, MenuView menu, std::optional<PhysicalPoint> at) {
    NativeWindow* window = native(label);
    if (!window) return make_error(ErrorKind::menu, "window not found");
    return window->popup_menu(std::move(menu), at);
}

}  // namespace orvel::shell
