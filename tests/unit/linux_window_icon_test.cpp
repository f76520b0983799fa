// The default window icon on Linux: the embedded logo decoded and scaled to
// 32x32 RGBA, and damaged input giving no icon rather than a broken one.
#include <gtest/gtest.h>

#include <vector>

#include "embedded_logo.h"
#include "window_icon.h"

namespace orvel::linux_shell {
namespace {

std::uint8_t alpha_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    return image.pixels[(std::size_t{y} * image.width + x) * 4 + 3];
}

TEST(LinuxWindowIcon, EmbeddedLogoBecomesA32PixelIconWithTransparentCorners) {
    auto png = embedded_logo_png();
    ASSERT_FALSE(png.empty()) << "the build embeds resources/orvel-logo.png";
    auto icon = decode_window_icon(png, kWindowIconSize);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 32u);
    EXPECT_EQ(icon->height, 32u);
    EXPECT_TRUE(check_icon_image(*icon));
    EXPECT_EQ(alpha_at(*icon, 0, 0), 0) << "outside the rounded square";
    EXPECT_EQ(alpha_at(*icon, 31, 31), 0) << "outside the rounded square";
    EXPECT_EQ(alpha_at(*icon, 16, 16), 255) << "inside the square";
}

TEST(LinuxWindowIcon, UnusableInputGivesNoIcon) {
    auto png = embedded_logo_png();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const std::vector<std::uint8_t> not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
        int size;
    } cases[] = {
        {"no bytes", {}, 32},
        {"truncated PNG", truncated, 32},
        {"not a PNG", not_png, 32},
        {"zero size", png, 0},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_window_icon(c.bytes, c.size).has_value()) << c.name;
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
