#include "bridge/menu/menu_item.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvel::bridge {
namespace {

std::string rid_text(const MenuItem& item) { return item.rid ? std::to_string(item.rid) : "(closed)"; }

constexpr std::array<std::pair<std::string_view, MenuKind>, 6> kKinds{{
    {"menu", MenuKind::Menu}, {"submenu", MenuKind::Submenu}, {"item", MenuKind::Item},
    {"check", MenuKind::Check}, {"icon", MenuKind::Icon}, {"predefined", MenuKind::Predefined},
}};

using shell::PredefinedItem;
constexpr std::array<std::pair<std::string_view, PredefinedItem>, 17> kPredefined{{
    {"separator", PredefinedItem::Separator}, {"copy", PredefinedItem::Copy}, {"cut", PredefinedItem::Cut},
    {"paste", PredefinedItem::Paste}, {"select_all", PredefinedItem::SelectAll}, {"undo", PredefinedItem::Undo},
    {"redo", PredefinedItem::Redo}, {"minimize", PredefinedItem::Minimize}, {"maximize", PredefinedItem::Maximize},
    {"close_window", PredefinedItem::CloseWindow}, {"quit", PredefinedItem::Quit}, {"about", PredefinedItem::About},
    {"hide", PredefinedItem::Hide}, {"hide_others", PredefinedItem::HideOthers}, {"show_all", PredefinedItem::ShowAll},
    {"services", PredefinedItem::Services}, {"bring_all_to_front", PredefinedItem::BringAllToFront},
}};

}  // namespace

Error menu_error(std::string detail) { return make_error(ErrorKind::menu, std::move(detail)); }

MenuItem& MenuItem::root() {
    MenuItem* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

void MenuItem::released() {
    rid = 0;
    if (on_released) on_released(*this);
}

std::size_t MenuItem::depth() const {
    std::size_t d = 1;
    for (const MenuItem* p = parent_; p; p = p->parent_) ++d;
    return d;
}

std::size_t MenuItem::height() const {
    std::size_t h = 0;
    for (const auto& item : items_) h = std::max(h, item->height());
    return h + 1;
}

Result<void> MenuItem::insert(std::size_t position, const std::vector<std::shared_ptr<MenuItem>>& items) {
    if (!holds_items()) return menu_error("resource " + rid_text(*this) + " is not a menu or submenu");
    if (position > items_.size())
        return menu_error("position " + std::to_string(position) + " is out of range: the menu has " +
                          std::to_string(items_.size()) + " items");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = *items[i];
        if (item.kind == MenuKind::Menu)
            return menu_error("menu " + rid_text(item) + " cannot go into another menu; make it a submenu");
        for (const MenuItem* at = this; at; at = at->parent_)
            if (at == &item)
                return menu_error("menu " + rid_text(item) + " cannot go into itself or into one of its submenus");
        if (item.parent_) return menu_error("item " + rid_text(item) + " is already in a menu; remove it first");
        for (std::size_t j = 0; j < i; ++j)
            if (items[j].get() == &item) return menu_error("item " + rid_text(item) + " is named twice");
        if (depth() + item.height() > kMaxMenuDepth)
            return menu_error("menus nest at most " + std::to_string(kMaxMenuDepth) + " deep");
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), items.begin(), items.end());
    for (const auto& item : items) item->parent_ = this;
    return {};
}

Result<std::shared_ptr<MenuItem>> MenuItem::remove_at(std::size_t position) {
    if (!holds_items()) return menu_error("resource " + rid_text(*this) + " is not a menu or submenu");
    if (position >= items_.size())
        return menu_error("position " + std::to_string(position) + " is out of range: the menu has " +
                          std::to_string(items_.size()) + " items");
    auto item = items_[position];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
    item->parent_ = nullptr;
    return item;
}

Result<void> MenuItem::remove(const MenuItem& item) {
    if (!holds_items()) return menu_error("resource " + rid_text(*this) + " is not a menu or submenu");
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) return remove_at(i).ok() ? Result<void>{} : menu_error("remove failed");
    return menu_error("item " + rid_text(item) + " is not in menu " + rid_text(*this));
}

std::shared_ptr<MenuItem> MenuItem::find(std::string_view wanted) const {
    for (const auto& item : items_) {
        if (item->id == wanted) return item;
        if (auto inner = item->find(wanted)) return inner;
    }
    return nullptr;
}

std::string_view kind_name(MenuKind kind) {
    for (const auto& [name, k] : kKinds)
        if (k == kind) return name;
    return "item";
}

std::optional<MenuKind> kind_from_name(std::string_view name) {
    for (const auto& [n, k] : kKinds)
        if (n == name) return k;
    return std::nullopt;
}

std::string_view predefined_name(shell::PredefinedItem item) {
    for (const auto& [name, p] : kPredefined)
        if (p == item) return name;
    return "separator";
}

std::optional<shell::PredefinedItem> predefined_from_name(std::string_view name) {
    for (const auto& [n, p] : kPredefined)
        if (n == name) return p;
    return std::nullopt;
}

}  // namespace orvel::bridge
