// The application's central record and its assembly. The record owns every
// part of the context for the rest of the run and is shared by reference
// count between the application, its windows and the page bridge.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app_context.h"
#include "bridge/drop_log.h"
#include "bridge/event_hub.h"
#include "bridge/menu/window_menus.h"
#include "bridge/resources/resource_table.h"
#include "command_group.h"
#include "shell/image_decoder.h"
#include "shell/platform.h"
#include "shell/window_events.h"
#include "shell/window_host.h"

namespace orvel {

// A value that is only reached under its own lock.
template <class T>
class Guarded {
public:
    explicit Guarded(T value) : value_(std::move(value)) {}
    template <class F>
    decltype(auto) with(F&& f) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

// The default assembly settings: the client adds no commands, menu, tray,
// schemes or listeners of its own. Tests replace the group factories.
struct AssemblySettings {
    std::string bridge_key;
    std::function<CommandGroupList()> builtin_groups = make_builtin_groups;
    std::function<std::unique_ptr<CommandGroup>()> channel_group = make_channel_group;
};

class App {
public:
    App(AppContext context, AssemblySettings settings);

    AppConfig config;
    std::unique_ptr<AssetStore> assets;
    std::optional<RgbaImage> default_window_icon;
    ProductInfo product;
    Guarded<ResolvedAccess> access;
    std::string bridge_key;

    CommandGroupList groups;                 // in registration order
    bridge::EventHub events;                 // page event subscriptions, UI thread only
    bridge::DropLog drop_log;                // lines about dropped page messages, rate-limited
    bridge::ResourceTable resources;         // images and menus pages made, UI thread only
    bridge::WindowMenus window_menus;        // which menu is which window's bar
    shell::ImageDecoder decode_image;        // the platform's PNG and ICO decoder
    std::unique_ptr<shell::WindowHost> windows;  // every window's life, and the loop
    shell::WindowEventHub window_events;     // file drops and other window events, for the bridge
    std::vector<std::string> command_line;   // recorded bookkeeping; never read
};

// Assembles the application on the main thread. Any step that fails drops
// what was assembled so far and returns the error.
Result<std::shared_ptr<App>> assemble(AppContext context, AssemblySettings settings, const shell::Platform& platform);

// Runs the window loop on the calling thread and exits the process with the
// loop's code. Never returns.
[[noreturn]] void run(std::shared_ptr<App> app);

}  // namespace orvel
