#include <gtest/gtest.h>

#include "semver.h"

namespace orvel {
namespace {

TEST(SemVer, RoundTripsValidVersions) {
    for (const char* text : {"1.0.0", "0.0.0", "10.20.30", "1.1.2-prerelease+meta", "1.0.0-alpha",
                             "1.0.0-alpha.1", "1.0.0-0.3.7", "1.0.0-x.7.z.92", "1.0.0-x-y-z.--",
                             "1.0.0+20130313144700", "1.0.0-beta+exp.sha.5114f85", "1.0.0+0001",
                             "1.0.0-alpha0.valid", "1.0.0-0A.is.legal", "1.2.3----RC-SNAPSHOT.12.9.1--.12+788",
                             "18446744073709551615.0.0"}) {
        auto parsed = parse_semver(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.error().describe();
        EXPECT_EQ(parsed.value().to_string(), text);
    }
}

TEST(SemVer, SplitsIdentifiers) {
    auto v = parse_semver("1.2.3-rc.1+build.5").value();
    EXPECT_EQ(v, (SemVer{1, 2, 3, {"rc", "1"}, {"build", "5"}}));
}

TEST(SemVer, RejectsTextOutsideTheGrammar) {
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.1.1", "1.01.1", "1.1.01", "1.2.3-0123",
                             "1.2.3-01.1", "1.2.3-", "1.2.3+", "1.2.3-alpha..1", "1.2.3+a..b", "1.2.3-a_b",
                             "+1.2.3", "v1.2.3", "1.2.3 ", " 1.2.3", "1.2.-3", "a.b.c", "1.2.3-+",
                             "18446744073709551616.0.0", "1.2.3+a+b", "1..3"}) {
        auto parsed = parse_semver(text);
        EXPECT_FALSE(parsed) << '"' << text << '"';
        if (!parsed) {
            EXPECT_EQ(parsed.error().kind, ErrorKind::invalid_version);
        }
    }
}

}  // namespace
}  // namespace orvel
