#include "image_decoder_linux.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>

namespace orvel::linux_shell {

Result<RgbaImage> decode_image(std::span<const std::uint8_t> file, shell::ImageFormat format) {
    const char* type = format == shell::ImageFormat::Png ? "png" : "ico";
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, nullptr);
    if (!loader) return make_error("image error", std::string("this system cannot decode ") + type + " files");
    // A cut-off file closes without an error, its missing rows left blank:
    // count the rows the decoder delivered instead.
    int rows_done = 0;
    auto on_rows = +[](GdkPixbufLoader*, gint, gint y, gint, gint height, gpointer done) {
        *static_cast<int*>(done) = std::max(*static_cast<int*>(done), y + height);
    };
    g_signal_connect(loader, "area-updated", G_CALLBACK(on_rows), &rows_done);
    bool written = gdk_pixbuf_loader_write(loader, file.data(), file.size(), nullptr);
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);  // always close, even after a failed write
    GdkPixbuf* decoded = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    bool complete = decoded && rows_done >= gdk_pixbuf_get_height(decoded);
    GdkPixbuf* rgba = complete ? gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0) : nullptr;
    g_object_unref(loader);
    if (!rgba) return make_error("image error", "the image is damaged and cannot be decoded");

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
    if (image.pixels.empty()) return make_error("image error", "the image is damaged and cannot be decoded");
    return image;
}

}  // namespace orvel::linux_shell
