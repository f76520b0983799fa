#include "local_origin.h"

namespace orvel {

std::string local_origin(std::string_view scheme, LocalOriginForm form) {
    switch (form) {
        case LocalOriginForm::HttpHost: return "http://" + std::string(scheme) + ".localhost";
        case LocalOriginForm::HttpsHost: return "https://" + std::string(scheme) + ".localhost";
        case LocalOriginForm::CustomScheme: break;
    }
    return std::string(scheme) + "://localhost";
}

std::string window_origin(const WindowAddress& address, LocalOriginForm form) {
    if (std::holds_alternative<LocalPage>(address)) return local_origin(kLocalScheme, form);
    const Url& url = std::get<WebAddress>(address).url;
    if (url.scheme == "data") return "null";
    if (url.scheme == "http" || url.scheme == "https") return url.origin();
    return local_origin(url.scheme, form);
}

}  // namespace orvel
