#include "shell/recovery_limiter.h"

namespace orvel::shell {

bool RecoveryLimiter::allow(Clock::time_point now) {
    // Taken by value: binding the constant to a reference emits it, and the
    // Windows link-time optimiser then warns that its section has no symbol.
    const Clock::duration window{kWindow.count()};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (now - allowed_[i] < window) allowed_[kept++] = allowed_[i];
    count_ = kept;
    if (count_ == kMaxRecoveries) return false;
    allowed_[count_++] = now;
    return true;
}

}  // namespace orvel::shell
