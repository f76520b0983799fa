// A named group of native commands that pages reach as
// "plugin:" + group name + "|" + command name.
#pragma once

#include <memory>
#include <optional>
#include "source_position.h"
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.h"
#include "result.h"

namespace orvel {

class App;
namespace bridge {
class Page;
}

// What a command runs with: the application and the page that called it.
struct CallContext {
    App& app;
    bridge::Page& page;
};

// A command's answer: a JSON value, a failure text for the page, or
// "this group has no such command".
class CommandReply {
public:
    static CommandReply value(Json v) { return CommandReply(Kind::Value, std::move(v)); }
    static CommandReply failure(std::string text) { return CommandReply(Kind::Failure, Json(std::move(text))); }
    static CommandReply unknown() { return CommandReply(Kind::Unknown, Json()); }

    bool is_value() const { return kind_ == Kind::Value; }
    bool is_failure() const { return kind_ == Kind::Failure; }
    bool is_unknown() const { return kind_ == Kind::Unknown; }
    // The value, or the failure text as a JSON string.
    const Json& json() const { return json_; }

private:
    enum class Kind { Value, Failure, Unknown };
    CommandReply(Kind kind, Json json) : kind_(kind), json_(std::move(json)) {}
    Kind kind_;
    Json json_;
};

// Names no command group may take: the core namespace and the shell's own name.
inline constexpr const char* kReservedGroupNames[] = {"core", "orvel"};

class CommandGroup {
public:
    // A reserved name is a fatal error, reported at the caller's position.
    explicit CommandGroup(std::string name, SourcePosition where = SourcePosition::current());
    virtual ~CommandGroup() = default;
    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    const std::string& name() const { return name_; }

    // Runs the group's one-time set-up on the first call only; later calls
    // succeed without repeating it. `settings` is the group's entry of the
    // per-group settings map, if it has one.
    Result<void> initialise(App& app, const std::optional<std::string>& settings);

    // Runs one admitted command of this group. `command` is the name after
    // "plugin:<group>|"; `args` is whatever JSON the page sent. Commands the
    // group does not have answer unknown().
    virtual CommandReply call(std::string_view command, const Json& args, CallContext& context);

protected:
    virtual Result<void> setup(App&, const std::optional<std::string>&) { return {}; }

private:
    std::string name_;
    bool initialised_ = false;
};

using CommandGroupList = std::vector<std::unique_ptr<CommandGroup>>;

// The built-in groups in registration order: path, event, window, webview,
// app, resources, image, menu.
CommandGroupList make_builtin_groups();

// The bridge's own group, through which a page fetches channel data.
inline constexpr const char* kChannelGroupName = "__orvel_channel__";
std::unique_ptr<CommandGroup> make_channel_group();

}  // namespace orvel
