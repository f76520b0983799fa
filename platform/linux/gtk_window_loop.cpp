#include "gtk_window_loop.h"

#include <glib-unix.h>

#include <csignal>

#include "app.h"
#include "build_settings.h"
#include "fatal.h"
#include "main_window.h"
#include "native_menu_linux.h"
#include "web_context.h"

namespace orvel::linux_shell {

Result<std::unique_ptr<shell::WindowLoop>> GtkWindowLoop::create() {
    // The window's X class and Wayland app id: the desktop entry's name.
    g_set_prgname(std::string(build::kIdentifier).c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return make_error("window shell error", "GTK could not be initialised (no display?)");
    return std::unique_ptr<shell::WindowLoop>(new GtkWindowLoop());
}

GtkWindowLoop::~GtkWindowLoop() {
    if (web_context_) g_object_unref(web_context_);
}

int GtkWindowLoop::run(std::function<Result<void>()> on_start) {
    on_start_ = std::move(on_start);
    // A termination signal closes the windows the way their close buttons
    // would, so the run ends through the same path with status 0.
    auto on_signal = [](gpointer self) -> gboolean {
        static_cast<GtkWindowLoop*>(self)->close_all_windows();
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, on_signal, this);
    g_unix_signal_add(SIGINT, on_signal, this);

    // The start step is the loop's first event, before any window exists.
    auto first_event = [](gpointer self) -> gboolean {
        auto* loop = static_cast<GtkWindowLoop*>(self);
        if (auto started = loop->on_start_(); !started) die("Failed to setup app: " + started.error().describe());
        return G_SOURCE_REMOVE;
    };
    g_idle_add_full(G_PRIORITY_HIGH, first_event, this, nullptr);

    if (!exit_requested_) gtk_main();
    return exit_code_;
}

Result<void> GtkWindowLoop::create_window(App& app, const WindowSpec& spec) {
    if (windows_.contains(spec.label))
        return make_error("runtime error", "a window with label `" + spec.label + "` already exists");
    product_name_ = app.product.name;
    product_version_ = app.product.version.to_string();
    auto shared_context = [this, &app]() -> Result<WebKitWebContext*> {
        if (!web_context_) {
            auto context = create_web_context(app);
            if (!context) return context.error();
            web_context_ = context.value();
        }
        return web_context_;
    };
    auto window = open_main_window(app, spec, shared_context, *this);
    if (!window) return window.error();
    windows_[spec.label] = window.value();
    return {};
}

void GtkWindowLoop::exit(int code) {
    exit_code_ = code;
    exit_requested_ = true;
    if (gtk_main_level() > 0) gtk_main_quit();
}

void GtkWindowLoop::forget_window(const std::string& label) {
    windows_.erase(label);
    // No window is left and nobody vetoes the exit request: end with 0.
    if (windows_.empty()) exit(0);
}

void GtkWindowLoop::close_all_windows() {
    if (windows_.empty()) {
        exit(0);
        return;
    }
    // Copy first: a close may destroy the window and edit the map.
    std::vector<GtkWindow*> open;
    for (auto& [label, window] : windows_) open.push_back(window);
    for (GtkWindow* window : open) gtk_window_close(window);
}

}  // namespace orvel::linux_shell

namespace orvel::linux_shell {

GtkWindow* GtkWindowLoop::find_window(const std::string& label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second;
}

Result<void> GtkWindowLoop::set_window_menu(const std::string& label, std::optional<shell::MenuView> menu) {
    GtkWindow* window = find_window(label);
    if (!window) return make_error("menu error", "window not found");
    set_menu_bar(window, menu, MenuHost{product_name_, product_version_, [this] { close_all_windows(); }});
    return {};
}

Result<void> GtkWindowLoop::popup_menu(const std::string& label, shell::MenuView menu,
                                       std::optional<shell::PhysicalPoint> at) {
    GtkWindow* window = find_window(label);
    if (!window) return make_error("menu error", "window not found");
    return show_context_menu(window, menu, at, MenuHost{product_name_, product_version_, [this] { close_all_windows(); }});
}

}  // namespace orvel::linux_shell
