#include "shell/single_instance.h"

#include <cstdint>
#include <cstdio>

namespace orvel::shell {

std::string instance_name(std::string_view identifier, std::string_view data_folder) {
    while (data_folder.size() > 1 && (data_folder.back() == '/' || data_folder.back() == '\\'))
        data_folder.remove_suffix(1);
    // FNV-1a, 64 bits: a name, not a secret; the folder's owner holds it.
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (char c : data_folder) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return std::string(identifier) + "-" + hex;
}

}  // namespace orvel::shell
