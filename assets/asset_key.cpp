#include "asset_key.h"

namespace orvel {

std::string asset_key_from_path(std::string_view path) {
    std::string key;
    key.reserve(path.size() + 1);
    if (path.empty() || (path.front() != '/' && path.front() != '\\')) key += '/';
    for (char c : path) key += (c == '\\') ? '/' : c;
    return key;
}

}  // namespace orvel
