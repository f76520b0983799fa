#include "local_origin.h"

#include <algorithm>

#include "url.h"

namespace orvel {

LocalOrigin LocalOrigin::of_this_platform() {
#if defined(_WIN32)
    return LocalOrigin{Form::LocalhostHost};
#else
    return LocalOrigin{Form::CustomScheme};
#endif
}

bool is_local_origin(std::string_view address, const LocalOrigin& local) {
    auto parsed = parse_url(address);
    if (!parsed) return false;
    const Url& url = parsed.value();
    auto registered = [&](std::string_view name) {
        return std::find(local.custom_protocols.begin(), local.custom_protocols.end(), name) != local.custom_protocols.end();
    };

    if (local.form == LocalOrigin::Form::CustomScheme) {
        // The local origin is <protocol>://localhost. (a) and (b) ask for its
        // scheme and host; (c), a registered protocol in the local origin's
        // scheme, is the same test in this spelling.
        return url.scheme == local.protocol && url.host == "localhost" && registered(url.scheme);
    }

    // The local origin's scheme follows the page: https for an https page, http otherwise.
    const std::string scheme = url.scheme == "https" ? "https" : "http";
    if (url.scheme != scheme) return false;
    const std::string suffix = ".localhost";
    if (url.host == local.protocol + suffix) return true;  // (a); (b) is the same origin without a port
    if (url.host.size() > suffix.size() && url.host.ends_with(suffix))  // (c)
        return registered(url.host.substr(0, url.host.size() - suffix.size()));
    return false;
}

}  // namespace orvel
