// Writes the constant asset map as plain C++ source, which compiles with
// every compiler the client is built with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "perfect_hash.h"

namespace orvel::packer {

struct PackedAsset {
    std::string key;
    std::vector<std::uint8_t> brotli;
    std::size_t decoded_size = 0;
};

// The source that defines embedded_asset_map() (asset_map.h) with these
// entries in this order, this perfect hash and empty security-hash lists.
std::string asset_map_source(const std::vector<PackedAsset>& assets, const PerfectHash& hash);

}  // namespace orvel::packer
