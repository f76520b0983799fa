#include "bridge/image/image_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvel::bridge {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

Error image_error(std::string detail) { return make_error(ErrorKind::image, std::move(detail)); }

std::uint32_t big_endian32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
std::uint32_t little_endian32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at + 3]} << 24 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 1]} << 8 | b[at];
}
std::uint16_t little_endian16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at + 1] << 8 | b[at]);
}

bool is_png(std::span<const std::uint8_t> file) {
    return file.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), file.begin());
}

// An icon file: reserved 0, type 1 (an icon, not a cursor), at least one entry.
bool is_ico(std::span<const std::uint8_t> file) {
    return file.size() >= 6 && little_endian16(file, 0) == 0 && little_endian16(file, 2) == 1 && little_endian16(file, 4) > 0;
}

// The size in a PNG's header chunk, which must come first.
Result<void> check_png_header(std::span<const std::uint8_t> png) {
    if (png.size() < 33 || big_endian32(png, 8) != 13 || png[12] != 'I' || png[13] != 'H' || png[14] != 'D' || png[15] != 'R')
        return image_error("the PNG data is damaged: no header chunk");
    return check_image_size(big_endian32(png, 16), big_endian32(png, 20));
}

// One picture of an icon file: where it lies and the size it declares.
struct IconPicture {
    std::size_t offset = 0, size = 0;
    std::uint64_t width = 0, height = 0;
    bool png = false;
};

Result<std::vector<IconPicture>> ico_pictures(std::span<const std::uint8_t> file) {
    std::size_t count = little_endian16(file, 4);
    if (file.size() < 6 + count * 16) return image_error("the icon file is damaged: its directory is cut off");
    std::vector<IconPicture> pictures;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = 6 + i * 16;
        std::uint64_t size = little_endian32(file, entry + 8), offset = little_endian32(file, entry + 12);
        if (size == 0 || offset + size > file.size())
            return image_error("the icon file is damaged: picture " + std::to_string(i + 1) + " lies outside the file");
        IconPicture p{static_cast<std::size_t>(offset), static_cast<std::size_t>(size), 0, 0, false};
        auto picture = file.subspan(p.offset, p.size);
        if (is_png(picture)) {
            if (auto ok = check_png_header(picture); !ok) return ok.error();
            p.png = true;
            p.width = big_endian32(picture, 16);
            p.height = big_endian32(picture, 20);
        } else {
            // A device-independent bitmap: its header's height counts the mask too.
            if (picture.size() < 16) return image_error("the icon file is damaged: a picture has no header");
            auto width = static_cast<std::int32_t>(little_endian32(picture, 4));
            auto height = static_cast<std::int32_t>(little_endian32(picture, 8));
            if (width <= 0 || height == 0) return image_error("the icon file is damaged: a picture has no size");
            std::uint64_t rows = height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                                            : static_cast<std::uint64_t>(height);
            p.width = static_cast<std::uint64_t>(width);
            p.height = std::max<std::uint64_t>(rows / 2, 1);
            if (auto ok = check_image_size(p.width, p.height); !ok) return ok.error();
        }
        pictures.push_back(p);
    }
    return pictures;
}

}  // namespace

Result<void> check_image_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return image_error("the image is empty");
    // Both fit in 32 bits here, so the product cannot overflow.
    if (width > UINT32_MAX || height > UINT32_MAX || width * height * 4 > kMaxImagePixelBytes)
        return image_error("the image is too large: " + std::to_string(width) + "x" + std::to_string(height) +
                           " is over the limit of " + std::to_string(kMaxImagePixelBytes / (1024 * 1024)) +
                           " MiB of pixels");
    return {};
}

Result<shell::ImageFormat> image_format_of(std::span<const std::uint8_t> file) {
    if (is_png(file)) return shell::ImageFormat::Png;
    if (is_ico(file)) return shell::ImageFormat::Ico;
    return image_error("the image format is not supported: only PNG and ICO are");
}

Result<shell::ImageFormat> check_image_file(std::span<const std::uint8_t> file) {
    auto format = image_format_of(file);
    if (!format) return format;
    if (format.value() == shell::ImageFormat::Png) {
        if (auto ok = check_png_header(file); !ok) return ok.error();
    } else if (auto pictures = ico_pictures(file); !pictures) {
        return pictures.error();
    }
    return format;
}

Result<RgbaImage> decode_image_file(std::span<const std::uint8_t> file, const shell::ImageDecoder& decoder) {
    auto format = check_image_file(file);
    if (!format) return format.error();
    if (!decoder) return image_error("this build has no image decoder");
    // Of an icon file, the largest picture, the same on every platform. A PNG
    // picture is decoded as the PNG it is (not every icon decoder reads
    // them); a bitmap goes to the decoder as an icon file of that one picture.
    std::span<const std::uint8_t> input = file;
    shell::ImageFormat input_format = format.value();
    std::vector<std::uint8_t> single;
    if (input_format == shell::ImageFormat::Ico) {
        auto pictures = ico_pictures(file).value();
        std::size_t best = 0;
        for (std::size_t i = 1; i < pictures.size(); ++i)
            if (pictures[i].width * pictures[i].height > pictures[best].width * pictures[best].height) best = i;
        const IconPicture& p = pictures[best];
        if (p.png) {
            input = file.subspan(p.offset, p.size);
            input_format = shell::ImageFormat::Png;
        } else {
            const std::size_t entry = 6 + best * 16;
            single.assign({0, 0, 1, 0, 1, 0});
            single.insert(single.end(), file.begin() + static_cast<std::ptrdiff_t>(entry),
                          file.begin() + static_cast<std::ptrdiff_t>(entry + 12));
            for (int shift = 0; shift < 32; shift += 8) single.push_back(static_cast<std::uint8_t>(22u >> shift));
            single.insert(single.end(), file.begin() + static_cast<std::ptrdiff_t>(p.offset),
                          file.begin() + static_cast<std::ptrdiff_t>(p.offset + p.size));
            input = single;
        }
    }
    auto image = decoder(input, input_format);
    if (!image) return image;
    const RgbaImage& decoded = image.value();
    if (auto ok = check_image_size(decoded.width, decoded.height); !ok) return ok.error();
    if (decoded.pixels.size() != std::size_t{decoded.width} * decoded.height * 4)
        return image_error("the decoder gave the wrong number of pixels");
    return image;
}

}  // namespace orvel::bridge
