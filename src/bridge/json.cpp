#include "bridge/json.h"

namespace orvel::bridge {
namespace {

// Depth of [ and { outside strings; a cheap pass that also bounds the parser.
bool nesting_within_limit(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
    if (!nesting_within_limit(text)) return std::nullopt;
    // No callback, no exceptions, no comments: a parse error gives `discarded`.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string to_json_text(const Json& value, bool ascii_only) {
    return value.dump(-1, ' ', ascii_only, Json::error_handler_t::replace);
}

}  // namespace orvel::bridge
