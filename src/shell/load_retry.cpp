#include "shell/load_retry.h"

namespace orvel::shell {

bool retries(LoadFailure failure) {
    return failure == LoadFailure::network || failure == LoadFailure::tls_handshake;
}

std::chrono::seconds RetrySchedule::next_delay() {
    std::chrono::seconds delay = kFirst;
    for (unsigned i = 0; i < attempts_ && delay < kLongest; ++i) delay *= 2;
    if (attempts_ < 64) ++attempts_;
    return delay < kLongest ? delay : kLongest;
}

std::chrono::seconds CheckSchedule::next_delay() {
    const auto delay = period();
    if (checks_ < kQuickChecks) ++checks_;
    return delay;
}

}  // namespace orvel::shell
