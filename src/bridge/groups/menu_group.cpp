// plugin:menu: menu trees pages build from resources of the calling web
// view, shown as a window's menu bar or as a context menu. The tree rules
// are MenuItem's; native menus are the window shell's.
#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "bridge/groups/resource_args.h"
#include "bridge/menu/accelerator.h"
#include "bridge/menu/menu_item.h"
#include "bridge/menu/window_menus.h"
#include "bridge/page.h"

namespace orvel::bridge {
namespace {

using Items = std::vector<std::shared_ptr<MenuItem>>;

// A failure on the way to an answer.
struct Failed {
    std::string text;
};
template <class T>
using Got = std::variant<T, Failed>;

template <class T>
bool failed(const Got<T>& got) {
    return got.index() == 1;
}
template <class T>
CommandReply failure_of(const Got<T>& got) {
    return CommandReply::failure(std::get<1>(got).text);
}

Got<std::shared_ptr<MenuItem>> item_of(CallContext& c, const Json& args, std::string_view name = "rid") {
    auto rid = arg_integer(args, name);
    if (!rid) return Failed{"needs an integer `" + std::string(name) + "`"};
    if (auto item = c.app.resources.find<MenuItem>(c.page, *rid)) return item;
    if (c.app.resources.find_any(c.page, *rid)) return Failed{"resource " + std::to_string(*rid) + " is not a menu item"};
    return Failed{resource_not_found_text(*rid)};
}

Got<Items> items_of(CallContext& c, const Json& args) {
    const Json* list = arg(args, "items");
    if (!list || !list->is_array()) return Failed{"needs `items`, a list of resource ids"};
    Items items;
    for (const Json& rid : *list) {
        auto item = item_of(c, Json{{"rid", rid}});
        if (failed(item)) return std::get<1>(item);
        items.push_back(std::get<0>(item));
    }
    return items;
}

std::optional<std::string> checked_text(const Json& args, std::string_view name, std::size_t limit, std::string& why) {
    const Json* v = arg(args, name);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string() || v->get<std::string>().size() > limit) {
        why = "`" + std::string(name) + "` must be a string of at most " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    return v->get<std::string>();
}

Json item_json(const MenuItem& item) {
    Json out{{"rid", item.rid ? Json(item.rid) : Json(nullptr)},
             {"kind", kind_name(item.kind)},
             {"id", item.id},
             {"text", item.text},
             {"enabled", item.enabled},
             {"accelerator", item.accelerator ? Json(accelerator_text(*item.accelerator)) : Json(nullptr)}};
    if (item.kind == MenuKind::Check) out["checked"] = item.checked;
    if (item.kind == MenuKind::Predefined) out["item"] = predefined_name(item.predefined);
    if (item.holds_items()) out["count"] = item.items().size();
    return out;
}

// Registers a made item with the page; its id is its rid unless given.
CommandReply register_item(CallContext& c, const std::shared_ptr<MenuItem>& item) {
    auto rid = c.app.resources.add(c.page, item);
    if (!rid) return CommandReply::failure(too_many_resources_text());
    item->rid = *rid;
    if (item->id.empty()) item->id = std::to_string(*rid);
    App* app = &c.app;
    item->on_released = [app](MenuItem& gone) { app->window_menus.forget(*app, gone); };
    return CommandReply::value(Json{{"rid", *rid}, {"id", item->id}});
}

// Fills an item's fields from `new`'s arguments; empty text on success.
std::string fill(CallContext& c, MenuItem& item, const Json& args) {
    std::string why;
    if (auto id = checked_text(args, "id", kMaxMenuIdLength, why)) {
        if (id->empty()) return "`id` must not be empty";
        item.id = *id;
    }
    if (!why.empty()) return why;
    if (auto text = checked_text(args, "text", kMaxMenuTextLength, why)) item.text = *text;
    if (!why.empty()) return why;
    if (const Json* enabled = arg(args, "enabled"); enabled && !enabled->is_null()) {
        if (!enabled->is_boolean()) return "`enabled` must be a boolean";
        item.enabled = enabled->get<bool>();
    }
    if (const Json* checked = arg(args, "checked"); checked && !checked->is_null()) {
        if (item.kind != MenuKind::Check) return "only a check item takes `checked`";
        if (!checked->is_boolean()) return "`checked` must be a boolean";
        item.checked = checked->get<bool>();
    }
    if (auto accelerator = checked_text(args, "accelerator", 64, why)) {
        auto parsed = parse_accelerator(*accelerator);
        if (!parsed) return parsed.error().detail;
        item.accelerator = parsed.value();
    }
    if (!why.empty()) return why;
    if (const Json* icon = arg(args, "icon"); icon && !icon->is_null()) {
        if (item.kind != MenuKind::Icon) return "only an icon item takes `icon`";
        auto rid = arg_integer(args, "icon");
        if (!rid) return "`icon` must be an image's resource id";
        auto image = c.app.resources.find<ImageResource>(c.page, *rid);
        if (!image) return image_not_found_text(c, *rid);
        item.icon = image->image;
    }
    if (item.kind == MenuKind::Predefined) {
        auto name = arg_string(args, "item");
        auto predefined = name ? predefined_from_name(*name) : std::nullopt;
        if (!predefined) return "a predefined item needs `item`: separator, copy, cut, paste, select_all, undo, redo, "
                                "minimize, maximize, close_window, quit, about, hide, hide_others, show_all, services "
                                "or bring_all_to_front";
        item.predefined = *predefined;
    }
    return {};
}

CommandReply new_item(const Json& args, CallContext& c) {
    auto kind_text = arg_string(args, "kind");
    auto kind = kind_text ? kind_from_name(*kind_text) : std::nullopt;
    if (!kind) return CommandReply::failure("new needs `kind`: menu, submenu, item, check, icon or predefined");
    auto item = std::make_shared<MenuItem>(*kind, c.page);
    if (auto why = fill(c, *item, args); !why.empty()) return CommandReply::failure(why);
    if (item->holds_items() && arg(args, "items")) {
        auto items = items_of(c, args);
        if (failed(items)) return failure_of(items);
        if (auto put = item->insert(0, std::get<0>(items)); !put) return CommandReply::failure(put.error().detail);
    }
    auto reply = register_item(c, item);
    if (reply.is_failure()) {
        // Nothing the page named may stay inside an item it cannot reach.
        while (!item->items().empty()) (void)item->remove_at(0);
    }
    return reply;
}

CommandReply create_default(const Json&, CallContext& c) {
    // The usual menu bar of a Linux or Windows application.
    auto menu = std::make_shared<MenuItem>(MenuKind::Menu, c.page);
    auto submenu = [&](std::string text, std::vector<shell::PredefinedItem> entries) {
        auto sub = std::make_shared<MenuItem>(MenuKind::Submenu, c.page);
        sub->text = std::move(text);
        Items items;
        for (auto p : entries) {
            auto item = std::make_shared<MenuItem>(MenuKind::Predefined, c.page);
            item->predefined = p;
            items.push_back(item);
        }
        (void)sub->insert(0, items);
        return sub;
    };
    using P = shell::PredefinedItem;
    Items top{submenu("File", {P::CloseWindow, P::Separator, P::Quit}),
              submenu("Edit", {P::Undo, P::Redo, P::Separator, P::Cut, P::Copy, P::Paste, P::Separator, P::SelectAll}),
              submenu("Window", {P::Minimize, P::Maximize}),
              submenu("Help", {P::About})};
    (void)menu->insert(0, top);
    // Every node gets an id of its own, so that `items` and `get` reach them.
    std::vector<std::shared_ptr<MenuItem>> all{menu};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& child : all[i]->items()) all.push_back(child);
    if (c.app.resources.count(c.page) + all.size() > ResourceTable::kMaxPerPage)
        return CommandReply::failure(too_many_resources_text());
    for (std::size_t i = all.size(); i-- > 1;) (void)register_item(c, all[i]);
    return register_item(c, menu);
}

// A command on one item: reads `rid`, then runs f(item).
template <class F>
Command on_item(F f) {
    return [f](const Json& args, CallContext& c) -> CommandReply {
        auto item = item_of(c, args);
        if (failed(item)) return failure_of(item);
        return f(*std::get<0>(item), args, c);
    };
}

CommandReply changed(CallContext& c, MenuItem& item) {
    c.app.window_menus.refresh(c.app, item);
    return CommandReply::value(nullptr);
}

CommandReply put_items(CallContext& c, MenuItem& menu, const Json& args, std::optional<std::size_t> position) {
    auto items = items_of(c, args);
    if (failed(items)) return failure_of(items);
    std::size_t at = position.value_or(menu.items().size());
    if (auto put = menu.insert(at, std::get<0>(items)); !put) return CommandReply::failure(put.error().detail);
    return changed(c, menu);
}

std::optional<std::size_t> position_of(const Json& args) {
    auto position = arg_integer(args, "position");
    if (!position || *position < 0) return std::nullopt;
    return static_cast<std::size_t>(*position);
}

// The macOS-only commands: no such menus here, so they check the id and do nothing.
Command nothing_here() {
    return on_item([](MenuItem&, const Json&, CallContext&) { return CommandReply::value(nullptr); });
}

bool has_text(const MenuItem& item) { return item.kind != MenuKind::Menu; }

}  // namespace

