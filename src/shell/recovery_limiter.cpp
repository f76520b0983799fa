#include "shell/recovery_limiter.h"

namespace orvel::shell {

bool RecoveryLimiter::allow(Clock::time_point now) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (now - allowed_[i] < kWindow) allowed_[kept++] = allowed_[i];
    count_ = kept;
    if (count_ == kMaxRecoveries) return false;
    allowed_[count_++] = now;
    return true;
}

}  // namespace orvel::shell
