// The build-time access compiler refuses broken access data with the file,
// line and reason, and expands good data as the capability says.
#include <gtest/gtest.h>

#include "access_expansion.h"

namespace orvel::access_compiler {
namespace {

const char* const kDemo =
    "key = core:demo\n"
    "[commands]\nget_it\nnew\n"
    "[permissions]\n"
    "allow-get-it = allow get_it\ndeny-get-it = deny get_it\n"
    "allow-new = allow new\ndeny-new = deny new\n"
    "[default]\nallow-get-it\n";
const char* const kOther =
    "key = core:other\n[commands]\nnew\n[permissions]\nallow-new = allow new\ndeny-new = deny new\n[default]\nallow-new\n";
const char* const kCore = "key = core\n[default]\ncore:demo:default\ncore:other:default\n";
const char* const kCapability = "identifier = cap\ncontext = local\nwindows = main\npermissions = core:default\n";

Result<ExpandedAccess> compile(std::vector<std::pair<std::string, std::string>> manifests, std::string capability = kCapability) {
    std::vector<ManifestSource> sources;
    for (auto& [file, text] : manifests) {
        auto parsed = parse_manifest(text, file);
        if (!parsed) return parsed.error();
        sources.push_back(std::move(parsed).value());
    }
    auto cap = parse_capability(capability, "main.capability");
    if (!cap) return cap.error();
    return expand_access(sources, {cap.value()});
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(AccessCompiler, ExpandsTheCapabilityThroughTheCoreBundle) {
    auto access = compile({{"core.manifest", kCore}, {"demo.manifest", kDemo}, {"other.manifest", kOther}});
    ASSERT_TRUE(access) << access.error().detail;
    std::vector<std::string> names;
    for (const auto& [name, grants] : access.value().allowed) {
        names.push_back(name);
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].windows, std::vector<std::string>{"main"});
        EXPECT_TRUE(grants[0].local);
    }
    // allow-new of core:other, not of core:demo: references stay within their manifest.
    EXPECT_EQ(names, (std::vector<std::string>{"plugin:demo|get_it", "plugin:other|new"}));
    EXPECT_TRUE(access.value().denied.empty());
    EXPECT_EQ(access.value().catalog.size(), 3u);
}

TEST(AccessCompiler, RefusesBrokenData) {
    struct Case {
        const char* what;
        std::string demo, core, capability;
        const char* error;
    };
    const Case cases[] = {
        {"unknown manifest in the capability", kDemo, kCore,
         replaced(kCapability, "core:default", "core:nosuch:default"),
         "main.capability:4: unknown reference `core:nosuch:default`"},
        {"unknown permission in the capability", kDemo, kCore, replaced(kCapability, "core:default", "core:demo:allow-x"),
         "unknown reference `core:demo:allow-x`"},
        {"unknown member of the core bundle", kDemo, replaced(kCore, "core:other:default", "core:other:allow-gone"), kCapability,
         "core.manifest:4: unknown reference: bundle member `core:other:allow-gone`"},
        {"unknown member of a group bundle", replaced(kDemo, "[default]\nallow-get-it", "[default]\nallow-get-that"), kCore,
         kCapability, "demo.manifest:11: unknown reference: bundle member `allow-get-that` is not a permission of core:demo"},
        {"permission naming an unlisted command", replaced(kDemo, "allow new\n", "allow new old\n"), kCore, kCapability,
         "unknown reference: permission `allow-new` names command `old`"},
        {"group bundle member naming another manifest",
         replaced(kDemo, "[default]\nallow-get-it", "[default]\ncore:other:allow-new"), kCore, kCapability,
         "bundle member `core:other:allow-new` of core:demo names another manifest"},
        {"duplicate permission", replaced(kDemo, "[default]", "deny-new = deny new\n[default]"), kCore, kCapability,
         "demo.manifest:10: duplicate identifier `deny-new` in core:demo"},
        {"duplicate command", replaced(kDemo, "new\n[permissions]", "new\nnew\n[permissions]"), kCore, kCapability,
         "duplicate command `new`"},
        {"duplicate bundle member", replaced(kDemo, "[default]\nallow-get-it", "[default]\nallow-get-it\nallow-get-it"), kCore,
         kCapability, "duplicate identifier `allow-get-it` in the default bundle"},
        {"missing deny", replaced(kDemo, "deny-new = deny new\n", ""), kCore, kCapability,
         "demo.manifest:4: command `new` of core:demo has no allow/deny pair"},
        {"allow that denies", replaced(kDemo, "allow-new = allow new", "allow-new = deny new"), kCore, kCapability,
         "command `new` of core:demo has no allow/deny pair"},
        {"pair misnamed", replaced(kDemo, "allow-get-it = allow", "allow-get_it = allow"), kCore, kCapability,
         "command `get_it` of core:demo has no allow/deny pair"},
        {"unknown section", replaced(kDemo, "[default]", "[defaults]"), kCore, kCapability, "unknown section [defaults]"},
    };
    for (const auto& c : cases) {
        auto access = compile({{"core.manifest", c.core}, {"demo.manifest", c.demo}, {"other.manifest", kOther}}, c.capability);
        ASSERT_FALSE(access) << c.what;
        EXPECT_NE(access.error().detail.find(c.error), std::string::npos) << c.what << ": " << access.error().detail;
    }
}

TEST(AccessCompiler, RefusesASecondManifestWithTheSameKey) {
    auto access = compile({{"core.manifest", kCore}, {"demo.manifest", kDemo}, {"again.manifest", kDemo}, {"other.manifest", kOther}});
    ASSERT_FALSE(access);
    EXPECT_NE(access.error().detail.find("again.manifest:1: duplicate identifier: a second manifest keyed `core:demo`"),
              std::string::npos)
        << access.error().detail;
}

}  // namespace
}  // namespace orvel::access_compiler
