#include "local_request.h"

#include <array>

#include "asset_key.h"
#include "content_security.h"
#include "content_type.h"
#include "request_path.h"
#include "utf8.h"

namespace orvel {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

LocalResponse local_error_response(const LocalRequestContext& context, std::string_view text) {
    LocalResponse response;
    response.status = 500;
    response.headers = {{"Access-Control-Allow-Origin", context.window_origin}, {"Content-Type", "text/plain"}};
    response.body = bytes_of(text);
    return response;
}

std::optional<std::string_view> LocalResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return std::nullopt;
}

LocalResponse answer_local_request(const LocalRequestContext& context, std::string_view address) {
    const std::string name = requested_asset_name(address, context.prefix);

    const std::array<std::string, 4> tries = {
        asset_key_from_path(name),
        asset_key_from_path(name + ".html"),
        asset_key_from_path(name + "/index.html"),
        asset_key_from_path("index.html"),
    };
    std::optional<std::vector<std::uint8_t>> content;
    const std::string* matched = nullptr;
    for (const std::string& key : tries) {
        content = context.assets.fetch(key);
        if (content) {
            matched = &key;
            break;
        }
    }
    if (!content) return local_error_response(context, "asset not found: " + name);

    std::optional<std::string> csp;
    if (matched->ends_with(".html")) {
        // Pages are text; a page with broken UTF-8 is served with it replaced.
        std::string_view text(reinterpret_cast<const char*>(content->data()), content->size());
        if (!is_valid_utf8(text)) content = bytes_of(to_valid_utf8(text));
        if (context.security.csp)
            csp = content_security_header(*context.security.csp, context.assets.security_hashes(*matched));
    }

    LocalResponse response;
    response.headers.emplace_back("Access-Control-Allow-Origin", context.window_origin);
    if (context.security.headers)
        response.headers.insert(response.headers.end(), context.security.headers->begin(),
                                context.security.headers->end());
    response.headers.emplace_back("Content-Type", std::string(content_type_for(name, *content)));
    if (csp) response.headers.emplace_back("Content-Security-Policy", std::move(*csp));
    response.body = std::move(*content);
    return response;
}

}  // namespace orvel
