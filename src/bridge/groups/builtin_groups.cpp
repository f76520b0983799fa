// The built-in command groups, in registration order, and the bridge's
// channel group.
#include "bridge/groups/builtin_groups.h"

namespace orvel {

CommandGroupList make_builtin_groups() {
    CommandGroupList groups;
    groups.push_back(bridge::make_path_group());
    groups.push_back(bridge::make_event_group());
    groups.push_back(bridge::make_window_group());
    groups.push_back(bridge::make_webview_group());
    groups.push_back(bridge::make_app_group());
    groups.push_back(bridge::make_resources_group());
    groups.push_back(bridge::make_image_group());
    groups.push_back(bridge::make_menu_group());
    return groups;
}

std::unique_ptr<CommandGroup> make_channel_group() { return bridge::make_channel_fetch_group(); }

}  // namespace orvel
