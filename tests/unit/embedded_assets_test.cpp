// The embedded asset store: the packed fallback page, exact-key lookup, and
// damaged streams that must come back absent rather than partial.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "asset_key.h"
#include "embedded_assets.h"
#include "perfect_hash.h"
#include "test_asset_map.h"

namespace orvel {
namespace {

using namespace std::string_view_literals;
using testing::RawAsset;
using testing::TestAssetMap;

constexpr std::string_view kFallbackPage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8" /><title>Orvel</title></head><body></body></html>)";

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> stored_fallback_stream() {
    auto entries = EmbeddedAssets().list();
    return {entries.at(0).second.begin(), entries.at(0).second.end()};
}

TEST(EmbeddedAssets, FetchGivesExactlyTheNinetyEightBytePage) {
    ASSERT_EQ(kFallbackPage.size(), 98u);
    auto page = EmbeddedAssets().fetch("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(text_of(*page), kFallbackPage);
}

TEST(EmbeddedAssets, EveryOtherKeyIsAbsent) {
    for (std::string_view key : {"index.html"sv, "/index.htm"sv, "/index.html/"sv, "/INDEX.HTML"sv, "//index.html"sv,
                                 "/index.html\0"sv, "/"sv, ""sv, "/chat"sv, "\\index.html"sv})
        EXPECT_FALSE(EmbeddedAssets().fetch(key)) << key;
}

TEST(EmbeddedAssets, ListGivesTheOneEntryStillCompressed) {
    auto entries = EmbeddedAssets().list();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "/index.html");
    // A Brotli stream, not the page: shorter, and fetch decodes it to the page.
    EXPECT_LT(entries[0].second.size(), kFallbackPage.size());
    EXPECT_EQ(text_of(stored_fallback_stream()).find("Orvel"), std::string::npos);
}

TEST(EmbeddedAssets, NoContentSecurityHashes) {
    EXPECT_TRUE(EmbeddedAssets().security_hashes("/index.html").empty());
}

TEST(EmbeddedAssets, SecurityHashesAreTheGlobalOnesThenThePagesOwn) {
    TestAssetMap map(testing::packed({{"/a.html", "a"}, {"/b.html", "b"}}), {"'sha256-G'"},
                     {{"/a.html", {"'sha256-A1'", "'sha256-A2'"}}});
    EmbeddedAssets store(map.map());
    EXPECT_EQ(store.security_hashes("/a.html"), (std::vector<std::string_view>{"'sha256-G'", "'sha256-A1'", "'sha256-A2'"}));
    EXPECT_EQ(store.security_hashes("/b.html"), (std::vector<std::string_view>{"'sha256-G'"}));
}

TEST(EmbeddedAssets, DamagedStreamsAreAbsentNeverPartial) {
    const std::vector<std::uint8_t> good = stored_fallback_stream();
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    auto with_tail = good;
    with_tail.push_back(0);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        std::size_t recorded;
        bool present;
    } cases[] = {
        {"intact", good, 98, true},
        {"last byte missing", cut(good.size() - 1), 98, false},
        {"cut in half", cut(good.size() / 2), 98, false},
        {"empty", {}, 98, false},
        {"not Brotli at all", std::vector<std::uint8_t>(32, 0xFF), 98, false},
        {"bytes after the end of the stream", with_tail, 98, false},
        {"decodes to more than recorded", good, 97, false},
        {"decodes to less than recorded", good, 99, false},
        {"recorded as empty", good, 0, false},
    };
    for (const Case& c : cases) {
        TestAssetMap map({RawAsset{"/index.html", c.stream, c.recorded}});
        auto page = EmbeddedAssets(map.map()).fetch("/index.html");
        EXPECT_EQ(page.has_value(), c.present) << c.what;
        if (page) {
            EXPECT_EQ(text_of(*page), kFallbackPage) << c.what;
        }
    }
}

TEST(AssetMap, EachKeyFindsItsOwnEntryAndNearMissesFindNone) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 300; ++i) files.emplace_back("/dir" + std::to_string(i % 7) + "/file" + std::to_string(i), std::to_string(i));
    TestAssetMap map(testing::packed(files));
    EmbeddedAssets store(map.map());

    for (const auto& [key, content] : files) {
        auto found = store.fetch(key);
        ASSERT_TRUE(found) << key;
        EXPECT_EQ(text_of(*found), content);
        EXPECT_FALSE(store.fetch(key + "x")) << key;
        EXPECT_FALSE(store.fetch(key.substr(1))) << key;
    }
    EXPECT_EQ(store.list().size(), files.size());
}

TEST(AssetMap, EmptyMapFindsNothing) {
    TestAssetMap map({});
    EXPECT_FALSE(EmbeddedAssets(map.map()).fetch("/index.html"));
    EXPECT_TRUE(EmbeddedAssets(map.map()).list().empty());
}

TEST(AssetKey, PathsBecomeKeys) {
    struct Case {
        std::string_view path, key;
    } cases[] = {
        {"index.html", "/index.html"}, {"/index.html", "/index.html"}, {"\\index.html", "/index.html"},
        {"a\\b/c.js", "/a/b/c.js"},    {"", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(asset_key_from_path(c.path), c.key) << c.path;
}

}  // namespace
}  // namespace orvel
