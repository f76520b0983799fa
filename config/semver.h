// Semantic Versioning 2.0.0: parsing and printing of the whole grammar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace orvel {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers after "-"
    std::vector<std::string> build;        // dot-separated identifiers after "+"

    std::string to_string() const;
    bool operator==(const SemVer&) const = default;
};

// Rejects anything outside the grammar (leading zeros in numeric identifiers,
// empty identifiers, stray characters, numbers beyond 64 bits) with an error
// value; never throws.
Result<SemVer> parse_semver(std::string_view text);

}  // namespace orvel
