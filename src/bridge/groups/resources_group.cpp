// plugin:resources: closing native objects (images, menus, menu items) the
// calling web view holds by id.
#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "bridge/resources/resource_table.h"

namespace orvel::bridge {

std::unique_ptr<CommandGroup> make_resources_group() {
    return std::make_unique<TableGroup>(
        "resources", std::map<std::string, Command, std::less<>>{
                         {"close", [](const Json& args, CallContext& c) {
                              // The id is checked before the table is touched, so a missing or
                              // unusable `rid` fails without closing anything.
                              auto rid = arg_integer(args, "rid");
                              if (!rid) return CommandReply::failure("close needs an integer `rid`");
                              // The calling page is passed along with the id, so the table can
                              // tell whose resource is meant. A false result becomes the shared
                              // not-found text; success replies null.
                              if (!c.app.resources.close(c.page, *rid))
                                  return CommandReply::failure(resource_not_found_text(*rid));
                              return CommandReply::value(nullptr);
                          }}});
}

}  // namespace orvel::bridge
