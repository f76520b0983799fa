// The process entry's work: draw the bridge key, build the context on the
// start-up thread, take it over, assemble and run. Every failure ends the
// process with status 101.
#pragma once

#include <cstddef>
#include <functional>

#include "app.h"
#include "app_context.h"
#include "shell/platform.h"

namespace orvel {

inline constexpr std::size_t kStartupStackSize = 8 * 1024 * 1024;
inline constexpr const char* kStartupThreadName = "context-builder";

struct StartupOptions {
    // The start-up job; tests replace it to make it fail.
    std::function<Result<AppContext>(EmbeddedAssets, const IconLoader&)> build_context = build_app_context;
    // Group factories for assembly; tests replace them.
    std::function<CommandGroupList()> builtin_groups = make_builtin_groups;
    std::function<std::unique_ptr<CommandGroup>()> channel_group = make_channel_group;
};

[[noreturn]] void run_client(const shell::Platform& platform, StartupOptions options = {});

}  // namespace orvel
