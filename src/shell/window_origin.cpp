#include "shell/window_origin.h"

namespace orvel::shell {

std::string local_origin_of(std::string_view scheme, const LocalOrigin& local, bool https) {
    if (local.form == LocalOrigin::Form::CustomScheme) return std::string(scheme) + "://localhost";
    return (https ? "https://" : "http://") + std::string(scheme) + ".localhost";
}

std::string window_origin(const WindowAddress& address, const LocalOrigin& local) {
    if (std::holds_alternative<LocalPage>(address)) return local_origin_of(local.protocol, local);
    const Url& url = std::get<WebAddress>(address).url;
    if (url.scheme == "data") return "null";
    if (url.scheme == "http" || url.scheme == "https") return url.origin();
    return local_origin_of(url.scheme, local);
}

std::optional<std::string> origin_of_address(std::string_view address) {
    auto url = parse_url(address);
    if (!url || url.value().host.empty()) return std::nullopt;
    return url.value().origin();
}

}  // namespace orvel::shell
