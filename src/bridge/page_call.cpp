#include "bridge/page_call.h"

#include <exception>

#include "app.h"
#include "bridge/bridge_message.h"
#include "bridge/page.h"
#include "refusal_texts.h"

namespace orvel::bridge {
namespace {

CallAnswer failure(std::int64_t id, std::string text) { return {id, false, Json(std::move(text))}; }

CallAnswer dispatch(App& app, Page& page, const BridgeMessage& message, const CommandName& name) {
    if (!name.is_group_command) {
        // The client registers no application commands of its own.
        return failure(message.id, command_not_found_text(message.cmd));
    }
    CommandGroup* group = nullptr;
    for (auto& g : app.groups)
        if (g->name() == name.group) group = g.get();
    if (!group) return failure(message.id, group_not_found_text(name.group));

    CallContext context{app, page};
    try {
        CommandReply reply = group->call(name.command, message.args, context);
        if (reply.is_unknown()) return failure(message.id, command_not_found_text(name.command));
        return {message.id, reply.is_value(), reply.json()};
    } catch (const std::exception&) {
        // Groups read arguments with checks; this only catches what slips
        // through, so that no page input unwinds into the web view's callback.
        return failure(message.id, "command " + std::string(name.command) + " failed");
    }
}

Admission admit(App& app, Page& page, const std::string& cmd, const std::string& key) {
    const std::string address = page.address();
    const std::string window_label = page.window().label();
    const std::string webview_label = page.webview_label();
    const PageCall call{cmd, key, address, window_label, webview_label};
    return app.access.with([&](const ResolvedAccess& access) { return access.admit_call(call, app.bridge_key); });
}

CallAnswer over_limit_failure(std::int64_t id) {
    return failure(id, "the call's message is over the bridge's limits (" + std::to_string(kMaxMessageBytes) +
                           " bytes, " + std::to_string(kMaxJsonDepth) + " levels of nesting)");
}

void log_wrong_key(App& app, std::int64_t id) {
    app.drop_log.write("orvel bridge: dropped page call " + std::to_string(id) + ": the bridge key does not match");
}

// A call whose arguments are too big or too deep to parse: answered from its
// envelope when that can be read, with the refusal a page not allowed the
// command would get anyway, and otherwise with the limit it broke.
std::optional<CallAnswer> answer_over_limit(App& app, Page& page, std::string_view head, std::string_view tail,
                                            const Error& why) {
    auto envelope = read_call_envelope(head, tail);
    if (!envelope) {
        app.drop_log.write("orvel bridge: dropped a page message: " + why.describe());
        return std::nullopt;
    }
    Admission admission = admit(app, page, envelope->cmd, envelope->key);
    switch (admission.verdict) {
        case Admission::Verdict::Dropped:
            log_wrong_key(app, envelope->id);
            return std::nullopt;
        case Admission::Verdict::Refused:
            return failure(envelope->id, std::move(admission.refusal));
        case Admission::Verdict::Admitted:
            break;
    }
    return over_limit_failure(envelope->id);
}

}  // namespace

std::optional<CallAnswer> handle_page_message(App& app, Page& page, std::string_view text) {
    auto decoded = decode_bridge_message(text);
    if (!decoded) {
        if (decoded.error().kind == ErrorKind::page_message_over_limit) return answer_over_limit(app, page, text, text, decoded.error());
        app.drop_log.write("orvel bridge: dropped a page message: " + decoded.error().describe());
        return std::nullopt;
    }
    const BridgeMessage& message = decoded.value();
    Admission admission = admit(app, page, message.cmd, message.key);
    switch (admission.verdict) {
        case Admission::Verdict::Dropped:
            log_wrong_key(app, message.id);
            return std::nullopt;
        case Admission::Verdict::Refused:
            return failure(message.id, std::move(admission.refusal));
        case Admission::Verdict::Admitted:
            break;
    }
    // Admission first: a caller the command is refused to hears only that.
    if (message.over_limit) return over_limit_failure(message.id);
    return dispatch(app, page, message, admission.name);
}

}  // namespace orvel::bridge
