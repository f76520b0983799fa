// A group whose commands are a table from name to function.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "command_group.h"

namespace orvel::bridge {

using Command = std::function<CommandReply(const Json& args, CallContext& context)>;

class TableGroup : public CommandGroup {
public:
    TableGroup(std::string name, std::map<std::string, Command, std::less<>> commands)
        : CommandGroup(std::move(name)), commands_(std::move(commands)) {}

    CommandReply call(std::string_view command, const Json& args, CallContext& context) override {
        auto it = commands_.find(command);
        return it == commands_.end() ? CommandReply::unknown() : it->second(args, context);
    }

private:
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace orvel::bridge
