// Builds the perfect hash of the asset map: a seed, one pilot per bucket and
// the entry index of every slot, such that every key gets a slot of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "result.h"

namespace orvel::packer {

struct PerfectHash {
    std::uint64_t seed = 0;
    std::vector<std::uint32_t> pilots;
    std::vector<std::uint32_t> slots;  // entry index, or 0xffffffff for a free slot
};

// `keys` must be distinct; entry i is keys[i].
Result<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace orvel::packer
