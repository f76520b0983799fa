#include "bridge/menu/window_menus.h"

#include <vector>

#include "app.h"

namespace orvel::bridge {
namespace {

shell::MenuEntry entry_of(App& app, const std::shared_ptr<MenuItem>& item) {
    shell::MenuEntry entry;
    entry.text = item->text;
    entry.enabled = item->enabled;
    entry.accelerator = item->accelerator;
    switch (item->kind) {
        case MenuKind::Menu:  // never inside another menu
        case MenuKind::Submenu:
            entry.kind = shell::MenuEntry::Kind::Submenu;
            for (const auto& child : item->items()) entry.children.push_back(entry_of(app, child));
            return entry;
        case MenuKind::Check:
            entry.kind = shell::MenuEntry::Kind::Check;
            entry.checked = item->checked;
            break;
        case MenuKind::Icon:
            entry.icon = item->icon;
            entry.kind = shell::MenuEntry::Kind::Normal;
            break;
        case MenuKind::Item:
            entry.kind = shell::MenuEntry::Kind::Normal;
            break;
        case MenuKind::Predefined:
            entry.kind = shell::MenuEntry::Kind::Predefined;
            entry.predefined = item->predefined;
            return entry;
    }
    entry.activate = [&app, weak = std::weak_ptr<MenuItem>(item)] {
        if (auto alive = weak.lock()) activate_menu_item(app, *alive);
    };
    return entry;
}

}  // namespace

shell::MenuView menu_view(App& app, const MenuItem& menu) {
    shell::MenuView view;
    for (const auto& item : menu.items()) view.entries.push_back(entry_of(app, item));
    return view;
}

void activate_menu_item(App& app, MenuItem& item) {
    if (item.kind == MenuKind::Check) {
        item.checked = !item.checked;
        app.window_menus.refresh(app, item);
    }
    app.events.emit_to_page(*item.owner, kMenuEvent, item.id);
}

Result<void> WindowMenus::set(App& app, const std::string& window_label, std::shared_ptr<MenuItem> menu) {
    if (auto shown = app.windows->set_window_menu(window_label, menu_view(app, *menu)); !shown) return shown;
    bars_[window_label] = std::move(menu);
    return {};
}

void WindowMenus::refresh(App& app, MenuItem& item) {
    MenuItem& root = item.root();
    for (const auto& [label, bar] : bars_)
        if (bar.get() == &root) (void)app.windows->set_window_menu(label, menu_view(app, root));
}

void WindowMenus::forget(App& app, const MenuItem& menu) {
    std::vector<std::string> gone;
    for (const auto& [label, bar] : bars_)
        if (bar.get() == &menu) gone.push_back(label);
    for (const auto& label : gone) {
        bars_.erase(label);
        (void)app.windows->set_window_menu(label, std::nullopt);
    }
}

}  // namespace orvel::bridge
