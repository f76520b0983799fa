// libFuzzer target for what pages and the asset record can put in front of
// the local origin: any request address, and any bytes where a Brotli stream
// should be. The first input byte picks the case; the rest is the input.
// Beyond crashes and sanitizer reports, each case traps when an answer
// breaks a rule the handler promises.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app_config.h"
#include "embedded_assets.h"
#include "local_request.h"

namespace {

using namespace orvel;

constexpr std::string_view kOrigin = "orvel://localhost";

void check(bool rule) {
    if (!rule) __builtin_trap();
}

const SecurityConfig& configured_security() {
    static const SecurityConfig security = [] {
        SecurityConfig s;
        s.csp = ContentSecurityPolicy{std::string("default-src 'self'; script-src 'self'")};
        s.headers = ResponseHeaders{{"X-Frame-Options", "DENY"}};
        return s;
    }();
    return security;
}

// Any address through the store compiled into the client: the fallback page
// always answers, as a 200 with the window origin.
void request_embedded(std::string_view address) {
    static const EmbeddedAssets store;
    static const SecurityConfig security;
    LocalResponse response = answer_local_request({store, security, std::string(kOrigin), "https://chat.orvel.com"}, address);
    check(response.status == 200 && response.body.size() == 98);
    check(response.header("Access-Control-Allow-Origin") == "https://chat.orvel.com");
}

// Any address through a store with one entry whose stream is `stream` and
// whose recorded size is `recorded`: fetch gives all of it or nothing, and
// the handler answers either way.
void store_with_stream(std::span<const std::uint8_t> stream, std::size_t recorded, std::string_view address) {
    const AssetEntry entry{"/index.html", stream, recorded};
    const std::uint32_t pilot = 0, slot = 0;
    const AssetMap map{0, {&entry, 1}, {&pilot, 1}, {&slot, 1}, {}, {}};
    const EmbeddedAssets store(map);

    auto content = store.fetch("/index.html");
    check(!content || content->size() == recorded);

    LocalResponse response = answer_local_request({store, configured_security(), std::string(kOrigin), "null"}, address);
    check(response.status == (content ? 200 : 500));
}

std::vector<std::uint8_t> real_stream() {
    auto entries = EmbeddedAssets().list();
    return {entries.at(0).second.begin(), entries.at(0).second.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t mode = data[0] % 3;
    const std::size_t recorded = static_cast<std::size_t>(data[1]) | (static_cast<std::size_t>(data[2] & 0x3F) << 8);
    std::span<const std::uint8_t> rest(data + 3, size - 3);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());

    switch (mode) {
        case 0:
            request_embedded(text);
            break;
        case 1:
            // Arbitrary bytes as the stream.
            store_with_stream(rest, recorded, "orvel://localhost/x");
            break;
        default: {
            // The real stream with the input's bytes XORed over it and its end
            // cut where the input says: reaches deep into the decoder.
            std::vector<std::uint8_t> stream = real_stream();
            for (std::size_t i = 0; i < rest.size(); ++i) stream[i % stream.size()] ^= rest[i];
            stream.resize(stream.size() - (data[1] % 4 == 0 ? data[2] % stream.size() : 0));
            store_with_stream(stream, 98, "orvel://localhost/chat");
            break;
        }
    }
    return 0;
}
