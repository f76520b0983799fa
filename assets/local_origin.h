// The application's local origin: how each platform's web view addresses it,
// and the window origin that every local answer names in
// Access-Control-Allow-Origin.
#pragma once

#include <string>
#include <string_view>

#include "window_address.h"

namespace orvel {

// The name of the asset scheme.
inline constexpr std::string_view kLocalScheme = "orvel";

// How a web view reaches the local origin of a scheme.
enum class LocalOriginForm {
    CustomScheme,  // "orvel://localhost" (WebKitGTK registers the scheme itself)
    HttpHost,      // "http://orvel.localhost" (WebView2 intercepts requests to that host)
    HttpsHost,     // "https://orvel.localhost" (the same, for https pages)
};

// The local origin of `scheme` in the given form, without a trailing "/".
std::string local_origin(std::string_view scheme, LocalOriginForm form);

// The origin of a web view created with `address`: "null" for a data
// address, scheme://host[:port] for http and https, otherwise the local
// origin of the address's scheme. A local page lives at the local origin.
std::string window_origin(const WindowAddress& address, LocalOriginForm form);

}  // namespace orvel
