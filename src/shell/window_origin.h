// The origin a web view's local answers name in Access-Control-Allow-Origin,
// fixed when the web view is created.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "local_origin.h"
#include "window_address.h"

namespace orvel::shell {

// The local origin of `scheme` in the platform's spelling, without a
// trailing "/": "orvel://localhost", or "http(s)://orvel.localhost".
std::string local_origin_of(std::string_view scheme, const LocalOrigin& local, bool https = false);

// The origin of a web view created with `address`: "null" for a data
// address, scheme://host[:port] for http and https, otherwise the local
// origin of the address's scheme. A local page lives at the shell's own
// local origin.
std::string window_origin(const WindowAddress& address, const LocalOrigin& local);

// The origin of an address or of an origin text (scheme://host[:port]);
// nothing when it has no host.
std::optional<std::string> origin_of_address(std::string_view address);

}  // namespace orvel::shell