std::unique_ptr<CommandGroup> make_menu_group() {
    std::map<std::string, Command, std::less<>> commands{
        {"new", new_item},
        {"create_default", create_default},
        {"append", on_item([](MenuItem& menu, const Json& args, CallContext& c) {
             return put_items(c, menu, args, std::nullopt);
         })},
        {"prepend", on_item([](MenuItem& menu, const Json& args, CallContext& c) { return put_items(c, menu, args, 0); })},
        {"insert", on_item([](MenuItem& menu, const Json& args, CallContext& c) {
             auto position = position_of(args);
             if (!position) return CommandReply::failure("insert needs a non-negative integer `position`");
             return put_items(c, menu, args, position);
         })},
        {"remove", on_item([](MenuItem& menu, const Json& args, CallContext& c) {
             auto item = item_of(c, args, "item");
             if (failed(item)) return failure_of(item);
             if (auto gone = menu.remove(*std::get<0>(item)); !gone) return CommandReply::failure(gone.error().detail);
             return changed(c, menu);
         })},
        {"remove_at", on_item([](MenuItem& menu, const Json& args, CallContext& c) {
             auto position = position_of(args);
             if (!position) return CommandReply::failure("remove_at needs a non-negative integer `position`");
             auto gone = menu.remove_at(*position);
             if (!gone) return CommandReply::failure(gone.error().detail);
             Json answer = item_json(*gone.value());
             (void)changed(c, menu);
             return CommandReply::value(answer);
         })},
        {"items", on_item([](MenuItem& menu, const Json&, CallContext&) {
             if (!menu.holds_items()) return CommandReply::failure("resource " + std::to_string(menu.rid) + " is not a menu or submenu");
             Json list = Json::array();
             for (const auto& item : menu.items()) list.push_back(item_json(*item));
             return CommandReply::value(list);
         })},
        {"get", on_item([](MenuItem& menu, const Json& args, CallContext&) {
             auto id = arg_string(args, "id");
             if (!id) return CommandReply::failure("get needs a string `id`");
             if (!menu.holds_items()) return CommandReply::failure("resource " + std::to_string(menu.rid) + " is not a menu or submenu");
             auto found = menu.find(*id);
             return CommandReply::value(found ? item_json(*found) : Json(nullptr));
         })},
        {"popup", on_item([](MenuItem& menu, const Json& args, CallContext& c) {
             if (!menu.holds_items()) return CommandReply::failure("resource " + std::to_string(menu.rid) + " is not a menu or submenu");
             if (const Json* label = arg(args, "label"); label && !label->is_null() &&
                                                          (!label->is_string() || label->get<std::string>() != c.page.window().label()))
                 return CommandReply::failure("window not found");
             std::optional<shell::PhysicalPoint> at;
             if (const Json* where = arg(args, "at"); where && !where->is_null()) {
                 auto x = arg_integer(*where, "x"), y = arg_integer(*where, "y");
                 if (!x || !y || *x < INT32_MIN || *x > INT32_MAX || *y < INT32_MIN || *y > INT32_MAX)
                     return CommandReply::failure("`at` must be {x, y} in whole physical pixels");
                 at = shell::PhysicalPoint{static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)};
             }
             if (auto shown = c.app.windows->popup_menu(c.page.window().label(), menu_view(c.app, menu), at); !shown)
                 return CommandReply::failure(shown.error().detail);
             return CommandReply::value(nullptr);
         })},
        {"set_as_window_menu", on_item([](MenuItem& menu, const Json& args, CallContext& c) {
             if (menu.kind != MenuKind::Menu) return CommandReply::failure("only a menu (kind `menu`) can be a window menu");
             if (const Json* label = arg(args, "label"); label && !label->is_null() &&
                                                          (!label->is_string() || label->get<std::string>() != c.page.window().label()))
                 return CommandReply::failure("window not found");
             auto shared = c.app.resources.find<MenuItem>(c.page, menu.rid);
             if (auto set = c.app.window_menus.set(c.app, c.page.window().label(), shared); !set)
                 return CommandReply::failure(set.error().detail);
             return CommandReply::value(nullptr);
         })},
        {"set_as_app_menu", nothing_here()},
        {"set_as_help_menu_for_nsapp", nothing_here()},
        {"set_as_windows_menu_for_nsapp", nothing_here()},
        {"text", on_item([](MenuItem& item, const Json&, CallContext&) {
             if (!has_text(item)) return CommandReply::failure("a menu has no text");
             return CommandReply::value(item.text);
         })},
        {"set_text", on_item([](MenuItem& item, const Json& args, CallContext& c) {
             if (!has_text(item)) return CommandReply::failure("a menu has no text");
             std::string why;
             auto text = checked_text(args, "text", kMaxMenuTextLength, why);
             if (!text) return CommandReply::failure(why.empty() ? "set_text needs a string `text`" : why);
             item.text = *text;
             return changed(c, item);
         })},
        {"is_enabled", on_item([](MenuItem& item, const Json&, CallContext&) { return CommandReply::value(item.enabled); })},
        {"set_enabled", on_item([](MenuItem& item, const Json& args, CallContext& c) {
             const Json* enabled = arg(args, "enabled");
             if (!enabled || !enabled->is_boolean()) return CommandReply::failure("set_enabled needs a boolean `enabled`");
             item.enabled = enabled->get<bool>();
             return changed(c, item);
         })},
        {"is_checked", on_item([](MenuItem& item, const Json&, CallContext&) {
             if (item.kind != MenuKind::Check) return CommandReply::failure("only a check item is checked");
             return CommandReply::value(item.checked);
         })},
        {"set_checked", on_item([](MenuItem& item, const Json& args, CallContext& c) {
             if (item.kind != MenuKind::Check) return CommandReply::failure("only a check item is checked");
             const Json* checked = arg(args, "checked");
             if (!checked || !checked->is_boolean()) return CommandReply::failure("set_checked needs a boolean `checked`");
             item.checked = checked->get<bool>();
             return changed(c, item);
         })},
        {"set_accelerator", on_item([](MenuItem& item, const Json& args, CallContext& c) {
             if (item.kind != MenuKind::Item && item.kind != MenuKind::Check && item.kind != MenuKind::Icon)
                 return CommandReply::failure("only a normal, check or icon item takes an accelerator");
             const Json* text = arg(args, "accelerator");
             if (!text || text->is_null()) {
                 item.accelerator.reset();
                 return changed(c, item);
             }
             if (!text->is_string()) return CommandReply::failure("`accelerator` must be a string or null");
             auto parsed = parse_accelerator(text->get<std::string>());
             if (!parsed) return CommandReply::failure(parsed.error().detail);
             item.accelerator = parsed.value();
             return changed(c, item);
         })},
        {"set_icon", on_item([](MenuItem& item, const Json& args, CallContext& c) {
             if (item.kind != MenuKind::Icon) return CommandReply::failure("only an icon item takes `icon`");
             const Json* icon = arg(args, "icon");
             if (!icon || icon->is_null()) {
                 item.icon.reset();
                 return changed(c, item);
             }
             auto rid = arg_integer(args, "icon");
             if (!rid) return CommandReply::failure("`icon` must be an image's resource id or null");
             auto image = c.app.resources.find<ImageResource>(c.page, *rid);
             if (!image) return CommandReply::failure(image_not_found_text(c, *rid));
             item.icon = image->image;
             return changed(c, item);
         })},
    };
    return std::make_unique<TableGroup>("menu", std::move(commands));
}

}  // namespace orvel::bridge
