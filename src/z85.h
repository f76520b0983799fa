// Z85 (ZeroMQ RFC 32): 4 bytes become 5 printable characters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvel {

// Encodes bytes whose count is a multiple of 4; any other count is absent.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace orvel
