// How many desktop notifications a page's origin may show: a burst of a
// few, then a few a second. The rest are dropped: a page that notifies in a
// loop would otherwise flood the desktop's notification service (and its
// bus, whose limit on pending replies turns the flood into engine errors).
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace orvel::shell {

class NotificationLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kBurst = 5;
    // One more may show each interval, up to kBurst again: two a second.
    static constexpr Clock::duration kInterval = std::chrono::milliseconds(500);
    // Origins tracked at once; a new one is let in by forgetting those whose
    // allowance is whole again.
    static constexpr std::size_t kMaxOrigins = 16;

    // True, and the notification counted, when `origin` may show one now.
    bool allow(std::string_view origin, Clock::time_point now);

private:
    struct Allowance {
        int left = kBurst;
        Clock::time_point counted_from;  // when `left` was last topped up
    };
    static void top_up(Allowance& allowance, Clock::time_point now);

    std::map<std::string, Allowance, std::less<>> origins_;
};

}  // namespace orvel::shell
