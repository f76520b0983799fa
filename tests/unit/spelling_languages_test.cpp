#include <gtest/gtest.h>

#include "shell/language_tag.h"
#include "shell/spelling_languages.h"

namespace orvel::shell {
namespace {

using Names = std::vector<std::string>;

// From the locale names GLib derives from the environment to the languages
// the spell checker is given.
TEST(SpellingLanguages, FromLocalesAndInstalledDictionaries) {
    const struct {
        const char* what;
        Names locales;
        Names installed;
        Names languages;
    } cases[] = {
        {"Vietnamese user, both dictionaries", {"vi_VN.UTF-8", "vi_VN", "vi.UTF-8", "vi", "C"}, {"en_US", "vi_VN"},
         {"vi_VN", "en_US"}},
        {"Vietnamese user, English only", {"vi_VN.UTF-8", "vi_VN", "vi.UTF-8", "vi", "C"}, {"en_US"}, {"en_US"}},
        {"English user: English once", {"en_US.UTF-8", "en_US", "en.UTF-8", "en", "C"}, {"en_US", "vi_VN"},
         {"en_US"}},
        {"British English falls back to the usual English", {"en_GB.UTF-8", "en_GB", "en", "C"}, {"en_US"},
         {"en_US"}},
        {"British English with its own dictionary", {"en_GB.UTF-8", "en_GB", "en", "C"}, {"en_US", "en_GB"},
         {"en_GB", "en_US"}},
        {"Austrian German: German of Germany", {"de_AT.UTF-8@euro", "de_AT", "de", "C"}, {"de_DE", "en_US"},
         {"de_DE", "en_US"}},
        {"Swiss German: the only German there is", {"de_CH.UTF-8", "de_CH", "de", "C"}, {"de_AT", "en_GB"},
         {"de_AT", "en_GB"}},
        {"a bare language dictionary", {"eo.UTF-8", "eo", "C"}, {"eo", "en_US"}, {"eo", "en_US"}},
        {"LANGUAGE lists two languages", {"fr_FR", "fr", "vi_VN", "vi", "C"}, {"vi_VN", "fr_FR", "en_US"},
         {"fr_FR", "vi_VN", "en_US"}},
        {"C locale: English", {"C.UTF-8", "C"}, {"en_US"}, {"en_US"}},
        {"no dictionaries at all", {"vi_VN.UTF-8", "vi_VN", "vi", "C"}, {}, {}},
        {"an unrelated dictionary is never chosen", {"vi_VN", "vi", "C"}, {"fr_FR"}, {}},
        {"a language whose code prefixes another's", {"en_US", "en", "C"}, {"eno_XX"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spelling_languages(language_tags_from_locales(c.locales), c.installed), c.languages) << c.what;
}

}  // namespace
}  // namespace orvel::shell
