// How a path names an asset: one leading "/", and "/" between components,
// where a backslash separates components just as "/" does.
#pragma once

#include <string>
#include <string_view>

namespace orvel {

// "index.html", "/index.html" and "\index.html" all give "/index.html".
std::string asset_key_from_path(std::string_view path);

}  // namespace orvel
