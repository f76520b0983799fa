#include "command_group.h"

#include <string_view>

#include "fatal.h"

namespace orvel {

CommandGroup::CommandGroup(std::string name, SourcePosition where) : name_(std::move(name)) {
    for (std::string_view reserved : kReservedGroupNames)
        if (name_ == reserved) die("command group name `" + name_ + "` is reserved", where);
}

Result<void> CommandGroup::initialise(App& app, const std::optional<std::string>& settings) {
    if (initialised_) return {};
    if (auto done = setup(app, settings); !done) return done;
    initialised_ = true;
    return {};
}

CommandReply CommandGroup::call(std::string_view, const Json&, CallContext&) { return CommandReply::unknown(); }

}  // namespace orvel
