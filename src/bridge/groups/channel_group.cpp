// plugin:__orvel_channel__|fetch: hands a page the data a native command
// queued on a channel. No command of this client queues any, so there is
// never anything to fetch; the call is exempt from the access check.
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"

namespace orvel::bridge {

std::unique_ptr<CommandGroup> make_channel_fetch_group() {
    return std::make_unique<TableGroup>(
        kChannelGroupName, std::map<std::string, Command, std::less<>>{
                               {"fetch", [](const Json& args, CallContext&) {
                                    auto id = arg_integer(args, "id");
                                    if (!id) return CommandReply::failure("fetch needs an integer channel `id`");
                                    return CommandReply::failure("channel " + std::to_string(*id) + " has no data");
                                }}});
}

}  // namespace orvel::bridge
