// The default window icon on Linux: the embedded logo decoded at its own
// 256x256 and offered at every window icon size, and damaged input giving
// no icon rather than a broken one.
#include <gtest/gtest.h>

#include <vector>

#include "embedded_logo.h"
#include "window_icon.h"

namespace orvel::linux_shell {
namespace {

TEST(LinuxWindowIcon, EmbeddedLogoGivesSevenSizesWithTransparentCorners) {
    auto png = embedded_logo_png();
    ASSERT_FALSE(png.empty()) << "the build embeds resources/orvel-logo.png";
    auto logo = decode_window_icon(png);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->width, 256u);
    EXPECT_EQ(logo->height, 256u);
    EXPECT_TRUE(check_icon_image(*logo));

    GList* list = window_icon_list(*logo);
    std::vector<int> sizes;
    for (GList* item = list; item; item = item->next) {
        auto* pixbuf = GDK_PIXBUF(item->data);
        const int size = gdk_pixbuf_get_width(pixbuf);
        sizes.push_back(size);
        EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), size);
        const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
        const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
        const auto alpha = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0) << size << " px: outside the rounded square";
        EXPECT_EQ(alpha(size - 1, size - 1), 0) << size << " px: outside the rounded square";
        EXPECT_EQ(alpha(size / 2, size / 8 + 1), 255) << size << " px: inside the square";
    }
    g_list_free_full(list, g_object_unref);
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

TEST(LinuxWindowIcon, UnusableInputGivesNoIcon) {
    auto png = embedded_logo_png();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const std::vector<std::uint8_t> not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
    } cases[] = {
        {"no bytes", {}},
        {"truncated PNG", truncated},
        {"not a PNG", not_png},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_window_icon(c.bytes).has_value()) << c.name;
}

TEST(LinuxWindowIcon, PixbufKeepsTheRgbaBytes) {
    RgbaImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    auto pixbuf = pixbuf_from_icon(image);
    ASSERT_TRUE(pixbuf);
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.value()), 2);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.value()));
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.value());
    EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + 8), image.pixels);
    g_object_unref(pixbuf.value());

    image.pixels.pop_back();
    EXPECT_FALSE(pixbuf_from_icon(image)) << "a byte count that does not match the size";
}

}  // namespace
}  // namespace orvel::linux_shell
