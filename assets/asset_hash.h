// The hash behind the constant asset map. The packer and the lookup both use
// this header, so a key always lands in the slot the packer chose for it.
// Plain C++ with no dependencies: it is compiled for the build host (packer)
// and for every target the client is built for.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvel::asset_hash {

// Spreads the bits of a 64-bit value (the MurmurHash3 finaliser).
constexpr std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// One pass over the key: seeded FNV-1a, then mixed so that both halves of
// the result are usable on their own.
constexpr std::uint64_t key_hash(std::string_view key, std::uint64_t seed) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ mix(seed);
    for (char c : key) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001b3ULL;
    }
    return mix(h ^ key.size());
}

// The bucket a key hash belongs to; each bucket has one pilot value.
constexpr std::uint64_t bucket_of(std::uint64_t hash, std::uint64_t bucket_count) {
    return (hash >> 32) % bucket_count;
}

// The slot a key hash takes, given its bucket's pilot. Costs no second pass
// over the key.
constexpr std::uint64_t slot_of(std::uint64_t hash, std::uint32_t pilot, std::uint64_t slot_count) {
    return (hash ^ mix(pilot + 0x9e3779b97f4a7c15ULL)) % slot_count;
}

}  // namespace orvel::asset_hash
