#include "image_decoder_linux.h"

#include <cstring>
#include <string>

#include "pixbuf_loading.h"

namespace orvel::linux_shell {

Result<RgbaImage> decode_image(std::span<const std::uint8_t> file, shell::ImageFormat format) {
    const char* type = format == shell::ImageFormat::Png ? "png" : "ico";
    bool no_loader = false;
    GdkPixbuf* decoded = load_complete_pixbuf(file, type, &no_loader);
    if (no_loader) return make_error(ErrorKind::image, std::string("this system cannot decode ") + type + " files");
    GdkPixbuf* rgba = decoded ? gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0) : nullptr;
    if (decoded) g_object_unref(decoded);
    if (!rgba) return make_error(ErrorKind::image, "the image is damaged and cannot be decoded");

    RgbaImage image;
    if (gdk_pixbuf_get_n_channels(rgba) == 4 && gdk_pixbuf_get_bits_per_sample(rgba) == 8) {
        image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(rgba));
        image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(rgba));
        std::size_t row = std::size_t{image.width} * 4;
        auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(rgba));
        const guint8* src = gdk_pixbuf_read_pixels(rgba);
        image.pixels.resize(row * image.height);
        for (std::uint32_t y = 0; y < image.height; ++y) std::memcpy(image.pixels.data() + y * row, src + y * stride, row);
    }
    g_object_unref(rgba);
    if (image.pixels.empty()) return make_error(ErrorKind::image, "the image is damaged and cannot be decoded");
    return image;
}

}  // namespace orvel::linux_shell
