#include "request_path.h"

#include "utf8.h"

namespace orvel {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%" and two hex digits give one byte; any other "%" stays as written.
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string requested_asset_name(std::string_view address, std::string_view prefix) {
    address = address.substr(0, address.find_first_of("?#"));
    std::string_view path = address.starts_with(prefix) ? address.substr(prefix.size()) : std::string_view{};
    if (path.ends_with('/')) path.remove_suffix(1);

    std::string name = to_valid_utf8(percent_decode(path));
    if (name.empty()) return "index.html";
    if (name.front() == '/') name.erase(0, 1);
    return name;
}

}  // namespace orvel
