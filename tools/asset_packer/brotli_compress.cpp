#include "brotli_compress.h"

#include <brotli/encode.h>

namespace orvel::packer {

Result<std::vector<std::uint8_t>> brotli_compress(std::string_view content) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(content.size()));
    std::size_t size = out.size();
    // Best quality: packing runs once per build, decoding runs per request.
    if (out.empty() || !BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                                              content.size(), reinterpret_cast<const std::uint8_t*>(content.data()),
                                              &size, out.data()))
        return make_error(ErrorKind::brotli, "compression failed");
    out.resize(size);
    return out;
}

}  // namespace orvel::packer
