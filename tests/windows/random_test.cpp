// The bridge key's randomness on Windows, through whichever generator this
// system has and through the fallback.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bridge_key.h"
#include "system_random.h"

namespace orvel::win {
namespace {

TEST(SystemRandom, BothGeneratorsFillEveryByte) {
    for (auto fill : {fill_random, fill_random_from_bcrypt}) {
        // Two 64-byte draws: equal, or a byte left untouched in both, is a fault.
        std::array<std::uint8_t, 64> a{}, b{};
        fill(a);
        fill(b);
        EXPECT_NE(a, b);
        int zero_in_both = 0;
        for (std::size_t i = 0; i < a.size(); ++i) zero_in_both += a[i] == 0 && b[i] == 0;
        EXPECT_LT(zero_in_both, 4);
    }
}

TEST(SystemRandom, BridgeKeysDifferAndAreTwentyZ85Characters) {
    std::string first = draw_bridge_key(fill_random), second = draw_bridge_key(fill_random);
    EXPECT_NE(first, second);
    for (const std::string& key : {first, second}) {
        ASSERT_EQ(key.size(), 20u);
        EXPECT_EQ(key.find_first_of("\"'\\ "), std::string::npos);
    }
    // Wine has no ProcessPrng; say which path this run took.
    std::printf("generator: %s\n", random_generator() == RandomGenerator::ProcessPrng ? "ProcessPrng" : "BCryptGenRandom");
}

}  // namespace
}  // namespace orvel::win
