// plugin:window: queries about the calling page's window, answered by the
// window shell, and the maximise toggle of the drag-region script.
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"
#include "bridge/groups/json_shapes.h"
#include "bridge/page.h"

namespace orvel::bridge {

namespace {

using shell::MonitorInfo;
using shell::WindowQueries;

// Turns a monitor into the reply object, or null when there is none, so the commands that look up
// a single monitor need no check of their own. The list command passes plain monitors, which
// convert to a filled optional.
Json monitor_json(const std::optional<MonitorInfo>& m) {
    if (!m) return nullptr;
    // Both branches are wrapped in Json because the conditional needs one common type; a monitor
    // without a name reports null.
    return {{"name", m->name ? Json(*m->name) : Json(nullptr)},
            {"position", point_json(m->position)},
            {"size", size_json(m->size)},
            {"workArea", {{"position", point_json(m->work_position)}, {"size", size_json(m->work_size)}}},
            {"scaleFactor", m->scale_factor}};
}

// Every command takes an optional `label`; it must name the caller's window,
// the only window a page can see.
using WindowCommand = std::function<CommandReply(WindowQueries&, const Json& args)>;

// Wraps a window command so that the label check comes first and the handler receives the window
// directly. The window is taken from the context on each call, not captured, because the handler
// outlives any single call.
Command on_window(WindowCommand f) {
    return [f = std::move(f)](const Json& args, CallContext& context) {
        WindowQueries& window = context.page.window();
        // A missing label and an explicit null both mean the caller's own window.
        if (const Json* label = arg(args, "label"); label && !label->is_null()) {
            // The type test must come first, since reading a string out of another JSON type
            // throws. A label of the wrong type gets the same reply as an unknown one.
            if (!label->is_string() || label->get<std::string>() != window.label())
                return CommandReply::failure("window not found");
        }
        return f(window, args);
    };
}

// Builds a command from a pointer to one boolean field. The flags are fetched anew on each call,
// so the reply follows the window's present state.
Command flag(bool shell::WindowFlags::*member) {
    return on_window([member](WindowQueries& w, const Json&) { return CommandReply::value(w.flags().*member); });
}

}  // namespace

std::unique_ptr<CommandGroup> make_window_group() {
    using shell::WindowFlags;
    // `get_all_windows` is not wrapped by on_window, so it ignores `label`; it replies with an
    // array holding just the caller's window label.
    std::map<std::string, Command, std::less<>> commands{
        {"get_all_windows",
         [](const Json&, CallContext& c) { return CommandReply::value(Json::array({c.page.window().label()})); }},
        {"title", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(w.title()); })},
        {"scale_factor", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(w.scale_factor()); })},
        {"inner_position", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(point_json(w.inner_position())); })},
        {"outer_position", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(point_json(w.outer_position())); })},
        {"inner_size", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(size_json(w.inner_size())); })},
        {"outer_size", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(size_json(w.outer_size())); })},
        {"is_fullscreen", flag(&WindowFlags::fullscreen)},
        {"is_minimized", flag(&WindowFlags::minimized)},
        {"is_maximized", flag(&WindowFlags::maximized)},
        {"is_focused", flag(&WindowFlags::focused)},
        {"is_decorated", flag(&WindowFlags::decorated)},
        {"is_resizable", flag(&WindowFlags::resizable)},
        {"is_maximizable", flag(&WindowFlags::maximizable)},
        {"is_minimizable", flag(&WindowFlags::minimizable)},
        {"is_closable", flag(&WindowFlags::closable)},
        {"is_visible", flag(&WindowFlags::visible)},
        {"is_enabled", flag(&WindowFlags::enabled)},
        {"is_always_on_top", flag(&WindowFlags::always_on_top)},
        {"theme", on_window([](WindowQueries& w, const Json&) {
             // Any theme other than Dark is reported as "light".
             return CommandReply::value(w.theme() == shell::Theme::Dark ? "dark" : "light");
         })},
        {"current_monitor", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(monitor_json(w.current_monitor())); })},
        {"primary_monitor", on_window([](WindowQueries& w, const Json&) { return CommandReply::value(monitor_json(w.primary_monitor())); })},
        {"available_monitors", on_window([](WindowQueries& w, const Json&) {
             // Starting from an explicit array makes the reply [] when there are no monitors; a
             // default Json value would be null.
             Json list = Json::array();
             for (const auto& m : w.monitors()) list.push_back(monitor_json(m));
             return CommandReply::value(std::move(list));
         })},
        {"monitor_from_point", on_window([](WindowQueries& w, const Json& args) {
             auto x = arg_number(args, "x"), y = arg_number(args, "y");
             if (!x || !y) return CommandReply::failure("monitor_from_point needs numbers `x` and `y`");
             // The left and top edges are inside, the right and bottom edges are not, so
             // side-by-side monitors never both claim a point. With one at x 0 and width 1920, x
             // 1919 matches it and x 1920 goes to its right neighbour. If areas overlap, the first
             // in the list wins.
             for (const auto& m : w.monitors())
                 if (*x >= m.position.x && *x < m.position.x + m.size.width && *y >= m.position.y &&
                     *y < m.position.y + m.size.height)
                     return CommandReply::value(monitor_json(m));
             // A point outside every monitor is a valid question with a null answer, unlike
             // missing coordinates, which fail.
             return CommandReply::value(nullptr);
         })},
        {"cursor_position", on_window([](WindowQueries& w, const Json&) {
             auto p = w.cursor_position();
             // Here an absent value is a failure rather than null, so the caller can't mistake it
             // for a position.
             return p ? CommandReply::value(point_json(*p)) : CommandReply::failure("the cursor position is not available");
         })},
        // Android activities and Apple scenes do not exist on desktop systems.
        {"activity_name", on_window([](WindowQueries&, const Json&) { return CommandReply::value(nullptr); })},
        {"scene_identifier", on_window([](WindowQueries&, const Json&) { return CommandReply::value(nullptr); })},
        {"internal_toggle_maximize", on_window([](WindowQueries& w, const Json&) {
             // One snapshot is taken so that the three tests below judge the same state.
             auto flags = w.flags();
             // A maximized window may be restored even when it is not maximizable, but a window
             // that is not resizable is left alone. The reply is null whether or not anything was
             // toggled.
             if (flags.resizable && (flags.maximized || flags.maximizable)) w.toggle_maximize();
             return CommandReply::value(nullptr);
         })},
    };
    return std::make_unique<TableGroup>("window", std::move(commands));
}

}  // namespace orvel::bridge
