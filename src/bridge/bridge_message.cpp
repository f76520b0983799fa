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

// A JSON string of printable ASCII without escapes, the spelling of every
// command name and bridge key, read without the parser; else nothing.
std::optional<std::string_view> plain_string(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    for (char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return std::nullopt;
    return text;
}

// A JSON integer as the bridge script writes it: no leading zero, no sign
// but minus, within int64.
std::optional<std::int64_t> plain_integer(std::string_view text) {
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The bridge script's own spelling, {"id":N,"cmd":"…","args":…,"key":"…"}
// with a plain command and key, read without building the whole object:
// only the arguments go through the parser. For that spelling the full
// parse gives the same message; anything else is left to it. `text` is
// within the size and nesting limits.
std::optional<BridgeMessage> decode_compact(std::string_view text) {
    constexpr std::string_view kId = "{\"id\":", kCmd = ",\"cmd\":\"", kArgs = "\",\"args\":", kKey = ",\"key\":";
    if (!text.starts_with(kId) || !text.ends_with("\"}")) return std::nullopt;
    const std::size_t id_end = text.find(',', kId.size());
    if (id_end == std::string_view::npos || text.substr(id_end, kCmd.size()) != kCmd) return std::nullopt;
    auto id = plain_integer(text.substr(kId.size(), id_end - kId.size()));
    const std::size_t cmd_at = id_end + kCmd.size() - 1;  // its opening quote
    const std::size_t cmd_end = text.find('"', cmd_at + 1);
    if (!id || cmd_end == std::string_view::npos || text.substr(cmd_end, kArgs.size()) != kArgs) return std::nullopt;
    auto cmd = plain_string(text.substr(cmd_at, cmd_end + 1 - cmd_at));
    // A plain key holds no quote: its opening one is the last before the end.
    const std::size_t key_at = text.rfind('"', text.size() - 3);
    const std::size_t args_at = cmd_end + kArgs.size();
    if (!cmd || key_at == std::string_view::npos || key_at < args_at + kKey.size() ||
        text.substr(key_at - kKey.size(), kKey.size()) != kKey)
        return std::nullopt;
    auto key = plain_string(text.substr(key_at, text.size() - 1 - key_at));
    if (!key) return std::nullopt;
    auto args = parse_json(text.substr(args_at, key_at - kKey.size() - args_at));
    if (!args) return std::nullopt;
    return BridgeMessage{*id, std::string(*cmd), std::move(*args), std::string(*key)};
}

}  // namespace

Result<BridgeMessage> decode_bridge_message(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return over_limit(std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxMessageBytes) +
                          " allowed");
    if (!within_nesting_limit(text))
        return over_limit("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    if (auto compact = decode_compact(text)) return std::move(*compact);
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
