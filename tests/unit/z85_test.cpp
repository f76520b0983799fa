#include <gtest/gtest.h>

#include <array>
#include <set>

#include "bridge_key.h"
#include "shell/platform.h"
#include "z85.h"

namespace orvel {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
    const std::array<std::uint8_t, 8> hello{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    EXPECT_EQ(z85_encode(hello), "HelloWorld");
    EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
    EXPECT_EQ(z85_encode(std::array<std::uint8_t, 3>{1, 2, 3}), std::nullopt);
}

TEST(BridgeKey, IsTwentyScriptSafeCharactersAndFreshEachRun) {
    auto platform = shell::native_platform();
    std::set<std::string> keys;
    for (int i = 0; i < 8; ++i) {
        std::string key = draw_bridge_key(platform.fill_random);
        ASSERT_EQ(key.size(), 20u);
        EXPECT_EQ(key.find_first_of("\"'\\ `\n"), std::string::npos) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 8u);
}

TEST(BridgeKey, EncodesTheDrawnBytesInOrder) {
    auto counting = [](std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i);
    };
    // 00010203 04050607 08090a0b 0c0d0e0f, each as five digits, most significant first.
    EXPECT_EQ(draw_bridge_key(counting), "009c61o!#m2NH?C3>iWS");
}

}  // namespace
}  // namespace orvel
