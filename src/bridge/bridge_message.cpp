#include "bridge/bridge_message.h"

namespace orvel::bridge {
namespace {

Error malformed(std::string what) { return make_error("malformed page message", std::move(what)); }

}  // namespace

Result<BridgeMessage> decode_bridge_message(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return malformed(std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxMessageBytes) + " allowed");
    auto parsed = parse_json(text);
    if (!parsed) return malformed("not JSON, or nested too deeply");
    Json& json = parsed.value();
    if (!json.is_object()) return malformed("not a JSON object");

    auto id = json.find("id");
    if (id == json.end() || !id->is_number_integer()) return malformed("`id` is missing or not an integer");
    auto cmd = json.find("cmd");
    if (cmd == json.end() || !cmd->is_string()) return malformed("`cmd` is missing or not a string");
    auto key = json.find("key");
    if (key == json.end() || !key->is_string()) return malformed("`key` is missing or not a string");
    auto args = json.find("args");
    if (args == json.end()) return malformed("`args` is missing");

    BridgeMessage message;
    // An unsigned id above the signed range is still an integer to JSON.
    if (id->is_number_unsigned() && id->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return malformed("`id` is out of range");
    message.id = id->get<std::int64_t>();
    message.cmd = cmd->get<std::string>();
    message.key = key->get<std::string>();
    message.args = std::move(*args);
    return message;
}

}  // namespace orvel::bridge
