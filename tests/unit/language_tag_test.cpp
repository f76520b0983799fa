#include <gtest/gtest.h>

#include "shell/language_tag.h"

namespace orvel::shell {
namespace {

TEST(LanguageTag, FromPosixLocaleNames) {
    const struct {
        const char* locale;
        std::optional<std::string> tag;
    } cases[] = {
        {"en_US.UTF-8", "en-US"},
        {"de_AT.UTF-8@euro", "de-AT"},
        {"vi_VN", "vi-VN"},
        {"sr_RS@latin", "sr-RS"},
        {"fr", "fr"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"en_US;rm -rf", std::nullopt},
        {"_US", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(language_tag_from_locale(c.locale), c.tag) << c.locale;
}

}  // namespace
}  // namespace orvel::shell
