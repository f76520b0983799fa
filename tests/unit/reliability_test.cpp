// The self-healing rules: how often a dead renderer is replaced, and which
// failed loads are tried again, after how long.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "shell/load_retry.h"
#include "shell/recovery_limiter.h"

namespace orvel::shell {
namespace {

using std::chrono::seconds;
using Clock = RecoveryLimiter::Clock;

TEST(RecoveryLimiter, AllowsThreeInAnySixtySeconds) {
    const Clock::time_point t0{};
    struct Step {
        seconds at;
        bool allowed;
    };
    // Each refusal leaves the count alone; a slot frees up exactly 60 s after its recovery.
    const std::vector<Step> steps{
        {seconds(0), true},   {seconds(1), true},   {seconds(2), true},  {seconds(3), false},
        {seconds(59), false}, {seconds(60), true},  {seconds(60), false}, {seconds(61), true},
        {seconds(62), true},  {seconds(119), false}, {seconds(200), true},
    };
    RecoveryLimiter limiter;
    for (const auto& step : steps)
        EXPECT_EQ(limiter.allow(t0 + step.at), step.allowed) << "at " << step.at.count() << " s";
}

TEST(RecoveryLimiter, CrashLoopIsCutOffForGood) {
    RecoveryLimiter limiter;
    Clock::time_point now{};
    int allowed = 0;
    for (int i = 0; i < 100; ++i, now += std::chrono::milliseconds(200)) allowed += limiter.allow(now);
    EXPECT_EQ(allowed, 3);
}

TEST(LoadRetry, OnlyNetworkAndHandshakeFailuresRetry) {
    EXPECT_TRUE(retries(LoadFailure::network));
    EXPECT_TRUE(retries(LoadFailure::tls_handshake));
    EXPECT_FALSE(retries(LoadFailure::certificate));
    EXPECT_FALSE(retries(LoadFailure::cancelled));
    EXPECT_FALSE(retries(LoadFailure::other));
}

TEST(LoadRetry, BackOffDoublesToSixtySecondsAndStartsOverAfterSuccess) {
    RetrySchedule schedule;
    const std::vector<int> expected{2, 4, 8, 16, 32, 60, 60, 60};
    for (int want : expected) EXPECT_EQ(schedule.next_delay(), seconds(want));
    for (int i = 0; i < 200; ++i) schedule.next_delay();  // no overflow after days offline
    EXPECT_EQ(schedule.next_delay(), seconds(60));
    schedule.reset();
    EXPECT_EQ(schedule.next_delay(), seconds(2));
}

}  // namespace
}  // namespace orvel::shell
