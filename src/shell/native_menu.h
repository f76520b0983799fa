// A menu as the window shell shows it: a plain tree of entries, rebuilt
// natively whenever it changes (a GtkMenuBar or GtkMenu on Linux, an HMENU
// on Windows). Choosing an entry runs its `activate`; predefined entries do
// their platform's own action instead.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "icon/rgba_image.h"

namespace orvel::shell {

// Keys: "A".."Z", "0".."9", "F1".."F24", or one of the names in
// bridge/menu/accelerator.cpp ("Enter", "Escape", "Up", "Plus", ...).
struct Accelerator {
    bool ctrl = false, shift = false, alt = false, super = false;
    std::string key;
};

// Items with a native action. The last five exist only where an application
// menu does (macOS); shells leave them out.
enum class PredefinedItem {
    Separator, Copy, Cut, Paste, SelectAll, Undo, Redo, Minimize, Maximize, CloseWindow, Quit, About,
    Hide, HideOthers, ShowAll, Services, BringAllToFront,
};

struct MenuEntry {
    enum class Kind { Submenu, Normal, Check, Predefined };
    Kind kind = Kind::Normal;
    std::string text;  // for a predefined item, empty means the platform's own label
    bool enabled = true;
    bool checked = false;  // Check only
    std::optional<Accelerator> accelerator;
    std::shared_ptr<const RgbaImage> icon;
    PredefinedItem predefined = PredefinedItem::Separator;
    std::vector<MenuEntry> children;  // Submenu only
    std::function<void()> activate;   // Normal and Check; shells call it once the menu has closed
};

// The top level of a menu: the bar's entries, or a context menu's.
struct MenuView {
    std::vector<MenuEntry> entries;
};

// What predefined items act on, besides the window they are shown in.
struct MenuHost {
    std::string about_title;    // the About item's text when the entry gives none
    std::string product_name;   // the About dialog's
    std::string product_version;
    std::function<void()> quit;  // closes every window
};

}  // namespace orvel::shell
