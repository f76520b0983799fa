// plugin:webview: the calling page's web view. Developer tools are off in
// this client, so their toggle does nothing.
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_table.h"
#include "bridge/groups/json_shapes.h"
#include "bridge/page.h"

namespace orvel::bridge {

// Each handler reads the page from the call context when it runs, so nothing about a page is
// stored in the group and one group can answer for different pages.
std::unique_ptr<CommandGroup> make_webview_group() {
    return std::make_unique<TableGroup>(
        "webview",
        std::map<std::string, Command, std::less<>>{
            {"get_all_webviews",
             [](const Json&, CallContext& c) {
                 // The outer braces are the array's element list and the inner pairs form one
                 // object, so the reply is a one-element array holding this page's view and its
                 // window label.
                 return CommandReply::value(
                     Json::array({{{"label", c.page.webview_label()}, {"windowLabel", c.page.window().label()}}}));
             }},
            {"webview_position", [](const Json&, CallContext& c) { return CommandReply::value(point_json(c.page.webview_position())); }},
            {"webview_size", [](const Json&, CallContext& c) { return CommandReply::value(size_json(c.page.webview_size())); }},
            {"internal_toggle_devtools", [](const Json&, CallContext&) { return CommandReply::value(nullptr); }},
        });
}

}  // namespace orvel::bridge
