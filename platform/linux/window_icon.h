// The default window icon: the embedded logo decoded and scaled to the icon
// size, and the conversion of an RgbaImage into what GTK shows.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <optional>
#include <span>

#include "icon/rgba_image.h"
#include "result.h"

namespace orvel::linux_shell {

inline constexpr int kWindowIconSize = 32;

// Decodes a PNG and scales it to size x size. Any failure gives no image;
// callers drop the reason, as start-up does for the default icon.
std::optional<RgbaImage> decode_window_icon(std::span<const std::uint8_t> png, int size);

// A new pixbuf holding a copy of the image's pixels, after the icon checks.
Result<GdkPixbuf*> pixbuf_from_icon(const RgbaImage& image);

}  // namespace orvel::linux_shell
