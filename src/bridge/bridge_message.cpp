#include "bridge/bridge_message.h"

#include <charconv>

namespace orvel::bridge {
namespace {

Error malformed(std::string what) { return make_error(ErrorKind::malformed_page_message, std::move(what)); }
Error over_limit(std::string what) { return make_error(ErrorKind::page_message_over_limit, std::move(what)); }

// The JSON string that starts at text[0] (a quote), and how long it is.
std::optional<std::pair<std::string, std::size_t>> string_at(std::string_view text) {
    if (text.empty() || text[0] != '"') return std::nullopt;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            auto value = parse_json(text.substr(0, i + 1));
            if (!value || !value->is_string()) return std::nullopt;
            return std::pair{value->get<std::string>(), i + 1};
        }
    }
    return std::nullopt;
}

}  // namespace

Result<BridgeMessage> decode_bridge_message(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return over_limit(std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxMessageBytes) +
                          " allowed");
    if (!within_nesting_limit(text))
        return over_limit("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    auto parsed = parse_json(text);
    if (!parsed) return malformed("not JSON");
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
    auto over_limit = json.find("overLimit");
    if (over_limit != json.end() && !over_limit->is_boolean()) return malformed("`overLimit` is not a boolean");

    BridgeMessage message;
    // An unsigned id above the signed range is still an integer to JSON.
    if (id->is_number_unsigned() && id->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return malformed("`id` is out of range");
    message.id = id->get<std::int64_t>();
    message.cmd = cmd->get<std::string>();
    message.key = key->get<std::string>();
    message.args = std::move(*args);
    message.over_limit = over_limit != json.end() && over_limit->get<bool>();
    return message;
}

std::optional<CallEnvelope> read_call_envelope(std::string_view head, std::string_view tail) {
    head = head.substr(0, kEnvelopeEndBytes);
    if (tail.size() > kEnvelopeEndBytes) tail = tail.substr(tail.size() - kEnvelopeEndBytes);

    constexpr std::string_view kIdField = "{\"id\":", kCmdField = ",\"cmd\":", kKeyField = ",\"key\":";
    if (!head.starts_with(kIdField)) return std::nullopt;
    head.remove_prefix(kIdField.size());
    CallEnvelope envelope;
    auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), envelope.id);
    if (error != std::errc() || end == head.data()) return std::nullopt;
    head.remove_prefix(static_cast<std::size_t>(end - head.data()));
    if (!head.starts_with(kCmdField)) return std::nullopt;
    auto cmd = string_at(head.substr(kCmdField.size()));
    if (!cmd || head.substr(kCmdField.size() + cmd->second).substr(0, 1) != ",") return std::nullopt;
    envelope.cmd = std::move(cmd->first);

    // The key is the last field; whatever the arguments hold comes before it.
    if (!tail.ends_with("\"}")) return std::nullopt;
    std::size_t at = tail.rfind(kKeyField);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view key_text = tail.substr(at + kKeyField.size());
    key_text.remove_suffix(1);
    auto key = string_at(key_text);
    if (!key || key->second != key_text.size()) return std::nullopt;
    envelope.key = std::move(key->first);
    return envelope;
}

}  // namespace orvel::bridge
