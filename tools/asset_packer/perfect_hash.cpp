#include "perfect_hash.h"

#include <algorithm>
#include <numeric>

#include "asset_hash.h"
#include "asset_map.h"

namespace orvel::packer {
namespace {

constexpr std::uint32_t kMaxPilot = 1u << 16;
constexpr std::uint64_t kMaxSeeds = 256;

// Places every bucket, largest first, at the first pilot whose slots are all
// free; false when some bucket has no such pilot under this seed.
bool place(const std::vector<std::uint64_t>& hashes, PerfectHash& out) {
    const std::uint64_t bucket_count = out.pilots.size(), slot_count = out.slots.size();
    std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
    for (std::uint32_t i = 0; i < hashes.size(); ++i)
        buckets[asset_hash::bucket_of(hashes[i], bucket_count)].push_back(i);

    std::vector<std::uint32_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });

    std::vector<std::uint64_t> chosen;
    for (std::uint32_t b : order) {
        const auto& members = buckets[b];
        if (members.empty()) break;
        bool placed = false;
        for (std::uint32_t pilot = 0; pilot < kMaxPilot && !placed; ++pilot) {
            chosen.clear();
            for (std::uint32_t i : members) {
                std::uint64_t slot = asset_hash::slot_of(hashes[i], pilot, slot_count);
                if (out.slots[slot] != AssetMap::kEmptySlot ||
                    std::find(chosen.begin(), chosen.end(), slot) != chosen.end())
                    break;
                chosen.push_back(slot);
            }
            if (chosen.size() != members.size()) continue;
            for (std::size_t k = 0; k < members.size(); ++k) out.slots[chosen[k]] = members[k];
            out.pilots[b] = pilot;
            placed = true;
        }
        if (!placed) return false;
    }
    return true;
}

}  // namespace

Result<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys) {
    const std::size_t n = keys.size();
    // A quarter of the slots spare keeps the pilot search short.
    const std::size_t slot_count = std::max<std::size_t>(1, n + (n + 3) / 4);
    const std::size_t bucket_count = std::max<std::size_t>(1, (n + 3) / 4);
    for (std::uint64_t seed = 0; seed < kMaxSeeds; ++seed) {
        PerfectHash out{seed, std::vector<std::uint32_t>(bucket_count, 0),
                        std::vector<std::uint32_t>(slot_count, AssetMap::kEmptySlot)};
        std::vector<std::uint64_t> hashes;
        for (const std::string& key : keys) hashes.push_back(asset_hash::key_hash(key, seed));
        if (place(hashes, out)) return out;
    }
    return make_error(ErrorKind::asset_map, "no perfect hash found for " + std::to_string(n) + " keys");
}

}  // namespace orvel::packer
