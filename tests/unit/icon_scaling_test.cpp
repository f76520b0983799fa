// Which source each window icon size is drawn from, and the box filter that
// scales it: colours of transparent pixels never bleed into the edges, and
// a flat colour stays flat at every ratio, whole or not.
#include "icon/icon_scaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvel::icon {
namespace {

RgbaImage filled(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> rgba) {
    RgbaImage image{width, height, {}};
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
    return image;
}

TEST(IconScaling, EachSizeComesFromTheSmallestSourceAtLeastAsLarge) {
    const std::vector<RgbaImage> sources{filled(64, 64, {}), filled(16, 16, {}), filled(256, 256, {})};
    const struct {
        std::uint32_t size, from;
    } cases[] = {{8, 16}, {16, 16}, {24, 64}, {64, 64}, {65, 256}, {256, 256}, {512, 256}};
    for (auto [size, from] : cases) {
        const RgbaImage* source = source_for(sources, size);
        ASSERT_NE(source, nullptr) << size;
        EXPECT_EQ(source->width, from) << "for " << size;
    }
    EXPECT_EQ(source_for({}, 16), nullptr);
}

TEST(IconScaling, FlatColourStaysFlatAtEveryWindowIconSize) {
    const RgbaImage logo = filled(256, 256, {92, 200, 255, 200});
    const auto icons = icon_set({&logo, 1}, kWindowIconSizes);
    ASSERT_EQ(icons.size(), kWindowIconSizes.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].width, kWindowIconSizes[i]);
        EXPECT_EQ(icons[i].pixels, filled(kWindowIconSizes[i], kWindowIconSizes[i], {92, 200, 255, 200}).pixels)
            << kWindowIconSizes[i] << " px";
    }
}

TEST(IconScaling, TransparentPixelsGiveNoColourAndCoverageIsKept) {
    // Left column opaque red, right column fully transparent green.
    RgbaImage source{2, 2, {255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0}};
    EXPECT_EQ(scaled_icon(source, 1).pixels, (std::vector<std::uint8_t>{255, 0, 0, 128}));

    // Three columns into two: the middle one splits between both halves.
    RgbaImage thirds{3, 1, {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
    const RgbaImage halves = scaled_icon(thirds, 2);
    ASSERT_EQ(halves.pixels.size(), 2u * 2 * 4);
    EXPECT_EQ(halves.pixels[3], 170) << "a whole opaque pixel and half a transparent one";
    EXPECT_EQ(halves.pixels[7], 0);
}

TEST(IconScaling, SameSizeIsKeptAndMalformedSourcesGiveNothing) {
    RgbaImage odd{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    EXPECT_EQ(scaled_icon(odd, 2).pixels, odd.pixels);
    EXPECT_TRUE(scaled_icon(odd, 0).pixels.empty());
    EXPECT_TRUE(scaled_icon(RgbaImage{2, 2, {1, 2, 3}}, 1).pixels.empty());
    EXPECT_TRUE(scaled_icon(RgbaImage{}, 16).pixels.empty());
}

}  // namespace
}  // namespace orvel::icon
