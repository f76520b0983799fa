#include "shell/browser_version.h"

#include <charconv>

namespace orvel::shell {

std::optional<BrowserVersion> parse_browser_version(std::string_view text) {
    BrowserVersion version;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != '.') return std::nullopt;
            ++p;
        }
        if (p == end || *p < '0' || *p > '9') return std::nullopt;  // from_chars would take a sign
        auto [next, ec] = std::from_chars(p, end, version.parts[i]);
        if (ec != std::errc{}) return std::nullopt;
        p = next;
    }
    if (p != end) return std::nullopt;
    return version;
}

}  // namespace orvel::shell
