// Compresses one asset into a complete Brotli stream.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "result.h"

namespace orvel::packer {

Result<std::vector<std::uint8_t>> brotli_compress(std::string_view content);

}  // namespace orvel::packer
