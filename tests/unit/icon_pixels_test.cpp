#include "icon/icon_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace orvel::icon {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IconPixels, ByteCountRefusesSizesThatDoNotFit) {
    EXPECT_EQ(pixel_byte_count(32, 32), 4096u);
    EXPECT_EQ(pixel_byte_count(0, 7), 0u);
    EXPECT_EQ(pixel_byte_count(-1, 32), std::nullopt);
    constexpr auto huge = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(pixel_byte_count(huge, huge), std::nullopt);
    EXPECT_EQ(pixel_byte_count(huge / 2, 2), std::nullopt);
}

TEST(IconPixels, MaskAlphaAppliesOnlyToBitmapsWithoutAlpha) {
    Bytes no_alpha = {1, 2, 3, 0, 4, 5, 6, 0};
    Bytes some_alpha = {1, 2, 3, 0, 4, 5, 6, 9};
    EXPECT_TRUE(has_no_alpha(no_alpha));
    EXPECT_FALSE(has_no_alpha(some_alpha));
}

TEST(IconPixels, MaskBlackIsOpaqueEverythingElseTransparent) {
    Bytes pixels = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
    // Only the first byte of each mask pixel counts.
    Bytes mask = {0, 255, 255, 255, 255, 0, 0, 0, 1, 0, 0, 0};
    apply_mask_alpha(pixels, mask);
    EXPECT_EQ(pixels, (Bytes{10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 0}));
}

TEST(IconPixels, ShorterMaskLeavesTheRestUntouched) {
    Bytes pixels = {1, 1, 1, 0, 2, 2, 2, 0};
    apply_mask_alpha(pixels, Bytes{0, 0, 0, 0});
    EXPECT_EQ(pixels, (Bytes{1, 1, 1, 255, 2, 2, 2, 0}));
}

TEST(IconPixels, SwapTurnsBgraIntoRgbaAndBack) {
    Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    swap_red_blue(pixels);
    EXPECT_EQ(pixels, (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
    swap_red_blue(pixels);
    EXPECT_EQ(pixels, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace orvel::icon
