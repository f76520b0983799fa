// What an image file must pass before the platform decodes it: the format by
// signature (PNG, ICO; nothing else) and every size its headers declare.
// A counting decoder shows that refused files never reach the platform.
#include <gtest/gtest.h>

#include "bridge/image/image_file.h"
#include "image_bytes.h"

namespace orvel::bridge {
namespace {

using test::Bytes;
using test::ico_file;
using test::png_file;

struct FileCase {
    const char* name;
    Bytes file;
    const char* error;  // null: handed to the decoder
};

TEST(ImageFile, OnlyPngAndIcoWithinTheLimitReachTheDecoder) {
    Bytes small = png_file(2, 1, Bytes(8, 200));
    Bytes cursor = ico_file({small});
    cursor[2] = 2;  // a cursor file, not an icon
    Bytes no_header = small;
    no_header[12] = 'X';
    const FileCase cases[] = {
        {"png", small, nullptr},
        {"ico holding a png", ico_file({small, png_file(1, 1, Bytes(4, 9))}), nullptr},
        {"empty", {}, "the image format is not supported: only PNG and ICO are"},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "the image format is not supported: only PNG and ICO are"},
        {"jpeg", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10}, "the image format is not supported: only PNG and ICO are"},
        {"cursor", cursor, "the image format is not supported: only PNG and ICO are"},
        {"png signature alone", Bytes(small.begin(), small.begin() + 8), "the PNG data is damaged: no header chunk"},
        {"png without its header chunk", no_header, "the PNG data is damaged: no header chunk"},
        {"png of no pixels", png_file(0, 5, {}), "the image is empty"},
        {"png declaring 2049x2048", png_file(2049, 2048, {}),
         "the image is too large: 2049x2048 is over the limit of 16 MiB of pixels"},
        {"png declaring 4 billion rows", png_file(1, 0xffffffffu, {}),
         "the image is too large: 1x4294967295 is over the limit of 16 MiB of pixels"},
        {"ico whose picture lies past the end", ico_file({small}, 1),
         "the icon file is damaged: picture 1 lies outside the file"},
        {"ico whose directory is cut off", Bytes{0, 0, 1, 0, 3, 0, 0, 0}, "the icon file is damaged: its directory is cut off"},
        {"ico holding a huge png", ico_file({small, png_file(4096, 4096, {})}),
         "the image is too large: 4096x4096 is over the limit of 16 MiB of pixels"},
    };
    for (const auto& c : cases) {
        int decoded = 0;
        shell::ImageDecoder decoder = [&](std::span<const std::uint8_t>, shell::ImageFormat) -> Result<RgbaImage> {
            ++decoded;
            return RgbaImage{1, 1, {1, 2, 3, 4}};
        };
        auto image = decode_image_file(c.file, decoder);
        if (c.error) {
            ASSERT_FALSE(image) << c.name;
            EXPECT_EQ(image.error().detail, c.error) << c.name;
            EXPECT_EQ(decoded, 0) << c.name;
        } else {
            EXPECT_TRUE(image) << c.name;
            EXPECT_EQ(decoded, 1) << c.name;
        }
    }
}

TEST(ImageFile, WhatTheDecoderGivesBackIsCheckedToo) {
    Bytes file = png_file(1, 1, Bytes(4, 1));
    auto answer = [&](RgbaImage image) {
        return decode_image_file(file, [&](std::span<const std::uint8_t>, shell::ImageFormat) -> Result<RgbaImage> {
            return image;
        });
    };
    EXPECT_EQ(answer(RgbaImage{2, 2, Bytes(15)}).error().detail, "the decoder gave the wrong number of pixels");
    EXPECT_EQ(answer(RgbaImage{4096, 4096, {}}).error().detail,
              "the image is too large: 4096x4096 is over the limit of 16 MiB of pixels");
    EXPECT_TRUE(answer(RgbaImage{1, 1, Bytes(4)}));
}

}  // namespace
}  // namespace orvel::bridge
