// The per-web-view resource table: ids are found only in the page that made
// them, a closed or foreign id is unknown, and a page's release drops its
// objects and nobody else's.
#include <gtest/gtest.h>

#include "bridge/resources/resource_table.h"
#include "fixture_page.h"

namespace orvel::bridge {
namespace {

class Counted final : public Resource {
public:
    explicit Counted(int& releases) : releases_(releases) {}
    void released() override { ++releases_; }

private:
    int& releases_;
};

TEST(ResourceTable, IdsBelongToTheirPageAndAreNeverReused) {
    FixturePage a, b;
    ResourceTable table;
    int releases = 0;
    auto first = table.add(a, std::make_shared<Counted>(releases)).value();
    auto second = table.add(b, std::make_shared<Counted>(releases)).value();
    EXPECT_NE(first, second);

    EXPECT_TRUE(table.find<Counted>(a, first));
    EXPECT_FALSE(table.find_any(b, first)) << "another web view's id";
    EXPECT_FALSE(table.close(b, first));
    EXPECT_EQ(releases, 0);

    EXPECT_TRUE(table.close(a, first));
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(table.find_any(a, first)) << "a closed id";
    EXPECT_FALSE(table.close(a, first));
    auto third = table.add(a, std::make_shared<Counted>(releases)).value();
    EXPECT_GT(third, second);

    table.release_all(a);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(table.count(a), 0u);
    EXPECT_TRUE(table.find_any(b, second)) << "the other page keeps its objects";
    EXPECT_EQ(resource_not_found_text(7), "resource 7 not found");
}

TEST(ResourceTable, APageHoldsABoundedNumberOfObjects) {
    FixturePage a, b;
    ResourceTable table;
    int releases = 0;
    for (std::size_t i = 0; i < ResourceTable::kMaxPerPage; ++i)
        ASSERT_TRUE(table.add(a, std::make_shared<Counted>(releases)));
    EXPECT_FALSE(table.add(a, std::make_shared<Counted>(releases)));
    EXPECT_TRUE(table.add(b, std::make_shared<Counted>(releases)));
}

}  // namespace
}  // namespace orvel::bridge
