// The one place that calls the Brotli decoder, so a platform can bring its
// own build of the library without touching anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvel {

// Decodes one complete Brotli stream into a new buffer. Absent unless the
// stream is well formed, ends exactly at the end of `stream` and decodes to
// exactly `decoded_size` bytes; never returns part of the content.
std::optional<std::vector<std::uint8_t>> decode_brotli_stream(std::span<const std::uint8_t> stream,
                                                              std::size_t decoded_size);

}  // namespace orvel
