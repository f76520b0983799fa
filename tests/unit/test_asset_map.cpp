#include "test_asset_map.h"

#include <stdexcept>

#include "brotli_compress.h"
#include "perfect_hash.h"

namespace orvel::testing {

TestAssetMap::TestAssetMap(std::vector<RawAsset> assets, std::vector<std::string> global_hashes,
                           std::vector<PageHashList> page_hashes)
    : assets_(std::move(assets)) {
    std::vector<std::string> keys;
    for (const RawAsset& asset : assets_) {
        entries_.push_back({asset.key, asset.stream, asset.decoded_size});
        keys.push_back(asset.key);
    }
    auto hash = packer::build_perfect_hash(keys);
    if (!hash) throw std::runtime_error(hash.error().describe());
    pilots_ = hash.value().pilots;
    slots_ = hash.value().slots;

    for (std::string& h : global_hashes) global_.push_back(texts_.emplace_back(std::move(h)));
    for (PageHashList& page : page_hashes) {
        auto& list = page_lists_.emplace_back();
        for (std::string& h : page.hashes) list.push_back(texts_.emplace_back(std::move(h)));
        pages_.push_back({texts_.emplace_back(std::move(page.page_key)), list});
    }
    map_ = AssetMap{hash.value().seed, entries_, pilots_, slots_, global_, pages_};
}

std::vector<RawAsset> packed(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<RawAsset> out;
    for (const auto& [key, content] : files) {
        auto stream = packer::brotli_compress(content);
        if (!stream) throw std::runtime_error(stream.error().describe());
        out.push_back({key, std::move(stream).value(), content.size()});
    }
    return out;
}

}  // namespace orvel::testing
