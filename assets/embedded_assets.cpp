#include "embedded_assets.h"

#include "brotli_stream.h"

namespace orvel {

EmbeddedAssets::EmbeddedAssets() : map_(&embedded_asset_map()) {}

EmbeddedAssets::EmbeddedAssets(const AssetMap& map) : map_(&map) {}

void EmbeddedAssets::prepare(App&) {
    // The record is complete at build time; there is nothing to get ready.
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssets::fetch(std::string_view key) const {
    const AssetEntry* entry = find_asset(*map_, key);
    if (entry == nullptr) return std::nullopt;
    return decode_brotli_stream(entry->brotli, entry->decoded_size);
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> EmbeddedAssets::list() const {
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> out;
    out.reserve(map_->entries.size());
    for (const AssetEntry& entry : map_->entries) out.emplace_back(entry.key, entry.brotli);
    return out;
}

std::vector<std::string_view> EmbeddedAssets::security_hashes(std::string_view page_key) const {
    std::vector<std::string_view> out(map_->global_hashes.begin(), map_->global_hashes.end());
    for (const PageHashes& page : map_->page_hashes) {
        if (page.page_key == page_key) out.insert(out.end(), page.hashes.begin(), page.hashes.end());
    }
    return out;
}

}  // namespace orvel
