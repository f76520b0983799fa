// The menu tree pages build: menus (what becomes a menu bar or a context
// menu), submenus, normal, check and icon items, and predefined items.
// Every node is a resource of the page that made it and sits in at most one
// menu. The tree rules live here: positions, kinds, and no menu inside
// itself or inside one of its own submenus.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/resources/resource_table.h"
#include "result.h"
#include "shell/native_menu.h"

namespace orvel::bridge {

enum class MenuKind { Menu, Submenu, Item, Check, Icon, Predefined };

// Menus nest at most this deep, so every walk over a tree stays short.
inline constexpr std::size_t kMaxMenuDepth = 16;
inline constexpr std::size_t kMaxMenuIdLength = 256;
inline constexpr std::size_t kMaxMenuTextLength = 1024;

class MenuItem final : public Resource {
public:
    MenuItem(MenuKind made_as, const Page& made_by) : kind(made_as), owner(&made_by) {}

    const MenuKind kind;
    const Page* const owner;  // the web view whose current document made it
    ResourceId rid = 0;       // 0 once the page closed the id
    std::string id;
    std::string text;
    bool enabled = true;
    bool checked = false;  // Check only
    std::optional<shell::Accelerator> accelerator;
    std::shared_ptr<const RgbaImage> icon;  // Icon only
    shell::PredefinedItem predefined = shell::PredefinedItem::Separator;
    std::function<void(MenuItem&)> on_released;

    bool holds_items() const { return kind == MenuKind::Menu || kind == MenuKind::Submenu; }
    const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
    MenuItem* parent() const { return parent_; }
    // The menu at the top of this item's tree (itself when it is in none).
    MenuItem& root();

    void released() override;

    // Puts `items` at `position` (0 to the number of items), all or none.
    Result<void> insert(std::size_t position, const std::vector<std::shared_ptr<MenuItem>>& items);
    // Takes out the item at `position` and answers it.
    Result<std::shared_ptr<MenuItem>> remove_at(std::size_t position);
    // Takes `item` out of this menu.
    Result<void> remove(const MenuItem& item);
    // The first item with this id in this menu's tree, depth first.
    std::shared_ptr<MenuItem> find(std::string_view id) const;

private:
    std::size_t depth() const;   // 1 for a menu in no other
    std::size_t height() const;  // 1 for an item holding none

    MenuItem* parent_ = nullptr;
    std::vector<std::shared_ptr<MenuItem>> items_;
};

Error menu_error(std::string detail);

// The page's words for kinds and predefined items, both ways.
std::string_view kind_name(MenuKind kind);
std::optional<MenuKind> kind_from_name(std::string_view name);
std::string_view predefined_name(shell::PredefinedItem item);
std::optional<shell::PredefinedItem> predefined_from_name(std::string_view name);

}  // namespace orvel::bridge
