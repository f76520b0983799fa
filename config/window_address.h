// Where a window's web view starts: a remote address or a page of the
// application's own local origin.
#pragma once

#include <string>
#include <variant>

#include "url.h"

namespace orvel {

struct WebAddress {
    Url url;  // absolute, parsed when the configuration is built
};

struct LocalPage {
    std::string path;  // relative to the local origin, e.g. "index.html"
};

using WindowAddress = std::variant<WebAddress, LocalPage>;

}  // namespace orvel
