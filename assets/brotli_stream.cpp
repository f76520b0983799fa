#include "brotli_stream.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace orvel {
namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// Reserving the whole recorded size saves regrowth for the real assets; the
// cap keeps a bogus recorded size from claiming memory the stream never fills.
constexpr std::size_t kReserveLimit = std::size_t{16} << 20;

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_brotli_stream(std::span<const std::uint8_t> stream,
                                                              std::size_t decoded_size) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(std::min(decoded_size, kReserveLimit));

    std::size_t available_in = stream.size();
    const std::uint8_t* next_in = stream.data();
    std::size_t available_out = 0;
    for (;;) {
        // With no output buffer of ours, the decoder keeps the output and we
        // take it piece by piece, so the size check happens before copying.
        BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
        const std::size_t before = out.size();
        while (BrotliDecoderHasMoreOutput(decoder.get())) {
            std::size_t piece = 0;
            const std::uint8_t* data = BrotliDecoderTakeOutput(decoder.get(), &piece);
            if (piece > decoded_size - out.size()) return std::nullopt;  // more than recorded
            out.insert(out.end(), data, data + piece);
        }
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            if (out.size() == before) return std::nullopt;  // no progress: never spin
            continue;
        }
        if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;  // corrupt, or ends early
        break;
    }
    // Bytes after the end of the stream, or a stream shorter than recorded,
    // mean the entry is not what the packer wrote.
    if (available_in != 0 || out.size() != decoded_size) return std::nullopt;
    return out;
}

}  // namespace orvel
