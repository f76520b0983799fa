// plugin:resources: closing native resources a page holds by id. No command
// of this client hands out resources, so every id is unknown.
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"

namespace orvel::bridge {

std::unique_ptr<CommandGroup> make_resources_group() {
    return std::make_unique<TableGroup>(
        "resources", std::map<std::string, Command, std::less<>>{
                         {"close", [](const Json& args, CallContext&) {
                              auto rid = arg_integer(args, "rid");
                              if (!rid) return CommandReply::failure("close needs an integer `rid`");
                              return CommandReply::failure("resource " + std::to_string(*rid) + " not found");
                          }}});
}

}  // namespace orvel::bridge
