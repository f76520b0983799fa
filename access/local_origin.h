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

enum class LocalReach {
    Exact,        // a page of the local origin: its scheme and host, no port, no user info
    OtherForm,    // names the local host some other way (a port, user info): the shell
                  // still answers it, with an error, so it never reaches the network
    Elsewhere,    // anything else, including addresses that do not parse
};

// Where an address points relative to the local origin. Hosts are compared
// whole, so "orvel.localhost.evil.com" is elsewhere; "orvel.localhost:8080"
// and "x@orvel.localhost" are the local host in another form. On Windows a
// registered protocol's host (<name>.localhost) counts as the local host too.
LocalReach reach_of(std::string_view address, const LocalOrigin& local);

// True only for the exact local origin: the one test that grants a page
// the local origin's rights.
inline bool is_local_origin(std::string_view address, const LocalOrigin& local) {
    return reach_of(address, local) == LocalReach::Exact;
}

// True when the shell, not the network, must answer a request for this address.
inline bool names_local_host(std::string_view address, const LocalOrigin& local) {
    return reach_of(address, local) != LocalReach::Elsewhere;
}

}  // namespace orvel
