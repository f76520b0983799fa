// Small image files built in the test, byte for byte: PNG (stored, not
// compressed, so any size header can be written) and ICO around them.
#pragma once

#include <cstdint>
#include <vector>

namespace orvel::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t crc32(const Bytes& data, std::size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out, start));
}

// An 8-bit RGBA PNG whose header says width x height; `rgba` holds the rows
// actually written (fewer make a cut-off picture).
inline Bytes png_file(std::uint32_t width, std::uint32_t height, const Bytes& rgba) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    Bytes raw;
    std::size_t row = std::size_t{width} * 4;
    for (std::size_t at = 0; row > 0 && at + row <= rgba.size(); at += row) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at), rgba.begin() + static_cast<std::ptrdiff_t>(at + row));
    }
    // zlib stream of stored blocks, with its Adler-32.
    Bytes z{0x78, 0x01};
    std::size_t at = 0;
    do {
        std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

// An icon file holding `pictures` (PNG files), each entry naming its size
// as given; `offset_shift` moves the first entry's data offset.
inline Bytes ico_file(const std::vector<Bytes>& pictures, std::uint32_t offset_shift = 0) {
    Bytes out{0, 0, 1, 0, static_cast<std::uint8_t>(pictures.size()), 0};
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // A bitmap's entry names its size; a PNG's size is in the PNG itself.
        bool png = pictures[i].size() > 1 && pictures[i][1] == 'P';
        const std::uint8_t w = png ? std::uint8_t{0} : pictures[i][4];
        const auto h = static_cast<std::uint8_t>(png ? 0 : pictures[i][8] / 2);
        out.insert(out.end(), {w, h, 0, 0, 1, 0, 32, 0});
        le32(static_cast<std::uint32_t>(pictures[i].size()));
        le32(offset + (i == 0 ? offset_shift : 0));
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const auto& p : pictures) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A 32-bit bitmap picture for an icon file: its header (height doubled for
// the mask), the pixels bottom-up as BGRA, then an empty mask.
inline Bytes icon_bitmap(std::uint32_t width, std::uint32_t height, const Bytes& rgba) {
    Bytes out;
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    le32(40);
    le32(width);
    le32(height * 2);
    out.insert(out.end(), {1, 0, 32, 0});
    for (int i = 0; i < 6; ++i) le32(0);
    for (std::uint32_t y = height; y-- > 0;)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(y * width + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    std::size_t mask_row = ((width + 31) / 32) * 4;
    out.insert(out.end(), mask_row * height, 0);
    return out;
}

}  // namespace orvel::test
