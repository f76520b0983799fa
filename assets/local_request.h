// Answers a request at the application's local origin from the asset store.
// Portable: each platform's web view layer turns its request into an address
// and the answer back into its own response type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_config.h"
#include "asset_store.h"

namespace orvel {

struct LocalResponse {
    int status = 200;
    ResponseHeaders headers;  // in sending order, Content-Type among them
    std::vector<std::uint8_t> body;

    // The value of the first header called `name` (exact spelling), if any.
    std::optional<std::string_view> header(std::string_view name) const;
};

// What stays fixed for one web view.
struct LocalRequestContext {
    const AssetStore& assets;
    const SecurityConfig& security;
    std::string prefix;         // the local origin requests arrive under, e.g. "orvel://localhost"
    std::string window_origin;  // sent in Access-Control-Allow-Origin
};

// Serves `address`: the asset it names, else that name + ".html", else its
// "/index.html", else the fallback page; status 500 when none exists. Reads
// only the store and the configuration, so any page may reach it.
LocalResponse answer_local_request(const LocalRequestContext& context, std::string_view address);

// The handler's error answer: status 500 with `text` as a plain-text body.
LocalResponse local_error_response(const LocalRequestContext& context, std::string_view text);

}  // namespace orvel
