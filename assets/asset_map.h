// The layout of the constant asset map that the packer generates: entries in
// entry order, plus a perfect hash (one pilot per bucket, one entry index per
// slot) so that a lookup costs one hash and one whole-key comparison.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvel {

struct AssetEntry {
    std::string_view key;                 // begins with "/"
    std::span<const std::uint8_t> brotli; // one complete Brotli stream
    std::size_t decoded_size;             // what the stream must decode to
};

struct PageHashes {
    std::string_view page_key;
    std::span<const std::string_view> hashes;
};

struct AssetMap {
    static constexpr std::uint32_t kEmptySlot = 0xffffffffU;

    std::uint64_t seed = 0;
    std::span<const AssetEntry> entries;
    std::span<const std::uint32_t> pilots;  // one per bucket; never empty
    std::span<const std::uint32_t> slots;   // entry index or kEmptySlot; never empty
    std::span<const std::string_view> global_hashes;
    std::span<const PageHashes> page_hashes;
};

// The entry stored under exactly `key`, or null.
const AssetEntry* find_asset(const AssetMap& map, std::string_view key);

// The map compiled into the client (generated at build time).
const AssetMap& embedded_asset_map();

}  // namespace orvel
