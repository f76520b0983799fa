#include "window_icon.h"

#include "pixbuf_loading.h"

#include <algorithm>
#include <cstring>

namespace orvel::linux_shell {
namespace {

struct PixbufRef {
    GdkPixbuf* pixbuf = nullptr;
    ~PixbufRef() {
        if (pixbuf) g_object_unref(pixbuf);
    }
};

}  // namespace

std::optional<RgbaImage> decode_window_icon(std::span<const std::uint8_t> png, int size) {
    if (png.empty() || size <= 0) return std::nullopt;

    PixbufRef decoded{load_complete_pixbuf(png, "png")};
    if (!decoded.pixbuf) return std::nullopt;

    // Every picture becomes 8-bit RGBA first, so the scaled copy has an alpha channel too.
    PixbufRef with_alpha{gdk_pixbuf_add_alpha(decoded.pixbuf, FALSE, 0, 0, 0)};
    if (!with_alpha.pixbuf) return std::nullopt;
    PixbufRef scaled{gdk_pixbuf_scale_simple(with_alpha.pixbuf, size, size, GDK_INTERP_HYPER)};
    if (!scaled.pixbuf || gdk_pixbuf_get_n_channels(scaled.pixbuf) != 4 ||
        gdk_pixbuf_get_bits_per_sample(scaled.pixbuf) != 8)
        return std::nullopt;

    RgbaImage image;
    image.width = static_cast<std::uint32_t>(size);
    image.height = static_cast<std::uint32_t>(size);
    image.pixels.resize(std::size_t{image.width} * image.height * 4);
    const guint8* src = gdk_pixbuf_read_pixels(scaled.pixbuf);
    auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(scaled.pixbuf));
    std::size_t row_bytes = std::size_t{image.width} * 4;
    for (std::uint32_t y = 0; y < image.height; ++y)
        std::memcpy(image.pixels.data() + y * row_bytes, src + y * stride, row_bytes);

    if (!check_icon_image(image)) return std::nullopt;
    return image;
}

Result<GdkPixbuf*> pixbuf_from_icon(const RgbaImage& image) {
    if (auto checked = check_icon_image(image); !checked) return checked.error();
    GBytes* bytes = g_bytes_new(image.pixels.data(), image.pixels.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                  static_cast<int>(image.height), static_cast<int>(image.width * 4));
    g_bytes_unref(bytes);
    if (!pixbuf) return make_error(ErrorKind::icon, "the icon could not be turned into a pixbuf");
    return pixbuf;
}

}  // namespace orvel::linux_shell
