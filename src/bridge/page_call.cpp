#include "bridge/page_call.h"

#include <cstdio>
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

}  // namespace

std::optional<CallAnswer> handle_page_message(App& app, Page& page, std::string_view text) {
    auto decoded = decode_bridge_message(text);
    if (!decoded) {
        std::fprintf(stderr, "orvel bridge: dropped a page message: %s\n", decoded.error().describe().c_str());
        return std::nullopt;
    }
    const BridgeMessage& message = decoded.value();

    const std::string address = page.address();
    const std::string window_label = page.window().label();
    const std::string webview_label = page.webview_label();
    const PageCall call{message.cmd, message.key, address, window_label, webview_label};
    Admission admission = app.access.with([&](const ResolvedAccess& access) { return access.admit_call(call, app.bridge_key); });

    switch (admission.verdict) {
        case Admission::Verdict::Dropped:
            std::fprintf(stderr, "orvel bridge: dropped page call %lld: the bridge key does not match\n",
                         static_cast<long long>(message.id));
            return std::nullopt;
        case Admission::Verdict::Refused:
            return failure(message.id, std::move(admission.refusal));
        case Admission::Verdict::Admitted:
            break;
    }
    return dispatch(app, page, message, admission.name);
}

}  // namespace orvel::bridge
