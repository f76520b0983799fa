// The platform's image decoder, as the image commands reach it: gdk-pixbuf
// on Linux, WIC on Windows. Only the formats below are ever handed to it,
// after their headers passed the size limit (bridge/image/image_file.h).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "icon/rgba_image.h"
#include "result.h"

namespace orvel::shell {

enum class ImageFormat { Png, Ico };

// Decodes one whole file to 8-bit RGBA, rows top to bottom. An icon file
// gives its largest picture. A damaged file is an error value.
using ImageDecoder = std::function<Result<RgbaImage>(std::span<const std::uint8_t> file, ImageFormat format)>;

}  // namespace orvel::shell
