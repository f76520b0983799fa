#include "icon/rgba_image.h"

#include <string>

namespace orvel {

Result<void> check_icon_image(const RgbaImage& image) {
    if (image.width == 0 || image.height == 0) return make_error(ErrorKind::icon, "the icon has no pixels");
    auto expected = std::uint64_t{image.width} * image.height * 4;
    if (image.pixels.size() % 4 != 0 || image.pixels.size() != expected)
        return make_error(ErrorKind::icon, "expected " + std::to_string(expected) + " bytes of RGBA pixels, got " +
                                            std::to_string(image.pixels.size()));
    return {};
}

}  // namespace orvel
