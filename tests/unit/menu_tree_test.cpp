// The menu tree rules and accelerator texts: what may go where, at which
// position, and which texts name keys.
#include <gtest/gtest.h>

#include "bridge/menu/accelerator.h"
#include "bridge/menu/menu_item.h"
#include "fixture_page.h"

namespace orvel::bridge {
namespace {

class MenuTree : public ::testing::Test {
protected:
    FixturePage page;
    std::shared_ptr<MenuItem> make(MenuKind kind, ResourceId rid) {
        auto item = std::make_shared<MenuItem>(kind, page);
        item->rid = rid;
        item->id = "i" + std::to_string(rid);
        return item;
    }
    std::vector<ResourceId> rids(const MenuItem& menu) {
        std::vector<ResourceId> out;
        for (const auto& item : menu.items()) out.push_back(item->rid);
        return out;
    }
};

TEST_F(MenuTree, InsertsAtEveryPositionAndRefusesOutOfRange) {
    auto menu = make(MenuKind::Menu, 1);
    ASSERT_TRUE(menu->insert(0, {make(MenuKind::Item, 2), make(MenuKind::Item, 3)}));
    ASSERT_TRUE(menu->insert(0, {make(MenuKind::Check, 4)}));
    ASSERT_TRUE(menu->insert(3, {make(MenuKind::Predefined, 5)}));
    ASSERT_TRUE(menu->insert(2, {make(MenuKind::Icon, 6)}));
    EXPECT_EQ(rids(*menu), (std::vector<ResourceId>{4, 2, 6, 3, 5}));
    EXPECT_EQ(menu->insert(6, {make(MenuKind::Item, 7)}).error().detail,
              "position 6 is out of range: the menu has 5 items");
    EXPECT_EQ(menu->remove_at(5).error().detail, "position 5 is out of range: the menu has 5 items");
    EXPECT_EQ(menu->remove_at(1).value()->rid, 2);
    EXPECT_EQ(rids(*menu), (std::vector<ResourceId>{4, 6, 3, 5}));
}

TEST_F(MenuTree, RefusesCyclesSecondParentsAndNonMenus) {
    auto menu = make(MenuKind::Menu, 1);
    auto outer = make(MenuKind::Submenu, 2);
    auto inner = make(MenuKind::Submenu, 3);
    auto item = make(MenuKind::Item, 4);
    ASSERT_TRUE(menu->insert(0, {outer}));
    ASSERT_TRUE(outer->insert(0, {inner}));
    ASSERT_TRUE(inner->insert(0, {item}));

    struct Case {
        std::shared_ptr<MenuItem> into;
        std::vector<std::shared_ptr<MenuItem>> items;
        const char* error;
    };
    auto other_menu = make(MenuKind::Menu, 5);
    auto loose = make(MenuKind::Item, 6);
    const Case cases[] = {
        {outer, {outer}, "menu 2 cannot go into itself or into one of its submenus"},
        {inner, {outer}, "menu 2 cannot go into itself or into one of its submenus"},
        {inner, {loose, outer}, "menu 2 cannot go into itself or into one of its submenus"},
        {other_menu, {item}, "item 4 is already in a menu; remove it first"},
        {outer, {other_menu}, "menu 5 cannot go into another menu; make it a submenu"},
        {item, {loose}, "resource 4 is not a menu or submenu"},
        {outer, {loose, loose}, "item 6 is named twice"},
    };
    for (const auto& c : cases) {
        auto before = rids(*(c.into->holds_items() ? c.into : outer));
        auto put = c.into->insert(0, c.items);
        ASSERT_FALSE(put) << c.error;
        EXPECT_EQ(put.error().detail, c.error);
        EXPECT_EQ(rids(*(c.into->holds_items() ? c.into : outer)), before) << "all or nothing: " << c.error;
        EXPECT_EQ(loose->parent(), nullptr);
    }
    // Taken out, an item may go elsewhere; the tree's ids are found depth first.
    ASSERT_TRUE(inner->remove(*item));
    EXPECT_EQ(inner->remove(*item).error().detail, "item 4 is not in menu 3");
    ASSERT_TRUE(other_menu->insert(0, {item}));
    EXPECT_EQ(menu->find("i3"), inner);
    EXPECT_EQ(menu->find("i4"), nullptr);
    EXPECT_EQ(&inner->root(), menu.get());
}

TEST_F(MenuTree, NestsAtMostSixteenDeep) {
    auto menu = make(MenuKind::Menu, 1);
    MenuItem* at = menu.get();
    for (ResourceId rid = 2; rid <= 16; ++rid) {
        auto sub = make(MenuKind::Submenu, rid);
        ASSERT_TRUE(at->insert(0, {sub})) << rid;
        at = sub.get();
    }
    EXPECT_EQ(at->insert(0, {make(MenuKind::Submenu, 17)}).error().detail, "menus nest at most 16 deep");
    EXPECT_FALSE(at->insert(0, {make(MenuKind::Item, 18)}));  // an item is a level too
}

TEST(Accelerator, ParsesModifiersAndKeysInAnyCase) {
    const std::pair<const char*, const char*> good[] = {
        {"CmdOrCtrl+Shift+Q", "Ctrl+Shift+Q"}, {"ctrl+a", "Ctrl+A"}, {"Alt+F4", "Alt+F4"},
        {"Super+Option+Return", "Super+Alt+Enter"}, {"Control+PageDown", "Ctrl+PageDown"}, {"F24", "F24"},
        {"Shift+Plus", "Shift+Plus"}, {"Command+9", "Super+9"},
    };
    for (const auto& [text, written] : good) {
        auto parsed = parse_accelerator(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.error().detail;
        EXPECT_EQ(accelerator_text(parsed.value()), written);
    }
    const std::pair<const char*, const char*> bad[] = {
        {"", "accelerator ``: must be 1 to 64 characters"},
        {"Ctrl+", "accelerator `Ctrl+`: has an empty part"},
        {"Ctrl++", "accelerator `Ctrl++`: has an empty part"},
        {"Hyper+A", "accelerator `Hyper+A`: unknown modifier `Hyper`"},
        {"Ctrl+Control+A", "accelerator `Ctrl+Control+A`: names a modifier twice"},
        {"Ctrl+F25", "accelerator `Ctrl+F25`: unknown key `F25`"},
        {"Ctrl+Shift", "accelerator `Ctrl+Shift`: unknown key `Shift`"},
        {"Ctrl+é", "accelerator `Ctrl+é`: unknown key `é`"},
    };
    for (const auto& [text, error] : bad) {
        auto parsed = parse_accelerator(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().detail, error);
    }
}

}  // namespace
}  // namespace orvel::bridge
