#include "asset_map.h"

#include "asset_hash.h"

namespace orvel {

const AssetEntry* find_asset(const AssetMap& map, std::string_view key) {
    // A map built by hand (tests, fuzzing) may be malformed: every index is
    // checked rather than trusted.
    if (map.pilots.empty() || map.slots.empty()) return nullptr;
    const std::uint64_t hash = asset_hash::key_hash(key, map.seed);
    const std::uint32_t pilot = map.pilots[asset_hash::bucket_of(hash, map.pilots.size())];
    const std::uint32_t index = map.slots[asset_hash::slot_of(hash, pilot, map.slots.size())];
    if (index >= map.entries.size()) return nullptr;
    const AssetEntry& entry = map.entries[index];
    return entry.key == key ? &entry : nullptr;
}

}  // namespace orvel
