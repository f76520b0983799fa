// How often a window may heal a dead web content process: at most a few
// recoveries in any sliding window of time, so a page that crashes the
// renderer on every load does not spin the machine.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace orvel::shell {

class RecoveryLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxRecoveries = 3;
    static constexpr Clock::duration kWindow = std::chrono::seconds(60);

    // True, and the recovery counted, when fewer than kMaxRecoveries were
    // allowed in the kWindow before `now`; false otherwise (nothing counted).
    bool allow(Clock::time_point now);

private:
    std::array<Clock::time_point, kMaxRecoveries> allowed_{};
    std::size_t count_ = 0;  // entries of allowed_ in use, oldest first
};

}  // namespace orvel::shell
