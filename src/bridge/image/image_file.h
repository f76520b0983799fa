// What is checked about an image file before the platform decodes it: the
// format (PNG or ICO, by signature, never by name) and the picture sizes its
// headers declare, so that a small file cannot make the decoder allocate
// more than the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "icon/rgba_image.h"
#include "result.h"
#include "shell/image_decoder.h"

namespace orvel::bridge {

// Decoded pictures are held as RGBA; no picture may take more than this
// (2048 x 2048). `rgba` answers with every byte as a JSON number, which
// costs some 20 times the pixels on the way to the page.
inline constexpr std::uint64_t kMaxImagePixelBytes = 16ull * 1024 * 1024;
// Files read from disk are refused past this size unread.
inline constexpr std::uint64_t kMaxImageFileBytes = 64ull * 1024 * 1024;

// The file's format, or an error naming the accepted formats.
Result<shell::ImageFormat> image_format_of(std::span<const std::uint8_t> file);

// The format, once every picture the headers declare is within the limit
// and every icon entry lies inside the file.
Result<shell::ImageFormat> check_image_file(std::span<const std::uint8_t> file);

// A width x height RGBA picture within the limit, non-empty.
Result<void> check_image_size(std::uint64_t width, std::uint64_t height);

// Checks the file, decodes it with the platform's decoder and checks what
// came back.
Result<RgbaImage> decode_image_file(std::span<const std::uint8_t> file, const shell::ImageDecoder& decoder);

}  // namespace orvel::bridge
