// Pixel work on icon bitmaps as the operating system hands them over: four
// bytes per pixel, blue-green-red-alpha, rows top to bottom. Shared by the
// Windows icon code and tested on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvel::icon {

// width * height * 4, or absent when that does not fit in memory.
std::optional<std::size_t> pixel_byte_count(std::int64_t width, std::int64_t height);

// True when no pixel carries any alpha: such a colour bitmap takes its
// transparency from the icon's mask.
bool has_no_alpha(std::span<const std::uint8_t> pixels);

// Alpha from the mask, over the smaller of the two pixel counts: opaque
// where the mask pixel's first byte is 0 (black), transparent elsewhere.
void apply_mask_alpha(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> mask);

// Swaps the first and third byte of every pixel: BGRA <-> RGBA.
void swap_red_blue(std::span<std::uint8_t> pixels);

}  // namespace orvel::icon
