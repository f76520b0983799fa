// The shell's own page for a chat service it cannot reach, shown in place of
// the engine's error page: what happened in plain words, when the client
// checks next, and a "Try again" button that loads the failed address.
// The page is inert: a policy that lets it fetch nothing (no images, no
// requests, no frames, no form posts), so nothing in it reaches the local
// origin or the network. The platforms show it without the chat service's
// origin (an opaque one), so it shares no storage and holds no grants.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvel::shell {

struct OfflinePage {
    std::string_view host;                  // the chat service's host name
    std::string_view address;               // what "Try again" loads
    std::chrono::seconds next_check;        // until the next check
    std::chrono::seconds check_every;       // between the checks after it
};

// The page as one HTML document; every value is escaped.
std::string offline_page_html(const OfflinePage& page);

}  // namespace orvel::shell
