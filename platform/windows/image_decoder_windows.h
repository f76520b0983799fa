// PNG and ICO files decoded with the Windows Imaging Component to 8-bit RGBA.
#pragma once

#include <cstdint>
#include <span>

#include "icon/rgba_image.h"
#include "result.h"
#include "shell/image_decoder.h"

namespace orvel::win {

Result<RgbaImage> decode_image(std::span<const std::uint8_t> file, shell::ImageFormat format);

}  // namespace orvel::win
