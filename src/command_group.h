// A named group of native commands that pages reach as
// "plugin:" + group name + "|" + command name.
#pragma once

#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "result.h"

namespace orvel {

class App;

// Names no command group may take: the core namespace and the shell's own name.
inline constexpr const char* kReservedGroupNames[] = {"core", "orvel"};

class CommandGroup {
public:
    // A reserved name is a fatal error, reported at the caller's position.
    explicit CommandGroup(std::string name, std::source_location where = std::source_location::current());
    virtual ~CommandGroup() = default;
    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    const std::string& name() const { return name_; }

    // Runs the group's one-time set-up on the first call only; later calls
    // succeed without repeating it. `settings` is the group's entry of the
    // per-group settings map, if it has one.
    Result<void> initialise(App& app, const std::optional<std::string>& settings);

protected:
    virtual Result<void> setup(App&, const std::optional<std::string>&) { return {}; }

private:
    std::string name_;
    bool initialised_ = false;
};

using CommandGroupList = std::vector<std::unique_ptr<CommandGroup>>;

// The built-in groups in registration order: path, event, window, webview,
// app, resources, image, menu.
CommandGroupList make_builtin_groups();

// The bridge's own group, through which a page fetches channel data.
inline constexpr const char* kChannelGroupName = "__orvel_channel__";
std::unique_ptr<CommandGroup> make_channel_group();

}  // namespace orvel
