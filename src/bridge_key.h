// The per-run secret that every page call must carry.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace orvel {

using RandomSource = std::function<void(std::span<std::uint8_t>)>;

// 16 bytes from the operating system's generator, as 20 Z85 characters.
// The alphabet has no quote, apostrophe, backslash or space, so the key can
// be placed in a script literal as it is.
std::string draw_bridge_key(const RandomSource& random);

}  // namespace orvel
