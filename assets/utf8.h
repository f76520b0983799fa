// UTF-8 checks shared by the packer (asset paths must be UTF-8) and the
// local origin (request paths and pages are made valid before use).
#pragma once

#include <string>
#include <string_view>

namespace orvel {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (as the WHATWG UTF-8 decoder does).
std::string to_valid_utf8(std::string_view text);

}  // namespace orvel
