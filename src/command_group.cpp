#include "command_group.h"

#include <string_view>

#include "fatal.h"

namespace orvel {

CommandGroup::CommandGroup(std::string name, std::source_location where) : name_(std::move(name)) {
    for (std::string_view reserved : kReservedGroupNames)
        if (name_ == reserved) die("command group name `" + name_ + "` is reserved", where);
}

Result<void> CommandGroup::initialise(App& app, const std::optional<std::string>& settings) {
    if (initialised_) return {};
    if (auto done = setup(app, settings); !done) return done;
    initialised_ = true;
    return {};
}

namespace {
// A group with no commands of its own yet.
class NamedGroup final : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
};
}  // namespace

CommandGroupList make_builtin_groups() {
    CommandGroupList groups;
    for (const char* name : {"path", "event", "window", "webview", "app", "resources", "image", "menu"})
        groups.emplace_back(new NamedGroup(name));  // a fatal name check reports this line
    return groups;
}

std::unique_ptr<CommandGroup> make_channel_group() { return std::unique_ptr<CommandGroup>(new NamedGroup(kChannelGroupName)); }

}  // namespace orvel
