// The application's own local origin, and the test that tells a local page
// from a remote one. Embedded pages are served at the shell's protocol name
// ("orvel"), spelt the way each web view can serve a custom origin:
//
//   Linux (custom URI scheme):          orvel://localhost/...
//   Windows (intercepted web requests): http://orvel.localhost/... or https://
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvel {

inline constexpr const char* kShellProtocol = "orvel";

struct LocalOrigin {
    enum class Form {
        CustomScheme,   // <protocol>://localhost
        LocalhostHost,  // http(s)://<protocol>.localhost, https when the page is https
    };
    Form form;
    std::string protocol = kShellProtocol;
    // Custom protocols registered with the web view; the shell registers its own.
    std::vector<std::string> custom_protocols = {kShellProtocol};

    // The form this build's web view serves.
    static LocalOrigin of_this_platform();
};

// True when the address is a page of the local origin: (a) same scheme and
// host as the local origin, (b) same scheme, host and port as the base
// address (the local origin itself, since assets are compiled in), or (c) a
// registered custom protocol's localhost origin in the local origin's
// scheme. Hosts are compared whole, so "orvel.localhost.evil.com" is remote.
// An address that does not parse is remote.
bool is_local_origin(std::string_view address, const LocalOrigin& local);

}  // namespace orvel
