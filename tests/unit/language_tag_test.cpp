#include <gtest/gtest.h>

#include "shell/language_tag.h"

namespace orvel::shell {
namespace {

using Names = std::vector<std::string>;

TEST(LanguageTag, FromPosixLocaleNames) {
    const struct {
        const char* locale;
        std::optional<std::string> tag;
    } cases[] = {
        {"en_US.UTF-8", "en-US"},
        {"de_AT.UTF-8@euro", "de-AT"},
        {"vi_VN", "vi-VN"},
        {"sr_RS@latin", "sr-Latn-RS"},
        {"uz_UZ.UTF-8@cyrillic", "uz-Cyrl-UZ"},
        {"fr", "fr"},
        {"ast_ES", "ast-ES"},
        {"es_419.UTF-8", "es-419"},
        {"EN_us", "en-US"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"en_US;rm -rf", std::nullopt},
        {"_US", std::nullopt},
        {"en_", std::nullopt},
        {"e_US", std::nullopt},
        {"engl_US", std::nullopt},
        {"en_USA", std::nullopt},
        {"en_US_x", std::nullopt},  // "en-US-x" would make Intl throw
        {"en_4A", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(language_tag_from_locale(c.locale), c.tag) << c.locale;
}

// GLib's list: LANGUAGE's entries, then the locale's variants, then "C".
TEST(LanguageTag, TheWholeListInOrderAndCAsAmericanEnglish) {
    const struct {
        const char* what;
        Names locales;
        Names tags;
    } cases[] = {
        {"LANGUAGE list", {"de_DE", "de", "en", "de_DE.UTF-8", "C"}, {"de-DE", "de", "en"}},
        {"a locale's variants once", {"vi_VN.UTF-8", "vi_VN", "vi.UTF-8", "vi", "C"}, {"vi-VN", "vi"}},
        {"C", {"C"}, {"en-US"}},
        {"C.UTF-8", {"C.UTF-8", "C"}, {"en-US"}},
        {"POSIX", {"POSIX", "C"}, {"en-US"}},
        {"a LANGUAGE entry over a C locale", {"fr", "C.UTF-8", "C"}, {"fr"}},
        {"nothing readable", {"??"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(language_tags_from_locales(c.locales), c.tags) << c.what;
}

}  // namespace
}  // namespace orvel::shell
