// Web view runtime versions as the runtime's install records write them:
// four dot-separated numbers ("131.0.2903.146"), compared field by field.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvel::shell {

struct BrowserVersion {
    std::array<std::uint32_t, 4> parts{};
    auto operator<=>(const BrowserVersion&) const = default;
};

// The oldest runtime the client accepts (the first generally available one).
inline constexpr BrowserVersion kMinimumBrowserVersion{{86, 0, 616, 0}};

// Exactly four decimal fields; anything else is absent.
std::optional<BrowserVersion> parse_browser_version(std::string_view text);

}  // namespace orvel::shell
