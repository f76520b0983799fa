// plugin:event: page subscriptions to events, and page emits.
#include "app.h"
#include "bridge/groups/builtin_groups.h"
#include "bridge/groups/command_args.h"
#include "bridge/groups/command_table.h"

namespace orvel::bridge {
namespace {

std::optional<std::string> event_name(const Json& args) {
    auto name = arg_string(args, "event");
    if (!name || !is_valid_event_name(*name)) return std::nullopt;
    return name;
}

const char* const kBadEvent = "`event` must be 1 to 256 letters, digits or - / : _";

Json payload_of(const Json& args) {
    const Json* payload = arg(args, "payload");
    return payload ? *payload : Json(nullptr);
}

// Files dragged onto a window reach the pages of that window as events.
Json drop_payload(const shell::FileDropEvent& drop) {
    Json position = {{"x", drop.position.x}, {"y", drop.position.y}};
    Json paths = Json::array();
    for (const auto& path : drop.paths) paths.push_back(path);
    switch (drop.kind) {
        case shell::FileDropEvent::Kind::Enter: return {{"paths", paths}, {"position", position}};
        case shell::FileDropEvent::Kind::Over: return {{"position", position}};
        case shell::FileDropEvent::Kind::Drop: return {{"paths", paths}, {"position", position}};
        case shell::FileDropEvent::Kind::Leave: return nullptr;
    }
    return nullptr;
}

std::string_view drop_event_name(shell::FileDropEvent::Kind kind) {
    switch (kind) {
        case shell::FileDropEvent::Kind::Enter: return kDragEnterEvent;
        case shell::FileDropEvent::Kind::Over: return kDragOverEvent;
        case shell::FileDropEvent::Kind::Drop: return kDragDropEvent;
        case shell::FileDropEvent::Kind::Leave: return kDragLeaveEvent;
    }
    return kDragLeaveEvent;
}

class EventGroup final : public TableGroup {
public:
    using TableGroup::TableGroup;

protected:
    Result<void> setup(App& app, const std::optional<std::string>&) override {
        app.window_events.subscribe([&app](const shell::WindowEvent& event) {
            app.events.emit(drop_event_name(event.file_drop.kind), drop_payload(event.file_drop), event.window_label);
        });
        return {};
    }
};

}  // namespace

std::unique_ptr<CommandGroup> make_event_group() {
    return std::make_unique<EventGroup>(
        "event",
        std::map<std::string, Command, std::less<>>{
            {"listen",
             [](const Json& args, CallContext& c) {
                 auto event = event_name(args);
                 auto handler = arg_integer(args, "handler");
                 if (!event) return CommandReply::failure(kBadEvent);
                 if (!handler) return CommandReply::failure("listen needs an integer `handler`");
                 return CommandReply::value(c.app.events.listen(c.page, *event, *handler));
             }},
            {"unlisten",
             [](const Json& args, CallContext& c) {
                 auto event = event_name(args);
                 auto id = arg_integer(args, "eventId");
                 if (!event) return CommandReply::failure(kBadEvent);
                 if (!id || *id < 0) return CommandReply::failure("unlisten needs an integer `eventId`");
                 if (!c.app.events.unlisten(c.page, *event, static_cast<std::uint64_t>(*id)))
                     return CommandReply::failure("no such listener");
                 return CommandReply::value(nullptr);
             }},
            {"emit",
             [](const Json& args, CallContext& c) {
                 auto event = event_name(args);
                 if (!event) return CommandReply::failure(kBadEvent);
                 c.app.events.emit(*event, payload_of(args));
                 return CommandReply::value(nullptr);
             }},
            {"emit_to",
             [](const Json& args, CallContext& c) {
                 auto event = event_name(args);
                 auto target = arg_string(args, "target");
                 if (!event) return CommandReply::failure(kBadEvent);
                 if (!target) return CommandReply::failure("emit_to needs a string `target` label");
                 c.app.events.emit(*event, payload_of(args), *target);
                 return CommandReply::value(nullptr);
             }},
        });
}

}  // namespace orvel::bridge
