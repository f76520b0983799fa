// The constant record of compressed page assets compiled into the client.
#pragma once

#include "asset_store.h"

namespace orvel {

class EmbeddedAssets final : public AssetStore {
public:
    void prepare(App&) override {}
    std::optional<std::vector<std::uint8_t>> fetch(std::string_view) const override { return std::nullopt; }
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list() const override { return {}; }
    std::vector<std::string_view> security_hashes(std::string_view) const override { return {}; }
};

}  // namespace orvel
