#include "shell/notification_limiter.h"

#include <iterator>

namespace orvel::shell {

void NotificationLimiter::top_up(Allowance& allowance, Clock::time_point now) {
    if (now <= allowance.counted_from) return;
    const auto earned = (now - allowance.counted_from) / kInterval;
    if (allowance.left + earned >= kBurst) {
        allowance.left = kBurst;
        allowance.counted_from = now;
    } else {
        allowance.left += static_cast<int>(earned);
        allowance.counted_from += earned * kInterval;
    }
}

bool NotificationLimiter::allow(std::string_view origin, Clock::time_point now) {
    auto found = origins_.find(origin);
    if (found == origins_.end()) {
        if (origins_.size() >= kMaxOrigins) {
            for (auto at = origins_.begin(); at != origins_.end();) {
                top_up(at->second, now);
                at = at->second.left == kBurst ? origins_.erase(at) : std::next(at);
            }
            if (origins_.size() >= kMaxOrigins) return false;
        }
        found = origins_.emplace(std::string(origin), Allowance{kBurst, now}).first;
    }
    Allowance& allowance = found->second;
    top_up(allowance, now);
    if (allowance.left == 0) return false;
    --allowance.left;
    return true;
}

}  // namespace orvel::shell
