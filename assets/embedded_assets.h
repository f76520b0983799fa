// The constant record of compressed page assets compiled into the client,
// reached through the AssetStore interface.
#pragma once

#include "asset_map.h"
#include "asset_store.h"

namespace orvel {

class EmbeddedAssets final : public AssetStore {
public:
    // The assets packed into this build.
    EmbeddedAssets();
    // Any map, e.g. one built by a test or a fuzzer. It must outlive the store.
    explicit EmbeddedAssets(const AssetMap& map);

    void prepare(App& app) override;
    std::optional<std::vector<std::uint8_t>> fetch(std::string_view key) const override;
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list() const override;
    std::vector<std::string_view> security_hashes(std::string_view page_key) const override;

private:
    const AssetMap* map_;
};

}  // namespace orvel
