#include <gtest/gtest.h>

#include "label_pattern.h"

namespace orvel {
namespace {

struct GlobCase {
    const char* pattern;
    const char* label;
    bool matches;
};

TEST(LabelPattern, MatchesWholeLabelsCaseSensitively) {
    const GlobCase cases[] = {
        {"main", "main", true},
        {"main", "Main", false},
        {"main", "main2", false},
        {"main", "mai", false},
        {"main", " main", false},
        {"main", "", false},
        {"", "", true},
        {"*", "", true},
        {"*", "anything/at\\all", true},
        {"main*", "main", true},
        {"main*", "main-2", true},
        {"*-panel", "left-panel", true},
        {"*-panel", "left-panel2", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYcZ", false},
        {"?", "", false},
        {"?", "x", true},
        {"?", "xy", false},
        {"?", "\xc3\xa9", true},          // one character, two bytes
        {"??", "\xc3\xa9", false},
        {"w[0-9]", "w7", true},
        {"w[0-9]", "wa", false},
        {"w[!0-9]", "wa", true},
        {"w[^0-9]", "w5", false},
        {"[]x]", "]", true},
        {"[a-]", "-", true},
        {"[abc]", "B", false},
        {"docs/main", "docs\\main", true},  // the two separators are one
        {"docs\\main", "docs/main", true},
        {"docs[/]x", "docs\\x", true},
        {"a?c", "a/c", true},
        {"a\xff", "a\xfe", false},          // invalid bytes stay distinct
        {"a\xff", "a\xff", true},
    };
    for (const auto& c : cases) {
        auto pattern = LabelPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern.value().matches(c.label), c.matches) << "pattern '" << c.pattern << "' label '" << c.label << "'";
    }
}

TEST(LabelPattern, MalformedBracketsDoNotCompile) {
    for (const char* bad : {"[abc", "main[", "[]", "[!]", "[z-a]"}) EXPECT_FALSE(LabelPattern::compile(bad)) << bad;
}

TEST(LabelPattern, ManyStarsStayLinear) {
    // A pattern that makes naive backtracking explode finishes at once here.
    auto pattern = LabelPattern::compile("*a*a*a*a*a*a*a*a*a*a*b").value();
    EXPECT_FALSE(pattern.matches(std::string(4000, 'a')));
}

}  // namespace
}  // namespace orvel
