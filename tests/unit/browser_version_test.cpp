#include "shell/browser_version.h"

#include <gtest/gtest.h>

namespace orvel::shell {
namespace {

TEST(BrowserVersion, ParsesFourFields) {
    auto v = parse_browser_version("131.0.2903.146");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->parts, (std::array<std::uint32_t, 4>{131, 0, 2903, 146}));
}

TEST(BrowserVersion, RefusesOtherShapes) {
    for (const char* text : {"", "131", "131.0.2903", "131.0.2903.146.1", "131.0.2903.x", "131..2903.1",
                             "-1.0.0.0", "+1.0.0.0", " 1.0.0.0", "1.0.0.0 ", "99999999999.0.0.0", "1.0.0.0 beta"})
        EXPECT_FALSE(parse_browser_version(text)) << text;
}

TEST(BrowserVersion, ComparesFieldByFieldAgainstTheMinimum) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (auto [text, accepted] : {Case{"86.0.616.0", true}, Case{"86.0.615.999", false}, Case{"85.9.9999.9", false},
                                  Case{"86.1.0.0", true}, Case{"100.0.0.0", true}, Case{"9.0.616.0", false}}) {
        auto v = parse_browser_version(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(*v >= kMinimumBrowserVersion, accepted) << text;
    }
}

}  // namespace
}  // namespace orvel::shell
