// JSON values on the bridge: nlohmann::json (header-only, Debian's
// nlohmann-json3-dev; the same headers serve the mingw build). It is used
// only through these helpers, which never throw: page input is untrusted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvel {

using Json = nlohmann::json;

namespace bridge {

// Nesting deeper than this is refused before parsing: it keeps every later
// walk over a page's value (copy, compare, dump) shallow.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Strict JSON (RFC 8259) of at most kMaxJsonDepth levels, or nothing. A
// \u escape of a lone surrogate, which JSON allows and Unicode does not,
// reads as U+FFFD.
std::optional<Json> parse_json(std::string_view text);

// True when [ and { outside strings nest at most kMaxJsonDepth deep.
bool within_nesting_limit(std::string_view text);

// `text` with every \u escape of a lone surrogate inside a string turned
// into \uFFFD; everything else, escaped pairs included, stays as it is.
std::string replace_lone_surrogate_escapes(std::string_view text);

// Compact JSON text. Invalid UTF-8 in strings becomes U+FFFD; with
// `ascii_only`, everything outside ASCII is escaped, so the text can be put
// into a script as it is.
std::string to_json_text(const Json& value, bool ascii_only = false);

}  // namespace bridge
}  // namespace orvel
