// The interface through which the shell reaches the embedded page assets.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvel {

class App;

class AssetStore {
public:
    virtual ~AssetStore() = default;

    // Lets a store get ready for the application.
    virtual void prepare(App& app) = 0;
    // The decoded content of one asset, as a new buffer, or absent.
    virtual std::optional<std::vector<std::uint8_t>> fetch(std::string_view key) const = 0;
    // Every entry as stored (still compressed), in entry order.
    virtual std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list() const = 0;
    // Content-security hash sources for a page: the global ones, then the page's own.
    virtual std::vector<std::string_view> security_hashes(std::string_view page_key) const = 0;
};

}  // namespace orvel
