// Window icons at the sizes the desktop asks for, from the one logo picture:
// which source a size is drawn from, and how it is resampled. Portable, so
// both platforms scale the same way.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "icon/rgba_image.h"

namespace orvel::icon {

// The sizes a Linux window offers (_NET_WM_ICON): task switchers, docks and
// 2x screens each pick the one they need.
inline constexpr std::array<std::uint32_t, 7> kWindowIconSizes{16, 24, 32, 48, 64, 128, 256};

// The source a square icon of `size` is drawn from: the smallest one at
// least that large (shrinking loses the least), else the largest. Null when
// there is none.
const RgbaImage* source_for(std::span<const RgbaImage> sources, std::uint32_t size);

// `source` resampled to size x size: each output pixel is the area-weighted
// mean of the source pixels it covers, in premultiplied alpha so that
// transparent pixels give no colour to the edges. A source of that size
// comes back as it is; an empty or malformed source gives an empty image.
RgbaImage scaled_icon(const RgbaImage& source, std::uint32_t size);

// One icon for each size, each from its best source; sizes without a source
// are left out.
std::vector<RgbaImage> icon_set(std::span<const RgbaImage> sources, std::span<const std::uint32_t> sizes);

}  // namespace orvel::icon
