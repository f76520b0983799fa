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

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of the \uXXXX escape at `at` (which points at the backslash),
// or -1 when there is none.
long escaped_unit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    long unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        int digit = hex_value(text[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool is_high_surrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string replace_lone_surrogate_escapes(std::string_view text) {
    std::string out(text);
    bool in_string = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        if (!in_string) {
            in_string = c == '"';
            continue;
        }
        if (c == '"') {
            in_string = false;
        } else if (c == '\\') {
            long unit = escaped_unit(out, i);
            if (is_high_surrogate(unit) && is_low_surrogate(escaped_unit(out, i + 6))) {
                i += 11;  // a proper pair
            } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
                out.replace(i + 2, 4, "FFFD");  // same length, so positions hold
                i += 5;
            } else {
                ++i;  // the escaped character, whatever it is
            }
        }
    }
    return out;
}

std::optional<Json> parse_json(std::string_view text) {
    // No JSON text holds a raw U+0000, and the parser would take one for the
    // end of its input, accepting what comes before it.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (!nesting_within_limit(text)) return std::nullopt;
    // A lone surrogate escape is valid JSON text but no Unicode: it stands
    // for U+FFFD, as a browser shows it.
    const std::string repaired = replace_lone_surrogate_escapes(text);
    // No callback, no exceptions, no comments: a parse error gives `discarded`.
    Json value = Json::parse(repaired.begin(), repaired.end(), nullptr, false, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

bool within_nesting_limit(std::string_view text) { return nesting_within_limit(text); }

std::string to_json_text(const Json& value, bool ascii_only) {
    return value.dump(-1, ' ', ascii_only, Json::error_handler_t::replace);
}

}  // namespace orvel::bridge
