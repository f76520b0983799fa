// Which menu is the menu bar of which window, and the native menus built
// from menu trees. A bar is rebuilt whenever something in its tree changes,
// and goes when its page lets go of the menu (closes its id, or the
// document goes). Choosing an item emits the `menu` event, with the item's
// id, to the current document of the web view that made the item.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "bridge/menu/menu_item.h"
#include "result.h"
#include "shell/native_menu.h"

namespace orvel {
class App;
}

namespace orvel::bridge {

inline constexpr const char* kMenuEvent = "menu";

class WindowMenus {
public:
    Result<void> set(App& app, const std::string& window_label, std::shared_ptr<MenuItem> menu);
    // Something in `item`'s tree changed: rebuild the bar it is part of.
    void refresh(App& app, MenuItem& item);
    // The page let go of `menu`: a bar it made goes.
    void forget(App& app, const MenuItem& menu);

private:
    std::map<std::string, std::shared_ptr<MenuItem>> bars_;
};

// The native form of `menu`'s items. Entries hold the items weakly: a menu
// still on screen after its page let go of it does nothing when chosen.
shell::MenuView menu_view(App& app, const MenuItem& menu);

// What choosing `item` does: a check item flips, then the event goes out.
void activate_menu_item(App& app, MenuItem& item);

}  // namespace orvel::bridge
