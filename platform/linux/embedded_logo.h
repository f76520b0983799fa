// The logo PNG, embedded at build time (tools/embed_bytes.cmake).
#pragma once

#include <cstdint>
#include <span>

namespace orvel::linux_shell {

// The PNG file's bytes; empty when the build had no logo.
std::span<const std::uint8_t> embedded_logo_png();

}  // namespace orvel::linux_shell
