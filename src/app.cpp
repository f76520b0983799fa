#include "app.h"

#include <cstdlib>
#include <cstdio>


namespace orvel {

App::App(AppContext context, AssemblySettings settings)
    : config(std::move(context.config)),
      assets(std::move(context.assets)),
      default_window_icon(std::move(context.default_window_icon)),
      product(std::move(context.product)),
      access(std::move(context.access)),
      bridge_key(std::move(settings.bridge_key)) {}

namespace {

std::optional<std::string> group_settings(const App& app, const std::string& name) {
    auto it = app.config.plugins.find(name);
    if (it == app.config.plugins.end()) return std::nullopt;
    return it->second;
}

Result<void> register_group(App& app, std::unique_ptr<CommandGroup> group) {
    if (auto done = group->initialise(app, group_settings(app, group->name())); !done)
        return make_error(ErrorKind::plugin_initialization, "`" + group->name() + "`: " + done.error().detail);
    app.groups.push_back(std::move(group));
    return {};
}

}  // namespace

Result<std::shared_ptr<App>> assemble(AppContext context, AssemblySettings settings, const shell::Platform& platform) {
    auto builtin_groups = std::move(settings.builtin_groups);
    auto channel_group = std::move(settings.channel_group);
    auto app = std::make_shared<App>(std::move(context), std::move(settings));

    // Only a private (fixed) runtime would point the loader at its own folder.
    // This client uses the system's runtime and leaves the environment alone.

    auto loop = platform.create_window_loop();
    if (!loop) return loop.error();
    app->windows = std::make_unique<shell::WindowHost>(*app, std::move(loop).value());
    app->decode_image = platform.decode_image;

    for (auto& group : builtin_groups())
        if (auto done = register_group(*app, std::move(group)); !done) return done.error();

    app->command_line = {};  // the client reads no arguments

    if (auto done = register_group(*app, channel_group()); !done) return done.error();

    // Second pass: one-time set-up is already done, but an error still stops assembly.
    for (auto& group : app->groups)
        if (auto done = group->initialise(*app, group_settings(*app, group->name())); !done)
            return make_error(ErrorKind::plugin_initialization, "`" + group->name() + "`: " + done.error().detail);
    return app;
}

void run(std::shared_ptr<App> app) {
    int code = app->windows->run();
    // Normal process clean-up flushes standard output before the exit.
    std::exit(code);
}

}  // namespace orvel
