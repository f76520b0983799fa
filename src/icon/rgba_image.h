// A decoded picture: 8-bit red, green, blue, alpha; rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "result.h"

namespace orvel {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// The checks an image passes before it becomes a window icon: a non-zero
// size and exactly width * height * 4 bytes of pixels.
Result<void> check_icon_image(const RgbaImage& image);

}  // namespace orvel
