// PNG and ICO files decoded with gdk-pixbuf, each with its own loader only
// (never the loader gdk-pixbuf would guess), to 8-bit RGBA.
#pragma once

#include <cstdint>
#include <span>

#include "icon/rgba_image.h"
#include "result.h"
#include "shell/image_decoder.h"

namespace orvel::linux_shell {

Result<RgbaImage> decode_image(std::span<const std::uint8_t> file, shell::ImageFormat format);

}  // namespace orvel::linux_shell
