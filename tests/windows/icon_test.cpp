// The default window icon, derived from this executable's own group icon
// resource (the test executable carries the same resources as orvel.exe).
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "window_icon.h"

namespace orvel::win {
namespace {

std::uint8_t alpha_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    return image.pixels[(y * image.width + x) * 4 + 3];
}

TEST(DefaultWindowIcon, IsTheLogoAt256PixelsWithItsTransparency) {
    auto icon = load_default_window_icon();
    ASSERT_TRUE(icon);
    // The picture's own size: each window scales it to its DPI.
    EXPECT_EQ(icon->width, 256u);
    EXPECT_EQ(icon->height, 256u);
    ASSERT_EQ(icon->pixels.size(), 256u * 256 * 4);
    EXPECT_EQ(alpha_at(*icon, 0, 0), 0) << "outside the rounded corner";
    EXPECT_EQ(alpha_at(*icon, 255, 255), 0);
    EXPECT_EQ(alpha_at(*icon, 128, 16), 255) << "inside the square";
    // Top right is the gradient's light blue, in red-green-blue order.
    const std::uint8_t* p = &icon->pixels[(32 * 256 + 216) * 4];
    EXPECT_GT(p[2], 200);
    EXPECT_LT(p[0], 130);
}

TEST(DefaultWindowIcon, SurvivesTheTripThroughANativeIcon) {
    auto image = load_default_window_icon();
    ASSERT_TRUE(image);
    auto native = make_native_icon(*image);
    ASSERT_TRUE(native) << native.error().describe();
    auto back = read_icon_pixels(native.value(), 256, 256);
    DestroyIcon(native.value());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, image->pixels);
}

TEST(WindowIconSizes, FollowTheDpi) {
    const struct {
        UINT dpi;
        LONG big, small;
    } cases[] = {{96, 32, 16}, {144, 48, 24}, {192, 64, 32}};
    for (auto [dpi, big, small] : cases) {
        SIZE sizes = window_icon_sizes(dpi);
        EXPECT_EQ(sizes.cx, big) << dpi;
        EXPECT_EQ(sizes.cy, small) << dpi;
    }
}

TEST(NativeIcon, RefusesImagesThatFailTheChecks) {
    struct Case {
        std::uint32_t width, height;
        std::size_t bytes;
    };
    for (auto [width, height, bytes] : {Case{0, 4, 0}, Case{4, 0, 0}, Case{2, 2, 15}, Case{2, 2, 12}, Case{2, 2, 20}}) {
        auto icon = make_native_icon(RgbaImage{width, height, std::vector<std::uint8_t>(bytes)});
        EXPECT_FALSE(icon) << width << "x" << height << ", " << bytes << " bytes";
    }
}

// A 2x1 icon whose colour bitmap has no alpha: transparency comes from the
// mask, black meaning opaque.
TEST(IconPixels, AlphaComesFromTheMaskWhenTheColourHasNone) {
    const std::uint32_t colour[2] = {0x00112233, 0x00445566};  // BGRA in memory, alpha 0
    HBITMAP colour_bitmap = CreateBitmap(2, 1, 1, 32, colour);
    const std::uint8_t mask_bits[2] = {0x40, 0};  // first pixel black, second white (row padded to 16 bits)
    HBITMAP mask_bitmap = CreateBitmap(2, 1, 1, 1, mask_bits);
    ICONINFO info{TRUE, 0, 0, mask_bitmap, colour_bitmap};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour_bitmap);
    DeleteObject(mask_bitmap);
    ASSERT_TRUE(icon);
    auto image = read_icon_pixels(icon, 2, 1);
    DestroyIcon(icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 255, 0x44, 0x55, 0x66, 0}));
}

TEST(IconPixels, MonochromeIconIsRefused) {
    const std::uint8_t and_bits[4] = {0, 0, 0, 0};
    const std::uint8_t xor_bits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    HICON icon = CreateIcon(GetModuleHandleW(nullptr), 2, 2, 1, 1, and_bits, xor_bits);
    ASSERT_TRUE(icon);
    EXPECT_FALSE(read_icon_pixels(icon, 2, 2));
    DestroyIcon(icon);
}

}  // namespace
}  // namespace orvel::win
