#include <gtest/gtest.h>

#include "shell/notification_limiter.h"

namespace orvel::shell {
namespace {

using namespace std::chrono_literals;
using Limiter = NotificationLimiter;

TEST(NotificationLimiter, ABurstOfAFewThenAFewASecondForEachOrigin) {
    Limiter limiter;
    auto now = Limiter::Clock::time_point{} + 1h;
    auto shown = [&](std::string_view origin, int tries) {
        int count = 0;
        for (int i = 0; i < tries; ++i) count += limiter.allow(origin, now);
        return count;
    };
    const std::string chat = "https://chat.example";
    EXPECT_EQ(shown(chat, 5000), Limiter::kBurst);
    // Another origin has its own allowance.
    EXPECT_EQ(shown("https://other.example", 10), Limiter::kBurst);
    // Refused tries earn nothing; time does, one per interval.
    now += Limiter::kInterval - 1ns;
    EXPECT_EQ(shown(chat, 10), 0);
    now += 1ns;
    EXPECT_EQ(shown(chat, 10), 1);
    now += 10 * Limiter::kInterval + Limiter::kInterval / 2;
    EXPECT_EQ(shown(chat, 10), 3 + 2);  // no more than a burst is ever saved up
    // Ten seconds of flood with the allowance used up: one each half second.
    int over_ten_seconds = 0;
    for (int ms = 0; ms < 10000; ms += 10, now += 10ms) over_ten_seconds += shown(chat, 5);
    EXPECT_EQ(over_ten_seconds, 19);  // at 0.5 s, 1 s ... 9.5 s

    // Past kMaxOrigins, a new origin gets in only when an old one is idle.
    Limiter many;
    for (std::size_t i = 0; i < Limiter::kMaxOrigins; ++i) EXPECT_TRUE(many.allow("o" + std::to_string(i), now));
    EXPECT_FALSE(many.allow("newcomer", now));
    now += Limiter::kInterval;  // every other origin's allowance is whole again
    EXPECT_TRUE(many.allow("newcomer", now));
}

}  // namespace
}  // namespace orvel::shell
