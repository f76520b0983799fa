// The compiled access data against the product's access list: the allowed
// names, their grants, and the permission catalog.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "resolved_access.h"

namespace orvel {
namespace {

const ResolvedAccess& access() {
    static const ResolvedAccess record = ResolvedAccess::build().value();
    return record;
}

std::set<std::string> names_of(std::initializer_list<std::pair<const char*, const char*>> groups) {
    std::set<std::string> out;
    for (auto [group, commands] : groups) {
        std::istringstream in(commands);
        for (std::string command; in >> command;) out.insert(std::string("plugin:") + group + "|" + command);
    }
    return out;
}

TEST(CompiledAccess, AllowedNamesAreExactlyTheProductList) {
    const auto expected = names_of({
        {"app", "bundle_type identifier name register_listener remove_listener shell_version supports_multiple_windows version"},
        {"event", "emit emit_to listen unlisten"},
        {"image", "from_bytes from_path new rgba size"},
        {"menu", "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
                 "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
                 "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text"},
        {"path", "basename dirname extname is_absolute join normalize resolve resolve_directory"},
        {"resources", "close"},
        {"tray", "get_by_id new remove_by_id set_icon set_icon_as_template set_icon_with_as_template set_menu "
                 "set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip set_visible"},
        {"webview", "get_all_webviews internal_toggle_devtools webview_position webview_size"},
        {"window", "activity_name available_monitors current_monitor cursor_position get_all_windows inner_position "
                   "inner_size internal_toggle_maximize is_always_on_top is_closable is_decorated is_enabled is_focused "
                   "is_fullscreen is_maximizable is_maximized is_minimizable is_minimized is_resizable is_visible "
                   "monitor_from_point outer_position outer_size primary_monitor scale_factor scene_identifier theme title"},
    });
    ASSERT_EQ(expected.size(), 92u);
    std::set<std::string> actual;
    for (const auto& [name, grants] : access().allowed()) actual.insert(name);
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(access().denied().empty());
    EXPECT_FALSE(access().app_check());
}

TEST(CompiledAccess, EveryEntryHoldsOneLocalGrantForWindowMainOnly) {
    for (const auto& [name, grants] : access().allowed()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(grants.size(), 1u);
        const CommandGrant& grant = grants[0];
        EXPECT_EQ(grant.context.kind, GrantContext::Kind::Local);
        ASSERT_EQ(grant.windows.size(), 1u);
        EXPECT_EQ(grant.windows[0].source(), "main");
        EXPECT_TRUE(grant.webviews.empty());
        EXPECT_FALSE(grant.scope_key);
    }
}

TEST(CompiledAccess, CatalogHasTenManifestsWithAPairPerCommand) {
    const std::map<std::string, std::size_t> permissions_per_manifest = {
        {"core", 0},       {"core:app", 32},   {"core:event", 8},    {"core:image", 10},   {"core:menu", 44},
        {"core:path", 16}, {"core:resources", 2}, {"core:tray", 24}, {"core:webview", 36}, {"core:window", 158},
    };
    const auto& manifests = access().catalog().manifests;
    std::map<std::string, std::size_t> actual;
    std::size_t total = 0;
    for (const auto& [key, manifest] : manifests) {
        actual[key] = manifest.permissions.size();
        total += manifest.permissions.size();
        EXPECT_TRUE(manifest.default_bundle) << key;
        EXPECT_TRUE(manifest.bundles.empty()) << key;
        std::string previous;
        for (const auto& [id, permission] : manifest.permissions) {
            EXPECT_LT(previous, id) << key;  // bytewise order
            previous = id;
            EXPECT_EQ(permission.identifier, id);
            EXPECT_EQ(permission.allowed_commands.size() + permission.denied_commands.size(), 1u) << id;
        }
    }
    EXPECT_EQ(actual, permissions_per_manifest);
    EXPECT_EQ(total, 330u);
}

TEST(CompiledAccess, GroupBundlesHoldOnlyAllowPermissionsOfTheirOwnManifest) {
    for (const auto& [key, manifest] : access().catalog().manifests) {
        if (key == "core") continue;
        for (const auto& member : manifest.default_bundle->members) {
            EXPECT_TRUE(member.starts_with("allow-")) << key << " " << member;
            EXPECT_NE(manifest.permission(member), nullptr) << key << " " << member;
        }
    }
    const auto* core = access().catalog().manifest("core");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->permission("allow-new"), nullptr);
    EXPECT_EQ(core->default_bundle->members,
              (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                        "core:webview:default", "core:app:default", "core:image:default",
                                        "core:resources:default", "core:menu:default", "core:tray:default"}));
    // Stored order, not sorted: the window bundle starts with get_all_windows.
    EXPECT_EQ(access().catalog().manifest("core:window")->bundle("default")->members.front(), "allow-get-all-windows");
}

TEST(CompiledAccess, AllowNewResolvesWithinItsOwnManifest) {
    for (const char* key : {"core:image", "core:menu", "core:tray"}) {
        const auto* manifest = access().catalog().manifest(key);
        ASSERT_NE(manifest, nullptr) << key;
        const auto* allow_new = manifest->permission("allow-new");
        ASSERT_NE(allow_new, nullptr) << key;
        EXPECT_EQ(allow_new->allowed_commands, std::vector<std::string>{"new"});
        EXPECT_TRUE(allow_new->denied_commands.empty());
    }
    for (const char* key : {"core:app", "core:event", "core:path", "core:resources", "core:webview", "core:window"})
        EXPECT_EQ(access().catalog().manifest(key)->permission("allow-new"), nullptr) << key;
}

TEST(CompiledAccess, CommandsOutsideTheDefaultBundlesAreNotAllowed) {
    for (const char* name : {"plugin:window|set_size", "plugin:window|start_dragging", "plugin:window|close",
                             "plugin:app|exit", "plugin:webview|print", "plugin:window"})
        EXPECT_FALSE(access().allowed().count(name)) << name;
}

}  // namespace
}  // namespace orvel
