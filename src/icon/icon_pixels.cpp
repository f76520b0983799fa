#include "icon/icon_pixels.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace orvel::icon {

std::optional<std::size_t> pixel_byte_count(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0) return std::nullopt;
    auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    constexpr std::uint64_t limit = std::numeric_limits<std::size_t>::max() / 4;
    if (w != 0 && h > limit / w) return std::nullopt;
    return static_cast<std::size_t>(w * h * 4);
}

bool has_no_alpha(std::span<const std::uint8_t> pixels) {
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 0) return false;
    return true;
}

void apply_mask_alpha(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> mask) {
    std::size_t count = std::min(pixels.size(), mask.size()) / 4;
    for (std::size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = mask[i * 4] == 0 ? 255 : 0;
}

void swap_red_blue(std::span<std::uint8_t> pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}

}  // namespace orvel::icon
