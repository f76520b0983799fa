// plugin:app: the product's identity, and app-level listeners.
#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "build_settings.h"

namespace orvel::bridge {

std::unique_ptr<CommandGroup> make_app_group() {
    // App-level listeners (back button and the like) exist on mobile systems
    // only; the client records them so that removing one answers truthfully.
    auto listeners = std::make_shared<std::vector<std::pair<std::string, std::int64_t>>>();
    auto listener_args = [](const Json& args) -> std::optional<std::pair<std::string, std::int64_t>> {
        auto event = arg_string(args, "event");
        auto handler = arg_integer(args, "handler");
        if (!event || !handler) return std::nullopt;
        return std::pair{*event, *handler};
    };
    return std::make_unique<TableGroup>(
        "app",
        std::map<std::string, Command, std::less<>>{
            {"name", [](const Json&, CallContext& c) { return CommandReply::value(c.app.product.name); }},
            {"version", [](const Json&, CallContext& c) { return CommandReply::value(c.app.product.version.to_string()); }},
            {"identifier", [](const Json&, CallContext& c) { return CommandReply::value(c.app.config.identity.identifier); }},
            {"shell_version", [](const Json&, CallContext&) { return CommandReply::value(std::string(build::kVersion)); }},
            // The running client cannot tell how it was installed.
            {"bundle_type", [](const Json&, CallContext&) { return CommandReply::value(nullptr); }},
            {"supports_multiple_windows", [](const Json&, CallContext&) { return CommandReply::value(true); }},
            {"register_listener",
             [listeners, listener_args](const Json& args, CallContext&) {
                 auto l = listener_args(args);
                 if (!l) return CommandReply::failure("register_listener needs a string `event` and an integer `handler`");
                 listeners->push_back(*l);
                 return CommandReply::value(nullptr);
             }},
            {"remove_listener",
             [listeners, listener_args](const Json& args, CallContext&) {
                 auto l = listener_args(args);
                 if (!l) return CommandReply::failure("remove_listener needs a string `event` and an integer `handler`");
                 if (std::erase(*listeners, *l) == 0) return CommandReply::failure("no such listener");
                 return CommandReply::value(nullptr);
             }},
        });
}

}  // namespace orvel::bridge
