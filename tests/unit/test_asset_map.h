// A real asset map built at test time from a test's own entries, with the
// packer's perfect hash, so EmbeddedAssets can be tested over any content.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "asset_map.h"

namespace orvel::testing {

struct RawAsset {
    std::string key;
    std::vector<std::uint8_t> stream;  // stored as given: may be anything
    std::size_t decoded_size = 0;
};

struct PageHashList {
    std::string page_key;
    std::vector<std::string> hashes;
};

class TestAssetMap {
public:
    explicit TestAssetMap(std::vector<RawAsset> assets, std::vector<std::string> global_hashes = {},
                          std::vector<PageHashList> page_hashes = {});
    TestAssetMap(const TestAssetMap&) = delete;
    TestAssetMap& operator=(const TestAssetMap&) = delete;

    const AssetMap& map() const { return map_; }

private:
    std::vector<RawAsset> assets_;
    std::vector<AssetEntry> entries_;
    std::vector<std::uint32_t> pilots_, slots_;
    std::deque<std::string> texts_;  // stable storage for every hash source
    std::vector<std::string_view> global_;
    std::deque<std::vector<std::string_view>> page_lists_;
    std::vector<PageHashes> pages_;
    AssetMap map_;
};

// `files` as (key, content), each compressed the way the packer does it.
std::vector<RawAsset> packed(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace orvel::testing
