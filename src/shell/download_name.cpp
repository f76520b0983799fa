#include "shell/download_name.h"

#include <string_view>

namespace orvel::shell {
namespace {

constexpr std::size_t kMaxNameBytes = 200;  // leaves room for a ".part" and the like under 255

bool refused_in_names(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string sanitized_download_name(std::string_view suggested) {
    const std::size_t slash = suggested.find_last_of("/\\");
    if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);

    std::string name;
    for (char c : suggested) name += refused_in_names(static_cast<unsigned char>(c)) ? '_' : c;

    const std::size_t first = name.find_first_not_of(". ");
    if (first == std::string::npos) return "download";
    name.erase(0, first);
    name.erase(name.find_last_not_of(". ") + 1);

    if (name.size() > kMaxNameBytes) {
        std::size_t end = kMaxNameBytes;
        // Do not cut a UTF-8 sequence: back up over continuation bytes.
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name.resize(end);
        name.erase(name.find_last_not_of(". ") + 1);
    }
    return name.empty() ? "download" : name;
}

}  // namespace orvel::shell
